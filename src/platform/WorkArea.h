#pragma once
// The monitors' work areas (each monitor less its panels), injectable so
// layout code can be tested against fixed rectangles. Which monitor a form
// stands on is the placement rule's to say (FormPlaceRule::MonitorOf, over
// the monitors of monitorWorkAreas); monitorOf below is the arithmetic, and
// the rule and the pixel conversion (ScreenPixels.h, monitorAt) both ask it
// over the monitors' whole rectangles, as the toolkit takes a window's scale
// from the monitor holding its centre: a frame whose centre stands on a
// panel gets that panel's monitor from each, its work area and its scale.
#include <QList>
#include <QRect>
#include <optional>

namespace platform {
// The primary monitor's work area.
QRect workArea();
// Every monitor's work area, the primary's first; in the toolkit's pixels.
QList<QRect> workAreas();
// A monitor's work area in both units (the screen's pixels converted on
// that monitor: ScreenPixels.h, screenArea), with the monitor's ratio of screen
// pixels to the logical one and the whole monitor in screen pixels.
struct MonitorWorkArea {
    QRect logical;
    QRect screen;
    qreal ratio = 1.0;
    QRect monitorScreen;
};
// Every monitor's, the primary's first: the monitors as a form's placement
// sees them.
QList<MonitorWorkArea> monitorWorkAreas();

// One work area in place of the monitors' (nullopt: the monitors' own).
// An area set so stands for a monitor of its own, without panels: its
// monitor is the area itself, at the ratio of the real monitor it stands on.
void setWorkArea(std::optional<QRect> r);
// Several, the primary's first.
void setWorkAreas(std::optional<QList<QRect>> areas);

// Which of `areas` `r` stands on: the one holding its centre (the toolkit,
// too, takes the monitor of a window's centre for its scale), else the one
// holding most of it, else the nearest; the first for an empty `r` and
// among equals; -1 for no areas.
qsizetype monitorOf(const QRect& r, const QList<QRect>& areas);
} // namespace platform
