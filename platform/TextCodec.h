#pragma once
// The document text codec: bytes of a file to text and back.
//
// Decoding picks, in this order: a UTF-8 BOM followed by valid UTF-8; a
// UTF-16 BOM with an even byte count; strictly valid UTF-8; otherwise
// Windows-1252 through a table in which every byte round-trips. The text
// never holds the BOM. Encoding the decoded text with the same encoding and
// BOM flag gives back the original bytes, so an unedited document saves back
// byte for byte.
//
// A character that the chosen encoding cannot hold is never replaced by "?":
// encode() refuses, and the caller offers to save as UTF-8 instead.
#include "platform/Export.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace tw {

enum class TextEncoding {
    Utf8,
    Utf16LE,
    Utf16BE,
    Windows1252,
};

enum class LineEnding {
    CrLf,
    Lf,
    Cr,
};

// What a load found: the text and how to write it back.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;
    // The document's own line break, used for text inserted into it.
    LineEnding lineEnding = LineEnding::Lf;
};

class TW_PLATFORM_EXPORT TextCodec {
public:
    static DecodedText decode(QByteArrayView bytes);
    // One byte read as Windows-1252, by the same table decode uses.
    static char16_t windows1252Char(unsigned char byte);

    // The file's bytes, BOM included when asked for (Windows-1252 has none and
    // ignores the flag); std::nullopt when the encoding cannot hold some
    // character of the text (see unencodablePositions).
    [[nodiscard]] static std::optional<QByteArray> encode(QStringView text, TextEncoding encoding, bool bom);
    // Writes the text back the way it was read.
    [[nodiscard]] static std::optional<QByteArray> encode(const DecodedText& document);
    // For a file whose encoding is guessed when it is read: the first of the
    // given encoding, UTF-8 and UTF-8 with a BOM whose bytes read back as this
    // very text (the guess's clues change with the text: a stray byte that
    // made a file Windows-1252 may be gone). The choice made is left in
    // encoding and bom; std::nullopt when none will do.
    [[nodiscard]] static std::optional<QByteArray> encodeReadingBack(QStringView text, TextEncoding& encoding,
                                                                     bool& bom);

    static bool canEncode(QStringView text, TextEncoding encoding);
    // UTF-16 indexes of the characters the encoding cannot hold, at most
    // maxCount of them (the first ones). For UTF-8 these are unpaired
    // surrogates; UTF-16 holds every text.
    static QList<qsizetype> unencodablePositions(QStringView text, TextEncoding encoding,
                                                 qsizetype maxCount = 100);

    // Strict: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
    static bool isValidUtf8(QByteArrayView bytes);

    // The first line break in the text; LF when there is none.
    static LineEnding detectLineEnding(QStringView text);
    // Every CR LF, lone CR and lone LF becomes the given ending.
    static QString convertLineEndings(const QString& text, LineEnding ending);
    static QString lineEndingString(LineEnding ending);
};

} // namespace tw
