#pragma once
// The ways a desktop shows the program's dialogs, for tests that must hold
// on all of them: a light or a dark palette, each with the platform's
// plain ways or with GNOME's (its theme orders dialog buttons Cancel
// first, lets Enter press what has the focus, and binds GNOME's keys).
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace tw::test {

enum class Desktop { Light, Dark, GnomeLight, GnomeDark };

QList<Desktop> everyDesktop();
QString desktopName(Desktop desktop);

// The desktop, for as long as the object lives; the one before after.
class DesktopLook {
public:
    explicit DesktopLook(Desktop desktop);
    ~DesktopLook();
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace tw::test

Q_DECLARE_METATYPE(tw::test::Desktop)
