#pragma once
// Where a form's frame goes, as arithmetic over rectangles: the client size
// a frame holds and centring on a work area. The window manager's frame and
// the monitors' work areas come in as figures, in screen pixels; logical
// pixels go to the screen's by the one conversion (ScreenPixels.h). Nothing
// here asks the toolkit or the X server.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace PlaceRules {

// The frame's size, in screen pixels, round a client area of this logical
// size, the frame adding `frameExtraScreen`.
QSize OuterScreen(const QSize& clientLogical, const QSize& frameExtraScreen, qreal ratio);
// The largest logical client size whose frame is no larger than
// `frameScreen`: rounded down, so the toolkit's own rounding up never makes
// the frame larger.
QSize InnerLogical(const QSize& frameScreen, const QSize& frameExtraScreen, qreal ratio);

// The corner that centres `outer` on `area`; a form larger than the area
// stands out on every side.
QPoint Centred(const QSize& outer, const QRect& area);
// The same, but never above or left of the area: a form larger than it
// keeps its title bar and left edge on the screen.
QPoint CentredInside(const QSize& outer, const QRect& area);

// `r` wholly on `area`: no larger than it, its far edges brought in first
// so the title bar and left edge stay on the screen.
QRect KeptInside(const QRect& r, const QRect& area);

} // namespace PlaceRules
