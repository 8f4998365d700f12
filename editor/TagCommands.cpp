/*
 * Serves the commands that act on the tag around the caret and on the case of every tag, and keeps
 * the tag database's rows in memory for fast lookups. held() reads the rows once, with a
 * lowercase, stably sorted index beside them, so exact and prefix searches are binary searches.
 * Match Tag finds the partner tag by walking the page with TagWalk, and Check Tag shows a dialog
 * that marks each attribute as known or not. The edit-tag flag, the last parsed tag, the palette
 * callback and the table are function-local statics that every caller shares. Commands first use
 * selectCurrentTag so that the selection is one whole tag.
 */
#include "editor/TagCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/LineMap.h"
#include "editor/SourceView.h"
#include "editor/TabStopDelegate.h"
#include "editor/TagCompletion.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/TagCase.h"
#include "model/TagWalk.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"

#include <QColor>
#include <QFontMetricsF>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace tw {

namespace {
// Used both as the help context opened by btnHelp and, in helpIdMode, as the number shown in that
// button's caption.
constexpr int kCheckTagHelpPage = 190;
// The check-tag list's tab stops, in dialog units: value, then verdict.
constexpr int kNameStop = 90;
// Also sets the list's minimum width in the dialog's constructor, so moving this stop changes the
// dialog's width too.
constexpr int kVerdictStop = 230;

// A function-local static: it is created on first call and the same flag is shared by every caller
// for the life of the program.
bool& editTagModeFlag()
{
    static bool on = false;
    return on;
}

// Overwritten by every goEditTag call, even when the tag turns out to be a closing tag that the
// command then refuses.
ParsedTag& editedTagStore()
{
    static ParsedTag parsed;
    return parsed;
}

// An empty std::function until setEditTagInPalette gives one; goEditTag tests it before calling
// and otherwise falls back to the tag table.
EditTagInPalette& editTagInPalette()
{
    static EditTagInPalette edit;
    return edit;
}

// May be null or closed; every reader here checks both before querying.
TagDatabase* database()
{
    return editorHost().tagDatabase();
}

// ---- the tag table held in memory ----------------------------------------
struct HeldTable {
    // The database the rows were read from; held() reloads when the host's current database is a
    // different object.
    const TagDatabase* source = nullptr;
    // Tells an empty table that was read apart from one never read; a default HeldTable has false
    // here, which is how resetTagTable forces a reload.
    bool loaded = false;
    std::vector<TagRecord> rows;      // name order as the database gives it
    // Two names equal but for case both appear here; lower_bound lands on the first of them, which
    // the stable sort made the earlier row.
    std::vector<QString> lowerNames;  // sorted, for prefix searches
    std::vector<std::size_t> rowOf;   // lowerNames[i] is rows[rowOf[i]]
};

// Loads lazily on the first call, after resetTagTable, or when the database pointer changes. A
// database that is missing or closed at load time gives an empty table, kept until one of those
// happens. Pointers from findTagInTable and findFirstTagInTable point into rows and stop being
// valid at the next reload.
HeldTable& held()
{
    static HeldTable table;
    TagDatabase* db = database();
    if (!table.loaded || table.source != db) {
        // Starts from an empty table so rows, lowerNames and rowOf are always rebuilt together and
        // stay the same length.
        table = HeldTable{};
        table.source = db;
        table.loaded = true;
        if (db && db->isOpen())
            table.rows = db->tags();
        // Index permutation sorted by lowercase name. Example: rows "P", "a", "B" give lower "p",
        // "a", "b" and order 1, 2, 0, so lowerNames becomes a, b, p and rowOf becomes 1, 2, 0.
        std::vector<std::size_t> order(table.rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::vector<QString> lower(table.rows.size());
        for (std::size_t i = 0; i < lower.size(); ++i)
            lower[i] = table.rows[i].tagName.toLower();
        // Stable: of two names equal but for case, the earlier row wins.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lower[a] < lower[b]; });
        // Builds the two parallel arrays in sorted order, so lowerNames[i] and rowOf[i] describe
        // the same row.
        for (std::size_t i : order) {
            table.lowerNames.push_back(lower[i]);
            table.rowOf.push_back(i);
        }
    }
    return table;
}

// Rewrites the whole text in the chosen case as one undo step before asking anything. The question
// comes only when that case differs from the stored option. A "No" keeps the rewritten text but
// returns before the caret moves, while "Yes" saves the option and then moves the caret.
void setCaseOfAllTags(bool upper)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    SourceView* view = w->txtTextNew;
    view->setTextAsOneStep(withTagCase(view->text(), upper, view->markupKind()));
    if (optionsStore().capitalTags() != upper) {
        const int answer = upper
            ? DialogSeam::message(QStringLiteral("Use Uppercase HTML from now on ?"), MsgButtons::YesNo,
                                  MsgIcon::Question, QStringLiteral("Uppercase in future"))
            : DialogSeam::message(QStringLiteral("Use Lowercase HTML from now on ?"), MsgButtons::YesNo,
                                  MsgIcon::Question, QStringLiteral("Lowercase in future"));
        if (answer != MsgYes)
            return;
        optionsStore().setCapitalTags(upper);
        optionsStore().save();
    }
    // The caret goes to the start after a text that was replaced as a whole.
    view->moveCaret(0, 0);
}

// ---- matching --------------------------------------------------------------
// A start tag closed by "/>" opens nothing.
bool selfClosing(const TagSpan& span)
{
    // Both conditions are needed: a span that is not closed keeps counting as an opening tag even
    // if a slash was seen.
    return span.closed && span.closingSlash.has_value();
}

bool sameName(QStringView a, QStringView b)
{
    // Tag names are compared without regard to case, so "<P>" matches "</p>".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The tag that matches the one whose "<" stands at tagOpen, among the tags
// a walk of the page meets (none in comments, values, server code or the
// content of a script): for a start tag its end tag, for an end tag its
// start tag, nested elements of the same name closing first.
std::optional<TagSpan> matchingTag(QStringView text, qsizetype tagOpen, MarkupKind kind)
{
    // The walk starts at tagOpen, and its first span must begin exactly there; otherwise no tag
    // starts at that place (for example, it lies inside a comment) and there is no match.
    TagWalk walk(text, tagOpen, kind);
    const std::optional<TagSpan> tag = walk.next();
    if (!tag || tag->open != tagOpen)
        return std::nullopt;
    const QStringView name = elementName(text, *tag);
    // A leading "/" marks an end tag; bare is the name without it. "<>" or "</>" leaves bare empty
    // and gives no match.
    const bool closing = name.startsWith(u'/');
    const QStringView bare = closing ? name.mid(1) : name;
    if (bare.isEmpty())
        return std::nullopt;

    // Forward search: depth counts the nested start tags of the same name that are still open, and
    // an end tag seen at depth 0 is the match. Example: from the first "<div>" in
    // "<div><div></div></div>", the inner start makes depth 1, the first "</div>" tests 1 == 0 and
    // drops depth to 0, and the second tests 0 == 0 and is returned.
    if (!closing) {
        int depth = 0;
        while (const std::optional<TagSpan> span = walk.next()) {
            const QStringView found = elementName(text, *span);
            if (sameName(found, bare)) {
                // A self-closing tag of the same name opens nothing, so it does not raise the
                // depth.
                if (!selfClosing(*span))
                    ++depth;
            } else if (found.startsWith(u'/') && sameName(found.mid(1), bare) && depth-- == 0) {
                return span;
            }
        }
        // The page ended with the element still open.
        return std::nullopt;
    }
    // Read from the page's start: only there is it known whether a "<"
    // before the end tag stands in a comment, a value or a script.
    std::vector<TagSpan> open; // start tags of the name not closed yet
    // Backward search: a stack of the start tags of this name still open; each end tag of the same
    // name pops the innermost one. An end tag met while the stack is empty is ignored.
    TagWalk fromStart(text, 0, kind);
    while (std::optional<TagSpan> span = fromStart.next()) {
        // Once the walk reaches or passes tagOpen, the top of the stack is the innermost start tag
        // still open, which is the partner. If the walk steps over tagOpen because that "<" is not
        // a tag, there is no match.
        if (span->open >= tagOpen)
            return span->open == tagOpen && !open.empty() ? std::optional<TagSpan>(open.back()) : std::nullopt;
        const QStringView found = elementName(text, *span);
        if (sameName(found, bare)) {
            if (!selfClosing(*span))
                open.push_back(std::move(*span));
        } else if (found.startsWith(u'/') && sameName(found.mid(1), bare) && !open.empty()) {
            open.pop_back();
        }
    }
    return std::nullopt;
}

// ---- the check-tag dialog --------------------------------------------------
class CheckTagDialog : public QDialog {
public:
    // Builds every widget first and fills them with load() last; m_tag is a const copy, so the
    // dialog does not depend on the caller's tag.
    CheckTagDialog(const ParsedTag& tag, QWidget* parent)
        : QDialog(parent), m_tag(tag)
    {
        setObjectName(QStringLiteral("frmCheckTag"));
        setWindowTitle(QStringLiteral("Check Tag"));
        setWindowFlags(tw::dialogFrameFlags(tw::DialogBorder::Fixed));

        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        lblDispTag = new QLabel(this);
        lblDispTag->setObjectName(QStringLiteral("lblDispTag"));
        QFont big = lblDispTag->font();
        big.setPointSizeF(13.5);
        lblDispTag->setFont(big);
        lblDispTag->setAutoFillBackground(true);
        cmdHelp = new QPushButton(QStringLiteral("&Tag Help"), this);
        cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
        cmdHelp->setAutoDefault(false);
        top->addWidget(lblDispTag, 1);
        top->addWidget(cmdHelp);
        layout->addLayout(top);

        lblDescription = tipLabel(QStringLiteral("lblDescription"));
        layout->addWidget(lblDescription);
        lstTags = new QListWidget(this);
        lstTags->setObjectName(QStringLiteral("lstTags"));
        // Name, value and verdict in columns whatever the name's length.
        lstTags->setItemDelegate(new TabStopDelegate({kNameStop, kVerdictStop, 20}, false, lstTags));
        // Wide enough to show the verdict at its stop in the font in use.
        const QFontMetricsF metrics(lstTags->font());
        lstTags->setMinimumWidth(qCeil(dialogUnitsToPixels(kVerdictStop, metrics) + metrics.horizontalAdvance(QStringLiteral("??"))
                                       + 2 * metrics.averageCharWidth())
                                 + 2 * lstTags->frameWidth()
                                 + lstTags->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstTags));
        layout->addWidget(lstTags, 1);
        lblAttDescription = tipLabel(QStringLiteral("lblAttDescription"));
        layout->addWidget(lblAttDescription);

        auto* bottom = new QHBoxLayout;
        // In helpIdMode the caption also shows the help page number.
        btnHelp = new QPushButton(programFacts().helpIdMode ? QStringLiteral("&Help %1").arg(kCheckTagHelpPage)
                                               : QStringLiteral("&Help"),
                                  this);
        btnHelp->setObjectName(QStringLiteral("btnHelp"));
        btnHelp->setAutoDefault(false);
        auto* close = new QPushButton(QStringLiteral("&Close"), this);
        close->setObjectName(QStringLiteral("Command1"));
        close->setAutoDefault(false);
        bottom->addWidget(btnHelp);
        bottom->addStretch(1);
        bottom->addWidget(close);
        layout->addLayout(bottom);
        fixDesignedSize(this, 6315, 6405);

        // Opens the page named after the displayed tag text plus ".htm"; load() disables this
        // button when the tag is unknown.
        connect(cmdHelp, &QPushButton::clicked, this,
                [this] { editorHost().openHelpPageModal(lblDispTag->text() + QStringLiteral(".htm")); });
        connect(btnHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kCheckTagHelpPage); });
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        // The first tab-separated field of a clicked line is the attribute name; its description
        // replaces the error summary in the bottom label.
        connect(lstTags, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            lblAttDescription->setText(
                findAttribInfo(item->text().section(QLatin1Char('\t'), 0, 0), m_tag.name()).text);
        });

        // Must come after every widget exists, because load writes into all of them.
        load();
    }

