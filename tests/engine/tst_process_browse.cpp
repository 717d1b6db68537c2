// The workbook services of the browse commands on the in-memory server:
// their step plans, the caches they fill, the distinct values, and the
// empty, cancelled and failed cases with their dialogs.
#include "FakeXL.h"
#include "LocaleInfo.h"
#include "MachineKeys.h"
#include "Progress.h"
#include "StdDlg.h"
#include "tst_process_fixture.h"
#include "zyAD.h"
#include "zyProcess.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyXL.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

using platform::RootKey;

namespace {
// The workbook path on the in-memory server; fresh() adds a workbook under it.
const QString kFile = QStringLiteral("/data/plan.xlsx");
// kDSF is the label that step lines and dialogs use for the file, e.g. "Opening the Data Source
// File" and the heading's %s.
const QString kDSF = QStringLiteral("Data Source File");
const QString kWS = QStringLiteral("Task Worksheet");
const QString kRow = QStringLiteral("Task Header Row");
} // namespace

class TstProcessBrowse : public QObject {
    Q_OBJECT

    platform::MachineKeyTable keys;
    // Replaced on each fresh(), so no test sees another test's workbooks or a server left running.
    std::shared_ptr<FakeOffice> office;
    // Records each dialog's id and lines instead of showing it; answers holds replies to give.
    pfx::Recorder dlg;
    // Records step lines and the caption. cancelAt is the step number at which it cancels, and -1
    // means never.
    pfx::CancellingProgress progress;

    // Resets the shared state for one test: a new installed office, XL, definition, recorder,
    // progress and Process. It then builds a workbook with the sheets Summary and Tasks, where
    // Tasks has the header Task/Area/Hours in A1:C1. Returns Tasks so a test can add rows below
    // the header.
    FakeSheet& fresh()
    {
        office = std::make_shared<FakeOffice>();
        office->install();
        XL = std::make_unique<TzyXL>();
        pfx::MakeDefinition({kFile, QString(), QString()}, pfx::Options{});
        dlg.seen.clear();
        dlg.answers.clear();
        progress.cancelAt = -1;
        progress.ResetProgress();
        Process = std::make_unique<TzyProcess>();
        FakeWorkbook& wb = office->addWorkbook(kFile);
        wb.addSheet(QStringLiteral("Summary"));
        FakeSheet& ws = wb.addSheet(QStringLiteral("Tasks"));
        ws.text("A1", QStringLiteral("Task")).text("B1", QStringLiteral("Area")).text("C1", QStringLiteral("Hours"));
        return ws;
    }
    // Trims the recorded step lines so comparisons ignore padding around them.
    QStringList lines() const
    {
        QStringList out;
        for (const QString& l : progress.lines())
            out << l.trimmed();
        return out;
    }

private slots:
    // Installs the hooks once for every test. The format sources read the global Process when a
    // step is formatted, so a Process must exist by then; fresh() makes one.
    void initTestCase()
    {
        InitUILs();
        // A class-root key giving the application's current version, read through the machine key
        // table installed next.
        keys.set(RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(),
                 QStringLiteral("Excel.Application.15"));
        platform::setMachineKeys(&keys);
        Progress::setPump([] {});
        Progress::setForm(&progress);
        Progress::setFormatSources([] { return Process->StepFmt; }, [] { return Process->NoStepFmt; });
        StdDlg::setPrompter(&dlg);
    }
    // Process is dropped before XL, and then each hook is detached, so nothing points at test
    // objects after the run.
    void cleanupTestCase()
    {
        Process.reset();
        XL.reset();
        Progress::setForm(nullptr);
        StdDlg::setPrompter(nullptr);
        platform::setMachineKeys(nullptr);
    }

