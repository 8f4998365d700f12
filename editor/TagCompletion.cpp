/*
 * Watches one document window's editor and completes HTML as it is typed. Key and mouse signals
 * from the SourceView drive a recording of the tag being typed, kept in the window's FHTMLTAG (the
 * mirror) and FHTMLATT (the attribute prefix) and gated by its record and record2 flags. Each
 * setter compares before it calls its on...Changed handler, so the handlers run only on a real
 * change. A change to the mirror looks the name up in the tag table and shows a one-line tip with
 * a tag name or a closing tag, while THTMLCODE, the recognised tag name, fills the attribute pick
 * list from the database. Tab, Enter or a click set acceptPending, and editorKeyPress then writes
 * the suggestion into the text. PendingKey lets every reading of the text already include the key
 * being handled.
 */
#include "editor/TagCompletion.h"

#include "editor/ActiveDocument.h"
#include "editor/AttributeIcons.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "model/Options.h"
#include "model/TagCase.h"
#include "model/TagReader.h"
#include "model/TagTyping.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace tw {

namespace {
// Divisor from twips to pixels: every designed size in twips is divided by it. Example: kPickWidth
// 2055 / 15 = 137 px and kPickHeight 1365 / 15 = 91 px.
constexpr int kTwips = 15;
// The designed sizes, in twips; both pop-ups grow where the font needs it.
constexpr int kPickWidth = 2055;
constexpr int kPickHeight = 1365;
constexpr int kTipHeight = 225;
// The least distance below the caret line, in twips; popupTop raises it to the line height when
// that is larger.
constexpr int kCaretGap = 300;
// The most rows shown before the list scrolls.
constexpr int kPickRows = 8;
constexpr int kPickIcon = 14;

// Halves to even, as the placement rounds.
int roundEven(double v)
{
    // Uses the default rounding mode, so halves go to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(v));
}

void runCommand(const QString& command)
{
    // Menu actions go through the host's command strings, so they behave exactly like the menu
    // bar's commands.
    editorHost().runCommand(command);
}

// The name of the tag a recording holds, as the tag reader reads it; empty
// when it holds none.
QString recordedName(const QString& mirror)
{
    // The ">" makes a mirror that is still being typed, such as "<table", read as a whole tag; if
    // the text opens no tag, the result is empty.
    const QString tag = mirror + QLatin1Char('>');
    return opensTag(tag, 0) ? tagNameAt(tag, 0) : QString();
}

// Gives what completion reads the change the key being handled will make,
// which the document does not hold yet, for as long as the guard lives.
class PendingKey {
public:
    // Sets the pending edit for the guard's scope only; the destructor resets it to empty, and
    // copying is deleted so exactly one guard clears it.
    PendingKey(TagCompletion::PendingEdit& pending, TagCompletion::PendingEdit edit) : m_pending(pending)
    {
        m_pending = std::move(edit);
    }
    ~PendingKey() { m_pending = {}; }
    PendingKey(const PendingKey&) = delete;
    PendingKey& operator=(const PendingKey&) = delete;

private:
    TagCompletion::PendingEdit& m_pending;
};
} // namespace

