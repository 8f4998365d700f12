#include "platform/TextCodec.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

// Windows-1252, 0x80-0x9F. The five bytes the code page leaves undefined map
// to the C1 control of the same value, so that every byte round-trips.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = char16_t(b);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kHighControls[i];
    return table;
}
constexpr std::array<char16_t, 256> kDecode1252 = makeDecodeTable();

// Reverse table up to the highest code point in the code page (U+2122);
// 0 means "not in Windows-1252" (U+0000 itself never reaches the table).
constexpr char16_t kLast1252 = 0x2122;
constexpr std::array<std::uint8_t, kLast1252 + 1> makeEncodeTable()
{
    std::array<std::uint8_t, kLast1252 + 1> table{};
    for (int b = 1; b < 256; ++b)
        table[kDecode1252[b]] = std::uint8_t(b);
    return table;
}
constexpr std::array<std::uint8_t, kLast1252 + 1> kEncode1252 = makeEncodeTable();

inline int encode1252(char16_t c)
{
    if (c < 0x80)
        return c;
    if (c > kLast1252)
        return -1;
    const std::uint8_t b = kEncode1252[c];
    return b ? b : -1;
}

inline bool isSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }
inline bool isHighSurrogate(char16_t c) { return (c & 0xFC00) == 0xD800; }
inline bool isLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// Block helpers for the fast paths: each looks at 16 bytes or 8 code units
// and answers a bit mask whose lowest set bit is the first position that
// needs the slow path (bit k for byte k; for code units, bit 2k).

// Bytes >= 0x80 among p[0..15].
inline unsigned highBytes16(const unsigned char* p)
{
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
#else
    unsigned mask = 0;
    for (int k = 0; k < 16; ++k)
        mask |= unsigned(p[k] >> 7) << k;
    return mask;
#endif
}

// Widens p[0..15] into o[0..15] and answers the bytes >= 0x80 (whose units
// the caller then overwrites).
inline unsigned widen16(const unsigned char* p, char16_t* o)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
    return unsigned(_mm_movemask_epi8(v));
#else
    for (int k = 0; k < 16; ++k)
        o[k] = p[k];
    return highBytes16(p);
#endif
}

// Narrows p[0..15] into o[0..15]; answers the units >= 0x80 (bit k for unit k).
inline unsigned narrow16(const char16_t* p, unsigned char* o)
{
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    // Saturation turns every unit above 0xFF into 0xFF, so the high bit of
    // each packed byte tells "not ASCII".
    const __m128i packed = _mm_packus_epi16(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), packed);
    return unsigned(_mm_movemask_epi8(packed));
#else
    unsigned mask = 0;
    for (int k = 0; k < 16; ++k) {
        o[k] = static_cast<unsigned char>(p[k]);
        mask |= unsigned(p[k] >= 0x80) << k;
    }
    return mask;
#endif
}

// Surrogates among p[0..7].
inline unsigned surrogates8(const char16_t* p)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))),
                                        _mm_set1_epi16(short(0xD800)));
    return unsigned(_mm_movemask_epi8(hit));
#else
    unsigned mask = 0;
    for (int k = 0; k < 8; ++k)
        mask |= unsigned(isSurrogate(p[k])) << (2 * k);
    return mask;
#endif
}

// CR or LF among p[0..7].
inline unsigned lineBreaks8(const char16_t* p)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\n')));
    return unsigned(_mm_movemask_epi8(hit));
#else
    unsigned mask = 0;
    for (int k = 0; k < 8; ++k)
        mask |= unsigned(p[k] == u'\r' || p[k] == u'\n') << (2 * k);
    return mask;
#endif
}

inline qsizetype nextLineBreak(const char16_t* p, qsizetype i, qsizetype n)
{
    while (i + 8 <= n) {
        if (const unsigned mask = lineBreaks8(p + i))
            return i + std::countr_zero(mask) / 2;
        i += 8;
    }
    while (i < n && p[i] != u'\r' && p[i] != u'\n')
        ++i;
    return i;
}

// Strict UTF-8 (the table of well-formed byte sequences of the Unicode
// standard). With Write, decodes into out, which has room for n units (a
// sequence never gives more units than it has bytes). Answers the number of
// units, or -1 at the first ill-formed sequence.
template <bool Write>
qsizetype scanUtf8(const unsigned char* p, qsizetype n, char16_t* out)
{
    qsizetype i = 0;
    char16_t* o = out;
    while (i < n) {
        // Most web text is ASCII: take it sixteen bytes at a time.
        while (i + 16 <= n) {
            const unsigned mask = Write ? widen16(p + i, o) : highBytes16(p + i);
            if (mask) {
                const int ascii = std::countr_zero(mask);
                i += ascii;
                if constexpr (Write)
                    o += ascii;
                break;
            }
            i += 16;
            if constexpr (Write)
                o += 16;
        }
        if (i >= n)
            break;
        const unsigned b = p[i];
        if (b < 0x80) {
            if constexpr (Write)
                *o++ = char16_t(b);
            ++i;
            continue;
        }
        // Lead byte, and the range allowed for the byte after it.
        unsigned lo = 0x80, hi = 0xBF;
        int length;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                lo = 0xA0; // overlong
            else if (b == 0xED)
                hi = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                lo = 0x90; // overlong
            else if (b == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return -1; // continuation byte, C0, C1 or F5-FF
        }
        if (n - i < length || p[i + 1] < lo || p[i + 1] > hi)
            return -1;
        char32_t cp = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return -1;
            cp = (cp << 6) | (c & 0x3F);
        }
        if constexpr (Write) {
            if (cp < 0x10000) {
                *o++ = char16_t(cp);
            } else {
                *o++ = char16_t(0xD7C0 + (cp >> 10));
                *o++ = char16_t(0xDC00 | (cp & 0x3FF));
            }
        }
        i += length;
    }
    return o - out;
}

