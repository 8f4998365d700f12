/*
 * Builds the tag toolbox: a combo of tags read from the tag database, a scrolling area with one
 * row per attribute of the chosen tag (tick box, name, equals text and value box, plus a swatch
 * and a choice button on colour and pick-list rows), a description pane, and buttons that send the
 * built tag to the document, a preview or the clipboard. Choosing a tag arms a one-shot timer
 * whose goFill rebuilds the rows through settag, clearsetup and drawsetup, then fills them from an
 * edited tag when edit mode is on. consthtml turns the ticked rows into m_curhtmlstr, which every
 * output button reads; for an edited tag editedTagText rewrites only what changed. Row 0, the misc
 * row, always exists and carries free text.
 */
#include "tools/TagPalette.h"

#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/BuilderReturnType.h"
#include "components/common/ColourPickerClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DialogResult.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/FollowedSpan.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "model/HtmlText.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/TagCase.h"
#include "model/TagRewrite.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/OutlinedControls.h"
#include "platform/RegularFile.h"
#include "platform/ScreenArea.h"
#include "platform/Settings.h"
#include "platform/TextCodec.h"
#include "platform/SettingsKeys.h"
#include "tools/ColourCode.h"
#include "tools/ColourHelpers.h"
#include "tools/DialogButtons.h"
#include "tools/EditMoreDialog.h"
#include "tools/FormLoadSteps.h"
#include "tools/Swatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

namespace tw {

namespace {

constexpr int kHelpPage = 130;
// Design sizes are given in twips and divided by this to get pixels, so the designed window of
// 3945 by 4830 twips is 263 by 322 px.
constexpr int kTwips = 15;
const QString kMiscName = QStringLiteral("(misc attributes)");
const QString kMiscDescription = QStringLiteral("Custom tags and extra tag information can be edited here");
// A dynamic property that stores a row control's index, read back by rowOf, so one eventFilter
// serves the controls of every row.
const char* const kRowProperty = "twRow";

// The designed width, or what the caption needs when that is more. Qt's own
// size hint has a floor that the narrow toolbox has no room for.
int buttonWidth(const QPushButton* b, int designedTwips)
{
    // The chrome around a caption is measured as the difference between a nominal 200 x 30 button
    // and its contents rectangle; the caption's width plus that chrome plus 4 is then compared
    // with the designed width.
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.rect = QRect(0, 0, 200, 30);
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const int text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
    // For example a designed 720 twips is 48 px; a 40 px caption with 12 px of chrome needs 56 px,
    // which wins.
    return std::max(designedTwips / kTwips, text + option.rect.width() - contents.width() + 4);
}

// A value in the quote given (a null character for none): single quotes
// unless the value holds one, none while it needs none; double quotes
// otherwise, a double quote inside them written as "&quot;" so that the
// value reads back as it was typed.
QString inQuote(QChar quote, const QString& value)
{
    // No quote is asked for and the value needs none: it is written bare.
    if (quote.isNull() && !valueNeedsQuotes(value))
        return value;
    // A single quote is used only when the value holds none; a value such as it's falls through to
    // the double-quoted form.
    if (quote == u'\'' && !value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    return quotedValue(value);
}

// The quote a value read from a tag stands in, a null character for none.
// Server code inside it may hold the same quote: the reader has found its ends.
QChar writtenQuote(const QString& value)
{
    // "'a'" gives a single quote and "\"x\"" a double one; a lone quote character is too short,
    // and "\"x'" has unmatched ends, so both give a null character.
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
                        && value.back() == value.front();
    return quoted ? value.front() : QChar();
}

// The quote most of a tag's quoted values stand in (double on a tie), a
// null character when none is quoted; nothing for a tag without values.
std::optional<QChar> quoteOfTag(const ParsedTag& tag)
{
    int doubles = 0;
    int singles = 0;
    bool anyValue = false;
    // Index 0 is skipped, as in every loop over a parsed tag's names and values in this file; only
    // the attributes from index 1 on are counted.
    for (qsizetype i = 1; i < tag.values.size(); ++i) {
        const QString& value = tag.values.at(i);
        anyValue = anyValue || !value.isEmpty();
        const QChar quote = writtenQuote(value);
        doubles += quote == u'"';
        singles += quote == u'\'';
    }
    // Every value is empty, so nothing says which quote the tag prefers.
    if (!anyValue)
        return std::nullopt;
    if (doubles + singles == 0)
        return QChar();
    // Two double and two single quotes tie and give a double quote; one double against three
    // single gives a single quote.
    return singles > doubles ? QChar(u'\'') : QChar(u'"');
}

// Each palette's snippet connection takes a fresh number, so two palettes never share a connection
// name or remove each other's connection.
std::atomic<int> connectionCounter{0};

// The palette the edit-tag command talks to.
TagPalette* g_editingPalette = nullptr;

} // namespace

// A single preview callback shared by every palette; while it is empty the Preview button builds
// the tag and shows nothing.
std::function<void(QString& text)>& tagPalettePreview()
{
    static std::function<void(QString& text)> preview;
    return preview;
}

// No type code gives a pick list, code 15 a colour row, any code in the table a text row, and
// every other code a pick list. The comparison is exact, so 15.5 is a pick list.
RowKind rowKindOf(const std::optional<double>& typeCode)
{
    static const std::array<int, 25> textCodes = {1,  11, 14, 16, 18, 20, 23, 25, 29, 31, 32, 33, 35,
                                                  36, 39, 40, 41, 42, 47, 49, 50, 51, 52, 53, 99};
    if (!typeCode)
        return RowKind::PickList;
    const double code = *typeCode;
    if (code == 15)
        return RowKind::Colour;
    for (int t : textCodes) {
        if (code == t)
            return RowKind::Text;
    }
    return RowKind::PickList;
}

// The caller's string is changed: it ends with '|' afterwards. "a|b" becomes "a|b|", splits into
// a, b and an empty tail, and the tail is dropped, giving a and b; an empty string becomes "|" and
// gives one empty item.
QStringList pickListItems(QString& typeValue)
{
    if (!typeValue.endsWith(QLatin1Char('|')))
        typeValue += QLatin1Char('|');
    QStringList items = typeValue.split(QLatin1Char('|'));
    items.removeLast();
    return items;
}

// The caller's text loses a leading '#'. "#FF8000" becomes "FF8000", red FF goes in the low byte,
// green 80 in the next and blue 00 in the third; any text that is not six characters long after
// that gives 0.
Colour colourFromHex(QString& text)
{
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 6)
        return 0;
    QString red = text.mid(0, 2);
    QString green = text.mid(2, 2);
    QString blue = text.mid(4, 2);
    return Colour(colour::hexToByte(red)) | Colour(colour::hexToByte(green)) << 8
        | Colour(colour::hexToByte(blue)) << 16;
}

// ---------------------------------------------------------------- form

TagPalette::TagPalette(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFloatTags"));
    setWindowTitle(QStringLiteral("TARN Toolbox"));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    cmbotags = new QComboBox(Picture1);
    cmbotags->setObjectName(QStringLiteral("cmbotags"));
    cmbotags->setEditable(false);
    cmbotags->setMaxVisibleItems(20);
    // The combo's key presses go through eventFilter for the one-letter type-ahead.
    cmbotags->installEventFilter(this);
    cmdwizard = new QPushButton(QStringLiteral("Tag &Help"), Picture1);
    cmdwizard->setObjectName(QStringLiteral("cmdwizard"));

    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture2);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    attributes = new QWidget(Picture2);
    attributes->setObjectName(QStringLiteral("attributes"));
    // The area's resizes are watched so that the row host and the scroll bar follow its size.
    attributes->installEventFilter(this);

