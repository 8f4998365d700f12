/*
 * Builds and runs each document's child window. The constructor lays out the Edit and Preview tabs
 * and wires the editor's signals, then load() styles the editor and counts the window as loaded. A
 * file-local list of loaded windows backs openDocCount(), and only setLoaded() changes it. Closing
 * runs closeEvent, then closeQuestion for the save prompt, then unload, which drops the preview
 * copy, leaves the list and updates the tools. newDocumentWindow creates, names and maximises
 * windows within the open-document limit, and runState() flags mark creation and closing while
 * they run.
 */
#include "editor/DocumentWindow.h"

#include "editor/ActiveDocument.h"
#include "editor/EditorHost.h"
#include "editor/LexClass.h"
#include "editor/LineMap.h"
#include "editor/LineNumberPainter.h"
#include "editor/SourceView.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"
#include "model/TagReader.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace tw {

namespace {
// The designed minimum of 3990 x 3015 twips, at 15 twips to a pixel.
constexpr int kMinWidth = 3990 / 15;
constexpr int kMinHeight = 3015 / 15;

// Packs the C-string details, read as Latin-1, into a fault record and hands it to the editor
// host's fault reporter.
void report(int number, const char* type, const char* module, const char* location, const char* notes,
            const char* serious)
{
    FaultReportRecord r;
    r.Number = number;
    r.Type = QString::fromLatin1(type);
    r.Module = QString::fromLatin1(module);
    r.Location = QString::fromLatin1(location);
    r.Notes = QString::fromLatin1(notes);
    r.Serious = QString::fromLatin1(serious);
    editorHost().reportFault(r);
}

// The loaded document windows, wherever they are shown.
std::vector<const DocumentWindow*>& loadedWindows()
{
    // A function-local static, so the list exists before the first window is constructed. It holds
    // pointers only and owns no window.
    static std::vector<const DocumentWindow*> windows;
    return windows;
}

} // namespace

int openDocCount()
{
    return int(loadedWindows().size());
}

DocumentHooks& documentHooks()
{
    static DocumentHooks hooks;
    return hooks;
}

void checkNoDocuments()
{
    if (openDocCount() <= 0 && documentHooks().disableDocTools)
        documentHooks().disableDocTools();
}

