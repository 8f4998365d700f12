/*
 * Builds a frame-set document from a page title, a chosen layout and a set of frame rows. Clicking
 * a LayoutPicture calls chooseLayout, which stores the layout in g_frameLayout, shows only the
 * rows that layout uses and boxes its picture. To Doc gathers each row's name, scrolling and URL
 * text, passes them to frames::buildFramesetHtml and returns the result through finish as a whole
 * document. The constructor must call buildControls before load, because load fills the widgets
 * that buildControls creates.
 */
#include "frmFrame.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "model/FileTypeList.h"
#include "platform/FileLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// This library's state: the chosen layout and the last document written.
int g_frameLayout = 11;
// Holds the last result of buildFramesetHtml; the To Doc handler rebuilds it just before handing
// it to finish.
QString g_frameDocument;

// load chooses this layout every time, so the dialog opens with this layout's rows showing; it
// matches g_frameLayout's starting value.
constexpr int kInitialLayout = 11;
// Size of each rendered layout image; LayoutPicture's frame is 4 pixels larger each way.
constexpr QSize kPictureSize(28, 22);
// Left to right: the two-frame layouts, then the three-frame, then the five-frame ones.
constexpr std::array<int, frames::kLayouts> kStripOrder = {11, 12, 9, 10, 2, 1, 5, 6, 4, 3, 8, 7};

// The folder above `path`, ending in "/": ".../TWDLL" (or ".../TWDLL/") gives ".../".
QString cutAtLastBackslash(QString path)
{
    // Trailing slashes go first, but a lone "/" is kept. Example: "a/b/TWDLL/" is cut to
    // "a/b/TWDLL", the last slash is at index 3, and the result is "a/b/".
    while (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // A path with no slash gives an empty string.
    return cut < 0 ? QString() : path.left(cut + 1);
}

// A narrow per-row button that never becomes the dialog's default button when it has focus. Its
// width is capped at twice its hinted height, but never below 40: a hint height of 23 gives 46.
QPushButton* rowButton(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setMaximumWidth(std::max(40, b->sizeHint().height() * 2));
    return b;
}
} // namespace

// The image is rendered once here and reused by every paint. The object name "Picture<n>" is how
// chooseLayout finds the chosen picture.
LayoutPicture::LayoutPicture(int layout, QWidget* parent)
    : QFrame(parent), m_layout(layout), m_picture(frames::layoutPicture(layout, kPictureSize))
{
    setObjectName(QStringLiteral("Picture%1").arg(layout));
    setLineWidth(1);
    // The 4-pixel margin leaves room for the 1-pixel box that marks the chosen layout.
    setFixedSize(kPictureSize + QSize(4, 4));
    setCursor(Qt::PointingHandCursor);
}

void LayoutPicture::mousePressEvent(QMouseEvent* event)
{
    // Only a left click chooses a layout; the base handler still sees every press.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_layout);
    QFrame::mousePressEvent(event);
}

void LayoutPicture::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = rect();
    // The image is centred in the frame. QRect::center rounds down, so (1,1) is added back.
    // Example: a 32x26 frame has centre (15,12); subtracting (14,11) and adding (1,1) puts the
    // image at (2,2), leaving 2 pixels on every side.
    painter.drawImage(inside.center() - QPoint(kPictureSize.width() / 2, kPictureSize.height() / 2) + QPoint(1, 1),
                      m_picture);
}

frmFrame::frmFrame() : BuilderDialog(QStringLiteral("Frame"), QStringLiteral("Frame Builder"), 295)
{
    setDesignSize(7815, 5775);
    buildControls();
    load();
}

