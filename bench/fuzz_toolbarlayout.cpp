// libFuzzer target for the command bars' layout file: any bytes are a
// stored layout. Checks:
// - a refused file gives one of the known reasons and leaves the control's
//   layout as it was;
// - a read one has a menu bar, no more tools or bands than the file has
//   lines, and every damage noted names a line of the file or its end;
// - writing what was read and reading that into a fresh control reads
//   without damage and writes the same bytes again.
// Needs no display: the offscreen platform is used.
#include "shell/commandbars/CommandBarControl.h"

#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool knownRefusal(const QString& error)
{
    static const QRegularExpression known(
        QStringLiteral("^(the file is empty|line 1: not a command-bar layout|"
                       "line 1: layout format .* is not supported|no menu bar reads)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return known.match(error).hasMatch();
}

// "line N: ..." with N a line of the file, or the end of the file.
bool namesALine(const QString& note, qsizetype lines)
{
    if (note == QLatin1String("the file is cut short"))
        return true;
    static const QRegularExpression line(QStringLiteral("^line (\\d+): "));
    const QRegularExpressionMatch m = line.match(note);
    return m.hasMatch() && m.captured(1).toLongLong() >= 1 && m.captured(1).toLongLong() <= lines;
}

} // namespace

// Fontconfig keeps what it allocates while Qt sets up its fonts until the
// process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tw;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lines = bytes.count('\n') + 1;
    {
        QMainWindow window;
        CommandBarControl bars(&window);
        const QByteArray before = bars.layoutText();
        QString error;
        QStringList damage;
        if (!bars.setLayoutText(bytes, &error, &damage)) {
            check(knownRefusal(error) && damage.isEmpty() && bars.layoutText() == before);
        } else {
            check(error.isEmpty());
            for (const QString& note : damage)
                check(namesALine(note, lines));
            int menuBars = 0;
            for (CommandBand* b : bars.bands())
                menuBars += b->kind() == BandKind::MenuBar;
            check(menuBars == 1);
            check(bars.toolCount() < lines && bars.bands().size() < lines);

            const QByteArray written = bars.layoutText();
            QMainWindow other;
            CommandBarControl again(&other);
            QStringList damageAgain;
            check(again.setLayoutText(written, &error, &damageAgain) && damageAgain.isEmpty());
            check(again.layoutText() == written);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
