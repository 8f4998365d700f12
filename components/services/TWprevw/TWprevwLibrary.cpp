/*
 * Registers two classes under their names with the library base, each with a factory: clsPreview
 * through a lambda, and clsDLLVersion through tw::newLibraryVersion.
 */
#include "clsPreview.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class TWprevwLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWprevw_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWprevwLibrary()
    {
        addClass(QStringLiteral("clsPreview"), [] { return new clsPreview; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWprevwLibrary.moc"
