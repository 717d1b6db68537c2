#include "WorkArea.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {
std::optional<QList<QRect>> g_areas;

bool guiRuns()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The primary first, then the others in the toolkit's order.
QList<QScreen*> screensPrimaryFirst()
{
    QList<QScreen*> screens;
    if (!guiRuns())
        return screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens << primary;
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            screens << s;
    return screens;
}

// A logical rectangle on a screen in its own pixels, edge by edge: the
// far edges stay where the screen's pixels have them.
QRect toScreenPixels(const QRect& r, const QPoint& origin, qreal ratio)
{
    if (ratio == 1.0)
        return r;
    auto edge = [&](int v, int o) { return qRound((v - o) * ratio) + o; };
    return QRect(QPoint(edge(r.left(), origin.x()), edge(r.top(), origin.y())),
                 QPoint(edge(r.left() + r.width(), origin.x()) - 1, edge(r.top() + r.height(), origin.y()) - 1));
}

// The gap between two rectangles along one axis; 0 where they overlap.
qint64 gap(int aStart, int aLength, int bStart, int bLength)
{
    return std::max<qint64>({0, qint64(bStart) - (qint64(aStart) + aLength), qint64(aStart) - (qint64(bStart) + bLength)});
}
} // namespace

qsizetype monitorOf(const QRect& r, const QList<QRect>& areas)
{
    if (areas.isEmpty())
        return -1;
    if (r.isEmpty())
        return 0;
    qsizetype best = -1;
    qint64 most = 0;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRect common = areas[i] & r;
        const qint64 held = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (held > most) {
            most = held;
            best = i;
        }
    }
    if (best >= 0)
        return best;
    qint64 nearest = -1;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRect& a = areas[i];
        const qint64 dx = gap(r.x(), r.width(), a.x(), a.width()), dy = gap(r.y(), r.height(), a.y(), a.height());
        const qint64 d = dx * dx + dy * dy;
        if (nearest < 0 || d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

QList<QRect> workAreas()
{
    if (g_areas && !g_areas->isEmpty())
        return *g_areas;
    QList<QRect> areas;
    for (const QScreen* s : screensPrimaryFirst())
        areas << s->availableGeometry();
    if (areas.isEmpty())
        areas << QRect(0, 0, 1024, 768);
    return areas;
}

QRect workArea()
{
    return workAreas().constFirst();
}

QRect workAreaOf(const QRect& r)
{
    const QList<QRect> areas = workAreas();
    return areas[monitorOf(r, areas)];
}

QList<QRect> screenWorkAreas()
{
    const QList<QScreen*> screens = screensPrimaryFirst();
    QList<QRect> areas;
    if (g_areas && !g_areas->isEmpty()) {
        // Injected areas are the primary's pixels.
        const QScreen* primary = screens.value(0);
        for (const QRect& a : std::as_const(*g_areas))
            areas << (primary ? toScreenPixels(a, primary->geometry().topLeft(), primary->devicePixelRatio()) : a);
        return areas;
    }
    for (const QScreen* s : screens)
        areas << toScreenPixels(s->availableGeometry(), s->geometry().topLeft(), s->devicePixelRatio());
    if (areas.isEmpty())
        areas << QRect(0, 0, 1024, 768);
    return areas;
}

QRect screenWorkAreaOf(const QRect& screenRect)
{
    const QList<QRect> areas = screenWorkAreas();
    return areas[monitorOf(screenRect, areas)];
}

void setWorkArea(std::optional<QRect> r)
{
    g_areas = r ? std::optional<QList<QRect>>(QList<QRect>{*r}) : std::nullopt;
}

void setWorkAreas(std::optional<QList<QRect>> areas)
{
    g_areas = std::move(areas);
}

} // namespace platform