DocumentWindow::DocumentWindow(QWidget* parent) : QMdiSubWindow(parent)
{
    setObjectName(QStringLiteral("frmDocument"));
    // A close that is accepted deletes the window, so nothing may keep using it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinWidth, kMinHeight);
    // The program's document picture, among the pictures the shell embeds.
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwickdoc.svg")));
    // The child window's own Close (Ctrl+W, Ctrl+F4) would take keys that
    // belong to the program's commands.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions())
            action->setShortcuts({});
    }

    doc = new QTabWidget(this);
    doc->setObjectName(QStringLiteral("doc"));
    doc->setDocumentMode(true);

    m_dccontain = new QWidget(doc);
    m_dccontain->setObjectName(QStringLiteral("dccontain"));
    auto* sourceLayout = new QVBoxLayout(m_dccontain);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    txtTextNew = new SourceView(m_dccontain);
    txtTextNew->setObjectName(QStringLiteral("txtTextNew"));
    // Courier New where it is installed, else the system's fixed font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    font.setPointSizeF(9.75);
    txtTextNew->setEditorFont(font);
    sourceLayout->addWidget(txtTextNew);

    m_picture1 = new QWidget(doc);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAutoFillBackground(true);
    QPalette white = m_picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_picture1->setPalette(white);
    auto* previewLayout = new QVBoxLayout(m_picture1);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    auto* pleaseWait = new QLabel(QStringLiteral("Please Wait, Constructing Preview..."), m_picture1);
    pleaseWait->setObjectName(QStringLiteral("lblPleaseWait"));
    pleaseWait->hide();
    previewLayout->addWidget(pleaseWait);

    // The tabs are added in the order of the Tab enum: Edit at index 0 (SourceTab) and Preview at
    // 1 (PreviewTab). Every currentIndex check relies on that order.
    doc->addTab(m_dccontain, QStringLiteral("&Edit"));
    doc->addTab(m_picture1, QStringLiteral("&Preview"));

    m_brwseropts = new QWidget(doc);
    m_brwseropts->setObjectName(QStringLiteral("brwseropts"));
    auto* optsLayout = new QHBoxLayout(m_brwseropts);
    optsLayout->setContentsMargins(0, 0, 3, 0);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), m_brwseropts);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setAutoDefault(false);
    optsLayout->addWidget(refresh);
    // The Refresh box sits in the tab bar's corner and stays hidden until tabChanged shows it for
    // the preview tab.
    doc->setCornerWidget(m_brwseropts, Qt::TopRightCorner);
    m_brwseropts->hide();

    setWidget(doc);

    connect(doc, &QTabWidget::currentChanged, this, &DocumentWindow::tabChanged);
    // Clicking the tab that is already current emits no currentChanged, so a click while the
    // source tab is current gives the editor the focus here.
    connect(doc, &QTabWidget::tabBarClicked, this, [this](int) {
        if (doc->currentIndex() == SourceTab)
            focusSource();
    });
    connect(txtTextNew, &SourceView::caretMoved, this, &DocumentWindow::dispLineNo);
    // The caption is the file's path: its name says whether the document is
    // XML, whose elements all hold markup, as do the file types.
    auto followKind = [this] {
        txtTextNew->setMarkupKind(fileTypeList().namesXml(caption()) ? MarkupKind::Xml : MarkupKind::Html);
    };
    // The markup kind follows each caption change, such as setCaption in newDocumentWindow, and
    // each change to the file-type list.
    connect(this, &QWidget::windowTitleChanged, this, followKind);
    connect(&fileTypeList(), &FileTypeList::changed, this, followKind);
    connect(txtTextNew, &QsciScintilla::textChanged, this, &DocumentWindow::textChanged);
    connect(txtTextNew, &SourceView::mouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        // Any button stops tag and attribute recording.
        record = false;
        record2 = false;
    });
    connect(txtTextNew, &SourceView::mouseUp, this,
            [](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                if (documentHooks().updateSaveState)
                    documentHooks().updateSaveState();
            });

    // Runs last, once every widget above exists, since it sets up txtTextNew and sizes the window.
    load();
}

// After a normal close, unload() has already taken the window out of the list, so setLoaded(false)
// here returns at once and nothing is removed twice.
DocumentWindow::~DocumentWindow()
{
    // Destroyed with the main window, without a close: no longer loaded.
    setLoaded(false);
}

void DocumentWindow::setLoaded(bool loaded)
{
    // A repeated state returns here, so the window appears in the list at most once.
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    std::vector<const DocumentWindow*>& windows = loadedWindows();
    if (loaded)
        windows.push_back(this);
    else
        std::erase(windows, this);
}

bool DocumentWindow::isUntitled() const
{
    const QString c = caption();
    return c.isEmpty() || c.startsWith(QLatin1String("Untitled"));
}

