#pragma once
// The artwork of the S Curve Options previews, painted by code: an S curve
// sketch and a histogram sketch for each picture suffix of the preview rules,
// and the short coloured lines of the legends.
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace PreviewArt {

enum Series { Baseline, Actual, Target, CutOffDate };
QColor SeriesColor(Series s);

// The sketches are drawn on white; on a dark `ground` (the palette's base)
// they take that ground, and their lines are made to show on it.
QPixmap SCurveSketch(const QString& suffix, const QSize& size, const QColor& ground = Qt::white);
QPixmap HistogramSketch(const QString& suffix, const QSize& size, const QColor& ground = Qt::white);
// A legend line, 3 pixels high: the series colour, or grey, to show on
// `ground` (the page's).
QPixmap LegendLine(Series s, bool grey, int width, const QColor& ground = Qt::white);

} // namespace PreviewArt
