#pragma once
// Rich text to an HTML fragment. Not an RTF parser: a few header groups are
// cut out, then every group a reader leaves out (marked "{\*" unless this
// converter reads its destination, tables, pictures, bookmarks, field
// instructions), then the line breaks (no text in RTF), and the rest is
// split into tokens by simple character rules, and each token drives a
// small formatting state that wraps every run of text in the tags active at
// that moment.
//
// A Converter is the importer's library-wide state: the colour table, the
// current font, size and alignment and the token skip count carry over from
// one conversion to the next. Everything runs on indexes into the one text,
// never on copies of what is left, so the work grows with the input alone:
// no recursion, one pass per cut group, and a fixed ceiling on the number of
// formats held at once (kMaxFormats) so that hostile input cannot make every
// text run repeat an ever longer list of tags.
//
// Characters written as escapes ("\'hh" in the code page of their font's
// character set, else of the file, two bytes to a character in the double-byte
// pages; "\uN", "\\", "\{", "\}", "\~", "\_") and as words ("\tab", "\rquote",
// "\emdash" and the like) are text: they join the text on either side into one
// run, so a word keeps its letters and its tags. "\-" is a character of
// nothing that joins all the same. "\line", "\page", "\sect", "\column",
// "\row" and "\nestrow" break the line as "\par" does; "\cell" and "\nestcell"
// put a tab before whatever the row shows next. The two halves of a character
// beyond U+FFFF meet across "\ucN" and the first half's fallback, which carry
// no text. Characters of the Symbol, Wingdings and OpenSymbol fonts come out
// as the characters those fonts show (list bullets among them), by the font in
// force in their group; their private-use codes in any other font are the
// Windows-1252 bytes they were made from. A footnote or endnote comes out
// where it is anchored as "[N: its words]", each kind counted from 1. A list
// paragraph's number or bullet comes as the list table gives it where the
// writer's list text lacks it, in the look of its paragraph's mark
// (RtfLists.h). Formats no text took close nothing.
#include "RtfCodePages.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

namespace tw::rtf {

// Automation error numbers the conversion fails with.
enum ConvertError {
    ErrInvalidCall = 5,     // "Invalid procedure call or argument"
    ErrOverflow = 6,        // "Overflow"
    ErrSubscript = 9,       // "Subscript out of range"
    ErrTypeMismatch = 13,   // "Type mismatch"
    ErrStringSpace = 14,    // "Out of string space"
};

struct ConvertResult {
    bool ok = false;
    int errorNumber = 0;
    QString description;
    QString html;   // the fragment; empty when the conversion failed
};

// Formats (active and queued) held at once; further ones are ignored.
inline constexpr int kMaxFormats = 32;

// The options the import class passes.
inline constexpr char16_t kImportOptions[] = u"+H+CR+I+T=\"\"";

class Converter {
public:
    // Converts the text. Never throws. A failure keeps whatever carried-over
    // state the conversion had reached (a colour table read in part, say).
    ConvertResult convert(const QString& text, const QString& options, bool upperCaseTags);

    // ---- the pieces, for tests and the fuzz target ----
    // Spaces once, then CR and LF at both ends until none is left.
    static QStringView trimBreaks(QStringView text);
    // The next token (may be empty); `line` loses it. A control symbol (a
    // backslash and one character that is no letter; "\'" with its two hex
    // digits) and "\uN" end where they end: what follows is text again, as
    // it is after a control word that a printed character other than a
    // letter, digit or "-" ends.
    static QStringView nextToken(QStringView& line);
    // Every occurrence, left to right; a replacement is never searched again.
    static QString replaceAll(const QString& text, const QString& search, const QString& replacement);

private:
    struct Pair {
        QString close;
        QString open;   // empty: closed since the last text run
        qsizetype depth = 0;   // of the group it was asked for in
    };

    QString tagCase(const QString& tag) const;
    QString extractGroup(QString& text, qsizetype position1);
    void readColourTable(const QString& group);
    static void readFontTable(const QString& group);
    void readFonts(QStringView group);

