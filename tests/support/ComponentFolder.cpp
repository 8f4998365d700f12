/*
 * Builds a temporary component folder by linking or copying built .so files into a QTemporaryDir
 * under the names the code under test creates them by, and points the program's component path
 * there on use(). The destructor body clears the path before the temporary directory member is
 * removed.
 */
#include "tests/support/ComponentFolder.h"

#include "platform/AppPaths.h"

#include <QFile>

namespace tw::test {

ComponentFolder::ComponentFolder() = default;

ComponentFolder::~ComponentFolder()
{
    AppPaths::setComponentPath(QString());
}

QString ComponentFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

void ComponentFolder::place(const QString& source, const QString& name, bool copy)
{
    // A missing source ends the run at once, so no test runs against a half-made folder.
    if (!QFile::exists(source))
        qFatal("component library not built: %s", qPrintable(source));
    const QString target = path() + name + QStringLiteral(".so");
    // The earlier file is removed first because QFile::copy and QFile::link both fail when the
    // target exists; this lets a name be placed again.
    QFile::remove(target);
    const bool ok = copy ? QFile::copy(source, target) : QFile::link(source, target);
    if (!ok)
        qFatal("cannot place %s as %s", qPrintable(source), qPrintable(target));
}

ComponentFolder& ComponentFolder::add(const QString& library)
{
    place(QStringLiteral(TW_PROGRAM_DIR "TWDLL/") + library + QStringLiteral(".so"), library, false);
    return *this;
}

ComponentFolder& ComponentFolder::addDouble(const QString& name, const QString& testLibrary)
{
    place(QStringLiteral(TW_TEST_COMPONENT_DIR) + testLibrary + QStringLiteral(".so"), name, false);
    return *this;
}

ComponentFolder& ComponentFolder::addDoubleCopy(const QString& name, const QString& testLibrary)
{
    place(QStringLiteral(TW_TEST_COMPONENT_DIR) + testLibrary + QStringLiteral(".so"), name, true);
    return *this;
}

void ComponentFolder::use()
{
    AppPaths::setComponentPath(path());
}

} // namespace tw::test
