/*
 * Builds a colour panel in one of two layouts. The picker has a Web tab (35 basic swatches, a
 * drawn hexagon palette and three horizontal bars), a Constants tab of named and default colours,
 * an editor column, a hover swatch, user colours, a preview and the old colour; the tab style has
 * one page of swatches, editor and preview, with the named list as a second tab. The constructor
 * makes the controls, arranges them for the style, then wires them. The three VScroll2 bars hold
 * the colour: each edit ends by setting them, and their valueChanged runs refreshColour, which
 * rewrites every display from them. Colours travel as red + 256 × green + 65536 × blue, and
 * double-clicks report a finished choice through onChosen.
 */
#include "components/common/ColourPanel.h"

#include "components/common/BuilderColour.h"
#include "platform/OutlinedControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace tw {

namespace {

// Twips per pixel: designed sizes in twips are divided by this with integer division, so 285 twips
// give 19 pixels and 400 give 26.
constexpr int kTwips = 15;
// The named-colour list's designed column widths: swatch, description, code.
constexpr std::array<int, 3> kListColumnWidths = {400 / kTwips, 1500 / kTwips, 1000 / kTwips};

// Index = 5 x row + column; written RRGGBB.
constexpr std::array<quint32, 35> kBasic = {
    0x800080, 0x000040, 0x8080FF, 0xFFC0FF, 0xFF00FF, 0x0000FF, 0x000080, 0x0000C0, 0x0000DD,
    0x00FFFF, 0x00FF00, 0x008000, 0x00C000, 0x008080, 0x80FF80, 0xFFFF00, 0x808000, 0xC0C000,
    0xFFC080, 0xFFFF80, 0xC04000, 0x400000, 0xFF8000, 0x804040, 0xFFE0C0, 0xFF0000, 0x800000,
    0xC00000, 0xFFC0C0, 0xFF8080, 0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xFFFFFF};

// One of the Constants tab's default colours: a caption, its RRGGBB value, and whether its hex
// caption is drawn white (else black) on the swatch.
struct DefaultColour {
    const char* name;
    quint32 rgb;
    bool whiteText;
};
constexpr std::array<DefaultColour, 5> kDefaults = {{{"Text Colour", 0x0A0A0A, true},
                                                     {"Back Colour", 0xDCDCDC, false},
                                                     {"New Link", 0x0000EE, true},
                                                     {"Visited Link", 0x551A8B, true},
                                                     {"Active Link", 0xEE0000, true}}};

// Turns RRGGBB into the panel's integer, whose low byte is red, by swapping the red and blue
// bytes: 0xFF8000 becomes 0x0080FF, which is 255 + 256 × 128, so red 255, green 128, blue 0.
qint32 fromRgbCode(quint32 rgb)
{
    return qint32(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// True only for exactly six hex digits with nothing around them, so a leading '#' or a trailing
// space fails.
bool isSixHex(const QString& code)
{
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    return six.match(code).hasMatch();
}

// Object names for array members: indexed("Label6", 3) gives "Label6_3".
QString indexed(const char* name, int i)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i);
}

// Black text when `black`, else white; callers choose black over light colours.
void setTextColour(QLabel* label, bool black)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, black ? Qt::black : Qt::white);
    label->setPalette(p);
}

// A caption that reports clicks, double-clicks and hovering like a swatch.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onHover;

protected:
    // A click counts only if the left button is let go over the caption, so dragging off first
    // cancels it. In a double-click the first click's release has already run onClick before
    // onDoubleClick runs.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (onDoubleClick)
            onDoubleClick();
    }
    // clickLabel turns on mouse tracking, so this fires on plain hovering and not only while a
    // button is held.
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (onHover)
            onHover();
    }
};

ClickLabel* clickLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new ClickLabel(text, parent);
    label->setObjectName(name);
    label->setMouseTracking(true);
    return label;
}

