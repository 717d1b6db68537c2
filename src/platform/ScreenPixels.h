#pragma once
// The one conversion between the toolkit's (logical) pixels and the
// screen's own, the unit of the X server and the window manager. Every
// figure that goes from one to the other goes through here.
//
// Monitor: a monitor's corner is the same point in both units; from it a
// logical pixel is `ratio` screen pixels (each monitor has its own ratio).
// A rectangle, a point or a work area is converted on ITS monitor, not on
// the one the toolkit has a window on: the monitor holding the rectangle's
// centre, else the one holding most of it, else the nearest; the primary
// for an empty rectangle. A point is the rectangle of one pixel there. The
// toolkit too takes the monitor of a window's centre for its geometry. A
// point of a window is the exception: it goes at its window's ratio.
//
// Rounding: a rectangle's corner and its size are each scaled and rounded
// to the nearest whole pixel, halves away from nought; screen pixels back
// to logical the same, by 1 / ratio. That is how the toolkit converts a
// window's geometry for the server and the server's report of it back, so
// a geometry converted here is the one the server has. A work area or a
// monitor converted so may end a pixel past the monitor's far edge at a
// ratio that is not whole: a work area keeps to its monitor (screenArea).
//
// The arithmetic takes the monitors as plain data (testable without a
// screen); the overloads without a monitor list ask the toolkit's monitors
// as they are now.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWindow;

namespace platform {

struct Monitor {
    QRect geometry; // in logical pixels
    qreal ratio = 1.0; // screen pixels to the logical pixel
    // The same in screen pixels.
    QRect screenGeometry() const;
};

// The toolkit's monitors now, the primary first; none without a GUI.
QList<Monitor> monitors();

// Which of `monitors` holds `r` (the rule above), given in logical or in
// screen pixels; -1 for no monitors.
enum class Unit { Logical, Screen };
qsizetype monitorAt(const QRect& r, Unit unit, const QList<Monitor>& monitors);

// A size has no monitor: it takes the ratio given.
QSize toScreen(const QSize& logical, qreal ratio);
QSize fromScreen(const QSize& screen, qreal ratio);

// On a monitor given.
QPoint toScreen(const QPoint& logical, const Monitor& m);
QRect toScreen(const QRect& logical, const Monitor& m);
QPoint fromScreen(const QPoint& screen, const Monitor& m);
QRect fromScreen(const QRect& screen, const Monitor& m);

// On the monitor of the point or rectangle, among `monitors`; unchanged
// where there are none.
QPoint toScreen(const QPoint& logical, const QList<Monitor>& monitors);
QRect toScreen(const QRect& logical, const QList<Monitor>& monitors);
QPoint fromScreen(const QPoint& screen, const QList<Monitor>& monitors);
QRect fromScreen(const QRect& screen, const QList<Monitor>& monitors);

// A logical rectangle in screen pixels where the exact screen rectangle it
// was last (`known`) may be the same place: the known corner and size are
// kept wherever they still convert to the logical ones on the same monitor,
// the rest rounded. On a monitor of scale 2 a size the manager changed by a
// pixel (its own rounding of the one asked) leaves the exact corner.
QRect toScreen(const QRect& logical, const QRect& known, const QList<Monitor>& monitors);

// What to put on the server for a window the toolkit was given the screen
// rectangle `asked` for (converted to logical pixels) and now has at
// `toolkit` (logical): the toolkit asked the server for its own rounding of
// that, which on a monitor of a scale that is not whole, or of scale 2 at an
// odd pixel, misses the one asked. The corner asked, where the toolkit took
// that corner, with the toolkit's size in screen pixels (the size asked
// where it took that too: it may have held the size to the window's
// minimum or maximum); none where the toolkit's rounding is that already,
// or where it did not take the corner.
std::optional<QRect> exactOnServer(const QRect& asked, const QRect& toolkit, const QList<Monitor>& monitors);

// A point of a window, given in the window's coordinates (a widget's point
// mapped into its top-level window), in screen pixels: the toolkit draws a
// whole window at the ratio of the monitor it has the window on, wherever
// the point stands, so it is converted at that ratio from the window's
// corner. A point of a window standing partly over a monitor of another
// ratio is no point of that monitor's: converted on the point's monitor
// (above) it would be scaled by the other's ratio.
QPoint toScreen(const QPoint& inWindow, const QWindow& window);

// A logical area of `m` (its work area) in screen pixels: flush with a far
// edge of the monitor, it stays flush with that edge, neither a pixel short
// of it nor past it.
QRect screenArea(const QRect& logical, const Monitor& m);

// The same on the toolkit's monitors now.
QPoint toScreen(const QPoint& logical);
QRect toScreen(const QRect& logical);
QPoint fromScreen(const QPoint& screen);
QRect fromScreen(const QRect& screen);
QRect toScreen(const QRect& logical, const QRect& known);

} // namespace platform