void frmFrame::buildControls()
{
    auto* outer = new QVBoxLayout(body());

    auto* titleFrame = new QGroupBox(body());
    titleFrame->setObjectName(QStringLiteral("Frame2"));
    auto* titleRow = new QHBoxLayout(titleFrame);
    Text1 = new QLineEdit(titleFrame);
    Text1->setObjectName(QStringLiteral("Text1"));
    tw::BuilderDialog::selectAllOnFocus(Text1);
    auto* titleLabel = new QLabel(QStringLiteral("Page Title : "), titleFrame);
    titleLabel->setObjectName(QStringLiteral("Label2"));
    titleLabel->setBuddy(Text1);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(Text1, 1);
    outer->addWidget(titleFrame);

    auto* styles = new QGroupBox(QStringLiteral("Stored Styles"), body());
    styles->setObjectName(QStringLiteral("Frame3"));
    auto* strip = new QHBoxLayout(styles);
    // Pictures are created in layout-number order, so pictures[i] is layout i+1; the next loop
    // places them on screen in kStripOrder instead.
    for (int layout = 1; layout <= frames::kLayouts; ++layout) {
        pictures[layout - 1] = new LayoutPicture(layout, styles);
        connect(pictures[layout - 1], &LayoutPicture::clicked, this, &frmFrame::chooseLayout);
    }
    // The stretches on both sides centre the strip.
    strip->addStretch(1);
    for (int layout : kStripOrder)
        strip->addWidget(pictures[layout - 1]);
    strip->addStretch(1);
    outer->addWidget(styles);

    auto* urls = new QGroupBox(QStringLiteral("URL`s"), body());
    urls->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(urls);
    const char* headings[] = {"Destination URL", "Name", "Scroll"};
    // Headings go over columns 1 to 3, which hold the URL, name and scroll boxes; column 0 holds
    // each row's "Frame #n" label.
    for (int c = 0; c < 3; ++c) {
        auto* heading = new QLabel(QLatin1String(headings[c]), urls);
        heading->setObjectName(QStringLiteral("Label%1").arg(3 + c));
        grid->addWidget(heading, 0, c + 1);
    }
    QFont bold = font();
    bold.setBold(true);
    for (int n = 0; n < frames::kRows; ++n) {
        FrameRow& row = rows[n];
        row.url = new QComboBox(urls);
        // Object names are offset per kind: URL boxes Combo1 upward, scrolling boxes Combo6
        // upward, and buttons Command3 and Command8 upward. They stay distinct from each other and
        // from Command1, Command2 and Command13 as long as there are at most five rows.
        row.url->setObjectName(QStringLiteral("Combo%1").arg(n + 1));
        row.url->setEditable(true);
        row.url->setFont(bold);
        row.url->setToolTip(QStringLiteral("Destination URL for frame %1").arg(n + 1));
        row.url->setMinimumContentsLength(12);
        row.url->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The row's colour under dark palettes too: the text stays black on it.
        QPalette p = row.url->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
            p.setColor(role, frames::rowColour(n));
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, Qt::black);
        row.url->setPalette(p);
        row.label = new QLabel(QStringLiteral("Frame #%1 :").arg(n + 1), urls);
        row.label->setObjectName(QStringLiteral("Label1_%1").arg(n));
        row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.label->setBuddy(row.url);
        row.name = new QLineEdit(urls);
        row.name->setObjectName(QStringLiteral("txtName_%1").arg(n));
        // Wide enough for "Frame55" plus 12 pixels, but no wider than 110.
        row.name->setMinimumWidth(row.name->fontMetrics().horizontalAdvance(QStringLiteral("Frame55")) + 12);
        row.name->setMaximumWidth(110);
        tw::BuilderDialog::selectAllOnFocus(row.name);
        row.scrolling = new QComboBox(urls);
        row.scrolling->setObjectName(QStringLiteral("Combo%1").arg(n + 6));
        row.scrolling->setEditable(true);
        row.scrolling->setToolTip(QStringLiteral("Choose scroll type"));
        row.scrolling->setMinimumContentsLength(5);
        row.scrolling->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.urlButton = rowButton(QStringLiteral("Command%1").arg(n + 3), QStringLiteral("URL"),
                                  QStringLiteral("Construct a URL"), urls);
        row.fileButton = rowButton(QStringLiteral("Command%1").arg(n + 8), QStringLiteral("..."),
                                   QStringLiteral("Choose a file"), urls);
        grid->addWidget(row.label, n + 1, 0);
        grid->addWidget(row.url, n + 1, 1);
        grid->addWidget(row.name, n + 1, 2);
        grid->addWidget(row.scrolling, n + 1, 3);
        grid->addWidget(row.urlButton, n + 1, 4);
        grid->addWidget(row.fileButton, n + 1, 5);
        // Hidden rows keep their place, so showing them never squeezes the others.
        for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.url, row.name, row.scrolling, row.urlButton,
                                                          row.fileButton}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        // n is captured by value, so each button acts on its own row.
        connect(row.urlButton, &QPushButton::clicked, this, [this, n] { buildUrl(n); });
        connect(row.fileButton, &QPushButton::clicked, this, [this, n] { chooseFile(n); });
        // Only the URL boxes count as changes.
        trackChanges(row.url);
    }
    // The URL column takes the spare width, and the empty row under the last frame row keeps the
    // rows packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(frames::kRows + 1, 1);
    outer->addWidget(urls, 1);

    addHelpButton(QStringLiteral("Command13"))->setToolTip(QStringLiteral("Show help"));
    QPushButton* Command1 = addRightButton(QStringLiteral("Command1"), QStringLiteral("&To Doc"));
    Command1->setToolTip(QStringLiteral("Click this when done"));
    Command1->setFont(bold);
    // Cancel asks this question before the dialog closes.
    QPushButton* Command2 = addConfirmingCancelButton(QStringLiteral("Command2"), QStringLiteral("Quit Frame Builder ?"));
    Command2->setToolTip(QStringLiteral("Cancel frame wizard"));
    Command2->setFont(bold);
    // The document is rebuilt from the current fields on every To Doc click, so edits made after
    // an earlier build are never lost.
    connect(Command1, &QPushButton::clicked, this, [this] {
        buildFramesetHtml();
        finish(tw::ReturnDocument, g_frameDocument);
    });
}

