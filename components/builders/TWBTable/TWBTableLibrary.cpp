/*
 * Registers clsBuilder and the library version object as the creatable classes of a Qt
 * component-library plugin.
 */
#include "clsBuilder.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class TWBTableLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWBTable_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWBTableLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWBTableLibrary.moc"
