#include "zyReadable.h"

#include <cmath>

namespace zyReadable {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Black or white, whichever reads better on `ground`.
QColor blackOrWhite(const QColor& ground)
{
    return IsLight(ground) ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// `wanted` with its lightness moved away from `ground`, the least that reaches
// `minimum`; black or white when no lightness of its hue does.
QColor adjusted(const QColor& wanted, const QColor& ground, double minimum)
{
    const bool up = !IsLight(ground);
    const QColor hsl = wanted.toHsl();
    const double h = hsl.hslHueF() < 0 ? 0 : hsl.hslHueF();
    const double s = hsl.hslSaturationF();
    const double from = hsl.lightnessF();
    for (int step = 1; step <= 100; ++step) {
        const double l = up ? from + (1.0 - from) * step / 100.0 : from - from * step / 100.0;
        // Whole 8-bit channels, as every other colour the forms use.
        const QColor c(QColor::fromHslF(float(h), float(s), float(l)).rgb());
        if (Contrast(c, ground) >= minimum)
            return c;
    }
    return blackOrWhite(ground);
}

} // namespace

double Luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLight(const QColor& ground)
{
    return Contrast(ground, QColor(0, 0, 0)) >= Contrast(ground, QColor(255, 255, 255));
}

bool IsNeutral(const QColor& c)
{
    const QColor hsv = c.toHsv();
    return hsv.hsvSaturationF() < 0.12 || hsv.valueF() < 0.08;
}

bool IsLightPalette(const QPalette& palette)
{
    return IsLight(palette.color(QPalette::Window));
}

QColor Readable(const QColor& wanted, const QColor& ground, const QPalette& palette, double minimum,
                QPalette::ColorRole role)
{
    if (Contrast(wanted, ground) >= minimum)
        return wanted;
    if (IsLightPalette(palette) && IsLight(ground))
        return wanted;
    if (role != QPalette::NoRole && Contrast(palette.color(role), ground) >= minimum)
        return palette.color(role);
    // Black and white (a palette's plain text) become whichever of them
    // reads; a grey stays a grey, as a colour keeps its hue.
    const double l = wanted.toHsl().lightnessF();
    if (IsNeutral(wanted) && (l <= 0.15 || l >= 0.85))
        return blackOrWhite(ground);
    return adjusted(wanted, ground, minimum);
}

QColor Relief(const QColor& ground)
{
    return IsLight(ground) ? QColor(255, 255, 255) : ground.lighter(160);
}

} // namespace zyReadable
