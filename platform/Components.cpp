/*
 * Maps a ProgID such as "Lib.Class" to a plugin file in the component folder, loads that plugin
 * once and asks it for a new object of the class. Loaded plugins stay in a static map, so later
 * creates reuse them. call() finds a public member by name and argument count, converts the
 * arguments to the member's own types and invokes it through the meta-object system. A member
 * reports failure through raiseCallError, which sets two dynamic properties on the object that
 * call() clears before invoking and reads afterwards.
 */
#include "platform/Components.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QRegularExpression>
#include <map>

namespace tw {

namespace {
// Dynamic property names shared by raiseCallError and call(): the member sets them, and the caller
// reads and clears them after invoking.
const char* const kErrorNumber = "_twCallErrorNumber";
const char* const kErrorDescription = "_twCallErrorDescription";

// One plugin's load state: library is non-null only after a successful load; otherwise error holds
// the reason of the last failure.
struct LoadedLibrary {
    QPluginLoader* loader = nullptr; // never unloaded: library state lives until exit
    ComponentLibrary* library = nullptr;
    QString error;
};

std::map<QString, LoadedLibrary>& libraries()
{
    static std::map<QString, LoadedLibrary> loaded;
    return loaded;
}

// The library file for a name: exact spelling first, then any letter case,
// since ProgIDs are not case-sensitive but file names are.
QString findLibraryFile(const QString& library)
{
    const QString folder = AppPaths::componentPath();
    const QString exact = folder + library + QStringLiteral(".so");
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList all = QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files);
    for (const QString& name : all)
        if (name.compare(library + QStringLiteral(".so"), Qt::CaseInsensitive) == 0)
            return folder + name;
    return QString();
}

LoadedLibrary& loadLibrary(const QString& library)
{
    // The key is the folder plus the lower-cased name, so "Grid" and "grid" share one entry, and a
    // changed component folder loads afresh.
    const QString key = AppPaths::componentPath() + library.toLower();
    auto it = libraries().find(key);
    // Only a loaded entry is returned as is; a failed one is tried again on every call, so a
    // library put in place later still loads.
    if (it != libraries().end() && it->second.library)
        return it->second;
    LoadedLibrary& entry = libraries()[key];
    const QString file = findLibraryFile(library);
    if (file.isEmpty()) {
        entry.error = QStringLiteral("Component library not found: %1").arg(AppPaths::componentPath() + library + ".so");
        return entry;
    }
    if (!entry.loader)
        entry.loader = new QPluginLoader(file);
    QObject* root = entry.loader->instance();
    entry.library = qobject_cast<ComponentLibrary*>(root);
    if (!entry.library) {
        entry.error = root ? QStringLiteral("%1 is not a component library").arg(file)
                           : entry.loader->errorString();
        return entry;
    }
    entry.error.clear();
    // Passes the folder of the file actually opened, with the trailing "/" the interface asks for.
    entry.library->setLibraryFolder(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    return entry;
}

CallResult failure(int number, const QString& description)
{
    CallResult r;
    r.errorNumber = number;
    r.description = description;
    return r;
}

// The public method of that name taking that many arguments, letter case ignored.
// QObject's own members are not component members.
std::optional<QMetaMethod> findMember(const QMetaObject* mo, const QString& member, qsizetype argCount, bool* nameFound)
{
    *nameFound = false;
    const QByteArray wanted = member.toLatin1().toLower();
    // Starts after QObject's own methods, so members such as deleteLater can never be called by
    // name.
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal)
            continue;
        // Compared in Latin-1 lower case: "GetValue", "getvalue" and "GETVALUE" all match a member
        // named getValue.
        if (m.name().toLower() != wanted)
            continue;
        *nameFound = true;
        // Among overloads the first with the asked count wins; nameFound still tells the caller
        // the name exists, which turns error 438 into 450.
        if (m.parameterCount() == argCount)
            return m;
    }
    return std::nullopt;
}
} // namespace

bool Components::isValidProgId(const QString& progId)
{
    // Exactly one dot with at least one letter, digit or underscore on each side: "Grid.Cell"
    // passes, while "Grid.Cell.X" and "Grid." fail.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+\\.[A-Za-z0-9_]+")));
    return pattern.match(progId).hasMatch();
}

