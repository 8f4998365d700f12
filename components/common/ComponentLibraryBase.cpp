/*
 * Keeps the library's creatable classes in the order they were added, plus one folder for the
 * whole library, set by the host.
 */
#include "components/common/ComponentLibraryBase.h"

namespace tw {

namespace {
// There is one folder per library copy, shared by every ComponentLibraryBase in it.
QString g_libraryFolder;
}

QObject* ComponentLibraryBase::createObject(const QString& className)
{
    // Names match without regard to case; among duplicates the first one added wins, and an
    // unknown name gives null.
    for (const auto& [name, maker] : m_classes)
        if (name.compare(className, Qt::CaseInsensitive) == 0)
            return maker();
    return nullptr;
}

QStringList ComponentLibraryBase::classNames() const
{
    QStringList names;
    for (const auto& entry : m_classes)
        names.append(entry.first);
    return names;
}

void ComponentLibraryBase::setLibraryFolder(const QString& folder)
{
    g_libraryFolder = folder;
}

QString ComponentLibraryBase::libraryFolder()
{
    return g_libraryFolder;
}

void ComponentLibraryBase::addClass(const QString& className, Maker maker)
{
    m_classes.emplace_back(className, std::move(maker));
}

} // namespace tw