void DocumentWindow::load()
{
    try {
        // The editor stays hidden while its lexer, colours and margin are set, and is shown only
        // once all of that succeeds.
        txtTextNew->hide();
        doc->setCurrentIndex(SourceTab);
        dirty = false;

        // Counting the window first means checkNoDocuments sees at least one loaded document.
        setLoaded(true);
        checkNoDocuments();

        Form_Resize();

        // The lexer is created with the editor as its Qt parent. Style numbers 1, 2, 3, 6 and 7
        // then take their colours from the options record.
        txtTextNew->setLexer(new LexClass(txtTextNew));
        const Options& o = optionsStore().options();
        txtTextNew->setForegroundColor(1, o.colourText);
        txtTextNew->setForegroundColor(2, o.colourTag);
        txtTextNew->setForegroundColor(6, o.colourComment);
        txtTextNew->setForegroundColor(3, o.colourCode);
        txtTextNew->setForegroundColor(7, o.colourValue);
        txtTextNew->setBookmarkColor(o.colourBookmark);
        txtTextNew->setUndoGrouping(o.undoGroup);
        m_painter = new DrawClass(txtTextNew);

        // Room for the line numbers only while they are switched on; a
        // width set to anything else stays.
        using MarginWidth = SourceView::MarginWidth;
        const MarginWidth width = txtTextNew->marginWidth();
        if (o.showLineNumbers && width == MarginWidth::Gap)
            txtTextNew->setMarginWidth(MarginWidth::Numbers);
        else if (!o.showLineNumbers && width == MarginWidth::Numbers)
            txtTextNew->setMarginWidth(MarginWidth::Gap);

        txtTextNew->show();
    } catch (...) {
        // An exception after setLoaded(true) only shows this message, and the window stays counted
        // as loaded.
        DialogSeam::message(QStringLiteral("Error Loading Document!"), MsgButtons::Ok);
    }
}

void DocumentWindow::focusSource()
{
    if (txtTextNew->isVisible())
        txtTextNew->setFocus();
}

void DocumentWindow::followActivation()
{
    // Connected after the document area's own handler, so the area already
    // names this window as the active one when activation runs.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                // Only the change from inactive to active runs activate(). Other state changes,
                // such as maximising a window that is already active, do not.
                if (!(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
                    activate();
            });
}

void DocumentWindow::focusDocument()
{
    if (doc->currentIndex() == SourceTab && txtTextNew->isVisible())
        txtTextNew->setFocus();
    else
        setFocus();
}

void DocumentWindow::activate()
{
    runState().closingDocument = false;
    if (documentHooks().updateSaveState)
        documentHooks().updateSaveState();
    if (doc->currentIndex() == SourceTab)
        focusSource();
    editorHost().documentsChanged();
    // Focus is given again after documentsChanged(), so the editor ends up with it whatever that
    // call did with the focus.
    if (doc->currentIndex() == SourceTab)
        focusSource();
    // Refreshed from this document's caret, so the label shows the newly active window's position.
    dispLineNo(txtTextNew->caretX(), txtTextNew->caretY());
}

void DocumentWindow::dispLineNo(int column, int line)
{
    editorHost().showCaretPosition(QStringLiteral("Pos %1-%2").arg(qint64(column) + 1).arg(qint64(line) + 1));
}

void DocumentWindow::textChanged()
{
    // Only the first change after a load or save shows; later ones are
    // already covered by the dirty flag.
    if (dirty)
        return;
    // load() resets dirty to false, so the first edit after a load runs the save-state hook once.
    dirty = true;
    changed_Change();
}

void DocumentWindow::changed_Change()
{
    if (documentHooks().updateSaveState)
        documentHooks().updateSaveState();
}

void DocumentWindow::tabChanged(int index)
{
    // The preview itself (its copy on disk and the browser) hangs on this
    // tab; without it the preview page stays blank.
    m_brwseropts->setVisible(index == PreviewTab);
}

void DocumentWindow::Form_Resize()
{
    if (runState().creatingDoc || isMinimized())
        return;
    // Maximised windows are sized by the document area. Otherwise only a side that is too small
    // grows: 200 by 300 becomes 266 by 300.
    if (!isMaximized() && (width() < kMinWidth || height() < kMinHeight))
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
}

void DocumentWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    Form_Resize();
}

void DocumentWindow::setSel(int startColumn, int startLine, int endColumn, int endLine)
{
    txtTextNew->setSel(startColumn, startLine, endColumn, endLine);
}