// The palette picture: a honeycomb of web-colour hexagons, six rings around
// a white centre (127 cells), red at the top darkening into browns, green to
// the right, blue at the bottom, purple to the left; three grey cells in each
// lower corner. Every cell lies wholly inside the picture. Outside the cells
// the top corners are black and the rest white.
QImage drawPalette()
{
    constexpr int width = 200;
    constexpr int height = 142;
    constexpr int rings = 6;
    // Thirteen rows of cells fill the height: 12 row steps and a cell's height.
    constexpr double radius = (height - 4) / (12 * 1.5 + 2.0);
    // radius is 138 / 20 = 6.9 pixels from centre to corner, so neighbours in a row sit √3 × 6.9 ≈
    // 11.95 apart and rows sit 1.5 × 6.9 ≈ 10.35 apart.
    const double dx = std::sqrt(3.0) * radius;
    const double dy = 1.5 * radius;
    const double cx = width / 2.0;
    const double cy = height / 2.0;

    // Filled white first, so any pixel outside the black corners and the cells samples as white.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);

    // Black above the wheel's upper slanted sides.
    const double topLeft = cx - (rings / 2.0 + 0.5) * dx; // left end of the top row
    const double sideLeft = cx - (rings + 0.5) * dx;      // left end of the middle row
    const double blackTo = cy / 2;
    // With these numbers topLeft ≈ 58.2, sideLeft ≈ 22.3, blackTo = 35.5 and slant ≈ 40.2: the
    // black area runs along the top to x = 58.2, then slopes down-left to (40.2, 35.5), halfway
    // along the line toward the middle row's end.
    const double slant = topLeft + (sideLeft - topLeft) * (blackTo / cy);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(topLeft, 0), QPointF(slant, blackTo), QPointF(0, blackTo)}));
    // The right-hand polygon mirrors the left one about the centre line (x becomes width − x).
    painter.drawPolygon(QPolygonF({QPointF(width, 0), QPointF(width - topLeft, 0), QPointF(width - slant, blackTo),
                                   QPointF(width, blackTo)}));

    // Corners lie at −30°, 30°, 90° and so on, with y growing downward, so each hexagon has a
    // point at top and bottom. Drawing 0.6 pixel inside the radius leaves a thin white seam
    // between neighbours.
    auto hexagon = [&](double x, double y) {
        QPolygonF cell;
        for (int k = 0; k < 6; ++k) {
            const double a = M_PI / 180.0 * (60 * k - 30);
            cell << QPointF(x + (radius - 0.6) * std::cos(a), y + (radius - 0.6) * std::sin(a));
        }
        return cell;
    };
    // Snaps a 0–1 channel to the six web steps 0x00, 0x33 … 0xFF. lround takes halves away from
    // zero, so 0.5 gives 2.5, which rounds to 3, giving 0x99.
    auto web = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 5)) * 0x33; };
    auto cellAt = [&](double x, double y, const QColor& colour) {
        painter.setBrush(colour);
        painter.drawPolygon(hexagon(x, y));
    };

    // Axial coordinates: r picks the row and q the cell in it. Keeping q and q + r within ±6 gives
    // rows of 7 to 13 cells, 127 in all, and each row step shifts the cells by half a cell.
    for (int r = -rings; r <= rings; ++r) {
        for (int q = std::max(-rings, -rings - r); q <= std::min(rings, rings - r); ++q) {
            const double x = cx + dx * (q + r / 2.0);
            const double y = cy + dy * r;
            // Hex distance from the centre, from 0 for the white middle cell to 6 for the outer
            // ring. s runs from 0 to 1 and sets how far a cell moves from white toward its pure
            // hue.
            const int ring = (std::abs(q) + std::abs(r) + std::abs(q + r)) / 2;
            const double s = double(ring) / rings;
            // Angle from the top, clockwise: red, green at the right, blue below, purple at the left.
            double turn = std::atan2(x - cx, cy - y) / (2 * M_PI);
            if (turn < 0)
                turn += 1;
            // Quarter turns map unevenly onto hue. The top-right quarter spans 0–120 (red to
            // green), the bottom-right 120–240, and the two left quarters only 60 each, which puts
            // blue (240) straight below and 300 at the left.
            const double hue = turn < 0.25 ? turn / 0.25 * 120
                             : turn < 0.5  ? 120 + (turn - 0.25) / 0.25 * 120
                             : turn < 0.75 ? 240 + (turn - 0.5) / 0.25 * 60
                                           : 300 + (turn - 0.75) / 0.25 * 60;
            const QColor pure = QColor::fromHsvF(float(std::fmod(hue, 360.0) / 360.0), 1.0f, 1.0f);
            // Dark reds and browns in the upper rings near the top.
            const bool top = y < cy - 2 * dy && (hue < 45 || hue > 330);
            // y < cy − 2·dy holds for rows r ≤ −3. Reddish cells there darken by up to 45% at the
            // outer ring, where a full channel becomes web(0.55), that is 2.75 rounded to 3, so
            // the outer top cell is 0x990000.
            const double shade = top ? 1.0 - 0.45 * s : 1.0;
            // Blends from white toward the pure hue by s. At s = 0.5 a channel of 0 becomes 0.5
            // (0x99) and a channel of 1 stays 0xFF.
            auto mix = [&](double comp) { return web(((1 - s) + s * comp) * shade); };
            cellAt(x, y, QColor(mix(pure.redF()), mix(pure.greenF()), mix(pure.blueF())));
        }
    }

    // Three greys in each lower corner, clear of the wheel.
    const double low = height - 2 - radius;
    const std::array<QPointF, 3> corner = {QPointF(2 + dx / 2, low), QPointF(2 + 1.5 * dx, low),
                                           QPointF(2 + dx, low - dy)};
    const std::array<int, 3> darkGreys = {0x33, 0x66, 0x99};
    const std::array<int, 3> lightGreys = {0xCC, 0x99, 0x66};
    for (size_t i = 0; i < corner.size(); ++i) {
        cellAt(corner[i].x(), corner[i].y(), QColor(darkGreys[i], darkGreys[i], darkGreys[i]));
        // The right corner mirrors the left in x. The darkest dark grey (0x33) and the lightest
        // light grey (0xCC) take the outer cells.
        cellAt(width - corner[i].x(), corner[i].y(), QColor(lightGreys[i], lightGreys[i], lightGreys[i]));
    }
    return image;
}

