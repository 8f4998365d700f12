#pragma once
// The command line: switches and the file to open. Arguments stay the file
// system's bytes from the start to the opening, also when a second start
// hands them over, so a name holding any character comes through whole.
#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace tw {

// The tokens of a switch text: cut at "+", "," and "|" outside double
// quotes, trimmed, each beginning with "+".
QStringList commandLineTokens(const QString& commandLine);

// Applies a command line given as one text: the switches "+DEVHELP",
// "+UNLIMITEDDOCS", "+TOOLBOX", and startFile from the last token that is an
// absolute path (kept as named when it does not exist, so that opening it
// reports it).
void parseCommandLine(const QString& commandLine);

// The arguments as the program was given them, resolved where it started:
// one that names something (taken from workingFolder when it is not
// absolute), or is no UTF-8 text, becomes that absolute name whole. Any other
// is read as a command line and gives an argument per piece: a piece that a
// "+" cut off is a switch ("+DEVHELP"; unknown ones are left out) unless it
// is an absolute path; every other piece is a name, taken from
// workingFolder. So "a.htm+DEVHELP" gives the name a.htm and the switch, and
// "a.htm,b.htm" both names, the last of which is opened.
QByteArrayList absoluteArguments(const QByteArrayList& arguments, const QByteArray& workingFolder);

// Applies arguments as absoluteArguments gives them: one that starts with
// "+" holds switches (cut as commandLineTokens cuts); any other is a file
// name, taken whole whatever its characters. The last name becomes
// startFile; a missing file is reported when it is opened.
void applyArguments(const QByteArrayList& arguments);

// The file the last arguments named whose name is no UTF-8 text (the
// program's files are named by text): empty when there is none.
QByteArray unreadableStartName();

// Opens startFile; a name that is no UTF-8 text is reported instead.
void openStartFile();

} // namespace tw
