#pragma once
// The source editing control of every document window: QScintilla with the
// operations the editor and the shell use, in 0-based columns and lines,
// column first.
//
// A column is a UTF-16 index within its line: the unit of QString, so a
// column found in a QString of the line (or of text() split at line breaks)
// is the column to pass here. A character outside the Basic Multilingual
// Plane (an emoji) takes two columns; "é" takes one. Line breaks are not part
// of any line. The control keeps its text as UTF-8 bytes; every column is
// converted here: a short line is scanned (eight bytes a step through ASCII
// runs), a long line keeps a UTF-16 count every 4 KiB, kept up to the first
// change, so a caret move scans a few KiB at most on lines of megabytes.
// A column past the end of its line means the end of the line; a line past
// the last means the last line (a negative line or column means 0).
//
// The inherited QsciScintilla members count lines and indexes their own way;
// use the members of this class for every position.
#include "editor/Selection.h"
#include "platform/TextCodec.h"
#include "model/Colour.h"
#include "model/TagReader.h"

#include <Qsci/qsciscintilla.h>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QFont>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace tw {

class LexClass;
class DrawClass;

// A place in the text.
struct TextPos {
    int column = 0;
    int line = 0;
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

class SourceView : public QsciScintilla {
    Q_OBJECT

public:
    // The marker commands of executeCommand(); the numbers are the
    // control's own.
    enum class MarkerCommand {
        Clear = 1,
        Next = 4,     // the next marked line, round to the first
        Previous = 5, // the previous marked line, round to the last
        Toggle = 6,   // the marker of the caret line
    };
    // The left margin's width: None, a narrow Gap, room for the line
    // Numbers (the margin grows with the line count). Any other value,
    // MarginWidth(n), is n units of 4 pixels; numbers show from 2 units on.
    enum class MarginWidth : int { None = 0, Gap = 1, Numbers = 4 };

    explicit SourceView(QWidget* parent = nullptr);
    ~SourceView() override;

    // ---- Whole text ----------------------------------------------------
    // The whole document as it stands (NUL characters included).
    QString text() const;
    using QsciScintilla::text;
    // Puts the text in as it is and clears the undo history: load, reload and
    // new-document templates. The caret goes to the start; textChanged() and
    // linesChanged() are emitted once. The line ending property is left
    // alone.
    void setTextClearingUndo(const QString& text);
    // The same from UTF-8 bytes, which must be valid UTF-8
    // (TextCodec::isValidUtf8): a UTF-8 file goes in without a QString copy.
    void setUtf8TextClearingUndo(QByteArrayView utf8);
    // The same in pieces, for a file read a piece at a time: beginUtf8Load()
    // empties the document and makes room for about expectedBytes,
    // appendUtf8() adds valid UTF-8 (a piece may end inside a character
    // only if the next piece completes it), endUtf8Load() finishes as
    // setUtf8TextClearingUndo() does. Nothing else may change the document
    // in between.
    void beginUtf8Load(qint64 expectedBytes);
    void appendUtf8(QByteArrayView utf8);
    void endUtf8Load();
    // Replaces the whole document as one undo step (whole-text commands,
    // builders that hand back the document). The text is taken as it is: its
    // line breaks are not converted.
    void setTextAsOneStep(const QString& text);

    // The document's own line break, detected at load (LF for a new
    // document). Text inserted through insert(), insertOverwrite(),
    // replaceAll() and paste is converted to it. Setting it does not convert
    // the text already in the document.
    LineEnding lineEnding() const { return m_lineEnding; }
    void setLineEnding(LineEnding ending);

