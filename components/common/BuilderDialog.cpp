/*
 * The dialog every builder shows. The constructor resets the library's result code and lays out a
 * header band, an empty body for the subclass to fill, and a button row split into a left group
 * and a right group. Buttons made by the add helpers close the dialog through finish, which stores
 * the result in builderState before closing. run sizes, focuses and centres the dialog and returns
 * when it closes. Edits in fields passed to trackChanges set m_changed, and that flag decides
 * whether a confirming Cancel asks first.
 */
#include "components/common/BuilderDialog.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tw {

namespace {
// Design sizes are given in twips and divided by 15 per pixel, so the 855-twip header comes out 57
// pixels high.
constexpr int kTwipsPerPixel = 15;
constexpr int kHeaderTwips = 855;
} // namespace

BuilderDialog::BuilderDialog(const QString& formName, const QString& caption, int helpPage, QWidget* parent)
    : QDialog(parent), m_helpPage(helpPage)
{
    // The code is reset at load, so a dialog closed any way other than finish still leaves
    // ReturnNothing. returnText is not reset.
    builderState().returnType = ReturnNothing;

    setObjectName(formName);
    setWindowTitle(caption);
    // Fixed dialog border, no minimise or maximise box.
    setWindowFlags(tw::dialogFrameFlags(tw::DialogBorder::Fixed));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("shpTop"));
    band->setFixedHeight(kHeaderTwips / kTwipsPerPixel);
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    // The band is painted in the Base colour, the one text fields use, instead of the usual window
    // colour.
    bandPalette.setColor(QPalette::Window, bandPalette.color(QPalette::Base));
    band->setPalette(bandPalette);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 4, 8, 4);

    m_icon = new QLabel(band);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    bandLayout->addWidget(m_icon);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_header = new QLabel(QStringLiteral("Tarnwick Builder"), band);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_title = new QLabel(caption, band);
    m_title->setObjectName(QStringLiteral("lblBuilderTitle"));
    QFont large = m_title->font();
    large.setPointSizeF(13.5);
    large.setBold(true);
    m_title->setFont(large);
    titles->addWidget(m_header);
    titles->addWidget(m_title);
    bandLayout->addLayout(titles, 1);

    auto* down = new QLabel(band);
    down->setObjectName(QStringLiteral("imgDown"));
    down->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(24, 24));
    bandLayout->addWidget(down);
    outer->addWidget(band);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("builderBody"));
    outer->addWidget(m_body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    m_left = new QHBoxLayout;
    m_right = new QHBoxLayout;
    buttons->addLayout(m_left);
    buttons->addStretch(1);
    buttons->addLayout(m_right);
    outer->addLayout(buttons);
}

BuilderDialog::~BuilderDialog() = default;

void BuilderDialog::setBuilderTitle(const QString& title) { m_title->setText(title); }
void BuilderDialog::setHeaderCaptionShown(bool shown) { m_header->setVisible(shown); }
void BuilderDialog::setBuilderIcon(const QIcon& icon) { m_icon->setPixmap(icon.pixmap(32, 32)); }

void BuilderDialog::setDesignSize(int widthTwips, int heightTwips)
{
    // Integer division: 6000 by 4500 twips gives 400 by 300 pixels. A size is used by run only
    // when both values are positive.
    m_designSize = QSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
}

void BuilderDialog::setResizable(bool resizable)
{
    m_resizable = resizable;
    // The border sizes it; a grip in the corner would cover the button row.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, !resizable);
}

namespace {
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the focus change, or the mouse press that gave the focus places the caret.
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        // Returning false lets the focus event carry on to the line edit.
        return false;
    }
};
} // namespace

void BuilderDialog::selectAllOnFocus(QLineEdit* box)
{
    // The filter is parented to the box, so it is deleted along with the box.
    box->installEventFilter(new SelectAllOnFocus(box));
}

QPushButton* BuilderDialog::addLeftButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // With auto-default off, a button takes Enter only if it is made the default.
    button->setAutoDefault(false);
    m_left->addWidget(button);
    return button;
}

QPushButton* BuilderDialog::addRightButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    m_right->addWidget(button);
    return button;
}

