// The stored-URL manager: one class, clsPicker, on the builder contract
// with openPicker as its opening member.
#include "frmURLManager.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class clsPicker : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

    // Callers invoke this member, which only forwards to the base's openBuilder.
    Q_INVOKABLE void openPicker() { openBuilder(); }

protected:
    // Each call builds a new frmURLManager, whose constructor reads the URL file afresh, so every
    // opening shows what is stored now.
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmURLManager>(); }
};

class TWURLMANLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWURLMAN_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWURLMANLibrary()
    {
        // Registered by name so that callers can create the picker late-bound; the version class
        // uses the shared factory.
        addClass(QStringLiteral("clsPicker"), [] { return new clsPicker; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWURLMANLibrary.moc"
