#pragma once
// What the editor and the tool windows ask of the program around them: the
// main window's document area and labels, the status bar, commands, help,
// fault reports and the long-lived objects. The shell implements it and
// installs it for its run; with none installed (an editor without a
// program) requests do nothing and questions answer null or empty.
#include "editor/FaultRecord.h"
#include "editor/StatusKind.h"

#include <QString>

class QMdiArea;
class QObject;
class QWidget;

namespace tw {

class TagDatabase;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The main window: the owner of the editor's dialogs.
    virtual QWidget* mainWindow() = 0;
    // Where the document windows live.
    virtual QMdiArea* documentArea() = 0;
    // The next document number (numbers only grow).
    virtual int takeDocumentNumber() = 0;
    // The open-documents strip and lists follow a change of documents.
    virtual void documentsChanged() = 0;

    virtual void showStatus(const QString& message, StatusKind kind) = 0;
    // The caret position text of the status bar.
    virtual void showCaretPosition(const QString& text) = 0;
    // The pair the repeat command wraps with, as the labels show it.
    virtual void showRepeatTag(const QString& open, const QString& close) = 0;
    // Brings the toolbox band (with the tag palette) into view.
    virtual void showToolbox() = 0;

    // Runs a command string as the command bar would.
    virtual void runCommand(const QString& command) = 0;

    // Help pages; false when the page was not shown.
    virtual bool showHelpContext(int page) = 0;
    virtual bool openHelpContext(int page) = 0;
    virtual bool openHelpPage(const QString& page) = 0;
    // The named page modally, for dialogs that are modal themselves.
    virtual bool openHelpPageModal(const QString& page) = 0;

    // Shows the fault dialog for the record.
    virtual void reportFault(const FaultReportRecord& record) = 0;

    // The run's tag database and common-dialog component; null without.
    virtual TagDatabase* tagDatabase() = 0;
    virtual QObject* commonDialog() = 0;
};

// The installed host; without one, a host that does nothing.
EditorHost& editorHost();
// Installs the host for the run (null: none). Answers the one before.
EditorHost* setEditorHost(EditorHost* host);

} // namespace tw
