#include "shell/PreviewCopies.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

// A copy as the program wrote it. Another file at its path, or the same
// file with other bytes, is not the program's.
struct CopyRecord {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    QByteArray sha256;
    friend bool operator==(const CopyRecord&, const CopyRecord&) = default;
};
using CopyRecords = QHash<QString, CopyRecord>;

// This run's copies, also known when the record cannot be written.
CopyRecords& runCopies()
{
    static CopyRecords copies;
    return copies;
}

QString copyKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The plain file at path as it is now (a link is not followed, a FIFO is
// not waited on); nothing when there is none.
std::optional<CopyRecord> recordOfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closeIt = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        hash.addData(QByteArrayView(buffer, got));
    if (got < 0)
        return std::nullopt;
    return CopyRecord{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), hash.result()};
}

// True when the file at path is still the one recorded, bytes and all.
bool stillAsWritten(const QString& path, const CopyRecord& written)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || quint64(st.st_dev) != written.device || quint64(st.st_ino) != written.inode
        || qint64(st.st_size) != written.size)
        return false;
    const std::optional<CopyRecord> now = recordOfFile(path);
    return now && *now == written;
}

CopyRecords readRecord()
{
    CopyRecords records;
    // Far above any real record; a record that cannot be read knows no copy,
    // so every copy counts as someone else's file.
    constexpr qint64 kMaxRecordBytes = kMaxDataFileBytes;
    const std::optional<QByteArray> bytes = RegularFile::read(previewCopyRecordPath(), kMaxRecordBytes);
    if (!bytes)
        return records;
    const QJsonArray copies = QJsonDocument::fromJson(*bytes).object().value(QLatin1String("copies")).toArray();
    for (const QJsonValue& value : copies) {
        const QJsonObject copy = value.toObject();
        const QString path = copy.value(QLatin1String("path")).toString();
        if (path.isEmpty())
            continue;
        records.insert(path, CopyRecord{copy.value(QLatin1String("device")).toString().toULongLong(),
                                        copy.value(QLatin1String("inode")).toString().toULongLong(),
                                        copy.value(QLatin1String("size")).toString().toLongLong(),
                                        QByteArray::fromHex(copy.value(QLatin1String("sha256")).toString().toLatin1())});
    }
    return records;
}

// A record that cannot be written leaves this run's copies known all the
// same; only an ended run's are then forgotten.
void writeRecord(const CopyRecords& records)
{
    const QString path = previewCopyRecordPath();
    if (records.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QJsonArray copies;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        copies.append(QJsonObject{{QLatin1String("path"), it.key()},
                                  {QLatin1String("device"), QString::number(it->device)},
                                  {QLatin1String("inode"), QString::number(it->inode)},
                                  {QLatin1String("size"), QString::number(it->size)},
                                  {QLatin1String("sha256"), QString::fromLatin1(it->sha256.toHex())}});
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{QLatin1String("copies"), copies}}).toJson());
    file.commit();
}

std::optional<CopyRecord> knownCopy(const QString& key, const CopyRecords& recorded)
{
    if (const auto run = runCopies().constFind(key); run != runCopies().cend())
        return *run;
    if (const auto earlier = recorded.constFind(key); earlier != recorded.cend())
        return *earlier;
    return std::nullopt;
}

// Deletes each copy that is still as written and forgets every one of them:
// an entry whose file is gone or someone else's describes nothing of ours.
void removeCopies(const QStringList& keys)
{
    CopyRecords recorded = readRecord();
    bool changed = false;
    for (const QString& key : keys) {
        const std::optional<CopyRecord> known = knownCopy(key, recorded);
        // A copy the browser still holds open goes all the same; a failure
        // is ignored.
        if (known && stillAsWritten(key, *known)) {
            ::unlink(QFile::encodeName(key).constData());
            // An untitled document's own folder goes with its copy (when
            // nothing else is in it).
            const QString folder = QFileInfo(key).path();
            if (QFileInfo(folder).path() == untitledPreviewFolder())
                ::rmdir(QFile::encodeName(folder).constData());
        }
        runCopies().remove(key);
        changed = recorded.remove(key) || changed;
    }
    if (changed)
        writeRecord(recorded);
}

} // namespace

QString previewCopyRecordPath()
{
    return AppPaths::userDataPath() + QStringLiteral("previewcopies.json");
}

QString untitledPreviewFolder()
{
    return QDir::cleanPath(AppPaths::xdgBaseFolder("XDG_CACHE_HOME", QStringLiteral("/.cache"))
                           + QStringLiteral("/Tarnwick/preview"));
}

QString untitledCopyFolder(const QString& documentNumber)
{
    return untitledPreviewFolder() + QLatin1Char('/') + documentNumber;
}

bool isOwnPreviewCopy(const QString& path)
{
    const QString key = copyKey(path);
    const std::optional<CopyRecord> known = knownCopy(key, runCopies().contains(key) ? CopyRecords() : readRecord());
    return known && stillAsWritten(key, *known);
}

CopyWrite replaceOwnCopy(const QString& path, const std::function<bool()>& write)
{
    if (path.isEmpty())
        return CopyWrite::Failed;
    const QString key = copyKey(path);
    CopyRecords recorded = readRecord();
    struct stat st {};
    if (::lstat(QFile::encodeName(key).constData(), &st) == 0) {
        const std::optional<CopyRecord> known = knownCopy(key, recorded);
        if (!known || !stillAsWritten(key, *known))
            return CopyWrite::Foreign;
        ::unlink(QFile::encodeName(key).constData());
    }
    runCopies().remove(key);
    const bool wasRecorded = recorded.remove(key);
    const std::optional<CopyRecord> written = write() ? recordOfFile(key) : std::nullopt;
    if (written) {
        runCopies().insert(key, *written);
        recorded.insert(key, *written);
    }
    if (written || wasRecorded)
        writeRecord(recorded);
    return written ? CopyWrite::Written : CopyWrite::Failed;
}

void rememberOwnCopy(const QString& path)
{
    const QString key = copyKey(path);
    const std::optional<CopyRecord> written = recordOfFile(key);
    if (!written)
        return;
    runCopies().insert(key, *written);
    CopyRecords recorded = readRecord();
    recorded.insert(key, *written);
    writeRecord(recorded);
}

void removeOwnCopy(const QString& path)
{
    removeCopies({copyKey(path)});
}

void deleteOwnPreviewCopies()
{
    QStringList keys = runCopies().keys();
    for (const QString& key : readRecord().keys())
        if (!runCopies().contains(key))
            keys.append(key);
    removeCopies(keys);
}

} // namespace tw
