// The document text codec: what each kind of file decodes to, and that an
// unedited document saves back byte for byte.
#include "platform/TextCodec.h"
#include "tests/support/TestEnv.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using tw::DecodedText;
using tw::LineEnding;
using tw::TextCodec;
using tw::TextEncoding;

// Registering the enums lets QTest::addColumn and QFETCH carry TextEncoding and LineEnding values
// in the data tables.
Q_DECLARE_METATYPE(tw::TextEncoding)
Q_DECLARE_METATYPE(tw::LineEnding)

namespace {

// Turns hex digit pairs into raw bytes, so each row states its exact input; "68c3a9" gives 0x68
// 0xC3 0xA9.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Builds a string from raw UTF-16 code units. This allows lone surrogates such as 0xDC00, which a
// u"" literal cannot hold.
QString units(std::initializer_list<char16_t> list)
{
    // Relies on QChar having the same layout as char16_t.
    return QString(reinterpret_cast<const QChar*>(list.begin()), qsizetype(list.size()));
}

// Decodes, checks that saving the result gives the same bytes, and answers the result.
DecodedText roundTrip(const QByteArray& bytes)
{
    // Mismatches only warn. The row's own comparisons still run and show which field differs, and
    // every caller follows with roundTrips for the check that fails the test.
    const DecodedText doc = TextCodec::decode(bytes);
    const std::optional<QByteArray> saved = TextCodec::encode(doc);
    if (!saved)
        qWarning("encode refused a decoded text");
    else if (*saved != bytes)
        qWarning("saved %s, loaded %s", saved->toHex(' ').constData(), bytes.toHex(' ').constData());
    return doc;
}

// True only when encode accepts the decoded document and yields identical bytes; a refused encode
// (empty optional) counts as false.
bool roundTrips(const QByteArray& bytes)
{
    const std::optional<QByteArray> saved = TextCodec::encode(TextCodec::decode(bytes));
    return saved && *saved == bytes;
}

} // namespace

// QtTest runs each private slot as a test. A slot named X_data fills the table of rows that the
// slot X then reads with QFETCH, once per row.
class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void decode_data();
    void decode();
    void invalidUtf8FallsBack_data();
    void invalidUtf8FallsBack();
    void invalidByteAtEveryOffset();
    void largeBuffersRoundTrip();
    void windows1252Table_data();
    void windows1252Table();
    void encode_data();
    void encode();
    void unencodableIsReported();
    void unencodableAtEveryOffset();
    void detectLineEnding_data();
    void detectLineEnding();
    void lineEndingsKeptOnSave();
    void convertLineEndings_data();
    void convertLineEndings();
};

// A byte below 0x80 is ASCII and therefore valid UTF-8. Any single high byte is either a lead
// without its continuations or a stray continuation, so it must fall back to Windows-1252.
void TestTextCodec::everyByteRoundTrips()
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray bytes(1, char(b));
        const DecodedText doc = TextCodec::decode(bytes);
        QCOMPARE(doc.text.size(), 1);
        QCOMPARE(doc.encoding, b < 0x80 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
        // arg(b, 2, 16) names the failing byte in hex, for example "e9".
        QVERIFY2(roundTrips(bytes), qPrintable(QStringLiteral("byte %1").arg(b, 2, 16)));
    }

    // Holds all 256 values in order. The 0x80 right after 0x7F is a lone continuation, so the
    // whole buffer is Windows-1252 with one character per byte.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const DecodedText doc = roundTrip(all);
    QCOMPARE(doc.encoding, TextEncoding::Windows1252);
    // No mark is reported: the buffer starts with 0x00, not EF BB BF, and Windows-1252 has none.
    QCOMPARE(doc.bom, false);
    QCOMPARE(doc.text.size(), 256);
    QVERIFY(roundTrips(all));
    // Reversed, the buffer starts FF FE, which the decode rows treat as a UTF-16LE mark, and 256
    // is an even count. Only the byte-for-byte save is checked here, not which encoding is chosen.
    std::reverse(all.begin(), all.end());
    QVERIFY(roundTrips(all));
}

void TestTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("text");

    // Empty input counts as UTF-8 without a mark.
    QTest::newRow("empty") << QByteArray() << TextEncoding::Utf8 << false << QString();
    QTest::newRow("ascii") << QByteArray("<p>a</p>") << TextEncoding::Utf8 << false << u"<p>a</p>"_s;
    QTest::newRow("utf-8 two bytes") << hex("68c3a9") << TextEncoding::Utf8 << false << u"hé"_s;
    QTest::newRow("utf-8 euro") << hex("e282ac") << TextEncoding::Utf8 << false << u"€"_s;
    QTest::newRow("utf-8 four bytes") << hex("f09f9880") << TextEncoding::Utf8 << false << u"\U0001F600"_s;
    // The edges of what strict UTF-8 allows.
    QTest::newRow("U+D7FF") << hex("ed9fbf") << TextEncoding::Utf8 << false << units({0xD7FF});
    QTest::newRow("U+E000") << hex("ee8080") << TextEncoding::Utf8 << false << units({0xE000});
    QTest::newRow("U+FFFF") << hex("efbfbf") << TextEncoding::Utf8 << false << units({0xFFFF});
    // Above U+FFFF the text holds a surrogate pair; 0x10000 minus 0x10000 is 0, giving high 0xD800
    // and low 0xDC00.
    QTest::newRow("U+10000") << hex("f0908080") << TextEncoding::Utf8 << false << units({0xD800, 0xDC00});
    QTest::newRow("U+10FFFF") << hex("f48fbfbf") << TextEncoding::Utf8 << false << units({0xDBFF, 0xDFFF});

    // The mark is stripped from text and remembered in bom, so saving writes it again.
    QTest::newRow("utf-8 bom") << hex("efbbbf61c3a9") << TextEncoding::Utf8 << true << u"aé"_s;
    QTest::newRow("utf-8 bom alone") << hex("efbbbf") << TextEncoding::Utf8 << true << QString();
    // Only the first EF BB BF is taken as the mark. The second stays in the text as the character
    // U+FEFF.
    QTest::newRow("utf-8 bom twice") << hex("efbbbfefbbbf") << TextEncoding::Utf8 << true << units({0xFEFF});
    // Once the bytes after the mark are invalid, the whole buffer falls back to Windows-1252. The
    // three mark bytes become the characters "ï»¿" and bom stays false, so the save reproduces
    // them from the text.
    QTest::newRow("utf-8 bom, invalid rest") << hex("efbbbf80") << TextEncoding::Windows1252 << false << u"ï»¿€"_s;
    // EF BB alone is an unfinished three-byte sequence rather than a mark.
    QTest::newRow("utf-8 bom cut short") << hex("efbb") << TextEncoding::Windows1252 << false << u"ï»"_s;

    // FF FE selects little-endian order: 61 00 is 'a' and E9 00 is 'é'.
    QTest::newRow("utf-16le") << hex("fffe6100e900") << TextEncoding::Utf16LE << true << u"aé"_s;
    QTest::newRow("utf-16be") << hex("feff006100e9") << TextEncoding::Utf16BE << true << u"aé"_s;
    QTest::newRow("utf-16le bom alone") << hex("fffe") << TextEncoding::Utf16LE << true << QString();
    QTest::newRow("utf-16be bom alone") << hex("feff") << TextEncoding::Utf16BE << true << QString();
    // 3D D8 00 DE reads as the units D83D DE00, the pair for U+1F600.
    QTest::newRow("utf-16le pair") << hex("fffe3dd800de") << TextEncoding::Utf16LE << true << u"\U0001F600"_s;
    // UTF-16 input with unpaired surrogates is kept unit for unit rather than rejected, so it can
    // still be written back.
    QTest::newRow("utf-16le unpaired high") << hex("fffe00d86100") << TextEncoding::Utf16LE << true
                                            << units({0xD800, u'a'});
    QTest::newRow("utf-16be unpaired low") << hex("feff0061dc00") << TextEncoding::Utf16BE << true
                                           << units({u'a', 0xDC00});
    // An odd byte count cannot be UTF-16, so the would-be mark falls back to Windows-1252: FF is ÿ
    // and FE is þ.
    QTest::newRow("utf-16le odd count") << hex("fffe61") << TextEncoding::Windows1252 << false << u"ÿþa"_s;
    QTest::newRow("utf-16be odd count") << hex("feff00") << TextEncoding::Windows1252 << false
                                        << units({0xFE, 0xFF, 0x00});
}

void TestTextCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(QString, text);

    const DecodedText doc = roundTrip(bytes);
    QCOMPARE(doc.encoding, encoding);
    QCOMPARE(doc.bom, bom);
    QCOMPARE(doc.text, text);
    QVERIFY(roundTrips(bytes));
}

// Each row breaks a rule of strict UTF-8, so the whole buffer must be read as Windows-1252.
void TestTextCodec::invalidUtf8FallsBack_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // C0 and C1 leads could only encode values below 0x80, which always have a one-byte form.
    QTest::newRow("overlong 2 (C0)") << hex("c0af");
    QTest::newRow("overlong 2 (C1)") << hex("c1bf");
    QTest::newRow("overlong 3") << hex("e080af");
    QTest::newRow("overlong 4") << hex("f08080af");
    // ED A0 80 to ED BF BF would encode surrogates, which UTF-8 may not carry.
    QTest::newRow("surrogate high") << hex("eda080");
    QTest::newRow("surrogate low") << hex("edbfbf");
    // F4 90 80 80 encodes a value just past U+10FFFF.
    QTest::newRow("above U+10FFFF") << hex("f4908080");
    // A lead of F5 or above can only start values past U+10FFFF. FF never appears in UTF-8 at all.
    QTest::newRow("lead F5") << hex("f5808080");
    QTest::newRow("lead FF") << hex("ff");
    QTest::newRow("lone continuation") << hex("6180");
    QTest::newRow("truncated at end 3") << hex("61e282");
    QTest::newRow("truncated at end 4") << hex("61f09f98");
    // The third byte 0x41 is not a continuation, so E2 82 is cut short mid-text.
    QTest::newRow("truncated before ascii") << hex("e28241");
    QTest::newRow("two leads") << hex("c3c3a9");
    // Latin-1 bytes for é and ï sit between ASCII letters.
    QTest::newRow("latin-1 word") << QByteArray("caf\xe9 na\xefve");
    // 0x93, 0x94 and 0x85 are the curly quotes and ellipsis of the Windows-1252 table below.
    QTest::newRow("windows quotes") << QByteArray("\x93quoted\x94 \x85");
}

void TestTextCodec::invalidUtf8FallsBack()
{
    QFETCH(QByteArray, bytes);

    const DecodedText doc = roundTrip(bytes);
    QCOMPARE(doc.encoding, TextEncoding::Windows1252);
    QCOMPARE(doc.bom, false);
    // Windows-1252 maps each byte to exactly one UTF-16 unit, so the lengths match.
    QCOMPARE(doc.text.size(), bytes.size()); // one character per byte
    QVERIFY(roundTrips(bytes));

    // A sequence cut by the end of the data is not completed by what lies
    // beyond it in memory.
    const QByteArray padded = bytes + "\x80\x80\x80";
    // The view ends before the appended continuation bytes, although they follow it in memory. If
    // the decoder read past the view, "61f09f98" plus one 0x80 would form a valid U+1F600 and
    // wrongly pass as UTF-8.
    QCOMPARE(TextCodec::decode(QByteArrayView(padded).first(bytes.size())).encoding, TextEncoding::Windows1252);
}