void DocumentWindow::getseltag()
{
    const Selection s = getSelection();
    const QString selected = txtTextNew->copyRange(s.startColumn, s.startLine, s.endColumn, s.endLine);
    // A selection that is exactly one closed tag, from its '<' to its end, is left as it is, so
    // repeating the command changes nothing.
    if (selected.startsWith(QLatin1Char('<'))) {
        const TagSpan whole = readTagSpan(selected, 0);
        if (whole.closed && whole.end == selected.size())
            return; // a whole tag is selected already
    }

    // The tag that holds the caret, read from a place outside every tag (the
    // document's start, or one an earlier reading found) and as far ahead as
    // the tag needs: a window that grows until more text could not change
    // the answer.
    const TextPos caret{s.endColumn, s.endLine};
    // Each pass copies text starting from a tag anchor before the caret, limited by window. If the
    // search needs text beyond the copy and the document has more, the window grows fourfold
    // (4096, 16384, 65536, and so on) and the pass repeats.
    for (long window = 4096;; window *= 4) {
        TextPos start;
        qsizetype caretAt = 0;
        bool atEnd = false;
        quint16 relies = 0;
        const QString text =
            txtTextNew->copyFromTagAnchor(caret.column, caret.line, window, &start, &caretAt, &atEnd, &relies);
        QList<TagAnchor> anchors;
        const TagSearch search = findTagAround(text, caretAt, &anchors, relies, txtTextNew->markupKind());
        if (search.needsMoreAfter && !atEnd)
            continue;
        // Anchors are handed back only once the search is final, so later readings can start from
        // them.
        txtTextNew->noteTagAnchors(start, text, anchors);
        if (!search.tag)
            return;
        // Lines are counted from the caret, whose place is known: the text
        // before may be the whole document.
        qsizetype from = std::min(search.tag->open, caretAt);
        // from begins at the earlier of the tag's start and the caret, then moves back to the
        // start of that line. The line map therefore covers whole lines from there to the later of
        // the tag's end and the caret.
        while (from > 0 && text.at(from - 1) != u'\n' && text.at(from - 1) != u'\r')
            --from;
        const LineMap map(QStringView(text).mid(from, std::max(search.tag->end, caretAt) - from));
        const int caretLine = map.pos(caretAt - from).line;
        auto place = [&](qsizetype offset) {
            const TextPos p = map.pos(offset - from);
            const int column = from == 0 && p.line == 0 ? start.column + p.column : p.column;
            return TextPos{column, caret.line + p.line - caretLine};
        };
        const TextPos open = place(search.tag->open);
        const TextPos tagEnd = place(search.tag->end);
        txtTextNew->moveCaret(tagEnd.column, tagEnd.line);
        setSel(open.column, open.line, tagEnd.column, tagEnd.line);
        return;
    }
}

void DocumentWindow::goStartRec()
{
    // Recording starts only with auto-suggest on, but the mirrors are cleared and the signal is
    // emitted in every case.
    if (optionsStore().options().autoSuggest)
        record = true;
    FHTMLTAG.clear();
    FHTMLATT.clear();
    emit recordingStarted();
}

void DocumentWindow::cancelClose()
{
    // Besides resetting the closing flag, this clears shuttingDown and sets closeCancelled for
    // code that checks them after the question.
    runState().shuttingDown = false;
    runState().closeCancelled = true;
    runState().closingDocument = false;
    if (doc->currentIndex() == SourceTab)
        focusSource();
}

