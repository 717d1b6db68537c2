#pragma once
// The monitors' work areas (each monitor less its panels), injectable so
// layout code can be tested against fixed rectangles. Forms stand on the
// monitor that holds most of them: a rectangle's work area is that
// monitor's, the primary's for a rectangle that is not yet anywhere.
#include <QList>
#include <QRect>
#include <optional>

namespace platform {
// The primary monitor's work area.
QRect workArea();
// Every monitor's work area, the primary's first; in the toolkit's pixels.
QList<QRect> workAreas();
// The work area of the monitor `r` stands on (toolkit's pixels).
QRect workAreaOf(const QRect& r);
// The same in the screen's own pixels: each monitor's area converted on
// that monitor (ScreenPixels.h, screenArea).
QList<QRect> screenWorkAreas();
QRect screenWorkAreaOf(const QRect& screenRect);

// One work area in place of the monitors' (nullopt: the monitors' own).
void setWorkArea(std::optional<QRect> r);
// Several, the primary's first.
void setWorkAreas(std::optional<QList<QRect>> areas);

// Which of `areas` `r` stands on: the one holding most of it, else the
// nearest; the first for an empty `r` and among equals; -1 for no areas.
qsizetype monitorOf(const QRect& r, const QList<QRect>& areas);
} // namespace platform
