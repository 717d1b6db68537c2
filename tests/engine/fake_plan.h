// A small plan and its template in the fake office, for the run tests that
// need only a run to go through: one task per row of man hours, ten days
// each, every next one three days later, all in the area "North".
#pragma once

#include "FakeXL.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace fakeplan {

constexpr int kBase = 45292; // 2024-01-01

// Baseline and Actual man hours of each task.
using Hours = QList<QPair<double, double>>;

inline void MakeSchedule(FakeSheet& ws, const Hours& mh)
{
    const QStringList head{"Task", "BL Start", "BL Finish", "BL MH", "BL Cost", "Start", "Finish",
                           "MH", "Cost", "% Complete", "Area"};
    for (int c = 0; c < head.size(); ++c)
        ws.text(QString(QChar(u'A' + c)) + u'1', head[c]);
    for (int i = 0; i < mh.size(); ++i) {
        const QString r = QString::number(i + 2);
        const int s = kBase + 3 * i;
        ws.text("A" + r, QStringLiteral("Task %1").arg(i + 1));
        ws.num("B" + r, s).num("C" + r, s + 9).num("D" + r, mh[i].first).num("E" + r, 100);
        ws.num("F" + r, s).num("G" + r, s + 9).num("H" + r, mh[i].second).num("I" + r, 100);
        ws.num("J" + r, 1.0).text("K" + r, QStringLiteral("North"));
    }
}

inline void MakeTemplate(FakeWorkbook& wb)
{
    wb.addSheet(QStringLiteral("Project Summary"));
    FakeSheet& ws = wb.addSheet(QStringLiteral("Chart Data"));
    for (int r = 8; r <= 9; ++r)
        ws.num("A" + QString::number(r), kBase + r);
}

} // namespace fakeplan
