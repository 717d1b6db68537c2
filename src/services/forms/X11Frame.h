#pragma once
// The X server's side of a form's frame: the window manager's published
// frame thickness and maximised marks, where a window stands on the root,
// the pointer's buttons. Every figure is in screen pixels, the server's own.
// Each call is a round trip to the server unless said otherwise. Off X11, or
// built without xcb, nothing is known: no connection, no thickness, no marks.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <optional>

struct xcb_connection_t;

namespace X11Frame {

using Window = quint32;

// The toolkit's connection to the X server; null off X11.
xcb_connection_t* Connection();
// The atom of a name, looked up on the server (none without a connection).
quint32 Atom(const char* name);
// The properties the manager keeps on a window it frames (looked up once).
quint32 FrameExtentsAtom();
quint32 WmStateAtom();

// The frame's thickness as the manager published it on the window.
std::optional<QMargins> PublishedFrame(Window w);
// The manager says it publishes frame thicknesses; asked again until it
// does (a manager started after the program says so only then).
bool ManagerPublishesFrames();

struct MaximisedMarks {
    bool vertical = false;
    bool horizontal = false;
};
// The window's maximised marks on the server now.
MaximisedMarks Marks(Window w);
// Asks the manager to drop both maximised marks of the window (no reply
// awaited).
void DropMaximised(Window w);

// A pointer button is held anywhere on the screen.
bool PointerButtonHeld();
// The keyboard's focus is on the window or its frame (a window manager's
// grab of the keyboard leaves the focus where it was).
bool HoldsFocus(Window w);
// The window's client area on the root window: corner and size.
std::optional<QRect> RootClient(Window w);
// Puts the window's client area at `r` on the server (no reply awaited).
void Configure(Window w, const QRect& r);
// The client area's limits the window asks of its manager
// (WM_NORMAL_HINTS), and those limits set, the rest of the hints kept: the
// toolkit sends them again when the form's logical limits change, not when
// the window's monitor scale does.
struct SizeLimits {
    std::optional<QSize> minimum, maximum;
    bool operator==(const SizeLimits&) const = default;
};
SizeLimits Limits(Window w);
void SetLimits(Window w, const SizeLimits& limits);
// The sequence number of a request made after every one made so far: a
// report stamped with it or later came once the server had done them.
quint16 SequenceAfterPending();

} // namespace X11Frame
