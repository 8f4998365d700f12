/*
 * Maps a kind of attribute value to an icon key, and loads that key's SVG picture from the
 * attributes resource. Each key's icon is cached after its first load.
 */
#include "editor/AttributeIcons.h"

#include "editor/InkIcon.h"

#include <QFile>
#include <QHash>

static void initAttributeIconResources()
{
    Q_INIT_RESOURCE(attributes);
}

namespace tw {

QString attributeIconKey(const std::optional<QString>& typeValue)
{
    // The table is built on the first call. Lookups use the lower-cased kind, so "URL" and "url"
    // both give "a3".
    static const QHash<QString, QString> keys{
        {QStringLiteral("string"), QStringLiteral("a1")},    {QStringLiteral("number"), QStringLiteral("a2")},
        {QStringLiteral("url"), QStringLiteral("a3")},       {QStringLiteral("color"), QStringLiteral("a4")},
        {QStringLiteral("id"), QStringLiteral("a5")},        {QStringLiteral("path|url"), QStringLiteral("a6")},
        {QStringLiteral("yes|no"), QStringLiteral("a7")},    {QStringLiteral("text"), QStringLiteral("a8")},
        {QStringLiteral("classname"), QStringLiteral("a9")}, {QStringLiteral("script_code"), QStringLiteral("a10")},
        {QStringLiteral("date"), QStringLiteral("a11")},
    };
    return typeValue ? keys.value(typeValue->toLower(), QStringLiteral("a1")) : QStringLiteral("a1");
}

QIcon attributeIcon(const QString& key)
{
    // This static initialiser registers the resource exactly once, before the first file is
    // opened.
    static const bool loaded = (initAttributeIconResources(), true);
    (void)loaded;
    static QHash<QString, QIcon> icons;
    if (auto it = icons.constFind(key); it != icons.constEnd())
        return *it;
    QFile file(QStringLiteral(":/attributes/") + key + QStringLiteral(".svg"));
    // A missing or unreadable file gives an empty icon, which is cached too, so that file is not
    // tried again.
    const QIcon icon = file.open(QIODevice::ReadOnly) ? inkIcon(file.readAll()) : QIcon();
    icons.insert(key, icon);
    return icon;
}

} // namespace tw
