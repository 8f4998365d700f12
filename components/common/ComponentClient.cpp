/*
 * Creates components with the hourglass showing and calls their members by name through
 * Components.
 */
#include "components/common/ComponentClient.h"

#include "platform/Busy.h"

namespace tw::client {

std::unique_ptr<QObject> create(const QString& progId, OnFailure onFailure)
{
    Busy::set();
    std::unique_ptr<QObject> object = Components::create(progId);
    // With KeepBusy, a failed creation leaves the hourglass up for the caller.
    if (object || onFailure == OnFailure::ClearBusy)
        Busy::clear();
    return object;
}

QString cannotOpenMessage(const QString& fileName)
{
    return QStringLiteral("Error can not open `%1`").arg(fileName);
}

CallResult call(QObject* object, const Member& member, const QVariantList& args)
{
    // The count is checked only in debug builds; a release build passes the arguments on as they
    // are given.
    Q_ASSERT(args.size() == member.argCount);
    return Components::call(object, QString::fromLatin1(member.name), args);
}

QVariant value(QObject* object, const Member& member, const QVariantList& args)
{
    const CallResult result = call(object, member, args);
    return result.ok ? result.value : QVariant();
}

} // namespace tw::client
