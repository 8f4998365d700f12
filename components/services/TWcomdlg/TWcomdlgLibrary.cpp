/*
 * Exposes the common-dialog component as a plugin library. Its constructor pairs each creatable
 * class name with a factory that builds a new object on every request.
 */
#include "clsComDlg.h"
#include "components/common/ComponentLibraryBase.h"

class TWcomdlgLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWcomdlg_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWcomdlgLibrary()
    {
        addClass(QStringLiteral("clsComDlg"), [] { return new clsComDlg; });
        // The version class is registered under the shared name clsDLLVersion, but it is built
        // from this library's empty clsComDlgVersion.
        addClass(QStringLiteral("clsDLLVersion"), [] { return new clsComDlgVersion; });
    }
};

#include "TWcomdlgLibrary.moc"
