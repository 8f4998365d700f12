/*
 * Plugin entry for the marquee builder. Its constructor registers two creatable classes by name:
 * clsBuilder, whose createDialog gives the shared builder machinery a new frmMarquee on each call,
 * and clsDLLVersion, made by the common library-version factory.
 */
#include "components/common/BuilderBase.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"
#include "frmMarquee.h"

// The creatable class: the builder contract over frmMarquee.
class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmMarquee>(); }
};

class TWMarqueeLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWMarquee_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWMarqueeLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWMarqueeLibrary.moc"
