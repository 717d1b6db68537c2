/*
 * Converts points, rectangles and sizes between logical and screen pixels, each scaled about its
 * monitor's top-left corner by that monitor's ratio and then rounded. monitorAt picks the monitor
 * in either unit by handing the monitors' areas to monitorOf. The overloads that take a list use
 * it and return their input unchanged when no monitor is found. The overloads without a list call
 * monitors() on every call. The overloads that take a known screen rectangle reuse exact earlier
 * figures, so a round trip does not drift by a rounding pixel.
 */
#include "ScreenPixels.h"

#include "WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace platform {
namespace {

// Away from a monitor's corner by `ratio`, corner and size rounded apart.
QPoint scaled(const QPoint& p, const QPoint& origin, qreal ratio)
{
    // Only the offset from the corner is scaled: origin (1920,0), p (1930,5) and ratio 1.5 give
    // (15, 7.5→8), so the result is (1935, 8).
    const QPoint d = p - origin;
    return QPoint(qRound(d.x() * ratio), qRound(d.y() * ratio)) + origin;
}

QSize scaled(const QSize& s, qreal ratio)
{
    // Example: 1280x720 at ratio 1.5 gives 1920x1080.
    return QSize(qRound(s.width() * ratio), qRound(s.height() * ratio));
}

QRect scaled(const QRect& r, const QPoint& origin, qreal ratio)
{
    // The far edge is never scaled itself; it follows from the separately rounded corner and size,
    // so it can land a pixel off (see screenArea).
    return QRect(scaled(r.topLeft(), origin, ratio), scaled(r.size(), ratio));
}

const Monitor* on(const QRect& r, Unit unit, const QList<Monitor>& monitors)
{
    const qsizetype i = monitorAt(r, unit, monitors);
    return i < 0 ? nullptr : &monitors[i];
}

QRect pixelAt(const QPoint& p)
{
    return QRect(p, QSize(1, 1));
}

} // namespace

QRect Monitor::screenGeometry() const
{
    // The corner is the same point in both units, so only the size scales.
    return QRect(geometry.topLeft(), scaled(geometry.size(), ratio));
}

QList<Monitor> monitors()
{
    QList<Monitor> list;
    // Without a QGuiApplication there are no screens to ask, and the empty list makes every
    // conversion return its input.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return list;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary goes in first so that index 0 is the primary, which monitorAt returns for an
    // empty rectangle; the loop skips it so it is not listed twice.
    if (primary)
        list << Monitor{primary->geometry(), primary->devicePixelRatio()};
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary)
            list << Monitor{s->geometry(), s->devicePixelRatio()};
    return list;
}

qsizetype monitorAt(const QRect& r, Unit unit, const QList<Monitor>& monitors)
{
    if (monitors.isEmpty())
        return -1;
    if (r.isEmpty())
        return 0;
    QList<QRect> areas;
    for (const Monitor& m : monitors)
        areas << (unit == Unit::Screen ? m.screenGeometry() : m.geometry);
    return monitorOf(r, areas);
}

QSize toScreen(const QSize& logical, qreal ratio)
{
    return scaled(logical, ratio);
}

QSize fromScreen(const QSize& screen, qreal ratio)
{
    return scaled(screen, 1.0 / ratio);
}

QPoint toScreen(const QPoint& logical, const Monitor& m)
{
    return scaled(logical, m.geometry.topLeft(), m.ratio);
}

QRect toScreen(const QRect& logical, const Monitor& m)
{
    return scaled(logical, m.geometry.topLeft(), m.ratio);
}

QPoint fromScreen(const QPoint& screen, const Monitor& m)
{
    return scaled(screen, m.geometry.topLeft(), 1.0 / m.ratio);
}

QRect fromScreen(const QRect& screen, const Monitor& m)
{
    return scaled(screen, m.geometry.topLeft(), 1.0 / m.ratio);
}