    // ---- Document ------------------------------------------------------
    // Inserts text at (column, line). A caret standing at that place (with
    // nothing selected) ends up after the text, as after typing; elsewhere it
    // keeps its place in the text.
    void insert(int column, int line, const QString& text);
    // Replaces the range from (startColumn, startLine) to (endColumn,
    // endLine), in either order, with the text. One undo step. A caret and
    // selection inside the range end up as an empty selection after the text.
    void insertOverwrite(int startColumn, int startLine, int endColumn, int endLine, const QString& text,
                         LineBreaks breaks = LineBreaks::Converted);
    // The text of the range, line breaks as in the document.
    QString copyRange(int startColumn, int startLine, int endColumn, int endLine) const;
    // The text from (column, line) on, up to about `bytes` bytes of it (never
    // a cut character); atEnd tells whether it reaches the document's end.
    QString copyAhead(int column, int line, long bytes, bool* atEnd) const;
    // The text before (column, line), up to about `bytes` bytes of it (never
    // a cut character); start tells where it starts, atStart whether that is
    // the document's start.
    QString copyBehind(int column, int line, long bytes, TextPos* start, bool* atStart) const;
    // The text from the last place before (column, line) known to stand
    // outside every tag (noteTagAnchors), or from the document's start, to
    // about bytesAhead bytes after (column, line); start tells where it
    // starts, caretAt where (column, line) is in it, atEnd whether it
    // reaches the document's end, relies what a reading from there relies
    // on (TagAnchor). A place whose marks now stand in the text copied is
    // passed over (and forgotten), as is one whose marks stand in after,
    // text the reading puts after the copy (a key not in the document yet).
    QString copyFromTagAnchor(int column, int line, long bytesAhead, TextPos* start, qsizetype* caretAt,
                              bool* atEnd, quint16* relies = nullptr, QStringView after = {}) const;
    // Places at these offsets of text (copied from start) stand outside
    // every tag while the marks they rely on stay out of the text after
    // them: kept until the text before one of them changes. A loaded
    // document's places are read once after the load, aside.
    void noteTagAnchors(const TextPos& start, QStringView text, const QList<TagAnchor>& anchors);
    // What the text's tags are read as (the document window sets it from
    // the file's name); the places kept are read again when it changes.
    MarkupKind markupKind() const { return m_markupKind; }
    void setMarkupKind(MarkupKind kind);
    // The bytes the readings of loaded documents' places have read aside, in
    // all views (a closed or reloaded document's reading stops).
    static qint64 tagPlacesBytesReadAside();
    void deleteRange(int startColumn, int startLine, int endColumn, int endLine);
    // Text the program put in for the user (the automatic closing tag) is
    // marked, unseen; the mark moves with the text and goes with it.
    // isMarkedInserted() is true when the range is one such insertion,
    // exactly: a hand-typed twin of it may take its place.
    void markInserted(int startColumn, int line, int endColumn);
    bool isMarkedInserted(int startColumn, int line, int endColumn) const;
    // Forward: the first match starting at or after (column, line); backward:
    // the last match starting at or before it. Without matchCase letters
    // match in either case. Answers the match's start; nothing when there is
    // none. The program's own searches: findNext() does not repeat them.
    std::optional<TextPos> find(const QString& text, int column, int line, bool backward,
                                bool matchCase = false, bool wholeWord = false);
    // The control's own search (its find and replace dialogs): forward from
    // the end of the selection, backward from its start (a match must end
    // there), around the other end of the document when nothing is found
    // that way; selects the match and shows its line in context. Remembered, direction
    // included, for findNext(). False when the text occurs nowhere (the
    // selection stays) or is empty.
    bool findAndSelect(const QString& text, bool backward, bool matchCase = false, bool wholeWord = false);
    // Repeats the last findAndSelect() from the selection; false when there
    // was no search or nothing is found.
    bool findNext() override;
    // The text of the last search ("" before any).
    QString lastSearchText() const { return m_lastFind; }
    // Replaces every match inside the range (end column -1 and end line -1:
    // to the end of the document) as one undo step; answers the count.
    // Matches are found as find() finds them, each in the text as it was
    // before (a replacement is never searched again). With regExp the text
    // is a regular expression and the replacement may name its groups
    // (\0 to \9) and escapes (\n, \t, \\ ...). The control is changed once,
    // from the first to the last match, so the time grows with the length
    // of that span, not with the square of the count. Markers stay on the
    // lines they marked; the caret and the selection keep their places in
    // the text (a place inside a match goes to the end of its replacement).
    int replaceAll(const QString& findText, const QString& replaceText, int startColumn, int startLine,
                   int endColumn, int endLine, bool matchCase = false, bool wholeWord = false,
                   bool regExp = false);

