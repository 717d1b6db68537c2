#pragma once
// What the tests that drive a whole run on the in-memory spreadsheet server
// set up alike: the main form's globals in a fixed look (see FormsTestKit),
// the spreadsheet program registered as installed, the report layouts; a
// server holding the template the run fills, and the definition of a run
// over one of its schedules (MakeFakeSchedule).
#include "FakeSchedule.h"
#include "FakeXL.h"
#include "FormsTestKit.h"
#include "MachineKeys.h"
#include "RF_CD_Consts.h"
#include "RF_PS_Consts.h"
#include "zyProcess.h"
#include "zyRF.h"
#include "zyRH.h"
#include "zySD.h"
#include "zyXL.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FakeRunEnv {

inline const QString kTemplate = QStringLiteral("/data/template.xlsx");

// Made in initTestCase and ended in cleanupTestCase, after whatever the test
// made on it; a test makes the run's engine (Process) where it needs one, and
// this ends it with the server's link (XL).
class Fixture {
public:
    Fixture()
    {
        formskit::FixLook();
        m_globals = std::make_unique<formskit::Globals>();
        m_keys.set(platform::RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(),
                   QStringLiteral("Excel.Application.15"));
        platform::setMachineKeys(&m_keys);
        RHs_PS = std::make_unique<TzyRHs>();
        RFs_PS = std::make_unique<TzyRFs>();
        RHs_CD = std::make_unique<TzyRHs>();
        RFs_CD = std::make_unique<TzyRFs>();
        RF_PS_Consts::LoadRHs(*RHs_PS);
        RF_PS_Consts::LoadRFs(*RFs_PS);
        RF_CD_Consts::LoadRHs(*RHs_CD);
        RF_CD_Consts::LoadRFs(*RFs_CD);
    }
    ~Fixture()
    {
        Process.reset();
        XL.reset();
        platform::setMachineKeys(nullptr);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

private:
    platform::MachineKeyTable m_keys;
    std::unique_ptr<formskit::Globals> m_globals;
};

// A fresh server holding the template, installed as the one the program
// drives, and the program's link to it (XL) made anew; a test adds its
// schedules.
inline std::shared_ptr<FakeOffice> FreshOffice()
{
    auto office = std::make_shared<FakeOffice>();
    office->install();
    FakeWorkbook& tf = office->addWorkbook(kTemplate);
    tf.addSheet(QStringLiteral("Project Summary"));
    tf.addSheet(QStringLiteral("Chart Data")).text(QStringLiteral("A7"), QStringLiteral("Date"));
    XL = std::make_unique<TzyXL>();
    return office;
}

// The active definition: a run over the schedule `dsf` (its Tasks sheet, as
// MakeFakeSchedule writes it) into the template, saved as `of`, Baseline and
// Actual with both graphs, cut off `cutOffDays` days after the schedule's
// first Baseline start.
inline void Define(const QString& dsf, const QString& of, int cutOffDays)
{
    TzySD& sd = SDs->getItems(SDs->ActiveSD());
    sd.SCF.SetDataSourceFile(dsf);
    sd.SCF.SetTaskWS(QStringLiteral("Tasks"));
    sd.SCF.SetTaskHeaderRow(1);
    sd.SCF.SetTemplateFile(kTemplate);
    sd.SCF.SetProjectSummaryWS(QStringLiteral("Project Summary"));
    sd.SCF.SetChartDataWS(QStringLiteral("Chart Data"));
    sd.SCF.SetOutputFile(of);
    sd.SCO.GenerateBL = sd.SCO.GenerateACT = true;
    sd.SCO.GenerateTGT = false;
    sd.SCO.GraphMH = sd.SCO.GraphCost = true;
    sd.SCO.SetCutOffDate(kFakeScheduleStart + cutOffDays);
    const QStringList cols{"B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int m = 1; m <= 9; ++m)
        sd.DSM.getItems(m).SetTaskFld(cols[m - 1]);
    sd.DSM.SetRequired(true, true, false, true, true);
}

} // namespace FakeRunEnv
