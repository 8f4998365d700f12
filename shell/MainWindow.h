#pragma once
// The multiple-document main window `frmMain`: placement, start count,
// the command bars and what their clicks do, the tool state that follows
// whether a document is open, the bars below the documents (command bar,
// open-documents strip, status bar with its clock), the close order and
// what is saved and released when it unloads.
#include "editor/StatusKind.h"
#include "model/Colour.h"
#include "shell/ClosingSaves.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QSessionManager;
class QTabBar;
class QTimer;

namespace tw {

class CommandBarControl;
class CommandDispatcher;
class CommandEntry;
class DocumentWindow;
class OpenDocumentsBar;
class StatusLine;
class ToolWindowHost;

// Makes the tool window of that name ("frmFloatTags", "frmFloatChars",
// "frmFloatColour", "frmFloatCustom", "frmSideBar") the first time the main
// window hosts it. The tool-window code installs it; while it is unset, or
// answers null, the band hosts a placeholder of that name.
using ToolWindowFactory = std::function<QWidget*(const QString& name, QWidget* parent)>;
ToolWindowFactory& toolWindowFactory();

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* documents() const { return m_documents; }
    // The menus, toolbars and docking bands (the designed layout from the
    // start; the stored one once loaded).
    CommandBarControl* bars() const { return m_bars; }

    // The window's load: placement, start count, clock, tool state, layout,
    // bars, hosted tool windows and the colour band. Runs once.
    void load();
    int runTimes() const { return m_runTimes; }

    // Where the window sends command strings (clicks, the command bar, the
    // history, double-clicks, pop-up menus); mirrors its history list.
    void attachDispatcher(CommandDispatcher* dispatcher);
    // Runs a command through the dispatcher; whatever fails is ignored.
    void runCommand(const QString& command);

    // ---- status bar ----
    StatusLine* status() const { return m_status; }
    // Shorthands for the status bar's own calls.
    void showStatus(const QString& message, StatusKind kind);
    QString statusText() const;
    QLabel* lineno() const;
    void clockTick();

    // The counter of document numbers; it only grows.
    int docs = 0;

    // ---- open-documents strip ----
    // One-shot refresh of the open-documents strip: every start gives one
    // rebuild (resortdocs_Timer) once the current event has finished.
    QTimer* resortdocs() const { return m_resortdocs; }
    void startResortdocs();
    // Rebuilds the strip and the side bar's list, and gives Save All its
    // check mark while any document is dirty.
    void resortdocs_Timer();
    QTabBar* documentselector() const { return m_documentselector; }
    // What a bar's command does: shows a hidden bar and hides a shown one
    // (Toggle), or hides or shows it whatever it was.
    enum class BarMode { Toggle, Hide, Show };
    // The strip's bar; stores "ShowOpenFileBar".
    void toggleDocsBar(BarMode mode);
    void toggleSideBar(BarMode mode);

    // ---- command bar ----
    QWidget* commandBar() const;
    void setCommandBarVisible(bool on);

    // ---- tool state ----
    // No document open: every tool off but the kept ones, the toolbox
    // hidden, the version in the status bar.
    void disableDocTools();
    // The first document window: every tool on but the hidden ones, which
    // disappear for the rest of the run.
    void enableDocTools();
    bool docToolsEnabled() const { return m_docToolsEnabled; }
    // The last command a tool ran ("TOOLBAR|" and the tool's name).
    const QString& lastCommand() const { return m_lastCommand; }

    // ---- command-bar events and bands ----
    void toolClicked(const QString& toolName);
    void bandOpened(const QString& bandName);
    void bandClosed(const QString& bandName);
    // Gives the Toolbox tabs and the SideBar band their tool windows' places;
    // the windows themselves are made when their band is first shown.
    void goSetForms();
    // The tool window of that name, made on first use.
    QWidget* toolWindow(const QString& name);
    // The tool window of that name if it has been made; null otherwise.
    QWidget* madeToolWindow(const QString& name) const;
    // The colour band "popColors": 40 swatches and "More Colors...".
    void CreatePopupBand();
    // Paints a 12 x 12 swatch of a 0x00BBGGRR colour, outlined so that it
    // stands out from the bar in light and dark palettes, into the picture box.
    static void PaintBackGround(QLabel* pic, Colour iColor);

    // What the unload releases (the long-lived components and the database).
    std::function<void()> onUnload;
    // The user's ten custom colours as they stand, written at every unload.
    std::function<std::array<Colour, 10>()> customColours;

    // Asks the session-end question; false when the user refuses.
    bool sessionEndQuestion();
    // The session is ending: the session-end question, then the close with
    // every document's save question. False when the session is to go on.
    bool endSession();

signals:
    // Another document window, or none, is the active document now.
    void activeDocumentChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_docToolsEnabled = true;
    QString m_lastCommand;

    bool closeQuery();
    void unload();
    void restorePlacement();
    void savePlacement();
    void commitData(QSessionManager& manager);
    void buildStatusBar();
    void buildDocumentsBar();
    void buildCommandBar();
    void buildRecentMenu();
    void rebuildWindowsBand(const QString& bandName);
    void forgetDocumentEntries(const QStringList& keep);
    void documentTabClicked(int index);
    void showSaveState(bool needsSaving);

    CommandBarControl* m_bars;
    QPointer<CommandDispatcher> m_dispatcher;
    QMdiArea* m_documents;
    QPointer<DocumentWindow> m_activeDocument;
    StatusLine* m_status;
    // open-documents bar
    OpenDocumentsBar* m_picture2;
    QTabBar* m_documentselector;
    QTimer* m_resortdocs;
    // command bar
    CommandEntry* m_picMacroEnter;

    ToolWindowHost* toolWindowHost(const QString& name);
    void makeToolWindowsBeside(const ToolWindowHost* shown);

    QHash<QString, QPointer<QWidget>> m_toolWindows;
    QHash<QString, QPointer<ToolWindowHost>> m_toolWindowHosts;
    int m_runTimes = 0;
    bool m_unloaded = false;
    ClosingSaves m_closingSaves;
};

// Deletes the preview copies of untitled documents.
void killTempFiles();

} // namespace tw
