#include "LocalPageHosts.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>

namespace localpages {

namespace {

// Pages come and go with the user's documents; far fewer than these are in
// use at once, and a page cannot make the tables grow past them.
constexpr qsizetype kSitesKept = 256;
constexpr qsizetype kLoadsKept = 512;

// Keys in order of use, the least recently used forgotten first.
class RecentTable {
public:
    explicit RecentTable(qsizetype capacity)
        : m_capacity(capacity)
    {
    }
    void insert(const QString& key, const QString& value)
    {
        m_order.removeOne(key);
        m_order.append(key);
        m_values.insert(key, value);
        if (m_order.size() > m_capacity)
            m_values.remove(m_order.takeFirst());
    }
    QString value(const QString& key)
    {
        const auto found = m_values.constFind(key);
        if (found == m_values.cend())
            return QString();
        const QString value = *found;
        m_order.removeOne(key);
        m_order.append(key);
        return value;
    }
    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    qsizetype m_capacity;
    QList<QString> m_order;
    QHash<QString, QString> m_values;
};

RecentTable& sites()
{
    static RecentTable table(kSitesKept);
    return table;
}

RecentTable& ownLoads()
{
    static RecentTable table(kLoadsKept);
    return table;
}

QString hashed(char kind, const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QLatin1Char(kind) + QString::fromLatin1(hash);
}

} // namespace

QString fileHost(const QString& resolvedFile)
{
    return hashed('f', resolvedFile);
}

QString shownHost(const QString& resolvedFile)
{
    return hashed('r', resolvedFile);
}

QString siteHost(const QString& siteFolder)
{
    const QString host = hashed('s', siteFolder);
    sites().insert(host, siteFolder);
    return host;
}

QString siteOf(const QString& host)
{
    return host.startsWith(QLatin1Char('s')) ? sites().value(host) : QString();
}

void noteOwnLoad(const QString& host, const QString& path)
{
    ownLoads().insert(host + QLatin1Char('\n') + path, QString());
}

bool isOwnLoad(const QString& host, const QString& path)
{
    return ownLoads().contains(host + QLatin1Char('\n') + path);
}

} // namespace localpages