    Picture3 = new QWidget(Picture1);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoFillBackground(true);
    Label1 = new QLabel(Picture3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(Picture3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdMore = new QPushButton(QStringLiteral("&Help"), Picture3);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    cmdHide = new QPushButton(QStringLiteral("Hide <<"), Picture3);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));

    Picture4 = new QWidget(Picture1);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Command3 = new QPushButton(QStringLiteral("To &Doc"), Picture4);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("&Preview"), Picture4);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Clipboard"), Picture4);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdHelp = new QPushButton(Picture4);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    // Hovering over an output button rebuilds the tag, so each button's tool tip shows what it
    // would write.
    for (QPushButton* b : {Command1, Command2, Command3})
        b->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single-shot timer of 1 ms gathers several triggers in one turn of the event loop into one
    // goFill; armFill never restarts it.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TagPalette::goFill);

    // Row 0, the misc row: hidden until a tag with attributes is chosen.
    m_rows.resize(1);
    // The misc row is built first, as index 0; buildRowWidgets stops early for it, so it never
    // gets a choice button or a swatch.
    m_rows[0].name = kMiscName;
    m_rows[0].description = kMiscDescription;
    buildRowWidgets(0);
    m_rows[0].Label3->setText(kMiscName);
    // Its controls stay hidden until drawsetup shows them for a chosen tag.
    for (QWidget* w : {static_cast<QWidget*>(m_rows[0].Label3), static_cast<QWidget*>(m_rows[0].Check1),
                       static_cast<QWidget*>(m_rows[0].Text1), static_cast<QWidget*>(m_rows[0].Label15)})
        w->hide();
    buildPopups();

    connect(cmbotags, &QComboBox::currentIndexChanged, this, [this] {
        m_awaitingChoice = false;
        armFill();
    });
    // Choosing the tag already shown is a choice too.
    connect(cmbotags, &QComboBox::activated, this, [this] {
        m_awaitingChoice = false;
        armFill();
    });
    // The area is a child of Picture2 and moves up by the scroll value, so the parent clips the
    // rows scrolled out of view.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { attributes->move(0, -v); });
    connect(Command3, &QPushButton::clicked, this, &TagPalette::toDoc);
    connect(Command2, &QPushButton::clicked, this, &TagPalette::preview);
    connect(Command1, &QPushButton::clicked, this, &TagPalette::toClipboard);
    connect(cmdHide, &QPushButton::clicked, this, &TagPalette::toggleDescription);
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().showHelpContext(kHelpPage); });
    connect(cmdMore, &QPushButton::clicked, this, &TagPalette::showTagHelp);
    connect(cmdwizard, &QPushButton::clicked, this, &TagPalette::showTagHelp);
    // The pane follows the option however it changes (the options load
    // after the toolbox, and the options dialog sets it too).
    connect(&optionsStore(), &OptionsStore::changed, this, [this] {
        // m_showDescription holds what the pane was last laid out with, so only a change of that
        // option re-lays out the palette.
        if (optionsStore().options().showDescription != m_showDescription)
            Picture1_Resize();
    });
    // A new tag case refills the rows, whose names settag passes through tagCase.
    connect(&optionsStore(), &OptionsStore::tagCaseChanged, this, [this] { armFill(); });
    // The destructor clears this registration only while it still points at this palette, so a
    // newer palette's registration outlives an older palette.
    g_editingPalette = this;
    setEditTagInPalette([this](const QString& listText) { return editTagInPalette(listText); });

    // load runs last, once every widget exists, since it sets captions, fills the combo and lays
    // out the form.
    load();
}

TagPalette::~TagPalette()
{
    if (g_editingPalette == this) {
        g_editingPalette = nullptr;
        setEditTagInPalette(nullptr);
    }
    // The handle fetched here without opening is a temporary and is gone before removeDatabase,
    // which Qt wants called with no handle to the connection left.
    m_db.close();
    if (!m_customConnection.isEmpty()) {
        QSqlDatabase::database(m_customConnection, false).close();
        QSqlDatabase::removeDatabase(m_customConnection);
    }
}

