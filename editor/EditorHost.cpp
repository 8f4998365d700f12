/*
 * Keeps the one installed EditorHost in a function-local static pointer and answers editorHost()
 * with it, or with a do-nothing host when none is installed. setEditorHost swaps the pointer and
 * returns the previous one, so a caller can put it back afterwards; neither function deletes a
 * host.
 */
#include "editor/EditorHost.h"

namespace tw {

namespace {

class NoHost final : public EditorHost {
public:
    QWidget* mainWindow() override { return nullptr; }
    QMdiArea* documentArea() override { return nullptr; }
    // Even without a program, document numbers keep growing: 1 on the first call, 2 on the next,
    // counted in the single NoHost kept by editorHost().
    int takeDocumentNumber() override { return ++m_documents; }
    void documentsChanged() override {}
    void showStatus(const QString&, StatusKind) override {}
    void showCaretPosition(const QString&) override {}
    void showRepeatTag(const QString&, const QString&) override {}
    void showToolbox() override {}
    void runCommand(const QString&) override {}
    bool showHelpContext(int) override { return false; }
    bool openHelpContext(int) override { return false; }
    bool openHelpPage(const QString&) override { return false; }
    bool openHelpPageModal(const QString&) override { return false; }
    void reportFault(const FaultReportRecord&) override {}
    TagDatabase* tagDatabase() override { return nullptr; }
    QObject* commonDialog() override { return nullptr; }

private:
    int m_documents = 0;
};

// Returns a reference so setEditorHost can write through it; the static starts null, which means
// no host is installed.
EditorHost*& installed()
{
    static EditorHost* host = nullptr;
    return host;
}

} // namespace

EditorHost& editorHost()
{
    // Built on first use and kept for the run, so the reference handed out stays valid.
    static NoHost none;
    EditorHost* host = installed();
    return host ? *host : none;
}

EditorHost* setEditorHost(EditorHost* host)
{
    EditorHost* before = installed();
    installed() = host;
    return before;
}

} // namespace tw
