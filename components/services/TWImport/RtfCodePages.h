#pragma once
// The code pages of a rich-text file's "\'hh" escapes (named by "\ansicpg"
// or by a font's character set), and the fonts whose codes are pictures of
// their own rather than letters of a code page.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QtGlobal>

namespace tw::rtf {

// The character of the byte in the code page. Windows-1250, -1251, -1252,
// -1253, -1254 and -1257 are known; any other number reads as Windows-1252.
char16_t codePageChar(int codePage, unsigned char byte);

// The code page a font's "\fcharsetN" names; 0 for the character sets that
// name none of their own (ANSI, default, symbol) and for unknown ones.
int charsetCodePage(int charset);

// Whether the byte starts a two-byte character in the code page (932, 936,
// 949, 950 and 1361); false in every single-byte page.
bool isLeadByte(int codePage, unsigned char byte);

// Bytes of one code page to text: the tables above for their pages, else
// the platform's converters (Qt's, which reach ICU where Qt has it, then
// iconv); a page neither knows reads byte by byte as Windows-1252.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage = 1252);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    int codePage() const { return m_codePage; }
    // A byte sequence the page does not hold reads as U+FFFD.
    QString decode(QByteArrayView bytes);

private:
    int m_codePage;
    bool m_table = false;
    QStringDecoder m_qt;
    void* m_iconv = nullptr;   // an iconv_t, or null
};

enum class SymbolFont { None, Symbol, Wingdings, OpenSymbol };

// The font a font table's entry names (any case); None for text fonts.
SymbolFont symbolFontNamed(QStringView name);

// Symbol and Wingdings are reached by byte, or from Unicode by the byte
// plus U+F000; OpenSymbol's bullets sit in private use from U+E000.
inline bool isByteFont(SymbolFont font)
{
    return font == SymbolFont::Symbol || font == SymbolFont::Wingdings;
}

// The Unicode character the code shows in the font: a byte or U+F0xx in
// Symbol or Wingdings, U+E0xx in OpenSymbol. 0 where the font has no
// character of its own, so the code stays what it was.
char32_t symbolFontChar(SymbolFont font, char32_t code);

// A symbol font's private-use code U+F020-U+F0FF in a font that is no
// symbol font: writers put a Windows-1252 byte there (LibreOffice its
// bullet 0x95 as U+F095), so it is that byte's character. 0 for any other
// code and for the bytes Windows-1252 leaves undefined.
char32_t privateUseByteChar(char32_t code);

} // namespace tw::rtf