// The validator skips ASCII in blocks; a bad byte anywhere in or after a
// block must still be seen.
void TestTextCodec::invalidByteAtEveryOffset()
{
    // The lengths straddle 16 and 32, so the bad byte lands at the start, the end and the tail of
    // runs of different sizes.
    for (int length : {1, 15, 16, 17, 33, 70}) {
        for (int at = 0; at < length; ++at) {
            QByteArray bytes(length, 'x');
            // A lone E9 is a lead that needs two continuation bytes. The next byte is 'x' or the
            // end of the data, so the sequence is invalid.
            bytes[at] = char(0xE9);
            const DecodedText doc = TextCodec::decode(bytes);
            QVERIFY2(doc.encoding == TextEncoding::Windows1252, qPrintable(QStringLiteral("%1 of %2").arg(at).arg(length)));
            // Because each byte maps to one character, the é stays at the same index.
            QCOMPARE(doc.text.at(at), QChar(0xE9));
            QVERIFY(roundTrips(bytes));

            // The same place holding a valid sequence keeps the text UTF-8.
            QByteArray valid = bytes;
            // C3 A9 is é in UTF-8. The buffer grows by one byte but stays valid.
            valid.replace(at, 1, "\xC3\xA9");
            QVERIFY(TextCodec::decode(valid).encoding == TextEncoding::Utf8);
        }
    }
}

void TestTextCodec::largeBuffersRoundTrip()
{
    // A fixed seed makes any failure reproduce on every run.
    QRandomGenerator random(1252);

    // Mostly ASCII with high bytes scattered: Windows-1252.
    QByteArray legacy(200000, Qt::Uninitialized);
    for (char& c : legacy)
        c = random.bounded(40) == 0 ? char(0x80 + random.bounded(128)) : char(0x20 + random.bounded(95));
    const DecodedText legacyDoc = TextCodec::decode(legacy);
    QCOMPARE(legacyDoc.encoding, TextEncoding::Windows1252);
    QCOMPARE(legacyDoc.text.size(), legacy.size());
    // The first 0x80 must map to the euro sign, U+20AC. This shows the table applies even far into
    // a large buffer.
    QCOMPARE(legacyDoc.text.at(legacy.indexOf('\x80')), QChar(0x20AC));
    QVERIFY(roundTrips(legacy));

    // Valid UTF-8 with one to four byte sequences at every alignment.
    const QString pieces[] = {u"a"_s, u"<p class=\"x\">"_s, u"é"_s, u"€"_s, u"\U0001F600"_s, u"\n"_s};
    QString text;
    // size() counts UTF-16 units, so each emoji adds 2.
    while (text.size() < 200000)
        text += pieces[random.bounded(6)];
    const QByteArray utf8 = text.toUtf8();
    const DecodedText utf8Doc = TextCodec::decode(utf8);
    QCOMPARE(utf8Doc.encoding, TextEncoding::Utf8);
    QVERIFY(utf8Doc.text == text);
    QVERIFY(roundTrips(utf8));
}

void TestTextCodec::windows1252Table_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1. From 0xA0 up, each byte
    // equals its code point.
    QTest::newRow("80 euro") << 0x80 << 0x20AC;
    QTest::newRow("82 low quote") << 0x82 << 0x201A;
    QTest::newRow("85 ellipsis") << 0x85 << 0x2026;
    QTest::newRow("8A S caron") << 0x8A << 0x0160;
    QTest::newRow("93 left double quote") << 0x93 << 0x201C;
    QTest::newRow("94 right double quote") << 0x94 << 0x201D;
    QTest::newRow("96 en dash") << 0x96 << 0x2013;
    QTest::newRow("99 trade mark") << 0x99 << 0x2122;
    QTest::newRow("9F Y diaeresis") << 0x9F << 0x0178;
    // Undefined in Windows-1252: kept as the C1 control of the same value.
    QTest::newRow("81 undefined") << 0x81 << 0x81;
    QTest::newRow("8D undefined") << 0x8D << 0x8D;
    QTest::newRow("8F undefined") << 0x8F << 0x8F;
    QTest::newRow("90 undefined") << 0x90 << 0x90;
    QTest::newRow("9D undefined") << 0x9D << 0x9D;
    QTest::newRow("A0 no-break space") << 0xA0 << 0xA0;
    QTest::newRow("E9 e acute") << 0xE9 << 0xE9;
    QTest::newRow("FF y diaeresis") << 0xFF << 0xFF;
}

