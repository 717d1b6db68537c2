/*
 * Exercises TUF_Progress, the progress form, built once with a taskbar log in place of a real
 * taskbar and stored in UF_Progress. Each test drives it through the run protocol: start(), then
 * AddStep, UpdateStepLine, AppendToLine, StartStepProgress, PollCancel and Close. The tests then
 * check the line model (Lines), the list on screen, the status bar panels, both bars, the taskbar
 * calls and the geometry. Screen updates are throttled to kFlushIntervalMs, so tests compare
 * Lines() directly but call FlushNow or wait before reading the widgets. init restores the default
 * formats, the work area and an empty AD->Msgs. cleanup closes the form, so each test starts from
 * a hidden, reset form.
 */
#include "FormHooks.h"
#include "FormsTestEnv.h"
#include "Format.h"
#include "Progress.h"
#include "TaskbarProgress.h"
#include "UF_Progress.h"

#include <QDBusArgument>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWindow>
#include <QtTest>

namespace {

// Records each call as "completed/total" or "none", so one list comparison can check both the
// order and the values the form sends.
struct TaskbarLog : ITaskbarProgress {
    QStringList calls;
    void SetProgressValue(int completed, int total) override { calls << QStringLiteral("%1/%2").arg(completed).arg(total); }
    void SetNoProgress() override { calls << QStringLiteral("none"); }
};

// Counts the paints of one widget.
struct PaintCounter : QObject {
    int paints = 0;
    // Returns false so the paint still happens; the filter only counts.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What the form showed each time its lines or its status bar were painted:
// the lines' count and the status bar's "Step n of N".
struct ShownProbe : QObject {
    TUF_Progress* form = nullptr;
    QStringList shown;
    // The four panels are appended right after "lines,", so a form at step 2 of 2 with two lines
    // reads "2 lines, Step  2  of  2 ". Paints while the form is hidden are skipped.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && form->isVisible())
            shown << QStringLiteral("%1 lines,%2%3%4%5")
                         .arg(form->List()->count())
                         .arg(form->StatusPanel(0), form->StatusPanel(1), form->StatusPanel(2), form->StatusPanel(3));
        return false;
    }
};

} // namespace

class TestProgressForm : public QObject {
    Q_OBJECT
    TUF_Progress* form = nullptr;
    // Non-owning: the form owns the log after initTestCase, so this pointer is valid only until
    // the form is deleted.
    TaskbarLog* taskbar = nullptr;

    // The run protocol's opening.
    void start(int totalSteps)
    {
        // Resetting first keeps the lines and counters of the previous test's run out of this one.
        form->ResetProgress();
        form->SetCaption(QStringLiteral(" Processing ZOL Definition "));
        form->SetTotalSteps(totalSteps);
        form->SetCancelled(false);
        form->ShowStepProgress(false);
        // Show alone does not put the form on screen; theFormNeverStandsEmpty checks that it
        // appears only with the first step.
        form->Show();
    }

private slots:
    void initTestCase()
    {
        FormsTestEnv::Init();
        auto log = std::make_unique<TaskbarLog>();
        taskbar = log.get();
        // Ownership of the log passes to the form, which keeps its taskbar calls reaching the list
        // that taskbar points to.
        form = new TUF_Progress(std::move(log));
        UF_Progress = form;
    }
    void cleanupTestCase()
    {
        delete form;
        UF_Progress = nullptr;
        // After deletion, Progress::form() must no longer return the deleted form.
        QVERIFY(&Progress::form() != static_cast<IProgress*>(form));
    }
    void init()
    {
        // Null sources bring back the default formats, which number step lines with two digits, as
        // in " [02] Two: 1 of 2 ".
        Progress::setFormatSources(nullptr, nullptr);
        platform::setWorkArea(FormsTestEnv::kWorkArea);
        // The cancel tests count entries in AD->Msgs, so each test starts with the list empty.
        AD->Msgs.clear();
    }
    void cleanup()
    {
        form->Close();
    }

