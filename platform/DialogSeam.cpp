/*
 * Sends every box and dialog through one process-wide state. Each call records a SeamEvent and,
 * while a script runs, takes its answer from a queue instead of showing a box. ModalScope and
 * OpenCount hold the counters that modalOpen, questionOpen and pageBoxOpen read, for exactly as
 * long as a call runs. Page boxes run non-modal in their own event loop and end when they finish,
 * when they are destroyed, when their window closes or when endPageBox rejects the last one shown.
 * Answers must be queued in the order the events come, since a call only takes a front answer of
 * its own kind.
 */
#include "platform/DialogSeam.h"

#include "platform/DialogKeys.h"
#include "platform/SeamBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <deque>
#include <variant>

namespace tw {

namespace {
// Wrapped so that the variant can tell an input answer from the other kinds; an empty text means
// the box was cancelled.
struct InputAnswer { std::optional<QString> text; };
using DialogHandler = std::function<int(QDialog*)>;
using Answer = std::variant<int, InputAnswer, DialogHandler>;

// Shared by every call; it is reached only through state().
struct SeamState {
    QString defaultTitle = QStringLiteral("Tarnwick 2002");
    bool scripted = false;
    bool showScripted = true;
    std::function<void()> beforeShowing;
    // Answers are taken from the front as events come.
    std::deque<Answer> answers;
    // Events keep accumulating across scripts until clearEvents.
    QList<SeamEvent> events;
    // Counts page boxes too, which is why modalOpen subtracts openPageBoxes.
    int openModals = 0;
    int openQuestions = 0;
    int openPageBoxes = 0;
    // The last page box shown; it turns null once that box is deleted.
    QPointer<QDialog> pageBox;
};

SeamState& state()
{
    // Created on first use and kept for the rest of the run.
    static SeamState s;
    return s;
}

template <typename T>
std::optional<T> takeAnswer()
{
    auto& q = state().answers;
    // A front answer of another kind is left queued, and the caller falls back to the Enter
    // answer, a cancel or a reject. For example, with a queue of [6, input text], message takes 6
    // while an input call made first would get nothing and take nothing.
    if (q.empty() || !std::holds_alternative<T>(q.front()))
        return std::nullopt;
    T value = std::get<T>(q.front());
    q.pop_front();
    return value;
}

// A box or dialog about to show: the hook runs first (before anything is
// recorded), then the box counts as open for as long as it runs.
class ModalScope {
public:
    ModalScope()
    {
        // Installs the Enter filter once, before the first box shows; later calls return at once.
        passEnterPastGroupBoxes();
        if (state().beforeShowing)
            state().beforeShowing();
        // Counted after the hook, so the hook sees the counts as they were before this box.
        ++state().openModals;
    }
    ~ModalScope() { --state().openModals; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Lets a dialog just shown by exec take its show, activation and first focus
// events before a script acts on it.
void settleShown(QDialog* dialog)
{
    QElapsedTimer waited;
    waited.start();
    // Polls events in 20 ms slices until the dialog is the active window, giving up after 5
    // seconds. Three more passes then deliver the focus events that follow activation.
    while (waited.elapsed() < 5000 && QApplication::activeWindow() != dialog)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Counts an open box of one kind for as long as it runs: the program's own
// questions, and a page's boxes.
class OpenCount {
public:
    explicit OpenCount(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~OpenCount() { --m_count; }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

private:
    // Refers into SeamState's counters, which outlive every scope.
    int& m_count;
};

// Ends a page's box when its window is closed.
class PageWindowWatch final : public QObject {
public:
    PageWindowWatch(QWidget* window, QDialog* box)
        : m_box(box)
    {
        if (window)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's Close event is not stopped: the window still closes, and the box ends as
        // Rejected.
        if (event->type() == QEvent::Close && m_box)
            m_box->reject();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> m_box;
};

// Shows a page's box without blocking any window and waits for its answer;
// a box that went with its window answers Rejected. The box may be deleted
// by its window meanwhile, so the caller's owner must then let it go.
int runPageBox(QDialog* dialog, QWidget* window)
{
    QPointer<QDialog> box(dialog);
    // Non-modal so that the page's window, with its close box, stays usable.
    box->setWindowModality(Qt::NonModal);
    // Not the program's icon: the box is the page's word, not the program's.
    box->setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    QEventLoop loop;
    // Either signal ends the loop, so a box deleted along with its window does not leave the loop
    // waiting.
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Lives only as long as the loop, so it stops watching the window once the box has ended.
    PageWindowWatch watch(window, box);
    // Makes this box the one endPageBox rejects.
    state().pageBox = box;
    box->show();
    box->raise();
    loop.exec();
    // A box that was destroyed has no result and answers Rejected.
    if (!box)
        return QDialog::Rejected;
    box->hide();
    return box->result();
}

// Runs a dialog through run (which shows it and answers its result), or
// hands it to the script's handler.
int runDialog(QDialog* dialog, const std::function<int()>& run)
{
    // Recorded before the scripted check, so shown and scripted dialogs alike appear in events,
    // with the objectName as the text.
    state().events.append({SeamEvent::Dialog, dialog->windowTitle(), dialog->objectName(), MsgButtons::Ok});
    if (!state().scripted)
        return run();
    const std::optional<DialogHandler> handler = takeAnswer<DialogHandler>();
    // With no handler at the front of the queue, a scripted dialog is rejected without being
    // shown.
    if (!handler) {
        dialog->setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // Not shown: the handler fills and answers the dialog directly, and its answer becomes the
    // dialog's result.
    if (!state().showScripted) {
        const int result = (*handler)(dialog);
        dialog->setResult(result);
        return result;
    }
    QPointer<QDialog> guard(dialog);
    // A zero-delay timer fires once run's exec loop is running. Using the dialog as context drops
    // the call if the dialog is deleted first.
    QTimer::singleShot(0, dialog, [guard, handler] {
        settleShown(guard);
        if (!guard)
            return;
        const int answer = (*handler)(guard);
        // A handler that closed the dialog itself keeps the result it closed with; only a dialog
        // still showing is ended with the handler's answer.
        if (guard && guard->isVisible())
            guard->done(answer);
    });
    return run();
}

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? state().defaultTitle : title;
}

// What Enter answers in a box of the set.
int enterAnswer(MsgButtons buttons, MsgDefault byEnter)
{
    // For example, YesNoCancel with MsgDefault::No answers MsgNo (7), and with First it answers
    // MsgYes (6).
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgOk;
    case MsgButtons::AbortRetryIgnore: return MsgAbort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return byEnter == MsgDefault::No ? MsgNo : MsgYes;
    case MsgButtons::RetryCancel: return MsgRetry;
    }
    // Reached only by a value outside the enum's listed sets.
    return MsgOk;
}

int toResult(int button)
{
    // Converts QMessageBox's standard button values to MsgResult codes; any other value counts as
    // Cancel.
    switch (button) {
    case QMessageBox::Ok: return MsgOk;
    case QMessageBox::Cancel: return MsgCancel;
    case QMessageBox::Abort: return MsgAbort;
    case QMessageBox::Retry: return MsgRetry;
    case QMessageBox::Ignore: return MsgIgnore;
    case QMessageBox::Yes: return MsgYes;
    case QMessageBox::No: return MsgNo;
    default: return MsgCancel;
    }
}

} // namespace

void DialogSeam::setDefaultTitle(const QString& title) { state().defaultTitle = title; }
QString DialogSeam::defaultTitle() { return state().defaultTitle; }
void DialogSeam::setBeforeShowing(std::function<void()> hook) { state().beforeShowing = std::move(hook); }

int DialogSeam::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, QWidget* parent,
                        MsgDefault byEnter)
{
    const ModalScope open;
    // Counted after ModalScope, so the hook also runs before questionOpen turns true.
    const OpenCount question(state().openQuestions);
    const QString shownTitle = titleOrDefault(title);
    const int enter = enterAnswer(buttons, byEnter);
    state().events.append({SeamEvent::Message, shownTitle, text, buttons, enter});
    // Scripted: no box is built, and a missing int answer gives what Enter would.
    if (state().scripted)
        return takeAnswer<int>().value_or(enter);

    // Without a parent, the box stands over whatever window is active.
    const auto box = makeMessageBox(text, buttons, icon, shownTitle, parent ? parent : QApplication::activeWindow(),
                                    byEnter);
    return toResult(box->exec());
}

std::optional<QString> DialogSeam::input(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent)
{
    const ModalScope open;
    const OpenCount question(state().openQuestions);
    const QString shownTitle = titleOrDefault(title);
    state().events.append({SeamEvent::Input, shownTitle, prompt, MsgButtons::OkCancel});
    if (state().scripted) {
        if (auto a = takeAnswer<InputAnswer>())
            return a->text;
        return std::nullopt;
    }
    const auto box = makeInputBox(prompt, shownTitle, defaultText, parent ? parent : QApplication::activeWindow());
    if (box->exec() != QDialog::Accepted)
        return std::nullopt;
    return box->textValue();
}

int DialogSeam::pageMessage(const QString& page, const QString& text, MsgButtons buttons, MsgIcon icon,
                            QWidget* window)
{
    const ModalScope open;
    const OpenCount pageBox(state().openPageBoxes);
    const QString shownTitle = pageBoxTitle(page);
    // Page boxes always let Enter press the set's first button.
    const int enter = enterAnswer(buttons, MsgDefault::First);
    state().events.append({SeamEvent::Message, shownTitle, text, buttons, enter});
    if (state().scripted)
        return takeAnswer<int>().value_or(enter);
    auto box = makeMessageBox(text, buttons, icon, shownTitle, window);
    // Watches whether the window deletes the box during runPageBox. If it does, ownership is
    // released so the box is not deleted a second time.
    const QPointer<QMessageBox> alive(box.get());
    const int result = runPageBox(box.get(), window);
    if (!alive)
        box.release();
    return toResult(result);
}

std::optional<QString> DialogSeam::pageInput(const QString& page, const QString& prompt, const QString& defaultText,
                                             QWidget* window)
{
    const ModalScope open;
    const OpenCount pageBox(state().openPageBoxes);
    const QString shownTitle = pageBoxTitle(page);
    state().events.append({SeamEvent::Input, shownTitle, prompt, MsgButtons::OkCancel});
    if (state().scripted) {
        if (auto a = takeAnswer<InputAnswer>())
            return a->text;
        return std::nullopt;
    }
    auto box = makeInputBox(prompt, shownTitle, defaultText, window);
    const QPointer<QInputDialog> alive(box.get());
    const int result = runPageBox(box.get(), window);
    if (!alive) {
        // A box deleted with its window answers as cancelled, and textValue is never read from it.
        box.release();
        return std::nullopt;
    }
    if (result != QDialog::Accepted)
        return std::nullopt;
    return box->textValue();
}

int DialogSeam::pageDialog(QDialog* dialog, QWidget* window)
{
    const ModalScope open;
    const OpenCount pageBox(state().openPageBoxes);
    // Counted as a page box, so modalOpen ignores it even though ModalScope counts it.
    return runDialog(dialog, [dialog, window] { return runPageBox(dialog, window); });
}

void DialogSeam::endPageBox()
{
    // Rejects only the box shown last; an earlier page box still open is not ended.
    if (state().pageBox)
        state().pageBox->reject();
}

bool DialogSeam::pageBoxOpen() { return state().openPageBoxes > 0; }

QString DialogSeam::pageBoxTitle(const QString& page)
{
    // For example, page "Foo" gives "The page Foo says".
    return QStringLiteral("The page %1 says").arg(page);
}

bool DialogSeam::questionOpen() { return state().openQuestions > 0; }

int DialogSeam::exec(QDialog* dialog)
{
    const ModalScope open;
    // Not counted in openQuestions, so a dialog leaves questionOpen false.
    return runDialog(dialog, [dialog] { return dialog->exec(); });
}

void DialogSeam::startScript()
{
    // Events from before are kept; only the queue and showScripted are reset.
    state().scripted = true;
    state().showScripted = true;
    state().answers.clear();
}

void DialogSeam::stopScript()
{
    // Leftover answers are dropped, and events and showScripted are left as they are.
    state().scripted = false;
    state().answers.clear();
}

void DialogSeam::setShowScripted(bool shown) { state().showScripted = shown; }
// For example, one page box with one message open counts 2 modals against 1 page box, so the
// answer is true.
bool DialogSeam::modalOpen() { return state().openModals > state().openPageBoxes; }
bool DialogSeam::scripted() { return state().scripted; }
void DialogSeam::answerMessage(int result) { state().answers.emplace_back(result); }
void DialogSeam::answerInput(std::optional<QString> text) { state().answers.emplace_back(InputAnswer{std::move(text)}); }
void DialogSeam::answerDialog(std::function<int(QDialog*)> handler) { state().answers.emplace_back(std::move(handler)); }
QList<SeamEvent> DialogSeam::events() { return state().events; }
void DialogSeam::clearEvents() { state().events.clear(); }
// Counts queued answers not yet taken, including one stuck at the front behind calls of another
// kind.
int DialogSeam::pendingAnswers() { return int(state().answers.size()); }

} // namespace tw
