// A component library for testing the loader and the late-bound calls.
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

namespace {
int g_sharedCount = 0; // library-wide: shared by every object of this library
}

class clsProbe : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString echo(const QString& text) const { return text; }
    Q_INVOKABLE int add(int a, int b) const { return a + b; }
    Q_INVOKABLE int add(int a, int b, int c) const { return a + b + c; }
    // Writes back through the reference, as automation members may.
    Q_INVOKABLE bool shortenPath(QString& path) const
    {
        path.replace(QStringLiteral("/TWDLL/"), QStringLiteral("/"));
        return true;
    }
    Q_INVOKABLE void failWith(int number) { tw::raiseCallError(this, number, QStringLiteral("probe failed")); }
    Q_INVOKABLE int bump() { return ++g_sharedCount; }
    Q_INVOKABLE QString libraryFolder() const { return tw::ComponentLibraryBase::libraryFolder(); }
    Q_INVOKABLE bool isTrue(bool value) const { return value; }
};

class TWTestLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWTest_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWTestLibrary()
    {
        addClass(QStringLiteral("clsProbe"), [] { return new clsProbe; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWTestLibrary.moc"
