#include "shell/CommandLine.h"
#include "shell/HandOvers.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

// The editor keeps a document's text and its styles in two blocks as large
// as the file, filled as soon as they are allocated. On 4 KiB pages the
// first touch of a 50 MB block costs a fault every 4 KiB (about a tenth of
// a second each on a virtual machine); 2 MiB pages, where the system
// grants them, take one fault per 2 MiB. Only blocks of 16 MiB and more ask.
void* operator new(std::size_t size)
{
    void* p;
    while (!(p = std::malloc(size ? size : 1))) {
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (size >= 8 * kHugePage) {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t begin = (at + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (at + size) & ~(kHugePage - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    return p;
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    // Browser views are created inside component libraries.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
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
    return app.exec();
}
