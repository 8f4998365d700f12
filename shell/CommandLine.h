#pragma once
// The command line: switches and the file to open. A second start hands its
// command line over as one text, so both starts parse the same form.
#include <QString>
#include <QStringList>

namespace tw {

// Applies the switches "+DEVHELP", "+UNLIMITEDDOCS", "+TOOLBOX" and sets
// startFile from the last token that is an absolute path.
void parseCommandLine(const QString& commandLine);

// The tokens of a command line: cut at "+", "," and "|" outside double
// quotes, trimmed, each beginning with "+".
QStringList commandLineTokens(const QString& commandLine);

// Joins program arguments into one command line that reads back as the same
// tokens: arguments are separated by ",", relative paths are made absolute
// against `workingFolder`, and an argument holding a separator is quoted.
QString joinArguments(const QStringList& arguments, const QString& workingFolder);

} // namespace tw
