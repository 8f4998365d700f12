// The home-page wizard: the builder contract over Homewiz.
#include "Homewiz.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

// Adds nothing to tw::BuilderBase except the dialog it creates, so the host reaches this wizard
// only under the name "clsBuilder".
class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    // Each call makes a fresh Homewiz.
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<Homewiz>(); }
};

class TWBHomeLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWBHome_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWBHomeLibrary()
    {
        // Each registered name maps to a factory. This lambda returns a new clsBuilder for every
        // request.
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWBHomeLibrary.moc"
