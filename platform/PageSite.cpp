#include "platform/PageSite.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

std::function<QString()>& workFolderSource()
{
    static std::function<QString()> source;
    return source;
}

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return dot > slash + 1 ? fileName.mid(dot + 1).toLower() : QString();
}

bool hasExtension(const QString& fileName, std::initializer_list<const char*> extensions)
{
    const QString extension = extensionOf(fileName);
    for (const char* e : extensions)
        if (extension == QLatin1String(e))
            return true;
    return false;
}

// True when path is the folder or lies below it.
bool within(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

void PageSite::setWorkFolderSource(std::function<QString()> source)
{
    workFolderSource() = std::move(source);
}

QString PageSite::resolved(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

QString PageSite::siteFolder(const QString& resolvedFile)
{
    const QString home = resolved(QDir::homePath());
    const QString own = QFileInfo(resolvedFile).path();
    const QString work = workFolderSource() ? resolved(workFolderSource()()) : QString();
    if (!work.isEmpty() && !within(home, work) && within(resolvedFile, work))
        return work;
    return within(home, own) ? QString() : own;
}

bool PageSite::liesWithin(const QString& path, const QString& folder)
{
    return within(path, folder);
}

PageSite::Kind PageSite::kindOf(const QString& fileName)
{
    static const struct {
        Kind kind;
        std::initializer_list<const char*> extensions;
    } kinds[] = {
        {Kind::Page, {"htm", "html", "shtml", "xhtml"}},
        {Kind::StyleSheet, {"css"}},
        {Kind::Script, {"js"}},
        {Kind::Module, {"mjs"}},
        {Kind::Data, {"json", "xml", "xsl"}},
        {Kind::Picture, {"png", "jpg", "jpeg", "gif", "bmp", "webp", "svg", "ico"}},
        {Kind::Font, {"woff", "woff2", "ttf", "otf"}},
        {Kind::Media, {"wav", "mp3", "ogg", "oga", "opus", "m4a", "flac", "mid", "mp4", "webm", "ogv", "weba"}},
        {Kind::Track, {"vtt"}},
    };
    for (const auto& k : kinds)
        if (hasExtension(fileName, k.extensions))
            return k.kind;
    return Kind::None;
}

bool PageSite::isFont(const QString& fileName)
{
    return kindOf(fileName) == Kind::Font;
}

// What a browser shows from another origin: pages, style sheets, classic
// scripts, pictures, fonts, media and cues.
bool PageSite::mayShowFromOutside(const QString& fileName)
{
    switch (kindOf(fileName)) {
    case Kind::None:
    case Kind::Module:
    case Kind::Data:
        return false;
    case Kind::Page:
        return hasExtension(fileName, {"htm", "html"});
    default:
        return true;
    }
}

// Within its site a page's script also reads modules and data.
bool PageSite::isWebContent(const QString& fileName)
{
    return kindOf(fileName) != Kind::None;
}

bool PageSite::hiddenFrom(const QString& resolvedFile, const QString& folder)
{
    const QStringList file = resolvedFile.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList from = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype shared = 0;
    while (shared < file.size() && shared < from.size() && file.at(shared) == from.at(shared))
        ++shared;
    for (qsizetype i = shared; i < file.size(); ++i)
        if (file.at(i).startsWith(QLatin1Char('.')))
            return true;
    return false;
}

bool PageSite::scriptMayRead(const QString& resolvedFile, const QString& siteFolder)
{
    if (resolvedFile.isEmpty() || siteFolder.isEmpty() || !within(resolvedFile, siteFolder)
        || resolvedFile == siteFolder || !isWebContent(resolvedFile))
        return false;
    return !hiddenFrom(resolvedFile, siteFolder);
}

} // namespace tw