void TagPalette::load()
{
    m_curindex = 0;
    m_lastcolr = -1;
    cmdHelp->setText(helpCaption(kHelpPage));
    // The designed size, 263 by 322 px.
    resize(3945 / kTwips, 4830 / kTwips);

    const QString dbPath = programFacts().appPath + QStringLiteral("tarnsrc.db");
    const QString opened = QStringLiteral("9:Open Database");
    // A failed step is reported under its step name and loading goes on; each later step checks
    // isOpen for itself.
    if (!m_db.open(dbPath)) {
        reportLoadStepFailure(opened,
                              QFileInfo::exists(dbPath) ? kErrNotADatabase : kErrFileNotFound,
                              m_db.errorString());
    }
    const QString notSet = QString::fromLatin1(kErrObjectNotSetText);

    std::vector<TagRecord> tags;
    bool tagsRead = false;
    if (!m_db.isOpen()) {
        reportLoadStepFailure(QStringLiteral("10:Open Recordset"), kErrObjectNotSet, notSet);
    } else {
        tags = m_db.tags();
        // Whether the tag list was read is judged by an empty error string after the call, not by
        // the count of tags.
        tagsRead = m_db.errorString().isEmpty();
        if (!tagsRead)
            reportLoadStepFailure(QStringLiteral("10:Open Recordset"), kErrTableNotFound, m_db.errorString());
    }

    // The colour list is read, as the palette always has, and not used.
    const QString colours = QStringLiteral("11:Open Recordset 2");
    if (!m_db.isOpen()) {
        reportLoadStepFailure(colours, kErrObjectNotSet, notSet);
    } else {
        // The colour list only serves this check: an error or an empty list is reported, and the
        // records are dropped.
        const std::vector<ColorRecord> records = m_db.colors();
        if (!m_db.errorString().isEmpty())
            reportLoadStepFailure(colours, kErrTableNotFound, m_db.errorString());
        else if (records.empty())
            reportLoadStepFailure(colours, kErrNoCurrentRecord, QString::fromLatin1(kErrNoCurrentRecordText));
    }
    m_attrs = 0;
    m_lastclick = -1;
    cmbotags->clear();
    m_tagdesc.clear();

    if (!tagsRead) {
        reportLoadStepFailure(QStringLiteral("15:Add Tags"), kErrObjectNotSet, notSet);
    } else {
        QStringList items;
        items.reserve(qsizetype(tags.size()));
        m_tagdesc.reserve(qsizetype(tags.size()));
        for (const TagRecord& t : tags) {
            // Each item is the tag name through tagCase between angle brackets. m_tagdesc keeps
            // the same order, so a combo index is also a description index; a tag without a
            // description gets "Not Available".
            items << QLatin1Char('<') + tagCase(t.tagName) + QLatin1Char('>');
            m_tagdesc << t.description.value_or(QStringLiteral("Not Available"));
        }
        // With the combo's signals blocked, adding the items and clearing the current index arm no
        // fill, and no tag is chosen yet.
        const QSignalBlocker quiet(cmbotags);
        cmbotags->addItems(items);
        cmbotags->setCurrentIndex(-1);
    }
    // MatchFixedString compares without regard to letter case, so a lower-case "<body>" is found
    // too. The signals are live again here, so choosing it arms the first fill.
    const int body = cmbotags->findText(QStringLiteral("<BODY>"), Qt::MatchFixedString);
    if (body >= 0)
        cmbotags->setCurrentIndex(body);

    // The snippet database is opened and kept, never read here. Read-only,
    // so that a missing file is reported and never created.
    const QString custom = QStringLiteral("16:Custom Tags");
    const QString customPath = AppPaths::userDataFile(QStringLiteral("Custom.db"));
    // A FIFO in its place would hold the engine, and the program, for good.
    const FileRefusal refusal = RegularFile::open(customPath, kMaxDatabaseFileBytes).refusal;
    if (refusal == FileRefusal::Missing) {
        reportLoadStepFailure(custom, kErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(customPath));
    } else if (refusal != FileRefusal::None && refusal != FileRefusal::Unreadable) {
        reportLoadStepFailure(custom, kErrNotADatabase,
                              QStringLiteral("The snippet database %1 is not a file.").arg(customPath));
    } else {
        // The connection name is unique to this palette, so the destructor removes exactly this
        // connection.
        m_customConnection = QStringLiteral("frmFloatTags-custom-%1").arg(++connectionCounter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_customConnection);
        // Opened read-only, so SQLite never creates the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(customPath);
        if (!db.open())
            reportLoadStepFailure(custom, kErrNotADatabase, db.lastError().text());
    }
    Form_Resize();
}

void TagPalette::armFill()
{
    // A running timer is left alone, so repeated triggers cost one fill.
    if (!Timer1->isActive())
        Timer1->start();
}

bool TagPalette::fillPending() const
{
    return Timer1->isActive();
}

int TagPalette::rowPitch() const
{
    // At least 210 twips (14 px), or the font's height plus 3 when that is more.
    return std::max(210 / kTwips, fontMetrics().height() + 3);
}

// ---------------------------------------------------------------- rows

void TagPalette::buildRowWidgets(int i)
{
    // m_rows must already hold row i: settag resizes it, and the constructor sizes it for row 0.
    Row& r = m_rows[size_t(i)];
    const QString n = QString::number(i);
    // The attribute rows live in a box of their own, which goes as a whole
    // at the next tag: a parent drops its children in one pass, where taking
    // them away one by one costs a search of its child list each.
    QWidget* host = attributes;
    // Rows from 1 on go in m_rowHost, made on the first such row, sized to the area and lowered
    // beneath the misc row, which stays a direct child of the area.
    if (i > 0) {
        if (!m_rowHost) {
            m_rowHost = new QWidget(attributes);
            m_rowHost->setObjectName(QStringLiteral("attributeRows"));
            m_rowHost->setGeometry(0, 0, attributes->width(), attributes->height());
            m_rowHost->lower();
        }
        host = m_rowHost;
    }
    // One widget per row: the row's opaque controls then have a handful of
    // siblings, not thousands, when the area repaints.
    r.box = new QWidget(host);
    r.box->setObjectName(QStringLiteral("row_") + n);
    host = r.box;
    r.Check1 = new QCheckBox(host);
    r.Check1->setObjectName(QStringLiteral("Check1_") + n);
    r.Check1->setAutoFillBackground(true);
    QPalette yellow = r.Check1->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    r.Check1->setPalette(yellow);
    r.Label3 = new QLabel(host);
    r.Label3->setObjectName(QStringLiteral("Label3_") + n);
    r.Label3->setTextFormat(Qt::PlainText);
    r.Label3->setAutoFillBackground(true);
    r.Label15 = new QLabel(host);
    r.Label15->setObjectName(QStringLiteral("Label15_") + n);
    r.Label15->setTextFormat(Qt::PlainText);
    r.Label15->setAutoFillBackground(true);
    QPalette silver = r.Label15->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    r.Label15->setPalette(silver);
    r.Text1 = new QLineEdit(host);
    r.Text1->setObjectName(QStringLiteral("Text1_") + n);
    r.Text1->setFrame(false);
    r.Text1->setMaxLength(std::numeric_limits<int>::max());
    // Label15 gets neither the property nor the filter, so clicks on the equals text select
    // nothing.
    for (QObject* o : {static_cast<QObject*>(r.Check1), static_cast<QObject*>(r.Label3),
                       static_cast<QObject*>(r.Text1)}) {
        o->setProperty(kRowProperty, i);
        o->installEventFilter(this);
    }
    // The lambdas capture the index; the widgets that emit these signals are deleted together with
    // their row in clearsetup, before the index can name another row.
    connect(r.Check1, &QCheckBox::toggled, this, [this, i] { rowTicked(i); });
    connect(r.Text1, &QLineEdit::textChanged, this, [this, i] { rowTextChanged(i); });
    // The misc row stops here: it has no choice button and no swatch.
    if (i == 0)
        return;
    // The row's kind is read here, so settag must set it before drawsetup builds the row.
    if (r.kind != RowKind::Text) {
        r.choice = new QPushButton(QStringLiteral("..."), host);
        r.choice->setObjectName(QStringLiteral("choice_") + n);
        // A click must not take the focus: the open popup closes when the
        // focus leaves it, and this click decides itself whether it closes.
        r.choice->setFocusPolicy(Qt::NoFocus);
        connect(r.choice, &QPushButton::clicked, this, [this, i] { openChoice(i); });
    }
    if (r.kind == RowKind::Colour)
        r.Label7 = newSwatch(host, QStringLiteral("Label7_") + n);
}

int TagPalette::nameLeft() const
{
    // Before the first layoutRow fixes m_checkWidth, the misc row's check box is measured. The
    // name starts 2 px right of the check box and never before 15 px.
    const int check = m_checkWidth > 0 ? m_checkWidth : std::max(195 / kTwips, m_rows.front().Check1->sizeHint().width());
    return std::max(225 / kTwips, check + 2);
}

int TagPalette::equalsWidth(const Row& r) const
{
    // At least 12 px, or the equals text plus its margins and 2 px.
    return std::max(180 / kTwips,
                    r.Label15->fontMetrics().horizontalAdvance(r.Label15->text()) + 2 * r.Label15->margin() + 2);
}

