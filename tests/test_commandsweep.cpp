// Every alias of the command table runs in the started program, with and
// without a document open: nothing crashes or waits, every group has its real
// body, and random command strings keep the history within its bound.
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/DocumentFiles.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>

#include <cstring>

using namespace tw;

namespace {
constexpr int kLargeBytes = 4 << 20;

void closeEveryDocument(Shell& shell)
{
    for (QMdiSubWindow* sub : shell.mainWindow()->documents()->subWindowList()) {
        if (auto* w = qobject_cast<DocumentWindow*>(sub->widget()))
            w->dirty = false;
    }
    closeAllDocs();
}

enum class Sample { Small, LargeAllSelected };

// A large page: many lines of tags, words, entities and backslashes.
QString largePage()
{
    static const QString page = [] {
        const QString line = QStringLiteral("<p class=\"x\">w\u00f6rd <b>bold</b> &amp; C:\\dir\\file.gif</p>\n");
        return line.repeated(kLargeBytes / line.size());
    }();
    return page;
}

// Whether the editor holds the large page as loaded, all of it selected,
// with nothing to undo or redo. Loading 4 MB again was most of the large
// row's time, for the many commands that leave the document as it was.
bool holdsLargePageAllSelected(SourceView* view)
{
    static const QByteArray bytes = largePage().toUtf8();
    const auto length = qsizetype(view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (length != bytes.size() || view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) != 1
        || view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART) != 0
        || qsizetype(view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)) != length
        || view->SendScintilla(QsciScintillaBase::SCI_CANUNDO) || view->SendScintilla(QsciScintillaBase::SCI_CANREDO))
        return false;
    const auto* text = reinterpret_cast<const char*>(view->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return std::memcmp(text, bytes.constData(), size_t(length)) == 0;
}

void openSampleDocument(Sample sample = Sample::Small)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        w = newDocumentWindow();
    if (!w)
        return;
    if (sample == Sample::Small) {
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>some <b>text</b></p>\n<p>more\\text</p>\n"));
        w->setSel(3, 0, 7, 0);
    } else if (!holdsLargePageAllSelected(w->txtTextNew)) {
        w->txtTextNew->setTextClearingUndo(largePage());
        w->txtTextNew->selectAll();
    }
    w->dirty = false;
}

QString randomCase(const QString& text, QRandomGenerator& random)
{
    QString out = text;
    for (QChar& c : out) {
        if (random.bounded(2))
            c = c.toLower();
    }
    return out;
}
} // namespace

class TestCommandSweep : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void init()
    {
        DialogSeam::clearEvents();
        clearUnavailableCommands();
    }

    // One owner per command: a group wired twice has a body that lost.
    void everyGroupIsWiredExactlyOnce()
    {
        Shell shell;
        QVERIFY(shell.start());
        for (const CommandGroup& g : shell.dispatcher()->groups())
            QVERIFY2(g.wired == 1, qPrintable(QString::number(g.number) + " " + g.name + " wired "
                                             + QString::number(g.wired) + " times"));
    }

    void everyAliasRuns_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<bool>("large");
        QTest::newRow("with a document") << true << false;
        QTest::newRow("without a document") << false << false;
        QTest::newRow("with a large document all selected") << true << true;
    }
    void everyAliasRuns()
    {
        QFETCH(bool, withDocument);
        QFETCH(bool, large);
        Shell shell;
        QVERIFY(shell.start());
        QPointer<MainWindow> main = shell.mainWindow();
        for (const CommandGroup& g : shell.dispatcher()->groups()) {
            if (g.number == commandNumber(Cmd::Exit))
                continue;
            // One alias a group is enough for the large document.
            const QStringList aliases = large ? g.aliases.mid(0, 1) : g.aliases;
            for (const QString& alias : aliases) {
                if (withDocument)
                    openSampleDocument(large ? Sample::LargeAllSelected : Sample::Small);
                else
                    closeEveryDocument(shell);
                shell.runmacro(alias);
                QVERIFY2(main, qPrintable(alias));
            }
        }
        // Every command reaches its window: none reported itself unavailable.
        for (Cmd group : unavailableCommands())
            QFAIL(qPrintable(QString::number(commandNumber(group))));
        closeEveryDocument(shell);
    }

    void randomCommandsKeepTheHistoryBound()
    {
        Shell shell;
        QVERIFY(shell.start());
        QPointer<MainWindow> main = shell.mainWindow();
        QStringList aliases;
        for (const CommandGroup& g : shell.dispatcher()->groups()) {
            if (g.number != commandNumber(Cmd::Exit))
                aliases << g.aliases;
        }
        const QString alphabet = QStringLiteral("ABCxyz|<>/&%*?' \t\r\n0123456789\u00e9\u20ac");
        QRandomGenerator random(20261212);
        for (int i = 0; i < 1500; ++i) {
            switch (random.bounded(8)) {
            case 0:
                closeEveryDocument(shell);
                break;
            case 1:
                openSampleDocument();
                break;
            default:
                break;
            }
            QString command;
            if (random.bounded(3) == 0) {
                const int length = random.bounded(40);
                for (int k = 0; k < length; ++k)
                    command += alphabet.at(random.bounded(int(alphabet.size())));
            } else {
                command = randomCase(aliases.at(random.bounded(int(aliases.size()))), random);
            }
            shell.runmacro(command);
            QVERIFY2(main, qPrintable(command));
            QVERIFY(shell.dispatcher()->history().size() <= 101);
        }
        closeEveryDocument(shell);
    }
};

TW_TEST_MAIN(TestCommandSweep)
#include "test_commandsweep.moc"
