#pragma once
// Every message box, input box and modal dialog of the program and its
// components goes through here, so that tests can answer them by script.
#include "platform/Export.h"
#include <QString>
#include <QList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace tw {

// Button sets and answers keep the classic message-box codes.
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum MsgResult { MsgOk = 1, MsgCancel = 2, MsgAbort = 3, MsgRetry = 4, MsgIgnore = 5, MsgYes = 6, MsgNo = 7 };
enum class MsgIcon { None, Information, Question, Warning, Critical };
// The button Enter presses: the set's first, or No for a question whose Yes
// throws text away, so that a hurried Enter keeps it.
enum class MsgDefault { First, No };

// One thing shown through the seam, as a test reads it back.
struct SeamEvent {
    enum Kind { Message, Input, Dialog };
    Kind kind = Message;
    QString title;
    QString text;       // message or prompt; a dialog's objectName
    MsgButtons buttons = MsgButtons::Ok;
    // A message's answer by Enter.
    int byEnter = MsgOk;
};

class TW_PLATFORM_EXPORT DialogSeam {
public:
    // The title shown when a caller gives none ("Tarnwick 2002").
    static void setDefaultTitle(const QString& title);
    static QString defaultTitle();
    // Runs before each message, input box or dialog is shown (scripted ones
    // too): start-up closes its always-on-top splash here, so that nothing
    // opens hidden beneath it. An empty function removes the hook.
    static void setBeforeShowing(std::function<void()> hook);

    // A message box; answers one of MsgResult.
    static int message(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                       QWidget* parent = nullptr, MsgDefault byEnter = MsgDefault::First);
    // An input box; no value when cancelled.
    static std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                        const QString& defaultText = QString(), QWidget* parent = nullptr);
    // Runs a modal dialog and answers its result code.
    static int exec(QDialog* dialog);
    // True while one of the program's own messages, input boxes or dialogs
    // of the seam is open (also a scripted one, while its answer is being
    // given); a page's box is none of these.
    static bool modalOpen();

    // Boxes a shown page asks for (alert, confirm, prompt) and its print
    // dialog. They are recorded and scripted as message and input boxes and
    // dialogs are, but they stand over the page's window without blocking
    // it: its close box still works, and closing the window ends the box as
    // cancelled, as endPageBox() does. A box is titled with the page that
    // asks (pageBoxTitle), never as the program's own.
    static int pageMessage(const QString& page, const QString& text, MsgButtons buttons, MsgIcon icon,
                           QWidget* window);
    static std::optional<QString> pageInput(const QString& page, const QString& prompt, const QString& defaultText,
                                            QWidget* window);
    // The dialog may go with its window meanwhile (the answer is then
    // Rejected): the caller must not delete it again.
    static int pageDialog(QDialog* dialog, QWidget* window);
    static void endPageBox();
    static bool pageBoxOpen();
    // "The page <page> says".
    static QString pageBoxTitle(const QString& page);
    // True while one of the program's own message or input boxes is open
    // (not a page's).
    static bool questionOpen();

    // ---- test side ----
    // While scripted, no message or input box is shown. Each event takes the
    // next scripted answer; with none left, a message answers what Enter
    // would, an input is cancelled and a dialog is rejected.
    static void startScript();
    static void stopScript();
    static bool scripted();
    static void answerMessage(int result);
    static void answerInput(std::optional<QString> text);
    // The handler gets the live dialog (to fill its controls) and answers its result.
    // A scripted dialog is shown for real, through its own exec: the handler
    // runs once it is shown and active, with its first focus set, as a user
    // meets it. A dialog the handler leaves open ends with the handler's
    // answer; one it closes (OK, Cancel) answers what it closed with.
    static void answerDialog(std::function<int(QDialog*)> handler);
    // Off, a scripted dialog is handed to its handler without being shown and
    // answers the handler's result (for tests of the seam itself). On by
    // default; startScript() turns it back on.
    static void setShowScripted(bool shown);
    static QList<SeamEvent> events();
    static void clearEvents();
    static int pendingAnswers();
};

} // namespace tw
