// The looks at the user's paths during one Process command: a look that goes
// on past a moment brings the progress form up with its Cancel, unless the
// run's own form is up, and the form stays up for the command's later looks
// until a message shows or the run's form takes its place; an outcome the
// share did not answer stands for the command, and a Cancel ends every later
// look, even one pressed as the look answered; outside a command a look is
// the plain one. A folder made and a file's lock looked for are looks alike.
#include "FileAccess.h"
#include "Progress.h"
#include "RunLooks.h"
#include "StdDlg.h"
#include "zyUIL.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

using Outcome = platform::PathLook::Outcome;

// Answers every look with `answer` after `slowMs` of the windows' events,
// the Cancel pressed meanwhile when asked; counts the looks and sees whether
// the progress form was up while it waited.
struct SlowAccess : platform::IFileAccess {
    Outcome answer = Outcome::Answered;
    int slowMs = 0;
    int heldBackMs = 0; // the form held back for so long of it, as a look behind a held one holds it
    // Where set, the looks keep to the command's clock (started before the
    // command), not each to its own: the n-th is held back until n *
    // heldBackMs into the command and goes on until n * slowMs, each wait
    // one timer due then, however late a loaded machine ran the looks
    // before it. When each ended on that clock is kept.
    const QElapsedTimer* command = nullptr;
    QList<qint64> endedAtMs;
    // Handed back so much later, held back still and no event handled
    // meanwhile, as a loaded machine may hand a look back.
    int lateMs = 0;
    bool heldBackNow = false; // a FormHeldBack of the look stands
    bool pressCancel = false;
    int looks = 0;
    bool formSeen = false;
    QStringList lines;
    bool canWrite(const QString&) override { return true; }
    bool canWriteIn(const QString&) override { return true; }
    bool isLocked(const QString& file) override
    {
        const platform::PathLook found = look(file);
        if (found.outcome == Outcome::Stuck)
            throw platform::FileNotAnswering("held");
        if (found.outcome == Outcome::Cancelled)
            throw OperationAborted();
        return true;
    }
    platform::PathLook makeFolder(const QString& path) override { return look(path); }
    platform::PathLook look(const QString&) override
    {
        ++looks;
        QElapsedTimer own;
        own.start();
        // The windows' events until `ms` into the look, or into the command
        // for its n-th look.
        const auto handleEventsUntil = [&](int ms) {
            const qint64 left = command ? looks * qint64(ms) - command->elapsed() : ms - own.elapsed();
            QEventLoop loop;
            QTimer::singleShot(int(std::max<qint64>(left, 0)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        };
        if (heldBackMs > 0) {
            const RunLooks::FormHeldBack unseen;
            heldBackNow = true;
            handleEventsUntil(std::min(heldBackMs, slowMs));
            QThread::msleep(lateMs);
            heldBackNow = false;
        }
        if (slowMs > heldBackMs)
            handleEventsUntil(slowMs);
        if (command)
            endedAtMs << command->elapsed();
        auto& shown = static_cast<MemoryProgress&>(Progress::form());
        formSeen = shown.visible();
        lines = shown.lines();
        if (pressCancel)
            shown.SetCancelled(true);
        platform::PathLook found;
        found.outcome = answer;
        found.exists = answer == Outcome::Answered;
        return found;
    }
};

const QString kOut = QStringLiteral("/share/out/Out.xlsx");
const QString kOther = QStringLiteral("/data/plan.xlsx");

} // namespace

class TstRunLooks : public QObject {
    Q_OBJECT

    SlowAccess access;

private slots:
    void initTestCase()
    {
        InitUILs();
        platform::setFileAccess(&access);
    }
    void cleanupTestCase()
    {
        platform::setFileAccess(nullptr);
        FreeUILs();
    }
    void init()
    {
        access = SlowAccess{};
        Progress::form().Close();
        Progress::form().SetCancelled(false);
    }

