#include "shell/ImportCommands.h"

#include "components/common/ComDlgClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "shell/ComponentCreation.h"
#include "components/common/ImportClient.h"
#include "shell/DocumentFiles.h"
#include "shell/FaultReport.h"
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "shell/MainWindow.h"
#include "shell/NewDocument.h"
#include "platform/PathUtils.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"
#include "model/TagCase.h"

#include <optional>

namespace tw {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The source file the user picked and its text, or nothing (dialog
// cancelled, or the file could not be read: the message is shown).
std::optional<std::pair<QString, QString>> pickSource(const QString& title, const QString& filter)
{
    Shell* shell = Shell::instance();
    MainWindow* main = shell ? shell->mainWindow() : nullptr;
    QObject* dialog = shell ? shell->comDialog() : nullptr;
    if (!dialog) {
        DialogSeam::message(client::cannotOpenMessage(comdlg::kFileName), MsgButtons::Ok);
        return std::nullopt;
    }
    const auto choice = comdlg::fileOpen(dialog, title, filter, workFolders().htmlFolder, qlonglong(main ? main->winId() : 0),
                                         kFileDialogFlags, fileTypeList().filterIndex());
    emit documentFilesNotifier()->htmlFilesChanged();
    if (!choice)
        return std::nullopt;
    workFolders().lastFolder = choice->fileFolder;
    fileTypeList().setFilterIndex(choice->filterIndex);
    const QString path = choice->filePath;

    // Only a plain file of a size a document can hold is read: a pipe or a
    // device would never end.
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDocumentFileBytes);
    if (!bytes) {
        DialogSeam::message(QStringLiteral("Can't open file: ") + path, MsgButtons::Ok);
        return std::nullopt;
    }
    return std::make_pair(path, TextCodec::decode(*bytes).text);
}

// The imported text goes in as the new document's whole text, in its line
// ending, with no undo history; the caption is the source's path with
// ".htm", and the first save over an existing file asks.
void fillImported(DocumentWindow* window, const QString& source, const QString& text)
{
    SourceView* editor = window->txtTextNew;
    editor->setTextClearingUndo(TextCodec::convertLineEndings(text, editor->lineEnding()));
    editor->moveCaret(0, 0);
    editor->clearUndoStack();
    window->setCaption(parsePath(source, QStringLiteral("DB")) + QStringLiteral(".htm"));
    setImported(window, true);
    // The window was shown before it had its name: its tab and the status
    // line would still name another document.
    if (MainWindow* main = shellMainWindow()) {
        main->startResortdocs();
        main->showStatus(window->caption(), StatusKind::Plain);
    }
    refocusEditor();
}

} // namespace

QString importedPage(const QString& baseName, const QString& fragment)
{
    const QString q = QStringLiteral("\"");
    // The case rule: names re-cased, values and the declaration as written.
    const bool upper = optionsStore().capitalTags();
    auto cased = [upper](const QString& tags) { return withTagCase(tags, upper); };
    const QStringList lines = {
        cased(QStringLiteral("<!doctype html public ") + q + QStringLiteral("Tarnwick Document") + q +
                QStringLiteral(">")),
        cased(QStringLiteral("<html>")),
        cased(QStringLiteral("<head>")),
        cased(QStringLiteral("<meta name=") + q + QStringLiteral("GENERATOR") + q + QStringLiteral(" content=") +
                q + QStringLiteral("Tarnwick 2002 - ") + productWebAddress() + q + QStringLiteral(">")),
        cased(QStringLiteral("<meta name=") + q + QStringLiteral("PROGID") + q + QStringLiteral(" progid=") + q +
                QStringLiteral("Tarnwick.Editor.Document") + q + QStringLiteral(">")),
        cased(QStringLiteral("<title>")) + baseName + cased(QStringLiteral("</title></head>")),
        cased(QStringLiteral("<body>")),
        fragment,
        cased(QStringLiteral("</body>")),
        cased(QStringLiteral("</html>")),
    };
    return lines.join(kCrLf) + kCrLf;
}

QString textAsHtml(const QString& text)
{
    QStringList lines = TextCodec::convertLineEndings(text, LineEnding::Lf).split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const QString br = tagCase(QStringLiteral("<br>"));
    const QString tab = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    QString html;
    html.reserve(text.size() + lines.size() * 8);
    for (QString line : lines) {
        // Text becomes markup: the three characters HTML reads as markup are
        // escaped first, so the tab entities stay entities.
        line.replace(QLatin1Char('&'), QLatin1String("&amp;"))
            .replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('>'), QLatin1String("&gt;"))
            .replace(QLatin1Char('\t'), tab);
        html += line + br + kCrLf;
    }
    return html;
}

void importRTF()
{
    const auto source = pickSource(
        QStringLiteral("Import a Rich Text File"),
        QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt|All Files (*.*)|*.*"));
    if (!source)
        return;
    const auto& [path, text] = *source;
    BusyScope busy;

    const ComponentPtr converter = client::create(import::kProgId);
    if (!converter) {
        goFaultReport(client::cannotOpenMessage(import::kFileName), 100004,
                      QStringLiteral("mdlDocumentHandling"), QStringLiteral("importRTF"),
                      QStringLiteral("Please Check TARN Install!"));
        return;
    }
    Busy::set();
    // The component reads CR LF line breaks; a lone LF would join lines.
    import::setSource(converter.get(), TextCodec::convertLineEndings(text, LineEnding::CrLf), optionsStore().capitalTags());
    // A failed conversion leaves the component's previous result behind: it
    // counts as nothing converted.
    if (!import::convertRtf(converter.get()))
        return;
    const int type = import::resultType(converter.get());
    if (type == 0)
        return;
    if (type != 3) {
        Busy::clear();
        DialogSeam::message(QStringLiteral("Don't Know What to Do with Import Return!"), MsgButtons::Ok);
        return;
    }
    const QString base = parsePath(path, QStringLiteral("BA"));
    QString name = base + QStringLiteral(".htm");
    DocumentWindow* window = newDocumentWindow(name, QString());
    if (!window)
        return; // at the limit: nothing lands in another document
    const QString fragment = import::resultText(converter.get());
    fillImported(window, path, importedPage(base, fragment));
}

void importText()
{
    const auto source = pickSource(QStringLiteral("Import a  Text File"),
                                   QStringLiteral("Text File (*.txt)|*.txt|Text (*.txt)|*.txt|All Files (*.*)|*.*"));
    if (!source)
        return;
    const auto& [path, text] = *source;
    BusyScope busy;
    const QString html = textAsHtml(text);
    DocumentWindow* window = newDocumentWindow();
    if (!window)
        return;
    fillImported(window, path, html);
}

} // namespace tw