private:
    // A word-wrapped label drawn in the palette's tooltip colours.
    QLabel* tipLabel(const QString& name)
    {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        label->setPalette(p);
        return label;
    }

    // names[0] is the tag itself, so attributes start at index 1, with values parallel by index.
    // errors counts an unknown tag plus each unknown attribute. Example: an unknown tag with one
    // unknown attribute out of two gives "2 Error(s) were found!".
    void load()
    {
        const QString name = m_tag.name();
        lblDispTag->setText(tagCase(name));
        int errors = 0;
        const TagLookup info = findTagInfo(name);
        const bool known = info.found;
        QPalette p = lblDispTag->palette();
        // The tag label is green for a tag in the table and red for one that is not.
        p.setColor(QPalette::Window, known ? QColor(0, 255, 0) : QColor(255, 0, 0));
        // Black reads on both grounds; a dark palette's light text does not.
        p.setColor(QPalette::WindowText, Qt::black);
        lblDispTag->setPalette(p);
        cmdHelp->setEnabled(known);
        if (!known)
            ++errors;
        lblDescription->setText(info.text);
        for (qsizetype i = 1; i < m_tag.names.size(); ++i) {
            const bool ok = findAttribInfo(m_tag.names.at(i), name).found;
            if (!ok)
                ++errors;
            lstTags->addItem(m_tag.names.at(i) + QLatin1Char('\t') + m_tag.values.at(i) + QLatin1Char('\t')
                             + (ok ? QStringLiteral("OK") : QStringLiteral("??")));
        }
        const QString invite =
            QStringLiteral("\n\nClick on any of the attributes in the above list for more information.");
        lblAttDescription->setText(errors == 0 ? QStringLiteral("No Errors were found.") + invite
                                               : QString::number(errors) + QStringLiteral(" Error(s) were found!")
                                                     + invite);
    }

    const ParsedTag m_tag;
    QLabel* lblDispTag = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* lblDescription = nullptr;
    QListWidget* lstTags = nullptr;
    QLabel* lblAttDescription = nullptr;
    QPushButton* btnHelp = nullptr;
};
} // namespace

