/*
 * Reads one definition into the plain run definition the run frame works from, and writes the
 * run's moved Cut Off Date back to it. The compile-time check beside it keeps the definition's
 * filter operator codes and the calculation's equal, since each filter row carries its operator as
 * a bare number.
 */
#include "zyProcessDef.h"

#include "zyPSData.h"
#include "zyRunData.h"
#include "zySD.h"

#include <iterator>
#include <utility>

namespace {
// The definition and the calculation name the filter operators apart, and a
// row's code crosses between them as a number: each code must mean the same
// operator on both sides, and every operator must be paired.
constexpr std::pair<FilterOperator, FilterOp::TzyFilterOp> kSameOperator[] = {
    {foEquals, FilterOp::foEquals},
    {foDoesNotEqual, FilterOp::foNotEquals},
    {foIsLessThan, FilterOp::foLessThan},
    {foIsLessThanOrEqualTo, FilterOp::foLessThanOrEqual},
    {foIsGreaterThan, FilterOp::foGreaterThan},
    {foIsGreaterThanOrEqualTo, FilterOp::foGreaterThanOrEqual},
    {foIsBlank, FilterOp::foIsBlank},
    {foIsNotBlank, FilterOp::foIsNotBlank},
    {foStartsWith, FilterOp::foStartsWith},
    {foDoesNotStartWith, FilterOp::foNotStartsWith},
    {foEndsWith, FilterOp::foEndsWith},
    {foDoesNotEndWith, FilterOp::foNotEndsWith},
    {foContains, FilterOp::foContains},
    {foDoesNotContain, FilterOp::foNotContains},
};

// True only when the table pairs exactly FilterOperatorCount operators, the calculation's last
// operator is the count less one, and entry i holds code i on both sides; a code converted to
// either enum then names the same operator.
constexpr bool OperatorCodesAgree()
{
    if (std::size(kSameOperator) != size_t(FilterOperatorCount)
        || FilterOp::foNotContains + 1 != FilterOperatorCount)
        return false;
    for (size_t i = 0; i < std::size(kSameOperator); ++i)
        if (int(kSameOperator[i].first) != int(i) || int(kSameOperator[i].second) != int(i))
            return false;
    return true;
}
// A mismatch stops the build rather than changing what a filter row selects.
static_assert(OperatorCodesAgree(), "a filter operator's code differs between the definition and the calculation");
} // namespace

namespace zyProcessDef {

TzyRunDef Read(int sdIndex)
{
    TzySD& sd = SDs->getItems(sdIndex);
    TzyRunDef d;
    d.CutOffDate = sd.SCO.CutOffDate;
    d.GenerateBL = sd.SCO.GenerateBL;
    d.GenerateACT = sd.SCO.GenerateACT;
    d.GenerateTGT = sd.SCO.GenerateTGT;
    d.GraphMH = sd.SCO.GraphMH;
    d.GraphCost = sd.SCO.GraphCost;

    d.DSFName = sd.SCF.GetDataSourceFile();
    d.DSFPassword = sd.SCF.GetDataSourceFileOpenPassword();
    d.TaskWSName = sd.SCF.TaskWS;
    d.TaskHeaderRow = sd.SCF.TaskHeaderRow;
    d.TFName = sd.SCF.GetTemplateFile();
    d.TFPassword = sd.SCF.GetTemplateFileOpenPassword();
    d.PSWSName = sd.SCF.ProjectSummaryWS;
    d.CDWSName = sd.SCF.ChartDataWS;
    d.OFName = sd.SCF.GetOutputFile();
    d.OFFolder = sd.SCF.GetOutputFolder();
    d.ChartDataFirstRow = TzySCF::GetChartDataFirstRow();

    // Which items are read follows the options of this run.
    sd.DSM.SetRequired(d.GenerateBL, d.GenerateACT, d.GenerateTGT, d.GraphMH, d.GraphCost);
    // The map's items are 1-based and the arrays 0-based; at most DSM_Count items are copied, and
    // when the map holds fewer, the rest keep the values of a fresh TzyRunDef.
    for (int i = 1; i <= DSM_Count && i <= sd.DSM.Count(); ++i) {
        d.MapRequired[size_t(i - 1)] = sd.DSM.getItems(i).Required;
        d.MapTaskFld[size_t(i - 1)] = sd.DSM.getItems(i).GetTaskFld();
    }

    d.FilterEnabled = sd.DSF.Enabled();
    for (int r = 1; r <= sd.DSF.Count(); ++r) {
        const TzyDSFx& row = sd.DSF.getItems(r);
        // The operator goes in as its number, whose meaning the check above keeps.
        d.FilterRows.push_back({row.GetTaskFld(), row.AndFlag, int(row.FilterOperator), row.TaskFldValue});
    }
    d.FilterDetails = sd.DSF.GetFilterDetails();

    d.ProjectTitle = sd.PD.GetProjectTitle();
    d.ProjectNumber = sd.PD.GetProjectNumber();
    d.ProjectClient = sd.PD.GetProjectClient();
    return d;
}

// Called through the run's cutOffDateMoved hook when the calculation moves the date.
void WriteCutOffDate(int sdIndex, int day)
{
    SDs->getItems(sdIndex).SCO.SetCutOffDate(day);
}

void SetSummaryTexts(TzyPSResults& r, int sdIndex)
{
    zyPSData::SetDefinitionTexts(r, SDs->getItems(sdIndex));
}

} // namespace zyProcessDef