    // The tab and back-tab keys: a selection over several lines indents or
    // outdents its lines (one undo step), otherwise the control's own.
    void indentLines(bool forwards);
    // Replaces the bytes from start to end with bytes holding as many line
    // breaks, as one change (one undo step). Every line keeps its markers
    // (replacing lines would fold them into the first).
    void replaceLinesInPlace(long start, long end, const QByteArray& bytes);

    int numLines() const;
    // The line's length in columns, without its line break.
    int lineLength(int line) const;
    int numBookmarks() const;

    // ReadOnly: isReadOnly()/setReadOnly() (inherited).
    // The stored undo-grouping option; typing is grouped the control's own
    // way whatever the value.
    int undoGrouping() const { return m_undoGrouping; }
    void setUndoGrouping(int grouping) { m_undoGrouping = grouping; }
    // Groups every change made until endUndoStep() into one undo step
    // (calls nest).
    void beginUndoStep();
    void endUndoStep();

    // Data word 0 of a line, kept with the line (the lexer's line state):
    // 31 bits, what does not fit is cut off. Lines past the end, and lines
    // never set, read 0.
    int lineData(int line) const;
    void setLineData(int line, int value);

    void clearUndoStack();
    bool canUndo() const;
    bool canRedo() const;
    void undo() override;
    void redo() override;

    // What the control keeps per line beside the text: data word 0, and
    // whether the lexer still owes the line its colours (it knows the
    // line's end state but skipped colouring it: a jump far down the
    // document colours only what is shown). Kept here rather than in the
    // control's own line states, whose every change the control answers
    // with a check against the paint in progress. Grows as lines are set;
    // follows inserted and deleted lines. Four bytes a line: a jump to the
    // end of a large page gives every line its slot.
    struct LineSlot {
        int word : 31 = 0;
        bool uncoloured : 1 = false;
    };
    static_assert(sizeof(LineSlot) == 4);

    // ---- Caret and selection ---------------------------------------------
    int caretX() const;
    int caretY() const;
    TextPos caret() const;
    // The selection as made: start is the anchor, end the caret; both the
    // caret when nothing is selected. Start may lie after end.
    void getSel(int& startColumn, int& startLine, int& endColumn, int& endLine) const;
    // The same in order, start first.
    Selection selection() const;
    // Selects from the start (anchor) to the end (caret); the same values
    // come back from getSel().
    void setSel(int startColumn, int startLine, int endColumn, int endLine);
    // Moves the caret and drops the selection; scrolls the caret into view.
    void moveCaret(int column, int line);
    // Scrolls so that the caret's line shows with lines around it (a third
    // of the view above it); a line that shows so already stays put. For
    // the commands that go to a line the user may not be looking at.
    void showCaretLineInContext();
    // The top left of the character cell at (column, line), in this widget's
    // coordinates.
    QPoint pointFromCaret(int column, int line) const;
    // The nearest caret place to a point in this widget's coordinates.
    TextPos caretFromPoint(const QPoint& point) const;
    // Called after the attribute pick list shows: the keyboard focus stays
    // in the editor.
    void pickListShown();
    // The caret blinks while the user works. On a very long line it stops
    // blinking and stays shown once no key, click, caret move or change has
    // come for this many milliseconds (5000 unless set): the control draws
    // a line by walking it to its end, so each blink of a caret on a line
    // of megabytes costs tens of milliseconds, twice a second, for as long
    // as the program is left alone.
    int caretRestTime() const { return m_caretRest.interval(); }
    void setCaretRestTime(int ms) { m_caretRest.setInterval(ms); }

