#pragma once
// The shell's side of EditorHost: the editor's and tool windows' requests
// answered by the running program's main window, dispatcher, help and
// long-lived objects.
#include "editor/EditorHost.h"

namespace tw {

class Shell;

class ShellHost final : public EditorHost {
public:
    explicit ShellHost(Shell& shell) : m_shell(shell) {}

    QWidget* mainWindow() override;
    QMdiArea* documentArea() override;
    int takeDocumentNumber() override;
    void documentsChanged() override;
    void showStatus(const QString& message, StatusKind kind) override;
    void showCaretPosition(const QString& text) override;
    void showRepeatTag(const QString& open, const QString& close) override;
    void showToolbox() override;
    void runCommand(const QString& command) override;
    bool showHelpContext(int page) override;
    bool openHelpContext(int page) override;
    bool openHelpPage(const QString& page) override;
    bool openHelpPageModal(const QString& page) override;
    void reportFault(const FaultReportRecord& record) override;
    TagDatabase* tagDatabase() override;
    QObject* commonDialog() override;

private:
    Shell& m_shell;
};

} // namespace tw
