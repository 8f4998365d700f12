#include "platform/SeamBoxes.h"

#include "platform/DialogFrame.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace tw {

namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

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
                                            const QString& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(toIcon(icon), title, text, standardButtons(buttons), parent);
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
