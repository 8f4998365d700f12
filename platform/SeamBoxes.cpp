#include "platform/SeamBoxes.h"

#include "platform/DialogFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace tw {

namespace {

// A set's buttons in the classic message box's order, whichever order the
// desktop shows them in.
QList<QMessageBox::StandardButton> classicOrder(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {QMessageBox::Ok};
    case MsgButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MsgButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

// The classic message box's keys, the same on every desktop and in every
// palette: the first button is the default, the one Enter presses, though
// GNOME's order puts Cancel first (No where Yes would throw text away);
// Escape presses Cancel, or OK where it stands alone, and nothing in a box
// without either (Qt's own choice there would be No, or Abort). Ctrl+C
// copies the box as text.
class SeamMessageBox final : public QMessageBox {
public:
    SeamMessageBox(MsgButtons set, MsgDefault byEnter, Icon icon, const QString& title, const QString& text,
                   QWidget* parent)
        : QMessageBox(icon, title, QString(), NoButton, parent)
        , m_order(classicOrder(set))
    {
        // Shown as written: a searched "<td>", a file name or a page's
        // alert is no markup to draw, no picture to load, no link.
        setTextFormat(Qt::PlainText);
        setText(text);
        for (StandardButton button : m_order)
            addButton(button);
        setDefaultButton(byEnter == MsgDefault::No && m_order.contains(No) ? No : m_order.first());
        if (m_order.contains(Cancel))
            setEscapeButton(Cancel);
        else if (m_order == QList<StandardButton> {Ok})
            setEscapeButton(Ok);
        else
            m_escapes = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(asText());
            event->accept();
            return;
        }
        if (!m_escapes && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    // Title, text and buttons between dashed lines, as message boxes are
    // copied on the desktop the program comes from.
    QString asText() const
    {
        const QString rule = QStringLiteral("---------------------------\n");
        QStringList names;
        for (StandardButton button : m_order)
            if (const QAbstractButton* shown = this->button(button))
                names << QString(shown->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule + names.join(QStringLiteral("   "))
            + u'\n' + rule;
    }

    QList<StandardButton> m_order;
    bool m_escapes = true;
};

QMessageBox::Icon toIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Never wider than the screen: a very long title is cut there, as any
// window's would be.
int titleRoom(const QString& title, const QWidget* box)
{
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return std::min(titleBarWidth(title), screenWidth * 9 / 10);
}

} // namespace

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window icon and up to three buttons, each about a line high with
    // some padding, and the frame's ends.
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 4 * button + 24;
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                            const QString& title, QWidget* parent, MsgDefault byEnter)
{
    std::unique_ptr<QMessageBox> box =
        std::make_unique<SeamMessageBox>(buttons, byEnter, toIcon(icon), title, text, parent);
    // The box fixes its own size from its layout's minimum when shown; a
    // spacer across the layout's foot carries the title's width into it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = titleRoom(title, box.get()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                           QWidget* parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    // The prompt as written, as a message box's text is.
    if (auto* label = box->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->setTextFormat(Qt::PlainText);
    box->setTextValue(defaultText);
    box->setTextEchoMode(QLineEdit::Normal);
    box->setInputMode(QInputDialog::TextInput);
    // The box's layout, made on first asking, sets its size; the title's
    // room goes in there.
    box->minimumSizeHint();
    if (QLayout* layout = box->layout()) {
        const QMargins margins = layout->contentsMargins();
        const int width = titleRoom(title, box.get()) - margins.left() - margins.right();
        layout->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
    setDialogFrame(box.get(), DialogBorder::Fixed);
    return box;
}

} // namespace tw
