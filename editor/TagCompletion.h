#pragma once
// Completion while a tag is typed into a document window: the tip with the
// best-matching tag name, the attribute pick list of a recognised tag, the
// tag check and the automatic closing tag on ">". Also the editor's context
// menu and the click pair that selects the tag around the caret.
//
// One object per document window, created by attachTagCompletion(); it keeps
// the window's recording switches and mirrors (record, record2, FHTMLTAG,
// FHTMLATT) and follows the editing control's key and mouse events.
#include "model/TagDatabase.h"
#include "model/TagTyping.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QTreeWidget;
class QKeyEvent;

namespace tw {

class DocumentWindow;
class SourceView;
struct TextPos;

class TagCompletion : public QObject {
    Q_OBJECT
public:
    explicit TagCompletion(DocumentWindow* window);

    // Completion state beside the window's own record/record2/FHTMLTAG/FHTMLATT.
    QString THTMLCODE;        // the recognised tag name, as the table stores it
    QString Closingtag;       // the pending closing tag, "/" + name
    QString Maybeehtml;       // the current suggestion
    QString Maybeedesc;       // its description, or "Closing Tag"
    QString finishedTagName;  // the tag just finished with ">"
    bool acceptPending = false;

    // The pop-ups (children of the editing control).
    QFrame* quickhtml() const { return m_tip; }
    QLabel* insrthtml() const { return m_tipLabel; }
    QFrame* picklist() const { return m_picklist; }
    QTreeWidget* attributes() const { return m_attributes; }
    QMenu* contextMenu() const { return m_menu; }
    QTimer* doubleclicktimer() const { return m_clickTimer; }
    bool tipShown() const;
    bool pickListShown() const;

    // Where a pop-up goes at the caret, in twips of the editing control.
    int popupTop();
    int popupLeft();

    // The editing control's events, callable directly.
    void editorKeyDown(QKeyEvent* event, bool* swallow);
    // ch is the typed character, 0 for a key already swallowed; answers the
    // character to pass on (0 when swallowed).
    char16_t editorKeyPress(char16_t ch);
    void editorKeyUp();
    void editorCancelCompletion();
    void editorClick();
    void editorRightButton(int x, int y);
    // A click on the tip: the next key press accepts the suggestion.
    void tipClicked();
    // A click on a row of the pick list: accepts it at once.
    void attributeClicked();

    // Loads the pick list for THTMLCODE (or hides and empties it).
    void THTMLCODE_Change();

    // The change the key being handled makes before the caret, which the
    // document does not hold yet while its handlers run.
    struct PendingEdit {
        QString typed;
        bool erases = false; // Backspace
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setRecord(bool on);
    void syncRecord();
    void onRecordChanged();
    void setMirror(const QString& value);
    void onMirrorChanged();
    // Offers the pending closing tag for a mirror that begins one.
    void offerClosingTag(const QString& m);
    void setAttPrefix(const QString& value);
    void onAttPrefixChanged();
    void setCode(const QString& value);
    void showTip(const QString& caption);
    void hideTip();
    void placeTip();
    void sizePickList();
    void hidePickList();
    void stepPickList(int steps);
    // The document before the caret (before the selection), from the last
    // place known to stand outside every tag or from its start; start tells
    // where it starts, relies what a reading from there relies on; after is
    // what the reading reads after it (a key not in the document yet).
    QString textBeforeCaret(TextPos* start, quint16* relies, QStringView after = {}) const;
    // The same, up to at.
    QString textFromTagAnchor(const TextPos& at, TextPos* start, quint16* relies, QStringView after = {}) const;
    // Keeps the places a reading of text (copied from start) found outside
    // every tag, those within its first `own` characters (what follows is
    // not the document's).
    void keepTagAnchors(const TextPos& start, QStringView text, qsizetype own, QList<TagAnchor> anchors) const;
    // Where the caret stands in the tag being typed, the key being handled
    // included; with blank, once a blank is typed there. word gets the name
    // or value it stands in.
    TypingPlace caretPlace(QString* word, bool blank = false) const;
    // Enter and Tab take the list's selected entry only when a name was
    // typed since it opened or an entry was chosen with the arrow keys.
    bool entryTypedOrChosen() const;
    // The caret line ends with typed before the caret (after a blank when
    // afterBlank).
    bool typedBeforeCaret(const QString& typed, bool afterBlank) const;
    // Ends the recording when the caret no longer stands right after the
    // name the tip or the list would complete.
    void endCompletionAwayFromCaret();
    void acceptSuggestion();
    void acceptAttribute();
    void finishTag(char16_t& ch);
    // The closing tag at (column, line) was put there by the automatic
    // closing tag (letter case aside).
    bool automaticTwinAt(const QString& closing, int column, int line) const;

    DocumentWindow* m_window;
    SourceView* m_view;
    bool m_seenRecord = false;
    // The element in whose text the tag being recorded was begun; empty
    // while it was begun where a tag opens.
    QString m_textOf;
    QFrame* m_tip = nullptr;
    QLabel* m_tipLabel = nullptr;
    QFrame* m_picklist = nullptr;
    QTreeWidget* m_attributes = nullptr;
    std::vector<AttributeRecord> m_tagattsrs;
    QMenu* m_menu = nullptr;
    QTimer* m_clickTimer = nullptr;
    int m_lastPx = 0;
    PendingEdit m_pending;
    // An entry of the shown list was chosen with the arrow keys.
    bool m_entryChosen = false;
};

// Creates the completion object of a document window (once per window).
TagCompletion* attachTagCompletion(DocumentWindow* window);
// The completion object of a window, or null.
TagCompletion* tagCompletion(DocumentWindow* window);
// Every document window of the area gets its completion, context menu and
// click pair, now and whenever a window is activated.
void attachTagCompletions(QMdiArea* area);

} // namespace tw