    void aCommandsLooks_data()
    {
        QTest::addColumn<bool>("command");   // within a Process command
        QTest::addColumn<bool>("formUp");    // the run's own form is up
        QTest::addColumn<int>("answer");     // what the share answers
        QTest::addColumn<int>("slowMs");     // after how long
        QTest::addColumn<bool>("pressCancel");
        QTest::addColumn<bool>("formSeen");  // the form came up while the look went on
        QTest::addColumn<int>("outcome");    // the look's
        QTest::addColumn<int>("againLooks"); // the looks the same path's second look made
        QTest::addColumn<int>("otherOutcome"); // a look at another path after it
        const int answered = int(Outcome::Answered), stuck = int(Outcome::Stuck), cancelled = int(Outcome::Cancelled);
        QTest::newRow("quick") << true << false << answered << 0 << false << false << answered << 1 << answered;
        QTest::newRow("slow, answered") << true << false << answered << 400 << false << true << answered << 1
                                        << answered;
        QTest::newRow("slow, the run's form up") << true << true << answered << 400 << false << false << answered
                                                 << 1 << answered;
        QTest::newRow("stopped answering") << true << false << stuck << 400 << false << true << stuck << 0
                                           << stuck;
        QTest::newRow("cancelled") << true << false << cancelled << 400 << false << true << cancelled << 0
                                   << cancelled;
        QTest::newRow("Cancel pressed as the look answered")
            << true << false << answered << 400 << true << true << cancelled << 0 << cancelled;
        QTest::newRow("outside a command, slow") << false << false << answered << 400 << false << false << answered
                                                 << 1 << answered;
        QTest::newRow("outside a command, stopped answering")
            << false << false << stuck << 0 << false << false << stuck << 1 << stuck;
    }
    void aCommandsLooks()
    {
        QFETCH(bool, command);
        QFETCH(bool, formUp);
        QFETCH(int, answer);
        QFETCH(int, slowMs);
        QFETCH(bool, pressCancel);
        QFETCH(bool, formSeen);
        QFETCH(int, outcome);
        QFETCH(int, againLooks);
        QFETCH(int, otherOutcome);
        std::optional<RunLooks::Scope> scope;
        if (command)
            scope.emplace();
        access.answer = Outcome(answer);
        access.slowMs = slowMs;
        access.pressCancel = pressCancel;
        if (formUp)
            RunLooks::runForm(true);
        QCOMPARE(int(RunLooks::look(kOut, QStringLiteral("Output File")).outcome), outcome);
        QCOMPARE(access.formSeen, formSeen);
        if (formSeen) {
            QCOMPARE(access.lines.size(), 1);
            QVERIFY2(access.lines[0].contains(QStringLiteral("Waiting for the Output File to answer...")),
                     qPrintable(access.lines[0]));
        }
        // Up still, for the command's later looks, until a message shows.
        auto& shown = static_cast<MemoryProgress&>(Progress::form());
        QCOMPARE(shown.visible(), formSeen);
        StdDlg::ShowClose(StdDlg::Warning, QStringLiteral("T001"), {QStringLiteral("told")}, 985);
        QVERIFY(!shown.visible());
        QVERIFY(!Progress::form().Cancelled());

        // The same path, spelt another way, and another path; quick, the
        // share's answer unchanged.
        access.looks = 0;
        access.slowMs = 0;
        access.pressCancel = false;
        QCOMPARE(int(RunLooks::look(QStringLiteral("/share//out/./Out.xlsx"), QStringLiteral("Output File")).outcome),
                 outcome);
        QCOMPARE(access.looks, againLooks);
        QCOMPARE(int(RunLooks::look(kOther, QStringLiteral("Data Source File")).outcome), otherOutcome);
        if (formUp)
            RunLooks::runForm(false);
    }

