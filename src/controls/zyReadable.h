#pragma once
// Which colour a text or a mark takes so that it reads on what lies under it,
// on a light desktop or a dark one. Contrast is the ratio of the two colours'
// relative luminances, (L1 + 0.05) / (L2 + 0.05), as the web's accessibility
// guidelines measure it: 4.5:1 for text, 3:1 for a frame or a mark.
//
// The program's own colours were chosen for a light desktop: under a light
// palette, on a light ground, they keep the look they were made with. Under a
// dark palette a colour that does not read is replaced by the palette's own
// role for the same meaning when that reads, and otherwise changed the least
// that makes it read: a colour or a grey keeps its hue and turns lighter
// (darker on a light fill); black and white become whichever of them reads.
#include <QColor>
#include <QPalette>

namespace zyReadable {

inline constexpr double kText = 4.5;
inline constexpr double kMark = 3.0;

double Luminance(const QColor& c);
double Contrast(const QColor& a, const QColor& b);

// A ground on which black reads better than white.
bool IsLight(const QColor& ground);

// No hue worth keeping: black, white and the greys between.
bool IsNeutral(const QColor& c);

// A palette whose window is light: the desktop the colours were made for.
bool IsLightPalette(const QPalette& palette);

// `wanted` drawn on `ground` under `palette`, made to reach `minimum` (kText
// or kMark); `role` is the palette's colour for the same meaning (text, link,
// highlight), tried before `wanted` is changed.
QColor Readable(const QColor& wanted, const QColor& ground, const QPalette& palette, double minimum,
                QPalette::ColorRole role = QPalette::NoRole);

// The light edge drawn on a plain ground (a disabled grid's lines): white on
// a light ground, a step lighter than a dark one, so it does not glare.
QColor Relief(const QColor& ground);

} // namespace zyReadable
