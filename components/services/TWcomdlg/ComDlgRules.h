#pragma once
// The record rules of the common dialogs that do not need a dialog on
// screen: filter lists, colours, font sizes and start folders. Kept apart
// so the arithmetic can be checked on its own.
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>

namespace tw::comdlg {

// Open and save dialog flags that mean something here.
enum : int {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_NODEREFERENCELINKS = 0x100000,
    OFN_FORCESHOWHIDDEN = 0x10000000,
};

// Colour dialog flags.
enum : int { CC_RGBINIT = 0x1 };

// Print dialog flags.
enum : int {
    PD_SELECTION = 0x1,
    PD_PAGENUMS = 0x2,
    PD_NOSELECTION = 0x4,
    PD_NOPAGENUMS = 0x8,
    PD_COLLATE = 0x10,
    PD_PRINTTOFILE = 0x20,
    PD_DISABLEPRINTTOFILE = 0x80000,
    PD_HIDEPRINTTOFILE = 0x100000,
};

// Replaces every occurrence of find, searching again from the start after
// each one, and gives up with a message after 1000 of them (those made stay).
inline void replaceAllLimited(QString& text, const QString& find, const QString& replacement)
{
    qsizetype p = text.indexOf(find, 0, Qt::CaseSensitive);
    if (replacement == find || p < 0)
        return;
    int count = 0;
    while (p >= 0) {
        if (++count > 1000) {
            DialogSeam::message(QStringLiteral("Over 1000 replaces of '") + find + QStringLiteral("' with '")
                                + replacement);
            return;
        }
        if (p + find.size() >= text.size()) {
            text = text.left(p) + replacement;
            return;
        }
        text = text.left(p) + replacement + text.mid(p + find.size());
        p = text.indexOf(find, 0, Qt::CaseSensitive);
    }
}

// "Text|*.txt|All|*.*" to the dialog's list form: parts separated by NUL,
// ended by two NULs. The open dialog leaves an already ended list alone; the
// save dialog ends it again on every call.
inline void convertOpenFilter(QString& filter)
{
    replaceAllLimited(filter, QStringLiteral("|"), QString(QChar(0)));
    const QString end(2, QChar(0));
    if (!filter.endsWith(end))
        filter += end;
}

inline void convertSaveFilter(QString& filter)
{
    replaceAllLimited(filter, QStringLiteral("|"), QString(QChar(0)));
    filter += QString(2, QChar(0));
}

struct FileFilter {
    QString description;
    QStringList patterns; // as the file dialog matches them
};

// Reads the NUL-separated list the way the dialog does: description and
// pattern in turns, up to the first empty description.
inline QList<FileFilter> parseFilterList(const QString& list)
{
    QList<FileFilter> filters;
    const QStringList parts = list.split(QChar(0));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        FileFilter f{parts.at(i), {}};
        const QString pattern = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        for (QString p : pattern.split(QLatin1Char(';'))) {
            p = p.trimmed();
            if (p.isEmpty())
                continue;
            // "*.*" means every file; here it would miss names without a dot.
            f.patterns.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        if (f.patterns.isEmpty())
            f.patterns.append(QStringLiteral("*"));
        filters.append(f);
    }
    return filters;
}

// Qt's name-filter form: the patterns in the trailing parentheses, blank
// separated. The dialog hides that part, so the user sees the description.
inline QString qtNameFilter(const FileFilter& f)
{
    return f.description + QStringLiteral(" (") + f.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

inline QStringList qtNameFilters(const QList<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters)
        out.append(qtNameFilter(f));
    return out;
}

// The extension of a filter's first pattern when it names one ("*.htm"),
// which a save dialog adds to a name typed without any.
inline QString filterSuffix(const FileFilter& f)
{
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?\\[\\]. ]+)$"));
    const QRegularExpressionMatch m = plain.match(f.patterns.value(0));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Where a file or folder dialog starts: the caller's folder when it is one,
// otherwise the home folder (the old "c:\" default included).
inline QString startFolder(const QString& folder)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (!folder.isEmpty() && !drive.match(folder).hasMatch() && QFileInfo(folder).isDir())
        return folder;
    return AppPaths::homePath();
}

// Splits an absolute path into its folder (ending in "/") and name.
inline std::pair<QString, QString> splitPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    QString folder = clean.left(slash + 1);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return {folder, clean.mid(slash + 1)};
}

// Colours are 0x00BBGGRR.
inline QColor fromWinColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline quint32 toWinColour(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// One character per byte in the ANSI code page (Windows-1252, every byte
// round-trips), as the custom-colour string holds them.
inline const std::array<QChar, 256>& ansiChars()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // A single byte is never a BOM, and alone it is valid UTF-8 only
            // below 0x80, where both encodings agree.
            const QString s = TextCodec::decode(QByteArray(1, char(b))).text;
            t[size_t(b)] = s.isEmpty() ? QChar(b) : s.at(0);
        }
        return t;
    }();
    return table;
}

inline QChar ansiChar(quint8 byte) { return ansiChars()[byte]; }

inline quint8 ansiByte(QChar c)
{
    const auto& table = ansiChars();
    for (int b = 0; b < 256; ++b)
        if (table[size_t(b)] == c)
            return quint8(b);
    return quint8(c.unicode() & 0xFF);
}

// The 16 custom colours as 64 bytes, low byte first; a shorter string is
// padded with zeros, a longer one cut.
inline std::array<quint32, 16> customColoursFromString(const QString& text)
{
    std::array<quint32, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k) {
            const int at = i * 4 + k;
            const quint32 byte = at < text.size() ? ansiByte(text.at(at)) : 0;
            v |= byte << (8 * k);
        }
        colours[size_t(i)] = v;
    }
    return colours;
}

inline QString customColoursToString(const std::array<quint32, 16>& colours)
{
    QString text;
    text.reserve(64);
    for (quint32 v : colours)
        for (int k = 0; k < 4; ++k)
            text.append(ansiChar(quint8((v >> (8 * k)) & 0xFF)));
    return text;
}

// Tenths of a point to whole points, a half going to the even neighbour.
inline int pointsFromTenths(int tenths)
{
    int whole = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && (whole % 2) != 0))
        ++whole;
    return whole;
}

} // namespace tw::comdlg
