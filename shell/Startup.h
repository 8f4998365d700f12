#pragma once
// The start procedure and the objects that live for the whole run.
#include "shell/ComponentCreation.h"

#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <memory>

namespace tw {

class CommandDispatcher;
class MainWindow;
class ShellHost;
class TagDatabase;

// Sets the facts of one run (before its command line) and puts options,
// flags and folders at their start.
void initRunState();

// The running program's main window; null before start and after exit.
MainWindow* shellMainWindow();

class Shell : public QObject {
    Q_OBJECT
public:
    Shell();
    ~Shell() override;
    static Shell* instance();

    // Runs the start procedure up to the shown main window, with the
    // program's arguments as absoluteArguments gives them. False when the
    // program must end (the tag database could not be opened).
    bool start(const QByteArrayList& arguments = {});

    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    CommandDispatcher* dispatcher() const { return m_dispatcher.get(); }
    TagDatabase* tagDatabase() const { return m_tagDatabase.get(); }
    QObject* comDialog() const { return m_comDialog.get(); }
    QObject* helpViewer() const { return m_helpViewer.get(); }

    // From the start until the main window is shown and the options are read.
    bool startingUp() const { return m_startingUp; }
    void setStartingUp(bool on) { m_startingUp = on; }

    // Runs a command string through the dispatcher.
    void runmacro(const QString& command);

private:
    bool openTagDatabase();
    void wireCommands();
    void opencomdlg();
    void openHelp();
    void versionBookkeeping();
    void releaseLongLived();

    // What the editor and the tool windows reach the program through.
    std::unique_ptr<ShellHost> m_host;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    std::unique_ptr<TagDatabase> m_tagDatabase;
    ComponentPtr m_comDialog;
    ComponentPtr m_helpViewer;
    bool m_startingUp = false;
};

} // namespace tw