// The save question. True when the window may close.
bool DocumentWindow::closeQuestion()
{
    // On the clean-document path this flag stays set when true comes back at once, and unload()
    // later clears it.
    runState().closingDocument = true;
    runState().closeCancelled = false;
    try {
        if (!dirty)
            return true;
        const int answer = DialogSeam::message(QStringLiteral("Do you want to save changes to ") + fileTitle(caption()),
                                               MsgButtons::YesNoCancel, MsgIcon::Warning, programFacts().productTitle, this);
        if (answer == MsgYes) {
            // A save that fails or is refused keeps the document.
            QPointer<DocumentWindow> self(this);
            const bool saved = documentHooks().saveDocument && documentHooks().saveDocument(this);
            runState().closingDocument = false;
            // The save may destroy this window. A null QPointer then answers false, so closeEvent
            // does not continue with its own closing steps.
            if (!self)
                return false;
            if (saved)
                return true;
            cancelClose();
            return false;
        }
        if (answer == MsgNo) {
            runState().closingDocument = false;
            return true;
        }
        // Cancel, or any answer other than Yes and No, keeps the window open.
        cancelClose();
        return false;
    } catch (...) {
        // An internal error must not close a document that may hold unsaved
        // work: it cancels like the Cancel button.
        report(100008, "Error Query Unloading Tarnwick Document", "Main", "Form_QueryUnload",
               "An error occured query unloading A Tarnwick document.", "Recoverable Fault");
        cancelClose();
        return false;
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // A window that is no longer loaded closes without the save question or unload.
    if (!m_loaded) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!closeQuestion()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // unload() runs only when the base close accepted the event, so an ignored close leaves the
    // window counted.
    if (event->isAccepted())
        unload();
}

void DocumentWindow::unload()
{
    try {
        // Kept in its own try block so that a failing delete cannot stop the window from leaving
        // the loaded list.
        if (documentHooks().deletePreviewCopy)
            documentHooks().deletePreviewCopy(this);
    } catch (...) {
        // A preview copy that cannot be deleted is left behind.
    }
    try {
        runState().closingDocument = true;
        hide();
        setLoaded(false);
        checkNoDocuments();
        editorHost().documentsChanged();
        runState().closingDocument = false;
    } catch (...) {
        report(100005, "Error unloading Document", "Editor Fault", "Form_Unload",
               "An error occured unloading current document.", "Unknown Fault");
    }
}

QList<DocumentWindow*> documentWindows()
{
    QList<DocumentWindow*> result;
    QMdiArea* area = editorHost().documentArea();
    if (!area)
        return result;
    // Windows that are closed but not yet deleted are still in the area's list, and the isLoaded
    // check drops them.
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
        auto* d = qobject_cast<DocumentWindow*>(w);
        if (d && d->isLoaded())
            result.append(d);
    }
    return result;
}

DocumentWindow* findOpenDocument(const QString& path)
{
    const QString key = sameFileKey(path);
    if (key.isEmpty())
        return nullptr;
    for (DocumentWindow* window : documentWindows()) {
        if (!window->isUntitled() && sameFileKey(window->caption()) == key)
            return window;
    }
    return nullptr;
}

DocumentWindow* newDocumentWindow(QString& name, const QString& caption)
{
    QMdiArea* area = editorHost().documentArea();
    if (!area)
        return nullptr;
    runState().creatingDoc = true;
    struct CreatingGuard {
        ~CreatingGuard() { runState().creatingDoc = false; }
    } creating;

    // The limit is checked before a number is taken, so a refused window uses up no document
    // number.
    if (openDocCount() >= programFacts().maxDocs) {
        DialogSeam::message(QStringLiteral("Sorry Currently Limited To %1 Documents Open").arg(programFacts().maxDocs),
                            MsgButtons::Ok);
        return nullptr;
    }

    BusyScope busy;
    const QString number = QString::number(editorHost().takeDocumentNumber());
    auto* window = new DocumentWindow;
    window->hide();
    area->addSubWindow(window);
    window->followActivation();

    if (name.isEmpty()) {
        // With number 3 and the default extension ".htm", the name is "Untitled3.htm", which is
        // also written back to the caller's name.
        name = QStringLiteral("Untitled") + number + programFacts().defaultExt;
        window->setCaption(name);
    } else {
        window->setCaption(caption);
    }
    window->Tag = number;
    window->filename = name;

    if (documentHooks().enableDocTools)
        documentHooks().enableDocTools();
    window->txtTextNew->setSel(0, 0, 0, 0);
    window->Form_Resize();

    window->showMaximized();
    area->setActiveSubWindow(window);

    // creatingDoc is cleared here, ahead of the guard, so the following Form_Resize can apply the
    // minimum size.
    runState().creatingDoc = false;
    window->Form_Resize();
    return window;
}

DocumentWindow* newDocumentWindow()
{
    QString name;
    return newDocumentWindow(name);
}

} // namespace tw
