/*
 * Builds frame-set HTML documents and preview pictures from one table of twelve layouts. Each
 * layout is a list of lines made of FRAMESET open and close tags, frame placeholders "F1" to "F5"
 * and a NOFRAMES marker. buildFramesetHtml walks those lines and writes each placeholder as a
 * FRAME tag from the caller's rows. frameShapes walks the same lines as nested sets, splitting the
 * unit square by their percentages, and layoutPicture paints those shapes. Layout numbers outside
 * 1 to 12 clamp to the nearest end.
 */
#include "FrameLayouts.h"

#include "components/common/QuotedValue.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace frames {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// In a layout's lines: "F1".."F5" is a frame line, "NOFRAMES" the block.
const QString kNoFrames = QStringLiteral("NOFRAMES");

struct Layout {
    int rows;
    QStringList lines;
};

// The table is built once, on the first call, and shared by every later call; its order fixes
// layout numbers, so entry n is layout n + 1.
const std::array<Layout, kLayouts>& layouts()
{
    static const QString R100 = QStringLiteral("<FRAMESET ROWS=100%>");
    static const QString C100 = QStringLiteral("<FRAMESET COLS=100%>");
    static const QString END = QStringLiteral("</FRAMESET>");
    static const std::array<Layout, kLayouts> all = {{
        {3, {R100, "<FRAMESET COLS=25%,75%>", "F3", "<FRAMESET ROWS=25%,75%>", "F2", "F1", END, END, END, kNoFrames}},
        {3, {C100, kNoFrames, "<FRAMESET ROWS=25%,75%>", "F2", "<FRAMESET COLS=25%,75%>", "F3", "F1", END, END, END}},
        {3, {C100, "<FRAMESET ROWS=25%,75%>", "F3", "<FRAMESET COLS=75%,25%>", "F1", "F2", END, END, END, kNoFrames}},
        {3, {"<FRAMESET COLS=75%,25%>", "<FRAMESET ROWS=25%,75%>", "F3", "F1", END, R100, "F2", END, END, kNoFrames}},
        {3, {"<FRAMESET ROWS=75%,25%>", "<FRAMESET COLS=25%,75%>", "F2", "F1", END, C100, "F3", END, END, kNoFrames}},
        {3, {"<FRAMESET ROWS=75%,25%>", "<FRAMESET COLS=75%,25%>", "F1", "F2", END, C100, "F3", END, END, kNoFrames}},
        {5, {R100, "<FRAMESET COLS=25%,50%,25%>", "F4", "<FRAMESET ROWS=25%,50%,25%>", "F2", "F1", "F3", END, R100, "F5",
             END, END, END, kNoFrames}},
        {5, {C100, "<FRAMESET ROWS=25%,50%,25%>", "F2", "<FRAMESET COLS=25%,50%,25%>", "F4", "F1", "F5", END, C100, "F3",
             END, END, END, kNoFrames}},
        {2, {R100, "<FRAMESET COLS=25%,75%>", "F2", "F1", END, END, kNoFrames}},
        {2, {R100, "<FRAMESET COLS=75%,25%>", "F1", "F2", END, END, kNoFrames}},
        {2, {C100, "<FRAMESET ROWS=25%,75%>", "F2", "F1", END, END, kNoFrames}},
        {2, {C100, "<FRAMESET ROWS=75%,25%>", "F1", "F2", END, END, kNoFrames}},
    }};
    return all;
}

const Layout& layoutOf(int layout)
{
    // Out-of-range numbers never fail: 0 or a negative gives layout 1, and 20 gives layout 12.
    return layouts().at(std::clamp(layout, 1, kLayouts) - 1);
}

int frameRow(const QString& line)
{
    // Turns "F3" into row index 2; any other line gives -1, and so does "F0", because its digit
    // minus one is -1.
    return line.size() == 2 && line.at(0) == QLatin1Char('F') ? line.at(1).digitValue() - 1 : -1;
}

} // namespace

int rowsUsed(int layout) { return layoutOf(layout).rows; }

