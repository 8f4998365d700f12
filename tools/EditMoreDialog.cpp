/*
 * Builds and runs the Edit More dialog: a one-line box preloaded with a value and fully selected,
 * with Help, OK and Cancel in a strip below. m_strReturn is set to the cancel marker once the box
 * is filled, and only OK replaces it with the box's text. As a result, showEditMore returns the
 * marker for Cancel, the close box or anything else that ends the modal run. Escape and Enter are
 * swallowed, so only the buttons and the close box end it.
 */
#include "tools/EditMoreDialog.h"

#include "editor/EditorHost.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "tools/DialogButtons.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <limits>

namespace tw {

namespace {

constexpr int kHelpPage = 185;

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    QPushButton* b = dialogButton(text, name, parent);
    // Each button is at least 73 by 25 (1095 / 15 and 375 / 15).
    b->setMinimumSize(1095 / 15, 375 / 15);
    return b;
}

} // namespace

EditMoreDialog::EditMoreDialog(const QString& strReturn, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditMore"));
    setWindowTitle(QStringLiteral("Edit More"));
    setWindowFlags(tw::dialogFrameFlags(tw::DialogBorder::Fixed));

    auto* caption = new QLabel(QStringLiteral("Attribute Value :"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    txtInformation = new QLineEdit(this);
    txtInformation->setObjectName(QStringLiteral("txtInformation"));
    // Lifts QLineEdit's default limit of 32767 characters, so a long value is not cut when it is
    // loaded.
    txtInformation->setMaxLength(std::numeric_limits<int>::max());

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setFrameShape(QFrame::NoFrame);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    btnHelp = button(helpCaption(kHelpPage), QStringLiteral("btnHelp"), strip);
    cmdClose = button(QStringLiteral("&OK"), QStringLiteral("cmdClose"), strip);
    cmdCancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), strip);

    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 0);
    layout->addWidget(caption);
    layout->addWidget(txtInformation);
    layout->addStretch(1);
    layout->addWidget(line);
    layout->addWidget(strip);

    txtInformation->setText(strReturn);
    // From here on every way of closing but "&OK" is a cancel.
    m_strReturn = kEditMoreCancel;
    // Selecting after setText means the first keystroke replaces the whole value.
    txtInformation->selectAll();

    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // The text is copied before accept(), so strReturn() read after the modal run already
        // holds it.
        m_strReturn = txtInformation->text();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_strReturn = kEditMoreCancel;
        reject();
    });
    // Opens help page 185 whether or not the caption shows the number.
    connect(btnHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });

    fixDesignedSize(this, 7815, 1290);
    // Centred on the screen, not over its owner.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void EditMoreDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape, Return and Enter stop here, so Escape does not reject and Enter presses no button;
    // other keys go on to QDialog.
    if (!takeClosingKey(event))
        QDialog::keyPressEvent(event);
}

QString showEditMore(const QString& value, QWidget* owner)
{
    EditMoreDialog dialog(value, owner);
    // The dialog lives on the stack, so its result is still readable after the modal run returns.
    DialogSeam::exec(&dialog);
    return dialog.strReturn();
}

} // namespace tw
