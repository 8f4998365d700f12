// The frame-set builder: the builder contract over frmFrame.
#include "frmFrame.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

// Gives BuilderBase a new frmFrame each time it asks for a dialog.
class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    // The unique_ptr passes ownership of the dialog to the caller.
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmFrame>(); }
};

class TWBFrameLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWBFrame_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWBFrameLibrary()
    {
        // Each request for "clsBuilder" creates a new builder.
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        // The version class uses the shared tw::newLibraryVersion factory, not one defined here.
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWBFrameLibrary.moc"
