#include "LocalPageRules.h"

#include "LocalPageHosts.h"

#include "platform/PageSite.h"

#include <QDir>

namespace localpages {

bool isScheme(const QUrl& url, const QByteArray& scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

QString pathOf(const QUrl& url)
{
    return QDir::cleanPath(url.path(QUrl::FullyDecoded));
}

bool pathHiddenFrom(const QString& resolvedFile, const QUrl& initiator)
{
    if (initiator.isEmpty())
        return false;
    const QString site = isScheme(initiator, kScheme) ? siteOf(initiator.host()) : QString();
    return tw::PageSite::hiddenFrom(resolvedFile, site.isEmpty() ? QStringLiteral("/") : site);
}

} // namespace localpages
