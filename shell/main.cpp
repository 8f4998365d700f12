#include "shell/CommandLine.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // Browser views are created inside component libraries.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tw::Shell shell;
    if (!shell.start(tw::joinArguments(app.arguments().mid(1), QDir::currentPath())))
        return 1;
    return app.exec();
}
