/*
 * Plugin entry for the style builder. Its constructor registers two creatable classes by name:
 * clsBuilder, whose createDialog gives the shared builder machinery a new frmStyle on each call,
 * and clsDLLVersion, made by the common library-version factory.
 */
#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"
#include "frmStyle.h"

// The creatable class: the builder contract over frmStyle.
class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmStyle>(); }
};

class TWStyleLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWStyle_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWStyleLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWStyleLibrary.moc"