void TestTextCodec::windows1252Table()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);

    // The byte is wrapped in ASCII so that it is neither the first nor the last byte.
    const QByteArray bytes = QByteArray("a") + char(byte) + "b";
    const DecodedText doc = TextCodec::decode(bytes);
    QCOMPARE(doc.encoding, TextEncoding::Windows1252);
    QCOMPARE(doc.text, QString(u'a') + QChar(codePoint) + u'b');

    // Written back from text, not only from a decoded document.
    const std::optional<QByteArray> saved = TextCodec::encode(doc.text, TextEncoding::Windows1252, false);
    QVERIFY(saved);
    QCOMPARE(*saved, bytes);
}

void TestTextCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("utf-8") << u"aé€"_s << TextEncoding::Utf8 << false << hex("61c3a9e282ac");
    QTest::newRow("utf-8 bom") << u"a"_s << TextEncoding::Utf8 << true << hex("efbbbf61");
    // The mark is written even when there is no text.
    QTest::newRow("utf-8 bom, empty") << QString() << TextEncoding::Utf8 << true << hex("efbbbf");
    QTest::newRow("utf-8 pair") << u"\U0001F600"_s << TextEncoding::Utf8 << false << hex("f09f9880");
    QTest::newRow("utf-16le bom") << u"a€"_s << TextEncoding::Utf16LE << true << hex("fffe6100ac20");
    QTest::newRow("utf-16be bom") << u"a€"_s << TextEncoding::Utf16BE << true << hex("feff006120ac");
    // Without a mark, UTF-16 is just the code units in the named byte order.
    QTest::newRow("utf-16le no bom") << u"a"_s << TextEncoding::Utf16LE << false << hex("6100");
    // UTF-16 accepts an unpaired surrogate and writes it unchanged.
    QTest::newRow("utf-16be unpaired") << units({0xDC00}) << TextEncoding::Utf16BE << false << hex("dc00");
    // “ becomes 93, € becomes 80, ” becomes 94, — becomes 97 and ÿ becomes FF; the spaces and '5'
    // stay as ASCII.
    QTest::newRow("1252") << u"“€5” — ÿ"_s << TextEncoding::Windows1252 << false << hex("93803594209720ff");
    // The bom flag is ignored for Windows-1252: only the 61 is written.
    QTest::newRow("1252 has no bom") << u"a"_s << TextEncoding::Windows1252 << true << hex("61");
}

void TestTextCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(QByteArray, bytes);

    // Every row is encodable, so canEncode, unencodablePositions and encode must all agree.
    QVERIFY(TextCodec::canEncode(text, encoding));
    QVERIFY(TextCodec::unencodablePositions(text, encoding).isEmpty());
    const std::optional<QByteArray> saved = TextCodec::encode(text, encoding, bom);
    QVERIFY(saved);
    // Hex forms make a failure print readable bytes.
    QCOMPARE(saved->toHex(' '), bytes.toHex(' '));
}

void TestTextCodec::unencodableIsReported()
{
    // Outside Windows-1252: an arrow, a CJK character, an emoji (one
    // character in two code units) and a C1 control whose byte is the euro.
    const QString text = u"“a” → 中 \U0001F600 "_s + QChar(0x80) + u" €"_s;
    // Indices: “0 a1 ”2 space3 →4 space5 中6 space7, emoji units 8 and 9, space10, U+0080 at 11,
    // space12, €13.
    QVERIFY(!TextCodec::canEncode(text, TextEncoding::Windows1252));
    QVERIFY(!TextCodec::encode(text, TextEncoding::Windows1252, false));
    QCOMPARE(TextCodec::unencodablePositions(text, TextEncoding::Windows1252),
             (QList<qsizetype>{4, 6, 8, 11}));
    // The third argument caps the list at the first two positions.
    QCOMPARE(TextCodec::unencodablePositions(text, TextEncoding::Windows1252, 2), (QList<qsizetype>{4, 6}));

    // The same text is fine in UTF-8 and UTF-16.
    QVERIFY(TextCodec::canEncode(text, TextEncoding::Utf8));
    // The UTF-8 bytes decode back to the identical text.
    QCOMPARE(TextCodec::decode(*TextCodec::encode(text, TextEncoding::Utf8, false)).text, text);
    QVERIFY(TextCodec::canEncode(text, TextEncoding::Utf16LE));

    // An unpaired surrogate has no UTF-8 form; it is refused, not replaced.
    const QString broken = u"ab"_s + QChar(0xDC00) + u"c\U0001F600"_s + QChar(0xD800);
    QVERIFY(!TextCodec::canEncode(broken, TextEncoding::Utf8));
    QVERIFY(!TextCodec::encode(broken, TextEncoding::Utf8, false));
    QCOMPARE(TextCodec::unencodablePositions(broken, TextEncoding::Utf8), (QList<qsizetype>{2, 6}));
    // UTF-16 can hold unpaired units, so the same text is accepted there.
    QVERIFY(TextCodec::encode(broken, TextEncoding::Utf16LE, true));
}

