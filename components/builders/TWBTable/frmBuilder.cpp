/*
 * A table builder dialog that edits a grid of cell texts, row and column counts, a border width
 * and a background colour, then composes an HTML table from them. The constructor builds the
 * widgets and then loads the stored values. Every count change goes through refreshGrid, which
 * resizes the grid and reselects a cell through gridClick and goSelect. gridClick copies the
 * current cell into the contents box, and contentsChanged copies edits back into the grid. go()
 * writes the table into g_workHtml for Preview and To Doc.
 */
#include "frmBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/MultiLineEdit.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace tw;

namespace {
// This library's work state: the table text as last built.
QString g_workHtml;

const QString kCrLf = QStringLiteral("\r\n");

QString setting(QLatin1StringView key, const QString& defaultValue)
{
    return Settings::get(keys::appTable, keys::secTable, key, defaultValue);
}

// A count as a whole number within its limits; text that is no number gives the default.
int wholeNumber(const QString& text, int defaultValue, int min, int max)
{
    // Parsing as a double lets text such as 2.6 through; the value is rounded half away from zero
    // and then clamped. With min 1 and max 10: 2.6 gives 3, 2.5 gives 3, -4 gives 1, 99 gives 10,
    // and abc, empty text, inf or nan give defaultValue.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return defaultValue;
    const double rounded = std::round(value);
    if (rounded < min)
        return min;
    if (rounded > max)
        return max;
    return int(rounded);
}

// A stored colour: a colour Long in decimal, else the window background.
qint32 storedColour(const QString& text)
{
    // Text that does not parse, or a number that colour::isColourValue rejects, falls back to
    // kWindowBackground.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && colour::isColourValue(value) ? qint32(value) : colour::kWindowBackground;
}

QPushButton* smallButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Keeping auto-default off stops a focused step button from taking over the dialog's
    // default-button role.
    button->setAutoDefault(false);
    button->setFixedWidth(26);
    return button;
}

QLineEdit* lockedBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFixedWidth(48);
    box->setAlignment(Qt::AlignRight);
    return box;
}
} // namespace

frmBuilder::frmBuilder() : BuilderDialog(QStringLiteral("frmBuilder"), QStringLiteral("Table Builder"), 265)
{
    setDesignSize(8355, 5640);
    // buildControls must run first, because load writes into txtRows, the grid and the swatch.
    buildControls();
    load();
}

