/*
 * Plugin entry for the template builder. It registers clsBuilder, which opens a new frmBuilder
 * through createDialog, and clsDLLVersion, made by the common library-version factory. Its builder
 * derives from BuilderCore rather than from BuilderBase, the class that defines setAppPath.
 */
#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"
#include "frmBuilder.h"

// The creatable class: the builder contract over frmBuilder.
class clsBuilder : public tw::BuilderCore {
    Q_OBJECT
public:
    using tw::BuilderCore::BuilderCore;

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmBuilder>(); }
};

class defaultLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "default_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    defaultLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "defaultLibrary.moc"
