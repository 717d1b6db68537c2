#pragma once
// The sample schedule's nine task columns, E to M, typed into the main
// form's map grid (SG_DSM) as a user does: one cell a row, then Return.
#include "zyGrid.h"

#include <QStringList>
#include <QTest>

namespace sample {

inline void typeTaskColumns(TzyGrid& map)
{
    const QStringList cols{"E", "F", "G", "H", "I", "J", "K", "L", "M"};
    map.setFocus();
    for (int r = 1; r <= cols.size(); ++r) {
        map.MoveToCell(1, r);
        QTest::keyClicks(&map, cols[r - 1]);
        QTest::keyClick(&map, Qt::Key_Return);
    }
}

} // namespace sample