void frmBuilder::buildControls()
{
    auto* layout = new QHBoxLayout(body());

    grid = new QTableWidget(3, 3, body());
    grid->setObjectName(QStringLiteral("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(72);
    // Cells are never edited in place: text goes through txtContents and contentsChanged, and
    // goSelect paints the highlight instead of Qt's selection.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(false);
    layout->addWidget(grid, 1);

    auto* side = new QVBoxLayout;
    layout->addLayout(side);

    auto* table = new QGroupBox(QStringLiteral("Table Properties :"), body());
    table->setObjectName(QStringLiteral("fraTable"));
    auto* tl = new QGridLayout(table);
    int row = 0;
    // The step buttons made here are kept only by object name, and the connects below find them
    // with findChild, so these names have to match those lookups.
    auto addCount = [&](const QString& label, QLineEdit*& box, const QString& boxName, const QString& del,
                        const QString& add) {
        auto* caption = new QLabel(label, table);
        box = lockedBox(boxName, table);
        caption->setBuddy(box);
        tl->addWidget(caption, row, 0);
        tl->addWidget(box, row, 2);
        tl->addWidget(smallButton(del, QStringLiteral("<"), table), row, 3);
        tl->addWidget(smallButton(add, QStringLiteral(">"), table), row, 4);
        ++row;
    };
    addCount(QStringLiteral("Rows :"), txtRows, QStringLiteral("txtRows"), QStringLiteral("cmdDelRow"),
             QStringLiteral("cmdAddRow"));
    addCount(QStringLiteral("Columns :"), txtColumns, QStringLiteral("txtColumns"), QStringLiteral("cmdDelCol"),
             QStringLiteral("cmdAddCol"));

    tl->addWidget(new QLabel(QStringLiteral("Background Colour :"), table), row, 0);
    chkBackground = new QCheckBox(table);
    chkBackground->setObjectName(QStringLiteral("chkBackground"));
    tl->addWidget(chkBackground, row, 1);
    Shape1 = new ColourSwatch(table);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    tl->addWidget(Shape1, row, 2);
    auto* choose = new QPushButton(QStringLiteral("&Choose"), table);
    choose->setObjectName(QStringLiteral("cmdChoose"));
    tl->addWidget(choose, row, 3, 1, 2);
    ++row;

    auto* borderCaption = new QLabel(QStringLiteral("&Border Width :"), table);
    tl->addWidget(borderCaption, row, 0);
    chkBorder = new QCheckBox(table);
    chkBorder->setObjectName(QStringLiteral("chkBorder"));
    tl->addWidget(chkBorder, row, 1);
    txtBorder = lockedBox(QStringLiteral("txtBorder"), table);
    borderCaption->setBuddy(txtBorder);
    tl->addWidget(txtBorder, row, 2);
    tl->addWidget(smallButton(QStringLiteral("cmdDelBorder"), QStringLiteral("<"), table), row, 3);
    tl->addWidget(smallButton(QStringLiteral("cmdAddBorder"), QStringLiteral(">"), table), row, 4);
    side->addWidget(table);

    auto* cell = new QGroupBox(QStringLiteral("Selected Cell Properties :"), body());
    cell->setObjectName(QStringLiteral("fraCell"));
    auto* cl = new QVBoxLayout(cell);
    auto* contentsCaption = new QLabel(QStringLiteral("&Contents :"), cell);
    txtContents = new MultiLineEdit(cell);
    txtContents->setObjectName(QStringLiteral("txtContents"));
    txtContents->setSelectAllOnFocus(true);
    txtContents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtContents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    contentsCaption->setBuddy(txtContents);
    cl->addWidget(contentsCaption);
    cl->addWidget(txtContents);
    side->addWidget(cell, 1);

    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), body());
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->hide();

    addHelpButton(QStringLiteral("cmdHelp"));
    QPushButton* previewButton = addLeftButton(QStringLiteral("cmdPreview"), QStringLiteral("&Preview"));
    QPushButton* quickButton = addLeftButton(QStringLiteral("cmdQuick"), QStringLiteral("&Quick"));
    QPushButton* toDocButton = addRightButton(QStringLiteral("Command3"), QStringLiteral("&To Doc"));
    addCancelButton(QStringLiteral("cmdCancel"));

    auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(refresh, &QPushButton::clicked, this, &frmBuilder::refreshGrid);
    connect(button("cmdAddRow"), &QPushButton::clicked, this, [this] { step(txtRows, 1, 1, kMaxRows); });
    connect(button("cmdAddCol"), &QPushButton::clicked, this, [this] { step(txtColumns, 1, 1, kMaxColumns); });
    connect(button("cmdDelRow"), &QPushButton::clicked, this, &frmBuilder::delRow);
    connect(button("cmdDelCol"), &QPushButton::clicked, this, &frmBuilder::delCol);
    connect(button("cmdAddBorder"), &QPushButton::clicked, this, &frmBuilder::addBorder);
    connect(button("cmdDelBorder"), &QPushButton::clicked, this, &frmBuilder::delBorder);
    connect(choose, &QPushButton::clicked, this, &frmBuilder::chooseColour);
    connect(previewButton, &QPushButton::clicked, this, &frmBuilder::preview);
    connect(quickButton, &QPushButton::clicked, this, &frmBuilder::quick);
    connect(toDocButton, &QPushButton::clicked, this, &frmBuilder::toDoc);

    // A click moves focus into the contents box; the currentCellChanged handler below does not.
    connect(grid, &QTableWidget::cellClicked, this, [this] { gridClick(true); });
    // Moving with the keys updates the contents box too, leaving the focus in the grid.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] {
        // m_inCode is set around the programmatic setCurrentCell calls in load and refreshGrid.
        // refreshGrid then calls gridClick once itself, so the box is not reloaded twice.
        if (!m_inCode)
            gridClick(false);
    });
    connect(txtContents, &QPlainTextEdit::textChanged, this, &frmBuilder::contentsChanged);
}

