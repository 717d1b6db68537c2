// A whole Process run on the in-memory spreadsheet server: the step plan and
// its count, the template writing, the output checks and their questions,
// a cancel at every step, and the failures with their dialog lines.
#include "FakeXL.h"
#include "MachineKeys.h"
#include "Progress.h"
#include "RF_PS_Consts.h"
#include "StdDlg.h"
#include "Utils.h"
#include "tst_process_fixture.h"
#include "zyAD.h"
#include "zyEngineCore.h"
#include "zyProcess.h"
#include "zyRF.h"
#include "zyRH.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyXL.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDSF = QStringLiteral("/data/plan.xlsx");
const QString kTF = QStringLiteral("/data/template.xlsx");
// A spreadsheet day number that every date in the test is built from: task i starts at kBase + 3 *
// i, and the template's block rows hold kBase + row.
constexpr int kBase = 45292; // 2024-01-01

// n tasks, three days apart, ten days long; Actual a little late; odd tasks
// in the North. Task 3's Baseline hours are a text; row n + 2 is empty and
// row n + 3 holds only a name: both are blank tasks.
void MakeSchedule(FakeSheet& ws, int n, int spanDays = 10)
{
    // Eleven heading texts, one per column A..K, in the order the map reads them.
    const QStringList head{"Task", "BL Start", "BL Finish", "BL MH", "BL Cost", "Start", "Finish",
                           "MH", "Cost", "% Complete", "Area"};
    // The column letter comes from 'A' + c, which works only up to 26 columns; the eleven headings
    // fill A..K.
    for (int c = 0; c < head.size(); ++c)
        ws.text(QString(QChar(u'A' + c)) + u'1', head[c]);
    for (int i = 0; i < n; ++i) {
        // Row 1 holds the headings, so task i + 1 sits in row i + 2 (Task 1 in row 2).
        const QString r = QString::number(i + 2);
        const int bs = kBase + 3 * i;
        ws.text("A" + r, QStringLiteral("Task %1").arg(i + 1));
        // The finish is inclusive, spanDays - 1 after the start: a ten-day task starting at kBase
        // ends at kBase + 9, and a span of 1 gives start and finish on one day.
        ws.num("B" + r, bs).num("C" + r, bs + spanDays - 1);
        // Task 3's Baseline hours are text with a thousands separator; extractionKeepsTypes
        // expects this cell kept as Text that still converts to 1250.5.
        if (i == 2)
            ws.text("D" + r, QStringLiteral("1,250.5"));
        else
            ws.num("D" + r, 10.0 * (i + 1));
        ws.num("E" + r, 100.0 * (i + 1));
        // Actual start slips by i % 3 days and finish by i % 4, so for i = 5 the start moves 2
        // days and the finish 1 day; for i = 0 nothing moves.
        ws.num("F" + r, bs + i % 3).num("G" + r, bs + spanDays - 1 + i % 4);
        ws.num("H" + r, 12.0 * (i + 1)).num("I" + r, 110.0 * (i + 1));
        // The first n / 2 tasks are done and the rest half done, stored as a fraction with its
        // shown text: for n = 6, tasks 1 to 3 read 1.0 and tasks 4 to 6 read 0.5.
        ws.num("J" + r, i < n / 2 ? 1.0 : 0.5).shown("J" + r, i < n / 2 ? "100%" : "50%");
        // Odd i means even-numbered tasks are North: i = 1 is Task 2, which the extraction test
        // reads as "North" at index 2.
        ws.text("K" + r, i % 2 ? QStringLiteral("North") : QStringLiteral("South"));
    }
    // Row n + 2 is never written, so it stays empty; row n + 3 gets a name only. With n = 6 these
    // are rows 8 and 9, tasks 7 and 8.
    ws.text("A" + QString::number(n + 3), QStringLiteral("Milestone without data"));
}

// The template: both worksheets, the Chart Data block holding rows 8..20.
void MakeTemplate(FakeWorkbook& wb, int lastBlockRow = 20, bool ps = true, bool cd = true)
{
    // Passing false leaves that worksheet out of the template entirely.
    if (ps)
        wb.addSheet(QStringLiteral("Project Summary")).text("A1", QStringLiteral("old title"));
    if (cd) {
        // The Chart Data block starts at row 8 under a "Date" heading in A7; each row holds a date
        // of kBase + row in column A and 1 in column B.
        FakeSheet& ws = wb.addSheet(QStringLiteral("Chart Data"));
        ws.text("A7", QStringLiteral("Date"));
        for (int r = 8; r <= lastBlockRow; ++r)
            ws.num("A" + QString::number(r), kBase + r).num("B" + QString::number(r), 1);
    }
}

// Keeps only the numbered step lines: a trimmed line must begin with '[' but lines beginning "[-"
// are dropped, so the count can be compared with the plan's step count.
QStringList Numbered(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.trimmed().startsWith(u'[') && !l.trimmed().startsWith(QLatin1String("[-")))
            out << l;
    return out;
}

} // namespace

// Each test builds a fresh server, workbooks and Process through fresh(); the dialog recorder and
// progress form are installed once and reset per run.
class TstProcessRun : public QObject {
    Q_OBJECT

    platform::MachineKeyTable keys;
    // Replaced on every fresh(); its call log and file map are what the tests inspect.
    std::shared_ptr<FakeOffice> office;
    // Records every dialog request in seen and answers questions from the answers queue in order.
    pfx::Recorder dlg;
    // Cancels when it reaches step cancelAt; -1 means it never cancels.
    pfx::CancellingProgress progress;
    // Every Output File and link lives under this folder, which fresh() empties.
    QTemporaryDir tmp;
    QString of;
    // The definition handle the run is given; fresh() and outputIsASource replace it.
    int sd = 0;

