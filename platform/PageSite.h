#pragma once
// Which local files a shown page's script may read. A page shown from a
// local file is treated as a page of a web site whose root is its site
// folder: the side bar's work folder when the page lies inside it, else the
// page's own folder; everything below that folder is the same site. Its
// script reads web content inside that folder only, never a dot-file or
// anything below a dot-folder, and never through a symbolic link that leads
// out of it. From outside it, a page only shows (a picture drawn, a style
// sheet applied, a .js script run, a font, media, a frame) what is web
// content by name, with no dot-name on the way.
#include "platform/Export.h"

#include <QString>
#include <functional>

namespace tw {

class TW_PLATFORM_EXPORT PageSite {
public:
    // What a file is to a page, by its name.
    enum class Kind { None, Page, StyleSheet, Script, Module, Data, Picture, Font, Media, Track };
    static Kind kindOf(const QString& fileName);

    // Where the side bar's work folder is read from (empty: none).
    static void setWorkFolderSource(std::function<QString()> source);

    // The file's path with every symbolic link resolved; empty when it does
    // not exist.
    static QString resolved(const QString& path);
    // The site folder of a resolved file, without a final "/". A work
    // folder that is the home folder, or holds it, is no site: a page
    // there is its own folder's; and when that is the home folder or holds
    // it, the page has no site at all (empty).
    static QString siteFolder(const QString& resolvedFile);
    // True when the path is the folder or lies below it.
    static bool liesWithin(const QString& path, const QString& folder);
    // True when the file name ends in an extension of web content (pages,
    // style sheets, scripts, data, pictures, fonts, media).
    static bool isWebContent(const QString& fileName);
    // True when a page of the site may read the resolved file by script:
    // web content inside the site folder with no dot-file or dot-folder on
    // the way.
    static bool scriptMayRead(const QString& resolvedFile, const QString& siteFolder);
    // True when the way from the folder to the resolved file, past the
    // folders they share, passes a dot-file or dot-folder: a page of the
    // folder neither shows nor reads it (".ssh/id_rsa" seen from the home
    // folder), while a page that lies in a dot-folder itself still shows
    // what lies beside it.
    static bool hiddenFrom(const QString& resolvedFile, const QString& folder);
    // True when the file is a font, which a page may use from anywhere.
    static bool isFont(const QString& fileName);
    // True when a page may show the file from outside its site: a page, style
    // sheet, .js script, picture, font, media file or text track, by name.
    // Data (JSON, XML, module files) is read, never shown, so it is no such
    // file.
    static bool mayShowFromOutside(const QString& fileName);
};

} // namespace tw