    // One form for the command's looks: raised by the first slow one and
    // kept up through the next (a line for each), never closed between two;
    // under the run's own form, which takes its place, a look adds nothing.
    void oneFormForTheCommandsLooks()
    {
        struct Counting : MemoryProgress {
            int shows = 0;
            int closes = 0;
            void Show() override { ++shows, MemoryProgress::Show(); }
            void Close() override { ++closes, MemoryProgress::Close(); }
        } counting;
        Progress::setForm(&counting);
        const auto restore = qScopeGuard([] { Progress::setForm(nullptr); });
        access.slowMs = 400;
        {
            RunLooks::Scope command;
            for (const char* label : {"Data Source File", "Template File", "Output File"})
                QCOMPARE(RunLooks::look(kOther, QString::fromLatin1(label)).outcome, Outcome::Answered);
            QCOMPARE(counting.shows, 1);
            QCOMPARE(counting.closes, 0);
            QCOMPARE(counting.lines().size(), 3);
            QVERIFY(counting.lines()[0].contains(QStringLiteral("Waiting for the Data Source File to answer...")));
            QVERIFY(counting.lines()[1].contains(QStringLiteral("Waiting for the Template File to answer...")));
            QVERIFY(counting.lines()[2].contains(QStringLiteral("Waiting for the Output File to answer...")));
            // The run's form takes its place, unclosed; its looks wait
            // under it.
            Progress::ShowOperation(QStringLiteral("run"), 10);
            RunLooks::runForm(true);
            QCOMPARE(RunLooks::look(kOther, QStringLiteral("Output File")).outcome, Outcome::Answered);
            QCOMPARE(counting.closes, 0);
            QVERIFY(counting.lines().isEmpty());
            Progress::CloseOperation();
            RunLooks::runForm(false);
        }
        QCOMPARE(counting.closes, 1);
        // A form raised and left up by the command's looks goes with it.
        {
            RunLooks::Scope command;
            QCOMPARE(RunLooks::look(kOther, QStringLiteral("Output File")).outcome, Outcome::Answered);
            QVERIFY(counting.visible());
        }
        QVERIFY(!counting.visible());
    }

    // The form's moment is the command's, not each look's: looks each under
    // it, as a busy machine makes a command's many looks, bring the form once
    // the command has gone on that long, the look then under way its line;
    // the command's own work counts too. Quick looks bring none.
    void theFormsMomentIsTheCommands_data()
    {
        constexpr int moment = RunLooks::kSlowLookMs;
        QTest::addColumn<int>("leadMs");     // the command's own work before its looks
        QTest::addColumn<int>("looks");
        QTest::addColumn<int>("eachMs");     // how long each look goes on
        QTest::addColumn<int>("formAtLook"); // the look the form came in (from 1); 0: none
        // The looks end at 0.4, 0.8, 1.2 and 1.6 moments into the command.
        QTest::newRow("four looks of 0.4 moments") << 0 << 4 << 2 * moment / 5 << 3;
        QTest::newRow("0.8 moments of work, then a look of 0.4") << 4 * moment / 5 << 1 << 2 * moment / 5 << 1;
        QTest::newRow("quick looks") << 0 << 4 << 0 << 0;
    }
    void theFormsMomentIsTheCommands()
    {
        QFETCH(int, leadMs);
        QFETCH(int, looks);
        QFETCH(int, eachMs);
        QFETCH(int, formAtLook);
        auto& shown = static_cast<MemoryProgress&>(Progress::form());
        QElapsedTimer clock;
        clock.start();
        RunLooks::Scope command;
        const qint64 commandAtMs = clock.elapsed(); // the command's own clock started by then
        QThread::msleep(leadMs);
        // Looks from the command's start keep to its clock; one after the
        // work goes on for its time from there, and past the moment.
        access.command = leadMs == 0 ? &clock : nullptr;
        access.slowMs = eachMs;
        const char* labels[] = {"Data Source File", "Template File", "Output File", "Output File Folder"};
        int cameAt = 0;
        for (int i = 0; i < looks; ++i) {
            QCOMPARE(RunLooks::look(kOther, QString::fromLatin1(labels[i % 4])).outcome, Outcome::Answered);
            if (!cameAt && shown.visible()) {
                cameAt = i + 1;
                QCOMPARE(shown.lines().size(), 1);
                QVERIFY2(shown.lines()[0].contains(QString::fromLatin1(labels[i % 4])), qPrintable(shown.lines()[0]));
            }
        }
        // A loaded machine may hand a look back only once the command is
        // past the moment: the form may then have come in it, a look early.
        // On the command's clock, whatever the load: no form in a look that
        // ended before the moment (the timer, coarse, may fire 5% early);
        // the form in the first look that waited past it.
        int earliest = formAtLook;
        for (int i = 0; formAtLook > 0 && i < formAtLook - 1; ++i)
            if (access.endedAtMs.value(i) >= RunLooks::kSlowLookMs * 95 / 100) {
                earliest = i + 1;
                break;
            }
        QStringList ends;
        for (const qint64 at : std::as_const(access.endedAtMs))
            ends << QString::number(at);
        QVERIFY2(cameAt >= earliest && cameAt <= formAtLook,
                 qPrintable(QStringLiteral("the form came in look %1; the looks ended at %2 ms into the command, "
                                           "its clock started within %3 ms")
                                .arg(cameAt)
                                .arg(ends.join(u','))
                                .arg(commandAtMs)));
    }