void decode1252(const unsigned char* p, qsizetype n, char16_t* out)
{
    qsizetype i = 0;
    while (i < n) {
        while (i + 16 <= n) {
            const unsigned mask = widen16(p + i, out + i);
            if (mask) {
                i += std::countr_zero(mask);
                break;
            }
            i += 16;
        }
        // One byte through the table, then back to the fast path.
        if (i < n) {
            out[i] = kDecode1252[p[i]];
            ++i;
        }
    }
}

// The first character Windows-1252 cannot hold from position `from`, or -1.
// With out (room for n bytes), writes the bytes up to that point.
qsizetype scan1252(const char16_t* p, qsizetype n, qsizetype from, unsigned char* out)
{
    unsigned char scratch[16];
    qsizetype i = from;
    while (i < n) {
        while (i + 16 <= n) {
            const unsigned mask = narrow16(p + i, out ? out + i : scratch);
            if (mask) {
                i += std::countr_zero(mask);
                break;
            }
            i += 16;
        }
        if (i < n) {
            const int b = encode1252(p[i]);
            if (b < 0)
                return i;
            if (out)
                out[i] = static_cast<unsigned char>(b);
            ++i;
        }
    }
    return -1;
}

// The first unpaired surrogate from position `from`, or -1: the units UTF-8
// cannot hold.
qsizetype scanUnpairedSurrogate(const char16_t* p, qsizetype n, qsizetype from)
{
    qsizetype i = from;
    while (i < n) {
        if (i + 8 <= n && !surrogates8(p + i)) {
            i += 8;
            continue;
        }
        const qsizetype end = std::min(n, i + 8);
        while (i < end) {
            const char16_t c = p[i];
            if (!isSurrogate(c)) {
                ++i;
            } else if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(p[i + 1])) {
                i += 2; // a pair may end past the block
            } else {
                return i;
            }
        }
    }
    return -1;
}

bool startsWithUtf8Bom(const unsigned char* p, qsizetype n)
{
    return n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
}

// The code units as they are, so that unpaired surrogates survive.
QString decodeUtf16(const unsigned char* p, qsizetype byteCount, bool bigEndian)
{
    const qsizetype units = byteCount / 2;
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(p, units, text.data());
    else
        qFromLittleEndian<char16_t>(p, units, text.data());
    return text;
}

} // namespace

bool TextCodec::isValidUtf8(QByteArrayView bytes)
{
    return scanUtf8<false>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr) >= 0;
}

std::optional<QByteArray> TextCodec::encodeReadingBack(QStringView text, TextEncoding& encoding, bool& bom)
{
    const std::pair<TextEncoding, bool> choices[] = {
        {encoding, bom}, {TextEncoding::Utf8, false}, {TextEncoding::Utf8, true}};
    for (const auto& [choice, withBom] : choices) {
        const std::optional<QByteArray> bytes = encode(text, choice, withBom);
        if (bytes && decode(*bytes).text == text) {
            encoding = choice;
            bom = withBom;
            return bytes;
        }
    }
    return std::nullopt;
}

char16_t TextCodec::windows1252Char(unsigned char byte) { return kDecode1252[byte]; }