// The tip, pick list and menu are children of the view, so they are placed in its coordinates and
// clipped to it; this object is a child of the window and is destroyed with it.
TagCompletion::TagCompletion(DocumentWindow* window)
    : QObject(window)
    , m_window(window)
    , m_view(window->txtTextNew)
{
    // tagCompletion() finds this object by this name among the window's direct children; renaming
    // it would make attachTagCompletion create a second one.
    setObjectName(QStringLiteral("tagCompletion"));

    m_tip = new QFrame(m_view);
    m_tip->setObjectName(QStringLiteral("quickhtml"));
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setAutoFillBackground(true);
    QPalette tipPalette = m_tip->palette();
    tipPalette.setColor(QPalette::Window, tipPalette.color(QPalette::ToolTipBase));
    tipPalette.setColor(QPalette::WindowText, tipPalette.color(QPalette::ToolTipText));
    m_tip->setPalette(tipPalette);
    auto* tipLayout = new QHBoxLayout(m_tip);
    tipLayout->setContentsMargins(2, 0, 2, 0);
    m_tipLabel = new QLabel(m_tip);
    m_tipLabel->setObjectName(QStringLiteral("insrthtml"));
    // The filter turns a mouse press on the tip into tipClicked.
    m_tipLabel->installEventFilter(this);
    tipLayout->addWidget(m_tipLabel);
    // Neither pop-up takes focus, so keys keep going to the editor.
    m_tip->setFocusPolicy(Qt::NoFocus);
    m_tip->hide();

    m_picklist = new QFrame(m_view);
    m_picklist->setObjectName(QStringLiteral("Picklist"));
    m_picklist->resize(kPickWidth / kTwips, kPickHeight / kTwips);
    auto* pickLayout = new QHBoxLayout(m_picklist);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    m_attributes = new QTreeWidget(m_picklist);
    m_attributes->setObjectName(QStringLiteral("attributes"));
    m_attributes->setColumnCount(2);
    m_attributes->setHeaderLabels({QStringLiteral("Att"), QStringLiteral("Equ")});
    m_attributes->setHeaderHidden(true);
    m_attributes->setRootIsDecorated(false);
    m_attributes->setIconSize(QSize(kPickIcon, kPickIcon));
    // The columns are sized to their contents: nothing to scroll sideways to.
    m_attributes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The editor keeps the keyboard: its keys steer the list.
    m_attributes->setFocusPolicy(Qt::NoFocus);
    pickLayout->addWidget(m_attributes);
    m_picklist->hide();
    // A click on a row accepts it at once.
    connect(m_attributes, &QTreeWidget::itemClicked, this, [this] { attributeClicked(); });

    m_menu = new QMenu(m_view);
    m_menu->setObjectName(QStringLiteral("mnuVBRightClick"));
    // Each action runs its command string through the host.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QString& command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [command] { runCommand(command); });
    };
    item(m_menu, "RC_Undo", QStringLiteral("&Undo"), QStringLiteral("DOCUMENT|UNDO"));
    m_menu->addSeparator();
    item(m_menu, "RC_Cut", QStringLiteral("Cu&t"), QStringLiteral("DOCUMENT|CUT"));
    item(m_menu, "RC_Copy", QStringLiteral("&Copy"), QStringLiteral("DOCUMENT|COPY"));
    item(m_menu, "RC_Paste", QStringLiteral("&Paste"), QStringLiteral("DOCUMENT|PASTE"));
    item(m_menu, "RC_Delete", QStringLiteral("&Delete"), QStringLiteral("DOCUMENT|DELETE"));
    m_menu->addSeparator();
    QMenu* markers = m_menu->addMenu(QStringLiteral("&Markers"));
    markers->setObjectName(QStringLiteral("rmnuMarkers"));
    markers->menuAction()->setObjectName(QStringLiteral("rmnuMarkers"));
    item(markers, "rmnuMark", QStringLiteral("&Mark Current Line"), QStringLiteral("DOCUMENT|MARKLINE"));
    item(markers, "rmnuMarkNext", QStringLiteral("&Next Marker"), QStringLiteral("DOCUMENT|NEXTMARKER"));
    item(markers, "rmnuMarkPrev", QStringLiteral("&Previous Marker"), QStringLiteral("DOCUMENT|PREVIOUSMARKER"));
    item(markers, "rmnuMarkClear", QStringLiteral("Clear &All Markers"), QStringLiteral("DOCUMENT|CLEARMARKERS"));
    m_menu->addSeparator();
    item(m_menu, "RC_EditTag", QStringLiteral("&Edit Tag"), QStringLiteral("DOCUMENT|EDITTAG"));
    item(m_menu, "RC_CheckTag", QStringLiteral("&Check Tag"), QStringLiteral("DOCUMENT|CHECKTAG"));
    item(m_menu, "RC_MatchTag", QStringLiteral("&Match Tag"), QStringLiteral("DOCUMENT|MATCHTAG"));
    m_menu->addSeparator();
    item(m_menu, "RC_SelectAll", QStringLiteral("Select &All"), QStringLiteral("DOCUMENT|SELECTALL"));
    // Our menu replaces the control's own.
    m_view->setContextMenuPolicy(Qt::PreventContextMenu);
    m_view->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);

    m_clickTimer = new QTimer(this);
    m_clickTimer->setObjectName(QStringLiteral("doubleclicktimer"));
    // The timer repeats and is started only while it is inactive, so the click count drops to zero
    // at its next tick after a first click, at most 2000 ms later.
    m_clickTimer->setInterval(2000);
    connect(m_clickTimer, &QTimer::timeout, this, [this] { m_window->doubleclicks = 0; });

    connect(m_view, &SourceView::keyDown, this, &TagCompletion::editorKeyDown);
    // Text of several characters is fed one character at a time and is never swallowed, and empty
    // text feeds nothing. A single character is swallowed when editorKeyPress returns 0, meaning
    // it was used up by an acceptance or was an Escape.
    connect(m_view, &SourceView::keyPress, this, [this](const QString& text, bool* swallow) {
        if (text.size() != 1) {
            for (QChar c : text)
                editorKeyPress(c.unicode());
            return;
        }
        if (editorKeyPress(text.at(0).unicode()) == 0)
            *swallow = true;
    });
    connect(m_view, &SourceView::keyUp, this, [this](QKeyEvent*) { editorKeyUp(); });
    connect(m_view, &SourceView::completionCancelled, this, &TagCompletion::editorCancelCompletion);
    connect(m_view, &SourceView::clicked, this, &TagCompletion::editorClick);
    // The window may already have changed record before this signal, so the recorded state is
    // synced before the right button is handled.
    connect(m_view, &SourceView::mouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        // The window has already stopped the recording.
        syncRecord();
        if (button == Qt::RightButton)
            editorRightButton(x, y);
    });
    connect(window, &DocumentWindow::recordingStarted, this, [this] { syncRecord(); });
}

bool TagCompletion::tipShown() const
{
    return !m_tip->isHidden();
}

bool TagCompletion::pickListShown() const
{
    return !m_picklist->isHidden();
}

// ---- change handlers ---------------------------------------------------------
void TagCompletion::setRecord(bool on)
{
    // Writes the window's flag and then syncs, so the reset in onRecordChanged runs once for each
    // change, whoever made it.
    m_window->record = on;
    syncRecord();
}

void TagCompletion::syncRecord()
{
    // m_seenRecord is the last value acted on; an unchanged flag does nothing.
    if (m_window->record == m_seenRecord)
        return;
    m_seenRecord = m_window->record;
    onRecordChanged();
}

// Runs both when a recording starts and when it stops, so each new recording begins with no code,
// suggestion, tip, list or prefix; setCode with an empty name also hides and clears the list.
void TagCompletion::onRecordChanged()
{
    m_window->record2 = false;
    m_textOf.clear();
    setCode(QString());
    Maybeehtml.clear();
    Maybeedesc.clear();
    hideTip();
    acceptPending = false;
    hidePickList();
    setAttPrefix(QString());
}

// An equal value changes nothing and runs no handler.
void TagCompletion::setMirror(const QString& value)
{
    if (m_window->FHTMLTAG == value)
        return;
    m_window->FHTMLTAG = value;
    onMirrorChanged();
}

