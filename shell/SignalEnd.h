#pragma once
// Ending the program on SIGTERM or SIGHUP, as at a session end that cannot
// ask: the preview copies go, every document's file stays as it is (a dirty
// document is left unsaved), and no question is asked or waited on.
namespace tw {

// Routes both signals to endAtSignal; false when they keep their default
// action.
bool installSignalEnd();

// True once a signal asked the program to end: a start that it interrupted
// does not go on into the event loop.
bool endRequestedBySignal();

// What the signal does, in the event loop: deletes the preview copies and
// ends every running event loop, an open question's too (it answers
// Cancel, so nothing is saved).
void endAtSignal();

} // namespace tw
