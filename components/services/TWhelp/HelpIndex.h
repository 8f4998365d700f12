#pragma once
// Reading the help pages for the Index and Search tabs. Nothing is cached:
// every listing reads the folder and its pages afresh.
#include <QList>
#include <QString>
#include <QStringList>

namespace helpindex {

struct Entry {
    QString title; // as the page writes it, untrimmed
    QString path;  // folder + file name
    int lines = 0; // Search: lines that hold the word
};

// The pages of a folder ("" is the current folder), "*.htm*" in any letter
// case, in name order as the file system shows them.
QStringList pageFiles(const QString& folder);

// The page's lines, decoded as the program decodes text files; a line ends
// at CR LF, CR or LF.
QStringList readLines(const QString& path);

// The title of the page: on a line holding "<title", the text after the
// first ">" up to "</title" (lower case only); the last such line before the
// first line holding "<body" wins. "" when there is none.
QString returnTitle(const QStringList& lines);

// Lines that contain the word, letter case ignored; an empty word counts the
// non-empty lines.
int returnIfTextMatched(const QStringList& lines, const QString& word);

// Spaces (only) taken from both ends.
QString trimSpaces(const QString& text);

// Index: pages whose title contains the keyword (letter case ignored; an
// empty keyword matches every title), sorted by title and then path,
// letter case ignored.
QList<Entry> findFile(const QString& folder, const QString& keyword);

// Search: pages with a title that hold the word on at least one line, in
// the folder's order.
QList<Entry> findFileDetails(const QString& folder, const QString& word);

} // namespace helpindex