int TagPalette::choiceWidth(const Row& r) const
{
    return std::max(255 / kTwips, r.Label15->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 8);
}

int TagPalette::swatchWidth() const
{
    return std::max(195 / kTwips, rowPitch() - 1);
}

// The designed box of a text row, and in any font room for a value such
// as "text/javascript" or "#FFFFFF" with the text beside it in view.
int TagPalette::valueBoxWidth() const
{
    // 1775 twips is 118 px; sixteen average characters win when the font is wider.
    return std::max(1775 / kTwips, 16 * attributes->fontMetrics().averageCharWidth());
}

void TagPalette::layoutRow(int i)
{
    Row& r = m_rows[size_t(i)];
    const int pitch = rowPitch();
    const int h = pitch - 1;
    const int width = attributes->width();
    // Each row box stands at i times the pitch: with a pitch of 17 px row 3 sits at y 51. The row
    // host sits at 0, 0, so rows in the host and the misc row share coordinates.
    r.box->setGeometry(0, i * pitch, width, pitch);
    const int top = 0;
    // The first row laid out fixes the check box width for every later row.
    if (m_checkWidth == 0)
        m_checkWidth = std::max(195 / kTwips, r.Check1->sizeHint().width());
    const int left = nameLeft();
    r.Check1->setGeometry(0, top, m_checkWidth, h);
    r.Label3->setGeometry(left, top, m_nameWidth, h);
    const int equalsLeft = left + m_nameWidth + 2;
    const int equals = equalsWidth(r);
    r.Label15->setGeometry(equalsLeft, top, equals, h);
    int boxLeft = equalsLeft + equals + 2;
    if (r.Label7) {
        // The swatch stands 2 px after the equals text, and the value box starts 6 px after the
        // swatch.
        r.Label7->setGeometry(boxLeft + 2, top, swatchWidth(), h);
        boxLeft += swatchWidth() + 6;
    }
    int boxRight = width - 2;
    // The choice button hugs the right edge, 2 px in, and the value box fills the space up to it.
    if (r.choice) {
        const int bw = choiceWidth(r);
        boxRight = width - bw - 2;
        r.choice->setGeometry(boxRight, top, bw, h);
    }
    // In a very narrow area the value box shrinks to zero width rather than a negative one.
    r.Text1->setGeometry(boxLeft, top, std::max(0, boxRight - boxLeft), h);
}

QSize TagPalette::minimumSizeHint() const
{
    // The widest row: a colour row, with swatch and button, of the widest
    // equals text shown.
    int equals = 0;
    // Only the rows shown count, up to m_attrs, and never past the rows that exist.
    for (int i = 0; i <= m_attrs && i < rowCount(); ++i)
        equals = std::max(equals, equalsWidth(m_rows[size_t(i)]));
    // The same pieces as layoutRow, taken as a colour row with a choice button and a name column
    // of at least its designed 97 px.
    const int row = nameLeft() + std::max(1455 / kTwips, m_nameWidth) + 2 + equals + 2 + swatchWidth() + 6
                  + valueBoxWidth() + choiceWidth(m_rows.front()) + 4;
    // Plus the scroll bar's 15 px and 4 px of margin.
    const int area = row + 225 / kTwips + 4;
    const int tagLine = cmbotags->minimumSizeHint().width() + designedButtonWidth(cmdwizard);
    int buttons = designedButtonWidth(cmdHelp);
    for (const QPushButton* button : {Command3, Command2, Command1})
        buttons += designedButtonWidth(button);
    const int pane = designedButtonWidth(cmdHide) + designedButtonWidth(cmdMore) + 8;
    const int width = std::max({area, tagLine, buttons, pane});

    // The tag list, a few rows, the open description pane and the buttons.
    const FixedHeights fixed = fixedHeights(true);
    // Room for four attribute rows below the tag list.
    const int height = fixed.areaTop + 4 * rowPitch() + fixed.pane + 4 + fixed.buttonRow + 2;
    return QSize(width, height);
}

TagPalette::FixedHeights TagPalette::fixedHeights(bool paneOpen) const
{
    FixedHeights h{};
    // Below the tag list, which stands 60 twips from the top.
    h.areaTop = std::max(420 / kTwips, 60 / kTwips + cmbotags->sizeHint().height() + 4);
    h.paneButton = std::max(255 / kTwips, cmdHide->sizeHint().height());
    // An open pane is at least 66 px, or its button plus two lines of text; a closed pane is only
    // as tall as its button.
    h.pane = paneOpen ? std::max(1000 / kTwips, h.paneButton + 2 * Label2->fontMetrics().height() + 4) : h.paneButton;
    h.buttonRow = std::max(Command3->sizeHint().height(), 21);
    return h;
}

int TagPalette::designedButtonWidth(const QPushButton* button) const
{
    // Designed widths in twips per button; any other button, such as cmdHelp or cmdMore, gets 675
    // twips (45 px).
    const int designed = button == cmdwizard  ? 915
                         : button == Command3 ? 720
                         : button == Command2 ? 960
                         : button == Command1 ? 900
                         : button == cmdHide  ? 855
                                              : 675; // cmdHelp, cmdMore
    return buttonWidth(button, designed);
}

QSize TagPalette::sizeHint() const
{
    // Each dimension is the designed size or the minimum size, whichever is larger.
    return minimumSizeHint().expandedTo(QSize(3945 / kTwips, 4830 / kTwips));
}

void TagPalette::setRowNameColours(int i, bool selected)
{
    // An index outside the rows is ignored.
    if (i < 0 || i >= rowCount())
        return;
    QLabel* label = m_rows[size_t(i)].Label3;
    const bool ticked = m_rows[size_t(i)].Check1->isChecked();
    const QPalette app = QApplication::palette();
    QPalette p = label->palette();
    // Selected: dark green for a ticked row, the highlight colour otherwise. Unselected: bright
    // green with black text for a ticked row, the base colours otherwise.
    if (selected) {
        p.setColor(QPalette::Window, ticked ? QColor(0, 64, 0) : app.color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, app.color(QPalette::HighlightedText));
    } else {
        p.setColor(QPalette::Window, ticked ? QColor(0, 255, 0) : app.color(QPalette::Base));
        p.setColor(QPalette::WindowText, ticked ? QColor(Qt::black) : app.color(QPalette::Text));
    }
    label->setPalette(p);
}

void TagPalette::rowTextChanged(int i)
{
    Row& r = m_rows[size_t(i)];
    const QString text = r.Text1->text();
    // Typing ticks the row and clearing the text unticks it; a change of the tick emits toggled,
    // and rowTicked then selects the row.
    r.Check1->setChecked(!text.isEmpty());
    // The text is copied because vbcolorfromhex strips a '#' from what it is given; the misc row
    // has no swatch and is skipped.
    if (r.kind == RowKind::Colour && i > 0 && !text.isEmpty()) {
        QString code = text;
        vbcolorfromhex(code, i);
    }
}

