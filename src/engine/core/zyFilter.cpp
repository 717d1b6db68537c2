/*
 * Decides for each task whether it passes the definition's filter and counts those that fail. Each
 * row's value and the task's column text are compared after ASCII upper-casing, through
 * FilterCondition, with rows grouped by their And/Or flags. Tasks that pass and are not blank get
 * the valid flag of every generated curve. CheckShape is called first, so the per-task arrays and
 * FilterVals must already match TaskCount and the filter rows. When no task passes, the step
 * throws with the file, worksheet and filter details.
 */
#include "zyEngineCore.h"

#include "Format.h"
#include "Progress.h"
#include "Utils.h"
#include "zyUIL.h"

namespace {
constexpr int uitFiltering = 320;
constexpr int uitNoTaskInFilter = 1120;
constexpr int uitFilterDetails = 1026;
constexpr int uitCheckFilter = 1121;
} // namespace

// Every comparison is on text, in code-unit order, so "10" sorts before "9".
bool TzyEngineCore::FilterCondition(int op, const QString& C, const QString& V)
{
    switch (op) {
    case FilterOp::foNotEquals:
        return C != V;
    case FilterOp::foLessThan:
        return C < V;
    case FilterOp::foLessThanOrEqual:
        return C <= V;
    case FilterOp::foGreaterThan:
        return C > V;
    case FilterOp::foGreaterThanOrEqual:
        return C >= V;
    case FilterOp::foIsBlank:
        return C.isEmpty();
    case FilterOp::foIsNotBlank:
        return !C.isEmpty();
    case FilterOp::foStartsWith:
        // A view shorter than V is returned whole and so never matches, while an empty V makes
        // StartsWith and EndsWith true for every C.
        return QStringView(C).left(V.size()) == V;
    case FilterOp::foNotStartsWith:
        return QStringView(C).left(V.size()) != V;
    case FilterOp::foEndsWith:
        return QStringView(C).right(V.size()) == V;
    case FilterOp::foNotEndsWith:
        return QStringView(C).right(V.size()) != V;
    case FilterOp::foContains:
        // An empty V makes Contains false and NotContains true, unlike StartsWith, where an empty
        // V matches.
        return !V.isEmpty() && C.contains(V);
    case FilterOp::foNotContains:
        return V.isEmpty() || !C.contains(V);
    case FilterOp::foEquals:
    default:
        // The definition's validation resets an unknown operator to Equals.
        return C == V;
    }
}

void TzyEngineCore::FilterTasks()
{
    StepFrame([&] {
        CheckShape();
        Tasks.TasksNotInFilter = 0;
        const int n = Tasks.TaskCount;
        // Every task starts as passing, so with the filter off all tasks, blank ones included,
        // count as in.
        Tasks.InFilter.assign(size_t(n) + 1, 1);
        if (!Settings.FilterEnabled)
            return;

        const auto& rows = Settings.FilterRows;
        std::vector<QString> values;
        values.reserve(rows.size());
        for (const auto& row : rows)
            values.push_back(Utils::AsciiUpper(row.TaskFldValue));

        TzyStepCounter counter(*this, uitFiltering, n);
        for (int t = 1; t <= n; ++t) {
            // A blank task is never tested and keeps its 1.
            if (!Tasks.TaskBlank[size_t(t)]) {
                // And binds tighter than Or: a group of And-joined rows is true
                // when all its rows are; the task passes when any group does.
                bool any = false;
                bool group = true;
                for (size_t r = 0; r < rows.size(); ++r) {
                    // A row whose AndFlag is false closes the group so far and opens a new one;
                    // row 0's flag is never read. Example: rows A, B (And), C (Or) pass when (A
                    // and B) or C holds.
                    if (r > 0 && !rows[r].AndFlag) {
                        any = any || group;
                        group = true;
                    }
                    // Once a group is false, its remaining rows are not evaluated.
                    if (group)
                        group = FilterCondition(rows[r].FilterOperator,
                                                Utils::AsciiUpper(Tasks.FilterVals[r][size_t(t)]), values[r]);
                }
                Tasks.InFilter[size_t(t)] = (any || group) ? 1 : 0;
            }
            counter.Tick(t);
        }
        counter.Finish();

        bool anyIn = false;
        for (int t = 1; t <= n; ++t) {
            if (!Tasks.InFilter[size_t(t)]) {
                ++Tasks.TasksNotInFilter;
                continue;
            }
            anyIn = true;
            // A blank task still counts as in, and sets anyIn, but gets no valid flags.
            if (Tasks.TaskBlank[size_t(t)])
                continue;
            for (int c = cvBaseline; c <= cvTarget; ++c)
                if (Settings.Generate(c))
                    Tasks.Valid(c)[size_t(t)] = 1;
        }
        // Tasks ignored earlier and tasks failing the filter are both subtracted from the total.
        Tasks.TasksProcessed = Tasks.TotalTasks - Tasks.TasksIgnored - Tasks.TasksNotInFilter;

        if (!anyIn) {
            const QString dataFile = Settings.DataFileLabel;
            throw ZolError(zyRunText::Paragraphs({Utils::Format(UIT(uitNoTaskInFilter), {dataFile}),
                                                  zyRunText::Labelled(dataFile, Settings.DataFileName),
                                                  zyRunText::Labelled(Settings.TaskWSLabel, Settings.TaskWSName),
                                                  Utils::Format(UIT(uitFilterDetails), {Settings.FilterDetails}),
                                                  Utils::Format(UIT(uitCheckFilter), {dataFile})}));
        }
    });
}
