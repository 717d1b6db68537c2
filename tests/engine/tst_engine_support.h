/*
 * Supports the engine tests. Harness owns a core whose hooks feed a memory progress display, a
 * poll counter and a list of moved cut-off dates. Its helpers fill the core's per-task cells,
 * which are numbered from 1. Tests call Tasks before Baseline or Current, then Validate.
 * DirectMethod and DirectDelete recompute the per-day series from the core's curves after its
 * dates are processed, so their results can be set against the fast routines' results.
 */
#pragma once
// Fixtures shared by the engine core's tests: a recording prompter, a core
// wired to an in-memory progress display, task builders, and the day-by-day
// walk exactly as the method is written (every day against every task), to
// compare the fast routines with.
#include "Progress.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyEngineCore.h"
#include "zyStepFormats.h"

#include <QDate>
#include <QList>
#include <random>

namespace enginetest {

// Keeps every request in order and answers each with its third button's modal result, so a test
// can run a dialog path without a person and then check what was asked.
struct RecordingPrompter : StdDlg::IPrompter {
    QList<StdDlg::Request> requests;
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        StdDlg::Answer a;
        a.modalResult = r.buttons[2].modalResult;
        return a;
    }
};

inline int Day(int y, int m, int d)
{
    // Serial day count from 30 December 1899, the spreadsheet date base: Day(1900, 1, 1) is 2.
    return int(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

inline TzyCell Num(double v) { return TzyCell::FromNumber(v); }
inline TzyCell Txt(const QString& s) { return TzyCell::FromText(s); }
inline TzyCell DayCell(int y, int m, int d) { return Num(Day(y, m, d)); }

// A core whose progress lines go to `progress` and whose cancel polls are
// counted; when `cancelAt` is reached the poll raises the silent abort.
struct Harness {
    MemoryProgress progress;
    TzyStepFormats formats;
    TzyEngineCore core;
    // With -1 no count ever matches, because polls starts at 0 and only grows, so by default no
    // poll throws; set it to n to abort on the nth poll.
    int polls = 0;
    int cancelAt = -1;
    QList<int> moved;

    Harness()
    {
        formats.SetStepFormats(85);
        // Both sources capture this, so the destructor clears them; otherwise Progress would keep
        // callbacks into a destroyed Harness.
        Progress::setFormatSources([this] { return formats.StepFmt; }, [this] { return formats.NoStepFmt; });
        core.Hooks.progress = &progress;
        core.Hooks.pollCancel = [this] {
            ++polls;
            if (polls == cancelAt)
                throw OperationAborted();
        };
        core.Hooks.cutOffDateMoved = [this](int d) { moved << d; };
        core.Settings.DataFileLabel = QStringLiteral("Data Source File");
        core.Settings.DataFileName = QStringLiteral("/data/tasks.xlsx");
        core.Settings.TaskWSLabel = QStringLiteral("Task Worksheet");
        core.Settings.TaskWSName = QStringLiteral("Tasks");
        core.Settings.ReportDate = Day(2024, 6, 1);
        core.Settings.CutOffDate = Day(2024, 6, 1);
    }
    ~Harness() { Progress::setFormatSources({}, {}); }

    void Options(bool bl, bool act, bool tgt, bool mh = true, bool cost = true)
    {
        auto& s = core.Settings;
        s.GenerateBL = bl;
        s.GenerateACT = act;
        s.GenerateTGT = tgt;
        s.GraphMH = mh;
        s.GraphCost = cost;
    }
    void Tasks(int n, int filterRows = 0)
    {
        // Task t sits on sheet row t + 1, which leaves row 1 for the header: task 1 is row 2.
        core.Tasks.Resize(n, filterRows);
        core.Tasks.TotalTasks = n;
        for (int t = 1; t <= n; ++t)
            core.Tasks.TaskRow[size_t(t)] = t + 1;
    }
    // Baseline cells of task t.
    void Baseline(int t, TzyCell s, TzyCell f, TzyCell mh = Num(0), TzyCell cost = Num(0))
    {
        auto& k = core.Tasks;
        k.BLStartText[size_t(t)] = s;
        k.BLFinishText[size_t(t)] = f;
        k.BLMH[size_t(t)] = mh;
        k.BLCost[size_t(t)] = cost;
    }
    // Start/Finish/Man Hours/Cost/% Complete cells of task t.
    void Current(int t, TzyCell s, TzyCell f, TzyCell mh = Num(0), TzyCell cost = Num(0), TzyCell pct = Num(0))
    {
        auto& k = core.Tasks;
        k.StartText[size_t(t)] = s;
        k.FinishText[size_t(t)] = f;
        k.MapMH[size_t(t)] = mh;
        k.MapCost[size_t(t)] = cost;
        k.PctComplete[size_t(t)] = pct;
    }
    void Validate()
    {
        // Filtering runs first; then only the enabled curves are validated, in Baseline, Actual,
        // Target order.
        core.FilterTasks();
        if (core.Settings.GenerateBL)
            core.ValidateBaseline();
        if (core.Settings.GenerateACT)
            core.ValidateActual();
        if (core.Settings.GenerateTGT)
            core.ValidateTarget();
    }
};

// ---- the method as written, day by day --------------------------------------

struct DirectResult {
    // Each series has DayCount + 1 entries, and index 0 stays 0; each total has one slot per curve
    // 0 to 2.
    std::array<std::vector<double>, kDaySeriesCount> series;
    std::array<double, 3> mhTotal{}, mhToDate{}, costTotal{}, costToDate{};
};

// Per-day series, percentages and totals of a core whose dates are processed
// (ProcessDates has run), computed the slow way from its curve lists.
inline DirectResult DirectMethod(const TzyEngineCore& core)
{
    const auto& s = core.Settings;
    const auto& days = core.Days;
    const int n = days.DayCount;
    DirectResult r;
    for (auto& v : r.series)
        v.assign(size_t(n) + 1, 0.0);
    for (int c = 0; c < 3; ++c) {
        if (!s.Generate(c))
            continue;
        const TzyCurve& cv = core.Curves[size_t(c)];
        for (int q = 0; q < 2; ++q) {
            if (!s.Graph(q))
                continue;
            auto& H = r.series[size_t(DaySeriesIndex(c, q, skHistogram))];
            auto& S = r.series[size_t(DaySeriesIndex(c, q, skSCurve))];
            const auto& rate = q == 0 ? cv.TaskMHPerDay : cv.TaskCostPerDay;
            // Each valid task that starts on day d adds its per-day rate to each of its TaskDays
            // days. For example, a start on day 3 for 4 days at 10 a day adds 10 to days 3 through
            // 6. at() checks the index, so a task that runs past DayCount throws
            // std::out_of_range.
            for (int d = 1; d <= n; ++d)
                for (int k = 1; k <= cv.ValidCount; ++k)
                    if (cv.TaskStart[size_t(k)] == days.DayDates[size_t(d)])
                        for (int j = d; j <= d + cv.TaskDays[size_t(k)] - 1; ++j)
                            H.at(size_t(j)) += rate[size_t(k)];
            // The S-curve is the running sum of the histogram: daily 10, 0, 5 give 10, 10, 15.
            S[1] = H[1];
            for (int d = 2; d <= n; ++d)
                S[size_t(d)] = S[size_t(d - 1)] + H[size_t(d)];
        }
    }
    for (int kind : {skSCurve, skHistogram})
        for (int c = 0; c < 3; ++c) {
            if (!s.Generate(c))
                continue;
            for (int q = 0; q < 2; ++q) {
                if (!s.Graph(q))
                    continue;
                for (int ref : {0, 2}) {
                    if (!s.Generate(ref))
                        continue;
                    // Both kinds divide by the final S-curve value, the total, of the reference
                    // curve (Baseline or Target), with 0 when that total is 0: 50 against a total
                    // of 200 gives 0.25.
                    const double D = r.series[size_t(DaySeriesIndex(ref, q, skSCurve))][size_t(n)];
                    const int to = kind == skSCurve ? (ref == 0 ? skPctSCurveBL : skPctSCurveTGT)
                                                    : (ref == 0 ? skPctHistogramBL : skPctHistogramTGT);
                    for (int d = 1; d <= n; ++d)
                        r.series[size_t(DaySeriesIndex(c, q, to))][size_t(d)] =
                            D == 0 ? 0 : r.series[size_t(DaySeriesIndex(c, q, kind))][size_t(d)] / D;
                }
            }
        }
    // Cut-off day index, clamped to 0..n: a cut-off on the project's first day gives 1, and one
    // before it gives 0, which reads the unused entry 0 and so yields 0 to date.
    int t = s.CutOffDate - days.ProjectStart + 1;
    if (t < 0)
        t = 0;
    if (t > n)
        t = n;
    for (int c = 0; c < 3; ++c) {
        if (!s.Generate(c))
            continue;
        const TzyCurve& cv = core.Curves[size_t(c)];
        for (int k = 1; k <= cv.ValidCount; ++k) {
            if (s.GraphMH)
                r.mhTotal[size_t(c)] += cv.TaskMH[size_t(k)];
            if (s.GraphCost)
                r.costTotal[size_t(c)] += cv.TaskCost[size_t(k)];
        }
        if (s.GraphMH)
            r.mhToDate[size_t(c)] = r.series[size_t(DaySeriesIndex(c, 0, skSCurve))][size_t(t)];
        if (s.GraphCost)
            r.costToDate[size_t(c)] = r.series[size_t(DaySeriesIndex(c, 1, skSCurve))][size_t(t)];
    }
    return r;
}

// Clearing outside each curve's dates, day by day.
inline void DirectDelete(const TzyEngineCore& core, DirectResult& r)
{
    const auto& s = core.Settings;
    for (int c = 0; c < 3; ++c) {
        if (!s.Generate(c))
            continue;
        const TzyCurve& cv = core.Curves[size_t(c)];
        // Actual is cleared after the cut-off date and the other curves after their own finish; a
        // curve with no valid tasks is cleared on every day.
        const int end = c == cvActual ? s.CutOffDate : cv.FinishDate;
        // Twelve series per curve, at index c + 2 + 3·m: curve 1 clears 3, 6, …, 36.
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= core.Days.DayCount; ++d) {
                const int date = core.Days.DayDates[size_t(d)];
                if (cv.ValidCount == 0 || date < cv.StartDate || date > end)
                    r.series[size_t(c + 2 + 3 * m)][size_t(d)] = 0;
            }
    }
}

// A random schedule of n tasks over about `span` days: overlapping tasks,
// shared start days, Actual progress, some invalid rows.
inline void RandomSchedule(Harness& h, unsigned seed, int n, int span, int maxDays)
{
    // The generator is seeded, so a given seed repeats the same draws.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> startDist(0, span - 1);
    std::uniform_int_distribution<int> lenDist(1, maxDays);
    std::uniform_int_distribution<int> shiftDist(-20, 30);
    std::uniform_real_distribution<double> qty(0.0, 500.0);
    std::uniform_real_distribution<double> pct(0.0, 1.0);
    std::uniform_int_distribution<int> oneIn(0, 49);
    h.Tasks(n);
    const int base = Day(2020, 1, 1);
    for (int t = 1; t <= n; ++t) {
        const int bs = base + startDist(rng);
        const int bf = bs + lenDist(rng) - 1;
        // Actual starts from 20 days before to 30 days after the Baseline start, and lengths run
        // from 1 to maxDays, so tasks overlap and share start days.
        const int as = bs + shiftDist(rng);
        const int af = as + lenDist(rng) - 1;
        h.Baseline(t, Num(bs), Num(bf), Num(qty(rng)), Num(qty(rng) * 100));
        TzyCell p = Num(pct(rng));
        if (oneIn(rng) == 0)
            p = Num(1.5); // invalid for Actual only
        h.Current(t, Num(as), oneIn(rng) == 0 ? TzyCell() : Num(af), Num(qty(rng)), Num(qty(rng) * 100), p);
    }
    // The cut-off falls halfway through the span, so part of the Actual work lies after it.
    h.core.Settings.CutOffDate = base + span / 2;
}

} // namespace enginetest