QPoint toScreen(const QPoint& logical, const QList<Monitor>& monitors)
{
    const Monitor* m = on(pixelAt(logical), Unit::Logical, monitors);
    return m ? toScreen(logical, *m) : logical;
}

QRect toScreen(const QRect& logical, const QList<Monitor>& monitors)
{
    // An empty rectangle keeps its corner's monitor.
    const Monitor* m = on(logical.isEmpty() ? pixelAt(logical.topLeft()) : logical, Unit::Logical, monitors);
    return m ? toScreen(logical, *m) : logical;
}

QRect toScreen(const QRect& logical, const QRect& known, const QList<Monitor>& monitors)
{
    const QRect rounded = toScreen(logical, monitors);
    // On another monitor the same logical figures are other pixels.
    if (!known.isValid() || monitorAt(known, Unit::Screen, monitors) != monitorAt(logical, Unit::Logical, monitors))
        return rounded;
    const QRect was = fromScreen(known, monitors);
    // Example at ratio 2, origin 0: known x 101 converts back to qRound(50.5) = 51; if logical x
    // is 51, the plain rounding gives 102, but 101 is kept.
    return QRect(was.topLeft() == logical.topLeft() ? known.topLeft() : rounded.topLeft(),
                 was.size() == logical.size() ? known.size() : rounded.size());
}

std::optional<QRect> exactOnServer(const QRect& asked, const QRect& toolkit, const QList<Monitor>& monitors)
{
    // The toolkit moved the window away from the asked corner, so there is nothing exact to
    // restore.
    if (fromScreen(asked, monitors).topLeft() != toolkit.topLeft())
        return std::nullopt;
    const QRect exact = toScreen(toolkit, asked, monitors);
    // No correction is needed when the plain rounding already gives the exact rectangle.
    if (exact == toScreen(toolkit, monitors))
        return std::nullopt;
    return exact;
}

QPoint fromScreen(const QPoint& screen, const QList<Monitor>& monitors)
{
    const Monitor* m = on(pixelAt(screen), Unit::Screen, monitors);
    return m ? fromScreen(screen, *m) : screen;
}

QRect fromScreen(const QRect& screen, const QList<Monitor>& monitors)
{
    const Monitor* m = on(screen.isEmpty() ? pixelAt(screen.topLeft()) : screen, Unit::Screen, monitors);
    return m ? fromScreen(screen, *m) : screen;
}

QPoint toScreen(const QPoint& inWindow, const QWindow& window)
{
    // The toolkit counts the window's corner from the corner of its monitor
    // at the window's ratio; so is every point inside it.
    const QPoint logical = window.geometry().topLeft() + inWindow;
    const QScreen* s = window.screen();
    // A window without a screen gets no scaling.
    return s ? toScreen(logical, Monitor{s->geometry(), window.devicePixelRatio()}) : logical;
}

QRect screenArea(const QRect& logical, const Monitor& m)
{
    QRect s = toScreen(logical, m);
    const QRect whole = m.screenGeometry();
    // Flush with the monitor's far edge, it stays flush with it: the corner
    // and the size rounded apart could end a pixel short of it or past it.
    if (logical.right() == m.geometry.right())
        s.setRight(whole.right());
    if (logical.bottom() == m.geometry.bottom())
        s.setBottom(whole.bottom());
    return s;
}

// These overloads query monitors() afresh on each call, so they follow the current layout but
// repeat that cost.
QPoint toScreen(const QPoint& logical)
{
    return toScreen(logical, monitors());
}

QRect toScreen(const QRect& logical)
{
    return toScreen(logical, monitors());
}

QPoint fromScreen(const QPoint& screen)
{
    return fromScreen(screen, monitors());
}

QRect fromScreen(const QRect& screen)
{
    return fromScreen(screen, monitors());
}

QRect toScreen(const QRect& logical, const QRect& known)
{
    return toScreen(logical, known, monitors());
}

} // namespace platform
