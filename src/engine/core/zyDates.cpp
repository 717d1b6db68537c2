/*
 * Two engine steps, each run inside StepFrame. ValidateCutOffDate keeps Settings.CutOffDate inside
 * the span of the generated curves, reports any move in a dialog and in the progress log, cuts
 * Actual's tasks at that date with their per-day rates recomputed, and sets each curve's total and
 * to-date durations. ProcessDates builds the per-day table from the earliest start to the latest
 * finish of the generated curves that have valid tasks. Both read each curve's ValidCount,
 * StartDate and FinishDate, so those must be filled before either step runs.
 */
#include "zyEngineCore.h"

#include "Format.h"
#include "Progress.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyUIL.h"

#include <algorithm>

namespace {
constexpr int uitValidatingCutOff = 327;
constexpr int uitCutOffChangedLine = 328;
constexpr int uitAdjustingFinish = 329;
constexpr int uitProcessingDates = 330;
constexpr int uitComplete = 391;
constexpr int uitCutOffChanged = 1073;
constexpr int uitCloseHint = 988;
constexpr int uitClose = 289;
constexpr int uitTasks = 678;

// Pairs the text shown for why the cut-off moved with the dialog's message id; entry 0 is the
// placeholder for no reason.
struct Reason {
    int uit;
    const char* msgId;
};
// Indexed by the reason 1..4.
constexpr Reason kReasons[] = {{0, ""}, {1069, "UP008"}, {1071, "UP009"}, {1070, "UP010"}, {1072, "UP011"}};
} // namespace

void TzyEngineCore::ValidateCutOffDate()
{
    StepFrame([&] {
        const QString origText = DateText(Settings.CutOffDate);
        int rangeStart = Settings.CutOffDate;
        int rangeFinish = Settings.CutOffDate;
        bool moved = false;
        int reason = 0;
        IProgress& p = progress();
        // The step's index is kept so that "complete" is appended to this step's line even after
        // the report lines below are added.
        const int idx = p.AddStepIdx(UIT(uitValidatingCutOff));

        const TzyCurve& bl = Curves[cvBaseline];
        const TzyCurve& act = Curves[cvActual];
        const TzyCurve& tgt = Curves[cvTarget];
        const bool hasBL = Settings.GenerateBL && bl.ValidCount > 0;
        const bool hasACT = Settings.GenerateACT && act.ValidCount > 0;
        const bool hasTGT = Settings.GenerateTGT && tgt.ValidCount > 0;

        if (hasBL) {
            rangeStart = bl.StartDate;
            rangeFinish = bl.FinishDate;
        }
        // Actual widens the range; Target does so only without Actual.
        const TzyCurve* other = nullptr;
        // The choice follows the Generate flags alone: when Actual is generated but has no valid
        // tasks, Target is not consulted.
        if (Settings.GenerateACT)
            other = &act;
        else if (Settings.GenerateTGT)
            other = &tgt;
        if (other && other->ValidCount > 0) {
            // With Baseline generated but empty, the range keeps the cut-off as both ends, and the
            // min/max below only widen it, so the cut-off is not moved.
            if (!Settings.GenerateBL) {
                rangeStart = other->StartDate;
                rangeFinish = other->FinishDate;
            }
            rangeStart = std::min(rangeStart, other->StartDate);
            rangeFinish = std::max(rangeFinish, other->FinishDate);
        }

        // Later checks overwrite earlier ones, so Actual or Target wins a tie: Baseline and Actual
        // both starting on day 45000 gives reason 2. Because rangeStart never exceeds rangeFinish,
        // at most one of the two moves happens.
        if (Settings.CutOffDate < rangeStart) {
            if (hasBL && rangeStart == bl.StartDate)
                reason = 1;
            if (hasACT && rangeStart == act.StartDate)
                reason = 2;
            if (hasTGT && rangeStart == tgt.StartDate)
                reason = 2;
            Settings.CutOffDate = rangeStart;
            moved = true;
        }
        if (Settings.CutOffDate > rangeFinish) {
            if (hasBL && rangeFinish == bl.FinishDate)
                reason = 3;
            if (hasACT && rangeFinish == act.FinishDate)
                reason = 4;
            if (hasTGT && !Settings.GenerateACT && rangeFinish == tgt.FinishDate)
                reason = 4;
            Settings.CutOffDate = rangeFinish;
            moved = true;
        }

        if (moved) {
            if (Hooks.cutOffDateMoved)
                Hooks.cutOffDateMoved(Settings.CutOffDate);
            const QString newText = DateText(Settings.CutOffDate);
            const QString changed = Utils::Format(UIT(uitCutOffChanged), {origText, newText});
            QStringList lines;
            // Moving to a start or finish always matches one of the curves'
            // dates, so a reason is found.
            lines << (reason > 0 ? UIT(kReasons[reason].uit) : QString()) << QString() << changed;
            StdDlg::ShowMsg1(StdDlg::Information, QString::fromLatin1(kReasons[reason].msgId), lines,
                             UIT(uitCloseHint), UIT(uitClose), StdDlg::mrClose, StdDlg::glClose);
            // A row of '=' as long as the dialog's message frames the log line above and below.
            const QString rule(int(changed.size()), QLatin1Char('='));
            p.AddLine(rule);
            p.AddLine(Utils::Format(UIT(uitCutOffChangedLine), {origText, newText}));
            p.AddLine(rule);
        }
        p.AppendToLine(UIT(uitComplete), idx);

        const int cutOff = Settings.CutOffDate;
        if (Settings.GenerateACT) {
            p.AddStep(UIT(uitAdjustingFinish));
            TzyCurve& a = Curves[cvActual];
            // Capped at the list's size less one, because the lists are used from 1 and index 0 is
            // not a task.
            const int validCount = std::min<int>(a.ValidCount, int(a.TaskFinish.size()) - 1);
            for (int k = 1; k <= validCount; ++k) {
                const size_t i = size_t(k);
                if (cutOff < a.TaskFinish[i])
                    a.TaskFinish[i] = cutOff;
                int days = 0;
                // A task starting after the cut-off gets 0 days and zero rates. Example: start
                // 100, finish 120, cut-off 110 gives finish 110 and 11 days, and the per-day MH
                // becomes MH × percent complete / 11.
                if (cutOff >= a.TaskStart[i])
                    days = a.TaskFinish[i] - a.TaskStart[i] + 1;
                if (days > 0) {
                    a.TaskDays[i] = days;
                    a.TaskMHPerDay[i] = a.TaskMH[i] * a.TaskPctComplete[i] / days;
                    a.TaskCostPerDay[i] = a.TaskCost[i] * a.TaskPctComplete[i] / days;
                } else {
                    a.TaskDays[i] = 0;
                    a.TaskMHPerDay[i] = 0;
                    a.TaskCostPerDay[i] = 0;
                }
            }
            p.AppendToLastLine(UIT(uitComplete));
        }

        for (int c = cvBaseline; c <= cvTarget; ++c) {
            if (!Settings.Generate(c))
                continue;
            TzyCurve& cv = Curves[size_t(c)];
            // Both counts are inclusive of the end days. Example: start 100, finish 129 gives a
            // total of 30; a cut-off of 109 gives 10 to date, 90 gives 0 and 200 gives 30.
            cv.DurationTotal = cv.FinishDate - cv.StartDate + 1;
            cv.DurationToDate = std::max(0, std::min(cutOff - cv.StartDate + 1, cv.DurationTotal));
        }
    });
}