void TagPalette::rowTicked(int i)
{
    // Any change of the tick, by click or by typing, selects the row and puts the focus in its
    // value box.
    goclick(i);
    focusValue(i);
}

void TagPalette::focusValue(int i)
{
    if (i >= 0 && i < rowCount() && m_rows[size_t(i)].Text1->isVisible())
        m_rows[size_t(i)].Text1->setFocus();
}

void TagPalette::settag()
{
    // A tag without attribute records still shows the misc row: it is where
    // an edited tag's attributes go, and where the user types extra ones.
    clearsetup();
    m_lastclick = -1;
    m_edited.reset();
    const QString text = cmbotags->currentText();
    // "<A>" gives "A"; text shorter than two characters gives no name, and the area shrinks to
    // nothing.
    const QString tagName = text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    std::vector<AttributeRecord> records;
    if (m_db.isOpen() && !tagName.isEmpty())
        records = m_db.attributes(tagName, TagDatabase::AttributeOrder::ByName);
    // value gives an empty description for index -1, when no tag is chosen.
    const QString description = m_tagdesc.value(cmbotags->currentIndex());
    Label1->setText(text);
    Label2->setText(description);
    cmbotags->setToolTip(description);
    if (tagName.isEmpty()) {
        attributes->resize(attributes->width(), 0);
        attributesResized();
        return;
    }
    // Record k goes to row k + 1; row 0 keeps its widgets.
    m_rows.resize(records.size() + 1);
    for (size_t k = 0; k < records.size(); ++k) {
        const AttributeRecord& a = records[k];
        Row& r = m_rows[k + 1];
        r.name = tagCase(a.attribute);
        r.description = a.description.value_or(QStringLiteral("Description not available"));
        r.equals = a.equals.value_or(QString());
        r.quote.reset();
        r.typeCode = a.typeCode;
        // The type value is kept only when there is a type code.
        r.typeValue = a.typeCode ? a.typeValue.value_or(QString()) : QString();
        r.kind = rowKindOf(a.typeCode);
    }
    drawsetup();
}

void TagPalette::clearsetup()
{
    // The host is hidden and then deleted, which drops every widget of rows 1 and on in one pass;
    // resizing m_rows right after removes the entries whose widgets are gone.
    if (m_rowHost)
        m_rowHost->hide();
    delete m_rowHost;
    m_rowHost = nullptr;
    m_rows.resize(1);
    colourpicker->hide();
    picklist->hide();
    Row& misc = m_rows[0];
    // The misc row loses any selection colour.
    setRowNameColours(0, false);
    {
        // Unticking here selects nothing: the next fill starts without a selection.
        const QSignalBlocker quiet(misc.Check1);
        misc.Check1->setChecked(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(misc.Label3), static_cast<QWidget*>(misc.Check1),
                       static_cast<QWidget*>(misc.Text1), static_cast<QWidget*>(misc.Label15)})
        w->hide();
    m_attrs = 0;
}

void TagPalette::drawsetup()
{
    // The misc row is not counted.
    const int count = rowCount() - 1;
    // Rows are made while the box is hidden, so that each is not shown on its own.
    const bool wasVisible = attributes->isVisibleTo(Picture2);
    attributes->hide();
    Row& misc = m_rows[0];
    for (QWidget* w : {static_cast<QWidget*>(misc.Label3), static_cast<QWidget*>(misc.Check1),
                       static_cast<QWidget*>(misc.Text1), static_cast<QWidget*>(misc.Label15)})
        w->show();

    const QFontMetrics fm = attributes->fontMetrics();
    int widest = fm.horizontalAdvance(kMiscName);
    for (int i = 1; i <= count; ++i) {
        buildRowWidgets(i);
        Row& r = m_rows[size_t(i)];
        // Signals are blocked so the fresh rows start unticked without running rowTicked.
        const QSignalBlocker quiet(r.Check1);
        r.Check1->setChecked(false);
        r.Label3->setText(r.name);
        r.Label15->setText(r.equals);
        setRowNameColours(i, false);
        r.Label3->setToolTip(r.name + QLatin1Char(':') + r.description);
        r.Check1->setToolTip(r.description);
        widest = std::max(widest, fm.horizontalAdvance(r.name));
    }
    // The name column is as designed, wider when the names need it; the
    // palette then asks for the room its value boxes need beside it.
    const int designed = 1455 / kTwips;
    // For example a designed 97 px against a widest name of 120 px gives 124 px. updateGeometry
    // runs only on a change, since minimumSizeHint depends on this width.
    const int nameWidth = std::max(designed, widest + 4);
    if (nameWidth != m_nameWidth) {
        m_nameWidth = nameWidth;
        updateGeometry();
    }
    m_attrs = count;
    // One pitch per attribute, one for the misc row and 2 px: five attributes at a pitch of 17 px
    // give 104 px.
    attributes->resize(attributes->width(), count * rowPitch() + rowPitch() + 2);
    attributesResized();
    // Rows are laid out after the name width and the area height are set.
    for (int i = 0; i <= count; ++i)
        layoutRow(i);
    if (m_rowHost)
        m_rowHost->show();
    if (wasVisible)
        attributes->show();
}

void TagPalette::goclick(int itm)
{
    // An index outside the rows shows a message and changes nothing.
    if (itm < 0 || itm >= rowCount()) {
        DialogSeam::message(QStringLiteral("Go Click Error 9"));
        return;
    }
    // The previous selection loses its colour before the new row takes it.
    if (m_lastclick != -1)
        setRowNameColours(m_lastclick, false);
    m_curindex = itm;
    m_lastclick = itm;
    setRowNameColours(itm, true);
    const Row& r = m_rows[size_t(itm)];
    Label1->setText(r.name);
    Label2->setText(r.description);
    Label2->setToolTip(r.description);

    // The area scrolls by one pitch at most per call. With a pitch of 17 px and an area 100 px
    // high, a row at y 80 lies past 100 - 23 = 77 and scrolls down 17 px, capped at the maximum;
    // the row's place is then read again, and a row above the top scrolls up one pitch, floored at
    // 0.
    const int pitch = rowPitch();
    int y = attributes->y() + itm * pitch;
    if (y > Picture2->height() - (pitch + 6))
        setScroll(VScroll1->value() + pitch < VScroll1->maximum() ? VScroll1->value() + pitch : VScroll1->maximum());
    y = attributes->y() + itm * pitch;
    if (y < 0)
        setScroll(VScroll1->value() - pitch > 0 ? VScroll1->value() - pitch : 0);
}

void TagPalette::setScroll(int value)
{
    VScroll1->setValue(value);
    // The area moves here as well, since setValue emits no valueChanged when the value stays the
    // same.
    attributes->move(0, -VScroll1->value());
}

