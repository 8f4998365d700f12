#include "UrlStore.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Far more URLs than anyone keeps; a bigger file is not a list of them.
constexpr qint64 kMostBytes = 4 * 1024 * 1024;

} // namespace

QString UrlStore::path()
{
    return tw::AppPaths::userDataPath() + QStringLiteral("urls.txt");
}

UrlStore UrlStore::load()
{
    UrlStore store;
    // Only a plain file is read: a pipe or a device could block for ever.
    tw::FileRefusal refusal = tw::FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> read = tw::RegularFile::read(path(), kMostBytes, &refusal, &reason);
    if (!read) {
        switch (refusal) {
        case tw::FileRefusal::Missing: break;
        case tw::FileRefusal::Folder:
        case tw::FileRefusal::NotPlain: store.m_readError = QStringLiteral("It is not a plain file."); break;
        case tw::FileRefusal::TooLarge:
            store.m_readError = QStringLiteral("It is larger than %1 bytes.").arg(kMostBytes);
            break;
        case tw::FileRefusal::None:
        case tw::FileRefusal::Unreadable: store.m_readError = reason; break;
        }
        return store;
    }
    const QByteArray& bytes = *read;
    const tw::DecodedText decoded = tw::TextCodec::decode(bytes);
    store.m_encoding = decoded.encoding;
    store.m_bom = decoded.bom;
    store.m_ending = decoded.lineEnding;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : decoded.text.split(lineBreak)) {
        if (!line.trimmed().isEmpty())
            store.m_urls.append(line);
    }
    return store;
}

bool UrlStore::save(const QStringList& urls, QString* error)
{
    if (!writable()) {
        *error = m_readError;
        return false;
    }
    const QString ending = tw::TextCodec::lineEndingString(m_ending);
    QString text;
    for (const QString& url : urls)
        text += url + ending;
    // A URL the file's encoding cannot hold, or bytes that would read back
    // as other URLs, turn the file into UTF-8, which holds every character.
    tw::TextEncoding encoding = m_encoding;
    bool bom = m_bom;
    const std::optional<QByteArray> bytes = tw::TextCodec::encodeReadingBack(text, encoding, bom);
    QSaveFile file(path());
    bool ok = bytes && file.open(QIODevice::WriteOnly);
    ok = ok && file.write(*bytes) == bytes->size();
    ok = ok && file.commit();
    if (!ok) {
        *error = bytes ? file.errorString() : QStringLiteral("The URLs cannot be written as UTF-8.");
        return false;
    }
    m_encoding = encoding;
    m_bom = bom;
    m_urls = urls;
    return true;
}