void TzyEngineCore::ProcessDates()
{
    StepFrame([&] {
        IProgress& p = progress();
        p.AddStep(UIT(uitProcessingDates));
        bool any = false;
        int first = 0;
        int last = 0;
        for (int c = cvBaseline; c <= cvTarget; ++c) {
            const TzyCurve& cv = Curves[size_t(c)];
            if (!Settings.Generate(c) || cv.ValidCount <= 0)
                continue;
            // The first curve counted seeds both ends; later ones only widen them.
            first = any ? std::min(first, cv.StartDate) : cv.StartDate;
            last = any ? std::max(last, cv.FinishDate) : cv.FinishDate;
            any = true;
        }
        if (!any)
            throw ZolError(NoValidItemsText(UIT(uitTasks)));
        // A mistyped year (9999 for 2024) would ask for a table of millions of
        // days; refuse it before anything is allocated.
        const long long span = (long long)last - first + 1;
        if (span > kMaxProjectDays)
            throw ZolError(zyRunText::Paragraphs(
                {Utils::Format(QStringLiteral("The Tasks' dates span %d days, from %s to %s."),
                               {span, DateText(first), DateText(last)}),
                 Utils::Format(QStringLiteral("A project may span at most %d days (100 years)."), {kMaxProjectDays}),
                 Utils::Format(QStringLiteral("Please check the Start and Finish Dates in the %s."),
                               {Settings.DataFileLabel}),
                 zyRunText::Labelled(Settings.DataFileLabel, Settings.DataFileName)}));

        Days.ProjectStart = first;
        Days.ProjectFinish = last;
        Days.DayCount = int(span);
        // Entry 0 stays unused; day d holds first + d - 1, so with first 45000 and a span of 3 the
        // dates are 45000, 45001 and 45002.
        Days.DayDates.assign(size_t(span) + 1, 0);
        for (int d = 1; d <= Days.DayCount; ++d)
            Days.DayDates[size_t(d)] = first + d - 1;
        // Each of the series is zeroed to the same length as DayDates.
        for (auto& s : Days.DaySeries)
            s.assign(size_t(span) + 1, 0.0);
        p.AppendToLastLine(UIT(uitComplete));
    });
}