    void installsItselfAndStaysUsableWhileTheMainFormIsDisabled()
    {
        QCOMPARE(&Progress::form(), static_cast<IProgress*>(form));
        QMainWindow main;
        main.show();
        // The main window is disabled before the run starts; because the form has no parent, it
        // and its Cancel button must stay enabled.
        main.setEnabled(false);
        start(3);
        QVERIFY(form->isEnabled());
        QVERIFY(form->CancelButton()->isEnabled());
        QVERIFY(!form->parentWidget());
    }

    void stepNumbering_data()
    {
        QTest::addColumn<QString>("stepFormat");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("lastLine");
        // With " [%.2d] %s ", step 7 becomes " [07] Step 7 "; with " [%.3d] %s ", step 12 becomes
        // " [012] Step 12 ".
        QTest::newRow("two digits") << " [%.2d] %s " << 7 << " [07] Step 7 ";
        QTest::newRow("three digits") << " [%.3d] %s " << 12 << " [012] Step 12 ";
        QTest::newRow("one digit") << " [%d] %s " << 3 << " [3] Step 3 ";
    }
    void stepNumbering()
    {
        QFETCH(QString, stepFormat);
        QFETCH(int, steps);
        QFETCH(QString, lastLine);
        // The first source formats step lines and the second formats plain lines added with
        // AddLine.
        Progress::setFormatSources([stepFormat] { return stepFormat; }, [] { return QStringLiteral(" [--] %s "); });
        start(steps);
        for (int i = 1; i <= steps; ++i)
            form->AddStep(QStringLiteral("Step %1").arg(i));
        form->AddLine(QStringLiteral("Plain"));
        form->FlushNow();
        QCOMPARE(form->Lines().at(steps - 1), lastLine);
        QCOMPARE(form->Lines().last(), QStringLiteral(" [--] Plain "));
        QCOMPARE(form->List()->count(), steps + 1);
        QCOMPARE(form->List()->item(steps - 1)->text(), lastLine);
        // The list's current row follows the newest line, index steps. CurrentStep and the total
        // bar count only AddStep calls, so the plain line does not raise them.
        QCOMPARE(form->List()->currentRow(), steps);
        QCOMPARE(form->CurrentStep(), steps);
        QCOMPARE(form->TotalBar()->value(), steps);
        // The status bar holds four panels: " Step ", the current step, " of " and the total.
        QCOMPARE(form->StatusPanel(0), QStringLiteral(" Step "));
        QCOMPARE(form->StatusPanel(1), QStringLiteral(" %1 ").arg(steps));
        QCOMPARE(form->StatusPanel(2), QStringLiteral(" of "));
        QCOMPARE(form->StatusPanel(3), QStringLiteral(" %1 ").arg(steps));
    }

    void lineOperations()
    {
        start(5);
        // Nothing to change on an empty list.
        form->UpdateStepLine(QStringLiteral("x"));
        form->AppendToLastLine(QStringLiteral("x"));
        form->AppendToLine(QStringLiteral("x"), 0);
        QVERIFY(form->Lines().isEmpty());
        QCOMPARE(form->StepPosition(), 0);

        // AddStepIdx returns the new line's index in Lines(), counted from 0.
        QCOMPARE(form->AddStepIdx(QStringLiteral("Opening LibreOffice...")), 0);
        QCOMPARE(form->AddStepIdx(QStringLiteral("Filtering...")), 1);
        form->StartStepProgress(10);
        // UpdateStepLine rewrites the last step line under its existing number, and each call
        // advances StepPosition by one, so two calls leave it at 2.
        form->UpdateStepLine(QStringLiteral("Filtering Task: 1 of 10..."));
        form->UpdateStepLine(QStringLiteral("Filtering Task: 2 of 10..."));
        form->AppendToLastLine(QStringLiteral("Complete."));
        // Index 0 appends to the first line; the calls with indices 2 and -1 lie outside the two
        // lines and change nothing.
        form->AppendToLine(QStringLiteral("Complete."), 0);
        form->AppendToLine(QStringLiteral("ignored"), 2);
        form->AppendToLine(QStringLiteral("ignored"), -1);
        const QStringList expected{" [01] Opening LibreOffice... Complete. ", " [02] Filtering Task: 2 of 10... Complete. "};
        QCOMPARE(form->Lines(), expected);
        QCOMPARE(form->StepPosition(), 2);
        form->FlushNow();
        // StartStepProgress made the step bar and its label visible; after the flush the bar shows
        // the position 2 of maximum 10.
        QVERIFY(!form->StepBar()->isHidden());
        QVERIFY(!form->StepLabel()->isHidden());
        QCOMPARE(form->StepBar()->value(), 2);
        QCOMPARE(form->StepBar()->maximum(), 10);
        QCOMPARE(form->List()->item(0)->text(), expected[0]);
        QCOMPARE(form->List()->item(1)->text(), expected[1]);

        // Reset clears the lines and the list, sets both status numbers and the total bar to 0,
        // and hides the step bar.
        form->ResetProgress();
        form->FlushNow();
        QVERIFY(form->Lines().isEmpty());
        QCOMPARE(form->List()->count(), 0);
        QCOMPARE(form->StatusPanel(1), QStringLiteral(" 0 "));
        QCOMPARE(form->StatusPanel(3), QStringLiteral(" 0 "));
        QCOMPARE(form->TotalBar()->value(), 0);
        QVERIFY(form->StepBar()->isHidden());
        QCOMPARE(form->CurrentStep(), 0);
    }

