/*
 * Draws the small preview pictures of a chart: an S-curve sketch, a histogram sketch and the short
 * coloured lines of a legend. The content flags for a file suffix (PreviewRules::ContentOf) decide
 * which series appear and whether the picture is disabled or greyed. The ground colour picks a
 * Look for paper, grid, axes and border. Every series colour is passed through
 * zyReadable::Readable against the paper, so it stays visible on light and dark grounds.
 */
#include "PreviewArt.h"

#include "PreviewRules.h"
#include "zyReadable.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace PreviewArt {

namespace {

// Where the cut off date falls along the time axis, as a fraction.
constexpr double kCutOff = 0.58;

// Shades used in place of the series colours when the content is greyed; each series keeps its own
// shade so the lines stay apart.
QColor greyOf(Series s)
{
    switch (s) {
    case Baseline: return QColor(150, 150, 150);
    case Actual: return QColor(120, 120, 120);
    case Target: return QColor(175, 175, 175);
    case CutOffDate: return QColor(140, 140, 140);
    }
    return Qt::gray;
}

// A cumulative curve: slow start, steep middle, slow finish.
double sCurve(double t, double mid, double steep)
{
    // lo and hi are the logistic's values at t = 0 and t = 1, so the result runs exactly from 0 to
    // 1. For example, with mid 0.5 and steep 8, lo ≈ 0.018 and hi ≈ 0.982, and at t = 0.5 the
    // result is (0.5 - 0.018) / 0.964 = 0.5.
    const double lo = 1.0 / (1.0 + std::exp(steep * mid));
    const double hi = 1.0 / (1.0 + std::exp(-steep * (1.0 - mid)));
    const double v = 1.0 / (1.0 + std::exp(-steep * (t - mid)));
    return (v - lo) / (hi - lo);
}

// A period's share of the work: the derivative of the curve, by periods.
double bell(double t, double mid, double width) { return std::exp(-std::pow((t - mid) / width, 2)); }

// The sketch's paper, grid, axes and border: white paper on a light ground,
// the ground itself on a dark one, with lines that show there but do not
// glare.
struct Look {
    QColor ground;
    QColor paper, paperDisabled;
    QColor grid, gridDisabled;
    QColor axis, axisDisabled;
    QColor border;
};

Look lookOn(const QColor& ground)
{
    // On a light ground the paper is white; on a dark one the paper is the ground itself, with
    // grid and disabled shades lightened from it.
    if (zyReadable::IsLight(ground))
        return {ground,
                Qt::white,           QColor(236, 236, 236),
                QColor(232, 236, 242), QColor(222, 222, 222),
                QColor(96, 96, 96),  QColor(190, 190, 190),
                QColor(160, 160, 160)};
    return {ground,
            ground,            ground.lighter(115),
            ground.lighter(150), ground.lighter(140),
            QColor(176, 176, 176), QColor(110, 110, 110),
            QColor(96, 96, 96)};
}

struct Frame {
    QRectF plot;
    bool disabled;
};

// Background, grid and axes; returns the plot rectangle.
Frame paintFrame(QPainter& p, const QSize& size, const PreviewRules::PictureContent& c, const Look& look)
{
    // The paper fill covers the whole pixmap, so the sketches need not fill it first.
    const QRectF all(0, 0, size.width(), size.height());
    p.fillRect(all, c.disabled ? look.paperDisabled : look.paper);
    const QRectF plot = all.adjusted(8, 8, -8, -8);
    QPen grid(c.disabled ? look.gridDisabled : look.grid, 1);
    p.setPen(grid);
    // Grid lines fall at the quarters of the plot's height; the fourth one lies on its top edge.
    for (int i = 1; i <= 4; ++i) {
        const double y = plot.bottom() - plot.height() * i / 4.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    QPen axis(c.disabled ? look.axisDisabled : look.axis, 1.5);
    p.setPen(axis);
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.setPen(QPen(look.border, 1));
    // Shrunk by one pixel so the right and bottom sides of the 1-pixel border fall inside the
    // pixmap.
    p.drawRect(all.adjusted(0, 0, -1, -1));
    return {plot, c.disabled};
}

QColor colourFor(Series s, const PreviewRules::PictureContent& c, const Look& look)
{
    return zyReadable::Readable(c.greyed ? greyOf(s) : SeriesColor(s), look.paper, QGuiApplication::palette(),
                                zyReadable::kMark);
}

void paintCutOff(QPainter& p, const QRectF& plot, const PreviewRules::PictureContent& c, const Look& look)
{
    // For example, on a plot 100 wide starting at x = 8, the cut off line stands at x = 66.
    const double x = plot.left() + plot.width() * kCutOff;
    QPen pen(colourFor(CutOffDate, c, look), 1.5, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

} // namespace

QColor SeriesColor(Series s)
{
    switch (s) {
    case Baseline: return QColor(31, 90, 200);
    case Actual: return QColor(210, 40, 40);
    case Target: return QColor(30, 150, 60);
    case CutOffDate: return QColor(230, 140, 0);
    }
    return Qt::black;
}

QPixmap SCurveSketch(const QString& suffix, const QSize& size, const QColor& ground)
{
    const PreviewRules::PictureContent c = PreviewRules::ContentOf(suffix);
    const Look look = lookOn(ground);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = paintFrame(p, size, c, look).plot;
    const auto curve = [&](Series s, double mid, double steep, double scale, double until) {
        QPainterPath path;
        // 61 points from t = 0 to `until`. The factor 0.94 keeps the curve's top below the plot's
        // top edge, and `scale` sets it lower still.
        const int n = 60;
        for (int i = 0; i <= n; ++i) {
            const double t = until * i / n;
            const QPointF pt(plot.left() + plot.width() * t, plot.bottom() - plot.height() * 0.94 * scale * sCurve(t, mid, steep));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.setPen(QPen(colourFor(s, c, look), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    if (c.bl)
        curve(Baseline, 0.45, 9.0, 1.0, 1.0);
    if (c.tgt)
        curve(Target, 0.56, 8.5, 0.97, 1.0);
    // The Actual curve stops at the cut off date. The dashed line is drawn first, so the curve
    // lies over it.
    if (c.act) {
        paintCutOff(p, plot, c, look);
        curve(Actual, 0.52, 8.0, 0.98, kCutOff);
    }
    return pm;
}

QPixmap HistogramSketch(const QString& suffix, const QSize& size, const QColor& ground)
{
    const PreviewRules::PictureContent c = PreviewRules::ContentOf(suffix);
    const Look look = lookOn(ground);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = paintFrame(p, size, c, look).plot;
    struct Set {
        Series s;
        double mid;
        bool on;
    };
    std::vector<Set> sets;
    // Only the series shown take part, in the order Baseline, Actual, Target.
    for (const Set& s : {Set{Baseline, 0.45, c.bl}, Set{Actual, 0.5, c.act}, Set{Target, 0.56, c.tgt}})
        if (s.on)
            sets.push_back(s);
    if (!sets.empty()) {
        const int periods = 12;
        const double slot = plot.width() / periods;
        // Each period's slot minus a 3-pixel gap is split among the shown series. For example, a
        // plot 120 wide gives slot 10, and with three series each bar is 7/3 ≈ 2.33 wide.
        const double barW = (slot - 3.0) / double(sets.size());
        for (int i = 0; i < periods; ++i) {
            const double t = (i + 0.5) / periods;
            for (size_t k = 0; k < sets.size(); ++k) {
                const Set& s = sets[k];
                // Periods are judged by their centre. With 12 periods, period 6 (t ≈ 0.542) still
                // shows an Actual bar, while period 7 (t = 0.625) lies past 0.58 and shows none.
                if (s.s == Actual && t > kCutOff)
                    continue;
                const double h = plot.height() * 0.92 * bell(t, s.mid, 0.24);
                const QRectF bar(plot.left() + i * slot + 1.5 + k * barW, plot.bottom() - h, barW, h);
                const QColor col = colourFor(s.s, c, look);
                p.fillRect(bar, col.lighter(115));
                p.setPen(QPen(col.darker(125), 0.8));
                p.drawRect(bar);
            }
        }
        // Here the cut off line is drawn after the bars, so it lies over them.
        if (c.act)
            paintCutOff(p, plot, c, look);
    }
    return pm;
}

QPixmap LegendLine(Series s, bool grey, int width, const QColor& ground)
{
    const Look look = lookOn(ground);
    QPixmap pm(std::max(1, width), 3);
    // The colour is made readable against the ground itself, not against the Look's paper; the
    // width is at least one pixel.
    pm.fill(grey ? QColor(192, 192, 192)
                 : zyReadable::Readable(SeriesColor(s), ground, QGuiApplication::palette(), zyReadable::kMark));
    if (s == CutOffDate && !grey) { // dashed, as the line in the sketches
        QPainter p(&pm);
        // The paper colour is painted over every other 4-pixel run starting at x = 4, which leaves
        // dashes 4 pixels long.
        for (int x = 4; x < width; x += 8)
            p.fillRect(QRect(x, 0, 4, 3), look.paper);
    }
    return pm;
}

} // namespace PreviewArt
