#include "shell/CommandDispatcher.h"

#include "platform/Busy.h"
#include "shell/CommandTable.h"
#include "shell/FaultReport.h"

namespace tw {

namespace {

// The Delete tool's command is never recorded.
const QString kDeleteTool = QStringLiteral("TOOLBAR|MNUDELETE");

// Entries beyond this many make the oldest one go before the next append,
// so the history holds at most one more than this.
constexpr int kHistoryThreshold = 100;

} // namespace

CommandDispatcher::CommandDispatcher(QObject* parent)
    : CommandDispatcher(commandTable(), parent)
{
}

CommandDispatcher::CommandDispatcher(std::vector<CommandGroup> groups, QObject* parent)
    : QObject(parent)
    , m_groups(std::move(groups))
{
    buildIndex();
}

void CommandDispatcher::buildIndex()
{
    m_byAlias.clear();
    for (int i = 0; i < int(m_groups.size()); ++i) {
        for (const QString& alias : m_groups[i].aliases) {
            // The first group that lists an alias owns it, as a scan in
            // dispatch order would find it.
            if (!m_byAlias.contains(alias))
                m_byAlias.insert(alias, i);
        }
    }
}

const CommandGroup* CommandDispatcher::findGroup(const QString& command) const
{
    const auto it = m_byAlias.constFind(command.toUpper());
    return it == m_byAlias.constEnd() ? nullptr : &m_groups[*it];
}

const CommandGroup* CommandDispatcher::group(Cmd command) const
{
    for (const CommandGroup& g : m_groups) {
        if (g.number == commandNumber(command))
            return &g;
    }
    return nullptr;
}

bool CommandDispatcher::setBody(Cmd command, CommandBody body)
{
    for (CommandGroup& g : m_groups) {
        if (g.number == commandNumber(command)) {
            g.body = std::move(body);
            ++g.wired;
            return true;
        }
    }
    return false;
}

void CommandDispatcher::runmacro(const QString& command)
{
    // A click that arrives while a window or component is being created
    // is lost on purpose.
    if (Busy::isBusy())
        return;

    const QString key = command.toUpper();
    if (key != kDeleteTool)
        addToHistory(command);

    const auto it = m_byAlias.constFind(key);
    if (it == m_byAlias.constEnd()) {
        raiseMacroFault(key);
        return;
    }

    // Copy what the run needs: a body may replace bodies or run nested commands.
    const int index = *it;
    const CommandBody body = m_groups[index].body;
    const bool wantsRefocus = m_groups[index].refocus;
    const bool needsDocument = m_groups[index].needsDocument;

    const bool outerSkip = m_skipRefocus;
    m_skipRefocus = false;
    try {
        const bool documentOpen = isDocumentOpen && isDocumentOpen();
        if (body && (!needsDocument || documentOpen))
            body(command);
    } catch (...) {
        // A failing body goes back to the sender, and every sender ignores
        // it: nothing more runs for this command, not even the refocus.
        m_skipRefocus = outerSkip;
        return;
    }
    const bool skip = m_skipRefocus;
    m_skipRefocus = outerSkip;

    if (wantsRefocus && !skip)
        refocus();
}

void CommandDispatcher::addToHistory(const QString& command)
{
    if (m_history.size() > kHistoryThreshold) {
        m_history.removeFirst();
        emit historyEntryRemoved(0);
    }
    m_history.append(command);
    emit historyEntryAppended(command);
    m_selected = int(m_history.size()) - 1;
    emit historySelectionChanged(m_selected);
    emit historyChanged();
}

void CommandDispatcher::raiseMacroFault(const QString& key)
{
    reportFault({.Number = kMacroFault,
                 .Type = QStringLiteral("Macro Command Fault"),
                 .Location = QStringLiteral("Sub - runmacro()"),
                 .Command = key,
                 .Notes = QStringLiteral("A Macro command was unable to successfully run."),
                 .Serious = QStringLiteral("Recoverable Fault"),
                 .Module = QStringLiteral("Macro")});
    refocus();
}

void CommandDispatcher::refocus()
{
    if (!refocusEditor)
        return;
    try {
        refocusEditor();
    } catch (...) {
        // Refocusing never fails as far as the sender can tell.
    }
}

} // namespace tw
