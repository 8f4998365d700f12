#include "clsHelp.h"

#include "HelpState.h"
#include "frmHelp.h"

#include "platform/Components.h"
#include "platform/DialogSeam.h"

namespace {
// The classic automation number for a window that is already on screen and
// cannot be shown modally as well.
constexpr int ErrAlreadyShown = 400;

// Loads the window when none is loaded; answers the loaded window.
frmHelp* loadedWindow()
{
    HelpState& s = helpState();
    if (!s.window) {
        auto* window = new frmHelp;
        s.window = window;
        window->loadWindow();
    }
    return s.window;
}
} // namespace

void clsHelp::openHtmlHelp(QString& strHelpPage)
{
    openHtmlHelp(strHelpPage, false);
}

void clsHelp::openHtmlHelp(QString& strHelpPage, bool modal)
{
    applyPathRule(strHelpPage);
    const bool wasLoaded = helpState().window != nullptr;
    if (modal) {
        // True means beside the caller: shown, and the call returns at once.
        frmHelp* window = loadedWindow();
        window->showModeless();
        return;
    }
    if (wasLoaded) {
        tw::raiseCallError(this, ErrAlreadyShown, QStringLiteral("Form already displayed; can't show modally"));
        return;
    }
    frmHelp* window = loadedWindow();
    window->runModal();
}

void clsHelp::openHelp(int myId)
{
    tw::DialogSeam::message(QString::number(myId));
}

bool clsHelp::isOpen() const
{
    return helpState().helpOpen;
}

void clsHelp::focus(QString& strHelpPage)
{
    frmHelp* window = helpState().window;
    if (!window) {
        openHtmlHelp(strHelpPage, true);
        return;
    }
    window->bringForward();
    applyPathRule(strHelpPage);
    window->goDisplayHelpPage();
}

void clsHelp::close_help()
{
    if (frmHelp* window = helpState().window)
        window->unloadWindow();
}
