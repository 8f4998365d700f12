#include "shell/CommandLine.h"
#include "shell/HandOvers.h"
#include "shell/SignalEnd.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tw::installSignalEnd();
    const QString commandLine = tw::joinArguments(app.arguments().mid(1), QDir::currentPath());

    // A running instance takes the command line over and this start ends.
    // Without a private folder for the socket this start runs on its own.
    const QString instanceName = tw::instanceSocketName();
    if (tw::sendCommandLine(instanceName, commandLine))
        return 0;
    tw::InstanceServer server;
    if (!server.listen(instanceName) && tw::sendCommandLine(instanceName, commandLine))
        return 0; // another start won the race
    QObject::connect(&server, &tw::InstanceServer::commandLineReceived, &tw::receiveHandOver);

    tw::Shell shell;
    if (!shell.start(commandLine))
        return 1;
    if (tw::endRequestedBySignal())
        return 0;
    return app.exec();
}
