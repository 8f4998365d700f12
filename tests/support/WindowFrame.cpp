#include "tests/support/WindowFrame.h"

#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace tw::test {

QString windowFrame(const QWidget* window)
{
    // The native window's flags are what the platform turns into hints.
    const Qt::WindowFlags flags = window->windowHandle() ? window->windowHandle()->flags() : window->windowFlags();
    QStringList parts;
    parts << ((flags & Qt::WindowType_Mask) == Qt::Dialog ? QStringLiteral("dialog") : QStringLiteral("window"));
    if (flags & Qt::WindowTitleHint)
        parts << QStringLiteral("title");
    if (flags & Qt::WindowMinimizeButtonHint)
        parts << QStringLiteral("minimise");
    if (flags & Qt::WindowMaximizeButtonHint)
        parts << QStringLiteral("maximise");
    if (flags & Qt::WindowCloseButtonHint)
        parts << QStringLiteral("close");
    if (window->minimumSize() == window->maximumSize())
        parts << QStringLiteral("fixed");
    return parts.join(QLatin1Char(' '));
}

} // namespace tw::test
