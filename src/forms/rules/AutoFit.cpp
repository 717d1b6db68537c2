/*
 * Computes Auto Size's content sizes from plain numbers: a list's client size within the room, and
 * a button row's width.
 */
#include "AutoFit.h"

#include <algorithm>

namespace AutoFit {

ListSize ListClientSize(const ListContent& c, const QSize& room)
{
    ListSize r;
    // Example: header 20, item 16, 3 lines with minLines 5, frame 2, other rows 40 give 20 + 80 +
    // 4 + 40 = 144, so a room 120 high needs the vertical bar.
    int height = c.headerHeight + c.itemHeight * std::max(c.lines, c.minLines) + 2 * c.listFrame + c.otherHeight;
    int listWidth = c.columns + 2 * c.listFrame;
    r.vBar = height > room.height();
    if (r.vBar)
        listWidth += c.vBarWidth;
    // The list is as wide as the form; cut to the room, it scrolls sideways.
    r.hBar = listWidth > room.width();
    if (r.hBar) {
        height += c.hBarHeight;
        // The horizontal bar can push a list that fitted past the room, so the vertical bar is
        // then added after all.
        if (!r.vBar && height > room.height()) {
            r.vBar = true;
            listWidth += c.vBarWidth;
        }
    }
    r.client = QSize(std::max(c.otherWidth, listWidth), std::max(0, height));
    return r;
}

int ButtonRowWidth(int autoSizeWidth, const int* buttonWidths, int count)
{
    int w = 8 + autoSizeWidth;
    for (int i = 0; i < count; ++i)
        w += 8 + buttonWidths[i];
    return std::max(0, w + 8);
}

} // namespace AutoFit