    // ---- Commands, colours, margin -------------------------------------
    // A value outside the enumeration does nothing.
    void executeCommand(MarkerCommand command);
    // Colour of a token kind of the lexer (1 text, 2 tag, 3 server script,
    // 6 "<!" construct, 7 value), 0x00BBGGRR. Kept for a lexer attached
    // later too.
    void setForegroundColor(int kind, Colour colour);
    Colour foregroundColor(int kind) const;
    // Background of the lines that carry a marker, 0x00BBGGRR.
    Colour bookmarkColor() const { return m_bookmarkColour; }
    void setBookmarkColor(Colour colour);
    // The left margin. Numbers show only while the options'
    // showLineNumbers is on and the width is at least 2 units.
    MarginWidth marginWidth() const { return m_marginWidth; }
    void setMarginWidth(MarginWidth width);
    // The font of the text and of the line numbers.
    QFont editorFont() const { return m_font; }
    void setEditorFont(const QFont& font);
    using QsciScintilla::marginWidth;
    using QsciScintilla::setMarginWidth;

    // The change marker (set after typing and markChanged(), cleared once
    // loaded or saved): set by its callers, only kept here.
    bool tag() const { return m_tag; }
    void setTag(bool changed) { m_tag = changed; }
    // True while the control takes a key the user pressed, the text of an
    // input method, or a cut or paste: a change made then is the user's
    // typing.
    bool typing() const { return m_typing; }

    // cut(), copy(), paste() are the clipboard operations; pasted text
    // gets the document's line ending.
    void cut() override;
    void paste() override;

    // Attaches a lexer (the control does not take ownership); colours set
    // with setForegroundColor() and the editor font go over to it.
    void setLexer(QsciLexer* lexer = nullptr) override;
    // The lexer attached with setLexer(), when it is one of ours.
    LexClass* lexClass() const;

signals:
    // As soon as the caret stands somewhere else: after each operation of
    // this class and each key or mouse press, and whenever the control
    // repaints after other changes.
    void caretMoved(int column, int line);
    void clicked();
    // Key events, before the control handles the key. A handler that sets
    // *swallow to true keeps the key from the control. keyPress carries the
    // typed text and comes only for keys that give some without Ctrl, Alt
    // or Meta (Return "\r", Tab "\t", Backspace "\b" and Esc "\x1b"
    // included); a key swallowed on keyDown gets no keyPress.
    void keyDown(QKeyEvent* event, bool* swallow);
    void keyPress(const QString& text, bool* swallow);
    void keyUp(QKeyEvent* event);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // The further four-argument event: a mouse button released.
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // textChanged() and linesChanged() (inherited) follow every change of
    // the text; a load gives each once.
    // The event without arguments: completion should end (the text
    // scrolled, so a pop-up placed at the caret no longer is).
    void completionCancelled();
    // A whole new text was put in (a load or reload), of which no change
    // was told on the way.
    void textReplaced();
    void marginWidthChanged(tw::SourceView::MarginWidth width);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Drops: the text a drag carries goes in where it is dropped (moved
    // within the control, copied from anywhere else); a drag without text
    // is refused.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Lines about to be shown that the lexer has not coloured yet get their
    // colours first.
    void paintEvent(QPaintEvent* event) override;

private:
    struct ColumnIndex;
    // Byte position in the document of (column, line), clamped.
    long bytePos(int column, int line) const;
    long bytePos(const TextPos& pos) const { return bytePos(pos.column, pos.line); }
    TextPos posToColumn(long bytePos) const;
    QByteArray encodeInserted(const QString& text) const;
    void replaceBytes(long start, long end, const QByteArray& bytes);
    // The marked lines from first to last with their marker masks, and
    // their replacement: the markers of those lines go, the given ones come.
    using MarkedLines = std::vector<std::pair<long, long>>;
    MarkedLines markedLines(long firstLine, long lastLine) const;
    void setMarkedLines(long firstLine, long lastLine, const MarkedLines& marked);
    std::optional<long> findBytes(const QByteArray& needle, long from, long to, int flags) const;
    std::optional<long> findLongBytes(const QByteArray& needle, long from, long to, int flags) const;
    void onUpdateUi(int updated);
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLines);
    // The control hears of a change only before it is made (its notice
    // after the change makes QScintilla count the characters from the
    // start of the document to the change). The change is recorded then
    // and applied to what is kept per line, and textChanged() and
    // linesChanged() emitted, once it is done: at the next change, the
    // next read of what is kept, after every operation and event here, or
    // soon after from the event loop.
    struct PendingChange {
        long position = 0;
        long length = 0;
        bool inserted = false;
        long line = 0;
        long lineCount = 0;
        long documentLength = 0;
    };
    void settleChange() const;
    // A character typed on a long line: put in, coloured, then the caret
    // moved, so the control lays the line out once (see the .cpp).
    bool typeOnLongLine(const QKeyEvent* event);
    void applyLayoutCache();
    // The caret blinks again (and the rest time starts over); at rest on a
    // very long line it stops blinking.
    void wakeCaret();
    void restCaret();
    void applyMargin();
    void applyMarginColours();
    void removeDesignedShortcuts();
    // The drag's data as the control should see it: its text alone.
    const QMimeData* dragText(const QMimeData* data);
    void settleDrop(QDropEvent* event, const QDropEvent& asSeen) const;

