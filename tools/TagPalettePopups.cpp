// The attribute rows' popups: the colour swatches with their way to the
// colour picker, and the pick list of a row's values.
#include "tools/TagPalette.h"

#include "components/common/BuilderCalls.h"
#include "components/common/BuilderReturnType.h"
#include "components/common/ColourPickerClient.h"
#include "model/ProgramFacts.h"
#include "platform/DialogSeam.h"
#include "platform/ScreenArea.h"
#include "tools/ColourCode.h"
#include "tools/ColourHelpers.h"
#include "tools/Swatch.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <memory>

namespace tw {

namespace {

// Every twip measure in this file is divided by this to give pixels, with integer division, so 285
// twips gives 19 pixels.
constexpr int kTwips = 15;

// The popup's 35 swatches, row by row, as colour codes.
constexpr std::array<const char*, 35> kBasicColours = {
    "800080", "000040", "8080FF", "FFC0FF", "FF00FF", //
    "0000FF", "000080", "0000C0", "0000DD", "00FFFF", //
    "00FF00", "008000", "00C000", "008080", "80FF80", //
    "FFFF00", "808000", "C0C000", "FFC080", "FFFF80", //
    "C04000", "400000", "FF8000", "804040", "FFE0C0", //
    "FF0000", "800000", "C00000", "FFC0C0", "FF8080", //
    "000000", "404040", "808080", "C0C0C0", "FFFFFF"};
// Swatch columns and rows of the popup, in twips (left or top, size).
constexpr std::array<std::array<int, 2>, 5> kSwatchColumns = {{{30, 285}, {315, 285}, {600, 300}, {900, 285}, {1185, 285}}};
// Swatch k takes column k % 5 and row k / 5. For example, k = 12 is column 2 and row 2: 40 pixels
// left, 17 pixels down, 20 wide and 7 high, before any stretch.
constexpr std::array<std::array<int, 2>, 7> kSwatchRows = {
    {{30, 105}, {135, 120}, {255, 105}, {360, 120}, {480, 105}, {585, 120}, {705, 105}}};

// Swatch k's colour.
Colour basicColour(int k)
{
    // A copy, because colourFromHex takes the caller's text by reference and drops a "#" from it.
    QString code = QString::fromLatin1(kBasicColours[size_t(k)]);
    return colourFromHex(code);
}

} // namespace

// Both popups are children of the attribute area, so they scroll with the rows and placePopups can
// work in that area's coordinates. They are built hidden, and openChoice shows one at a time.
void TagPalette::buildPopups()
{
    colourpicker = new QFrame(attributes);
    colourpicker->setObjectName(QStringLiteral("colourpicker"));
    colourpicker->setFrameShape(QFrame::Box);
    colourpicker->setAutoFillBackground(true);
    auto* grid = new QWidget(colourpicker);
    grid->setObjectName(QStringLiteral("vsElastic1"));
    grid->setGeometry(0, 0, 1515 / kTwips, 855 / kTwips);
    gocol = newSwatch(colourpicker, QStringLiteral("gocol"));
    Label8 = new QLabel(colourpicker);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    btnmore = new QPushButton(QStringLiteral("More"), colourpicker);
    btnmore->setObjectName(QStringLiteral("btnmore"));
    btnmore->setAutoDefault(false);
    btnmore->installEventFilter(this);

    const int stripTop = 840 / kTwips;
    // The code box is at least as wide as a seven-character colour code in its own font, so a wide
    // font widens the strip rather than cutting the code.
    const int codeWidth = std::max(735 / kTwips, Label8->fontMetrics().horizontalAdvance(QStringLiteral("#DDDDDD")) + 6);
    const QSize moreSize = btnmore->sizeHint().expandedTo(QSize(580 / kTwips, 250 / kTwips));
    const int stripHeight = std::max(moreSize.height(), Label8->sizeHint().height());
    gocol->setGeometry(0, stripTop, 225 / kTwips, 225 / kTwips);
    Label8->setGeometry(210 / kTwips, stripTop, codeWidth, stripHeight);
    // "More" starts after the code box whenever the box runs past its designed left edge.
    const int moreLeft = std::max(930 / kTwips, Label8->geometry().right() + 2);
    btnmore->setGeometry(moreLeft, stripTop, moreSize.width(), moreSize.height());
    // The popup keeps its designed size unless the strip's widgets need more. The extra pixel
    // keeps the right and bottom edges inside the frame.
    const QSize popup(std::max(1515 / kTwips, moreLeft + moreSize.width() + 1),
                      std::max(1095 / kTwips, stripTop + stripHeight + 1));
    colourpicker->resize(popup);
    // The swatches spread over the popup when the caption strip made it wider.
    grid->resize(popup.width(), grid->height());
    // Suppose the strip needs 120 pixels against the designed 101. Then stretch is about 1.19, so
    // a column at 40 pixels moves to 47. Only the x coordinates are stretched; rows keep their
    // heights.
    const double stretch = double(popup.width()) / (1515 / kTwips);
    for (int k = 0; k < int(kBasicColours.size()); ++k) {
        QLabel* s = newSwatch(grid, QStringLiteral("Label5_%1").arg(k));
        const auto& column = kSwatchColumns[size_t(k % 5)];
        const auto& rowSpan = kSwatchRows[size_t(k / 5)];
        s->setGeometry(int(column[0] / kTwips * stretch), rowSpan[0] / kTwips, int(column[1] / kTwips * stretch),
                       rowSpan[1] / kTwips);
        paintSwatch(s, basicColour(k));
        // eventFilter finds a swatch's index through this property, for hovering and picking.
        s->setProperty("twSwatch", k);
        s->installEventFilter(this);
        m_swatches.push_back(s);
    }
    colourpicker->hide();

    picklist = new QFrame(attributes);
    picklist->setObjectName(QStringLiteral("picklist"));
    picklist->setFrameShape(QFrame::NoFrame);
    // The list takes the colour popup's size, so a single placement in placePopups fits both.
    picklist->resize(popup);
    List5 = new QListWidget(picklist);
    List5->setObjectName(QStringLiteral("List5"));
    List5->setGeometry(0, 0, popup.width(), popup.height());
    // The list uses the application's tooltip colours, so it reads as a popup rather than a form
    // field.
    QPalette tip = List5->palette();
    tip.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    List5->setPalette(tip);
    List5->installEventFilter(this);
    connect(List5, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The list can outlive the row it was opened for, so the index is checked before the row
        // is written.
        if (m_curindex < 0 || m_curindex >= rowCount())
            return;
        // This goes through the text box's normal change handling, like typing would, which
        // setRowColour-style direct updates would skip.
        m_rows[size_t(m_curindex)].Text1->setText(item->text());
        focusValue(m_curindex);
        picklist->hide();
    });
    picklist->hide();
}