QPushButton* BuilderDialog::addHelpButton(const QString& objectName)
{
    QPushButton* button = addLeftButton(objectName, QStringLiteral("&Help"));
    connect(button, &QPushButton::clicked, this,
            [this] { builder::showHelpPage(builderState().appPath, m_helpPage, this); });
    return button;
}

QPushButton* BuilderDialog::addCancelButton(const QString& objectName, const QString& text)
{
    QPushButton* button = addRightButton(objectName, text);
    // Closes at once with no question asked, even when fields have changed.
    connect(button, &QPushButton::clicked, this, [this] { finish(ReturnNothing); });
    return button;
}

QPushButton* BuilderDialog::addConfirmingCancelButton(const QString& objectName, const QString& prompt,
                                                      const QString& text)
{
    QPushButton* button = addRightButton(objectName, text);
    connect(button, &QPushButton::clicked, this, [this, prompt] { cancelAfterAsking(prompt); });
    return button;
}

void BuilderDialog::cancelAfterAsking(const QString& prompt)
{
    // The question is asked only when a tracked field has changed, with No as the default. Any
    // answer other than Yes keeps the dialog open.
    if (m_changed
        && DialogSeam::message(prompt, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Are you sure ?"), this,
                               MsgDefault::No)
               != MsgYes)
        return;
    finish(ReturnNothing);
}

void BuilderDialog::trackChanges(QWidget* field)
{
    auto mark = [this] { m_changed = true; };
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textChanged, this, mark);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        connect(plain, &QPlainTextEdit::textChanged, this, mark);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        connect(rich, &QTextEdit::textChanged, this, mark);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        connect(combo, &QComboBox::editTextChanged, this, [this, combo](const QString& text) {
            // A pick from the list makes its item current before the text
            // follows it: that is no edit. Typing, or code setting the text, is.
            const int picked = combo->currentIndex();
            // For example, picking "Arial" from the list makes "Arial" current, so the text
            // matches and nothing is marked. Typing "Ari" over a current "Arial" differs, so it
            // counts as an edit.
            if (picked < 0 || combo->itemText(picked) != text)
                m_changed = true;
        });
    else if (auto* box = qobject_cast<QAbstractButton*>(field); box && box->isCheckable())
        connect(box, &QAbstractButton::toggled, this, mark);
}

void BuilderDialog::finish(int returnType)
{
    // The code is stored before done, so it is already set when exec returns in run. Only
    // ReturnNothing counts as Rejected.
    builderState().returnType = returnType;
    done(returnType == ReturnNothing ? QDialog::Rejected : QDialog::Accepted);
}

void BuilderDialog::finish(int returnType, const QString& returnText)
{
    // The text is stored first; the one-argument overload leaves any earlier returnText in place.
    builderState().returnText = returnText;
    finish(returnType);
}

int BuilderDialog::run()
{
    // Only a button made the default on purpose takes Enter.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (!button->isDefault())
            button->setAutoDefault(false);
    // Centred on the window it was opened from.
    if (!parentWidget() && QApplication::activeWindow())
        setParent(QApplication::activeWindow(), windowFlags());
    adjustSize();
    // A design size is grown to at least minimumSizeHint, so the layout is never clipped. Without
    // a design size, the size hint is used.
    const QSize size = m_designSize.isValid() ? m_designSize.expandedTo(minimumSizeHint()) : sizeHint();
    if (m_resizable)
        resize(size);
    else
        setFixedSize(size);
    if (m_firstField)
        m_firstField->setFocus();
    if (m_centredOnScreen)
        centreOnScreen();
    // Returns the exec code: Accepted, or Rejected for ReturnNothing and for a close through the
    // title bar.
    return DialogSeam::exec(this);
}

void BuilderDialog::centreOnScreen()
{
    // Uses the parent's screen, otherwise the primary screen. With no screen, the dialog is not
    // moved.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void BuilderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once more now that the window frame is known, so that the frame too is centred.
    if (m_centredOnScreen)
        centreOnScreen();
}

void BuilderDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed, so it does not reject the dialog; the dialog closes only through its
    // buttons or the window frame.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tw
