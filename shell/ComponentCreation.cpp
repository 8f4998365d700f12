#include "shell/ComponentCreation.h"

#include "components/common/ComDlgClient.h"

namespace tw {

namespace {
QString incompatible(const char* field, const QVariant& value)
{
    return QStringLiteral("Common Dialogue %1 Version %2 Incompatable!\r\n\r\nTarnwick May Not Work!")
        .arg(QLatin1String(field), value.toString());
}
} // namespace

QString commonDialogVersionMessage(QObject* comDialog)
{
    // A member that cannot be read is not a version below the minimum.
    const comdlg::Version v = comdlg::version(comDialog);
    if (v.major.isValid() && v.major.toInt() < 1)
        return incompatible("Major", v.major);
    if (v.minor.isValid() && v.minor.toInt() < 5)
        return incompatible("Minor", v.minor);
    if (v.revision.isValid() && v.revision.toInt() < 20)
        return incompatible("Revison", v.revision);
    return QString();
}

} // namespace tw
