#pragma once
// The one command dispatcher of the main program: every menu, toolbar,
// command-bar, history, pop-up and tool-window action arrives here as a
// command string, is recorded in the history and runs the body of the
// alias group it names.
#include "shell/CommandNames.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tw {

using CommandBody = std::function<void(const QString& commandAsReceived)>;

// One row of the command table: aliases (upper case, in their order) and the
// body they all run.
struct CommandGroup {
    int number = 0;            // the dispatch order (see Cmd)
    QStringList aliases;
    CommandBody body;
    bool refocus = true;       // focus back to the editor after the body
    bool needsDocument = false; // the body acts on the active document
    QString name;              // short name of the body ("save", "bold")
    int wired = 0;             // how many times a real body was installed
};

class CommandDispatcher : public QObject {
    Q_OBJECT
public:
    // The program's own table (every body a placeholder until set).
    explicit CommandDispatcher(QObject* parent = nullptr);
    // Any table; groups are tried in the order given.
    explicit CommandDispatcher(std::vector<CommandGroup> groups, QObject* parent = nullptr);

    // Runs one command string. Never throws.
    void runmacro(const QString& command);

    // Replaces the body of a group; false when the table has no such group.
    bool setBody(Cmd group, CommandBody body);

    // The group the command names (upper-cased, nothing trimmed), or null.
    const CommandGroup* findGroup(const QString& command) const;
    const CommandGroup* group(Cmd command) const;
    const std::vector<CommandGroup>& groups() const { return m_groups; }

    // A body calls this to leave the focus alone after this one run
    // (the branches that start something that takes the focus itself).
    void skipRefocus() { m_skipRefocus = true; }

    // The history: entries as received, oldest first, at most 101.
    const QStringList& history() const { return m_history; }
    int selectedHistoryIndex() const { return m_selected; }

    // Whether a document window is open; unset means none is.
    std::function<bool()> isDocumentOpen;
    // Gives the active document's editor the focus; must not fail.
    std::function<void()> refocusEditor;

    static constexpr int kMacroFault = 100000;

signals:
    // Follow these to mirror the history in a list widget.
    void historyEntryRemoved(int index);
    void historyEntryAppended(const QString& entry);
    void historySelectionChanged(int index);
    // After any change of the history.
    void historyChanged();

private:
    void addToHistory(const QString& command);
    void raiseMacroFault(const QString& key);
    void refocus();
    void buildIndex();

    std::vector<CommandGroup> m_groups;
    QHash<QString, int> m_byAlias; // alias -> index into m_groups
    QStringList m_history;
    int m_selected = -1;
    bool m_skipRefocus = false;
};

} // namespace tw