void TagCompletion::onMirrorChanged()
{
    const QString m = m_window->FHTMLTAG;
    // m_textOf is set when "<" is typed in the text content of an element.
    if (!m_textOf.isEmpty()) {
        // Typed in the text of an element that holds text: no tag is looked
        // up or recognised there, and only that element's end tag is offered.
        hideTip();
        // Closingtag includes its "/", so it is compared with "/" plus the element's name.
        if (Closingtag.compare(QLatin1Char('/') + m_textOf, Qt::CaseInsensitive) == 0)
            offerClosingTag(m);
        return;
    }
    // The pending closing tag of the name just typed.
    if (m.size() > 1) {
        // A mirror holding a single quote ends the handler here, with no lookup, tip or
        // closing-tag offer.
        if (m.contains(QLatin1Char('\'')))
            return;
        // A tag with no closing tag empties Closingtag; a name not in the table leaves it as it
        // was.
        if (const TagRecord* row = findTagInTable(m.mid(1, m.size() - 2)))
            Closingtag = row->closingTag ? tagCase(*row->closingTag) : QString();
    }
    // With no blank, the name is still being typed, and the tip offers the first table tag that
    // begins with what follows "<". Example: "<ta" looks up the prefix "ta". A mirror that does
    // not start with "<" finds nothing.
    const qsizetype blank = m.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        setCode(QString());
        const TagRecord* row = m.startsWith(QLatin1Char('<')) ? findFirstTagInTable(m.mid(1)) : nullptr;
        if (!row) {
            hideTip();
            Maybeehtml.clear();
            Maybeedesc.clear();
            m_tipLabel->clear();
        } else {
            Maybeehtml = tagCase(row->tagName);
            Maybeedesc = row->description.value_or(QString());
            m_tipLabel->setToolTip(Maybeedesc);
            showTip(Maybeehtml + QStringLiteral(" - (") + Maybeedesc + QLatin1Char(')'));
        }
    } else {
        if (const TagRecord* row = findTagInTable(m.mid(1, blank - 1))) {
            setCode(row->tagName);
            if (row->closingTag)
                Closingtag = *row->closingTag;
        }
        hideTip();
    }
    // Runs in both branches, so an end tag being typed can replace the tip just set.
    offerClosingTag(m);
}

// Only for a mirror that starts with "</" while a closing tag is pending. Typing ">" clears the
// pending tag, so no more offers follow. The text typed after "</" must match the same number of
// leading characters of the tag's name. Example: with Closingtag "/TABLE", "</ta" compares "ta"
// with "TA" and offers "/TABLE - (Closing Tag)", while "</x" offers nothing; a bare "</" skips the
// comparison.
void TagCompletion::offerClosingTag(const QString& m)
{
    if (m.startsWith(QStringLiteral("</")) && !Closingtag.isEmpty()) {
        if (m.endsWith(QLatin1Char('>')))
            Closingtag.clear();
        const QString typed = m.mid(2);
        if (m.size() > 2 && typed.compare(Closingtag.mid(1, typed.size()), Qt::CaseInsensitive) != 0)
            return;
        if (Closingtag.isEmpty())
            return; // the closing tag was just typed in full
        Maybeehtml = Closingtag;
        Maybeedesc = QStringLiteral("Closing Tag");
        showTip(Maybeehtml + QStringLiteral(" - (Closing Tag)"));
    }
}

// An equal value changes nothing and runs no handler.
void TagCompletion::setAttPrefix(const QString& value)
{
    if (m_window->FHTMLATT == value)
        return;
    m_window->FHTMLATT = value;
    onAttPrefixChanged();
}

// Takes the first attribute, in database order, that begins with the prefix. An empty prefix
// counts only where a new part of the tag may start, and a non-empty one only when the reader's
// word at the caret equals it.
void TagCompletion::onAttPrefixChanged()
{
    const QString prefix = m_window->FHTMLATT;
    // The prefix is the name the tag reader finds at the caret, or nothing
    // yet where a name may begin.
    QString word;
    const TypingPlace place = caretPlace(&word);
    const bool naming = prefix.isEmpty() ? place == TypingPlace::BetweenParts
                                         : place == TypingPlace::AttributeName && word == prefix;
    const AttributeRecord* first = nullptr;
    if (naming) {
        for (const AttributeRecord& a : m_tagattsrs) {
            if (a.attribute.startsWith(prefix, Qt::CaseInsensitive)) {
                first = &a;
                break;
            }
        }
    }
    // What is typed is no longer a name: the list goes, so that Enter and
    // Tab type as typed instead of putting a name over a value.
    if (!first) {
        hidePickList();
        return;
    }
    // The list rows hold tag-cased names, hence the case-insensitive comparison.
    for (int i = 0; i < m_attributes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_attributes->topLevelItem(i);
        if (row->text(0).compare(first->attribute, Qt::CaseInsensitive) == 0) {
            m_attributes->setCurrentItem(row);
            m_attributes->scrollToItem(row);
        }
    }
    // Shown only while a tag name is recognised.
    if (!THTMLCODE.trimmed().isEmpty())
        m_picklist->show();
}

void TagCompletion::setCode(const QString& value)
{
    if (THTMLCODE == value)
        return;
    THTMLCODE = value;
    THTMLCODE_Change();
}

