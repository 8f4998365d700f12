#include "shell/ComponentCreation.h"

#include "platform/Busy.h"
#include "platform/Components.h"

namespace tw {

namespace {
bool create(ComponentPtr& target, const QString& progId)
{
    Busy::set();
    ComponentPtr object = Components::create(progId);
    if (!object)
        return false;
    target = std::move(object);
    Busy::clear();
    return true;
}

QString incompatible(const char* field, const QVariant& value)
{
    return QStringLiteral("Common Dialogue %1 Version %2 Incompatable!\r\n\r\nTarnwick May Not Work!")
        .arg(QLatin1String(field), value.toString());
}
} // namespace

bool createComponent(ComponentPtr& target, const QString& progId, const QString& /*fileName*/)
{
    return create(target, progId);
}

bool goCreateClass(ComponentPtr& target, const QString& progId, const QString& /*fileName*/)
{
    if (create(target, progId))
        return true;
    Busy::clear();
    return false;
}

QString commonDialogVersionMessage(QObject* comDialog)
{
    // A member that cannot be read is not a version below the minimum.
    const QVariant major = Components::value(comDialog, QStringLiteral("dllMajor"));
    if (major.isValid() && major.toInt() < 1)
        return incompatible("Major", Components::value(comDialog, QStringLiteral("dllMajor")));
    const QVariant minor = Components::value(comDialog, QStringLiteral("dllMinor"));
    if (minor.isValid() && minor.toInt() < 5)
        return incompatible("Minor", Components::value(comDialog, QStringLiteral("dllMinor")));
    const QVariant revision = Components::value(comDialog, QStringLiteral("dllRevision"));
    if (revision.isValid() && revision.toInt() < 20)
        return incompatible("Revison", Components::value(comDialog, QStringLiteral("dllRevision")));
    return QString();
}

} // namespace tw
