#pragma once
// The command bar "picMacroEnter" below the documents: a command typed and
// run, and the dispatcher's history, which it mirrors.
#include <QFrame>
#include <QPointer>

class QLineEdit;
class QListWidget;

namespace tw {

class CommandDispatcher;

class CommandEntry : public QFrame {
    Q_OBJECT
public:
    CommandEntry();

    // Mirrors that dispatcher's history from now on (none clears the list).
    void followHistory(CommandDispatcher* dispatcher);

signals:
    // Enter, "Run" or a double-clicked history entry.
    void commandRequested(const QString& command);
    // The close button was clicked.
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void useDesktopScrollBars();
    void run(const QString& command);

    QPointer<CommandDispatcher> m_followed;
    QLineEdit* m_macroinput;
    QListWidget* m_macros;
};

} // namespace tw