// Rebuilds the attribute list for THTMLCODE. A mirror that ends in ">" means the tag is finished,
// and an empty code means no name is known: either way the list is hidden and emptied.
void TagCompletion::THTMLCODE_Change()
{
    if (m_window->FHTMLTAG.endsWith(QLatin1Char('>')) || THTMLCODE.isEmpty()) {
        hidePickList();
        m_attributes->clear();
        return;
    }
    // A blank starts an attribute only between the tag's parts: inside a
    // value or server code it is theirs, after "=" it comes before a value.
    if (caretPlace(nullptr, true) != TypingPlace::BetweenParts) {
        hidePickList();
        return;
    }
    std::vector<AttributeRecord> rows;
    if (TagDatabase* db = editorHost().tagDatabase(); db && db->isOpen())
        rows = db->attributes(THTMLCODE);
    // m_tagattsrs is replaced even when no rows come back, but an empty result leaves the list's
    // rows and its visibility as they were.
    m_tagattsrs = rows;
    if (rows.empty())
        return;
    m_attributes->clear();
    for (const AttributeRecord& a : rows) {
        auto* row = new QTreeWidgetItem(m_attributes);
        row->setText(0, tagCase(a.attribute));
        row->setText(1, a.equals.value_or(QString()).toUpper());
        const QString kind = attributeIconKey(a.typeValue);
        row->setData(0, Qt::UserRole, kind);
        row->setIcon(0, attributeIcon(kind));
        row->setToolTip(0, a.description.value_or(QString()));
        // A default attribute becomes the current row; with none, no row is current, and Enter and
        // Tab type as usual.
        if (a.isDefault)
            m_attributes->setCurrentItem(row);
    }
    // The size comes first, because popupTop and popupLeft place the list by its size.
    sizePickList();
    const int top = popupTop();
    const int left = popupLeft();
    m_picklist->move(left / kTwips, top / kTwips);
    m_picklist->show();
    m_picklist->raise();
    // A fresh list counts as not yet chosen from.
    m_entryChosen = false;
    if (QTreeWidgetItem* current = m_attributes->currentItem())
        m_attributes->scrollToItem(current);
    m_view->pickListShown();
}

// ---- pop-ups -----------------------------------------------------------------
int TagCompletion::popupTop()
{
    // Negative caret coordinates are clamped to 0. The caret's pixel x is kept for popupLeft, so
    // popupTop must run first, as both callers do. The result is in twips.
    const QPoint p = m_view->pointFromCaret(std::max(m_view->caretX(), 0), std::max(m_view->caretY(), 0));
    int py = p.y();
    m_lastPx = p.x();
    // Clear of the caret line, also when a large font makes it taller.
    const int gap = std::max(kCaretGap, int(m_view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) * kTwips);
    const int pickHeight = m_picklist->height() * kTwips;
    // A list that would pass the view's bottom goes above the caret instead. Example: a view 300
    // px high, a 91 px list and a caret at y 250 give 4500 < 1365 + 3750, so py = round((3750 -
    // 1365 - 300 - 30) / 15) = 137, and the result is 137 * 15 + 300 = 2355 twips, or 157 px.
    if (m_view->height() * kTwips < pickHeight + py * kTwips)
        py = roundEven((py * kTwips - pickHeight - gap - 30) / double(kTwips));
    return py * kTwips + gap;
}

int TagCompletion::popupLeft()
{
    // A list whose right edge, plus 330 twips, would pass the view's width is moved left. Example:
    // a view 400 px wide, a 137 px list and px 350 give 2055 + 5250 + 330 = 7635 > 6000, so px =
    // round((6000 - 2055 - 330) / 15) = 241. The tip uses this same placement, which is computed
    // from the pick list's size.
    int px = m_lastPx;
    const int pickWidth = m_picklist->width() * kTwips;
    if (m_view->width() * kTwips < pickWidth + px * kTwips + 330)
        px = roundEven((m_view->width() * kTwips - pickWidth - 330) / double(kTwips));
    return px * kTwips;
}

// Wide enough for every name and "equals" text, tall enough for several
// rows; never smaller than designed.
void TagCompletion::sizePickList()
{
    // pad allows for the focus frame's margins. Each column is its widest text plus pad, and the
    // first adds the icon width and another pad.
    const QFontMetrics fm(m_attributes->font());
    const int pad = 3 * m_attributes->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_attributes) + 4;
    int columns[2] = {0, 0};
    for (int i = 0; i < m_attributes->topLevelItemCount(); ++i)
        for (int c = 0; c < 2; ++c)
            columns[c] = std::max(columns[c], fm.horizontalAdvance(m_attributes->topLevelItem(i)->text(c)) + pad);
    // The first column also holds the kind-of-value picture and its margins.
    columns[0] += m_attributes->iconSize().width() + pad;
    m_attributes->setColumnWidth(0, columns[0]);
    m_attributes->setColumnWidth(1, columns[1]);
    const int count = m_attributes->topLevelItemCount();
    const int rows = std::min(count, kPickRows);
    const int frame = 2 * m_attributes->frameWidth();
    // The scroll bar's width is added only when there are more rows than the eight shown.
    const int bar = count > rows ? m_attributes->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_attributes) : 0;
    const int rowHeight = count > 0 ? m_attributes->sizeHintForRow(0) : 0;
    m_picklist->resize(std::max(kPickWidth / kTwips, columns[0] + columns[1] + frame + bar),
                       std::max(kPickHeight / kTwips, rows * rowHeight + frame));
}

// The text is set before placing, because placeTip sizes the tip from the label.
void TagCompletion::showTip(const QString& caption)
{
    m_tipLabel->setText(caption);
    placeTip();
    m_tip->show();
    m_tip->raise();
}

void TagCompletion::hideTip()
{
    m_tip->hide();
}

void TagCompletion::placeTip()
{
    m_tipLabel->adjustSize();
    // The width is the label's preferred width plus 105 / 15 = 7 px; the height is at least 225 /
    // 15 = 15 px.
    m_tip->setFixedWidth(m_tipLabel->sizeHint().width() + 105 / kTwips);
    m_tip->setFixedHeight(std::max(kTipHeight / kTwips, m_tipLabel->sizeHint().height() + 2 * m_tip->frameWidth()));
    // Lays the label out at the new size before the tip moves.
    m_tip->layout()->activate();
    const int top = popupTop();
    const int left = popupLeft();
    m_tip->move(left / kTwips, top / kTwips);
}

void TagCompletion::hidePickList()
{
    m_picklist->hide();
    // A hidden list also forgets that an entry was chosen.
    m_entryChosen = false;
}

