/*
 * Switches the running application's look for a test's scope: a dark palette for the dark desktops
 * and, for the GNOME desktops, a wrapping theme put into Qt's private platform_theme pointer.
 * DesktopLook saves the palette and theme pointer before changing anything and puts both back in
 * its destructor. The wrapper it installs is owned by Saved, so it lives exactly as long as the
 * DesktopLook.
 */
#include "tests/support/DesktopLooks.h"

#include "tests/support/Palettes.h"

#include <QApplication>
#include <QPalette>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>

namespace tw::test {

namespace {

// The theme in use, with the hints GNOME's theme gives over it.
class GnomeWays final : public QPlatformTheme {
public:
    explicit GnomeWays(QPlatformTheme* under) : m_under(under) {}

    // Only three hints are overridden: the GNOME button box layout, the GNOME keyboard scheme, and
    // Space, Return, Enter and Select as keys that press a button. Every other hint, like every
    // palette, font, text and pixmap below, comes from the theme underneath, or from the
    // QPlatformTheme defaults when there was none.
    QVariant themeHint(ThemeHint hint) const override
    {
        switch (hint) {
        case DialogButtonBoxLayout: return QVariant(int(QPlatformDialogHelper::GnomeLayout));
        case KeyboardScheme: return QVariant(int(GnomeKeyboardScheme));
        case ButtonPressKeys:
            return QVariant::fromValue(QList<Qt::Key> {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select});
        default: return m_under ? m_under->themeHint(hint) : QPlatformTheme::themeHint(hint);
        }
    }
    const QPalette* palette(Palette type) const override
    {
        return m_under ? m_under->palette(type) : QPlatformTheme::palette(type);
    }
    const QFont* font(Font type) const override { return m_under ? m_under->font(type) : QPlatformTheme::font(type); }
    QString standardButtonText(int button) const override
    {
        return m_under ? m_under->standardButtonText(button) : QPlatformTheme::standardButtonText(button);
    }
    QPixmap standardPixmap(StandardPixmap which, const QSizeF& size) const override
    {
        return m_under ? m_under->standardPixmap(which, size) : QPlatformTheme::standardPixmap(which, size);
    }

private:
    QPlatformTheme* m_under;
};

} // namespace

struct DesktopLook::Saved {
    QPalette palette;
    QPlatformTheme* theme = nullptr;
    std::unique_ptr<GnomeWays> gnome;
};

QList<Desktop> everyDesktop()
{
    return {Desktop::Light, Desktop::Dark, Desktop::GnomeLight, Desktop::GnomeDark};
}

QString desktopName(Desktop desktop)
{
    switch (desktop) {
    case Desktop::Light: return QStringLiteral("light");
    case Desktop::Dark: return QStringLiteral("dark");
    case Desktop::GnomeLight: return QStringLiteral("GNOME, light");
    case Desktop::GnomeDark: return QStringLiteral("GNOME, dark");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

DesktopLook::DesktopLook(Desktop desktop) : m_saved(std::make_unique<Saved>())
{
    m_saved->palette = QApplication::palette();
    m_saved->theme = QGuiApplicationPrivate::platform_theme;
    // The light desktops keep whatever palette is in use.
    if (desktop == Desktop::Dark || desktop == Desktop::GnomeDark)
        QApplication::setPalette(darkPalette());
    if (desktop == Desktop::GnomeLight || desktop == Desktop::GnomeDark) {
        // The wrapper forwards to the saved theme, so the normal theme still answers everything
        // but the GNOME hints.
        m_saved->gnome = std::make_unique<GnomeWays>(m_saved->theme);
        QGuiApplicationPrivate::platform_theme = m_saved->gnome.get();
    }
}

DesktopLook::~DesktopLook()
{
    // The saved theme goes back in the destructor body; the wrapper is freed only afterwards, when
    // m_saved is destroyed, so platform_theme never points at a freed wrapper.
    QGuiApplicationPrivate::platform_theme = m_saved->theme;
    QApplication::setPalette(m_saved->palette);
}

} // namespace tw::test
