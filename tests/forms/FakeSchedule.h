#pragma once

// A schedule on the in-memory spreadsheet server for tests that drive a whole
// run through the main form, and a Process whose definition checks pass.

#include "FakeXL.h"
#include "UF_MainProcess.h"

#include <QString>
#include <QStringList>

struct PassingChecks : TUF_MainProcess {
    using TUF_MainProcess::TUF_MainProcess;
    int Validate() override { return 0; }
};

// The first Baseline start of every such schedule: 2024-01-01.
constexpr int kFakeScheduleStart = 45292;

// tasks rows of ten days each, Baseline starts spread over spanDays from
// kFakeScheduleStart, the actuals a little late and grown.
inline void MakeFakeSchedule(FakeSheet& ws, int tasks, int spanDays)
{
    const QStringList head{"Task", "BL Start", "BL Finish", "BL MH", "BL Cost", "Start", "Finish", "MH", "Cost",
                           "% Complete"};
    for (int c = 0; c < head.size(); ++c)
        ws.text(QString(QChar(u'A' + c)) + u'1', head[c]);
    for (int i = 0; i < tasks; ++i) {
        const QString r = QString::number(i + 2);
        const int bs = kFakeScheduleStart + i % spanDays;
        ws.text("A" + r, QStringLiteral("Task %1").arg(i + 1));
        ws.num("B" + r, bs).num("C" + r, bs + 9).num("D" + r, 10).num("E" + r, 100);
        ws.num("F" + r, bs + i % 3).num("G" + r, bs + 9 + i % 4).num("H" + r, 12).num("I" + r, 110);
        ws.num("J" + r, 0.5).shown("J" + r, "50%");
    }
}
