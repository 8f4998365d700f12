#include "UrlStore.h"

#include "platform/AppPaths.h"

#include <QFile>
#include <QFileInfo>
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
    const QFileInfo info(path());
    if (!info.exists())
        return store;
    // Only a plain file is read: a pipe or a device could block for ever.
    if (!info.isFile()) {
        store.m_readError = QStringLiteral("It is not a plain file.");
        return store;
    }
    if (info.size() > kMostBytes) {
        store.m_readError = QStringLiteral("It is larger than %1 bytes.").arg(kMostBytes);
        return store;
    }
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        store.m_readError = file.errorString();
        return store;
    }
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMostBytes) {
        store.m_readError = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("It grew while it was read.");
        return store;
    }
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
    // A URL the file's encoding cannot hold turns the file into UTF-8, which
    // holds every character the others had.
    std::optional<QByteArray> bytes = tw::TextCodec::encode(text, m_encoding, m_bom);
    tw::TextEncoding encoding = m_encoding;
    if (!bytes) {
        encoding = tw::TextEncoding::Utf8;
        bytes = tw::TextCodec::encode(text, encoding, false);
    }
    QSaveFile file(path());
    bool ok = bytes && file.open(QIODevice::WriteOnly);
    ok = ok && file.write(*bytes) == bytes->size();
    ok = ok && file.commit();
    if (!ok) {
        *error = bytes ? file.errorString() : QStringLiteral("The URLs cannot be written as UTF-8.");
        return false;
    }
    if (encoding != m_encoding) {
        m_encoding = encoding;
        m_bom = false;
    }
    m_urls = urls;
    return true;
}