// Reads up to the start of the selection, not the caret.
QString TagCompletion::textBeforeCaret(TextPos* start, quint16* relies, QStringView after) const
{
    const Selection s = m_view->selection();
    return textFromTagAnchor({s.startColumn, s.startLine}, start, relies, after);
}

QString TagCompletion::textFromTagAnchor(const TextPos& at, TextPos* start, quint16* relies, QStringView after) const
{
    qsizetype atOffset = 0;
    bool atEnd = false;
    // Read from where no tag can hold the reading's start: a "<" in a value
    // or in server code opens nothing, however many of them stand before.
    QString text = m_view->copyFromTagAnchor(at.column, at.line, 0, start, &atOffset, &atEnd, relies, after);
    // Only the part before `at` is kept; callers append what follows it themselves.
    text.truncate(atOffset);
    return text;
}

// Anchors at or past `own` come from text added after the document's own text (the pending key or
// an added blank), so they are dropped, and the view is given only the document's part.
void TagCompletion::keepTagAnchors(const TextPos& start, QStringView text, qsizetype own,
                                   QList<TagAnchor> anchors) const
{
    anchors.removeIf([own](const TagAnchor& a) { return a.at >= own; });
    if (!anchors.isEmpty())
        m_view->noteTagAnchors(start, text.first(own), anchors);
}

// Builds the text as it will be once the pending key is applied: Backspace removes one character,
// a typed key is appended, and with blank a blank is appended unless the text already ends in one.
// The tag reader then says where the end of that text stands.
TypingPlace TagCompletion::caretPlace(QString* word, bool blank) const
{
    TextPos start;
    quint16 relies = 0;
    // The key read after the document's text may hold a mark the place
    // the reading starts at relies on.
    QString text = textBeforeCaret(&start, &relies, m_pending.typed);
    // Backspace takes the character before the caret (the selection alone
    // when there is one).
    if (m_pending.erases && m_view->selection().empty()) {
        const TextPos caret = m_view->caret();
        if (text.isEmpty() && (caret.column > 0 || caret.line > 0)) {
            // The reading starts at the caret, a place outside every tag;
            // without the character before it, it must start earlier.
            const TextPos earlier = caret.column > 0 ? TextPos{0, caret.line}
                                                     : TextPos{m_view->lineLength(caret.line - 1), caret.line - 1};
            const QString rest = m_view->copyRange(earlier.column, earlier.line, caret.column, caret.line);
            text = textFromTagAnchor(earlier, &start, &relies, rest) + rest;
        }
        if (!text.isEmpty())
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
    }
    const qsizetype own = text.size();
    text += m_pending.typed;
    if (blank && (text.isEmpty() || !isTagBlank(text.back())))
        text += QLatin1Char(' ');
    QList<TagAnchor> anchors;
    const TypingPoint point = typingPointAtEnd(text, &anchors, relies, m_view->markupKind());
    keepTagAnchors(start, text, own, std::move(anchors));
    if (word)
        *word = text.mid(point.word.first, point.word.second - point.word.first);
    return point.place;
}

bool TagCompletion::entryTypedOrChosen() const
{
    // With no row selected there is nothing to take: the key types.
    return m_attributes->currentItem() && (!m_window->FHTMLATT.isEmpty() || m_entryChosen);
}

// Moving through the list counts as a choice even when no row is current. The index is clamped:
// with ten rows and row 8 current, PageDown gives 12, clamped to 9.
void TagCompletion::stepPickList(int steps)
{
    m_entryChosen = true;
    QTreeWidgetItem* current = m_attributes->currentItem();
    if (!current)
        return;
    int index = m_attributes->indexOfTopLevelItem(current) + steps;
    index = std::clamp(index, 0, m_attributes->topLevelItemCount() - 1);
    QTreeWidgetItem* row = m_attributes->topLevelItem(index);
    m_attributes->setCurrentItem(row);
    m_attributes->scrollToItem(row);
}

// Only marks the acceptance; the next editorKeyPress carries it out while the tip is still shown.
void TagCompletion::tipClicked()
{
    acceptPending = true;
}

// Gives focus back to the editor and accepts at once through editorKeyPress(0).
void TagCompletion::attributeClicked()
{
    acceptPending = true;
    m_view->setFocus();
    editorKeyPress(0);
}

// The event is passed on, so the label still gets its click.
bool TagCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tipLabel && event->type() == QEvent::MouseButtonPress)
        tipClicked();
    return QObject::eventFilter(watched, event);
}