QString TagPalette::attributeText(const Row& r) const
{
    // An empty value writes the name alone.
    QString t = tagCase(r.name);
    const QString value = r.Text1->text();
    if (value.isEmpty())
        return t;
    const QString trimmed = withoutOuterBlanks(value);
    // An equals text ending in a quote has that quote cut off, and the value goes in the row's
    // quote, double when none is set; a null quote set from an unquoted value writes it bare if it
    // needs no quotes.
    if (r.equals.endsWith(QLatin1Char('"')))
        t += r.equals.chopped(1) + inQuote(r.quote.value_or(QLatin1Char('"')), trimmed);
    else if (r.equals.endsWith(QLatin1Char('=')))
        t += r.equals + (r.quote && !isQuotedValue(trimmed) ? inQuote(*r.quote, trimmed) : attributeValue(trimmed));
    else
        t += r.equals + withoutOuterBlanks(value);
    return t;
}

QString TagPalette::editedTagText() const
{
    // Called only while m_edited holds a value; consthtml checks it first.
    const EditedTag& edited = *m_edited;
    const ParsedTag& tag = edited.tag;
    TagEdit edit;
    // What the user wrote anew takes the document's line ending; what the
    // tag held keeps its bytes.
    const DocumentWindow* document = activeDocument();
    // Only text the user wrote anew is converted to the document's line ending; what the tag held
    // keeps its own bytes.
    auto asWritten = [&](const QString& text) {
        return document ? TextCodec::convertLineEndings(text, document->txtTextNew->lineEnding()) : text;
    };
    const QString text = cmbotags->currentText();
    const QString chosen = text.mid(1, text.size() - 2);
    // The tag's name is rewritten only when the chosen tag differs from it by more than letter
    // case.
    if (chosen.compare(tag.name(), Qt::CaseInsensitive) != 0)
        edit.name = tagCase(chosen);
    // A row is unchanged while it is ticked and its text equals what fillEditedTag put in it.
    auto unchanged = [&](int j) {
        const Row& r = m_rows[size_t(j)];
        return r.Check1->isChecked() && r.Text1->text() == edited.filled[size_t(j)];
    };
    // A changed attribute is written once, where it first stood; the misc
    // row's changed text goes after the others.
    std::vector<bool> written(size_t(m_attrs) + 1, false);
    for (qsizetype i = 1; i < tag.names.size(); ++i) {
        const QList<int> rows = edited.rowsOf[size_t(i)];
        std::optional<QString> change;
        // An attribute without a row lives in the misc row: when the misc row changed, it gets an
        // empty change and is taken out, and the whole misc text is appended at the end. An
        // attribute with rows changes when any of its rows changed, and takes the text of its
        // first ticked row not yet written, or an empty change when none is ticked.
        if (rows.isEmpty() ? !unchanged(0) : !std::all_of(rows.cbegin(), rows.cend(), unchanged)) {
            change = QString();
            for (int j : rows) {
                if (m_rows[size_t(j)].Check1->isChecked() && !written[size_t(j)]) {
                    change = asWritten(attributeText(m_rows[size_t(j)]));
                    break;
                }
            }
            for (int j : rows)
                written[size_t(j)] = true;
        }
        // One entry per attribute from index 1 on, so the edit's attributes line up with the tag's
        // names; no value means the attribute is left as it was.
        edit.attributes.push_back(change);
    }
    // Rows ticked now that were not ticked at the fill are new attributes, appended in row order.
    for (int j = 1; j <= m_attrs; ++j) {
        if (m_rows[size_t(j)].Check1->isChecked() && !edited.ticked[size_t(j)])
            edit.added.append(asWritten(attributeText(m_rows[size_t(j)])));
    }
    // Changed misc text is written whole after the other attributes.
    const Row& misc = m_rows[0];
    if (!unchanged(0) && misc.Check1->isChecked() && !misc.Text1->text().isEmpty())
        edit.added.append(asWritten(misc.Text1->text()));
    return rewriteTag(tag, edit);
}

void TagPalette::consthtml()
{
    const QString text = cmbotags->currentText();
    // With no tag chosen m_curhtmlstr keeps its last value.
    if (text.isEmpty())
        return;
    if (m_edited) {
        m_curhtmlstr = editedTagText();
        return;
    }
    // "<IMG>" is cut to "<IMG", the ticked rows follow in row order, each after a space, then the
    // misc text, then ">": rows giving SRC="a.gif" and ALT make <IMG SRC="a.gif" ALT>.
    QString t = tagCase(text.chopped(1));
    for (int i = 1; i <= m_attrs; ++i) {
        const Row& r = m_rows[size_t(i)];
        if (r.Check1->isChecked())
            t += QLatin1Char(' ') + attributeText(r);
    }
    if (m_rows[0].Check1->isChecked())
        t += QLatin1Char(' ') + m_rows[0].Text1->text();
    m_curhtmlstr = t + QLatin1Char('>');
}

void TagPalette::goFill()
{
    // The timer is stopped so a call made straight to goFill does not run a second fill.
    Timer1->stop();
    // A new tag starts with the area scrolled to the top.
    attributes->move(0, 0);
    VScroll1->setValue(0);
    settag();
    // Edit mode is set outside; fillEditedTag clears it, so the next fill is a plain one.
    if (editTagMode())
        fillEditedTag();
    Form_Resize();
}

void TagPalette::fillEditedTag()
{
    // The area is hidden while it fills, and the mode is cleared before any row is touched.
    attributes->hide();
    Picture2->hide();
    setEditTagMode(false);
    const DocumentEdit* live = liveEdit();
    // A live edit's parsed tag wins over the stored edited tag.
    const ParsedTag& tag = live ? live->parsed : editedTag();
    // Rows by upper-case name, so that a tag of many attributes fills in one pass.
    QHash<QString, QList<int>> rowsByName;
    rowsByName.reserve(m_attrs);
    for (int j = 1; j <= m_attrs; ++j)
        rowsByName[m_rows[size_t(j)].name.toUpper()].append(j);
    // A value the user types anew takes the quote the tag's values use;
    // in a tag without values, the row's own.
    const std::optional<QChar> tagQuote = quoteOfTag(tag);
    for (int j = 1; j <= m_attrs; ++j) {
        Row& r = m_rows[size_t(j)];
        // Every row that writes a quote or a lone "=" takes the tag's quote first; rows whose
        // attribute the tag holds take the value's own quote below.
        if (r.equals.endsWith(QLatin1Char('"')) || r.equals.endsWith(QLatin1Char('=')))
            r.quote = tagQuote;
    }
    QString misc;
    // rowsOf gets one empty list per name; found names fill theirs below.
    EditedTag edited{tag, std::vector<QList<int>>(size_t(tag.names.size())), {}, {}};
    for (qsizetype i = 1; i < tag.names.size(); ++i) {
        const QString& name = tag.names.at(i);
        const QString value = tag.values.value(i);
        const auto found = rowsByName.constFind(name.toUpper());
        if (found != rowsByName.cend())
            edited.rowsOf[size_t(i)] = *found;
        // An attribute with no row goes into the misc text, its value passed through
        // attributeValue.
        if (found == rowsByName.cend()) {
            misc += QLatin1Char(' ') + name;
            if (!value.isEmpty())
                misc += QLatin1Char('=') + attributeValue(value);
            continue;
        }
        for (int j : *found) {
            Row& r = m_rows[size_t(j)];
            // A value retyped keeps the quote it stood in. A row that
            // writes quotes itself shows the value inside them; a row of a
            // lone "=" shows them, and writes a value typed in quotes as typed.
            const QChar quote = writtenQuote(value);
            const bool rowQuotes = r.equals.endsWith(QLatin1Char('"'));
            if (rowQuotes || r.equals.endsWith(QLatin1Char('=')))
                r.quote = quote;
            r.Text1->setText(rowQuotes && !quote.isNull() ? withoutOuterBlanks(value.mid(1, value.size() - 2)) : value);
            // Signals are live: setting the text and the tick runs rowTextChanged and rowTicked,
            // so each filled row is selected in turn; with the area hidden, focusValue moves no
            // focus.
            r.Check1->setChecked(true);
        }
    }
    // The misc row's text may be what it held before: the tick follows the
    // text set here, not a change of it.
    const QString miscText = withoutOuterBlanks(misc);
    m_rows[0].Text1->setText(miscText);
    m_rows[0].Check1->setChecked(!miscText.isEmpty());
    // The text and tick of every row, the misc row included, are kept so editedTagText can tell
    // which rows changed.
    for (const Row& r : m_rows) {
        edited.filled.push_back(r.Text1->text());
        edited.ticked.push_back(r.Check1->isChecked());
    }
    m_edited = std::move(edited);
    Picture2->show();
    attributes->show();
}

