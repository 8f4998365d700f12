#pragma once
// Help pages of the main program.

namespace tw {

// The single entry point for opening a help page: every Help button and help
// command asks for its page here, so the viewer is driven from one place.
void openHelpContext(int page);

// The page last asked for through openHelpContext, 0 before the first request.
int lastHelpContext();

} // namespace tw