// The named colours' icon column: a 10 x 10 square of the row's colour in a
// white and black frame, painted from the row's data (no picture per row).
class SwatchIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base paint draws selection and focus first, so the swatch lands on top. Rows without
        // kSwatchRole data show only that base paint.
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant data = index.data(ColourPanel::kSwatchRole);
        if (!data.isValid())
            return;
        // A 14-pixel frame, 2 pixels in from the cell's left and centred in height: 1 pixel of
        // black, then 1 of white, then the 10 × 10 colour.
        QRect frame(0, 0, 14, 14);
        frame.moveTopLeft(QPoint(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 14) / 2));
        painter->fillRect(frame, Qt::black);
        painter->fillRect(frame.adjusted(1, 1, -1, -1), Qt::white);
        painter->fillRect(frame.adjusted(2, 2, -2, -2), data.value<QColor>());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // At least 18 × 16, so the frame and its 2-pixel offset fit even though the column holds
        // no text.
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(18, 16));
    }
};

// The named colours: letters typed find a colour by its name, whichever
// cell holds the keyboard (the first column shows only swatches).
class NamedColourTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString& search) override
    {
        // A key that comes within the platform's keyboard input interval of the last one extends
        // the typed prefix, and a longer pause starts a new prefix. The timer restarts on every
        // key.
        const bool goOn = m_typing.isValid() && m_typing.elapsed() <= QApplication::keyboardInputInterval();
        m_typing.start();
        m_typed = goOn ? m_typed + search : search;
        const int rows = topLevelItemCount();
        if (rows == 0 || m_typed.isEmpty())
            return;
        const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
        // More letters refine the name from the current row; a new first
        // letter moves on to the next name with it.
        const int from = current < 0 ? 0 : goOn ? current : current + 1;
        // Each row is tried once, wrapping past the end to the top, comparing only the name
        // column; a match becomes current in that column, and with no match the current row stays.
        // With rows Black, Blue, Brown and Black current, "b" after a pause lands on Blue, and a
        // quick "l" keeps Blue, since it is tried first.
        for (int n = 0; n < rows; ++n) {
            QTreeWidgetItem* row = topLevelItem((from + n) % rows);
            if (row->text(1).startsWith(m_typed, Qt::CaseInsensitive)) {
                setCurrentItem(row, 1);
                return;
            }
        }
    }

private:
    QElapsedTimer m_typing;
    QString m_typed;
};

// The palette picture's box: hovering and clicks sample the drawn image.
class PaletteLabel : public QLabel {
public:
    std::function<void(qint32)> onClick;
    std::function<void(qint32)> onHover;
    std::function<void()> onDoubleClick;

    explicit PaletteLabel(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("picPallett"));
        setPixmap(QPixmap::fromImage(ColourPanel::palette()));
        // The box is exactly the picture's size, so label and image coordinates coincide and
        // sample reads the pixel under the pointer.
        setFixedSize(ColourPanel::palette().size());
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

protected:
    // Positions are clamped to the picture's edge, because moves with a button held keep reporting
    // positions after the pointer leaves the label. The pixel is converted to the panel's integer
    // by colour::fromQColor.
    qint32 sample(const QPoint& at) const
    {
        const QImage& image = ColourPanel::palette();
        const QPoint p(std::clamp(at.x(), 0, image.width() - 1), std::clamp(at.y(), 0, image.height() - 1));
        return colour::fromQColor(QColor(image.pixel(p)));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick(sample(event->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (onHover)
            onHover(sample(event->position().toPoint()));
    }
};

} // namespace

PanelSwatch::PanelSwatch(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

// Only stores and repaints; no callback runs, so code can set swatches without starting any rule.
void PanelSwatch::setColour(qint32 colour)
{
    m_colour = colour;
    update();
}

void PanelSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour::displayColour(m_colour));
    // Every swatch keeps an edge that stands out from the panel, so that a
    // black one shows on a dark palette and a white one on a light palette.
    painter.setPen(m_bordered ? palette().color(QPalette::WindowText) : outlineOn(palette(), QPalette::Window));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PanelSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void PanelSwatch::mouseDoubleClickEvent(QMouseEvent*)
{
    if (onDoubleClick)
        onDoubleClick();
}

void PanelSwatch::mouseMoveEvent(QMouseEvent*)
{
    if (onHover)
        onHover();
}

// Drawn once, on first use, and shared by every palette box. Its pixels are what clicks and hovers
// on the palette report.
const QImage& ColourPanel::palette()
{
    static const QImage image = drawPalette();
    return image;
}

// Spaces, tabs and line breaks are dropped anywhere in the text before reading, so "1 2 3" reads
// 123 and "  45abc" reads 45. Text with no leading number gives 0.
double ColourPanel::leadingNumber(const QString& text)
{
    QString packed;
    // The reservation stops at 4096 characters; longer text still packs in full, growing as it
    // goes.
    packed.reserve(std::min<qsizetype>(text.size(), 4096));
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        packed.append(c);
    }
    // The number may have a point with digits on either side, and an exponent marked with d or D
    // as well as e, so "1.5d2" reads 150.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(packed);
    if (!m.hasMatch())
        return 0;
    QString digits = m.captured(0);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok) // past the range of a double: the sign decides
        return digits.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                   : std::numeric_limits<double>::infinity();
    // Rounds to the nearest integer with halves going to the even one, so 12.5 gives 12 and 13.5
    // gives 14. The caller's rounding mode is put back afterwards.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded;
}

