#include "platform/FileLink.h"

#include <QUrl>

namespace tw {

QString fileLinkFromPath(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/")));
}

QString pathFromFileLink(const QString& link)
{
    return QUrl::fromPercentEncoding(link.toUtf8());
}

} // namespace tw