void frmBuilder::load()
{
    // bolLoading stays true until the first showEvent, so gridClick leaves the focus alone while
    // the dialog is being set up.
    bolLoading = true;
    // Stored counts are checked again on the way in: a stored row count of 0 becomes 1, and text
    // that is not a number becomes 3.
    txtRows->setText(QString::number(wholeNumber(setting(keys::tableRows, QStringLiteral("3")), 3, 1, kMaxRows)));
    txtColumns->setText(
        QString::number(wholeNumber(setting(keys::tableColumns, QStringLiteral("3")), 3, 1, kMaxColumns)));
    txtBorder->setText(
        QString::number(wholeNumber(setting(keys::tableBorderWidth, QStringLiteral("1")), 1, 0, kMaxBorder)));
    Shape1->setFillColor(storedColour(setting(keys::tableBgColour, QString::number(colour::kWindowBackground))));
    // lastRow and lastCol name the cell that goSelect last highlighted; 0,0 matches the current
    // cell set next.
    lastCol = 0;
    lastRow = 0;
    m_inCode = true;
    grid->setCurrentCell(0, 0);
    m_inCode = false;
    refreshGrid();
}

void frmBuilder::showEvent(QShowEvent* event)
{
    BuilderDialog::showEvent(event);
    // Focus is given only on the first show, after the base class has shown the dialog.
    if (bolLoading) {
        bolLoading = false;
        txtContents->setFocus();
    }
}

QString frmBuilder::cellText(int row, int column) const
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void frmBuilder::refreshGrid()
{
    const int rows = wholeNumber(txtRows->text(), 3, 1, kMaxRows);
    const int columns = wholeNumber(txtColumns->text(), 3, 1, kMaxColumns);
    m_inCode = true;
    // These are read before resizing. Example: current row 4 with rows cut to 3 ends up at row 2
    // through the clamp below; an unset row of -1 becomes 0.
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
    // The current cell stays where it was, or moves into the last row or column left.
    grid->setCurrentCell(std::clamp(row, 0, rows - 1), std::clamp(column, 0, columns - 1));
    m_inCode = false;
    // gridClick runs here with m_inCode already cleared, to reload the contents box and repaint
    // the highlight.
    gridClick(true);
}

void frmBuilder::gridClick(bool moveFocus)
{
    QPalette palette = txtContents->palette();
    palette.setColor(QPalette::Base, colour::displayColour(colour::kWindowBackground));
    txtContents->setPalette(palette);
    // setText fires textChanged, so contentsChanged runs and finds the cell already holding the
    // same text.
    txtContents->setText(cellText(grid->currentRow(), grid->currentColumn()));
    goSelect();
    txtContents->setEnabled(true);
    if (moveFocus && !bolLoading)
        txtContents->setFocus();
}

void frmBuilder::goSelect()
{
    const int c = grid->currentColumn();
    const int r = grid->currentRow();
    if (r < 0 || c < 0)
        return;
    const QPalette palette = grid->palette();
    auto paint = [this](int row, int column, const QColor& back, const QColor& fore) {
        QTableWidgetItem* item = grid->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setBackground(back);
        item->setForeground(fore);
    };
    // After a shrink, the old cell may lie outside the grid, so it is repainted only if it is
    // still inside; delRow and delCol pull lastRow and lastCol back for this. Items are created on
    // demand, so every cell ever highlighted has one.
    if (lastRow < grid->rowCount() && lastCol < grid->columnCount())
        paint(lastRow, lastCol, palette.color(QPalette::Base), palette.color(QPalette::Text));
    paint(r, c, palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText));
    lastCol = c;
    lastRow = r;
}

void frmBuilder::contentsChanged()
{
    const int r = grid->currentRow();
    const int c = grid->currentColumn();
    if (r < 0 || c < 0)
        return;
    const QString text = txtContents->text();
    // The comparison skips the write when gridClick has just loaded this same text into the box.
    if (QTableWidgetItem* item = grid->item(r, c)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        grid->setItem(r, c, new QTableWidgetItem(text));
    }
}

void frmBuilder::step(QLineEdit* box, int delta, int min, int max)
{
    // Box text that is not a number restarts from min, then one step is applied and clamped: 3
    // rows with delta 1 become 4, and at kMaxRows the count stays put.
    const int value = wholeNumber(box->text(), min, min, max);
    box->setText(QString::number(std::clamp(value + delta, min, max)));
    refreshGrid();
}

