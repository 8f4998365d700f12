#pragma once
// `WindowsVersion`: the system's platform name and the browser engine's
// version, as the browser settings dialog shows them. The platform names
// are those of the Windows versions; this system has none of them, so a
// version read here maps to "".
#include <QString>

#include <optional>

namespace tw {

// What the system reports about its version: the platform number (1 for
// the Windows 95 family, 2 for the NT family), major and minor version and
// the build number.
struct OsVersionInfo {
    int platformId = 0;
    int major = 0;
    int minor = 0;
    quint32 build = 0;
};

class WindowsVersion {
public:
    // Reads the running system's version (none on this system).
    WindowsVersion();
    // Keeps the version given (no value: it could not be read).
    explicit WindowsVersion(std::optional<OsVersionInfo> info);

    // "ME", "98", "95", "XP", "2000", "NT", or "" when none applies.
    QString Platform() const;
    // The browser engine's version text, "?" when it cannot be had.
    static QString IEVersionStr();
    // The major number of that version, 0 without one.
    static int IEVersionNum();

    static QString platformName(const OsVersionInfo& info);

private:
    std::optional<OsVersionInfo> m_info;
};

} // namespace tw
