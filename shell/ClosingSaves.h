#pragma once
// What the main window's close writes for the next start (the toolbar
// layout, the settings, a file-type list a save of which failed) and could
// not: each such file is named once, with why, in one message at the end of
// the close. A file start-up already said is left as it is is not named again.
#include <QString>
#include <QStringList>

namespace tw {

class CommandBarControl;

class ClosingSaves {
public:
    // Before a close: nothing to tell.
    void clear() { m_unsaved.clear(); }
    // The toolbar layout, as the close leaves it.
    void saveLayout(CommandBarControl& bars);
    // The application's settings, and the file-type list when the run holds
    // one that did not reach its file.
    void saveStores(const QString& app);
    // One message for every file not saved; then nothing is left to tell.
    void tell();

private:
    QStringList m_unsaved;
};

} // namespace tw