void TagPalette::placePopups(QPushButton* button)
{
    const QSize size = colourpicker->size();
    // The button sits in its own row's box: its place among the rows.
    const QRect b(button->mapTo(attributes, QPoint(0, 0)), button->size());
    // What shows of the rows: the attribute area, cut to the screen.
    QRect shown(attributes->mapFrom(Picture2, QPoint(0, 0)), Picture2->size());
    // The screen is the one under the button's centre, so on several monitors the popup stays on
    // the button's own screen.
    const QPoint centre = button->mapToGlobal(button->rect().center());
    const QRect screen = availableAreaAt(centre.x(), centre.y());
    shown &= QRect(attributes->mapFromGlobal(screen.topLeft()), screen.size());
    // The area may be wider than what the window shows; the right edge is also held inside the
    // attribute widget itself.
    shown.setRight(std::min(shown.right(), attributes->width() - 1));
    // Below the button when it fits there, else above it; right edges aligned.
    const int below = b.bottom() + 1;
    // Below the button when the popup ends above the bottom of the visible area. For example, with
    // a button bottom of 200, a popup 73 high and a visible bottom of 260, 201 + 73 is not below
    // 260, so it opens above.
    int top = below + size.height() < shown.top() + shown.height() ? below : b.top() - size.height();
    int left = b.right() + 1 - size.width();
    // Never out of view, even where the area is too small to keep the button clear.
    top = std::clamp(top, shown.top(), std::max(shown.top(), shown.bottom() + 1 - size.height()));
    const int leftmost = std::max(0, shown.left());
    left = std::clamp(left, leftmost, std::max(leftmost, shown.right() + 1 - size.width()));
    // A popup is clipped by its parent, so the area grows to hold it when it reaches the bottom.
    if (top + size.height() >= attributes->height())
        attributes->resize(attributes->width(), top + size.height());
    colourpicker->move(left, top);
    picklist->move(left, top);
}