bool editTagMode()
{
    return editTagModeFlag();
}

void setEditTagMode(bool on)
{
    editTagModeFlag() = on;
}

const ParsedTag& editedTag()
{
    return editedTagStore();
}

// Passing an empty function makes goEditTag decide from the tag table again.
void setEditTagInPalette(EditTagInPalette edit)
{
    editTagInPalette() = std::move(edit);
}


// ---- tag table ---------------------------------------------------------------
const std::vector<TagRecord>& tagTable()
{
    // The first call may load the table from the database.
    return held().rows;
}

// Lowers the key, binary searches the sorted names and requires an exact hit; rowOf maps the hit
// back to its row. Example: "IMG" is looked up as "img".
const TagRecord* findTagInTable(const QString& name)
{
    HeldTable& t = held();
    const QString key = name.toLower();
    auto it = std::lower_bound(t.lowerNames.begin(), t.lowerNames.end(), key);
    if (it == t.lowerNames.end() || *it != key)
        return nullptr;
    return &t.rows[t.rowOf[std::size_t(it - t.lowerNames.begin())]];
}

// lower_bound gives the first name not less than the prefix; if that name begins with the prefix,
// no earlier name can. Example: prefix "ta" among "table" and "tbody" gives "table". An empty
// prefix gives the first tag, or null for an empty table.
const TagRecord* findFirstTagInTable(const QString& prefix)
{
    HeldTable& t = held();
    const QString key = prefix.toLower();
    auto it = std::lower_bound(t.lowerNames.begin(), t.lowerNames.end(), key);
    if (it == t.lowerNames.end() || !it->startsWith(key))
        return nullptr;
    return &t.rows[t.rowOf[std::size_t(it - t.lowerNames.begin())]];
}

