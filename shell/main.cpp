#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Browser views are created inside component libraries.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tw::MainWindow window;
    window.show();
    return app.exec();
}
