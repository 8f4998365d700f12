/*
 * Maps a stored OS version record to a short platform name, and reduces the browser engine's
 * version text to its first number. The default constructor stores no record, so Platform() then
 * returns an empty string.
 */
#include "tools/WindowsVersion.h"

#include "tools/ConfigBrowsersDialog.h"

#include <QRegularExpression>

namespace tw {

WindowsVersion::WindowsVersion()
    : m_info(std::nullopt)
{
}

WindowsVersion::WindowsVersion(std::optional<OsVersionInfo> info)
    : m_info(info)
{
}

QString WindowsVersion::platformName(const OsVersionInfo& info)
{
    if (info.platformId == 1) {
        // The low word of the build number, read as a signed number.
        if (qint16(quint16(info.build & 0xFFFFu)) >= 3000)
            return QStringLiteral("ME");
        // Minor 10 gives "98"; minor 0 gives "95".
        if (info.minor > 9)
            return QStringLiteral("98");
        return QStringLiteral("95");
    }
    if (info.platformId == 2) {
        // Major 5 with minor 1 gives "XP", major 5 with minor 0 gives "2000", and major 4 gives
        // "NT".
        if (info.major > 4 && info.minor > 0)
            return QStringLiteral("XP");
        if (info.major > 4)
            return QStringLiteral("2000");
        return QStringLiteral("NT");
    }
    return QString();
}

QString WindowsVersion::Platform() const
{
    return m_info ? platformName(*m_info) : QString();
}

QString WindowsVersion::IEVersionStr()
{
    return browserEngineVersion();
}

int WindowsVersion::IEVersionNum()
{
    // Static, so the pattern is compiled once and shared across calls.
    static const QRegularExpression firstNumber(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch match = firstNumber.match(IEVersionStr());
    // "6.0" gives 6; text with no digit, such as "?", gives 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace tw