    void worksheetNames()
    {
        fresh();
        QVERIFY(Process->ExtractWorksheetNames(kDSF, kFile, QString(), 1));
        QCOMPARE(pfx::WorksheetList(1), (QStringList{"Summary", "Tasks"}));
        QVERIFY(pfx::WorksheetListLoaded(1));
        // Five numbered steps, each completed. The extracting step counts both sheets, as "2 of
        // 2".
        QCOMPARE(lines(), (QStringList{"[1] Opening LibreOffice... Complete.",
                                       "[2] Opening the Data Source File... Complete.",
                                       "[3] Extracting Worksheet Names: 2 of 2... Complete.",
                                       "[4] Closing the Data Source File... Complete.",
                                       "[5] Closing LibreOffice... Complete."}));
        QCOMPARE(progress.caption(), QStringLiteral(" Tarvo ZOL Lumo: Extracting Data Source File Worksheet Names "));
        QVERIFY(!progress.visible());
        // After the service returns, the office must have been ended.
        QVERIFY(!office->running);
        QVERIFY(dlg.seen.isEmpty());
    }

    void noWorksheets()
    {
        fresh();
        // A workbook with no sheets must yield UP015 and leave the cache unloaded.
        office->files[kFile].sheets.clear();
        QVERIFY(!Process->ExtractWorksheetNames(kDSF, kFile, QString(), 1));
        QCOMPARE(dlg.ids(), QStringList{"UP015"});
        QCOMPARE(dlg.seen.first().lines,
                 (QStringList{"The following Data Source File does not contain any Worksheets.", "", kFile, "",
                              "Please select a valid Data Source File."}));
        QVERIFY(!pfx::WorksheetListLoaded(1));
        QVERIFY(!progress.visible());
    }

    void taskFields()
    {
        FakeSheet& ws = fresh();
        ws.text("A2", QStringLiteral("Dig")).text("B2", QStringLiteral("North")).num("C2", 5);
        QVERIFY(Process->ExtractTaskFields(kDSF, kFile, QString(), kWS, QStringLiteral("Tasks"), kRow, 1));
        // Three fields come from the header A1:C1. Field gives the column letter, FieldDesc the
        // header text, and FieldValue(2, 1) the first value below, from row 2.
        QCOMPARE(pfx::FieldCount(), 3);
        QCOMPARE(pfx::Field(2), QStringLiteral("B"));
        QCOMPARE(pfx::FieldDesc(3), QStringLiteral("Hours"));
        QCOMPARE(pfx::FieldValue(2, 1), QStringLiteral("North"));
        QVERIFY(pfx::FieldsLoaded());
        QCOMPARE(lines().size(), 7);
        QCOMPARE(lines()[2], QStringLiteral("[3] Verifying the Task Worksheet exists... Complete."));
        QCOMPARE(lines()[3], QStringLiteral("[4] Initialising the Task Worksheet... Complete."));
        QCOMPARE(lines()[4], QStringLiteral("[5] Extracting Task Fields: 3 of 3... Complete."));
    }