void frmBuilder::delRow()
{
    const int rows = wholeNumber(txtRows->text(), 3, 1, kMaxRows);
    if (rows > 1) {
        txtRows->setText(QString::number(rows - 1));
        // Example: 4 rows with lastRow 3 drop to 3 rows and lastRow 2, so goSelect repaints a cell
        // that still exists.
        if (rows - 1 <= lastRow)
            --lastRow;
    }
    refreshGrid();
}

void frmBuilder::delCol()
{
    const int columns = wholeNumber(txtColumns->text(), 3, 1, kMaxColumns);
    if (columns > 1) {
        txtColumns->setText(QString::number(columns - 1));
        if (columns - 1 <= lastCol)
            --lastCol;
    }
    refreshGrid();
}

void frmBuilder::addBorder()
{
    const int width = wholeNumber(txtBorder->text(), 1, 0, kMaxBorder);
    // At kMaxBorder nothing changes. Otherwise the width grows by one and the border box is
    // ticked, so that go() includes it.
    if (width < kMaxBorder) {
        txtBorder->setText(QString::number(width + 1));
        chkBorder->setChecked(true);
    }
    refreshGrid();
}

void frmBuilder::delBorder()
{
    const int width = wholeNumber(txtBorder->text(), 1, 0, kMaxBorder);
    if (width > 0) {
        txtBorder->setText(QString::number(width - 1));
        // The box is ticked even when the width reaches 0, so go() then writes border=0.
        chkBorder->setChecked(true);
    }
    refreshGrid();
}

void frmBuilder::chooseColour()
{
    // The picker starts from the colour the swatch shows, the one the page would get.
    if (const auto chosen = builder::pickColour(builderState().appPath, colour::pageColour(Shape1->fillColor()), this)) {
        Shape1->setFillColor(*chosen);
        chkBackground->setChecked(true);
    }
}

void frmBuilder::go()
{
    // Attributes appear only for ticked boxes. Example: 2 by 2, border ticked at 1, first row a
    // and empty gives <table border=1>, then <tr><td>a</td><td></td></tr>, then the second row,
    // each line ending in CRLF, and finally </table> with no CRLF. Cell text goes in as typed.
    QString attributes;
    if (chkBorder->isChecked())
        attributes += QStringLiteral(" border=") + txtBorder->text();
    if (chkBackground->isChecked()) {
        attributes += QStringLiteral(" bgcolor=") + colour::htmlColour(Shape1->fillColor());
    }
    QString html = QStringLiteral("<table") + attributes + QLatin1Char('>') + kCrLf;
    for (int r = 0; r < grid->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int k = 0; k < grid->columnCount(); ++k)
            html += QStringLiteral("<td>") + cellText(r, k) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>") + kCrLf;
    }
    html += QStringLiteral("</table>");
    g_workHtml = html;
}

void frmBuilder::quick()
{
    // Quick ignores the grid and the settings and inserts a one-cell table whose cell holds fixed
    // text.
    g_workHtml = QStringLiteral("<table>") + kCrLf + QStringLiteral("<tr><td><!|!></td></tr>") + kCrLf
                 + QStringLiteral("</table>");
    finish(ReturnInsert, g_workHtml);
}

void frmBuilder::toDoc()
{
    // The counts, border width and colour are saved before composing, so the next load starts from
    // them; the check boxes and cell texts are not saved.
    Settings::set(keys::appTable, keys::secTable, keys::tableRows, txtRows->text());
    Settings::set(keys::appTable, keys::secTable, keys::tableColumns, txtColumns->text());
    Settings::set(keys::appTable, keys::secTable, keys::tableBorderWidth, txtBorder->text());
    Settings::set(keys::appTable, keys::secTable, keys::tableBgColour, QString::number(Shape1->fillColor()));
    go();
    QCoreApplication::processEvents();
    finish(ReturnInsert, g_workHtml);
}

void frmBuilder::preview()
{
    go();
    builder::showPreview(g_workHtml, ComponentLibraryBase::libraryFolder(), this);
}