// The order is needed: the controls must exist before either layout places them, and wiring comes
// last.
ColourPanel::ColourPanel(QWidget* parent, Style style) : QWidget(parent), m_style(style)
{
    makeControls();
    if (m_style == Style::Picker)
        arrangePicker();
    else
        arrangeTab();
    wireControls();
}

void ColourPanel::makeControls()
{
    const bool picker = m_style == Style::Picker;
    QFont bold = font();
    bold.setBold(true);

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(picker ? QStringLiteral("vsIndexTab1") : QStringLiteral("vsIndexTab2"));

    // The tab's swatches are a little narrower than the picker's.
    const QSize basicSize = picker ? QSize(270 / kTwips, 285 / kTwips) : QSize(240 / kTwips, 285 / kTwips);
    for (int i = 0; i < 35; ++i) {
        auto* s = new PanelSwatch(this);
        s->setObjectName(indexed("Label6", i));
        s->setColour(fromRgbCode(kBasic[size_t(i)]));
        s->setFixedSize(basicSize);
        s->setCursor(Qt::CrossCursor);
        // A click applies the swatch's colour through swatchRule, and a double-click reports a
        // finished choice through onChosen. Only in the picker does hovering show the colour in
        // the hover swatch.
        s->onClick = [this, s] { swatchRule(s->colour()); };
        s->onDoubleClick = [this] { if (onChosen) onChosen(); };
        if (picker)
            s->onHover = [this, s] { hover(s->colour()); };
        Label6[size_t(i)] = s;
    }
    for (int i = 0; i < 10; ++i) {
        auto* s = new PanelSwatch(this);
        s->setObjectName(indexed("Label11", i));
        s->setBordered(true);
        s->setFixedSize(18, 18);
        s->setCursor(Qt::CrossCursor);
        s->onClick = [this, s] { swatchRule(s->colour()); };
        if (picker) { // the tab's user swatches take a click only
            s->onDoubleClick = [this] { if (onChosen) onChosen(); };
            s->onHover = [this, s] { hover(s->colour()); };
        }
        Label11[size_t(i)] = s;
    }

    ListView1 = new NamedColourTree(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QString(), QStringLiteral("Description"), QStringLiteral("CODE")});
    for (int c = 0; c < int(kListColumnWidths.size()); ++c)
        ListView1->setColumnWidth(c, kListColumnWidths[size_t(c)]);
    // Only the swatch column uses the delegate; the name and code columns are plain text.
    ListView1->setItemDelegateForColumn(0, new SwatchIconDelegate(ListView1));
    // The chosen row is the colour, whether the mouse or the keys chose it;
    // a click on the chosen row takes its colour again.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { listRule(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { listRule(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { if (onChosen) onChosen(); });

    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    // Text4 and the hex boxes are filtered so that their value applies when they lose the focus
    // (see eventFilter). The decimal boxes act on every change instead.
    Text4->installEventFilter(this);
    // A small vertical bar used as a spinner beside each box, ranging 0–255 in steps of one. With
    // tracking off, a dragged thumb reports only when let go, while arrow clicks and setValue
    // report at once.
    auto spin = [this](const QString& name) {
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(name);
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(false);
        bar->setFixedWidth(bar->sizeHint().width());
        return bar;
    };
    for (int i = 0; i < 3; ++i) {
        auto* dec = new QLineEdit(this);
        dec->setObjectName(indexed("Text3", i));
        dec->setMaxLength(3);
        Text3[size_t(i)] = dec;
        VScroll2[size_t(i)] = spin(indexed("VScroll2", i));
        // As tall as its box, so the bar sits beside it like a spin button.
        VScroll2[size_t(i)]->setFixedHeight(dec->sizeHint().height());
        auto* hex = new QLineEdit(this);
        hex->setObjectName(indexed("Text2", i));
        hex->setMaxLength(2);
        hex->setMinimumWidth(hex->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        hex->installEventFilter(this);
        Text2[size_t(i)] = hex;
        VScroll3[size_t(i)] = spin(indexed("VScroll3", i));
        VScroll3[size_t(i)]->setFixedHeight(hex->sizeHint().height());
    }

    Command2 = new QPushButton(QStringLiteral("<<< &Add to Custom"), this);
    Command2->setObjectName(picker ? QStringLiteral("Command2") : QStringLiteral("Command9"));
    // Kept from becoming a default button, so Enter in a field doesn't add a custom colour.
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, [this] { addToCustom(); });

    pickcolour = new PanelSwatch(this);
    pickcolour->setObjectName(picker ? QStringLiteral("pickcolour") : QStringLiteral("Picture8"));
    pickcolour->setBordered(true);
    // Clicking the preview re-applies the current components to every display.
    pickcolour->onClick = [this] { refreshColour(); };
    auto* previewLayout = new QVBoxLayout(pickcolour);
    // Label18 shows the #RRGGBB code and Label19 the matching name; both are centred on the
    // preview between two stretches.
    auto* code = clickLabel(QStringLiteral("#FFFFFF"), QStringLiteral("Label18"), pickcolour);
    code->setFont(bold);
    auto* name = clickLabel(QString(), QStringLiteral("Label19"), pickcolour);
    for (ClickLabel* caption : {code, name})
        caption->setAlignment(Qt::AlignCenter);
    if (picker) {
        pickcolour->setMinimumSize(1995 / kTwips, 975 / kTwips);
        pickcolour->onDoubleClick = [this] { if (onChosen) onChosen(); };
        for (ClickLabel* caption : {code, name})
            caption->onDoubleClick = [this] { if (onChosen) onChosen(); };
    } else {
        previewLayout->setContentsMargins(1, 1, 1, 1);
        previewLayout->setSpacing(0);
        // The tab's preview needs room for both captions, twice the code line's height plus
        // 1-pixel margins, and never less than 33 pixels (495 twips).
        pickcolour->setMinimumSize(1660 / kTwips, std::max(495 / kTwips, 2 * code->sizeHint().height() + 2));
    }
    Label18 = code;
    Label19 = name;
    previewLayout->addStretch();
    previewLayout->addWidget(code);
    previewLayout->addWidget(name);
    previewLayout->addStretch();

    // The tab style creates none of the controls below. Later uses of them either test for null or
    // run only in the picker layout.
    if (!picker)
        return;

    auto* pal = new PaletteLabel(this);
    pal->onClick = [this](qint32 c) { swatchRule(c); };
    pal->onHover = [this](qint32 c) { hover(c); };
    picPallett = pal;

    for (int i = 0; i < 3; ++i) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(indexed("HScroll1", i));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        // Page step 5 here, against 1 on the spinners; tracking is off as it is on those.
        bar->setPageStep(5);
        bar->setTracking(false);
        auto* value = new QLabel(this);
        value->setObjectName(indexed("Label7", i));
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        HScroll1[size_t(i)] = bar;
        Label7[size_t(i)] = value;
    }

    for (int i = 0; i < 5; ++i) {
        const DefaultColour& d = kDefaults[size_t(i)];
        auto* box = new PanelSwatch(this);
        box->setObjectName(indexed("Picture5", i));
        box->setColour(fromRgbCode(d.rgb));
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(2, 1, 2, 1);
        // The hex caption is built from the stored colour through vbColourToHex, so it reads back
        // what fromRgbCode made of the table entry.
        auto* hex = clickLabel(QLatin1Char('#') + colour::vbColourToHex(box->colour()), indexed("Label5", i), box);
        hex->setAlignment(Qt::AlignCenter);
        setTextColour(hex, !d.whiteText);
        boxLayout->addWidget(hex);
        auto* label = clickLabel(QString::fromLatin1(d.name), indexed("Label4", i), this);
        // All parts of a default colour act as one. A click goes through takeColourValue (the
        // colour-value path) and a double-click reports the choice. The box and its hex caption
        // also show hover, but the caption below does not.
        const auto pick = [this, box] { takeColourValue(box->colour()); };
        const auto chosen = [this] { if (onChosen) onChosen(); };
        const auto show = [this, box] { hover(box->colour()); };
        box->onClick = hex->onClick = label->onClick = pick;
        box->onDoubleClick = hex->onDoubleClick = label->onDoubleClick = chosen;
        box->onHover = hex->onHover = show;
        Picture5[size_t(i)] = box;
        Label4[size_t(i)] = label;
    }

    picCColHov = new PanelSwatch(this);
    picCColHov->setObjectName(QStringLiteral("picCColHov"));
    picCColHov->setBordered(true);
    picCColHov->setMinimumHeight(24);

    oldcol = new PanelSwatch(this);
    oldcol->setObjectName(QStringLiteral("oldcol"));
    oldcol->setBordered(true);
    oldcol->setMinimumSize(975 / kTwips, 975 / kTwips);
    auto* oldLayout = new QVBoxLayout(oldcol);
    auto* oldCaption = clickLabel(QStringLiteral("Old Colour"), QStringLiteral("Label2"), oldcol);
    oldCaption->setAlignment(Qt::AlignCenter);
    oldCaption->setWordWrap(true);
    oldLayout->addWidget(oldCaption);
    Label2 = oldCaption;
    // Clicking the old colour or its caption brings that colour back through the colour-value
    // path.
    oldcol->onClick = oldCaption->onClick = [this] { takeColourValue(oldcol->colour()); };
    oldcol->onDoubleClick = oldCaption->onDoubleClick = [this] { if (onChosen) onChosen(); };
}

