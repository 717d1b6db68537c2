// Runs from the main form on the in-memory spreadsheet server. A schedule of
// 100,000 tasks: while the run works, the event loop keeps turning (the run
// never holds it for a second), the progress form repaints, and a click on
// its Cancel ends the run at the next cancel poll, the work going no further
// (no later step, no write to the server), with the main form usable again. Faults of the server
// and of the save: the message, the main form usable, no server left
// running and no Output File.
#include "../EventGapProbe.h"
#include "FakeRunEnv.h"
#include "Progress.h"
#include "ServiceForms.h"
#include "UF_Main.h"
#include "UF_MainProcess.h"
#include "UF_Progress.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kTasks = 100000;

} // namespace

class TstMainProcessLoad : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeRunEnv::Fixture> m_env;
    std::shared_ptr<FakeOffice> m_office;
    formskit::Prompter* m_prompter = nullptr;
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<FakeRunEnv::Fixture>();
        m_office = FakeRunEnv::FreshOffice();
        MakeFakeSchedule(m_office->addWorkbook("/data/big.xlsx").addSheet("Tasks"), kTasks, 700);
        MakeFakeSchedule(m_office->addWorkbook("/data/small.xlsx").addSheet("Tasks"), 40, 700);
        Process = std::make_unique<TzyProcess>();
        ServiceForms::CreateServiceForms();
        m_prompter = new formskit::Prompter;
    }
    void cleanupTestCase()
    {
        delete m_prompter;
        ServiceForms::FreeServiceForms();
        m_env.reset();
    }

    // The active definition over `dsf`, shown on the main form's page.
    void define(TUF_Main& main, const QString& dsf, const QString& of)
    {
        FakeRunEnv::Define(dsf, of, 300);
        main.LoadPage(main.CurrentPage);
        UP->SetPromptOnProcess(false);
    }

    void cancelAnswersWithinASecond()
    {
        TUF_Main main;
        main.show();
        define(main, "/data/big.xlsx", m_tmp.path() + "/big-out.xlsx");

        // Ticks of the event loop during the run; Cancel once the tasks are
        // being worked through. A gap is what the run held the loop for (see
        // EventGapProbe.h), not the time the machine gave other programs.
        probe::HeldTime clock;
        qint64 widestGap = 0, widestOnClock = 0, clickedAt = -1;
        int flushesBefore = 0, callsAtClick = -1, stepsAfterClick = 0;
        QTimer tick;
        tick.setInterval(20);
        connect(&tick, &QTimer::timeout, this, [&] {
            const probe::HeldTime::Gap gap = clock.look();
            widestGap = std::max(widestGap, gap.heldMs);
            widestOnClock = std::max(widestOnClock, gap.clockMs);
            // The click empties the form's lines: a line there since is a
            // step begun after it.
            if (clickedAt >= 0 && UF_Progress->isVisible())
                stepsAfterClick = std::max(stepsAfterClick, UF_Progress->CurrentStep());
            if (clickedAt < 0 && UF_Progress->isVisible() && UF_Progress->CurrentStep() >= 12) {
                QVERIFY(!main.isEnabled());
                QVERIFY(UF_Progress->CancelButton()->isEnabled());
                QVERIFY(UF_Progress->FlushCount() > flushesBefore);
                callsAtClick = int(m_office->calls.size());
                QTest::mouseClick(UF_Progress->CancelButton(), Qt::LeftButton);
                clickedAt = clock.elapsedMs();
            }
        });
        PassingChecks steps(main);
        flushesBefore = UF_Progress->FlushCount();
        clock.start();
        tick.start();
        const ProcessCommand::Outcome outcome = ProcessCommand::XferData(steps);
        const qint64 endedAt = clock.elapsedMs();
        tick.stop();

        qInfo("Cancel clicked at %lld ms, run ended at %lld ms, widest gap of the loop %lld ms held by the run, "
              "%lld ms on the clock",
              clickedAt, endedAt, widestGap, widestOnClock);
        QVERIFY2(clickedAt >= 0, "the run never reached the task steps with the loop turning");
        QCOMPARE(outcome, ProcessCommand::Outcome::RunFailed);
        // Honoured before the work went on: no step begun after the click,
        // and the server asked for nothing but to close up.
        QCOMPARE(stepsAfterClick, 0);
        const QStringList after = m_office->calls.mid(callsAtClick);
        for (const QString& call : after)
            QVERIFY2(!call.startsWith(QStringLiteral("write")) && !call.startsWith(QStringLiteral("save"))
                         && !call.startsWith(QStringLiteral("clear")) && !call.startsWith(QStringLiteral("set"))
                         && !call.startsWith(QStringLiteral("read")),
                     qPrintable(after.join(QStringLiteral(", "))));
        QVERIFY2(widestGap < 1000, qPrintable(QStringLiteral("the loop stood still for %1 ms").arg(widestGap)));
        QVERIFY(main.isEnabled());
        QVERIFY(!main.Busy);
        QVERIFY(!m_office->running);
        QVERIFY(!QFile::exists(m_tmp.path() + "/big-out.xlsx"));
        QVERIFY(!m_prompter->requests.empty());
        QCOMPARE(m_prompter->requests.back().msgId, QStringLiteral("UP001"));
    }

    void faultsLeaveMainFormUsable_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("the server dies while the tasks are read")
            << "readRawColumn" << "Binary URP bridge disposed during call";
        QTest::newRow("the server dies while the template is written") << "writeColumn" << "Broken pipe";
        QTest::newRow("the save fails") << "saveAs" << "Write Error. The file could not be written.";
    }
    void faultsLeaveMainFormUsable()
    {
        QFETCH(QString, op);
        QFETCH(QString, message);
        TUF_Main main;
        main.show();
        const QString of = m_tmp.path() + "/small-out.xlsx";
        define(main, "/data/small.xlsx", of);
        m_prompter->requests.clear();
        m_office->fail(op, XLErrorKind::Other, message);
        PassingChecks steps(main);
        QCOMPARE(ProcessCommand::XferData(steps), ProcessCommand::Outcome::RunFailed);
        m_office->clearFailures();
        QVERIFY(main.isEnabled());
        QVERIFY(!main.Busy);
        QVERIFY(!UF_Progress->isVisible());
        QVERIFY(!m_office->running);
        QVERIFY(!QFile::exists(of));
        QVERIFY(!m_prompter->requests.empty());
        const StdDlg::Request& shown = m_prompter->requests.back();
        QCOMPARE(shown.msgId, QStringLiteral("UP002"));
        QVERIFY2(shown.lines.join('\n').contains(message), qPrintable(shown.lines.join('\n')));
    }
};

QTEST_MAIN(TstMainProcessLoad)
#include "tst_main_process_load.moc"
