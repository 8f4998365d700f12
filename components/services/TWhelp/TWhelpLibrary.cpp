/*
 * Registers the help library's creatable classes with the component loader. clsHelp gets a factory
 * for a new help object, and clsDLLVersion uses the shared newLibraryVersion factory.
 */
#include "clsHelp.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class TWhelpLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWhelp_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWhelpLibrary()
    {
        addClass(QStringLiteral("clsHelp"), [] { return new clsHelp; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWhelpLibrary.moc"