// Seven rows of five, placed by index: swatch 12 goes to row 2, column 2.
QGridLayout* ColourPanel::basicGrid()
{
    auto* basic = new QGridLayout;
    basic->setSpacing(1);
    for (int i = 0; i < 35; ++i)
        basic->addWidget(Label6[size_t(i)], i / 5, i % 5);
    return basic;
}

// Two rows of five under the title in index order, so slot 0, where addToCustom puts the newest
// colour, is at the top left.
QVBoxLayout* ColourPanel::userColumn()
{
    auto* custom = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Custom Colours"), this);
    title->setObjectName(QStringLiteral("Label10"));
    custom->addWidget(title);
    auto* user = new QGridLayout;
    user->setSpacing(2);
    for (int i = 0; i < 10; ++i)
        user->addWidget(Label11[size_t(i)], i / 5, i % 5);
    custom->addLayout(user);
    return custom;
}

// Four columns: a label, then the decimal box across two columns, then its spinner. The
// colour-value box and the captions span all four, and the three hex boxes share one row after a
// '#'.
QGridLayout* ColourPanel::editorGrid()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Colour Value"), this), row++, 0, 1, 4);
    grid->addWidget(Text4, row++, 0, 1, 4);
    const std::array<const char*, 3> names = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[size_t(i)]), this), row, 0);
        grid->addWidget(Text3[size_t(i)], row, 1, 1, 2);
        grid->addWidget(VScroll2[size_t(i)], row++, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("HTML Colour (HEX)"), this), row++, 0, 1, 4);
    auto* hexRow = new QHBoxLayout;
    hexRow->setSpacing(1);
    hexRow->addWidget(new QLabel(QStringLiteral("#"), this));
    for (int i = 0; i < 3; ++i) {
        hexRow->addWidget(Text2[size_t(i)]);
        hexRow->addWidget(VScroll3[size_t(i)]);
    }
    grid->addLayout(hexRow, row++, 0, 1, 4);
    return grid;
}