    // The plan may widen the step numbers before a burst of counter updates
    // reaches the screen: the waiting line keeps the width it was written with.
    void aWaitingStepLineKeepsItsFormat()
    {
        QString stepFormat = QStringLiteral(" [%.2d] %s ");
        // Capturing by reference makes the source return the format as changed later in this test.
        Progress::setFormatSources([&stepFormat] { return stepFormat; }, [] { return QStringLiteral(" [--] %s "); });
        start(3);
        form->AddStep(QStringLiteral("One"));
        form->FlushNow();
        // Sleeping past the interval means the first update below is painted at once, while the
        // second one waits inside the new interval.
        QThread::msleep(TUF_Progress::kFlushIntervalMs + 5);
        form->UpdateStepLine(QStringLiteral("One: 1 of 9"));
        form->UpdateStepLine(QStringLiteral("One: 2 of 9"));
        // The format is widened while the second update waits. The flush must show it with the
        // width it was written in, " [01] ", not " [001] ".
        stepFormat = QStringLiteral(" [%.3d] %s ");
        form->FlushNow();
        QCOMPARE(form->List()->item(0)->text(), QStringLiteral(" [01] One: 2 of 9 "));
        QCOMPARE(form->Lines(), QStringList{" [01] One: 2 of 9 "});
        // The lambda refers to a local variable of this test, so the defaults are restored before
        // that variable goes away.
        Progress::setFormatSources(nullptr, nullptr);
    }

    void cancelSetsTheFlagAndThePollAborts()
    {
        start(4);
        form->AddStep(QStringLiteral("Working"));
        // The Escape key press after the click must not log the cancel a second time: AD->Msgs
        // holds just the message and a blank line.
        form->CancelButton()->click();
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(form->Cancelled());
        QVERIFY(form->isVisible());
        QCOMPARE(AD->Msgs, (QStringList{UIT(1066), QString()}));
        // The display is reset; the operation closes the form.
        QVERIFY(form->Lines().isEmpty());
        // The first poll throws OperationAborted and clears the flag, so the second poll returns
        // normally.
        QVERIFY_THROWS_EXCEPTION(OperationAborted, Progress::PollCancel());
        QVERIFY(!form->Cancelled());
        Progress::PollCancel();

        // Logged once per showing of the form.
        form->Close();
        AD->Msgs.clear();
        start(4);
        form->AddStep(QStringLiteral("Working"));
        form->CancelButton()->click();
        // A new showing logs the cancel again, giving two entries once more.
        QCOMPARE(AD->Msgs.size(), 2);
        form->Close();
        // Close both hides the form and clears the cancel flag.
        QVERIFY(!form->Cancelled());
        QVERIFY(!form->isVisible());
    }

