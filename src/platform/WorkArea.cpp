/*
 * Lists the monitors' available geometries from the GUI toolkit, the primary first, unless areas
 * were injected through setWorkArea or setWorkAreas. Those are kept in one optional list that
 * workAreas and monitorWorkAreas both read. With no GUI application or no screens, a single
 * 1024×768 rectangle at the origin takes their place, so callers can always take the first entry.
 * monitorWorkAreas pairs each screen with the monitors() entry at the same index and converts its
 * area to screen pixels. monitorOf chooses among rectangles by centre, then by overlap, then by
 * squared gap.
 */
#include "WorkArea.h"

#include "ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {
// An injected list that is empty counts as no injection: both readers fall back to the real
// screens.
std::optional<QList<QRect>> g_areas;

bool guiRuns()
{
    // qobject_cast fails for a plain QCoreApplication, so screens are never asked for in a process
    // without a GUI.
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

// The gap between two rectangles along one axis; 0 where they overlap.
qint64 gap(int aStart, int aLength, int bStart, int bLength)
{
    // Widened to 64 bits so that coordinate plus length cannot overflow; e.g. a at 0 with length
    // 100 and b at 150: b starts 50 past a's end, so the gap is 50, and the third term is
    // negative.
    return std::max<qint64>({0, qint64(bStart) - (qint64(aStart) + aLength), qint64(aStart) - (qint64(bStart) + bLength)});
}
} // namespace

qsizetype monitorOf(const QRect& r, const QList<QRect>& areas)
{
    if (areas.isEmpty())
        return -1;
    if (r.isEmpty())
        return 0;
    const QPoint centre = r.center();
    for (qsizetype i = 0; i < areas.size(); ++i)
        if (areas[i].contains(centre))
            return i;
    qsizetype best = -1;
    qint64 most = 0;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRect common = areas[i] & r;
        // Area in 64 bits; when r touches no area, most stays 0 and best stays -1, which sends
        // control to the nearest-area search.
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
        // Squared distance is enough to compare; e.g. r lying 10 px right of one area and 20 px
        // below another gives 100 and 400, so the first wins. Only a strictly smaller d replaces
        // the choice, so ties keep the earlier index.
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
    // Keeps workArea's constFirst valid when there is no GUI or no screen.
    if (areas.isEmpty())
        areas << QRect(0, 0, 1024, 768);
    return areas;
}

QRect workArea()
{
    return workAreas().constFirst();
}

QList<MonitorWorkArea> monitorWorkAreas()
{
    const QList<Monitor> all = monitors();
    QList<MonitorWorkArea> list;
    if (g_areas && !g_areas->isEmpty()) {
        // Injected areas are converted on the monitor each stands on, and
        // each is a monitor of its own.
        for (const QRect& a : std::as_const(*g_areas)) {
            // An injected area takes its ratio from the real monitor under it. Off every monitor
            // it keeps its own rectangle and a ratio of 1.
            const qsizetype i = monitorAt(a, Unit::Logical, all);
            const QRect s = i < 0 ? a : screenArea(a, all[i]);
            list << MonitorWorkArea{a, s, i < 0 ? 1.0 : all[i].ratio, s};
        }
        return list;
    }
    const QList<QScreen*> screens = screensPrimaryFirst();
    // Stops at the shorter of the two lists, so a screen without a monitors() entry at its index
    // is left out.
    for (qsizetype i = 0; i < screens.size() && i < all.size(); ++i) {
        const QRect a = screens[i]->availableGeometry();
        list << MonitorWorkArea{a, screenArea(a, all[i]), all[i].ratio, all[i].screenGeometry()};
    }
    if (list.isEmpty())
        list << MonitorWorkArea{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), 1.0, QRect(0, 0, 1024, 768)};
    return list;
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