    // Order matters: the office is installed before XL is created, both workbooks exist before the
    // definition names them, and the output folder is remade before the definition points into it.
    void fresh(const pfx::Options& o = {}, int tasks = 12, int spanDays = 10)
    {
        office = std::make_shared<FakeOffice>();
        office->install();
        // Rebuilt for each run, after the new office is installed.
        XL = std::make_unique<TzyXL>();
        MakeSchedule(office->addWorkbook(kDSF).addSheet(QStringLiteral("Tasks")), tasks, spanDays);
        MakeTemplate(office->addWorkbook(kTF));
        of = tmp.path() + QStringLiteral("/out/Harbour.xlsx");
        // removeRecursively deletes the temporary folder itself, links and leftover outputs
        // included, so the next line recreates it along with out.
        QDir(tmp.path()).removeRecursively();
        QDir().mkpath(tmp.path() + QStringLiteral("/out"));
        pfx::Options opt = o;
        // A zero cut-off means use the default, the middle of the task starts: with 12 tasks, 3 *
        // 12 / 2 is 18 in integer arithmetic, giving kBase + 18.25.
        if (opt.cutOff == 0)
            opt.cutOff = kBase + 3 * tasks / 2 + 0.25;
        sd = pfx::MakeDefinition({kDSF, kTF, of}, opt);
        // Reset between rows, since later tests change prompt settings through it and read them
        // back.
        UP->Reset();
        dlg.seen.clear();
        dlg.answers.clear();
        // No cancel and zeroed counters, so shows and closes count this run alone.
        progress.cancelAt = -1;
        progress.shows = progress.closes = 0;
        progress.ResetProgress();
        progress.SetCancelled(false);
        Process = std::make_unique<TzyProcess>();
        // The lambdas read the global Process each time they are called, so they follow the
        // Process made on the line above.
        Progress::setFormatSources([] { return Process->StepFmt; }, [] { return Process->NoStepFmt; });
    }

    // Looks up the saved Output File in the server's file map and dereferences the sheet, so it is
    // only meaningful after a successful save.
    FakeSheet& outSheet(const QString& name) { return *office->files[of].sheet(name); }
    // Matches the operation name followed by '(' so that one name does not match a longer one
    // sharing its prefix.
    QStringList opCalls(const QString& op) const
    {
        QStringList out;
        for (const QString& c : office->calls)
            if (c.startsWith(op + u'('))
                out << c;
        return out;
    }
    // After a finished run: server stopped, nothing but the Output File left open, at most one
    // backend alive, the form hidden and the cancel flag clear.
    void expectClean()
    {
        QVERIFY(!office->running);
        QVERIFY(office->openFile.isEmpty() || office->openFile == of);
        QCOMPARE(office->backendsAlive <= 1, true);
        QVERIFY(!progress.visible());
        QVERIFY(!progress.Cancelled());
    }

private slots:
    void initTestCase()
    {
        // The harness routes dialogs to dlg and progress to progress for every test in the class.
        pfx::InstallRunHarness(progress, dlg);
        pfx::InstallFakeMachine(keys);
        QVERIFY(tmp.isValid());
    }
    void cleanupTestCase()
    {
        pfx::RemoveRunHarness();
    }