    std::unique_ptr<ColumnIndex> m_columns;
    std::vector<LineSlot> m_lineSlots;
    // Places outside every tag, in order (noteTagAnchors).
    struct TagAnchorAt {
        long byte = 0;
        quint16 relies = 0;
    };
    mutable std::vector<TagAnchorAt> m_tagAnchors;
    void forgetTagAnchorsFrom(long position);
    // The places of a loaded document are read a window of its text at a
    // time, each copied here and read on a thread of its own, from the last
    // place the one before found; what an edit made since a copy may have
    // changed is left out when its places are taken. A key far from every
    // place kept reads the windows up to it here.
    void readTagAnchorsOfLoad();
    struct TagAnchorWindow;
    std::shared_ptr<TagAnchorWindow> copyTagAnchorWindow() const;
    void readTagAnchorWindow(bool aside) const;
    void takeTagAnchorWindow(const TagAnchorWindow& window) const;
    void readTagAnchorsUpTo(long position) const;
    void endTagAnchorReading();
    struct TagAnchorReading;
    mutable std::shared_ptr<TagAnchorReading> m_anchorReading;
    MarkupKind m_markupKind = MarkupKind::Html;
    // While loading: the change notifications and the read-only flag to
    // restore.
    std::unique_ptr<QMimeData> m_dragText;
    const QMimeData* m_dragTextOf = nullptr;
    long m_loadEventMask = 0;
    long m_loadReadOnly = 0;
    DrawClass* m_painter = nullptr;
    LineEnding m_lineEnding = LineEnding::Lf;
    int m_undoGrouping = 0;
    MarginWidth m_marginWidth = MarginWidth::Gap;
    Colour m_bookmarkColour = 0xFFFF00;
    Colour m_colours[8] = {};
    unsigned m_coloursSet = 0;
    QFont m_font;
    bool m_tag = false;
    bool m_typing = false;
    QString m_lastFind;
    bool m_lastFindMatchCase = false;
    bool m_lastFindWholeWord = false;
    bool m_lastFindBackward = false;
    long m_lastCaretPos = -1;
    // Each marked insertion its own value, so that neighbours stay apart.
    int m_insertedMarks = 0;
    mutable std::optional<PendingChange> m_pending;
    mutable bool m_settleQueued = false;
    // While an assistive technology listens, the control's notices after a
    // change come too: QScintilla tells the listener of each change then
    // (and emits textChanged() and linesChanged() itself).
    bool m_noticesAfter = false;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    QTimer m_caretRest;
    // The blink period while the caret rests (0 while it blinks).
    long m_restingCaretPeriod = 0;
    friend class DrawClass;
    friend class LexClass;
};

} // namespace tw
