#include "PageCharset.h"

#include "platform/TextCodec.h"

#include <QIODevice>
#include <QRegularExpression>

namespace localpages {

namespace {

// A page declares its charset near its start; this is far more than any
// head needs, and the engine looks no further itself.
constexpr qint64 kDeclarationBytes = 64 * 1024;
constexpr qint64 kChunkBytes = 1024 * 1024;

bool isContinuationByte(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

// The editor's choice, read in pieces: a sequence is never cut, as each
// piece ends before a lead byte.
QByteArray detectedCharset(QIODevice* device)
{
    const QByteArray start = device->peek(2);
    if (device->size() % 2 == 0 && start.size() == 2) {
        if (start == QByteArrayLiteral("\xFF\xFE"))
            return QByteArrayLiteral("utf-16le");
        if (start == QByteArrayLiteral("\xFE\xFF"))
            return QByteArrayLiteral("utf-16be");
    }
    QByteArray carried;
    for (;;) {
        QByteArray piece = carried + device->read(kChunkBytes);
        const bool last = piece.size() == carried.size();
        qsizetype cut = piece.size();
        if (!last) {
            // Back to the start of the last sequence (at most three bytes).
            while (cut > 0 && piece.size() - cut < 4 && isContinuationByte(piece[cut - 1]))
                --cut;
            if (cut > 0)
                --cut;
        }
        if (!tw::TextCodec::isValidUtf8(QByteArrayView(piece).first(cut)))
            return QByteArrayLiteral("windows-1252");
        if (last)
            return QByteArrayLiteral("utf-8");
        carried = piece.mid(cut);
    }
}

// A label as a charset parameter may carry it.
QByteArray cleanLabel(const QString& label)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._:-]{1,40}$"));
    return plain.match(label).hasMatch() ? label.toLatin1().toLower() : QByteArray();
}

// The charset of the first <meta> line that names one, outside comments and
// before the body.
QByteArray declaredHtmlCharset(const QByteArray& head)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?(-->|$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression meta(QStringLiteral("<meta[\\s/][^>]*?\\bcharset\\s*=\\s*[\"']?\\s*([^\"'\\s;>/]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression body(QStringLiteral("<body[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(head);
    text.remove(comment);
    const QRegularExpressionMatch bodyAt = body.match(text);
    if (bodyAt.hasMatch())
        text.truncate(bodyAt.capturedStart());
    const QRegularExpressionMatch found = meta.match(text);
    return found.hasMatch() ? cleanLabel(found.captured(1)) : QByteArray();
}

// A style sheet's "@charset" rule, which stands at its very start.
QByteArray declaredCssCharset(const QByteArray& head)
{
    static const QRegularExpression rule(QStringLiteral("^@charset \"([^\"]*)\";"));
    const QRegularExpressionMatch found = rule.match(QString::fromLatin1(head.left(128)));
    return found.hasMatch() ? cleanLabel(found.captured(1)) : QByteArray();
}

bool carriesCharset(const QByteArray& type)
{
    return (type.startsWith("text/") && type != "text/xml") || type == "application/javascript";
}

} // namespace

QByteArray answerCharset(const QByteArray& mimeType, QIODevice* opened)
{
    if (!carriesCharset(mimeType))
        return {};
    QByteArray charset;
    const QByteArray head = opened->peek(kDeclarationBytes);
    if (!head.startsWith("\xFF\xFE") && !head.startsWith("\xFE\xFF")) {
        if (mimeType == "text/html")
            charset = declaredHtmlCharset(head);
        else if (mimeType == "text/css")
            charset = declaredCssCharset(head);
    }
    if (charset.isEmpty())
        charset = detectedCharset(opened);
    opened->reset();
    return charset;
}

} // namespace localpages
