#pragma once
// The part of a component library's plugin object that every library shares:
// a table of creatable classes and the folder the library was loaded from.
// Compiled into each library on its own, so each keeps its own copy.
#include "platform/Components.h"

#include <QString>
#include <functional>
#include <vector>

namespace tw {

class ComponentLibraryBase : public ComponentLibrary {
public:
    using Maker = std::function<QObject*()>;

    QObject* createObject(const QString& className) override;
    QStringList classNames() const override;
    void setLibraryFolder(const QString& folder) override;

    // The folder this library was loaded from, with a trailing "/".
    static QString libraryFolder();

protected:
    void addClass(const QString& className, Maker maker);

private:
    std::vector<std::pair<QString, Maker>> m_classes;
};

} // namespace tw
