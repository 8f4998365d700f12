// libFuzzer target for the command line and the single-instance hand-over.
// Checks:
// - any text cuts into switch tokens that each begin with "+";
// - any list of arguments (bytes of every value but zero) framed for the
//   hand-over reads back byte for byte, and a message's bytes read back, if
//   at all, as arguments that frame to the same bytes;
// - a file whose name is made from the input, led by a quote, comma, "+",
//   "-" or a byte that is no UTF-8, is that file once named on the command
//   line and handed over: never cut, never a switch, never re-encoded; so is
//   the switch beside it when the file bears the switch's name;
// - once that file is gone, the same argument is read as a command line:
//   what is handed over is absolute names and known switches only.
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "platform/TextCodec.h"
#include "shell/CommandLine.h"
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QByteArray g_folder; // where the named files are made, without links

QByteArrayList handedOver(const QByteArrayList& arguments)
{
    const QByteArray frame = tw::frameArguments(arguments);
    const std::optional<QByteArrayList> back = tw::argumentsOfMessage(QByteArrayView(frame).sliced(4));
    check(back.has_value());
    return *back;
}

void checkNamedFile(QByteArrayView data)
{
    static const QByteArray leads[] = {"\"", ",", "+", "-", "\xE9", "+TOOLBOX", "-reverse", "\xFF\xFE", ""};
    if (data.isEmpty())
        return;
    QByteArray name = leads[uchar(data.front()) % std::size(leads)] + data.sliced(1).toByteArray();
    name.replace('/', "").replace('\0', "");
    name.truncate(200);
    if (name.isEmpty() || name == "." || name == "..")
        return;
    const QByteArray path = g_folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0);
    ::close(fd);

    // A name that is a file is that file, the switch's own name included
    // when the input made a file of it.
    const bool switchIsTheFile = name == "+DEVHELP";
    const QByteArrayList arguments = tw::absoluteArguments({"+DEVHELP", name}, g_folder);
    check(arguments == QByteArrayList({switchIsTheFile ? path : QByteArray("+DEVHELP"), path}));
    tw::applyArguments(handedOver(arguments));
    if (tw::TextCodec::isValidUtf8(path)) {
        check(tw::programFacts().startFile == QFile::decodeName(path));
        check(tw::unreadableStartName().isEmpty());
    } else {
        check(tw::programFacts().startFile.isEmpty());
        check(tw::unreadableStartName() == path);
    }
    // (A switch once read stays on for the run.)
    check(switchIsTheFile || tw::programFacts().helpIdMode);
    check(!tw::optionsStore().options().showToolboxAtStartup);
    ::unlink(path.constData());

    static const QByteArrayList switches = {"+DEVHELP", "+UNLIMITEDDOCS", "+TOOLBOX"};
    for (const QByteArray& arg : tw::absoluteArguments({name}, g_folder))
        check(arg.startsWith('/') || switches.contains(arg.toUpper()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // tmpfs where there is one: a file is made for every input.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") : QDir::tempPath() + '/';
    static std::unique_ptr<QTemporaryDir> scratch = std::make_unique<QTemporaryDir>(base + "tw-fuzz-cmdline-XXXXXX");
    // A switch that a name was taken for would write the settings here.
    qputenv("XDG_CONFIG_HOME", (scratch->path() + QStringLiteral("/config")).toUtf8());
    QDir().mkpath(scratch->path() + QStringLiteral("/files"));
    g_folder = QFile::encodeName(QDir(scratch->path() + QStringLiteral("/files")).canonicalPath());
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& token : tw::commandLineTokens(QString::fromUtf8(bytes)))
        check(token.startsWith(QLatin1Char('+')));

    // Lines of the input as arguments.
    QByteArray withoutZeros = bytes.toByteArray();
    withoutZeros.replace('\0', "");
    const QByteArrayList arguments = withoutZeros.isEmpty() ? QByteArrayList{} : withoutZeros.split('\n');
    check(handedOver(arguments) == arguments);
    // The input as a message's bytes.
    if (const std::optional<QByteArrayList> read = tw::argumentsOfMessage(bytes))
        check(tw::frameArguments(*read).sliced(4) == bytes);

    checkNamedFile(bytes);
    return 0;
}