    void resetCodes();
    void resetFontState();
    void convertToken(QStringView token);
    bool characterToken(QStringView token);
    bool unicodeSkipToken(QStringView token);
    SymbolFont symbolFont(int number) const;
    char32_t unicodeChar(char32_t c) const;
    QString symbolText(QStringView run) const;
    QStringView skipFallback(QStringView token);
    void groupBraces(QStringView span);
    int byteCodePage() const;
    void appendByte(uchar byte);
    void flushBytes();
    void appendCharacter(char32_t c);
    void textToken(QStringView run);
    void flushText();
    void controlToken(QStringView token);
    void queuePair(const QString& close, const QString& open);   // cases both
    void queueCased(const QString& close, const QString& open, qsizetype depth);
    void addText(QStringView text);
    void startNote();
    void endNote();
    bool isNextCode(const QString& cased) const;
    bool isOpenCode(const QString& cased) const;
    void closeCode(const QString& cased);
    void dropNextCode(const QString& cased);
    void replaceNextBegCode(const QString& cased, const QString& open);
    void mergeNextCodes();
    QString joinCodes() const;
    QString joinBegCodes() const;
    void compactCodes();
    static QString buildFontTag(const QString& colour, const QString& size);
    void switchOn(const QString& close, const QString& open);
    void switchOff(const QString& close);
    void fontUpdate();
    void alignment(const QString& word);
    void closeAll();
    void whitespaceRun(QStringView run);
    void textRun(QStringView run);
    void checkOutputSize();
    void lineBreak();
    void endRow();
    void startNextCell();

    // Library-wide, carried over between conversions.
    QStringList m_colourTable;
    bool m_colourTableExists = false;
    QString m_curColour;
    QString m_curSize;
    int m_curSizeNum = 0;
    QString m_fontTag;
    QString m_alignTag;
    int m_skipCount = 0;

    // The running conversion.
    bool m_upper = false;
    bool m_lineStart = true;
    QString m_lineEnd;
    QList<Pair> m_codes;       // active formats, oldest first
    QList<Pair> m_nextCodes;   // queued since the last text run
    QString m_htmlOut;
    QString m_pendingClose;
    QString m_pendingBreaks;
    QString m_pendingOpen;
    qsizetype m_outputLimit = 0;

    // Characters and text since the last control word, written as one run.
    QString m_text;
    bool m_joinNext = false;     // a character escape came last: text joins it
    bool m_cellEnded = false;    // a tab is owed before the row's next text
    int m_codePage = 1252;       // of "\'hh", unless their font has one
    QByteArray m_bytes;          // "\'hh" bytes not yet read, of m_decoder's page
    bool m_leadPending = false;  // they end with the first byte of a pair
    std::unique_ptr<CodePageDecoder> m_decoder;
    int m_unicodeSkip = 1;       // "\ucN": fallback characters after "\uN"
    int m_fallbackLeft = 0;      // still to skip after the last "\uN"
    QHash<int, SymbolFont> m_symbolFonts;   // of the font table, by number
    QHash<int, int> m_fontCodePages;        // their character sets' pages
    int m_defaultFont = 0;       // "\deffN"
    int m_font = 0;              // "\fN"
    int m_altFont = -1;          // "\afN", the associated font; -1 for none
    // Footnotes and endnotes: each stands where it is anchored as
    // "[N: its words]", counted apart.
    int m_footnotes = 0;
    int m_endnotes = 0;
    int m_openNotes = 0;         // note groups open now
    bool m_noteLabelOwed = false;   // before the note's first text
    bool m_noteIsEndnote = false;
    bool m_noteBreakOwed = false;   // a break inside a note: a blank
    // What a group restores when it ends: one per open group.
    struct GroupState {
        int unicodeSkip;
        int font;
        int altFont;
        bool note = false;   // a footnote or endnote
    };
    QList<GroupState> m_groupStack;
};

} // namespace tw::rtf