void TagPalette::openChoice(int i)
{
    // Row 0 is the misc row, which has no popup.
    if (i < 1 || i >= rowCount())
        return;
    Row& r = m_rows[size_t(i)];
    List5->clear();
    placePopups(r.choice);
    if (r.kind == RowKind::Colour) {
        // A second press of "..." on a colour row closes the popup instead of reopening it.
        if (colourpicker->isVisible()) {
            focusValue(i);
            colourpicker->hide();
            return;
        }
        goclick(i);
        // The preview starts from the row's current colour; hoverSwatch replaces it while the
        // mouse moves.
        m_gocol = r.swatch;
        paintSwatch(gocol, m_gocol);
        Label8->setText(htmlColourCode(m_gocol));
        focusValue(i);
        colourpicker->show();
        colourpicker->raise();
        btnmore->setFocus();
        return;
    }
    if (r.kind == RowKind::PickList) {
        goclick(i);
        focusValue(i);
        // pickListItems may add a closing "|" to its argument, so it is given a copy and the row's
        // type value stays as loaded.
        QString choices = r.typeValue;
        fillPickList(choices);
        picklist->show();
        picklist->raise();
        List5->setFocus();
    }
}

void TagPalette::fillPickList(QString& typeValue)
{
    List5->addItems(pickListItems(typeValue));
}

void TagPalette::hoverSwatch(int k)
{
    // Repeated hover events over the same swatch do nothing.
    if (k == m_lastcolr)
        return;
    // The frame comes back on the swatch left; m_lastcolr is -1 before any hover.
    if (m_lastcolr >= 0 && m_lastcolr < int(m_swatches.size()))
        m_swatches[size_t(m_lastcolr)]->setFrameShape(QFrame::Box);
    // The hovered swatch loses its frame as the mark of where the mouse is.
    m_swatches[size_t(k)]->setFrameShape(QFrame::NoFrame);
    m_gocol = basicColour(k);
    paintSwatch(gocol, m_gocol);
    Label8->setText(htmlColourCode(m_gocol));
    m_lastcolr = k;
}

void TagPalette::pickSwatch(int k)
{
    // The colour goes to the selected row, which goclick set when the popup opened.
    if (m_curindex < 0 || m_curindex >= rowCount())
        return;
    const Colour colour = basicColour(k);
    setRowColour(m_curindex, colour);
    // The swatch is set directly, then the text is set to the colour's code, which keeps the box
    // and swatch the same.
    m_rows[size_t(m_curindex)].Text1->setText(htmlColourCode(colour));
    focusValue(m_curindex);
    colourpicker->hide();
}

void TagPalette::showRowColourInPreview()
{
    if (m_curindex < 0 || m_curindex >= rowCount())
        return;
    m_gocol = m_rows[size_t(m_curindex)].swatch;
    paintSwatch(gocol, m_gocol);
    Label8->setText(htmlColourCode(m_gocol));
}

void TagPalette::moreColours()
{
    // m_choosingMore stays true while the picker or its message runs, and it goes back on every
    // return path.
    const QScopedValueRollback choosing(m_choosingMore, true);
    // The picker object is destroyed when this method returns, whatever path it takes.
    const std::unique_ptr<QObject> picker = client::create(colourpicker::kProgId);
    if (!picker) {
        DialogSeam::message(client::cannotOpenMessage(colourpicker::kFileName), MsgButtons::Ok);
        return;
    }
    QObject* p = picker.get();
    // The calls run in order and stop at the first failure, which ends quietly; no colour changes.
    if (!colourpicker::setAppPath(p, programFacts().appPath).ok
        || !colourpicker::setStartColour(p, qint32(m_gocol)).ok || !colourpicker::open(p).ok)
        return;
    // The picker may have changed the user colours, whatever it answers.
    if (const auto& swatches = userColourSwatches())
        swatches(loadUserColours());
    // An answer that can't be read leaves the row as it is.
    const CallResult type = colourpicker::returnType(p);
    if (!type.ok)
        return;
    switch (type.value.toInt()) {
    case ReturnNothing:
        return;
    case ReturnDocument: {
        const CallResult chosen = colourpicker::chosenColour(p);
        // The row index is checked again because it is used only after the picker closes.
        if (!chosen.ok || m_curindex < 0 || m_curindex >= rowCount())
            return;
        const Colour colour = Colour(chosen.value.toLongLong());
        setRowColour(m_curindex, colour);
        m_rows[size_t(m_curindex)].Text1->setText(htmlColourCode(colour));
        focusValue(m_curindex);
        colourpicker->hide();
        return;
    }
    // Any answer other than nothing or a colour gets a message and changes no row.
    default:
        DialogSeam::message(builder::kUnknownBuilderReturn, MsgButtons::Ok);
        return;
    }
}

} // namespace tw
