#include "shell/CommandLine.h"

#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "platform/PathUtils.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QDir>

namespace tw {

QStringList commandLineTokens(const QString& commandLine)
{
    QStringList tokens;
    QString token;
    bool inQuote = false;
    const qsizetype length = commandLine.size();
    for (qsizetype i = 0; i < length; ++i) {
        QString ch(commandLine.at(i));
        // A quote opens or closes, never both.
        if (ch == QLatin1String("\"") && !inQuote) {
            inQuote = true;
            ch.clear();
        }
        if (ch == QLatin1String("\"") && inQuote) {
            inQuote = false;
            ch.clear();
        }
        if (!inQuote && (ch == QLatin1String(",") || ch == QLatin1String("+")))
            ch = QStringLiteral("|");
        token += ch;
        if (!inQuote && (i == length - 1 || ch.isEmpty() || ch == QLatin1String("|"))) {
            if (token.endsWith(QLatin1Char('|')))
                token.chop(1);
            tokens.append(QLatin1Char('+') + token.trimmed());
            token.clear();
        }
    }
    return tokens;
}

void parseCommandLine(const QString& commandLine)
{
    ProgramFacts facts = programFacts();
    facts.startFile.clear();
    for (const QString& token : commandLineTokens(commandLine)) {
        const QString upper = token.toUpper();
        if (upper == QLatin1String("+DEVHELP"))
            facts.helpIdMode = true;
        if (upper == QLatin1String("+UNLIMITEDDOCS"))
            facts.maxDocs = 9999;
        if (upper == QLatin1String("+TOOLBOX")) {
            optionsStore().update([](Options& o) { o.showToolboxAtStartup = true; });
            Settings::set(keys::appMain, keys::secOptions, keys::showToolboxAtStartup, true);
        }
        // An absolute path names the file to open; the last one wins.
        if (token.size() > 1 && token.at(1) == QLatin1Char('/'))
            facts.startFile = longPathName(token.mid(1));
    }
    setProgramFacts(facts);
}

QString joinArguments(const QStringList& arguments, const QString& workingFolder)
{
    static const QString separators = QStringLiteral(",+|");
    // A switch keeps its "+", which also separates it from what comes before.
    QString line;
    for (QString arg : arguments) {
        if (arg.startsWith(QLatin1Char('+'))) {
            line += arg;
            continue;
        }
        if (!arg.isEmpty() && !QDir::isAbsolutePath(arg))
            arg = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arg));
        const bool needsQuotes = std::any_of(arg.begin(), arg.end(), [](QChar c) { return separators.contains(c); });
        if (!line.isEmpty())
            line += QLatin1Char(',');
        line += needsQuotes && !arg.contains(QLatin1Char('"')) ? QLatin1Char('"') + arg + QLatin1Char('"') : arg;
    }
    return line;
}

} // namespace tw