    void closeBoxCancelsARunningOperation()
    {
        start(4);
        form->AddStep(QStringLiteral("Working"));
        // With a run in progress, the first close acts as Cancel: the form stays visible, the flag
        // is set and the cancel is logged.
        form->windowHandle()->close();
        QVERIFY(form->isVisible());
        QVERIFY(form->Cancelled());
        QCOMPARE(AD->Msgs.size(), 2);
        // A second close after Cancel closes; the poll still stops the run.
        form->windowHandle()->close();
        QVERIFY(!form->isVisible());
        QVERIFY(form->Cancelled());
        // The flag survives the hide, so the run still aborts at its next poll; only Close resets
        // the flag.
        QVERIFY_THROWS_EXCEPTION(OperationAborted, Progress::PollCancel());
        form->Close();
        QVERIFY(!form->Cancelled());
    }

    void restoresTheMainForm()
    {
        int restored = 0;
        // The hook runs once when the first step brings the form up and once more at Close.
        FormHooks::SetRestoreIfIconic([&restored] { ++restored; });
        start(1);
        form->AddStep(QStringLiteral("Working"));
        QCOMPARE(restored, 1);
        form->Close();
        QCOMPARE(restored, 2);
        FormHooks::SetRestoreIfIconic(nullptr);
    }

    void taskbarFollowsTheSteps()
    {
        start(4);
        taskbar->calls.clear();
        form->AddStep(QStringLiteral("a"));
        form->AddStep(QStringLiteral("b"));
        form->ResetProgress();
        form->AddStep(QStringLiteral("c"));
        form->Close();
        // The steps are sent as step/total, a reset sends "none", counting starts again at 1/4,
        // and Close sends "none" again.
        QCOMPARE(taskbar->calls, (QStringList{"1/4", "2/4", "none", "1/4", "none"}));
    }