DecodedText TextCodec::decode(QByteArrayView bytes)
{
    DecodedText result;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();

    if (n >= 2 && n % 2 == 0 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        // FF and FE never occur in UTF-8, so the order of the tests is free.
        const bool bigEndian = p[0] == 0xFE;
        result.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        result.bom = true;
        result.text = decodeUtf16(p + 2, n - 2, bigEndian);
    } else {
        // One pass decodes and validates; on the first ill-formed sequence
        // the same buffer takes the Windows-1252 text (one unit per byte).
        const qsizetype skip = startsWithUtf8Bom(p, n) ? 3 : 0;
        QString text(n, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const qsizetype units = scanUtf8<true>(p + skip, n - skip, out);
        if (units >= 0) {
            result.encoding = TextEncoding::Utf8;
            result.bom = skip > 0;
            text.truncate(units);
            // Give back the room of multibyte text when it is worth it.
            if (units < n - n / 4)
                text.squeeze();
        } else {
            result.encoding = TextEncoding::Windows1252;
            decode1252(p, n, out);
        }
        result.text = std::move(text);
    }
    result.lineEnding = detectLineEnding(result.text);
    return result;
}

std::optional<QByteArray> TextCodec::encode(QStringView text, TextEncoding encoding, bool bom)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    switch (encoding) {
    case TextEncoding::Utf8: {
        // toUtf8 would write a replacement for an unpaired surrogate.
        if (scanUnpairedSurrogate(p, n, 0) >= 0)
            return std::nullopt;
        QByteArray bytes = text.toUtf8();
        if (bom)
            bytes.prepend("\xEF\xBB\xBF", 3);
        return bytes;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = encoding == TextEncoding::Utf16BE;
        const qsizetype offset = bom ? 2 : 0;
        QByteArray bytes(offset + 2 * n, Qt::Uninitialized);
        char* out = bytes.data();
        if (bom) {
            const char16_t mark = 0xFEFF;
            if (bigEndian)
                qToBigEndian<char16_t>(&mark, 1, out);
            else
                qToLittleEndian<char16_t>(&mark, 1, out);
        }
        if (bigEndian)
            qToBigEndian<char16_t>(p, n, out + offset);
        else
            qToLittleEndian<char16_t>(p, n, out + offset);
        return bytes;
    }
    case TextEncoding::Windows1252: {
        // Windows-1252 has no BOM; the flag is ignored.
        QByteArray bytes(n, Qt::Uninitialized);
        if (scan1252(p, n, 0, reinterpret_cast<unsigned char*>(bytes.data())) >= 0)
            return std::nullopt;
        return bytes;
    }
    }
    return std::nullopt;
}

std::optional<QByteArray> TextCodec::encode(const DecodedText& document)
{
    return encode(document.text, document.encoding, document.bom);
}

bool TextCodec::canEncode(QStringView text, TextEncoding encoding)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    switch (encoding) {
    case TextEncoding::Utf8:
        return scanUnpairedSurrogate(p, n, 0) < 0;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return true;
    case TextEncoding::Windows1252:
        return scan1252(p, n, 0, nullptr) < 0;
    }
    return false;
}

QList<qsizetype> TextCodec::unencodablePositions(QStringView text, TextEncoding encoding, qsizetype maxCount)
{
    QList<qsizetype> positions;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (positions.size() < maxCount) {
        if (encoding == TextEncoding::Utf8)
            i = scanUnpairedSurrogate(p, n, i);
        else if (encoding == TextEncoding::Windows1252)
            i = scan1252(p, n, i, nullptr);
        else
            break;
        if (i < 0)
            break;
        positions.append(i);
        // A surrogate pair is one character.
        i += isHighSurrogate(p[i]) && i + 1 < n && isLowSurrogate(p[i + 1]) ? 2 : 1;
    }
    return positions;
}

LineEnding TextCodec::detectLineEnding(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    const qsizetype i = nextLineBreak(p, 0, n);
    if (i >= n || p[i] == u'\n')
        return LineEnding::Lf;
    return i + 1 < n && p[i + 1] == u'\n' ? LineEnding::CrLf : LineEnding::Cr;
}

QString TextCodec::convertLineEndings(const QString& text, LineEnding ending)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();

    // The first break that differs from the wanted one; a text already in
    // that form is handed back shared, without a copy.
    qsizetype first = -1;
    for (qsizetype i = nextLineBreak(p, 0, n); i < n; i = nextLineBreak(p, i, n)) {
        const bool crlf = p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n';
        const LineEnding found = crlf ? LineEnding::CrLf : (p[i] == u'\r' ? LineEnding::Cr : LineEnding::Lf);
        if (found != ending) {
            first = i;
            break;
        }
        i += crlf ? 2 : 1;
    }
    if (first < 0)
        return text;

    // Each break grows by at most one unit (LF or CR to CR LF).
    qsizetype capacity = n;
    if (ending == LineEnding::CrLf) {
        const QStringView rest = QStringView(text).sliced(first);
        capacity += rest.count(u'\n') + rest.count(u'\r');
    }
    QString result(capacity, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::memcpy(out, p, first * sizeof(char16_t));
    char16_t* o = out + first;
    const char16_t eol = ending == LineEnding::Lf ? u'\n' : u'\r';

    qsizetype i = first;
    while (i < n) {
        const qsizetype j = nextLineBreak(p, i, n);
        std::memcpy(o, p + i, (j - i) * sizeof(char16_t));
        o += j - i;
        if (j >= n)
            break;
        *o++ = eol;
        if (ending == LineEnding::CrLf)
            *o++ = u'\n';
        i = j + (p[j] == u'\r' && j + 1 < n && p[j + 1] == u'\n' ? 2 : 1);
    }
    result.truncate(o - out);
    return result;
}

QString TextCodec::lineEndingString(LineEnding ending)
{
    switch (ending) {
    case LineEnding::CrLf:
        return QStringLiteral("\r\n");
    case LineEnding::Cr:
        return QStringLiteral("\r");
    case LineEnding::Lf:
        break;
    }
    return QStringLiteral("\n");
}

} // namespace tw
