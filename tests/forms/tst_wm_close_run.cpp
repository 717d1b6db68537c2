// Under a real window manager: the main form's close box, asked through the
// manager as the user's click asks it, while a run or a workbook read holds
// the form disabled, does nothing: no question, no message, the work goes on
// and ends as it would have, no server is left, and File > Exit works after.
#include "BrowseCommands.h"
#include "FakeRunEnv.h"
#include "Progress.h"
#include "ServiceForms.h"
#include "UF_Main.h"
#include "UF_MainProcess.h"
#include "UF_Progress.h"
#include "UF_Summary.h"
#include "WmDisplay.h"
#include "WmWindows.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The close events that reach a window, and whether the window manager sent
// them (a spontaneous one).
struct CloseWatch : QObject {
    int fromManager = 0;
    int others = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            ++(e->spontaneous() ? fromManager : others);
        return false;
    }
};

// The top-level windows shown besides the main form and the progress form.
QStringList otherWindows(const QWidget* main)
{
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main && w != UF_Progress)
            shown << QString::fromLatin1(w->metaObject()->className());
    return shown;
}

} // namespace

class TestWmCloseRun : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeRunEnv::Fixture> m_env;
    std::shared_ptr<FakeOffice> m_office;
    formskit::Prompter* m_prompter = nullptr;
    QTemporaryDir m_tmp;

    // The main form on the screen, framed by the manager.
    static bool onScreen(TUF_Main& main)
    {
        main.show();
        if (!QTest::qWaitForWindowExposed(&main, 30000))
            return false;
        return QTest::qWaitFor([&] { return WmWindows().extents(main.winId()).has_value(); }, 30000);
    }

    // Asks the manager to close the main form, as the close box does, and
    // waits (the work it interrupts held meanwhile) until the close reached
    // the form; a moment more for whatever it would have brought up.
    static bool closeThroughManager(TUF_Main& main, CloseWatch& watch)
    {
        const int before = watch.fromManager;
        WmWindows().close(main.winId());
        if (!QTest::qWaitFor([&] { return watch.fromManager > before; }, 30000))
            return false;
        QTest::qWait(300);
        return true;
    }

    // The messages asked for, for a failure's message.
    QString asked() const
    {
        QStringList ids;
        for (const StdDlg::Request& r : m_prompter->requests)
            ids << r.msgId + QStringLiteral(": ") + r.lines.join(QLatin1Char(' '));
        return ids.join(QStringLiteral("; "));
    }

    // File > Exit, the question answered Yes: the form goes.
    void exitsByTheMenu(TUF_Main& main)
    {
        UP->SetPromptOnExit(true);
        m_prompter->requests.clear();
        m_prompter->answer = {StdDlg::mrYes, false};
        QVERIFY(main.MI_File_Exit->isEnabled());
        main.MI_File_Exit->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 30000);
        QCOMPARE(int(m_prompter->requests.size()), 1);
        QCOMPARE(m_prompter->requests.front().msgId, QStringLiteral("MF001"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(WmWindows().managed());
        m_env = std::make_unique<FakeRunEnv::Fixture>();
        m_office = FakeRunEnv::FreshOffice();
        MakeFakeSchedule(m_office->addWorkbook("/data/tasks.xlsx").addSheet("Tasks"), 2000, 400);
        Process = std::make_unique<TzyProcess>();
        ServiceForms::CreateServiceForms();
        m_prompter = new formskit::Prompter; // after the dialog form, which installs itself
    }
    void cleanupTestCase()
    {
        delete m_prompter;
        delete UF_Summary;
        ServiceForms::FreeServiceForms();
        m_env.reset();
    }
    void init()
    {
        m_prompter->requests.clear();
        m_prompter->answer = {StdDlg::mrClose, false};
        // The question that the close box reached during a run.
        UP->SetPromptOnExit(true);
        UP->SetPromptOnProcess(false);
    }

    void closeBoxDuringARunDoesNothing()
    {
        TUF_Main main;
        CloseWatch watch;
        main.installEventFilter(&watch);
        QVERIFY(onScreen(main));
        const QString of = m_tmp.path() + "/out.xlsx";
        FakeRunEnv::Define("/data/tasks.xlsx", of, 200);
        main.LoadPage(main.CurrentPage);

        // Once the run is under way the user clicks the close box; the
        // run's pump is held until the click reached the form. The summary
        // at the end is closed as the user closes it.
        bool clicked = false, closeArrived = false, disabled = false;
        qsizetype callsAtClick = 0;
        QStringList shownAtClick;
        QTimer tick;
        tick.setInterval(20);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (UF_Summary && UF_Summary->isVisible()) {
                UF_Summary->BBtn_Close()->click();
                return;
            }
            if (clicked || !UF_Progress->isVisible() || UF_Progress->CurrentStep() < 3)
                return;
            clicked = true;
            disabled = !main.isEnabled();
            callsAtClick = m_office->calls.size();
            closeArrived = closeThroughManager(main, watch);
            shownAtClick = otherWindows(&main);
        });
        PassingChecks steps(main);
        tick.start();
        const ProcessCommand::Outcome outcome = ProcessCommand::XferData(steps);
        tick.stop();

        QVERIFY2(clicked, "the run ended before its third step");
        QVERIFY(disabled);
        QVERIFY2(closeArrived, "the manager's close never reached the main form");
        QVERIFY2(shownAtClick.isEmpty(), qPrintable(shownAtClick.join(", ")));
        QCOMPARE(outcome, ProcessCommand::Outcome::Processed);
        // The work went on from where the click found it to the save.
        const QStringList after = m_office->calls.mid(callsAtClick);
        QVERIFY2(!after.filter(QRegularExpression(QStringLiteral("^saveAs\\("))).isEmpty(),
                 qPrintable(after.join(QStringLiteral(", "))));
        QVERIFY(m_office->files.contains(of));
        // No question, no message: the summary alone followed.
        QVERIFY2(m_prompter->requests.empty(), qPrintable(asked()));
        QVERIFY(main.isVisible());
        QVERIFY(main.isEnabled());
        QVERIFY(!main.Busy);
        QVERIFY(!m_office->running);
        QCOMPARE(watch.others, 0);

        exitsByTheMenu(main);
        QVERIFY(!m_office->running);
    }

    void closeBoxDuringAWorkbookReadDoesNothing()
    {
        TUF_Main main;
        CloseWatch watch;
        main.installEventFilter(&watch);
        QVERIFY(onScreen(main));

        bool disabled = false, busy = false, closeArrived = false;
        QStringList shown;
        // The read as the browse commands run it: the main form's own busy
        // hook holds the form while the extraction works.
        BrowseCommands::RunBusy([&] {
            disabled = !main.isEnabled();
            busy = main.Busy;
            closeArrived = closeThroughManager(main, watch);
            shown = otherWindows(&main);
            return true;
        });
        QVERIFY(disabled);
        QVERIFY(busy);
        QVERIFY2(closeArrived, "the manager's close never reached the main form");
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(", ")));
        QVERIFY2(m_prompter->requests.empty(), qPrintable(asked()));
        QVERIFY(main.isVisible());
        QVERIFY(main.isEnabled());
        QVERIFY(!main.Busy);

        // Afterwards the close box asks as it always did.
        m_prompter->answer = {StdDlg::mrNo, false};
        QVERIFY(closeThroughManager(main, watch));
        QCOMPARE(int(m_prompter->requests.size()), 1);
        QCOMPARE(m_prompter->requests.front().msgId, QStringLiteral("MF001"));
        QVERIFY(main.isVisible());
        exitsByTheMenu(main);
    }
};

WM_TEST_MAIN(TestWmCloseRun, 1280, 1024)
#include "tst_wm_close_run.moc"