// On top are the Web and Constants tabs, with the editor column and hover swatch beside them.
// Along the bottom are the user colours, the Add button, the preview (taking spare width) and the
// old colour.
void ColourPanel::arrangePicker()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    top->addWidget(vsIndexTab1);

    auto* web = new QWidget;
    web->setObjectName(QStringLiteral("Picture2"));
    auto* webLayout = new QVBoxLayout(web);
    auto* pictures = new QHBoxLayout;
    webLayout->addLayout(pictures);
    pictures->addLayout(basicGrid());
    pictures->addWidget(picPallett);
    pictures->addStretch();
    auto* bars = new QGridLayout;
    webLayout->addLayout(bars);
    const std::array<const char*, 3> barCaptions = {"Red :", "Green :", "Blue :"};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(barCaptions[size_t(i)]), web);
        caption->setObjectName(indexed("Label1", i));
        bars->addWidget(caption, i, 0);
        bars->addWidget(HScroll1[size_t(i)], i, 1);
        bars->addWidget(Label7[size_t(i)], i, 2);
    }
    webLayout->addStretch();
    vsIndexTab1->addTab(web, QStringLiteral("&Web"));

    auto* constants = new QWidget;
    constants->setObjectName(QStringLiteral("Picture4"));
    auto* constLayout = new QHBoxLayout(constants);
    ListView1->setMinimumWidth(2400 / kTwips);
    constLayout->addWidget(ListView1, 1);
    auto* defaults = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Default Colours"), constants);
    title->setObjectName(QStringLiteral("Label3"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    defaults->addWidget(title);
    for (int i = 0; i < 5; ++i) {
        defaults->addWidget(Picture5[size_t(i)]);
        defaults->addWidget(Label4[size_t(i)]);
    }
    defaults->addStretch();
    constLayout->addLayout(defaults);
    vsIndexTab1->addTab(constants, QStringLiteral("&Constants"));

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("Picture3"));
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(editorGrid());
    column->addWidget(new QLabel(QStringLiteral("Hover Colour"), right));
    column->addWidget(picCColHov);
    column->addStretch();
    top->addWidget(right);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QHBoxLayout(bottom);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addLayout(userColumn());
    strip->addWidget(Command2, 0, Qt::AlignBottom);
    strip->addWidget(pickcolour, 1);
    strip->addWidget(oldcol);
    outer->addWidget(bottom);
}

