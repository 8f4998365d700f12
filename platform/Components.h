#pragma once
// Component libraries: ProgID "Lib.Class" -> TWDLL/Lib.so (a Qt plugin) ->
// a new object of that class; members called late, by name, letter case ignored.
#include "platform/Export.h"
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>
#include <memory>

namespace tw {

// What each component library's plugin object offers the loader.
class ComponentLibrary {
public:
    virtual ~ComponentLibrary() = default;
    // A new object of the named class (letter case ignored), or null.
    virtual QObject* createObject(const QString& className) = 0;
    virtual QStringList classNames() const = 0;
    // The folder the library was loaded from, with a trailing "/".
    virtual void setLibraryFolder(const QString& folder) = 0;
};

// Error numbers of the late-binding layer (the classic automation numbers).
enum CallError {
    ErrCannotCreate = 429,     // "ActiveX component can't create object"
    ErrTypeMismatch = 13,      // an argument cannot take the value given
    ErrNoMember = 438,         // "Object doesn't support this property or method"
    ErrWrongArgCount = 450,    // "Wrong number of arguments or invalid property assignment"
    ErrNoObject = 91,          // "Object variable or With block variable not set"
};

struct CallResult {
    bool ok = false;
    int errorNumber = 0;
    QString description;
    QVariant value;     // the member's result (invalid for none)
    QVariantList args;  // the arguments after the call: by-reference members write back here
};

class TW_PLATFORM_EXPORT Components {
public:
    // "name.name" of plain letters, digits and "_".
    static bool isValidProgId(const QString& progId);
    // A new object, owned by the caller; null with the reason in *error on failure.
    static std::unique_ptr<QObject> create(const QString& progId, QString* error = nullptr);
    // Calls a member by name. Never throws; failures come back in the result.
    static CallResult call(QObject* object, const QString& member, const QVariantList& args = {});
    // Whether a call of that member with that many arguments would find it.
    static bool hasMember(QObject* object, const QString& member, qsizetype argCount);
    // Shortcut: the member's result, or an invalid value when the call failed.
    static QVariant value(QObject* object, const QString& member, const QVariantList& args = {});
    // The library's build metadata (name, version numbers), empty when it cannot be loaded.
    static QJsonObject libraryMetaData(const QString& library);
    // The file a library is loaded from.
    static QString libraryFile(const QString& library);
};

// A component member fails its call with this; the invoker hands the number
// and description to the caller. No exception crosses the boundary.
TW_PLATFORM_EXPORT void raiseCallError(QObject* self, int number, const QString& description);

} // namespace tw

#define TW_COMPONENT_LIBRARY_IID "org.tarnwick.ComponentLibrary/1"
Q_DECLARE_INTERFACE(tw::ComponentLibrary, TW_COMPONENT_LIBRARY_IID)