    void launcherEntrySignal()
    {
        // The fraction is passed as given and comes back in the signal's map under "progress",
        // next to "progress-visible".
        const QDBusMessage m = LauncherEntryProgress::UpdateMessage(QStringLiteral("application://x.desktop"), 0.25, true);
        QCOMPARE(m.type(), QDBusMessage::SignalMessage);
        QCOMPARE(m.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
        QCOMPARE(m.member(), QStringLiteral("Update"));
        QCOMPARE(m.arguments().size(), 2);
        QCOMPARE(m.arguments().at(0).toString(), QStringLiteral("application://x.desktop"));
        const QVariantMap props = m.arguments().at(1).toMap();
        QCOMPARE(props.value(QStringLiteral("progress")).toDouble(), 0.25);
        QCOMPARE(props.value(QStringLiteral("progress-visible")).toBool(), true);
        QVERIFY(LauncherEntryProgress::DefaultAppUri().startsWith(QStringLiteral("application://")));
        QVERIFY(LauncherEntryProgress::DefaultAppUri().endsWith(QStringLiteral(".desktop")));
    }

    void longLineWidensTheFormUpToTheWorkArea()
    {
        start(2);
        const int before = form->width();
        // Sixty W characters make the line wider than the form's starting width.
        const QString text = QStringLiteral("Reading Task Field Values of ") + QString(QStringLiteral("W")).repeated(60);
        form->AddStep(text);
        form->FlushNow();
        const QFontMetrics fm(form->List()->font());
        QVERIFY(form->width() > before);
        // The list viewport must be at least as wide as the longest line, so the line is not
        // clipped.
        QVERIFY(form->List()->viewport()->width() >= fm.horizontalAdvance(form->Lines().last()));
        QVERIFY(form->frameGeometry().left() >= 0);
        // kWorkArea.right() is 1023, so the form's right edge must stay inside the 1024-pixel work
        // area.
        QVERIFY(form->frameGeometry().right() < FormsTestEnv::kWorkArea.right() + 1);
        // Never narrows while the operation runs.
        const int wide = form->width();
        form->AddStep(QStringLiteral("Short"));
        form->FlushNow();
        QCOMPARE(form->width(), wide);

        // Wider than the work area: as wide as the work area.
        form->AddStep(QString(QStringLiteral("W")).repeated(400));
        form->FlushNow();
        QCOMPARE(form->frameGeometry().width(), FormsTestEnv::kWorkArea.width());
        QCOMPARE(form->frameGeometry().left(), 0);
    }

    void aMillionUpdatesAreThrottled()
    {
        start(3);
        form->AddStep(QStringLiteral("Filtering..."));
        form->StartStepProgress(1000000);
        form->FlushNow();
        PaintCounter counter;
        form->List()->viewport()->installEventFilter(&counter);
        QStringList texts;
        for (int i = 0; i < 1000; ++i)
            texts << QStringLiteral("Filtering Task: %1 of 1000000...").arg(i);
        // FlushCount is cumulative, so a baseline is taken before the measured loop.
        const int flushesBefore = form->FlushCount();

        QElapsedTimer t;
        t.start();
        // The texts are prepared beforehand, so the loop times the updates alone.
        for (int i = 0; i < 1000000; ++i)
            form->UpdateStepLine(texts.at(i % 1000));
        const qint64 ms = t.elapsed();
        qInfo("1,000,000 UpdateStepLine calls: %lld ms, %d flushes, %d list paints", ms,
              form->FlushCount() - flushesBefore, counter.paints);
        // The throttle's decision, whatever the machine's speed: the screen
        // follows at most once per interval of the time the calls took, so a
        // call that painted (or flushed) each time would show a million.
        const int flushes = form->FlushCount() - flushesBefore;
        // For example, were the interval 40 ms, a 400 ms loop would allow at most 400 / 40 + 2 =
        // 12 flushes.
        QVERIFY2(flushes <= ms / TUF_Progress::kFlushIntervalMs + 2, qPrintable(QString::number(flushes)));
        // A flush paints the list at once, and the view may follow up with
        // its own paint at the next pump: at most two per flush.
        QVERIFY2(counter.paints <= 2 * (ms / TUF_Progress::kFlushIntervalMs + 2), qPrintable(QString::number(counter.paints)));
        // This ties the paints to the flushes that actually happened: two per flush, plus one.
        QVERIFY2(counter.paints <= 2 * (flushes + 1), qPrintable(QString::number(counter.paints)));

        // The latest text and counters are exact, and reach the screen.
        const QString last = Utils::Format(Progress::stepFormat(), {1, texts.at(999999 % 1000)});
        QCOMPARE(form->Lines().last(), last);
        QCOMPARE(form->StepPosition(), 1000000);
        // QTRY pumps events, letting the flush timer put a final waiting update on the screen.
        QTRY_COMPARE(form->List()->item(0)->text(), last);
        QCOMPARE(form->StepBar()->value(), 1000000);

        // Polling (and so pumping) every 150 items keeps the screen current
        // at the same cost.
        form->StartStepProgress(300000);
        const int paintsBefore = counter.paints;
        t.restart();
        for (int i = 0; i < 300000; ++i) {
            form->UpdateStepLine(texts.at(i % 1000));
            // PollCancel pumps events, so flushes driven by the timer can run during the loop; the
            // bound allows one more interval of slack.
            if (i % 150 == 0)
                Progress::PollCancel();
        }
        const qint64 ms2 = t.elapsed();
        qInfo("300,000 updates polled every 150: %lld ms, %d list paints", ms2, counter.paints - paintsBefore);
        QVERIFY(counter.paints - paintsBefore <= 2 * (ms2 / TUF_Progress::kFlushIntervalMs + 3));

        // A quarter of a second of polled updates: the screen follows a few
        // times, never more than the interval allows.
        form->StartStepProgress(100000000);
        const int paintsBefore2 = counter.paints;
        const int flushes3 = form->FlushCount();
        t.restart();
        // This loop is bounded by time, 250 ms, rather than by a number of calls.
        for (int i = 0; t.elapsed() < 250; ++i) {
            form->UpdateStepLine(texts.at(i % 1000));
            if (i % 150 == 0)
                Progress::PollCancel();
        }
        const qint64 ms3 = t.elapsed();
        const int paints3 = counter.paints - paintsBefore2;
        qInfo("%lld ms of polled updates: %d flushes, %d list paints", ms3, form->FlushCount() - flushes3, paints3);
        // At least three paints in a quarter second shows that polling alone keeps the screen
        // moving.
        QVERIFY(paints3 >= 3);
        QVERIFY(paints3 <= 2 * (ms3 / TUF_Progress::kFlushIntervalMs + 3));
        QVERIFY(form->FlushCount() - flushes3 <= ms3 / TUF_Progress::kFlushIntervalMs + 3);
        form->List()->viewport()->removeEventFilter(&counter);
    }

    void changeAfterAQuietSpellIsPaintedAtOnce()
    {
        start(3);
        form->AddStep(QStringLiteral("One"));
        // Waiting lets the first step be painted and the form settle before the counting starts.
        QTest::qWait(50);
        PaintCounter counter;
        form->List()->viewport()->installEventFilter(&counter);
        QThread::msleep(TUF_Progress::kFlushIntervalMs + 5);
        // No event is processed here: the operation may not pump for a while.
        form->AddStep(QStringLiteral("Two"));
        // The list already holds two rows without any event processing, so AddStep after a quiet
        // spell updates the list directly.
        QCOMPARE(form->List()->count(), 2);
        QVERIFY(counter.paints >= 1);
        const int paints = counter.paints;
        QThread::msleep(TUF_Progress::kFlushIntervalMs + 5);
        form->UpdateStepLine(QStringLiteral("Two: 1 of 2"));
        // After another quiet spell, UpdateStepLine also paints at once.
        QVERIFY(counter.paints > paints);
        // Within the interval a change waits for the flush timer.
        const int flushes = form->FlushCount();
        form->UpdateStepLine(QStringLiteral("Two: 2 of 2"));
        // A slow machine may already have passed the interval and flushed, so the old text is
        // checked only when no flush happened.
        if (form->FlushCount() == flushes)
            QCOMPARE(form->List()->item(1)->text(), QStringLiteral(" [02] Two: 1 of 2 "));
        // QTRY processes events until the timer flush brings the list up to date.
        QTRY_COMPARE(form->List()->item(1)->text(), QStringLiteral(" [02] Two: 2 of 2 "));
        form->List()->viewport()->removeEventFilter(&counter);
    }

    // The run protocol with the events pumped between its calls, as a run
    // pumps them: the form comes on the screen with its first step and
    // leaves before its display is reset, so every painting of it shows its
    // steps, none the empty form ("Step 0 of N" or "Step 0 of 0", no lines).
    void theFormNeverStandsEmpty()
    {
        ShownProbe probe;
        probe.form = form;
        form->List()->viewport()->installEventFilter(&probe);
        // The status bar is watched too, so a paint showing "Step 0" would be caught even when the
        // list is not repainted.
        form->findChild<QStatusBar*>()->installEventFilter(&probe);
        start(2);
        QTest::qWait(50);
        // Before the first step the form stays hidden, so nothing empty is painted.
        QVERIFY(!form->isVisible());
        form->AddStep(QStringLiteral("Opening"));
        QVERIFY(form->isVisible());
        QTest::qWait(50);
        form->AppendToLastLine(QStringLiteral("Complete."));
        form->AddStep(QStringLiteral("Saving"));
        QTest::qWait(50);
        form->AppendToLastLine(QStringLiteral("Complete."));
        // These are the protocol's closing calls; Close hides the form before it resets, so the
        // reset never reaches the screen.
        form->SetCancelled(false);
        form->ShowStepProgress(false);
        form->Close();
        QTest::qWait(50);
        form->List()->viewport()->removeEventFilter(&probe);
        form->findChild<QStatusBar*>()->removeEventFilter(&probe);
        QVERIFY(!form->isVisible());
        QVERIFY(!probe.shown.isEmpty());
        QVERIFY2(probe.shown.first() == QStringLiteral("1 lines, Step  1  of  2 "), qPrintable(probe.shown.join('\n')));
        QVERIFY2(probe.shown.last() == QStringLiteral("2 lines, Step  2  of  2 "), qPrintable(probe.shown.join('\n')));
        for (const QString& s : probe.shown)
            QVERIFY2(!s.startsWith(QLatin1String("0 lines")), qPrintable(probe.shown.join('\n')));
        // Reset for the next operation all the same.
        QVERIFY(form->Lines().isEmpty());
        QCOMPARE(form->List()->count(), 0);
        QCOMPARE(form->StatusPanel(3), QStringLiteral(" 0 "));
    }

    void centreOnScreenAfterAReset()
    {
        start(1);
        form->AddStep(QStringLiteral("Working"));
        // The new work area's centre is (200 + 900 / 2, 100 + 650 / 2) = (650, 425); one pixel of
        // rounding is allowed.
        platform::setWorkArea(QRect(200, 100, 900, 650));
        form->CentreOnScreen();
        QVERIFY(qAbs(form->frameGeometry().center().x() - 650) <= 1);
        QVERIFY(qAbs(form->frameGeometry().center().y() - 425) <= 1);
        // A work area smaller than the form: the form shrinks into it.
        platform::setWorkArea(QRect(0, 0, 300, 200));
        form->CentreOnScreen();
        // The frame is cut to exactly 300 by 200 pixels at the work area's origin.
        QCOMPARE(form->frameGeometry().size(), QSize(300, 200));
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(0, 0));
        // The original work area is restored and the form recentred there, so later tests start
        // from the usual placement.
        platform::setWorkArea(FormsTestEnv::kWorkArea);
        form->CentreOnScreen();
    }