// The Colour page puts basic swatches, editor and preview above the user colours and a column of
// commands (m_commands, which starts with the Add button). The named list fills the whole
// Constants tab, and row 2 and column 1 take spare space.
void ColourPanel::arrangeTab()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(vsIndexTab1);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Picture7"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(90 / kTwips, 90 / kTwips, 90 / kTwips, 90 / kTwips);
    grid->addLayout(basicGrid(), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addLayout(editorGrid());
    right->addWidget(pickcolour);
    right->addStretch();
    grid->addLayout(right, 0, 1);
    grid->addLayout(userColumn(), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    m_commands = new QVBoxLayout;
    m_commands->setSpacing(2);
    m_commands->addWidget(Command2);
    grid->addLayout(m_commands, 1, 1, Qt::AlignTop);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    vsIndexTab1->addTab(page, QStringLiteral("&Colour"));
    vsIndexTab1->addTab(ListView1, QStringLiteral("&Constants"));
}

// Each initial value is set before its connect, so none of them runs a rule; refreshColour never
// runs here, which is why the preview and old colour are set directly at the end. VScroll3 and
// HScroll1 forward to VScroll2, and onBarChanged copies the value back. That copy carries the same
// value, which the bar ignores as unchanged, so the loop stops.
void ColourPanel::wireControls()
{
    for (int i = 0; i < 3; ++i) {
        VScroll2[size_t(i)]->setValue(255);
        VScroll3[size_t(i)]->setValue(255);
        Text3[size_t(i)]->setText(QStringLiteral("255"));
        Text2[size_t(i)]->setText(QStringLiteral("00"));
        connect(VScroll2[size_t(i)], &QScrollBar::valueChanged, this, [this, i](int v) { onBarChanged(i, v); });
        connect(VScroll3[size_t(i)], &QScrollBar::valueChanged, this,
                [this, i](int v) { VScroll2[size_t(i)]->setValue(v); });
        if (QScrollBar* bar = HScroll1[size_t(i)]) {
            bar->setValue(255);
            connect(bar, &QScrollBar::valueChanged, this, [this, i](int v) { VScroll2[size_t(i)]->setValue(v); });
        }
        connect(Text3[size_t(i)], &QLineEdit::textChanged, this, [this, i] { decimalRule(i); });
    }
    // 16777215 is 255 + 256 × 255 + 65536 × 255, white in the panel's form.
    Text4->setText(QStringLiteral("16777215"));
    setPreviewColour(0xFFFFFF);
    if (oldcol)
        setOldColour(0xFFFFFF);
}

// VScroll2 is the colour's one record, and every display is rebuilt from it.
int ColourPanel::component(int i) const
{
    return VScroll2[size_t(i)]->value();
}

// Each setValue that changes a bar runs refreshColour at once. Setting three new components
// therefore refreshes three times, the first two with a mix of new and old values, and the last
// leaves every display in step. A component that doesn't change runs nothing.
void ColourPanel::setComponents(int red, int green, int blue)
{
    VScroll2[0]->setValue(red);
    VScroll2[1]->setValue(green);
    VScroll2[2]->setValue(blue);
}

void ColourPanel::setPreviewColour(qint32 colour)
{
    m_preview = colour;
    pickcolour->setColour(colour);
}

// The caption is black over colours whose shown channels add up to more than 400, else white:
// white (765) gets black text and pure red (255) gets white.
void ColourPanel::setOldColour(qint32 colour)
{
    if (!oldcol)
        return;
    oldcol->setColour(colour);
    // Readable on any start colour, whatever the palette.
    const QColor shown = colour::displayColour(colour);
    setTextColour(Label2, shown.red() + shown.green() + shown.blue() > 400);
}

std::array<qint32, 10> ColourPanel::userColours() const
{
    std::array<qint32, 10> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = Label11[i]->colour();
    return colours;
}

void ColourPanel::setUserColours(const std::array<qint32, 10>& colours)
{
    for (size_t i = 0; i < colours.size(); ++i)
        Label11[i]->setColour(colours[i]);
}

// Rebuilds the list and the lookup from scratch. A code is expected without '#', which the code
// column adds. A code that isn't six hex digits still gets a row, with a black swatch, but no
// lookup entry. For a code listed twice the first name is kept, keyed in upper case to match
// refreshColour's upper-cased hex.
void ColourPanel::setNamedColours(const std::vector<NamedColour>& colours)
{
    ListView1->clear();
    m_names.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(colours.size()));
    for (const NamedColour& c : colours) {
        const bool valid = isSixHex(c.code);
        auto* item = new QTreeWidgetItem({QString(), c.name, QLatin1Char('#') + c.code});
        QString r = c.code.mid(0, 2), g = c.code.mid(2, 2), b = c.code.mid(4, 2);
        item->setData(0, kSwatchRole,
                      valid ? QColor(colour::hexToByte(r), colour::hexToByte(g), colour::hexToByte(b))
                            : QColor(Qt::black));
        rows.append(item);
        if (valid && !m_names.contains(c.code.toUpper()))
            m_names.insert(c.code.toUpper(), c.name);
    }
    ListView1->addTopLevelItems(rows);
    fitListColumns();
}

// The designed column widths are a floor: every name and code shows whole,
// and the list is wide enough to show every column without scrolling.
void ColourPanel::fitListColumns()
{
    int columns = 0;
    for (int c = 0; c < int(kListColumnWidths.size()); ++c) {
        ListView1->resizeColumnToContents(c);
        ListView1->setColumnWidth(c, std::max(kListColumnWidths[size_t(c)], ListView1->columnWidth(c)));
        columns += ListView1->columnWidth(c);
    }
    // Adds room for the frame on both sides and a vertical scroll bar. The minimum only ever
    // grows, so the picker's designed 160-pixel floor stays.
    const int chrome = 2 * ListView1->frameWidth() + ListView1->verticalScrollBar()->sizeHint().width();
    ListView1->setMinimumWidth(std::max(ListView1->minimumWidth(), columns + chrome));
}

// Runs for every change of component i, whatever caused it. The spinner and (in the picker) the
// horizontal bar are moved first, so they agree before the displays are rewritten.
void ColourPanel::onBarChanged(int i, int value)
{
    VScroll3[size_t(i)]->setValue(value);
    if (HScroll1[size_t(i)])
        HScroll1[size_t(i)]->setValue(value);
    refreshColour();
}

