#include "shell/EditVerb.h"

#include "model/ProgramFacts.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>
#include <vector>

namespace tw {

namespace {
// A desktop entry is a few lines.
constexpr qint64 kMaxEditVerbBytes = 1024 * 1024;
} // namespace

QString editVerbFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/tarnwick.desktop");
}

QString editVerbCommand(const QString& program)
{
    // Inside a quoted Exec argument ", `, $ and \ take a backslash; a
    // percent sign is doubled so it is not read as a field code. The
    // desktop-entry string rules then double every backslash once more.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

void registerEditVerb()
{
    const std::vector<std::pair<QString, QString>> entry = {
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Name"), programFacts().productTitle},
        {QStringLiteral("Comment"), QStringLiteral("Edit with ") + programFacts().productTitle},
        {QStringLiteral("Exec"), editVerbCommand(programFacts().appPath + QStringLiteral("tarnwick"))},
        {QStringLiteral("Icon"), programFacts().appPath + QStringLiteral("tarnwick.svg")},
        {QStringLiteral("MimeType"), QStringLiteral("text/html;")},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
    };

    const QString path = editVerbFile();
    QStringList lines;
    if (const auto old = RegularFile::read(path, kMaxEditVerbBytes))
        lines = QString::fromUtf8(*old).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    // Our group: from its header to the next group header.
    qsizetype start = lines.indexOf(QStringLiteral("[Desktop Entry]"));
    if (start < 0) {
        lines.prepend(QStringLiteral("[Desktop Entry]"));
        start = 0;
    }
    qsizetype end = start + 1;
    while (end < lines.size() && !lines.at(end).startsWith(QLatin1Char('[')))
        ++end;
    for (const auto& [key, value] : entry) {
        const QString line = key + QLatin1Char('=') + value;
        bool replaced = false;
        for (qsizetype i = start + 1; i < end; ++i) {
            const QString& l = lines.at(i);
            if (l.section(QLatin1Char('='), 0, 0).trimmed() == key && l.contains(QLatin1Char('='))) {
                lines[i] = line;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines.insert(end++, line);
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

} // namespace tw
