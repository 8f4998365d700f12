/*
 * Makes the extended attributes of an open file match those of the file at fromPath. Attributes on
 * the target that the source lacks are removed, then every source value is written, unless the
 * target already holds an equal one. readGrowing wraps the xattr calls' ask-size-then-read
 * pattern, and namesOf splits the NUL-separated name list. A filesystem without attribute support
 * counts as having no names; any other failure answers false, possibly after some attributes were
 * already changed.
 */
#include "platform/ExtendedAttributes.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <functional>
#include <optional>

#include <cerrno>
#include <sys/xattr.h>

namespace tw {

namespace {

// Answers the size a list or value needs (buffer null) or the bytes put in.
using AttributeRead = std::function<ssize_t(char* buffer, size_t size)>;

// Both codes are checked because some systems give them different values.
bool unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// What read answers, sized to fit; it may grow between the two calls.
std::optional<QByteArray> readGrowing(const AttributeRead& read)
{
    // If the attribute grows between the size query and the read, the read fails with ERANGE and
    // is retried; after eight tries the answer is no value.
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(qsizetype(size), '\0');
        // A size of zero skips the second call and answers an empty array.
        const ssize_t got = size ? read(bytes.data(), size_t(size)) : 0;
        if (got >= 0) {
            bytes.truncate(qsizetype(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// The attribute names list answers (separated by NULs).
std::optional<QList<QByteArray>> namesOf(const AttributeRead& list)
{
    const std::optional<QByteArray> bytes = readGrowing(list);
    if (!bytes)
        return unsupported(errno) ? std::optional(QList<QByteArray>()) : std::nullopt;
    QList<QByteArray> names;
    for (const QByteArray& name : bytes->split('\0'))
        if (!name.isEmpty())
            names << name;
    return names;
}

} // namespace

bool copyExtendedAttributes(const QString& fromPath, int toFd)
{
    const QByteArray from = QFile::encodeName(fromPath);
    const std::optional<QList<QByteArray>> wanted =
        namesOf([&from](char* buffer, size_t size) { return ::listxattr(from.constData(), buffer, size); });
    const std::optional<QList<QByteArray>> present =
        namesOf([toFd](char* buffer, size_t size) { return ::flistxattr(toFd, buffer, size); });
    if (!wanted || !present)
        return false;
    for (const QByteArray& name : *present) {
        // ENODATA means the name was already gone, which is the wanted outcome.
        if (!wanted->contains(name) && ::fremovexattr(toFd, name.constData()) != 0 && errno != ENODATA)
            return false;
    }
    for (const QByteArray& name : *wanted) {
        // A source attribute that vanished after listing fails the read and the whole copy.
        const std::optional<QByteArray> value = readGrowing([&from, &name](char* buffer, size_t size) {
            return ::getxattr(from.constData(), name.constData(), buffer, size);
        });
        if (!value)
            return false;
        if (present->contains(name)) {
            // Already there as the system made it (a security label): left alone when equal.
            const std::optional<QByteArray> now = readGrowing([toFd, &name](char* buffer, size_t size) {
                return ::fgetxattr(toFd, name.constData(), buffer, size);
            });
            // An unreadable current value compares unequal, so the value is written anyway.
            if (now == value)
                continue;
        }
        // Flags of 0 create the attribute or replace its value.
        if (::fsetxattr(toFd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

} // namespace tw