// Rewrites every display from the three components, in order: hex boxes, decimal boxes, the
// picker's value labels, preview and colour value, code caption, then the name. Writing a decimal
// box fires decimalRule, which sets back the same value and so does nothing.
void ColourPanel::refreshColour()
{
    const int red = component(0), green = component(1), blue = component(2);
    for (int i = 0; i < 3; ++i)
        Text2[size_t(i)]->setText(colour::toHex(component(i)));
    for (int i = 0; i < 3; ++i)
        Text3[size_t(i)]->setText(QString::number(component(i)));
    for (int i = 0; i < 3; ++i) {
        if (Label7[size_t(i)])
            Label7[size_t(i)]->setText(QString::number(component(i)));
    }
    // Red 255, green 128 and blue 0 give 255 + 32768 = 33023, which Text4 then shows.
    setPreviewColour(red + 256 * green + 65536 * blue);
    Text4->setText(QString::number(m_preview));
    Label18->setText(QLatin1Char('#') + Text2[0]->text() + Text2[1]->text() + Text2[2]->text());
    // Same rule as the old colour: black captions when the channels add up to more than 400.
    const bool black = red + green + blue > 400;
    setTextColour(Label18, black);
    setTextColour(Label19, black);
    // The name shows only when the hex code is a key of m_names; otherwise the caption hides, so
    // no earlier name is left showing.
    const auto found = m_names.constFind((Text2[0]->text() + Text2[1]->text() + Text2[2]->text()).toUpper());
    if (found != m_names.cend()) {
        Label19->setText(*found);
        Label19->show();
    } else {
        Label19->hide();
    }
}

// Runs on every change of the decimal box, turning its leading number, clamped to 0–255, into the
// component. "300" gives 255, "-7" gives 0, "abc" or an empty box gives 0, and "12.5" gives 12.
void ColourPanel::decimalRule(int i)
{
    const double value = leadingNumber(Text3[size_t(i)]->text());
    VScroll2[size_t(i)]->setValue(int(std::clamp(value, 0.0, 255.0)));
}

// Leaving any one hex box applies all three, each through colour::hexToByte.
void ColourPanel::hexRule()
{
    for (int j = 0; j < 3; ++j) {
        QString text = Text2[size_t(j)]->text(); // a copy: the box keeps what was typed
        VScroll2[size_t(j)]->setValue(colour::hexToByte(text));
    }
}

void ColourPanel::colourValueRule()
{
    // Text with no number reads 0, and so sets the components from colour 0.
    const double value = leadingNumber(Text4->text());
    // Outside a 32-bit value there is no colour: the colour stays as it is.
    if (!(value >= double(std::numeric_limits<qint32>::min()) && value <= double(std::numeric_limits<qint32>::max())))
        return;
    const colour::Rgb rgb = colour::vbColourToRgb(qint32(value));
    Text2[0]->setText(colour::toHex(rgb.red));
    Text2[1]->setText(colour::toHex(rgb.green));
    Text2[2]->setText(colour::toHex(rgb.blue));
    setComponents(rgb.red, rgb.green, rgb.blue);
}

// If the colour equals the current components, setComponents moves no bar and refreshColour never
// runs. For that case the preview, hex boxes and colour value are written here as well. Text4 is
// written last, from m_preview as it stands once the components have settled.
void ColourPanel::swatchRule(qint32 colour)
{
    const colour::Rgb rgb = colour::vbColourToRgb(colour);
    setPreviewColour(colour);
    Text2[0]->setText(colour::toHex(rgb.red));
    Text2[1]->setText(colour::toHex(rgb.green));
    Text2[2]->setText(colour::toHex(rgb.blue));
    setComponents(rgb.red, rgb.green, rgb.blue);
    Text4->setText(QString::number(m_preview));
}

// Applies a colour as if it had been typed into the colour-value box and the box had then lost the
// focus.
void ColourPanel::takeColourValue(qint32 colour)
{
    Text4->setText(QString::number(colour));
    colourValueRule();
}

// Acts only when the current row is also selected, so a cleared selection changes nothing. The
// code column reads "#RRGGBB", so the pairs start at 1, 3 and 5.
void ColourPanel::listRule()
{
    const QTreeWidgetItem* row = ListView1->currentItem();
    if (!row || !row->isSelected())
        return;
    const QString code = row->text(2);
    QString r = code.mid(1, 2), g = code.mid(3, 2), b = code.mid(5, 2);
    setComponents(colour::hexToByte(r), colour::hexToByte(g), colour::hexToByte(b));
}

// Shifts the ten user colours one slot on, dropping slot 9, and puts the preview colour in slot 0.
// Walking down from the end moves each colour before its slot is overwritten.
void ColourPanel::addToCustom()
{
    for (size_t slot = 9; slot > 0; --slot)
        Label11[slot]->setColour(Label11[slot - 1]->colour());
    Label11[0]->setColour(m_preview);
}

// Only the picker has a hover swatch; in the tab style hovering shows nothing.
void ColourPanel::hover(qint32 colour)
{
    if (picCColHov)
        picCColHov->setColour(colour);
}

// Applies Text4 or the hex boxes when one of them loses the focus, then passes the event on, so
// focus still leaves the box normally.
bool ColourPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text4)
            colourValueRule();
        else if (std::find(Text2.begin(), Text2.end(), watched) != Text2.end())
            hexRule();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
