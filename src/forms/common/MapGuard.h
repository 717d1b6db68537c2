#pragma once
// A window manager that is starting takes the requests to map windows before
// it handles them, and may drop one that came that early: the window is then
// never on the screen (nor ever framed), while the program waits for the
// user. Under X11 every window the program shows that a while later is still
// unmapped and not taken in by a manager is asked for again, until it is on
// the screen, taken in, or hidden.
namespace MapGuard {
// Watches every window the program shows from now on.
void Install();
// How many times a window was asked for again.
int Retries();
} // namespace MapGuard
