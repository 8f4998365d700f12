#pragma once
// The version class every component library carries, so that a host can
// ask any library for its version without knowing its main class.
#include <QObject>
#include <QString>

namespace tw {

class clsDLLVersion : public QObject {
    Q_OBJECT
public:
    clsDLLVersion(int major, int minor, int revision, QObject* parent = nullptr)
        : QObject(parent), m_major(major), m_minor(minor), m_revision(revision) {}

    Q_INVOKABLE QString dllVBVersion() const { return QStringLiteral("6.0"); }
    Q_INVOKABLE int dllMajor() const { return m_major; }
    Q_INVOKABLE int dllMinor() const { return m_minor; }
    Q_INVOKABLE int dllRevision() const { return m_revision; }
    Q_INVOKABLE bool dllAlive() const { return true; }

private:
    int m_major;
    int m_minor;
    int m_revision;
};

// The library's own numbers, from its build definitions.
#if defined(TW_LIB_MAJOR) && defined(TW_LIB_MINOR) && defined(TW_LIB_REVISION)
inline QObject* newLibraryVersion()
{
    return new clsDLLVersion(TW_LIB_MAJOR, TW_LIB_MINOR, TW_LIB_REVISION);
}
#endif

} // namespace tw
