#include "shell/CommandLine.h"

#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/TextCodec.h"
#include "shell/DocumentFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tw {

namespace {

QByteArray& unreadableName()
{
    static QByteArray name;
    return name;
}

bool namesSomething(const QByteArray& name)
{
    struct stat st {};
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0;
}

// A path as the program opens it: its true form when it exists, else as
// named, so that opening it says it is missing.
QString fileToOpen(const QString& path)
{
    const QString real = longPathName(path);
    return real.isEmpty() ? QDir::cleanPath(path) : real;
}

const QLatin1String kSwitches[] = {QLatin1String("DEVHELP"), QLatin1String("UNLIMITEDDOCS"),
                                   QLatin1String("TOOLBOX")};

bool isSwitch(const QString& piece)
{
    for (QLatin1String name : kSwitches)
        if (piece.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A piece of a command line: a token without its "+", and whether a "+"
// (not a ",") cut it from the piece before.
struct Piece {
    QString text;
    bool afterPlus = false;
};

QList<Piece> commandLinePieces(const QString& commandLine)
{
    QList<Piece> pieces;
    QString token;
    bool inQuote = false;
    bool afterPlus = false;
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
        const bool plus = !inQuote && ch == QLatin1String("+");
        if (plus || (!inQuote && ch == QLatin1String(",")))
            ch = QStringLiteral("|");
        token += ch;
        if (!inQuote && (i == length - 1 || ch.isEmpty() || ch == QLatin1String("|"))) {
            if (token.endsWith(QLatin1Char('|')))
                token.chop(1);
            pieces.append({token.trimmed(), afterPlus});
            token.clear();
            afterPlus = plus;
        }
    }
    return pieces;
}

QByteArray inFolder(const QByteArray& name, const QByteArray& folder)
{
    if (name.startsWith('/') || folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

void applyToken(const QString& token, ProgramFacts& facts)
{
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
    if (token.size() > 1 && token.at(1) == QLatin1Char('/')) {
        facts.startFile = fileToOpen(token.mid(1));
        unreadableName().clear();
    }
}

// The name for a message: bytes that are no UTF-8 shown as \xHH.
QString shownName(const QByteArray& name)
{
    QString shown;
    qsizetype i = 0;
    while (i < name.size()) {
        qsizetype length = 1;
        while (length <= 4 && i + length <= name.size() && !TextCodec::isValidUtf8(name.sliced(i, length)))
            ++length;
        if (length <= 4 && i + length <= name.size()) {
            shown += QString::fromUtf8(name.sliced(i, length));
            i += length;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(uchar(name.at(i)), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return shown;
}

} // namespace

QStringList commandLineTokens(const QString& commandLine)
{
    QStringList tokens;
    for (const Piece& piece : commandLinePieces(commandLine))
        tokens.append(QLatin1Char('+') + piece.text);
    return tokens;
}

void parseCommandLine(const QString& commandLine)
{
    ProgramFacts facts = programFacts();
    facts.startFile.clear();
    unreadableName().clear();
    for (const QString& token : commandLineTokens(commandLine))
        applyToken(token, facts);
    setProgramFacts(facts);
}

QByteArrayList absoluteArguments(const QByteArrayList& arguments, const QByteArray& workingFolder)
{
    QByteArrayList absolute;
    for (const QByteArray& arg : arguments) {
        const QByteArray path = arg.isEmpty() ? arg : inFolder(arg, workingFolder);
        // A name of something is that thing, whatever its characters; a name
        // that is no text is kept to be reported.
        if (arg.isEmpty() || namesSomething(path) || !TextCodec::isValidUtf8(arg)) {
            absolute << path;
            continue;
        }
        // Anything else is a command line packed into one argument: each
        // piece becomes an argument of its own here, where relative names
        // can still be resolved, so that a hand-over carries no packed form.
        for (const Piece& piece : commandLinePieces(QString::fromUtf8(arg))) {
            if (piece.text.isEmpty())
                continue;
            const QByteArray name = QFile::encodeName(piece.text);
            if (!piece.afterPlus || name.startsWith('/'))
                absolute << inFolder(name, workingFolder);
            else if (isSwitch(piece.text))
                absolute << '+' + name;
        }
    }
    return absolute;
}

void applyArguments(const QByteArrayList& arguments)
{
    ProgramFacts facts = programFacts();
    facts.startFile.clear();
    unreadableName().clear();
    for (const QByteArray& arg : arguments) {
        if (arg.isEmpty())
            continue;
        // A file named "+..." was made absolute where the program started.
        if (arg.startsWith('+')) {
            for (const QString& token : commandLineTokens(QString::fromUtf8(arg)))
                applyToken(token, facts);
            continue;
        }
        // A file by name: never cut, never read as a switch.
        if (TextCodec::isValidUtf8(arg)) {
            facts.startFile = fileToOpen(QFile::decodeName(arg));
            unreadableName().clear();
        } else {
            facts.startFile.clear();
            unreadableName() = arg;
        }
    }
    setProgramFacts(facts);
}

QByteArray unreadableStartName()
{
    return unreadableName();
}

void openStartFile()
{
    if (!unreadableName().isEmpty()) {
        DialogSeam::message(QStringLiteral("The file '%1' could not be opened!\r\n\r\n"
                                           "Its name is not UTF-8 text.")
                                .arg(shownName(unreadableName())),
                            MsgButtons::Ok);
        return;
    }
    if (!programFacts().startFile.isEmpty())
        openFileByPath(programFacts().startFile);
}

} // namespace tw