    // cells fill column B from row 2. distinct lists each value in the order it first appears,
    // with its count.
    void values_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("distinct");
        QTest::addColumn<QList<int>>("counts");
        // The first spelling is kept as the distinct value, and all three spellings count toward
        // it.
        QTest::newRow("case folded") << QStringList{"Yes", "yes", "YES"} << QStringList{"Yes"} << QList<int>{3};
        QTest::newRow("first appearance") << QStringList{"A", "B", "A", "C"} << QStringList{"A", "B", "C"}
                                          << QList<int>{2, 1, 1};
        // A blank is a value of its own: three blanks count 3, and x with X count 2.
        QTest::newRow("blanks") << QStringList{"", "x", "", "X", ""} << QStringList{"", "x"} << QList<int>{3, 2};
        // Only a..z fold: accented capitals stay apart.
        QTest::newRow("ascii only") << QStringList{QStringLiteral("é"), QStringLiteral("É"), "e"}
                                    << QStringList{QStringLiteral("é"), QStringLiteral("É"), "e"}
                                    << QList<int>{1, 1, 1};
        // The counted line is rewritten every 150 values and at the end,
        // whether or not the end falls on such a step.
        for (int n : {300, 301}) {
            // 300 values end exactly on a 150 step and 301 do not, and all are distinct.
            QStringList many;
            for (int i = 0; i < n; ++i)
                many << QStringLiteral("v%1").arg(i);
            QTest::addRow("%d values", n) << many << many << QList<int>(n, 1);
        }
    }
    void values()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, distinct);
        QFETCH(QList<int>, counts);
        FakeSheet& ws = fresh();
        ws.column(QStringLiteral("B"), 2, cells);
        // The last row is used by another column, so blanks at the end count.
        ws.text("A" + QString::number(cells.size() + 1), QStringLiteral("last"));
        // Value list 1 is prepared for column B before the service fills it.
        pfx::PrepareValueList(1, QStringLiteral("B"));
        QVERIFY(Process->ExtractTaskFieldValues(kDSF, kFile, QString(), kWS, QStringLiteral("Tasks"),
                                                QStringLiteral("B"), 1, kRow, 1));
        QCOMPARE(pfx::Values(1), distinct);
        QCOMPARE(pfx::ValueCounts(1), counts);
        // The total counts every cell read, blanks included.
        QCOMPARE(pfx::ValueTotal(), int(cells.size()));
        QVERIFY(pfx::ValuesLoaded(1));
        const QStringList l = lines();
        QCOMPARE(l.size(), 8);
        // The eighth and last step line gives the full count as both numbers, e.g. "301 of 301".
        QCOMPARE(l[7], QStringLiteral("[8] Removing duplicate Task Field Values: %1 of %1... Complete.")
                           .arg(cells.size()));
    }

    // Column B has only its header, so there are no values: UP023, and the office is still ended.
    void noValues()
    {
        fresh();
        pfx::PrepareValueList(1, QStringLiteral("B"));
        QVERIFY(!Process->ExtractTaskFieldValues(kDSF, kFile, QString(), kWS, QStringLiteral("Tasks"),
                                                 QStringLiteral("B"), 1, kRow, 1));
        QCOMPARE(dlg.ids(), QStringList{"UP023"});
        QCOMPARE(dlg.seen.first().lines,
                 (QStringList{"The following Task Field does not contain any Values.", "", "Task Field: B", "",
                              "Please select a valid Task Field."}));
        QVERIFY(!pfx::ValuesLoaded(1));
        QVERIFY(!office->running);
    }

    // Cancel and failure: the service's own ids, the cache reset, the server ended.
    void cancelAndFailure_data()
    {
        QTest::addColumn<int>("service"); // 0 names, 1 fields, 2 values
        QTest::addColumn<QString>("fault"); // "cancel", "password", "sheet"
        QTest::addColumn<QString>("id");
        // Each service has its own cancel id and its own failure id. A wrong password and a
        // missing sheet both give the failure id.
        QTest::newRow("names cancel") << 0 << "cancel" << "UP016";
        QTest::newRow("names password") << 0 << "password" << "UP017";
        QTest::newRow("fields cancel") << 1 << "cancel" << "UP019";
        QTest::newRow("fields password") << 1 << "password" << "UP020";
        QTest::newRow("fields sheet") << 1 << "sheet" << "UP020";
        QTest::newRow("values cancel") << 2 << "cancel" << "UP024";
        QTest::newRow("values password") << 2 << "password" << "UP025";
        QTest::newRow("values sheet") << 2 << "sheet" << "UP025";
    }
    void cancelAndFailure()
    {
        QFETCH(int, service);
        QFETCH(QString, fault);
        QFETCH(QString, id);
        // 400 values cycling through seven, so the values service has a duplicate loop to cancel
        // inside.
        FakeSheet& ws = fresh();
        QStringList many;
        for (int i = 0; i < 400; ++i)
            many << QStringLiteral("v%1").arg(i % 7);
        ws.column(QStringLiteral("B"), 2, many);
        pfx::PrepareValueList(1, QStringLiteral("B"));
        // A second list is prepared so that ValueListCount being 0 afterwards shows all the lists
        // were reset.
        pfx::PrepareValueList(2, QStringLiteral("C"));
        QString password;
        QString sheet = QStringLiteral("Tasks");
        if (fault == "password") {
            office->files[kFile].password = QStringLiteral("secret");
            password = QStringLiteral("wrong");
        } else if (fault == "sheet") {
            sheet = QStringLiteral("Plan");
        } else {
            // The last step: for the values, inside the duplicate loop.
            progress.cancelAt = service == 0 ? 3 : service == 1 ? 5 : 8;
        }
        bool ok = true;
        if (service == 0)
            ok = Process->ExtractWorksheetNames(kDSF, kFile, password, 1);
        else if (service == 1)
            ok = Process->ExtractTaskFields(kDSF, kFile, password, kWS, sheet, kRow, 1);
        else
            ok = Process->ExtractTaskFieldValues(kDSF, kFile, password, kWS, sheet, QStringLiteral("B"), 1, kRow, 1);
        QVERIFY(!ok);
        QCOMPARE(dlg.ids(), QStringList{id});
        const QStringList l = dlg.seen.first().lines;
        // The heading text differs by service (1107, 1108, 1109), with %s replaced by the file's
        // label.
        const int heading = service == 0 ? 1107 : service == 1 ? 1108 : 1109;
        QCOMPARE(l.mid(0, 2), (QStringList{UIT(heading).replace("%s", kDSF), QString()}));
        if (fault == "cancel") {
            QCOMPARE(l.mid(2), (QStringList{UIT(1066), QString()}));
        } else {
            // A failure ends with a "Details: " line followed by a blank line.
            QVERIFY2(l.size() > 3 && l[l.size() - 2].startsWith(QStringLiteral("Details: ")), qPrintable(l.join('|')));
            QCOMPARE(l.last(), QString());
        }
        if (fault == "password")
            QCOMPARE(l[2], QStringLiteral("Unable to open the Data Source File."));
        QVERIFY(!office->running);
        QVERIFY(!progress.visible());
        // Each service leaves its own cache empty after failing.
        if (service == 0)
            QVERIFY(pfx::WorksheetList(1).isEmpty());
        else if (service == 1)
            QCOMPARE(pfx::FieldCount(), 0);
        else
            QCOMPARE(pfx::ValueListCount(), 0);
    }

    // The duplicate removal stays linear: a million values, half distinct,
    // taken in one pass (one tick per value, in order). A pass comparing
    // each value with those kept before it would make some 2.5e11
    // comparisons here, half an hour on any machine; one pass takes a
    // second or so, and many times that on a busy machine. The limit lies
    // between, far from both.
    void duplicatesScale()
    {
        // i % 500000 makes each of 500,000 values appear twice, once in each half, so every count
        // must be 2.
        constexpr int kValues = 1000000;
        QStringList values;
        values.reserve(kValues);
        for (int i = 0; i < kValues; ++i)
            values << QStringLiteral("Value %1").arg(i % (kValues / 2));
        QStringList distinct;
        QVector<int> counts;
        int ticks = 0;
        bool inOrder = true;
        QElapsedTimer t;
        t.start();
        // The callback gets a running position j. inOrder stays true only if every j is exactly
        // one more than the one before, starting from 1.
        TzyProcess::RemoveDuplicates(values, distinct, counts, [&](int j) {
            inOrder = inOrder && j == ticks + 1;
            ticks = j;
        });
        // Only the call to RemoveDuplicates is timed; building the input is not.
        const qint64 ms = t.elapsed();
        qInfo("%d values in %lld ms", kValues, ms);
        QCOMPARE(ticks, kValues);
        QVERIFY(inOrder);
        QCOMPARE(distinct.size(), kValues / 2);
        QCOMPARE(distinct.first(), QStringLiteral("Value 0"));
        QCOMPARE(distinct.last(), QStringLiteral("Value %1").arg(kValues / 2 - 1));
        QVERIFY(std::all_of(counts.cbegin(), counts.cend(), [](int c) { return c == 2; }));
        // The limit is 120 s, far above one pass and far below a pass that compares each value
        // with those kept before it.
        QVERIFY2(ms < 120000, qPrintable(QString::number(ms)));
    }
};

QTEST_GUILESS_MAIN(TstProcessBrowse)
#include "tst_process_browse.moc"
