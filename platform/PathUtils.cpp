#include "platform/PathUtils.h"

#include "platform/StartProgram.h"
#include "platform/SystemErrorText.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <dirent.h>

namespace tw {

namespace {

constexpr QChar kSlash = QLatin1Char('/');

bool isHiddenName(QStringView name)
{
    return name.startsWith(QLatin1Char('.'));
}

// Glob match with "*" and "?" only; "[" and every other character stand
// for themselves, since they are ordinary in Linux file names.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

QString addslash(const QString& path)
{
    return path.endsWith(kSlash) ? path : path + kSlash;
}

QString sameFileKey(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return addslash(folder) + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}

bool fileFound(const QString& path)
{
    const qsizetype last = path.lastIndexOf(kSlash);
    const QString name = path.mid(last + 1);
    if (name.isEmpty())
        return false;

    const bool wild = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    if (!wild) {
        if (isHiddenName(name))
            return false;
        const QFileInfo info(path);
        return info.isFile();  // follows links; folders, pipes, devices and dangling links fail
    }

    const QString folder = last < 0 ? QStringLiteral(".") : path.left(last + 1);
    // Without QDir::Hidden and QDir::System the listing holds only normal files.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (wildcardMatch(name, it.fileName()))
            return true;
    }
    return false;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path.endsWith(kSlash))
        return false;
    return fileFound(path);
}

QUrl shellOpenUrl(const QString& target)
{
    if (target.isEmpty())
        return {};
    if (target.startsWith(kSlash))
        return QUrl::fromLocalFile(target);
    // A scheme needs two characters at least, so "a:b/x.htm" stays a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch())
        return QUrl(target, QUrl::TolerantMode);
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

void shellOpen(const QString& target)
{
    const QUrl url = shellOpenUrl(target);
    if (url.isEmpty())
        return;
    if (const UrlOpener& opener = urlOpener()) {
        opener(url);
        return;
    }
    // The desktop's opener, as Qt would start it, but through startProgram:
    // what it starts gets the limits the editor was started with. Without
    // one (or in a sandbox with its own way) Qt's own.
    const bool sandboxed = QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    const QString opener = sandboxed ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !startProgram(opener, {QString::fromLatin1(url.toEncoded())}))
        QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return previous;
}

QString fileTitle(const QVariant& path)
{
    const QString text = path.toString();
    return text.mid(text.lastIndexOf(kSlash) + 1);
}

qsizetype countOf(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return 0;
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(pattern, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(pattern, at + 1, Qt::CaseSensitive))
        ++count;
    return count;
}

QString nullToEmpty(const QVariant& value)
{
    // A database NULL arrives as a null value of the field's type; its
    // toString() would be "0" for a number. The answer is a non-null empty
    // string, so that binding it to SQL gives '' rather than NULL again.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QString parsePath(const QString& path, const QVariant& codeValue)
{
    const QString code = codeValue.toString();
    const bool dash = code.contains(QLatin1Char('-'));

    // No drive letters: a ":" is an ordinary character of a Linux name.
    const QString drive;

    QString folder;
    QString name;
    const qsizetype first = path.indexOf(kSlash);
    const qsizetype last = path.lastIndexOf(kSlash);
    if (path.endsWith(kSlash)) {
        if (first < path.size() - 1) {
            folder = path.mid(first);
            if (dash)
                folder.chop(1);
        } else {
            folder = kSlash;  // the only "/" is the last character
        }
    } else {
        if (first >= 0)
            folder = path.mid(first, last - first + (dash ? 0 : 1));
        name = path.mid(last + 1);
    }

    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dash ? dot + 1 : dot);

    if (code == QLatin1String("1") || code == QLatin1String("DV"))
        return drive;
    if (code == QLatin1String("2") || code == QLatin1String("DR") || code == QLatin1String("-2")
        || code == QLatin1String("-DR"))
        return folder;
    if (code == QLatin1String("3") || code == QLatin1String("DD") || code == QLatin1String("-3")
        || code == QLatin1String("-DD"))
        return drive + folder;
    if (code == QLatin1String("4") || code == QLatin1String("BA"))
        return base;
    if (code == QLatin1String("5") || code == QLatin1String("EX") || code == QLatin1String("-5")
        || code == QLatin1String("-EX"))
        return ext;
    if (code == QLatin1String("6") || code == QLatin1String("BE"))
        return base + ext;
    if (code == QLatin1String("7") || code == QLatin1String("DB"))
        return drive + folder + base;
    return QString();
}

QString longPathName(const QString& path)
{
    if (!path.startsWith(kSlash))
        return QString();
    return QFileInfo(path).canonicalFilePath();
}

QString folderListingFailure(const QString& folder)
{
    if (folder.isEmpty())
        return systemErrorText(ENOENT);
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return systemErrorText(errno);
    ::closedir(listing);
    return {};
}

} // namespace tw