// ---- keys --------------------------------------------------------------------
void TagCompletion::editorKeyDown(QKeyEvent* event, bool* swallow)
{
    const int key = event->key();
    // Only Shift, Control and Alt count, so other modifier bits do not stop the Ctrl+, and Ctrl+.
    // tests.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+, starts a recording whose mirror is "<", then calls wrapTag with "<" and ">"; the key
    // itself is swallowed.
    if (mods == Qt::ControlModifier && key == Qt::Key_Comma) {
        m_window->goStartRec();
        m_textOf.clear();
        setMirror(QStringLiteral("<"));
        wrapTag(QStringLiteral("<"), QStringLiteral(">"));
        *swallow = true;
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Period) {
        wrapTag(QStringLiteral("</"), QStringLiteral(">"));
        *swallow = true;
        return;
    }
    QWidget* list = m_picklist;
    const bool listShown = !list->isHidden();
    switch (key) {
    case Qt::Key_Backspace: {
        // While the guard lives, readings of the text see the character before the caret as
        // already erased.
        const PendingKey erase(m_pending, {.erases = true});
        if (m_window->record) {
            QString m = m_window->FHTMLTAG;
            // Erasing the blank after a name leaves the attribute part: the list goes. Example:
            // "<td " becomes "<td".
            if (m.endsWith(QLatin1Char(' '))) {
                hidePickList();
                m_window->record2 = false;
            }
            m.chop(1);
            setMirror(m);
            // An empty mirror stops the recording, and onRecordChanged resets the rest.
            if (m.isEmpty())
                setRecord(false);
        }
        // Backspace also shortens the attribute prefix; with no prefix left, attribute typing
        // ends.
        if (m_window->record2) {
            if (m_window->FHTMLATT.isEmpty())
                m_window->record2 = false;
            else
                setAttPrefix(m_window->FHTMLATT.chopped(1));
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Checked first, so a list or tip the caret has moved away from is closed rather than
        // accepted.
        endCompletionAwayFromCaret();
        if (pickListShown() && entryTypedOrChosen()) {
            acceptPending = true;
            *swallow = true;
            // Enter itself is the key that accepts.
            editorKeyPress(0);
        } else {
            // Nothing typed or chosen since the list opened: Enter is a line break.
            hidePickList();
        }
        break;
    case Qt::Key_Escape:
        // Escape only ends completion: it must not touch the shut-down's
        // cancel flag, which would let the next exit skip every save question.
        m_window->record2 = false;
        setRecord(false);
        acceptPending = false;
        hidePickList();
        *swallow = true;
        break;
    case Qt::Key_Space: {
        // The pending blank lets THTMLCODE_Change read the place as it will be after the space,
        // and builds the list while the key is still down.
        const PendingKey blank(m_pending, {.typed = QStringLiteral(" ")});
        THTMLCODE_Change();
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (listShown) {
            // PageUp and PageDown move four rows.
            stepPickList(key == Qt::Key_PageUp ? -4 : 4);
            *swallow = true;
        }
        break;
    case Qt::Key_Up:
        if (listShown) {
            stepPickList(-1);
            *swallow = true;
        }
        break;
    case Qt::Key_Down:
        if (listShown) {
            stepPickList(1);
            *swallow = true;
        } else {
            // With no list, Down ends the recording; Up does not.
            setRecord(false);
            m_window->record2 = false;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        // Leaving the typed text sideways or deleting ahead ends the recording and the list.
        setRecord(false);
        m_window->record2 = false;
        hidePickList();
        break;
    default:
        break;
    }
}

// Returns the character to type, or 0 when it is used up by an acceptance or is an Escape.
char16_t TagCompletion::editorKeyPress(char16_t ch)
{
    if (ch == u'\t' || acceptPending)
        endCompletionAwayFromCaret();
    if (ch == u'\t' && !acceptPending) {
        // Tab takes the closing tag the tip offers, and any other entry only
        // once something was typed since its list opened (the tip opens at
        // "<") or one was chosen; else it is a Tab.
        const bool closingOffered = Maybeehtml.startsWith(QLatin1Char('/'));
        // The tip that opens at a bare "<" is accepted by Tab only for a closing tag; otherwise
        // more than "<" must be typed. Example: mirror "<" with a tag suggestion makes Tab type a
        // tab and hide the tip.
        if ((tipShown() && (closingOffered || m_window->FHTMLTAG.size() > 1))
            || (pickListShown() && entryTypedOrChosen())) {
            ch = 0;
            acceptPending = true;
        } else {
            hideTip();
            hidePickList();
        }
    }
    // The tip is accepted before the list, and either one makes the key consumed.
    if (acceptPending && tipShown()) {
        ch = 0;
        acceptSuggestion();
    }
    if (acceptPending && pickListShown()) {
        ch = 0;
        acceptAttribute();
    }
    if (ch == 0)
        return 0;
    // From here on the mirror and prefix handlers read the text with this character already in it.
    const PendingKey typing(m_pending, {.typed = QString(QChar(ch))});
    switch (ch) {
    // An Escape character is swallowed.
    case 27:
        ch = 0;
        break;
    // A blank during a recording starts attribute typing with an empty prefix.
    case u' ':
        if (m_window->record) {
            setAttPrefix(QString());
            m_window->record2 = true;
        }
        break;
    case u'<': {
        // Inside a quoted value or server code a "<" is theirs and opens nothing.
        TextPos start;
        quint16 relies = 0;
        const QString before = textBeforeCaret(&start, &relies);
        QList<TagAnchor> anchors;
        const TypingPoint point = typingPointAtEnd(before, &anchors, relies, m_view->markupKind());
        keepTagAnchors(start, before, before.size(), std::move(anchors));
        if (point.place != TypingPlace::QuotedValue && point.place != TypingPlace::ServerCode)
            m_window->goStartRec();
        // In the text of a script, a textarea and the like it may only begin
        // that element's end tag.
        m_textOf = point.place == TypingPlace::TextContent ? point.textOf : QString();
        break;
    }
    case u'>':
        // finishTag may set ch to 0 when it writes the ">" itself.
        finishTag(ch);
        break;
    default:
        break;
    }
    // Character 8 is a backspace and is never added. A blank ends the prefix but still goes into
    // the mirror.
    if (ch != 0 && ch != 8 && m_window->record) {
        setMirror(m_window->FHTMLTAG + QChar(ch));
        if (m_window->record2 && ch != u' ')
            setAttPrefix(m_window->FHTMLATT + QChar(ch));
    }
    return ch;
}

// Compares the text just left of the caret, on the caret line, with typed, ignoring case; with
// afterBlank it also needs a blank or tab right before it. Example: "<ta" with the caret at column
// 10 reads columns 7 to 10. A start before column 0 answers false.
bool TagCompletion::typedBeforeCaret(const QString& typed, bool afterBlank) const
{
    const int line = m_view->caretY();
    const int column = m_view->caretX();
    const int from = column - int(typed.size()) - (afterBlank ? 1 : 0);
    if (from < 0)
        return false;
    const QString before = m_view->copyRange(from, line, column, line);
    if (afterBlank && before.at(0) != QLatin1Char(' ') && before.at(0) != QLatin1Char('\t'))
        return false;
    return before.endsWith(typed, Qt::CaseInsensitive);
}

void TagCompletion::endCompletionAwayFromCaret()
{
    // The tip is away when the mirror no longer stands before the caret, and the list when the
    // prefix, after its blank, does not.
    const bool tipAway = tipShown() && !typedBeforeCaret(m_window->FHTMLTAG, false);
    const bool listAway = pickListShown() && !typedBeforeCaret(m_window->FHTMLATT, true);
    if (!tipAway && !listAway)
        return;
    // The caret left what was typed (Home, End, Up...): an acceptance would
    // write over whatever stands before it now, and the recording no longer
    // follows the text.
    m_window->record2 = false;
    setRecord(false);
    acceptPending = false;
    hideTip();
    hidePickList();
}

// Replaces the mirror that was typed before the caret with "<", the name and a blank, and starts
// attribute typing. Example: "<ta" at columns 4 to 7 with suggestion "TABLE" becomes "<TABLE " (7
// characters), with the blank at column 10 marked as inserted and the caret at 11.
void TagCompletion::acceptSuggestion()
{
    acceptPending = false;
    const int line = m_view->caretY();
    const int column = m_view->caretX();
    const int from = column - int(m_window->FHTMLTAG.size());
    if (!Maybeehtml.startsWith(QLatin1Char('/'))) {
        const QString typed = QLatin1Char('<') + Maybeehtml + QLatin1Char(' ');
        m_view->insertOverwrite(from, line, column, line, typed);
        // The blank is there for an attribute; a ">" typed right after it
        // takes its place (finishTag).
        const int blank = from + int(typed.size()) - 1;
        m_view->markInserted(blank, line, blank + 1);
        m_view->moveCaret(from + int(typed.size()), line);
        setMirror(typed);
        m_window->record2 = true;
    } else {
        const QString closing = QLatin1Char('<') + Maybeehtml + QLatin1Char('>');
        // One undo step. An identical closing tag that was put in automatically right after is
        // deleted, so only one remains.
        m_view->beginUndoStep();
        m_view->insertOverwrite(from, line, column, line, closing);
        const int after = from + int(closing.size());
        if (automaticTwinAt(closing, after, line))
            m_view->deleteRange(after, line, after + int(closing.size()), line);
        m_view->endUndoStep();
        m_view->moveCaret(after, line);
        // Accepting a closing tag ends the recording and forgets every pending suggestion.
        setRecord(false);
        m_window->FHTMLTAG.clear();
        Maybeehtml.clear();
        Closingtag.clear();
        hideTip();
    }
}

void TagCompletion::acceptAttribute()
{
    acceptPending = false;
    hidePickList();
    QTreeWidgetItem* row = m_attributes->currentItem();
    if (!row)
        return;
    // The name with the row's second column appended, replacing the prefix typed before the caret.
    const QString inserted = row->text(0) + row->text(1);
    const int line = m_view->caretY();
    const int column = m_view->caretX();
    const int prefixLength = int(m_window->FHTMLATT.size());
    m_view->insertOverwrite(column - prefixLength, line, column, line, inserted);
    // The mirror loses the prefix and gains the inserted text; the chop never exceeds the mirror's
    // length.
    setMirror(m_window->FHTMLTAG.chopped(std::min<qsizetype>(prefixLength, m_window->FHTMLTAG.size())) + inserted);
    setAttPrefix(QString());
    hidePickList();
    m_window->record2 = false;
}

void TagCompletion::finishTag(char16_t& ch)
{
    const bool suggest = optionsStore().options().autoSuggest;
    Selection s = getSelection();
    // A blank put in by acceptSuggestion right before the caret is removed, so typing ">" after
    // "<TABLE " gives "<TABLE>".
    if (s.empty() && s.startColumn > 0 && m_view->isMarkedInserted(s.startColumn - 1, s.startLine, s.startColumn)) {
        m_view->deleteRange(s.startColumn - 1, s.startLine, s.startColumn, s.startLine);
        s = getSelection();
    }
    // The tag being closed is the document's, from its "<" to the caret,
    // read as every command reads it; the recording may be stale (Esc,
    // Backspace, other letters typed).
    TextPos start;
    quint16 relies = 0;
    const QString before = textBeforeCaret(&start, &relies, u">");
    QList<TagAnchor> anchors;
    const TypedGreater greater = typedGreater(before, &anchors, relies, m_view->markupKind());
    keepTagAnchors(start, before, before.size(), std::move(anchors));
    // Inside a quoted value or server code the ">" is the value's: the tag
    // is still being typed, and nothing is checked or closed.
    if (greater.effect == TypedGreater::InValue)
        return;
    // The recorded name is read before the recording stops; it is compared further down with the
    // closed tag's name.
    const bool closes = greater.effect == TypedGreater::Closes;
    const QString recorded = recordedName(m_window->FHTMLTAG);
    setRecord(false);
    m_window->record2 = false;
    // The tag as typed, line breaks and tabs as blanks; outside any tag the
    // ">" is text: nothing to check or close.
    QString typed;
    if (closes) {
        typed = before.mid(greater.tag.open);
        for (QChar& c : typed)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
    }
    // With autoSuggest the mirror becomes the document's own tag text, otherwise the recording. A
    // trailing " >" loses its blank: "<td >" becomes "<td>". Each setMirror runs the mirror
    // handler.
    QString m = (suggest ? typed : m_window->FHTMLTAG) + QLatin1Char('>');
    setMirror(m);
    if (m.endsWith(QStringLiteral(" >"))) {
        m.remove(m.size() - 2, 1);
        setMirror(m);
    }
    const TextRange nameRange = greater.tag.name;
    const QString name = closes ? before.mid(nameRange.first, nameRange.second - nameRange.first) : QString();
    finishedTagName = tagCase(name);

    // Checked only with autoSuggest and autoCheckTags on. An end tag such as "/p" that is not
    // found is tried again without its first character.
    if (closes && suggest && optionsStore().options().autoCheckTags && !finishedTagName.isEmpty()) {
        const TagRecord* row = findTagInTable(finishedTagName);
        if (!row && finishedTagName.size() > 1)
            row = findTagInTable(finishedTagName.mid(1));
        const QString shown = finishedTagName.toUpper();
        if (!row) {
            QApplication::beep();
            showStatus(QStringLiteral(" Tag '") + shown + QStringLiteral("' not found!"), StatusKind::Red);
        } else {
            showStatus(QStringLiteral(" Tag '") + shown + QStringLiteral(" (") + row->description.value_or(QString())
                           + QStringLiteral(")' OK"),
                       StatusKind::Green);
        }
    }

    // A closing tag typed by hand right before the same one put in for the
    // user takes its place.
    if (closes && s.empty() && name.startsWith(QLatin1Char('/'))) {
        // Example: typing ">" after "</p" just before an automatic "</p>" replaces that whole twin
        // with ">", giving a single "</p>"; ch becomes 0, so the typed ">" is not added.
        const QString closing = QLatin1Char('<') + name + QLatin1Char('>');
        if (automaticTwinAt(closing, s.startColumn, s.startLine)) {
            ch = 0;
            m_view->beginUndoStep();
            m_view->insertOverwrite(s.startColumn, s.startLine, s.startColumn + int(closing.size()), s.startLine,
                                    QStringLiteral(">"));
            m_view->endUndoStep();
            m_view->moveCaret(s.startColumn + 1, s.startLine);
            return;
        }
    }

    // Closes automatically only when the recording names the same tag and the pending Closingtag
    // is its end tag. ">" and the closing tag are written, the closing tag is marked as inserted
    // so a hand-typed or accepted twin can replace it later, and the caret goes between them.
    // Example: "<p" with "/p" pending gives "<p></p>".
    if (closes && !Closingtag.isEmpty() && optionsStore().options().autoCloseTags
        && recorded.compare(name, Qt::CaseInsensitive) == 0
        && Closingtag.compare(QLatin1Char('/') + finishedTagName, Qt::CaseInsensitive) == 0) {
        Closingtag = tagCase(Closingtag);
        ch = 0;
        const QString closing = QLatin1Char('<') + Closingtag + QLatin1Char('>');
        m_view->insertOverwrite(s.startColumn, s.startLine, s.endColumn, s.endLine, QLatin1Char('>') + closing);
        m_view->markInserted(s.startColumn + 1, s.startLine, s.startColumn + 1 + int(closing.size()));
        m_view->moveCaret(s.startColumn + 1, s.startLine);
        m_view->setFocus();
        Closingtag.clear();
    }
}

// True only when the text at that place equals the closing tag, ignoring case, and all of it is
// marked as inserted.
bool TagCompletion::automaticTwinAt(const QString& closing, int column, int line) const
{
    const int end = column + int(closing.size());
    return m_view->copyRange(column, line, end, line).compare(closing, Qt::CaseInsensitive) == 0
        && m_view->isMarkedInserted(column, line, end);
}

void TagCompletion::editorKeyUp()
{
    // The caret may have moved, so the tip follows it.
    if (tipShown())
        placeTip();
    if (documentHooks().updateSaveState)
        documentHooks().updateSaveState();
}

void TagCompletion::editorCancelCompletion()
{
    setRecord(false);
    m_window->record2 = false;
    hidePickList();
}

// ---- mouse ----------------------------------------------------------------------
void TagCompletion::editorClick()
{
    // A second click within the timer's window at the same caret position selects the tag; a
    // second click elsewhere only resets the count.
    ++m_window->doubleclicks;
    if (!m_clickTimer->isActive())
        m_clickTimer->start();
    const TextPos caret = m_view->caret();
    if (m_window->doubleclicks == 1) {
        m_window->lastx = caret.column;
        m_window->lasty = caret.line;
        return;
    }
    m_window->doubleclicks = 0;
    if (caret.column == m_window->lastx && caret.line == m_window->lasty)
        m_window->getseltag();
}

void TagCompletion::editorRightButton(int x, int y)
{
    const Selection s = getSelection();
    const TextPos at = m_view->caretFromPoint(QPoint(x, y));
    // Whether the click lies inside a non-empty selection, with both ends inclusive; a click
    // outside moves the caret there, a click inside keeps the selection for the menu.
    const bool inside = !s.empty() && at.line >= s.startLine && at.line <= s.endLine
        && !(at.line == s.startLine && at.column < s.startColumn) && !(at.line == s.endLine && at.column > s.endColumn);
    if (!inside)
        m_view->moveCaret(at.column, at.line);
    m_menu->popup(m_view->mapToGlobal(QPoint(x, y)));
}

TagCompletion* attachTagCompletion(DocumentWindow* window)
{
    // At most one per window: an existing one is found by name and reused.
    if (TagCompletion* existing = tagCompletion(window))
        return existing;
    return new TagCompletion(window);
}

TagCompletion* tagCompletion(DocumentWindow* window)
{
    // Only direct children are searched, so a helper deeper in the window is not found.
    return window ? window->findChild<TagCompletion*>(QStringLiteral("tagCompletion"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void attachTagCompletions(QMdiArea* area)
{
    if (!area)
        return;
    // A window activated later gets its helper on first activation, and any pending acceptance is
    // dropped.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        // Activation also drops a pending acceptance.
        if (auto* w = qobject_cast<DocumentWindow*>(sub))
            attachTagCompletion(w)->acceptPending = false;
    });
    for (DocumentWindow* w : documentWindows())
        attachTagCompletion(w);
}

} // namespace tw