void TagPalette::bringTabToFront()
{
    // The ancestors are walked upwards; the first tab widget with a page holding this palette
    // shows that page.
    for (QWidget* a = parentWidget(); a; a = a->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(a);
        if (!tabs)
            continue;
        for (int k = 0; k < tabs->count(); ++k) {
            QWidget* page = tabs->widget(k);
            if (page && page->isAncestorOf(this)) {
                tabs->setCurrentIndex(k);
                return;
            }
        }
    }
}

void TagPalette::vbcolorfromhex(QString& hxcolor, int indnum)
{
    // A '#' is stripped from the caller's string; text of the wrong length paints the swatch with
    // 0.
    const Colour colour = colourFromHex(hxcolor);
    setRowColour(indnum, colour);
}

void TagPalette::setRowColour(int i, Colour colour)
{
    // An index outside the rows is ignored; for a row without a swatch, paintSwatch leaves the
    // null Label7 alone and only the stored colour changes.
    if (i < 0 || i >= rowCount())
        return;
    Row& r = m_rows[size_t(i)];
    r.swatch = colour;
    paintSwatch(r.Label7, colour);
}

// ---------------------------------------------------------------- layout

void TagPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout depends on the current size, so each resize lays out the whole form again.
    Form_Resize();
}

void TagPalette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form is laid out again when shown, so options changed while it was hidden take effect.
    Form_Resize();
}

void TagPalette::Form_Resize()
{
    Picture1->setGeometry(0, 0, width(), height());
    Picture1_Resize();
}

void TagPalette::Picture1_Resize()
{
    // The option is cached here; the options store's changed handler compares against this copy.
    m_showDescription = optionsStore().options().showDescription;
    const int w = Picture1->width();
    const int h = Picture1->height();

    cmdHide->setText(m_showDescription ? QStringLiteral("Hide <<") : QStringLiteral("Show >>"));
    const FixedHeights fixed = fixedHeights(m_showDescription);
    const int wizardWidth = designedButtonWidth(cmdwizard);
    const int comboHeight = cmbotags->sizeHint().height();
    // The combo stands 4 px from the top, with the wizard button at its right.
    cmbotags->setGeometry(0, 60 / kTwips, std::max(0, w - wizardWidth), comboHeight);
    cmdwizard->setGeometry(w - wizardWidth, 60 / kTwips, wizardWidth, comboHeight);

    // The button row at the bottom; each button as designed or as its text needs.
    const int buttonHeight = fixed.buttonRow;
    // The button row stands 2 px above the bottom edge.
    Picture4->setGeometry(0, std::max(0, h - buttonHeight - 2), w, buttonHeight);
    int x = 0;
    for (QPushButton* button : {Command3, Command2, Command1}) {
        const int bw = designedButtonWidth(button);
        button->setGeometry(x, 0, bw, buttonHeight);
        x += bw;
    }
    const int helpWidth = designedButtonWidth(cmdHelp);
    // The help button is aligned right but never moves left over the other buttons.
    cmdHelp->setGeometry(std::max(x, w - helpWidth), 0, helpWidth, buttonHeight);

    // The description pane above it, open or closed.
    const int paneButtonHeight = fixed.paneButton;
    const int paneHeight = fixed.pane;
    QPalette pane = Picture3->palette();
    // An open pane is pale yellow with black text; a closed one takes the button colours and hides
    // both labels.
    const QColor paneColour = m_showDescription ? QColor(255, 255, 192) : QApplication::palette().color(QPalette::Button);
    pane.setColor(QPalette::Window, paneColour);
    Picture3->setPalette(pane);
    for (QLabel* l : {Label1, Label2}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, m_showDescription ? QColor(Qt::black) : QApplication::palette().color(QPalette::ButtonText));
        l->setPalette(p);
    }
    Label1->setVisible(m_showDescription);
    Label2->setVisible(m_showDescription);
    // The pane sits 4 px above the button row.
    const int paneTop = std::max(0, Picture4->y() - 4 - paneHeight);
    Picture3->setGeometry(0, paneTop, w, paneHeight);
    const int hideWidth = designedButtonWidth(cmdHide);
    const int moreWidth = designedButtonWidth(cmdMore);
    cmdHide->setGeometry(w - hideWidth, 0, hideWidth, paneButtonHeight);
    cmdMore->setGeometry(w - hideWidth - moreWidth, 0, moreWidth, paneButtonHeight);
    Label1->setGeometry(4, 2, std::max(0, w - hideWidth - moreWidth - 6), paneButtonHeight - 2);
    Label2->setGeometry(4, paneButtonHeight + 1, std::max(0, w - 8), std::max(0, paneHeight - paneButtonHeight - 2));

    // The attribute area between the tag list and the pane.
    const int areaTop = fixed.areaTop;
    // The attribute area fills the space between the tag list and the pane.
    Picture2->setGeometry(0, areaTop, w, std::max(0, paneTop - areaTop));
    const int barWidth = 225 / kTwips;
    // The bar is 15 px wide and 4 px in from the right; the area takes the width to its left.
    const int barLeft = std::max(0, Picture2->width() - barWidth - 4);
    VScroll1->setGeometry(barLeft, 0, barWidth, Picture2->height() > 4 ? Picture2->height() - 4 : Picture2->height());
    // 120 twips (8 px) a step and 300 twips (20 px) a page.
    VScroll1->setSingleStep(120 / kTwips);
    VScroll1->setPageStep(300 / kTwips);
    // Rows are laid out again only when the width changes; a width of zero for the bar's position
    // leaves the area as it is.
    if (barLeft > 0 && attributes->width() != barLeft) {
        attributes->resize(barLeft, attributes->height());
        for (int i = 0; i <= m_attrs && i < rowCount(); ++i)
            layoutRow(i);
    }
    attributesResized();
}