// The encoders also skip plain text in blocks.
void TestTextCodec::unencodableAtEveryOffset()
{
    // The lengths straddle 8 and 16, so the bad unit falls inside, at the edge of and after each
    // run of plain text.
    for (int length : {1, 7, 8, 9, 16, 17, 40}) {
        for (int at = 0; at < length; ++at) {
            const QString where = QStringLiteral("%1 of %2").arg(at).arg(length);
            QString text(length, u'x');

            // A lone low surrogate has no UTF-8 form.
            text[at] = QChar(0xDC00);
            QVERIFY2(!TextCodec::canEncode(text, TextEncoding::Utf8), qPrintable(where));
            QCOMPARE(TextCodec::unencodablePositions(text, TextEncoding::Utf8), QList<qsizetype>{at});

            // The arrow U+2192 is outside the Windows-1252 table.
            text[at] = QChar(0x2192);
            QVERIFY2(!TextCodec::encode(text, TextEncoding::Windows1252, false), qPrintable(where));
            QCOMPARE(TextCodec::unencodablePositions(text, TextEncoding::Windows1252), QList<qsizetype>{at});

            // U+201C maps to 0x93, so the same position must now encode. value_or turns a refusal
            // into a visibly wrong value instead of a crash.
            text[at] = QChar(0x201C);
            QByteArray expected(length, 'x');
            expected[at] = char(0x93);
            QCOMPARE(TextCodec::encode(text, TextEncoding::Windows1252, false).value_or("refused"), expected);
        }
    }
}

void TestTextCodec::detectLineEnding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnding>("ending");

    // Text with no break defaults to Lf.
    QTest::newRow("empty") << QString() << LineEnding::Lf;
    QTest::newRow("no break") << u"<p>one line</p>"_s << LineEnding::Lf;
    QTest::newRow("lf") << u"a\nb\n"_s << LineEnding::Lf;
    QTest::newRow("crlf") << u"a\r\nb\r\n"_s << LineEnding::CrLf;
    QTest::newRow("cr") << u"a\rb\r"_s << LineEnding::Cr;
    // A CR as the very last character counts as Cr, with no later LF that could pair with it.
    QTest::newRow("cr at end") << u"abc\r"_s << LineEnding::Cr;
    QTest::newRow("crlf at end") << u"abc\r\n"_s << LineEnding::CrLf;
    // The first break decides the result: here the leading LF wins over the CRLF after it.
    QTest::newRow("lf at start") << u"\nabc\r\n"_s << LineEnding::Lf;
    QTest::newRow("crlf then lf") << u"a\r\nb\nc\r"_s << LineEnding::CrLf;
    QTest::newRow("lf then crlf") << u"a\nb\r\n"_s << LineEnding::Lf;
    QTest::newRow("cr then crlf") << u"a\rb\r\n"_s << LineEnding::Cr;
    // LF followed by CR is not one unit: the LF is first, so the result is Lf.
    QTest::newRow("lf cr") << u"a\n\rb"_s << LineEnding::Lf;
    // The first break comes only after a long run of text with no breaks.
    QTest::newRow("long first line") << u"<p>a first line past one block</p>\r\n<p>\n"_s << LineEnding::CrLf;
}