    // Every combination of curves, quantities and filter: the plan's count is
    // the number of numbered lines the run writes, each closed "Complete.".
    void stepPlan_data()
    {
        // Bits 0 to 2 pick the Baseline, Actual and Target curves, bits 3 and 4 the man-hour and
        // cost quantities, bit 5 the filter.
        QTest::addColumn<int>("flags"); // bl act tgt mh cost filter as bits
        QTest::addColumn<int>("expected"); // -1: only compare with the lines
        // Curves run 1..7 and quantities 1..3, so each row has at least one of each: 7 * 3 * 2 =
        // 42 rows.
        for (int curves = 1; curves < 8; ++curves)
            for (int q = 1; q < 4; ++q)
                for (int f = 0; f < 2; ++f) {
                    // Example: curves 5 (Baseline and Target), q 2 (cost only), f 1 gives 5 | 16 |
                    // 32 = 53.
                    const int flags = curves | (q << 3) | (f << 5);
                    int expected = -1;
                    // Two rows carry known counts: Baseline with man-hours alone gives 40 steps,
                    // and all three curves with both quantities and the filter (63) gives 85; the
                    // rest only match their own lines.
                    if (flags == (1 | 8))
                        expected = 40;
                    else if (flags == (7 | 24 | 32))
                        expected = 85;
                    QTest::addRow("c%d q%d f%d", curves, q, f) << flags << expected;
                }
    }
    void stepPlan()
    {
        QFETCH(int, flags);
        QFETCH(int, expected);
        pfx::Options o;
        o.bl = flags & 1;
        o.act = flags & 2;
        o.tgt = flags & 4;
        o.mh = flags & 8;
        o.cost = flags & 16;
        o.filter = flags & 32;
        fresh(o);
        // On failure the message lists the dialog ids that came up.
        QVERIFY2(Process->Process(sd), qPrintable(dlg.ids().join(',')));
        QVERIFY(dlg.seen.isEmpty());
        // The planned step count must equal the numbered lines written, so every planned step was
        // reported once.
        const int n = progress.totalSteps();
        if (expected > 0)
            QCOMPARE(n, expected);
        const QStringList lines = Numbered(progress.lines());
        QCOMPARE(int(lines.size()), n);
        // Step numbers are zero-padded to the width of the total: 40 steps give "[01]" up to
        // "[40]".
        const int width = n < 10 ? 1 : n < 100 ? 2 : 3;
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].trimmed().startsWith(QStringLiteral("[%1]").arg(i + 1, width, 10, QChar(u'0'))),
                     qPrintable(lines[i]));
            QVERIFY2(lines[i].trimmed().endsWith(QStringLiteral("Complete.")), qPrintable(lines[i]));
        }
        QCOMPARE(progress.caption(), QStringLiteral(" Tarvo ZOL Lumo: Processing ZOL Definition "));
        expectClean();
    }

    // With the filter on, the first 14 lines are fixed; the tail is checked from the end, since
    // the curve steps between depend on the options.
    void stepLinesOfTheFrame()
    {
        pfx::Options o;
        o.filter = true;
        fresh(o);
        QVERIFY(Process->Process(sd));
        const QStringList l = Numbered(progress.lines());
        const QStringList head{
            "[01] Opening LibreOffice... Complete.",
            "[02] Opening the Data Source File... Complete.",
            "[03] Verifying the Task Worksheet exists... Complete.",
            "[04] Closing the Data Source File... Complete.",
            "[05] Opening the Template File... Complete.",
            "[06] Verifying the Project Summary Worksheet exists... Complete.",
            "[07] Verifying the Chart Data Worksheet exists... Complete.",
            "[08] Closing the Template File... Complete.",
            "[09] Opening the Data Source File... Complete.",
            "[10] Initialising the Task Worksheet... Complete.",
            "[11] Extracting Data Source Map Task Field Values: 9 of 9... Complete.",
            "[12] Extracting Data Source Filter Task Field Values: 1 of 1... Complete.",
            "[13] Closing the Data Source File... Complete.",
            "[14] Closing LibreOffice... Complete.",
        };
        for (int i = 0; i < head.size(); ++i)
            QCOMPARE(l[i].trimmed(), head[i]);
        // The tail is matched with endsWith plus a trailing space, so each line's own number,
        // which depends on how many curve steps came before, is not compared.
        const int n = int(l.size());
        const QStringList tail{
            "Opening LibreOffice... Complete.",
            "Opening the Template File... Complete.",
            "Initialising the Project Summary Worksheet... Complete.",
            "Inserting Data in the Project Summary Worksheet... Complete.",
            "Formatting the Project Summary Worksheet... Complete.",
            "Initialising the Chart Data Worksheet... Complete.",
            "Clearing the Chart Data Worksheet... Complete.",
            "Inserting Data in the Chart Data Worksheet... Complete.",
            "Formatting the Chart Data Worksheet... Complete.",
            "Saving the Template File as the Output File... Complete.",
            "Closing the Output File... Complete.",
            "Closing LibreOffice... Complete.",
        };
        for (int i = 0; i < tail.size(); ++i)
            QVERIFY2(l[n - tail.size() + i].endsWith(tail[i] + u' '), qPrintable(l[n - tail.size() + i]));
        // Both workbooks opened read-only, never saved over.
        for (const QString& c : opCalls(QStringLiteral("openWorkbook")))
            QVERIFY2(c.endsWith(QStringLiteral(", ro)")), qPrintable(c));
        // The single save is the template written out as the Output File in xlsx.
        QCOMPARE(opCalls(QStringLiteral("saveAs")), QStringList{"saveAs(" + of + ", xlsx)"});
        QVERIFY(!opCalls(QStringLiteral("closeWorkbook")).join(',').contains(QStringLiteral("(save)")));
        // The server starts twice: once for reading the Data Source File, once for writing the
        // template.
        QCOMPARE(office->count(QStringLiteral("start")), 2);
    }

    // Typed cells kept; the filter column read as displayed texts; the blank
    // row counted invalid for each curve.
    void extractionKeepsTypes()
    {
        pfx::Options o;
        o.filter = true;
        o.tgt = true;
        // Six tasks plus the empty row and the name-only row give the eight tasks checked below.
        fresh(o, 6);
        // Init, StartExcel and ExtractData run the extraction alone, without the template steps
        // that Process would go on to.
        Process->Init(sd);
        XL->StartExcel(false);
        Process->ExtractData();
        const auto& t = Process->Core().Tasks;
        QCOMPARE(t.TaskCount, 8);
        QCOMPARE(t.TotalTasks, 8);
        // Task arrays count from 1, and each task keeps its worksheet row: task 1 at row 2, task 8
        // at row 9.
        QCOMPARE(t.TaskRow[1], 2);
        QCOMPARE(t.TaskRow[8], 9);
        // A number cell stays a Number with its raw value, not a formatted text.
        QCOMPARE(int(t.BLStartText[1].kind), int(TzyCell::Number));
        QCOMPARE(t.BLStartText[1].number, double(kBase));
        QCOMPARE(int(t.BLMH[3].kind), int(TzyCell::Text));
        QCOMPARE(t.BLMH[3].ToNumber(), 1250.5);
        // Task 2 is i = 1, so its Baseline hours are 10.0 * 2.
        QCOMPARE(t.BLMH[2].ToNumber(), 20.0);
        QCOMPARE(t.PctComplete[1].ToNumber(), 1.0);
        QCOMPARE(t.PctComplete[6].ToNumber(), 0.5);
        QCOMPARE(t.FilterVals.size(), size_t(1));
        // The filter column comes back as one vector of shown texts per filter field, indexed by
        // task; task 7, the empty row, has an empty text.
        QCOMPARE(t.FilterVals[0][2], QStringLiteral("North"));
        QCOMPARE(t.FilterVals[0][7], QString());
        QVERIFY(t.TaskBlank[7]);
        QVERIFY(t.TaskBlank[8]);
        QVERIFY(!t.TaskBlank[6]);
        // Both blank tasks count as invalid on each of the three curves.
        QCOMPARE(Process->Core().BL().InvalidCount, 2);
        QCOMPARE(Process->Core().ACT().InvalidCount, 2);
        QCOMPARE(Process->Core().TGT().InvalidCount, 2);
        QVERIFY(!office->running);
        // One request per column: nine map columns, one filter column.
        QCOMPARE(office->count(QStringLiteral("readRawColumn")), 9);
        QCOMPARE(office->count(QStringLiteral("readDisplayColumn")), 1);
        Process->ClearData();
    }

    void templateWriting()
    {
        // Twelve tasks with the default options.
        fresh();
        QVERIFY(Process->Process(sd));
        // Rows 9..19 deleted, the block grown between its two rows with rows
        // of its first row's formats, then the old last row deleted.
        const QStringList del = opCalls(QStringLiteral("deleteRows"));
        QCOMPARE(del.size(), 2);
        // The first delete leaves only the template block's first row 8 and its old last row,
        // which moves up to row 9.
        QCOMPARE(del.first(), QStringLiteral("deleteRows(9, 19)"));
        const QStringList ins = opCalls(QStringLiteral("insertRows"));
        QCOMPARE(ins.size(), 1);
        const QStringList writes = opCalls(QStringLiteral("writeColumn"));
        // One write per Chart Data column, A through AK.
        QCOMPARE(writes.size(), 37);
        FakeSheet& cd = outSheet(QStringLiteral("Chart Data"));
        int days = 0;
        // Counts the unbroken run of daily dates from A8; each row must hold kBase + its offset.
        while (cd.value(8 + days, 1).kind == XLCell::Number && cd.value(8 + days, 1).number == kBase + days)
            ++days;
        QVERIFY(days > 40);
        // New rows go in between rows 8 and 9, filling rows 9..days + 7; the old last row moves to
        // days + 8. With 46 days: insertRows(9, 53) and then deleteRows(54, 54).
        QCOMPARE(ins.first(), QStringLiteral("insertRows(9, %1)").arg(days + 7));
        QCOMPARE(del.last(), QStringLiteral("deleteRows(%1, %1)").arg(days + 8));
        // After that delete nothing is left one row past the block.
        QCOMPARE(cd.value(8 + days, 1).kind, XLCell::Empty);
        // Each column written once over exactly the block; zeros are empty cells.
        for (int s = 0; s < 37; ++s) {
            // Strips the 12 characters "writeColumn(" and the closing ')', leaving the column
            // letter, the first row, the last row and then one value per row.
            const QStringList args = writes[s].mid(12, writes[s].size() - 13).split(QStringLiteral(", "));
            // The s-th write goes to column s + 1, so the writes run left to right.
            QCOMPARE(args.value(0), XL->ColNoToColLetters(s + 1));
            QCOMPARE(args.value(1), QStringLiteral("8"));
            QCOMPARE(args.value(2), QString::number(7 + days));
            QCOMPARE(int(args.size()), 3 + days);
            // Zero values are written as empty cells and no value is quoted text.
            for (int d = 3; d < args.size(); ++d)
                QVERIFY2(args[d] != QStringLiteral("0") && !args[d].startsWith(u'"'), qPrintable(writes[s]));
        }
        // Baseline man-hour S curve (column C... by the series index) reaches the total.
        bool anyEmpty = false;
        for (int d = 0; d < days; ++d)
            anyEmpty |= cd.value(8 + d, 37).kind == XLCell::Empty;
        QVERIFY(anyEmpty); // a Target column with Target not generated stays empty
        // The head: dates as numbers, the chart points, the title literal.
        QCOMPARE(cd.value("I4").number, double(int(pfx::CutOffDate(sd))));
        QCOMPARE(cd.value("J5").number, 1.0);
        QCOMPARE(cd.value("J4").number, 0.0);
        QCOMPARE(int(cd.value("J1").kind), int(XLCell::Number));
        // The title is written as a literal text that begins with '=', not as a formula.
        QCOMPARE(cd.value("B3").text, QStringLiteral("=Harbour Wall Extension"));
        QCOMPARE(cd.value("A1").text, QStringLiteral("Tarvo ZOL Lumo: Curvewright"));
        // The Project Summary holds every field as the run computed it.
        FakeSheet& ps = outSheet(QStringLiteral("Project Summary"));
        // The first heading item's text sits at its own cell reference.
        QCOMPARE(ps.value(RHs_PS->getItems(1).CellRef()).text, RHs_PS->getItems(1).Text());
        // Each field's cell is checked by its state first, then by its data type; dates fall to
        // the last branch and compare as numbers.
        for (int i = 1; i <= RFs_PS->Count(); ++i) {
            const TzyRF& rf = RFs_PS->getItems(i);
            const XLCell c = ps.value(rf.CellRef());
            if (rf.ValueState() == zyRpt::vsNoData)
                QCOMPARE(c.text, QStringLiteral("No Data"));
            else if (rf.ValueState() == zyRpt::vsNA)
                QCOMPARE(c.text, QStringLiteral("N/A"));
            else if (rf.DataType() == zyRpt::dtText)
                QCOMPARE(c.text, rf.StrValue());
            else if (rf.DataType() == zyRpt::dtInteger)
                QCOMPARE(c.number, double(rf.IntValue()));
            else if (rf.DataType() == zyRpt::dtNumber)
                QCOMPARE(c.number, rf.FloatValue());
            else
                QCOMPARE(c.number, rf.DateValue());
        }
        // Colours: "No Data" red on silver, "N/A" on silver, invalid tasks in
        // red; the block cleared black on white before the values went in.
        const QStringList fonts = opCalls(QStringLiteral("setFontColor"));
        const QStringList fills = opCalls(QStringLiteral("setInteriorColor"));
        int na = 0;
        for (int i = 1; i <= RFs_PS->Count(); ++i) {
            const TzyRF& rf = RFs_PS->getItems(i);
            // The colour is formatted in decimal through arg(int), the form in which the logged
            // calls are compared.
            const QString fill = QStringLiteral("setInteriorColor(%1, %2)").arg(rf.CellRef()).arg(0xC0C0C0);
            const QString red = QStringLiteral("setFontColor(%1, 255)").arg(rf.CellRef());
            // A "No Data" field gets both the fill and the 255 font colour; an "N/A" field the
            // fill but not that font colour.
            if (rf.ValueState() == zyRpt::vsNoData) {
                QVERIFY2(fills.contains(fill) && fonts.contains(red), qPrintable(rf.CellRef()));
            } else if (rf.ValueState() == zyRpt::vsNA) {
                ++na;
                QVERIFY2(fills.contains(fill) && !fonts.contains(red), qPrintable(rf.CellRef()));
            }
        }
        QVERIFY(na > 0); // Target is not generated
        QVERIFY(fonts.contains(QStringLiteral("setFontColor(B12, 255)"))); // the blank row is invalid
        // The block as grown (the template's rows 8..20 made one row a day)
        // in one request each, however tall, and not a row beyond it.
        const QString block = QStringLiteral("A8:AK%1").arg(7 + days);
        QCOMPARE(opCalls(QStringLiteral("clearContents")), QStringList{"clearContents(" + block + ")"});
        QVERIFY(fonts.contains(QStringLiteral("setFontColor(%1, 0)").arg(block)));
        QVERIFY(fills.contains(QStringLiteral("setInteriorColor(%1, %2)").arg(block).arg(0xFFFFFF)));
        // The saved workbook opens on the Project Summary.
        const QStringList selects = opCalls(QStringLiteral("selectWorksheet"));
        // The last sheet selected before the save is the first one, so the saved workbook opens
        // there.
        QCOMPARE(selects.last(), QStringLiteral("selectWorksheet(1)"));
        // The sources are never saved (the in-memory server edits a loaded
        // workbook in place, so their cells cannot be compared here).
        QCOMPARE(opCalls(QStringLiteral("saveAs")), QStringList{"saveAs(" + of + ", xlsx)"});
        QVERIFY(!opCalls(QStringLiteral("closeWorkbook")).join(',').contains(QStringLiteral("(save)")));
    }

    // One-day and two-day projects keep the block's two rows: one row
    // inserted takes the place of the old last row.
    void shortProjects_data()
    {
        QTest::addColumn<int>("span");
        QTest::newRow("one day") << 1;
        QTest::newRow("two days") << 2;
    }
    void shortProjects()
    {
        QFETCH(int, span);
        pfx::Options o;
        o.act = false;
        // One task with Actual off; its single span decides whether the project covers one day or
        // two.
        fresh(o, 1, span);
        QVERIFY2(Process->Process(sd), qPrintable(dlg.ids().join(',')));
        // Only row 9 is added and the old last row, pushed to row 10, is deleted, so the block
        // keeps its two rows.
        QCOMPARE(opCalls(QStringLiteral("insertRows")), QStringList{"insertRows(9, 9)"});
        QVERIFY(opCalls(QStringLiteral("deleteRows")).contains(QStringLiteral("deleteRows(10, 10)")));
        FakeSheet& cd = outSheet(QStringLiteral("Chart Data"));
        QCOMPARE(cd.value("A8").number, double(kBase));
        const QDate today = QDate::currentDate();
        // The spreadsheet day number of the first of the current month, counted from the
        // spreadsheet's day zero.
        const double d0 = QDate(1899, 12, 30).daysTo(QDate(today.year(), today.month(), 1));
        // Two days fill A9 with the second task day; one day leaves A9 outside the written block,
        // holding the value the test expects from the current month.
        QCOMPARE(cd.value("A9").number, span == 2 ? double(kBase + 1) : d0 + 1);
        // With one day every column is written over row 8 alone; with two days no column is.
        for (const QString& w : opCalls(QStringLiteral("writeColumn")))
            QVERIFY2(w.contains(QStringLiteral(", 8, 8")) == (span == 1), qPrintable(w));
    }

    // A cancel at any step ends the run with "UP001": the heading, the cancel
    // lines, no details; the server ended, nothing saved.
    void cancelAtEveryStep()
    {
        fresh();
        // A first full run gives the step count n that the cancelling runs iterate over.
        QVERIFY(Process->Process(sd));
        const int n = progress.totalSteps();
        for (int k = 1; k <= n; ++k) {
            // Each cancel point gets a whole new setup, so no run inherits another's server, files
            // or dialogs.
            fresh();
            progress.cancelAt = k;
            const bool ok = Process->Process(sd);
            const QString tag = QStringLiteral("step %1 of %2").arg(k).arg(n);
            // A run that still succeeds is allowed only when the cancel falls on the very last
            // step.
            if (ok) {
                // Quitting the server has no cancel test: the run is done.
                QVERIFY2(k == n, qPrintable(tag));
                continue;
            }
            QCOMPARE(dlg.ids(), QStringList{"UP001"});
            const StdDlg::Request& r = dlg.seen.first();
            QCOMPARE(r.level, int(StdDlg::Warning));
            // The heading, a blank, the cancel text and a blank; no details line follows.
            QCOMPARE(r.lines, (QStringList{UIT(1110), QString(), UIT(1066), QString()}));
            QCOMPARE(r.buttons[2].caption, UIT(289));
            QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));
            QVERIFY2(!office->running, qPrintable(tag));
            QVERIFY2(!progress.visible(), qPrintable(tag));
            // The Output File is only ever the whole saved workbook.
            if (k < n - 2)
                QVERIFY2(!office->files.contains(of), qPrintable(tag));
        }
    }

    void failures_data()
    {
        QTest::addColumn<QString>("what");
        // Lines are compared after dropping blanks; "*" accepts any text at that place.
        QTest::addColumn<QStringList>("expectLines"); // after the heading; "*" = any non-empty
        QTest::addColumn<QString>("details");         // start of the details line, empty: none
        QTest::newRow("task worksheet missing")
            << "taskws" << QStringList{} << "Details: The Task Worksheet was not found in the Data Source File.";
        QTest::newRow("project summary missing")
            << "psws" << QStringList{}
            << "Details: The Project Summary Worksheet was not found in the Template File.";
        QTest::newRow("chart data missing")
            << "cdws" << QStringList{} << "Details: The Chart Data Worksheet was not found in the Template File.";
        QTest::newRow("data source missing")
            << "nodsf" << QStringList{"Unable to open the Data Source File.", "*"} << "Details: ";
        QTest::newRow("wrong password")
            << "password" << QStringList{"Unable to open the Data Source File.", "*"} << "Details: ";
        // A failed read gives a single reason line and no details.
        QTest::newRow("read fails")
            << "read" << QStringList{"*"} << "";
        QTest::newRow("save fails")
            << "save" << QStringList{"Unable to save the Template File as the Output File.", "*", "*"}
            << "Details: ";
        QTest::newRow("no tasks")
            << "notasks" << QStringList{} << "Details: The Task Worksheet does not contain any Tasks.";
    }
    void failures()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, expectLines);
        QFETCH(QString, details);
        pfx::Options o;
        // The definition names a worksheet the workbook lacks, or a password the workbook does not
        // use.
        if (what == "taskws")
            o.taskWS = QStringLiteral("Schedule");
        else if (what == "psws")
            o.psWS = QStringLiteral("Summary");
        else if (what == "cdws")
            o.cdWS = QStringLiteral("Charts");
        else if (what == "password")
            o.dsfPassword = QStringLiteral("guess");
        fresh(o);
        // Faults that need the server are set up after fresh(), since fresh() replaces the whole
        // server.
        if (what == "nodsf")
            office->files.remove(kDSF);
        else if (what == "password")
            office->files[kDSF].password = QStringLiteral("secret");
        else if (what == "read")
            office->fail(QStringLiteral("readRawColumn"));
        else if (what == "save")
            office->fail(QStringLiteral("saveAs"));
        else if (what == "notasks") {
            // Only the heading row is left, so the Task Worksheet exists but holds no tasks.
            FakeWorkbook& wb = office->files[kDSF];
            wb.sheets.clear();
            wb.addSheet(QStringLiteral("Tasks")).text("A1", QStringLiteral("Task"));
        }
        QVERIFY(!Process->Process(sd));
        QCOMPARE(dlg.ids(), QStringList{"UP002"});
        const QStringList lines = dlg.seen.first().lines;
        // Every failure dialog opens with the same heading and a blank line.
        QCOMPARE(lines.mid(0, 2), (QStringList{UIT(1110), QString()}));
        // The layer's lines (each followed by an empty one), then the details.
        QStringList filled = lines.mid(2);
        filled.removeAll(QString());
        if (!details.isEmpty())
            QVERIFY2(filled.takeLast().startsWith(details), qPrintable(lines.join('|')));
        QVERIFY2(filled.size() >= expectLines.size(), qPrintable(lines.join('|')));
        for (int i = 0; i < expectLines.size(); ++i)
            if (expectLines[i] != "*")
                QCOMPARE(filled[i], expectLines[i]);
        if (expectLines.isEmpty())
            QVERIFY2(filled.isEmpty(), qPrintable(lines.join('|')));
        QVERIFY(!office->running);
        // A failed run never leaves an Output File behind.
        QVERIFY(!office->files.contains(of));
        QVERIFY(!progress.visible());
        // A second run after the failure starts clean and succeeds.
        if (what == "read" || what == "save") {
            dlg.seen.clear();
            QVERIFY(Process->Process(sd));
            QVERIFY(office->files.contains(of));
        }
    }

    void missingSheetDetails()
    {
        pfx::Options o;
        o.taskWS = QStringLiteral("Schedule");
        fresh(o);
        QVERIFY(!Process->Process(sd));
        // Stopped after step 3 with the server ended.
        QCOMPARE(progress.currentStep(), 3);
        const QString d = dlg.seen.first().lines.last();
        // The details join their parts with blank lines written as \r\n\r\n.
        QCOMPARE(d, QStringLiteral("Details: The Task Worksheet was not found in the Data Source File.\r\n\r\n"
                                   "Task Worksheet: Schedule\r\n\r\nData Source File: ") + kDSF);
    }

    // The output checks before the progress form and their questions.
    void outputFolder_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("ok");
        // Yes makes the folder; a tick also turns the prompt off; No ends the run; with the prompt
        // off the folder is made without asking.
        QTest::newRow("yes") << true << int(StdDlg::mrYes) << false << true;
        QTest::newRow("yes, ticked") << true << int(StdDlg::mrYes) << true << true;
        QTest::newRow("no") << true << int(StdDlg::mrNo) << false << false;
        QTest::newRow("no question") << false << 0 << false << true;
    }
    void outputFolder()
    {
        QFETCH(bool, prompt);
        QFETCH(int, answer);
        QFETCH(bool, tick);
        QFETCH(bool, ok);
        fresh();
        // Two levels of folders that do not exist yet, so the run must create both.
        const QString folder = tmp.path() + QStringLiteral("/new/deeper/");
        of = folder + QStringLiteral("Harbour.xlsx");
        pfx::SetOutputFile(sd, of);
        UP->SetPromptOnCreateOFFolder(prompt);
        if (prompt)
            dlg.answers << StdDlg::Answer{answer, tick};
        QCOMPARE(Process->Process(sd), ok);
        // The folder exists afterwards exactly when the run succeeded.
        QCOMPARE(QFileInfo(folder).isDir(), ok);
        // The setting stays on unless it was on and the box was ticked.
        QCOMPARE(UP->PromptOnCreateOFFolder(), prompt && !tick);
        if (prompt) {
            const StdDlg::Request& q = dlg.seen.first();
            QCOMPARE(q.msgId, QStringLiteral("UP012"));
            QCOMPARE(q.level, int(StdDlg::Question));
            QCOMPARE(q.lines, (QStringList{"The following Output File Folder does not exist.", "", folder, "",
                                           "The Output File Folder must be created in order to create the Output File.",
                                           "", "Do you wish to create the Output File Folder?"}));
            QVERIFY(q.hasCheckBox);
            QCOMPARE(q.checkCaption, UIT(285));
            // The question shows no first button.
            QVERIFY(!q.buttons[0].visible);
        }
        if (!ok) {
            // A refused folder gives the question, then the failure dialog whose details repeat
            // the question's first lines.
            QCOMPARE(dlg.ids(), (QStringList{"UP012", "UP002"}));
            QCOMPARE(dlg.seen.last().lines.last(),
                     "Details: The following Output File Folder does not exist.\r\n\r\n" + folder +
                         "\r\n\r\nThe Output File Folder must be created in order to create the Output File.");
            // The folder check comes before the progress form is ever shown.
            QCOMPARE(progress.shows, 0);
        }
    }

    void existingOutput_data()
    {
        QTest::addColumn<QString>("state"); // "plain", "readonly", "locked"
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("details");
        QTest::newRow("overwrite yes") << "plain" << true << QList<int>{StdDlg::mrYes} << false
                                       << QStringList{"UP014"} << "";
        QTest::newRow("overwrite no") << "plain" << true << QList<int>{StdDlg::mrNo} << false
                                      << QStringList{"UP014", "UP002"}
                                      << "Details: The following Output File already exists.";
        QTest::newRow("overwrite no, ticked") << "plain" << true << QList<int>{StdDlg::mrNo} << true
                                              << QStringList{"UP014", "UP002"}
                                              << "Details: The following Output File already exists.";
        QTest::newRow("overwrite silently") << "plain" << false << QList<int>{} << false << QStringList{} << "";
        QTest::newRow("read-only") << "readonly" << true << QList<int>{} << false << QStringList{"UP002"}
                                   << "Details: The following Output File exists, and is read-only.";
        // A locked file asks again after Yes while the lock is still there; No ends the run with
        // UP002.
        QTest::newRow("open, no") << "locked" << true << QList<int>{StdDlg::mrYes, StdDlg::mrNo} << false
                                  << QStringList{"UP013", "UP013", "UP002"}
                                  << "Details: The following Output File already exists, and is open.";
    }
    void existingOutput()
    {
        QFETCH(QString, state);
        QFETCH(bool, prompt);
        QFETCH(QList<int>, answers);
        QFETCH(bool, tick);
        QFETCH(QStringList, ids);
        QFETCH(QString, details);
        fresh();
        // An existing Output File with some bytes in it, written before the run.
        QFile f(of);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // The lock file name LibreOffice uses for an open document, placed beside the Output File.
        const QString lock = QFileInfo(of).absolutePath() + "/.~lock." + QFileInfo(of).fileName() + "#";
        if (state == "readonly")
            QFile::setPermissions(of, QFileDevice::ReadOwner);
        if (state == "locked")
            QFile(lock).open(QIODevice::WriteOnly);
        UP->SetPromptOnOverwriteOF(prompt);
        // Each queued answer carries the same tick state.
        for (int a : answers)
            dlg.answers << StdDlg::Answer{a, tick};
        const bool ok = Process->Process(sd);
        QCOMPARE(dlg.ids(), ids);
        // A run succeeds exactly when no details are expected.
        QCOMPARE(ok, details.isEmpty());
        if (!details.isEmpty()) {
            QVERIFY2(dlg.seen.last().lines.last().startsWith(details), qPrintable(dlg.seen.last().lines.last()));
            QCOMPARE(progress.shows, 0);
            // When the checks fail, neither the form nor the server is started.
            QCOMPARE(office->starts, 0);
        }
        if (ids.contains("UP014")) {
            QCOMPARE(dlg.seen.first().lines,
                     (QStringList{"The following Output File already exists.", "", of, "",
                                  "Do you wish to overwrite the existing Output File?"}));
            // Ticking the box turns the overwrite prompt off, whichever answer was given.
            QCOMPARE(UP->PromptOnOverwriteOF(), !tick);
        }
        // Asked once per run: the save does not ask again.
        QCOMPARE(dlg.ids().count("UP014"), ids.count("UP014"));
        // Write permission comes back first so the file can be removed and the next row starts
        // clean.
        QFile::setPermissions(of, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(lock);
        QFile::remove(of);
    }

    // An Output File with ".." after a link (`Proj/../Docs/c.xlsx`, Proj a
    // link to share/dir, or a chain of links there) is the file the kernel
    // reaches, share/Docs/c.xlsx, never Docs/c.xlsx of the text cleaned: a
    // lock held on either tells of that one alone, and the question asked
    // is of that file, named as the user spelt it.
    void outputWithDotDotAfterALink_data()
    {
        QTest::addColumn<QString>("links");  // "link=target" pairs, ';' between, under the test's folder
        QTest::addColumn<QString>("locked"); // the file held by an office, under the test's folder
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("details");
        const QString link = QStringLiteral("Proj=share/dir");
        const QString chain = QStringLiteral("Proj=Mid;Mid=share/dir");
        const QString open = QStringLiteral("Details: The following Output File already exists, and is open.");
        QTest::newRow("a link, the file replaced held") << link << "share/Docs/c.xlsx"
                                                        << QStringList{"UP013", "UP002"} << open;
        QTest::newRow("a link, the user's other file held")
            << link << "Docs/c.xlsx" << QStringList{"UP014", "UP002"}
            << "Details: The following Output File already exists.";
        QTest::newRow("a chain, the file replaced held") << chain << "share/Docs/c.xlsx"
                                                         << QStringList{"UP013", "UP002"} << open;
        QTest::newRow("a chain, the user's other file held")
            << chain << "Docs/c.xlsx" << QStringList{"UP014", "UP002"}
            << "Details: The following Output File already exists.";
    }
    void outputWithDotDotAfterALink()
    {
        QFETCH(QString, links);
        QFETCH(QString, locked);
        QFETCH(QStringList, ids);
        QFETCH(QString, details);
        fresh();
        const QString root = tmp.path();
        // share/dir is where the links lead; share/Docs and Docs each get a c.xlsx.
        for (const char* folder : {"share/dir", "share/Docs", "Docs"})
            QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(folder)));
        // QFile::link takes the target first; a relative target is resolved from the link's own
        // folder, so Proj leads to share/dir under the test's folder.
        for (const QString& pair : links.split(u';'))
            QVERIFY(QFile::link(pair.section(u'=', 1), root + u'/' + pair.section(u'=', 0, 0)));
        for (const char* file : {"share/Docs/c.xlsx", "Docs/c.xlsx"}) {
            QFile f(root + u'/' + QLatin1String(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // Only one of the two c.xlsx files gets a lock file.
        const QFileInfo held(root + u'/' + locked);
        QVERIFY(QFile(held.path() + "/.~lock." + held.fileName() + "#").open(QIODevice::WriteOnly));
        // Following Proj to share/dir and then ".." reaches share, so the file opened is
        // share/Docs/c.xlsx, not Docs/c.xlsx as the text alone would suggest.
        of = root + QStringLiteral("/Proj/../Docs/c.xlsx");
        pfx::SetOutputFile(sd, of);
        UP->SetPromptOnOverwriteOF(true);
        // No to whatever is asked: the run ends before the save.
        dlg.answers << StdDlg::Answer{StdDlg::mrNo, false};
        QVERIFY(!Process->Process(sd));
        QCOMPARE(dlg.ids(), ids);
        QVERIFY2(dlg.seen.last().lines.last().startsWith(details), qPrintable(dlg.seen.last().lines.last()));
        // The path shown in the question is the one the user wrote, ".." and link included.
        QCOMPARE(dlg.seen.first().lines.at(2), of);
    }

    // An Output File Folder reached through a link that leads to nothing (a
    // disk not mounted, a folder gone), or a chain ending so: no folder is
    // offered to be made, nor made where the link leads; the run says why.
    void outputFolderBehindADeadLink_data()
    {
        QTest::addColumn<QString>("links"); // "link=target" pairs, ';' between, under the test's folder
        QTest::addColumn<QString>("folder"); // the Output File Folder, under the test's folder
        QTest::newRow("a link") << "Gone=nosuch" << "Gone/";
        QTest::newRow("a folder below it") << "Gone=nosuch" << "Gone/sub/";
        QTest::newRow("a chain") << "Gone=Via;Via=nosuch" << "Gone/";
    }
    void outputFolderBehindADeadLink()
    {
        QFETCH(QString, links);
        QFETCH(QString, folder);
        fresh();
        const QString root = tmp.path();
        // Each link points at a name that does not exist under the test's folder, directly or
        // through a second link.
        for (const QString& pair : links.split(u';'))
            QVERIFY(QFile::link(pair.section(u'=', 1), root + u'/' + pair.section(u'=', 0, 0)));
        of = root + u'/' + folder + QStringLiteral("a.xlsx");
        pfx::SetOutputFile(sd, of);
        UP->SetPromptOnCreateOFFolder(true);
        // A Yes is queued, but no question is asked: only UP002 comes up.
        dlg.answers << StdDlg::Answer{StdDlg::mrYes, false};
        QVERIFY(!Process->Process(sd));
        QCOMPARE(dlg.ids(), QStringList{"UP002"});
        QCOMPARE(dlg.seen.last().lines.last(),
                 "Details: The following Output File Folder does not exist.\r\n\r\n" + root + u'/' + folder
                     + "\r\n\r\nThe Output File Folder is reached through a link to a folder that does not exist.");
        // Nothing is created at the place the link names.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/nosuch")));
        QCOMPARE(progress.shows, 0);
    }

    // The Output File may not be one of the run's own sources, however spelt.
    void outputIsASource_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("data source") << "dsf";
        QTest::newRow("template") << "tf";
    }
    void outputIsASource()
    {
        QFETCH(QString, which);
        fresh();
        const QString real = tmp.path() + QStringLiteral("/out/source.xlsx");
        QFile(real).open(QIODevice::WriteOnly);
        QDir().mkpath(tmp.path() + QStringLiteral("/out/sub"));
        // alias is an absolute link to out, so alias/sub/../source.xlsx reaches out/source.xlsx.
        QFile::link(tmp.path() + QStringLiteral("/out"), tmp.path() + QStringLiteral("/alias"));
        const QString spelt = tmp.path() + QStringLiteral("/alias/sub/../source.xlsx");
        pfx::Files files{kDSF, kTF, spelt};
        (which == "dsf" ? files.dsf : files.tf) = real;
        sd = pfx::MakeDefinition(files, pfx::Options{});
        // Even with the overwrite prompt on no question comes up: the source check fails first.
        UP->SetPromptOnOverwriteOF(true);
        QVERIFY(!Process->Process(sd));
        QCOMPARE(dlg.ids(), QStringList{"UP002"});
        const QString label = which == "dsf" ? QStringLiteral("Data Source File") : QStringLiteral("Template File");
        QVERIFY2(dlg.seen.first().lines.last().startsWith("Details: The Output File is the same as the " + label + "."),
                 qPrintable(dlg.seen.first().lines.last()));
        // The source file, created empty, is still empty after the run.
        QCOMPARE(QFileInfo(real).size(), 0);
    }

    void cutOffDateMovedIsKept()
    {
        pfx::Options o;
        // 400 days before kBase lies before every task start.
        o.cutOff = kBase - 400; // before every task
        fresh(o);
        int told = 0;
        // Counts how often the run reports that it moved the cut-off date.
        Process->SetCutOffDateMoved([&](int) { ++told; });
        QVERIFY2(Process->Process(sd), qPrintable(dlg.ids().join(',')));
        QCOMPARE(told, 1);
        // The moved date is stored back in the definition, and the output's head shows that stored
        // value.
        QVERIFY(pfx::CutOffDate(sd) != kBase - 400);
        QCOMPARE(outSheet(QStringLiteral("Chart Data")).value("I4").number, pfx::CutOffDate(sd));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstProcessRun)
#include "tst_process_run.moc"
