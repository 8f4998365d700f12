#include "platform/FileSizeSignal.h"
#include "platform/OpenFiles.h"
#include "shell/CommandLine.h"
#include "shell/HandOvers.h"
#include "shell/SignalEnd.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace {
// The folder the program was started in, as the file system spells it.
QByteArray startFolder()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return QByteArray(buffer);
    return QFile::encodeName(QDir::currentPath());
}
} // namespace

int main(int argc, char** argv)
{
    // Before anything is written: the file size limit must not end the program.
    tw::catchFileSizeSignal();
    // While few files are open: room for saves, whatever a page takes.
    tw::prepareOpenFiles();
    // Every argument is the program's: Qt is given none of them, so a file
    // named "-reverse" or "-style" is a file, not an option of Qt's.
    static char fallbackName[] = "tarnwick";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    tw::installSignalEnd();
    QByteArrayList given;
    for (int i = 1; i < argc; ++i)
        given << QByteArray(argv[i]);
    const QByteArrayList arguments = tw::absoluteArguments(given, startFolder());

    // A running instance takes the arguments over and this start ends.
    // Without a private folder for the socket this start runs on its own.
    const QString instanceName = tw::instanceSocketName();
    if (tw::sendArguments(instanceName, arguments))
        return 0;
    tw::InstanceServer server;
    if (!server.listen(instanceName) && tw::sendArguments(instanceName, arguments))
        return 0; // another start won the race
    QObject::connect(&server, &tw::InstanceServer::argumentsReceived, &tw::receiveHandOver);

    tw::Shell shell;
    if (!shell.start(arguments))
        return 1;
    if (tw::endRequestedBySignal())
        return 0;
    return app.exec();
}