QString buildFramesetHtml(int layout, const QString& title, const std::array<Row, kRows>& rows)
{
    QString doc;
    auto line = [&doc](const QString& text) { doc += text + kCrLf; };
    line(QStringLiteral("<html>"));
    line(QStringLiteral("<head>"));
    line(QStringLiteral("<title>") + title + QStringLiteral("</title>"));
    line(QStringLiteral("</head>"));
    line(QString());
    line(QStringLiteral("<! ******** FRAME DETAILS ******** !>"));
    for (const QString& l : layoutOf(layout).lines) {
        if (l == kNoFrames) {
            line(QStringLiteral("<NOFRAMES>"));
            line(QStringLiteral("<BODY>"));
            // Only layout 1 puts two spaces inside the NOFRAMES body; every other layout writes an
            // empty line there.
            line(layout == 1 ? QStringLiteral("  ") : QString());
            line(QStringLiteral("</BODY>"));
            line(QStringLiteral("</NOFRAMES>"));
        } else if (const int r = frameRow(l); r >= 0) {
            const Row& row = rows.at(r);
            // Each of the row's three fields passes through tw::quotedValue before it goes into
            // the tag.
            line(QStringLiteral("<FRAME NAME=") + tw::quotedValue(row.name) + QStringLiteral(" SCROLLING=") + tw::quotedValue(row.scrolling)
                 + QStringLiteral(" SRC=") + tw::quotedValue(row.url) + QLatin1Char('>'));
        } else {
            line(l);
        }
    }
    line(QStringLiteral("<! ******************************* !>"));
    line(QString());
    // Added without kCrLf, so the document ends right after "</html>".
    doc += QStringLiteral("</html>");
    return doc;
}

std::vector<std::pair<int, QRectF>> frameShapes(int layout)
{
    // An open frame set: its parts, and the next one to fill.
    struct Set {
        std::vector<QRectF> parts;
        size_t next = 0;
    };
    // Group 1 is the split direction and group 2 the comma-separated percentages, as in "<FRAMESET
    // COLS=25%,75%>".
    static const QRegularExpression split(QStringLiteral("^<FRAMESET (ROWS|COLS)=([0-9%,]+)>$"));
    std::vector<Set> open;
    std::vector<std::pair<int, QRectF>> shapes;
    // A set with no enclosing set gets the whole unit square; otherwise it takes the next unused
    // part of the innermost open set, and asking past its last part yields an empty rectangle.
    auto takeSlot = [&open]() -> QRectF {
        if (open.empty())
            return QRectF(0, 0, 1, 1);
        Set& s = open.back();
        return s.next < s.parts.size() ? s.parts[s.next++] : QRectF();
    };
    for (const QString& l : layoutOf(layout).lines) {
        if (const auto m = split.match(l); m.hasMatch()) {
            // The slot is taken before the new set is pushed, so a nested set fills its parent's
            // part rather than one of its own.
            const QRectF area = takeSlot();
            const bool rows = m.captured(1) == QLatin1String("ROWS");
            Set set;
            qreal at = 0;
            for (const QString& part : m.captured(2).split(QLatin1Char(','))) {
                // chopped(1) drops the '%', so "25%" becomes 0.25. For COLS=25%,75% in the whole
                // square this gives (0,0,0.25,1) and then (0.25,0,0.75,1).
                const qreal share = part.chopped(1).toDouble() / 100.0;
                set.parts.push_back(rows ? QRectF(area.x(), area.y() + at * area.height(), area.width(),
                                                  share * area.height())
                                         : QRectF(area.x() + at * area.width(), area.y(), share * area.width(),
                                                  area.height()));
                at += share;
            }
            open.push_back(std::move(set));
        } else if (l == QLatin1String("</FRAMESET>")) {
            // Closing returns to the enclosing set; a close with nothing open is ignored.
            if (!open.empty())
                open.pop_back();
        } else if (const int r = frameRow(l); r >= 0) {
            shapes.emplace_back(r, takeSlot());
        }
    }
    return shapes;
}

QColor rowColour(int row)
{
    static const std::array<QColor, kRows> colours = {QColor(255, 255, 255), QColor(0, 255, 0), QColor(0, 255, 255),
                                                      QColor(255, 255, 0), QColor(255, 0, 255)};
    // Rows outside 0 to 4 take the nearest end's colour.
    return colours.at(std::clamp(row, 0, kRows - 1));
}

QImage layoutPicture(int layout, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& [row, place] : frameShapes(layout)) {
        // Whole pixels, one black pixel between neighbours.
        const QRect r(qRound(place.left() * size.width()), qRound(place.top() * size.height()),
                      qRound(place.width() * size.width()), qRound(place.height() * size.height()));
        // Shrinking by one pixel on every side leaves the black background showing along each
        // frame's edges.
        painter.fillRect(r.adjusted(1, 1, -1, -1), rowColour(row));
    }
    return image;
}

} // namespace frames