std::unique_ptr<QObject> Components::create(const QString& progId, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<QObject>();
    };
    if (!isValidProgId(progId))
        return fail(QStringLiteral("Invalid component name: %1").arg(progId));
    const QString library = progId.section(QLatin1Char('.'), 0, 0);
    const QString className = progId.section(QLatin1Char('.'), 1, 1);
    LoadedLibrary& lib = loadLibrary(library);
    if (!lib.library)
        return fail(lib.error);
    std::unique_ptr<QObject> object(lib.library->createObject(className));
    if (!object)
        return fail(QStringLiteral("Component library %1 has no class %2").arg(library, className));
    return object;
}

QJsonObject Components::libraryMetaData(const QString& library)
{
    const QString file = findLibraryFile(library);
    if (file.isEmpty())
        return {};
    // A loader of its own reads the plugin's embedded JSON metadata without calling instance();
    // the "MetaData" key holds the library's own part of it.
    return QPluginLoader(file).metaData().value(QStringLiteral("MetaData")).toObject();
}

QString Components::libraryFile(const QString& library)
{
    return findLibraryFile(library);
}

CallResult Components::call(QObject* object, const QString& member, const QVariantList& args)
{
    if (!object)
        return failure(ErrNoObject, QStringLiteral("Object variable or With block variable not set"));
    bool nameFound = false;
    const auto method = findMember(object->metaObject(), member, args.size(), &nameFound);
    if (!method) {
        if (nameFound)
            return failure(ErrWrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment"));
        return failure(ErrNoMember, QStringLiteral("Object doesn't support this property or method: %1").arg(member));
    }

    // Arguments live in storage of the member's own types, so members that
    // take references write straight into it and the caller reads it back.
    QVariantList storage;
    storage.reserve(args.size());
    for (int i = 0; i < args.size(); ++i) {
        QMetaType type = method->parameterMetaType(i);
        const QByteArray typeName = method->parameterTypeName(i);
        // A parameter declared as a reference has no meta type of its own, so the referred-to type
        // is looked up by name: "int&" becomes int.
        if (!type.isValid() && typeName.endsWith('&'))
            type = QMetaType::fromName(typeName.chopped(1)); // a by-reference argument
        if (!type.isValid())
            return failure(ErrTypeMismatch, QStringLiteral("Unsupported argument type in %1").arg(member));
        QVariant v = args.at(i);
        // An empty or null argument becomes the type's default value; otherwise a string "12" for
        // an int parameter is converted to 12, while "abc" fails with error 13.
        if (!v.isValid() || v.isNull())
            v = QVariant(type);
        else if (v.metaType() != type && !v.convert(type))
            return failure(ErrTypeMismatch, QStringLiteral("Type mismatch in argument %1 of %2").arg(i + 1).arg(member));
        storage.append(v);
    }

    const QMetaType returnType = method->returnMetaType();
    QVariant returnValue;
    if (returnType.isValid() && returnType.id() != QMetaType::Void)
        returnValue = QVariant(returnType);

    // The meta-call layout: slot 0 holds the return value, then one pointer per argument into
    // storage, so storage must not be resized after this point.
    std::vector<void*> argv(size_t(args.size()) + 1, nullptr);
    argv[0] = returnValue.isValid() ? returnValue.data() : nullptr;
    for (int i = 0; i < storage.size(); ++i)
        argv[size_t(i) + 1] = storage[i].data();

    // Cleared beforehand so that a raise left over from an earlier call cannot be reported for
    // this one.
    object->setProperty(kErrorNumber, QVariant());
    object->setProperty(kErrorDescription, QVariant());
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method->methodIndex(), argv.data());

    const QVariant raised = object->property(kErrorNumber);
    // Reports the member's own number and text; args still carry any by-reference writes the
    // member made before it raised.
    if (raised.isValid()) {
        CallResult r = failure(raised.toInt(), object->property(kErrorDescription).toString());
        r.args = storage;
        object->setProperty(kErrorNumber, QVariant());
        object->setProperty(kErrorDescription, QVariant());
        return r;
    }
    CallResult r;
    r.ok = true;
    r.value = returnValue;
    r.args = storage;
    return r;
}

bool Components::hasMember(QObject* object, const QString& member, qsizetype argCount)
{
    bool nameFound = false;
    return object && findMember(object->metaObject(), member, argCount, &nameFound).has_value();
}

QVariant Components::value(QObject* object, const QString& member, const QVariantList& args)
{
    const CallResult r = call(object, member, args);
    return r.ok ? r.value : QVariant();
}

// Stores the error on the object as dynamic properties; it takes effect only when the member
// returns to call(), which then reads them.
void raiseCallError(QObject* self, int number, const QString& description)
{
    self->setProperty(kErrorNumber, number);
    self->setProperty(kErrorDescription, description);
}

} // namespace tw