// Resets every field to its starting value. Frame names default to "Frame1" and up. The scrolling
// lists are refilled but left with no choice and empty text. setChanged(false) comes last, so
// these resets are not counted as user changes.
void frmFrame::load()
{
    Text1->clear();
    for (int n = 0; n < frames::kRows; ++n) {
        FrameRow& row = rows[n];
        row.name->setText(QStringLiteral("Frame%1").arg(n + 1));
        // Clearing before addItems keeps a repeated load from doubling the AUTO/YES/NO entries.
        row.scrolling->clear();
        row.scrolling->addItems({QStringLiteral("AUTO"), QStringLiteral("YES"), QStringLiteral("NO")});
        row.scrolling->setCurrentIndex(-1);
        row.scrolling->clearEditText();
        row.url->clear();
        row.url->clearEditText();
    }
    chooseLayout(kInitialLayout);
    setChanged(false);
}

// The base handler runs first. The window is then centred on the screen's available area. Example:
// an area of 1920x1040 at (0,0) has centre (959,519), so a 600x400 frame moves to (659,319). With
// no screen, the position is left alone.
void frmFrame::showEvent(QShowEvent* event)
{
    BuilderDialog::showEvent(event);
    // Centred on the screen, not on the window it was opened from.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

// Rows 0 and 1 are always shown; the loop only toggles rows from 2 on. Example: if rowsUsed gives
// 3, row 2 is shown and rows 3 and 4 are hidden. Hidden rows keep their contents.
void frmFrame::chooseLayout(int layout)
{
    g_frameLayout = layout;
    const int used = frames::rowsUsed(layout);
    for (int n = 2; n < frames::kRows; ++n) {
        const FrameRow& row = rows[n];
        for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.url, row.name, row.scrolling, row.urlButton,
                                                          row.fileButton})
            w->setVisible(n < used);
    }
    // Only the picture whose name matches the layout gets a box; every other picture's frame is
    // removed.
    for (LayoutPicture* picture : pictures)
        picture->setFrameShape(picture->objectName() == QStringLiteral("Picture%1").arg(layout) ? QFrame::Box
                                                                                               : QFrame::NoFrame);
}

// Reads every row, visible or not. Which rows reach the output is decided by
// frames::buildFramesetHtml for the stored layout.
void frmFrame::buildFramesetHtml()
{
    std::array<frames::Row, frames::kRows> values;
    for (int n = 0; n < frames::kRows; ++n)
        values[n] = {rows[n].name->text(), rows[n].scrolling->currentText(), rows[n].url->currentText()};
    g_frameDocument = frames::buildFramesetHtml(g_frameLayout, Text1->text(), values);
}

// Runs the URL builder component from the folder above the library folder, passing the box's
// current text as both starting values. When no URL comes back, the box is left unchanged;
// otherwise the result replaces the text and the box takes focus.
void frmFrame::buildUrl(int n)
{
    QComboBox* box = rows[n].url;
    const QString current = box->currentText();
    const auto url = tw::builder::runBuilder(QStringLiteral("TWBURL.clsBuilder"), QStringLiteral("TWBURL.DLL"),
                                             cutAtLastBackslash(tw::ComponentLibraryBase::libraryFolder()), current,
                                             current, this);
    if (!url)
        return;
    box->setEditText(*url);
    box->setFocus();
}

// The chosen file is written into the row's URL box as a link made from its path; cancelling
// leaves the box as it was.
void frmFrame::chooseFile(int n)
{
    const auto choice = tw::builder::chooseFile(QStringLiteral("File ?"), QStringLiteral("All Files (*.*)|*.*"),
                                                tw::dialogStartFolder(), this);
    if (choice)
        rows[n].url->setEditText(tw::fileLinkFromPath(choice->filePath));
}
