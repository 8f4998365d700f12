// The image builder: the builder contract over frmImageBuilder, with the
// settings entry the picture folder is saved under and the folder in and out.
#include "frmImageBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

    Q_INVOKABLE void setstrREGENTRY(const QString& funcsreText) { frmImageBuilder::settingsEntry() = funcsreText; }
    Q_INVOKABLE void setPICFolder(const QString& funcPICFolderText) { frmImageBuilder::pictureFolder() = funcPICFolderText; }
    Q_INVOKABLE QString getPICFolder() const { return frmImageBuilder::pictureFolder(); }

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmImageBuilder>(); }
};

class TWBIMAGELibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWBIMAGE_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWBIMAGELibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWBIMAGELibrary.moc"