void TagPalette::attributesResized()
{
    // An area 200 px tall in a space of 150 px gives a maximum of 54; the bar is enabled once the
    // area is at least as tall as its space.
    const int overflow = attributes->height() - Picture2->height() + 4;
    VScroll1->setEnabled(attributes->height() >= Picture2->height());
    VScroll1->setMaximum(std::max(0, overflow));
}

// ---------------------------------------------------------------- events

int TagPalette::rowOf(QObject* control) const
{
    // -1 for any control without the row property.
    const QVariant v = control->property(kRowProperty);
    return v.isValid() ? v.toInt() : -1;
}

bool TagPalette::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A printable key chooses a tag by its first letter and is consumed; any other key goes on to
    // the combo.
    if (watched == cmbotags && type == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            typeAhead(typed.left(1));
            return true;
        }
        return false;
    }
    if (watched == attributes && type == QEvent::Resize) {
        // The row host follows the area's size.
        if (m_rowHost)
            m_rowHost->resize(attributes->size());
        attributesResized();
        return false;
    }
    if ((watched == Command1 || watched == Command2 || watched == Command3)
        && (type == QEvent::Enter || type == QEvent::ToolTip)) {
        // The tag is built on hover, so the tool tip shows what the button would write now.
        consthtml();
        static_cast<QWidget*>(watched)->setToolTip(m_curhtmlstr);
        return false;
    }
    // While btnmore has the focus, m_lastcolr is 0; a press opens the further colours and is
    // consumed.
    if (watched == btnmore) {
        if (type == QEvent::FocusIn) {
            m_lastcolr = 0;
        } else if (type == QEvent::FocusOut) {
            // Only "More"'s own window may take the focus and leave the
            // popup open; any other window or control closes it.
            if (!m_choosingMore) {
                for (QLabel* s : m_swatches)
                    s->setFrameShape(QFrame::Box);
                colourpicker->hide();
            }
        } else if (type == QEvent::Enter) {
            showRowColourInPreview();
        } else if (type == QEvent::MouseButtonPress) {
            moreColours();
            return true;
        }
        return false;
    }
    if (watched == List5 && type == QEvent::FocusOut) {
        picklist->hide();
        return false;
    }
    // Swatches carry their index in the "twSwatch" property: hovering over one previews it and a
    // press picks it.
    const QVariant swatch = watched->property("twSwatch");
    if (swatch.isValid()) {
        if (type == QEvent::Enter)
            hoverSwatch(swatch.toInt());
        else if (type == QEvent::MouseButtonPress)
            pickSwatch(swatch.toInt());
        return false;
    }

    const int i = rowOf(watched);
    // A control that is not part of a row goes to the base filter.
    if (i < 0 || i >= rowCount())
        return QWidget::eventFilter(watched, event);
    Row& r = m_rows[size_t(i)];
    if (watched == r.Label3) {
        // A press on the name selects the row and focuses its value; a double-click flips the
        // tick.
        if (type == QEvent::MouseButtonPress) {
            goclick(i);
            focusValue(i);
        } else if (type == QEvent::MouseButtonDblClick) {
            r.Check1->setChecked(!r.Check1->isChecked());
        }
    } else if (watched == r.Text1) {
        if (type == QEvent::MouseButtonPress) {
            goclick(i);
        } else if (type == QEvent::MouseButtonDblClick) {
            // A double-click on the value opens the editing dialog, and the event is consumed.
            editMore(i);
            return true;
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Tab, Return, Enter and Down go to the next row until the last one; from the misc row
            // they go to row 1.
            const bool next = key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
            if (next && i < m_attrs) {
                goclick(i + 1);
                focusValue(i + 1);
                // Tab would otherwise move the focus once more.
                return key == Qt::Key_Tab;
            }
            // Up goes back one row, reaching the misc row from row 1.
            if (key == Qt::Key_Up && i > 0) {
                goclick(i - 1);
                focusValue(i - 1);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TagPalette::typeAhead(const QString& typed)
{
    const QString wanted = QLatin1Char('<') + tagCase(typed);
    for (int i = 0; i < cmbotags->count(); ++i) {
        // The first item whose first two characters, through tagCase, equal "<" and the typed
        // letter through tagCase is chosen, in list order.
        if (tagCase(cmbotags->itemText(i).left(2)) == wanted) {
            cmbotags->setCurrentIndex(i);
            armFill();
            return;
        }
    }
}

void TagPalette::editMore(int i)
{
    const QString result = showEditMore(m_rows[size_t(i)].Text1->text(), window());
    // The row count is checked again because the rows can be rebuilt while the dialog is open.
    if (result != kEditMoreCancel && i < rowCount())
        m_rows[size_t(i)].Text1->setText(result);
}

void TagPalette::toDoc()
{
    consthtml();
    dropLeftSelections();
    // With no document open, or no tag chosen yet, nothing is written and a beep sounds.
    if (!activeDocument() || m_awaitingChoice) {
        QApplication::beep();
        return;
    }
    // The rows of an edit go over the tag they were read from, wherever the
    // caret stands now; a tag given back keeps the line breaks it held.
    DocumentEdit* edit = m_edited ? liveEdit() : nullptr;
    if (edit && edit->place)
        edit->place->select();
    {
        const QScopedValueRollback writing(m_writingEdit, true);
        replaceSelectionWithResult(m_curhtmlstr, m_edited ? LineBreaks::AsGiven : LineBreaks::Converted);
    }
    if (edit && edit->place)
        edit->place->reseat();
    // The toolbox is closed through the command when the option asks for it.
    if (optionsStore().options().closeToolbox)
        editorHost().runCommand(QStringLiteral("TOOLBOX|OFF"));
}

void TagPalette::preview()
{
    consthtml();
    // A copy goes to the callback, so the callback's changes to it never reach m_curhtmlstr.
    QString text = m_curhtmlstr;
    if (const auto& show = tagPalettePreview())
        show(text);
}

void TagPalette::toClipboard()
{
    consthtml();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_curhtmlstr);
}

void TagPalette::toggleDescription()
{
    // The option is flipped in the store and in the settings, then the pane is laid out to match.
    const bool show = !optionsStore().options().showDescription;
    optionsStore().update([show](Options& o) { o.showDescription = show; });
    Settings::set(programFacts().strREGENTRY, keys::secOptions, keys::showDescription, show);
    Picture1_Resize();
}

void TagPalette::showTagHelp()
{
    const QString text = cmbotags->currentText();
    // Nothing happens unless the text has at least the two brackets around a name.
    if (text.size() < 2)
        return;
    editorHost().openHelpPage(text.mid(1, text.size() - 2));
}

QWidget* makeTagPalette(QWidget* parent)
{
    return new TagPalette(parent);
}

} // namespace tw