    // Shown for a main form on two monitors, it goes over to the monitor
    // the placement rule gives the main form, and centres there.
    void takesItsOwnersMonitorByTheRule()
    {
        // The main form spans x 900 to 2900 and y 0 to 2000. Its centre (1900, 1000) lies on the
        // low monitor, although it covers 1020 × 1080 pixels there and 980 × 2000 on the tall one.
        FormsTestEnv::OwnerAcrossMonitors owner;
        // The form starts on the tall monitor, so showing it has to move it.
        form->move(owner.tall.topLeft() + QPoint(100, 100));
        start(1);
        form->AddStep(QStringLiteral("Working"));
        QVERIFY(form->isVisible());
        QVERIFY(owner.low.contains(form->frameGeometry()));
        form->CentreOnScreen();
        QVERIFY(owner.low.contains(form->frameGeometry()));
        QVERIFY(qAbs(form->frameGeometry().center().x() - owner.low.center().x()) <= 1);
        // A step line long enough to widen the form must not push it off the low monitor.
        form->AddStep(QStringLiteral("A step line long enough to widen the form: ") + QString(200, QLatin1Char('x')));
        QVERIFY(owner.low.contains(form->frameGeometry()));
        form->Close();
    }

    void sizesFollowTheMetrics()
    {
        // The bar height is (14 * FontHeight + 6) / 13 in integer division; for example,
        // FontHeight 15 gives 216 / 13 = 16.
        const int barHeight = int((qint64(14) * FontHeight + 6) / 13);
        QCOMPARE(form->TotalBar()->height(), barHeight);
        QCOMPARE(form->StepBar()->y(), form->TotalBar()->y() + barHeight + 6);
        QCOMPARE(form->CancelButton()->size(), QSize(Utils::ScaleWidth(80), FontHeight + BBtnPad));
        // The Cancel button and the total bar both end 8 pixels from the form's right edge.
        QCOMPARE(form->CancelButton()->geometry().right() + 1, form->width() - 8);
        QCOMPARE(form->TotalBar()->geometry().right() + 1, form->width() - 8);
        QCOMPARE(form->CancelButton()->text(), QStringLiteral(" Cancel "));
        QCOMPARE(form->CancelButton()->toolTip(), UIT(899) + "\n" + UIT(900));
        // With autoDefault off, the button does not become the default button when it takes focus.
        QVERIFY(!form->CancelButton()->autoDefault());
        // Every step text fits with a three-digit step number.
        const QFontMetrics fm(form->List()->font());
        // The step texts UIT(317) to UIT(391) are checked with a three-digit number made of
        // eights.
        for (int id = 317; id <= 391; ++id)
            QVERIFY(fm.horizontalAdvance(" [888] " + UIT(id) + " ") <= form->List()->viewport()->width());
    }
};

QTEST_MAIN(TestProgressForm)
#include "tst_progress_form.moc"