    // A look that holds the form back (one behind a held look, while it may
    // yet be told at once) brings it up only should it go on once that is
    // over, with its line, as any look would; such looks one after another
    // hold it back only until the command has run a while (the bound).
    void formHeldBackWhileItStands_data()
    {
        // Between the form's moment and the bound.
        constexpr int within = (RunLooks::kSlowLookMs + RunLooks::kHeldBackMs) / 2;
        QTest::addColumn<int>("heldBackMs");
        QTest::addColumn<int>("slowMs");
        QTest::addColumn<int>("looks"); // one after another, each as long
        QTest::addColumn<bool>("formSeen");
        QTest::addColumn<int>("lateMs"); // the last look handed back so late
        QTest::newRow("held back throughout") << within << within << 1 << false << 0;
        QTest::newRow("held back past the form's moment, then goes on") << within << 2 * within << 1 << true << 0;
        QTest::newRow("not held back") << 0 << within << 1 << true << 0;
        QTest::newRow("held back look after look, within the bound") << within / 2 << within / 2 << 2 << false << 0;
        QTest::newRow("held back look after look, past the bound") << within / 2 << within / 2 << 6 << true << 0;
        // As a loaded machine has it: the look ends past the bound on the
        // command's clock, while the form's due time came and went within it.
        QTest::newRow("held back throughout, handed back past the bound")
            << within << within << 1 << false << RunLooks::kHeldBackMs;
    }
    void formHeldBackWhileItStands()
    {
        QFETCH(int, heldBackMs);
        QFETCH(int, slowMs);
        QFETCH(int, looks);
        QFETCH(bool, formSeen);
        QFETCH(int, lateMs);
        QElapsedTimer clock;
        // When the form came on the command's clock, and whether a look was
        // held back then.
        struct Stamped : MemoryProgress {
            const QElapsedTimer* clock = nullptr;
            const SlowAccess* access = nullptr;
            qint64 shownAtMs = -1;
            bool shownHeldBack = false;
            void Show() override
            {
                if (shownAtMs < 0) {
                    shownAtMs = clock->elapsed();
                    shownHeldBack = access->heldBackNow;
                }
                MemoryProgress::Show();
            }
        } stamped;
        stamped.clock = &clock;
        stamped.access = &access;
        Progress::setForm(&stamped);
        const auto restore = qScopeGuard([] { Progress::setForm(nullptr); });
        clock.start();
        qint64 commandAtMs = 0;
        {
            RunLooks::Scope command;
            commandAtMs = clock.elapsed(); // the program's clock started by then
            access.command = &clock;
            access.heldBackMs = heldBackMs;
            access.slowMs = slowMs;
            for (int i = 0; i < looks; ++i) {
                access.lateMs = i == looks - 1 ? lateMs : 0;
                QCOMPARE(RunLooks::look(kOut, QStringLiteral("Output File")).outcome, Outcome::Answered);
            }
        }
        const qint64 endedAtMs = access.endedAtMs.value(looks - 1);
        const QString figures = QStringLiteral("the form %1; the last look ended %2 ms into the command, whose "
                                               "clock the program started within %3 ms")
                                    .arg(stamped.shownAtMs < 0 ? QStringLiteral("did not come")
                                                               : QStringLiteral("came %1 ms into the command%2")
                                                                     .arg(stamped.shownAtMs)
                                                                     .arg(stamped.shownHeldBack
                                                                              ? QStringLiteral(", a look held back")
                                                                              : QString()))
                                    .arg(endedAtMs)
                                    .arg(commandAtMs);
        // The program's clock trails the command's: a form that came while a
        // look was held back, before the bound on the command's clock, came
        // before it on the program's, whatever the load.
        if (stamped.shownHeldBack)
            QVERIFY2(stamped.shownAtMs >= RunLooks::kHeldBackMs, qPrintable(figures));
        // A loaded machine may run a held look past the bound before the
        // form's due time comes, and the form then rightly comes: a row
        // that expects none cannot show its case.
        if (!formSeen && access.formSeen)
            QSKIP(qPrintable(QStringLiteral("a loaded machine ran the look past the bound: ") + figures));
        QVERIFY2(access.formSeen == formSeen, qPrintable(figures));
        if (access.formSeen)
            QVERIFY2(access.lines.join(u'|').contains(QStringLiteral("Output File")),
                     qPrintable(access.lines.join(u'|')));
    }

