// The anchor chooser: one class, clsChooser, on the builder contract with
// openAnchor (which takes the document's text) as its opening member.
#include "frmChooseAnchor.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class clsChooser : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

    Q_INVOKABLE void openAnchor(const QString& strAll)
    {
        tw::builderState().allText = strAll;
        openBuilder();
    }

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmChooseAnchor>(); }
};

class TWANCHORLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWANCHOR_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWANCHORLibrary()
    {
        addClass(QStringLiteral("clsChooser"), [] { return new clsChooser; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWANCHORLibrary.moc"
