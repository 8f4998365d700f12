#pragma once
// The document window `frmDocument`: one per open document, a child window
// of the main window's document area. It holds the editing control, the
// "&Edit"/"&Preview" tab strip and the document's identity and dirty state,
// and asks to save when it is closed.
#include <QMdiSubWindow>
#include <QString>
#include <functional>

class QTabWidget;

namespace tw {

class DocumentWindow;
class DrawClass;
class SourceView;

// The number of loaded document windows: a window counts from its load
// until it unloads (or is destroyed without closing, with the main window).
int openDocCount();

// What the document window calls in other parts of the program. Unset
// members do nothing (an unset saveDocument refuses to save).
struct DocumentHooks {
    // Saves the window's document; true when it was written. False (or
    // unset) inside the close question counts as Cancel.
    std::function<bool(DocumentWindow*)> saveDocument;
    // Brings the save-state picture and the Save tool in line with the
    // active document's dirty flag.
    std::function<void()> updateSaveState;
    // Tool states for "no document open" and "documents open".
    std::function<void()> disableDocTools;
    std::function<void()> enableDocTools;
    // Deletes the window's preview copy when it unloads.
    std::function<void(DocumentWindow*)> deletePreviewCopy;
};
DocumentHooks& documentHooks();

// Disables the document tools when no document window is open.
void checkNoDocuments();

class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // Loads the window (hidden): counts it, builds the editor with the
    // colours and options of the options record.
    explicit DocumentWindow(QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // ---- members other parts of the program use ----
    SourceView* txtTextNew = nullptr;
    // The tabs "&Edit" (source) and "&Preview"; currentIndex is CurrTab.
    enum Tab : int { SourceTab = 0, PreviewTab = 1 };
    QTabWidget* doc = nullptr;
    // The path last loaded from or saved to (the untitled name until then).
    QString filename;
    // True once the text changed after the last load or save.
    bool dirty = false;
    // The last searched selection (find next and previous).
    QString lastselect;
    // Caret at the first click of a click pair, and the click count.
    int lastx = 0;
    int lasty = 0;
    int doubleclicks = 0;
    // The document number as decimal digits.
    QString Tag;
    // The completion engine's recording switches and mirrors.
    bool record = false;
    bool record2 = false;
    QString FHTMLTAG;
    QString FHTMLATT;

    // The file's full path, or "Untitled<n>.htm" for a document without one.
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The document number (Tag as a number).
    int number() const { return Tag.toInt(); }
    // Empty caption or one starting with "Untitled" (exact case).
    bool isUntitled() const;

    // Selects the whole tag around the caret.
    void getseltag();
    // Selects from (startColumn, startLine) to (endColumn, endLine), caret at
    // the end.
    void setSel(int startColumn, int startLine, int endColumn, int endLine);
    // Starts recording a typed tag.
    void goStartRec();
    // "Pos " column+1 "-" line+1 in the main window's caret label.
    void dispLineNo(int column, int line);
    // Keeps the window no smaller than its designed minimum; the layouts
    // place everything else. Does nothing while a window is being created
    // or while this one is minimised.
    void Form_Resize();
    // The save state follows the dirty flag.
    void changed_Change();
    // Runs the activation steps whenever the window becomes the active one;
    // called once the document area has taken the window.
    void followActivation();
    // Gives the keyboard to the document: its editor while the source tab
    // is shown. A bare window focus would land on the Edit/Preview tabs.
    void focusDocument();

    // The box beside the tabs, shown while the preview tab is selected.
    QWidget* brwseropts() const { return m_brwseropts; }
    // False once the window has unloaded (it is deleted soon after).
    bool isLoaded() const { return m_loaded; }

signals:
    // Recording of a typed tag started (goStartRec).
    void recordingStarted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void activate();
    bool closeQuestion();
    void unload();
    void tabChanged(int index);
    void textChanged();
    void focusSource();
    void cancelClose();
    // Joins or leaves the loaded windows that openDocCount() counts.
    void setLoaded(bool loaded);

    QWidget* m_dccontain = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_brwseropts = nullptr;
    // The line-number painter, owned by the editing control.
    DrawClass* m_painter = nullptr;
    bool m_loaded = false;
};

// The loaded document windows of the main window, in the order they were
// created.
QList<DocumentWindow*> documentWindows();

// The loaded document window whose file is the one at path (the same
// canonical path, letter case counting; untitled windows have no file), or
// null. Changes nothing.
DocumentWindow* findOpenDocument(const QString& path);

// Creates, numbers, shows and activates a new empty document window.
// An empty name makes an untitled window ("Untitled<n>.htm") and writes that
// name back; otherwise the caption is taken as given and `filename` is the
// name. At the open-document limit the user is told and nothing is created:
// the answer is null and the caller must stop.
DocumentWindow* newDocumentWindow(QString& name, const QString& caption = QString());
// An untitled window.
DocumentWindow* newDocumentWindow();

} // namespace tw
