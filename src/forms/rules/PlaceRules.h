#pragma once
// Where a form's frame goes, as arithmetic over rectangles: centring on a
// work area and keeping on it. The monitors' work areas come in as figures,
// in screen pixels. Nothing here asks the toolkit or the X server.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace PlaceRules {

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
