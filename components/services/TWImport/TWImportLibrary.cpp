/*
 * Plugin entry of the import library, whose constructor registers each creatable class by name
 * with a factory.
 */
#include "clsImport.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class TWImportLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWImport_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWImportLibrary()
    {
        // Each call makes a new object, but the text, code and case flag are shared at file scope.
        addClass(QStringLiteral("clsImport"), [] { return new clsImport; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWImportLibrary.moc"