void TestTextCodec::detectLineEnding()
{
    QFETCH(QString, text);
    QFETCH(LineEnding, ending);

    QCOMPARE(TextCodec::detectLineEnding(text), ending);
    // decode reports the same ending for the UTF-8 form of the text.
    QCOMPARE(TextCodec::decode(text.toUtf8()).lineEnding, ending);
}

void TestTextCodec::lineEndingsKeptOnSave()
{
    // Mixed endings are neither normalised on load nor on save, in every encoding.
    const QString text = u"<p>\r\nb\nc\rd\n\r\r\n"_s;
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE,
                                  TextEncoding::Windows1252}) {
        // The decode rows recognise UTF-16 only by its mark, so the UTF-16 saves need one to be
        // read back as UTF-16.
        const bool bom = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
        // The text is pure ASCII, so every encoding accepts it and the dereference holds.
        const QByteArray bytes = *TextCodec::encode(text, encoding, bom);
        const DecodedText doc = roundTrip(bytes);
        QCOMPARE(doc.text, text);
        QCOMPARE(doc.lineEnding, LineEnding::CrLf);
        QVERIFY(roundTrips(bytes));
    }
}

void TestTextCodec::convertLineEndings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("expected");

    // CR LF, LF, CR, then LF CR (two breaks) and CR CR LF (two breaks).
    const QString mixed = u"a\r\nb\nc\rd\n\re\r\r\nf"_s;
    // CRLF, a lone LF and a lone CR each count as one break. Every break becomes the target
    // string, so "d\n\re" gains two breaks.
    QTest::newRow("mixed to lf") << mixed << LineEnding::Lf << u"a\nb\nc\nd\n\ne\n\nf"_s;
    QTest::newRow("mixed to crlf") << mixed << LineEnding::CrLf << u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf"_s;
    QTest::newRow("mixed to cr") << mixed << LineEnding::Cr << u"a\rb\rc\rd\r\re\r\rf"_s;
    // The breaks are LF, CR, CRLF and LF: four breaks, so four CRLFs.
    QTest::newRow("breaks only to crlf") << u"\n\r\r\n\n"_s << LineEnding::CrLf << u"\r\n\r\n\r\n\r\n"_s;
    QTest::newRow("cr at end to lf") << u"a\r"_s << LineEnding::Lf << u"a\n"_s;
    // Breaks already in the target form stay as they are, while the later LF is still converted.
    QTest::newRow("late change") << u"x\r\ny\r\nz\n"_s << LineEnding::CrLf << u"x\r\ny\r\nz\r\n"_s;
    QTest::newRow("long lines") << u"<p>a first line past one block</p>\r\n<div class=\"second\">\n</div>\r"_s
                                << LineEnding::Lf << u"<p>a first line past one block</p>\n<div class=\"second\">\n</div>\n"_s;
    QTest::newRow("already crlf") << u"a\r\nb\r\n"_s << LineEnding::CrLf << u"a\r\nb\r\n"_s;
    QTest::newRow("no break") << u"abc"_s << LineEnding::CrLf << u"abc"_s;
    QTest::newRow("empty") << QString() << LineEnding::Cr << QString();
}

void TestTextCodec::convertLineEndings()
{
    QFETCH(QString, text);
    QFETCH(LineEnding, ending);
    QFETCH(QString, expected);

    const QString result = TextCodec::convertLineEndings(text, ending);
    QCOMPARE(result, expected);
    // Converting a second time changes nothing.
    QCOMPARE(TextCodec::convertLineEndings(result, ending), expected);
    // Only text that has breaks can be detected as the target; text without breaks reads as Lf.
    if (expected.contains(u'\n') || expected.contains(u'\r'))
        QCOMPARE(TextCodec::detectLineEnding(result), ending);
    // A single LF converts to exactly the string that lineEndingString gives for that ending.
    QCOMPARE(TextCodec::convertLineEndings(u"\n"_s, ending), TextCodec::lineEndingString(ending));
}

TW_TEST_MAIN(TestTextCodec)

#include "test_textcodec.moc"
