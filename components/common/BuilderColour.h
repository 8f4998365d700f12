#pragma once
// Colour values as the builders keep them: a 32-bit Long laid out 0x00BBGGRR,
// or a system colour 0x800000nn (nn the system colour's index). Header-only,
// so that every library that includes it keeps its own copy.
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

namespace tw::colour {

// The window-background system colour, the builders' default swatch colour.
inline constexpr qint32 kWindowBackground = qint32(0x80000005u);

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Upper-case hex digits of a 16-bit value, at least two of them ("00" to "FF" for 0 to 255).
inline QString toHex(int value)
{
    QString digits = QString::number(quint16(value), 16).toUpper();
    while (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

// The value of the first two hex digits of `text`, which is upper-cased in
// place. A missing digit counts as 0 ("F" gives 240, "" gives 0); a pair
// holding anything else gives 0. Characters after the second are ignored.
inline int hexToByte(QString& text)
{
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    text = text.toUpper();
    const auto digit = [&text](qsizetype at) { return at < text.size() ? digits.indexOf(text.at(at)) : 0; };
    const qsizetype high = digit(0);
    const qsizetype low = digit(1);
    if (high < 0 || low < 0)
        return 0;
    return int(16 * high + low);
}

// Splits a colour Long through its hex digits: padded with "0"s to six, the first
// pair is blue, then green, then red; a value with more digits is read from its first
// six (so the system colour 0x80000005 reads as blue 128, green 0, red 0).
inline Rgb vbColourToRgb(qint32 value)
{
    static const QString worths = QStringLiteral("123456789ABCDEF0");
    QString digits = QString::number(quint32(value), 16).toUpper();
    while (digits.size() < 6)
        digits.prepend(QLatin1Char('0'));
    auto worth = [](QChar c) { return int((worths.indexOf(c) + 1) % 16); };
    auto pair = [&](int at) { return 16 * worth(digits.at(at)) + worth(digits.at(at + 1)); };
    return Rgb{pair(4), pair(2), pair(0)};
}

// Six digits, red then green then blue, of a colour value split as above.
inline QString vbColourToHex(qint32 value)
{
    const Rgb rgb = vbColourToRgb(value);
    return toHex(rgb.red) + toHex(rgb.green) + toHex(rgb.blue);
}

inline bool isSystemColour(qint32 value)
{
    return (quint32(value) & 0xFFFFFF00u) == 0x80000000u;
}

// A stored colour value is a plain colour or a system colour; anything else is not a colour.
inline bool isColourValue(qint64 value)
{
    if (value >= 0)
        return value <= 0xFFFFFF;
    return value >= -0x80000000LL && isSystemColour(qint32(value));
}

inline QColor toQColor(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline qint32 fromQColor(const QColor& c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The colour a value stands for on this desktop: system colours are taken from the
// application palette (the window background for any index without a counterpart).
inline QColor displayColour(qint32 value)
{
    if (!isSystemColour(value))
        return toQColor(value);
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFF) {
    case 4: return palette.color(QPalette::Window);          // menu
    case 6: return palette.color(QPalette::Shadow);          // window frame
    case 7: return palette.color(QPalette::WindowText);      // menu text
    case 8: return palette.color(QPalette::Text);            // window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);         // button face
    case 16: return palette.color(QPalette::Dark);           // button shadow
    case 17: return palette.color(QPalette::PlaceholderText); // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);          // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Base);           // 5, window background, and the rest
    }
}

// The colour a value stands for in a page: system colours as a light desktop
// has them (the window white, its text black), whatever this desktop's theme,
// so that what a builder writes never depends on the theme it ran under.
inline qint32 pageColour(qint32 value)
{
    if (!isSystemColour(value))
        return value;
    switch (value & 0xFF) {
    case 4: case 15: return 0xF0F0F0;   // menu, button face
    case 6: return 0x646464;            // window frame
    case 13: return 0xD77800;           // highlight
    case 16: return 0xA0A0A0;           // button shadow
    case 17: return 0x6D6D6D;           // grey text
    case 24: return 0xE1FFFF;           // tip background
    case 7: case 8: case 18: case 23:   // menu, window, button and tip text
        return 0x000000;
    default: return 0xFFFFFF;           // 5, window background, highlighted text and the rest
    }
}

// "#RRGGBB" of the colour a value stands for in a page.
inline QString htmlColour(qint32 value)
{
    const Rgb rgb = vbColourToRgb(pageColour(value));
    return QLatin1Char('#') + toHex(rgb.red) + toHex(rgb.green) + toHex(rgb.blue);
}

} // namespace tw::colour