// held() may load the table first; the assignment then clears it, and loaded set to false makes
// the next call read it again.
void resetTagTable()
{
    held() = HeldTable{};
}

// ---- parser ---------------------------------------------------------------------
ParsedTag parseTag(bool dropQuotes)
{
    // Reads whatever is selected, so callers run selectCurrentTag first.
    return parseTag(getSelText(), dropQuotes);
}

// ---- commands ------------------------------------------------------------------
bool selectCurrentTag(bool report)
{
    // Only the first and last characters are tested.
    auto isTag = [](const QString& t) { return t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')); };
    // A selection that is already a tag is kept as it is; otherwise getseltag tries to select the
    // tag around the caret.
    if (isTag(getSelText()))
        return true;
    if (DocumentWindow* w = activeDocument()) {
        w->getseltag();
        if (isTag(getSelText()))
            return true;
    }
    if (report)
        DialogSeam::message(QStringLiteral("You are not within a Tag!"), MsgButtons::Ok, MsgIcon::Warning,
                            QStringLiteral("No Tag!"));
    return false;
}

void goEditTag()
{
    // The parse is stored before the closing-tag test, so editedTag holds even a refused closing
    // tag.
    if (!selectCurrentTag(true))
        return;
    // Values keep their quotes: the palette writes them back as they were.
    ParsedTag parsed = parseTag(false);
    const QString name = parsed.name();
    editedTagStore() = std::move(parsed);
    if (name.startsWith(QLatin1Char('/'))) {
        DialogSeam::message(QStringLiteral("Can't edit closing tags!"));
        return;
    }
    // The toolbox is shown and the mode set before the palette lookup, which selects the tag in
    // the palette's list.
    editorHost().showToolbox();
    editTagModeFlag() = true;
    // The form the palette's list uses: "<" plus the tag-cased name plus ">".
    const QString listText = QLatin1Char('<') + tagCase(name) + QLatin1Char('>');
    // Until the palette exists the tag table says whether the tag is known.
    const EditTagInPalette& edit = editTagInPalette();
    const bool known = edit ? edit(listText) : findTagInTable(name) != nullptr;
    if (!known)
        DialogSeam::message(QStringLiteral("Tag Not Known!"));
}

void goMatchTag()
{
    // Selects the tag around the caret, then turns the selection's line and column into text
    // offsets with LineMap; tStart is the offset of the tag's "<".
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    w->getseltag();
    const QString t = getSelText();
    if (!t.startsWith(QLatin1Char('<')) || !t.endsWith(QLatin1Char('>'))) {
        DialogSeam::message(QStringLiteral("Not in a Tag!"));
        return;
    }
    SourceView* view = w->txtTextNew;
    const QString text = view->text();
    const LineMap map(text);
    const Selection s = getSelection();
    const qsizetype tStart = map.offset(s.startColumn, s.startLine);
    const qsizetype tEnd = map.offset(s.endColumn, s.endLine);
    const std::optional<TagSpan> match = matchingTag(text, tStart, view->markupKind());
    if (!match) {
        showStatus(QStringLiteral("Sorry No Matching Tag!"), StatusKind::Red);
        return;
    }
    // A match after the tag means an end tag was found. The selection runs from the earlier tag's
    // "<" to the later tag's end: the match's end when searching forward, or the current
    // selection's end when searching back. Example: a caret in "</p>" at offset 20 with "<p>" at 5
    // selects from 5 to the end of "</p>".
    const bool forward = match->open > tStart;
    const TextPos start = map.pos(forward ? tStart : match->open);
    const TextPos end = map.pos(forward ? match->end : tEnd);
    view->moveCaret(end.column, end.line);
    w->setSel(start.column, start.line, end.column, end.line);
    showStatus(forward ? QStringLiteral("Matching End Tag Found!") : QStringLiteral("Matching Start Tag Found!"),
               StatusKind::Green);
}

void tagsToUpper()
{
    setCaseOfAllTags(true);
}

void tagsToLower()
{
    setCaseOfAllTags(false);
}

void goCheckTag()
{
    if (!selectCurrentTag(true))
        return;
    // true drops the quotes around values, so the dialog lists the bare values.
    const ParsedTag tag = parseTag(true);
    // End tags have no attributes to check; the message uses the product title as its caption.
    if (tag.name().startsWith(QLatin1Char('/'))) {
        DialogSeam::message(QStringLiteral("Closing tag"), MsgButtons::Ok, MsgIcon::None, programFacts().productTitle);
        return;
    }
    CheckTagDialog dialog(tag, editorHost().mainWindow());
    DialogSeam::exec(&dialog);
}

TagLookup findTagInfo(const QString& tagName)
{
    // A tag in the table with no description gives found with empty text.
    if (const TagRecord* row = findTagInTable(tagName))
        return {true, row->description.value_or(QString())};
    return {false, QStringLiteral("The current tag has not been found in the ") + programFacts().productTitle
                       + QStringLiteral(" database.")};
}

// Asks the database directly rather than the held table; an empty description is reported the same
// way as a missing one.
TagLookup findAttribInfo(const QString& attribute, const QString& tagName)
{
    std::optional<AttributeRecord> row;
    if (TagDatabase* db = database(); db && db->isOpen())
        row = db->findAttribute(tagName, attribute);
    if (!row)
        return {false, QStringLiteral("Attribute not found in the ") + programFacts().productTitle
                           + QStringLiteral(" database.")};
    return {true, row->description && !row->description->isEmpty() ? *row->description
                                                                    : QStringLiteral("Description not available")};
}

} // namespace tw
