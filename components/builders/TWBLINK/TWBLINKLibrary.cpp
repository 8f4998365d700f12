// The link builder: the builder contract over frmLinkBuilder, with the
// folder its file dialog starts in and the file types it offers.
#include "frmLinkBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

    Q_INVOKABLE void setcurfilepath(const QString& funcCFPText) { frmLinkBuilder::curfilepath() = funcCFPText; }
    Q_INVOKABLE void setmyFILETYPES(const QString& funcFTText) { frmLinkBuilder::myFILETYPES() = funcFTText; }

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmLinkBuilder>(); }
};

class TWBLINKLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWBLINK_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWBLINKLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWBLINKLibrary.moc"
