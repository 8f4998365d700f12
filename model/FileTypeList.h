#pragma once
// The file-type list of the run: which kinds of files the file dialogs
// offer and the side bar lists. Each entry is one text, a description, "|",
// then ";"-separated wildcard patterns
// ("Web Documents (*.htm;*.html)|*.htm;*.html"); an entry without "|" is
// all patterns.
#include "model/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

class TW_MODEL_EXPORT FileTypeList : public QObject {
    Q_OBJECT

public:
    const QStringList& entries() const { return m_entries; }
    // Replaces the entries and rebuilds htmlFilePattern().
    void setEntries(const QStringList& entries);

    // The file dialogs' filter: every entry followed by "|", in list order.
    QString filter() const;
    // The patterns of every entry that holds no "*.*", joined by ";",
    // duplicates kept: the side bar's HTML files.
    const QString& htmlFilePattern() const { return m_htmlFilePattern; }

    // Whether a file of this name is an XML document: ".xml", ".xsl",
    // ".xslt", ".rss", ".svg", or a pattern of an entry whose description
    // names XML ("XML Style Sheet (*.xsl)"). Letter case aside.
    bool namesXml(const QString& fileName) const;

    // The filter the file dialogs start with (1 = the first entry).
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }

signals:
    // The list was saved as the new one: the side bar resets its HTML file
    // list to htmlFilePattern().
    void changed();

private:
    QStringList m_entries;
    QString m_htmlFilePattern;
    int m_filterIndex = 1;
};

TW_MODEL_EXPORT FileTypeList& fileTypeList();

// The folders the run works in: where the file dialogs start (the last one
// a file came from; empty until one did) and the side bar's HTML and picture
// folders.
struct WorkFolders {
    QString lastFolder;
    QString htmlFolder;
    QString picFolder;
    // The active document's folder, "" when it has none; set by the program.
    std::function<QString()> documentFolder;
};

TW_MODEL_EXPORT WorkFolders& workFolders();

// Where a file or folder dialog starts: the stored folder (or the folder of
// the file it names) when there is one; otherwise the active document's
// folder, else the side bar's HTML folder, else the home folder. Never the
// program folder, which holds no documents of the user's. Ends in "/".
TW_MODEL_EXPORT QString dialogStartFolder(const QString& stored = QString());

} // namespace tw
