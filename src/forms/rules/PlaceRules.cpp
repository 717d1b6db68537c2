/*
 * Places a rectangle relative to an area: centred on it, centred without passing its top-left, or
 * moved and shrunk to lie inside it.
 */
#include "PlaceRules.h"

#include <algorithm>

namespace PlaceRules {

QPoint Centred(const QSize& outer, const QRect& area)
{
    return {area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2};
}

QPoint CentredInside(const QSize& outer, const QRect& area)
{
    const QPoint c = Centred(outer, area);
    return {std::max(area.left(), c.x()), std::max(area.top(), c.y())};
}

QRect KeptInside(const QRect& r, const QRect& area)
{
    // Example: area start 0, length 100, span at 80 of length 50 moves to 50; a length of 150 is
    // cut to 100 at 0.
    auto axis = [](int start, int available, int pos, int length) {
        length = std::min(length, available);
        pos = std::max(std::min(pos, start + available - length), start);
        return std::pair(pos, length);
    };
    const auto [top, height] = axis(area.top(), area.height(), r.top(), r.height());
    const auto [left, width] = axis(area.left(), area.width(), r.left(), r.width());
    return QRect(left, top, width, height);
}

} // namespace PlaceRules
