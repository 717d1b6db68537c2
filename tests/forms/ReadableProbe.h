#pragma once
// Every place a form draws text or a focus mark, with the colour it draws it
// in and the colour under it, read from the widgets (palette roles, the
// grids' paint colours, the grids' fixed cells from a picture of what they
// paint), so a test can measure each contrast.
#include "zyGrid.h"
#include "zyReadable.h"
#include "zyVLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace ReadableProbe {

struct Place {
    QColor fg;
    QColor bg;
    double minimum = zyReadable::kText;
    QString text;
};
using Places = QMap<QString, Place>;

// The colour under a widget: its own or its nearest ancestor's that paints
// its background, else the window's.
inline QColor GroundOf(const QWidget* w, QPalette::ColorRole fallback = QPalette::Window)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->autoFillBackground())
            return p->palette().color(p->backgroundRole());
        if (p->isWindow())
            break;
    }
    return w->palette().color(fallback);
}

inline QString PathOf(const QWidget* w, const QWidget* top)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty()) {
            const QObjectList siblings = p->parentWidget() ? p->parentWidget()->children() : QObjectList();
            name = QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('#')
                + QString::number(siblings.indexOf(const_cast<QWidget*>(p)));
        }
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

// The text painted in `area` of `shot`: the colour that fills most of the
// area is its ground, the pixel that stands out most from it the text's
// colour (a glyph's stem is painted whole). No pixel apart from the ground
// means no text was painted: the place then reads as its ground on itself.
inline Place PaintedText(const QImage& shot, const QRect& area, const QString& text)
{
    QHash<QRgb, int> counts;
    const QRect a = area.intersected(shot.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    QColor ink(ground);
    double strongest = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = zyReadable::Contrast(QColor(it.key()), QColor(ground));
        if (c > strongest) {
            strongest = c;
            ink = QColor(it.key());
        }
    }
    return {ink, QColor(ground), zyReadable::kText, text};
}

inline void AddGrid(Places& out, const QString& at, const TzyGrid& g)
{
    if (!g.Enabled())
        return;
    for (int c = 1; c <= g.ColCount(); ++c)
        for (int r = 1; r <= g.RowCount(); ++r) {
            if (g.getCellMergedState(c, r) == cmsMerged)
                continue;
            const QString text = g.getCells(c, r).trimmed();
            if (text.isEmpty())
                continue;
            out.insert(at + QStringLiteral("[%1,%2]").arg(c).arg(r),
                       {g.GetCellPaintFontColor(c, r), g.GetCellPaintColor(c, r), zyReadable::kText, text});
        }
    // Header, gutter and home texts as the grid paints them: read from a
    // picture of the grid, the text's strongest pixel against the cell's own
    // ground. A cell only partly in view is left out.
    const QImage shot = const_cast<TzyGrid&>(g).grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = g.viewport()->mapTo(&g, QPoint(0, 0));
    const QRect view(origin, g.viewport()->size());
    const auto fixed = [&](const QString& key, const QString& text, const GridRect& R) {
        if (text.trimmed().isEmpty())
            return;
        // Inside the cell's frame and its light and dark edges.
        const QRect inner = QRect(QPoint(R.L + 3, R.T + 3), QPoint(R.R - 4, R.B - 4)).translated(origin);
        if (inner.isEmpty() || !view.contains(inner))
            return;
        out.insert(key, PaintedText(shot, inner, text));
    };
    if (g.ShowHeader())
        for (int c = 1; c <= g.ColCount(); ++c) {
            const int left = g.CalcColLeft(c) - 1 + g.CellAreaLeft() - g.ScrollX();
            fixed(at + QStringLiteral("[header %1]").arg(c), g.getHeaderCellText(c),
                  {left, -1, left + 1 + g.getColWidths(c), g.HeaderHeight()});
        }
    if (g.GutterKind() != gkNone && g.GutterWidth() > 0)
        for (int r = 1; r <= g.RowCount(); ++r) {
            const QString text = g.GutterKind() == gkNumber ? QString::number(r) : g.getGutterCellText(r);
            const int top = g.CalcRowTop(r) - 1 + g.CellAreaTop() - g.ScrollY();
            fixed(at + QStringLiteral("[gutter %1]").arg(r), text,
                  {-1, top, g.GutterWidth(), top + 1 + g.getRowHeights(r)});
        }
    if (g.CellAreaLeft() > 0 && g.CellAreaTop() > 0)
        fixed(at + QStringLiteral("[home]"), g.HomeText(), {-1, -1, g.CellAreaLeft(), g.CellAreaTop()});
    if (g.ShowSelection() && g.Col() >= 1 && g.Row() >= 1)
        out.insert(at + QStringLiteral("[frame]"), {g.GetSelectionFramePaintColor(), g.GetCellPaintColor(g.Col(), g.Row()),
                                                  zyReadable::kMark, QStringLiteral("frame")});
}

// The places of every enabled control `top` shows.
inline Places Collect(QWidget* top, const QString& prefix)
{
    Places out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || !w->isEnabled())
            continue;
        const QString at = prefix + QLatin1Char('/') + PathOf(w, top);
        if (auto* g = qobject_cast<TzyGrid*>(w)) {
            AddGrid(out, at, *g);
        } else if (auto* v = qobject_cast<TzyVLabel*>(w)) {
            if (!v->Caption().trimmed().isEmpty())
                out.insert(at, {v->FontColor(), v->Transparent() ? GroundOf(v) : v->Color(), zyReadable::kText,
                                v->Caption()});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().trimmed().isEmpty())
                out.insert(at, {l->palette().color(l->foregroundRole()), GroundOf(l), zyReadable::kText, l->text()});
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().trimmed().isEmpty())
                out.insert(at, {b->palette().color(QPalette::ButtonText), b->palette().color(QPalette::Button),
                                zyReadable::kText, b->text()});
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().trimmed().isEmpty())
                out.insert(at, {b->palette().color(b->foregroundRole()), GroundOf(b), zyReadable::kText, b->text()});
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->text().trimmed().isEmpty())
                out.insert(at, {e->palette().color(QPalette::Text), e->palette().color(QPalette::Base),
                                zyReadable::kText, e->text()});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.insert(at + QStringLiteral("[tab %1]").arg(i),
                           {t->palette().color(QPalette::WindowText), t->palette().color(QPalette::Window),
                            zyReadable::kText, t->tabText(i)});
        }
    }
    return out;
}

} // namespace ReadableProbe