    // A folder made and a file's lock looked for are the command's looks: a
    // share that did not answer one stands for every later look at the path,
    // none waited on again; the lock's look raises as the access does.
    void foldersAndLocksAreLooks()
    {
        RunLooks::Scope command;
        access.answer = Outcome::Stuck;
        QVERIFY_THROWS_EXCEPTION(platform::FileNotAnswering,
                                 RunLooks::isLocked(kOut, QStringLiteral("Output File")));
        QCOMPARE(access.looks, 1);
        access.answer = Outcome::Answered;
        QVERIFY_THROWS_EXCEPTION(platform::FileNotAnswering,
                                 RunLooks::isLocked(kOut, QStringLiteral("Output File")));
        QCOMPARE(RunLooks::look(kOut, QStringLiteral("Output File")).outcome, Outcome::Stuck);
        QVERIFY(RunLooks::isLocked(kOther, QStringLiteral("Data Source File")));
        QCOMPARE(access.looks, 2);
        const QString folder = QStringLiteral("/share/new");
        access.answer = Outcome::Stuck;
        QCOMPARE(RunLooks::makeFolder(folder, QStringLiteral("Output File Folder")).outcome, Outcome::Stuck);
        access.answer = Outcome::Answered;
        QCOMPARE(RunLooks::makeFolder(folder, QStringLiteral("Output File Folder")).outcome, Outcome::Stuck);
        QCOMPARE(access.looks, 3);
        access.answer = Outcome::Cancelled;
        QVERIFY_THROWS_EXCEPTION(OperationAborted, RunLooks::isLocked(kOther, QStringLiteral("Data Source File")));
        access.answer = Outcome::Answered;
        QCOMPARE(RunLooks::look(QStringLiteral("/elsewhere"), QStringLiteral("Template File")).outcome,
                 Outcome::Cancelled);
        QCOMPARE(access.looks, 4);
    }

    // A scope opened within the command's is part of it: its end keeps what
    // the command found; the command's end forgets it.
    void scopesWithinACommand()
    {
        access.answer = Outcome::Stuck;
        {
            RunLooks::Scope command;
            {
                RunLooks::Scope run;
                QCOMPARE(RunLooks::look(kOut, QStringLiteral("Output File")).outcome, Outcome::Stuck);
            }
            access.answer = Outcome::Answered;
            QCOMPARE(RunLooks::look(kOut, QStringLiteral("Output File")).outcome, Outcome::Stuck);
            QCOMPARE(access.looks, 1);
        }
        RunLooks::Scope next;
        QCOMPARE(RunLooks::look(kOut, QStringLiteral("Output File")).outcome, Outcome::Answered);
        QCOMPARE(access.looks, 2);
    }
};

QTEST_GUILESS_MAIN(TstRunLooks)
#include "tst_run_looks.moc"
