// The call runner on its own, watching plain processes in place of a server:
// an idle or stopped one is ended as hung after the stall time (a starting
// one after the start's idle bound, whatever our side does), a busy one
// never, one waiting for the disk only after the waiting time and as late,
// and a group is judged by all its processes do; Cancel or the
// give-up flag ends the wait at once, what a call raises comes back, and a
// process a folder holds in the kernel is let go. File work done in a process
// of its own is judged the same way.
#include "LoApart.h"
#include "LoCall.h"
#include "LoHeldLooks.h"
#include "LoMounts.h"
#include "PathCalls.h"
#include "Progress.h"
#include "RunLooks.h"
#include "SpecialFolders.h"
#include "XLBackend.h"
#include "deep_folders.h"
#include "stall_fs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A process in a group of its own, as the server is (or, not leading one,
// in the test's).
struct Child {
    QProcess p;

    explicit Child(const QString& script, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                   bool ownGroup = true)
    {
        p.setProcessEnvironment(env);
        if (ownGroup)
            p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        p.waitForStarted();
        m_pid = pid_t(p.processId());
    }
    ~Child()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL); // with what it left in its group
        ::kill(m_pid, SIGKILL);
        if (p.state() != QProcess::NotRunning)
            p.waitForFinished(5000);
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// The children of `parent` in `state` ('Z': ended, not reaped).
int childrenOf(pid_t parent, char state)
{
    int n = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == QByteArray(1, state) && fields[1].toInt() == parent)
            ++n;
    }
    return n;
}

bool ended(pid_t pid)
{
    return lo::processEnded(pid);
}

// Whether every process of the group `pid` leads has ended.
bool groupEnded(pid_t pid)
{
    return ended(pid) && lo::sampleGroup(pid).processes == 0;
}

// A call that lasts until the process ends, or `ms` have passed.
std::function<void()> callUntilEnded(pid_t pid, int ms)
{
    return [pid, ms] {
        QElapsedTimer t;
        t.start();
        while (!ended(pid) && t.elapsed() < ms)
            QThread::msleep(10);
    };
}

// Lines for a child to read from a named pipe: written every 200 ms while
// `feeding`, from a thread of ours, outside the group watched.
// The stall time set for a test, the one before given back at its end.
class StallTimeFor {
public:
    explicit StallTimeFor(int ms) : m_before(lo::stallTimeoutMs()) { lo::setStallTimeoutMs(ms); }
    ~StallTimeFor() { lo::setStallTimeoutMs(m_before); }
    StallTimeFor(const StallTimeFor&) = delete;
    StallTimeFor& operator=(const StallTimeFor&) = delete;

private:
    int m_before;
};

class Lines {
public:
    explicit Lines(bool feeding)
    {
        if (!m_dir.isValid() || ::mkfifo(QFile::encodeName(path()).constData(), 0600) != 0)
            return;
        // Open for writing without waiting for the reader; held open so that
        // the reader's open does not wait either.
        m_fd = ::open(QFile::encodeName(path()).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0 && feeding)
            m_writer = std::thread([this] {
                while (!m_stop) {
                    (void)!::write(m_fd, "line\n", 5); // a full pipe is a reader stopped
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            });
    }
    ~Lines()
    {
        m_stop = true;
        if (m_writer.joinable())
            m_writer.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    QString path() const { return m_dir.filePath(QStringLiteral("lines")); }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

} // namespace

class TstLoRunner : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        lo::setStallTimeoutMs(600);
        Progress::form().SetCancelled(false);
    }
    void cleanupTestCase() { lo::setStallTimeoutMs(0); }

    void hungWhenIdleOrStopped_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("idle") << false;
        QTest::newRow("stopped") << true;
    }
    void hungWhenIdleOrStopped()
    {
        QFETCH(bool, stop);
        Child c(stop ? QStringLiteral("while :; do :; done") : QStringLiteral("exec sleep 600"));
        if (stop)
            ::kill(c.pid(), SIGSTOP);
        lo::CallRunner run;
        QElapsedTimer t;
        t.start();
        // The call would last a minute: ended before, it was taken as hung.
        try {
            run(c.pid(), callUntilEnded(c.pid(), 60000));
            QFAIL("not taken as hung");
        } catch (const XLError& e) {
            QCOMPARE(e.kind(), XLErrorKind::NoAnswer);
            QCOMPARE(e.message(), kXLNoAnswerText);
        }
        QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::Stalled);
        QVERIFY2(t.elapsed() >= lo::stallTimeoutMs(), qPrintable(QString::number(t.elapsed())));
        QVERIFY(groupEnded(c.pid()));
    }

    // A busy process is working: a call longer than the stall time runs on.
    void busyIsNeverCutOff()
    {
        lo::setStallTimeoutMs(1500);
        Child c(QStringLiteral("while :; do :; done"));
        lo::CallRunner run;
        const int r = run(c.pid(), [] {
            QThread::msleep(4000);
            return 7;
        });
        QCOMPARE(r, 7);
        QVERIFY(!ended(c.pid()));
    }

    // Cancel (when honoured) or the give-up flag of a start in the
    // background ends the server and the wait long before the call's end.
    void cancelEndsTheWait_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("Cancel, honoured") << "cancel";
        QTest::newRow("Cancel, ignored (quitting)") << "ignored";
        QTest::newRow("the give-up flag") << "flag";
    }
    void cancelEndsTheWait()
    {
        QFETCH(QString, by);
        lo::setStallTimeoutMs(60000);
        Child c(QStringLiteral("exec sleep 600"));
        lo::CallRunner run;
        std::atomic<bool> giveUp{false};
        run.setGiveUp(&giveUp);
        QTimer::singleShot(200, [&] {
            if (by == "flag")
                giveUp = true;
            else
                Progress::form().SetCancelled(true);
        });
        const auto cancel = by == "cancel" ? lo::CallRunner::Cancel::Honoured : lo::CallRunner::Cancel::Ignored;
        if (by == "ignored") {
            run(c.pid(), callUntilEnded(c.pid(), 1500), cancel);
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::None);
            QVERIFY(!ended(c.pid()));
        } else {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, run(c.pid(), callUntilEnded(c.pid(), 60000), cancel));
            QCOMPARE(run.lastVerdict(),
                     by == "flag" ? lo::CallRunner::Verdict::GivenUp : lo::CallRunner::Verdict::Cancelled);
            QVERIFY(groupEnded(c.pid()));
        }
        Progress::form().SetCancelled(false);
    }

    // On a busy machine the call may come back a while after the server it
    // was ended with has gone (the bridge's threads and the worker wait for
    // the processor). Nothing holds it in the kernel, so it is waited for,
    // not let go: a call let go runs on, out of the caller's hands, and the
    // runner would refuse every later call.
    void serverSlowToDieIsWaitedFor()
    {
        lo::setStallTimeoutMs(60000);
        Child c(QStringLiteral("exec sleep 600"));
        const pid_t pid = c.pid();
        lo::CallRunner run;
        std::atomic<bool> giveUp{false};
        run.setGiveUp(&giveUp);
        QTimer::singleShot(200, [&] { giveUp = true; });
        bool returned = false;
        QVERIFY_THROWS_EXCEPTION(OperationAborted, run(pid, [pid, &returned] {
            callUntilEnded(pid, 60000)();
            QThread::msleep(1500);
            returned = true;
        }));
        QVERIFY(returned);
        QVERIFY(!run.abandoned());
        QVERIFY(groupEnded(pid));
        run.setGiveUp(nullptr);
        Child next(QStringLiteral("exec sleep 600"));
        QCOMPARE(run(next.pid(), [] { return 5; }), 5);
    }

    // A start's call looks for the server's connection again and again:
    // that work of ours is no progress of the server's. A server idle or
    // stopped while it starts is ended as hung after the start's idle bound,
    // long before the stall time; one busy on the processor never is. A
    // launcher waits while its child works: what the child does, on the
    // processor or reading a file, is the start's progress, and only a group
    // whose every process is stopped or idle is hung. The reading child
    // starts no process and waits in its reads: the lines it is given are
    // all that tells it from an idle one.
    void startWatchesTheWholeGroup_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("stop"); // "", "leader", "group"
        QTest::addColumn<bool>("lines");   // lines written for the child to read ($ZOL_LINES)
        QTest::addColumn<bool>("hung");
        const QString burn = QStringLiteral("while :; do :; done");
        const QString read = QStringLiteral("while :; do read -r line; done < \"$ZOL_LINES\"");
        QTest::newRow("idle") << "exec sleep 600" << "" << false << true;
        QTest::newRow("stopped") << burn << "leader" << false << true;
        QTest::newRow("busy") << burn << "" << false << false;
        QTest::newRow("launcher waits, child idle") << "sleep 600 & wait" << "" << false << true;
        QTest::newRow("launcher waits, child busy") << "(" + burn + ") & wait" << "" << false << false;
        QTest::newRow("launcher stopped, child busy") << "(" + burn + ") & wait" << "leader" << false << false;
        QTest::newRow("launcher waits, child reads") << "(" + read + ") & wait" << "" << true << false;
        QTest::newRow("launcher waits, child given nothing to read") << "(" + read + ") & wait" << "" << false << true;
        QTest::newRow("launcher and child stopped") << "(" + burn + ") & wait" << "group" << false << true;
    }
    void startWatchesTheWholeGroup()
    {
        QFETCH(QString, script);
        QFETCH(QString, stop);
        QFETCH(bool, lines);
        QFETCH(bool, hung);
        lo::setStallTimeoutMs(60000);
        Lines given(lines);
        QVERIFY(given.ok());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOL_LINES"), given.path());
        Child c(script, env);
        const pid_t pid = c.pid();
        // The launcher's child under way before the watch starts.
        QTRY_VERIFY_WITH_TIMEOUT(lo::sampleGroup(pid).processes >= (script.contains('&') ? 2 : 1), 10000);
        if (stop == "leader")
            ::kill(pid, SIGSTOP);
        else if (stop == "group")
            ::kill(-pid, SIGSTOP);
        const int lastsMs = lo::kStartIdleMs + 2000;
        lo::CallRunner run;
        QElapsedTimer t;
        t.start();
        try {
            run(pid, [pid, lastsMs] {
                QElapsedTimer looking;
                looking.start();
                while (!ended(pid) && looking.elapsed() < lastsMs) {
                }
            }, lo::CallRunner::Cancel::Honoured, -1, lo::CallRunner::Watch::Start);
            QVERIFY2(!hung, "not taken as hung");
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::None);
            QVERIFY(!ended(pid));
        } catch (const XLError& e) {
            QVERIFY2(hung, "taken as hung");
            QCOMPARE(e.kind(), XLErrorKind::NoAnswer);
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::Stalled);
            // Not before the start's idle bound; the stall time never came.
            QVERIFY2(t.elapsed() >= lo::kStartIdleMs, qPrintable(QString::number(t.elapsed())));
            QVERIFY(groupEnded(pid));
        }
    }

    // A server that leads no group of its own is watched alone, and its work
    // counted as a group member's is: reading lines (no processor time to
    // speak of) is progress; reading nothing, it is hung.
    void processLeadingNoGroupIsWatchedAlone_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::newRow("reads lines") << true;
        QTest::newRow("given nothing to read") << false;
    }
    void processLeadingNoGroupIsWatchedAlone()
    {
        QFETCH(bool, lines);
        lo::setStallTimeoutMs(2000);
        Lines given(lines);
        QVERIFY(given.ok());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOL_LINES"), given.path());
        Child c(QStringLiteral("while :; do read -r line; done < \"$ZOL_LINES\""), env, false);
        const pid_t pid = c.pid();
        QVERIFY(pid > 0);
        QCOMPARE(lo::sampleGroup(pid).processes, 0);
        lo::CallRunner run;
        try {
            // A call that asks nothing of the processor on our side.
            run(pid, [] { QThread::msleep(5000); });
            QVERIFY2(lines, "not taken as hung");
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::None);
            QVERIFY(!ended(pid));
        } catch (const XLError& e) {
            QVERIFY2(!lines, "taken as hung");
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::Stalled);
            QVERIFY(ended(pid));
        }
    }

    // What a look reads of the processor time: a process's own, and apart
    // that of its children it has waited for; a group's holds both, so that
    // a member's work does not vanish from it when its launcher reaps it.
    void processorTimeOfReapedChildren()
    {
        Child c(QStringLiteral("sh -c 'i=0; while [ $i -lt 1000000 ]; do i=$((i+1)); done'; exec sleep 600"));
        const pid_t pid = c.pid();
        quint64 before = 0;
        // A few ticks of the child's own, while it runs.
        QTRY_VERIFY_WITH_TIMEOUT((before = lo::sampleGroup(pid).cpuTicks) >= 5 && lo::sampleGroup(pid).processes == 2,
                                 60000);
        // Reaped: the leader alone, its children's time with it (a child
        // ended but not yet reaped has left the group without giving the
        // leader its time).
        QTRY_VERIFY_WITH_TIMEOUT(lo::sampleGroup(pid).processes == 1 && childrenOf(pid, 'Z') == 0, 120000);
        const lo::ProcessSample leader = lo::sampleProcess(pid);
        QVERIFY(leader.exists);
        QCOMPARE(leader.group, pid);
        QVERIFY2(leader.cpuTicks + leader.childTicks >= before,
                 qPrintable(QStringLiteral("%1 + %2 < %3").arg(leader.cpuTicks).arg(leader.childTicks).arg(before)));
        QVERIFY(leader.cpuTicks < leader.childTicks);
        // The group's time is the leader's and its reaped children's, read
        // once the leader no longer gains a tick between the two samples
        // (it may still be on its way into the sleep it execs).
        const auto matches = [pid] {
            const lo::ProcessSample l = lo::sampleProcess(pid);
            const quint64 group = lo::sampleGroup(pid).cpuTicks;
            const lo::ProcessSample after = lo::sampleProcess(pid);
            return l.cpuTicks + l.childTicks == after.cpuTicks + after.childTicks
                && group == l.cpuTicks + l.childTicks;
        };
        QTRY_VERIFY_WITH_TIMEOUT(matches(), 10000);
    }

    // What a process has written, wherever, is read from the kernel's count
    // (a failed save asks it of the server): a shell's own writes into a
    // file, counted on after it has become another program; nothing is read
    // of a process that is not there.
    void bytesWrittenByAProcess()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        constexpr qint64 kWritten = 1000 * 1000;
        Child c(QStringLiteral("i=0; while [ $i -lt 1000 ]; do printf %01000d 0; i=$((i+1)); done > '")
                + tmp.filePath("written") + QStringLiteral("'; exec sleep 600"));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(tmp.filePath("written")).size(), kWritten, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(lo::bytesWritten(c.pid()) >= kWritten, 10000);
        QVERIFY(lo::bytesWritten(c.pid()) < 2 * kWritten);
        const pid_t gone = c.pid();
        ::kill(gone, SIGKILL);
        c.p.waitForFinished(5000);
        QCOMPARE(lo::bytesWritten(gone), qint64(-1));
    }

    // The start's bound holds however the server works meanwhile.
    void startBoundHoldsAgainstWork()
    {
        lo::setStallTimeoutMs(60000);
        Child c(QStringLiteral("while :; do :; done"));
        const pid_t pid = c.pid();
        lo::CallRunner run;
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(XLError, run(pid, callUntilEnded(pid, 60000), lo::CallRunner::Cancel::Honoured, 1000,
                                              lo::CallRunner::Watch::Start));
        QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::Overran);
        QVERIFY2(t.elapsed() >= 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(groupEnded(pid));
    }

    // What the call raises comes back on this thread; a call from an event
    // handler while another waits is refused as busy.
    void errorsAndNesting()
    {
        lo::CallRunner run;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, run(-1, [] { throw std::runtime_error("boom"); }));
        bool refused = false;
        QTimer::singleShot(50, [&] {
            try {
                run(-1, [] {});
            } catch (const XLError& e) {
                refused = e.kind() == XLErrorKind::Busy;
            }
        });
        run(-1, [] { QThread::msleep(500); });
        QVERIFY(refused);
        QCOMPARE(run(-1, [] { return QStringLiteral("again"); }), QStringLiteral("again"));
    }

    // What a look at a group reads of its state: a thread waiting for the
    // disk (a read held by the folder that turned uninterruptible), a group
    // asleep, a group stopped (the state a stopped process's threads had
    // before counts for nothing).
    void sampleTellsWaitingFromAsleepAndStopped()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        Child asleep(QStringLiteral("exec sleep 600"));
        Child stopped(QStringLiteral("while :; do :; done"));
        ::kill(stopped.pid(), SIGSTOP);
        const pid_t disk = diskWaiter(fs, tmp.filePath("share"));
        QVERIFY(disk > 0);
        // Asleep once it has started.
        QTRY_VERIFY_WITH_TIMEOUT(lo::sampleProcess(asleep.pid()).state == 'S', 10000);
        QCOMPARE(lo::sampleGroup(asleep.pid()).processes, 1);
        QVERIFY(!lo::sampleGroup(asleep.pid()).waitingOnMachine);
        QVERIFY(!lo::sampleGroup(asleep.pid()).allStopped);
        QTRY_VERIFY_WITH_TIMEOUT(lo::sampleGroup(stopped.pid()).allStopped, 10000);
        QVERIFY(!lo::sampleGroup(stopped.pid()).waitingOnMachine);
        QVERIFY(lo::sampleGroup(disk).waitingOnMachine);
        QVERIFY(!lo::sampleGroup(disk).allStopped);
        fs.release();
        m_diskWaiter.reset();
    }

    // A server waiting for the disk (as on a machine whose disk is saturated)
    // does no work for longer than the stall time: it is waiting, not hung.
    // A call it answers meanwhile goes through; one it never answers is
    // given up after the waiting time, as not answering in time.
    void waitingForTheDiskIsNotHung_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("answers after twice the stall time") << true;
        QTest::newRow("never answers") << false;
    }
    void waitingForTheDiskIsNotHung()
    {
        QFETCH(bool, answers);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const pid_t pid = diskWaiter(fs, tmp.filePath("share"));
        QVERIFY(pid > 0);
        lo::setStallTimeoutMs(1000);
        lo::CallRunner run;
        QElapsedTimer t;
        t.start();
        if (answers) {
            try {
                run(pid, [] { QThread::msleep(2000); });
            } catch (const XLError& e) {
                QFAIL(qPrintable(QStringLiteral("ended after %1 ms: %2").arg(t.elapsed()).arg(e.message())));
            }
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::None);
            QVERIFY(!ended(pid));
        } else {
            // The call waits on the folder too, as the bridge waits on a
            // server that does not answer: our side does no work meanwhile.
            const QString file = tmp.filePath("share/data.txt");
            try {
                run(pid, [file] {
                    QFile f(file);
                    if (f.open(QIODevice::ReadOnly))
                        f.readAll();
                });
                QFAIL("never given up");
            } catch (const XLError& e) {
                QCOMPARE(e.kind(), XLErrorKind::NoAnswerInTime);
                QCOMPARE(e.message(), kXLNoAnswerInTimeText);
            }
            QCOMPARE(run.lastVerdict(), lo::CallRunner::Verdict::Overran);
            QCOMPARE(run.stateAtVerdict(), 'D');
            QVERIFY2(t.elapsed() >= lo::waitingTimeoutMs(), qPrintable(QString::number(t.elapsed())));
            QVERIFY(run.abandoned()); // held by the folder, it cannot die
        }
        fs.release();
        m_diskWaiter.reset();
        QTRY_VERIFY_WITH_TIMEOUT(ended(pid), 10000);
    }

    // A process held by a folder that stopped answering, with the call
    // waiting on that folder too (as the bridge waits on a held server):
    // ended as hung, it cannot die; the wait lets it and the call go within
    // half a second, and later calls fail at once.
    void heldByAFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString file = tmp.filePath("share/data.txt");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        fs.stall();
        Child reader("cat '" + file + "' > /dev/null; :");
        lo::setStallTimeoutMs(1000);
        lo::CallRunner runner;
        QElapsedTimer t;
        t.start();
        try {
            runner.run(reader.pid(), [file] {
                QFile f(file);
                if (f.open(QIODevice::ReadOnly))
                    f.readAll();
            });
            QFAIL("the call returned from a folder that stopped answering");
        } catch (const XLError& e) {
            QCOMPARE(e.kind(), XLErrorKind::NoAnswer);
        }
        QVERIFY2(t.elapsed() < 1000 + 10000, qPrintable(QString::number(t.elapsed()))); // let go, not waited on
        QVERIFY(runner.abandoned());
        t.restart();
        QVERIFY_THROWS_EXCEPTION(XLError, runner.run(reader.pid(), [] {}));
        QVERIFY2(t.elapsed() < lo::stallTimeoutMs(), qPrintable(QString::number(t.elapsed())));
        // Once the folder lets go, the process ends.
        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT(ended(reader.pid()), 10000);
    }

    // File work in a process of its own: what it gave comes back; work that
    // stands still is taken as stuck after the stall time, work that goes on
    // never, nor work that runs past it without telling; Cancel ends the wait; the copy holds none of the program's open
    // files (a window system's connection among them).
    void fileWorkApart_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("error");
        QTest::newRow("done") << "done" << false << int(lo::FileWork::Done) << 0;
        QTest::newRow("failed") << "failed" << false << int(lo::FileWork::Failed) << int(ENOENT);
        QTest::newRow("raised") << "raised" << false << int(lo::FileWork::Failed) << int(EIO);
        QTest::newRow("stands still") << "still" << false << int(lo::FileWork::Stuck) << 0;
        QTest::newRow("goes on past the stall time") << "going" << false << int(lo::FileWork::Done) << 0;
        QTest::newRow("runs untold past the stall time") << "runs" << false << int(lo::FileWork::Done) << 0;
        QTest::newRow("cancelled") << "still" << true << int(lo::FileWork::Cancelled) << 0;
        QTest::newRow("none of our open files") << "files" << false << int(lo::FileWork::Done) << 0;
    }
    void fileWorkApart()
    {
        QFETCH(QString, work);
        QFETCH(bool, cancel);
        QFETCH(int, outcome);
        QFETCH(int, error);
        constexpr int kStill = 500;
        int ours[2] = {-1, -1};
        QCOMPARE(::pipe(ours), 0);
        const auto closeOurs = qScopeGuard([&] {
            ::close(ours[0]);
            ::close(ours[1]);
        });
        QTimer press;
        press.setSingleShot(true);
        QObject::connect(&press, &QTimer::timeout, [] { Progress::form().SetCancelled(true); });
        if (cancel)
            press.start(100);
        QElapsedTimer t;
        t.start();
        const lo::ApartResult r = lo::fileWorkApart(
            [&](std::atomic<quint64>& progress) -> int {
                if (work == "failed")
                    return ENOENT;
                if (work == "raised")
                    throw std::runtime_error("raised");
                if (work == "still")
                    ::sleep(60);
                if (work == "going")
                    for (int i = 0; i < 3 * kStill / 20; ++i, ++progress)
                        ::usleep(20000);
                if (work == "runs") {
                    // Runnable all along, as work given no processor on a
                    // busy machine is, and telling no progress.
                    QElapsedTimer busy;
                    busy.start();
                    while (busy.elapsed() < kStill + kStill / 2) {
                    }
                }
                if (work == "files")
                    return ::fcntl(ours[0], F_GETFD) < 0 && ::fcntl(ours[1], F_GETFD) < 0 ? 0 : EEXIST;
                return 0;
            },
            kStill, cancel, lo::LeftWork::Ended);
        Progress::form().SetCancelled(false);
        QCOMPARE(int(r.outcome), outcome);
        if (r.outcome == lo::FileWork::Failed)
            QCOMPARE(r.error, error);
        // Work given up is not waited for (it would take a minute).
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
    }

    // A look at the share given up, and held by the kernel: the next look on
    // the share is told within a moment, whether at the same file, there
    // (the share holds its attributes) or not yet (its name's lookup, behind
    // which a look in the folder may wait for the disk), at another name in
    // its folder, or in another folder of the share (the held lookup in the
    // share's root holds it in turn, or the share holds its own). The
    // process given up is reaped as soon as the share lets it go, no look
    // needed.
    void lookAtHeldPath_data()
    {
        QTest::addColumn<bool>("there");
        QTest::addColumn<QString>("first"); // the held look's path on the share
        QTest::addColumn<QString>("next"); // the second look's
        QTest::addColumn<bool>("inTurn"); // the share's lookups in one folder taken in turn
        const QString data = QStringLiteral("data.txt");
        QTest::newRow("file there") << true << data << data << false;
        QTest::newRow("file not there yet") << false << data << data << false;
        QTest::newRow("another name not there yet") << false << data << QStringLiteral("other.txt") << false;
        QTest::newRow("another name, lookups in turn") << false << data << QStringLiteral("other.txt") << true;
        QTest::newRow("below another name") << false << data << QStringLiteral("sub/other.txt") << false;
        // The folders made on the share's server, not yet looked up.
        const QString proj = QStringLiteral("proj/data.txt");
        QTest::newRow("another folder") << false << proj << QStringLiteral("other/x.txt") << false;
        QTest::newRow("another folder, lookups in turn") << false << proj << QStringLiteral("other/x.txt") << true;
        QTest::newRow("a sub-folder of another folder, lookups in turn")
            << false << proj << QStringLiteral("other/sub/x.txt") << true;
    }
    void lookAtHeldPath()
    {
        QFETCH(bool, there);
        QFETCH(QString, first);
        QFETCH(QString, next);
        QFETCH(bool, inTurn);
        constexpr int kStill = 1500;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        for (const char* folder : {"proj", "other/sub"})
            QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("backing/") + QLatin1String(folder))));
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"),
                          inTurn ? lofix::StallFs::Lookups::InTurn : lofix::StallFs::Lookups::Parallel);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString file = tmp.filePath("share/" + first);
        if (there) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The share's root looked at while the share answers (what it keeps
        // of it, it keeps).
        QVERIFY(QFileInfo(tmp.filePath("share")).isDir());
        const StallTimeFor stall(kStill);
        fs.stallAll();
        QElapsedTimer t;
        t.start();
        QCOMPARE(int(lo::lookApart(file).outcome), int(platform::PathLook::Outcome::Stuck));
        const qint64 held = t.restart();
        QCOMPARE(int(lo::lookApart(tmp.filePath("share/" + next)).outcome), int(platform::PathLook::Outcome::Stuck));
        const qint64 second = t.elapsed();
        qInfo("first look given up at %lld ms, the second at %lld ms", held, second);
        QVERIFY2(held >= kStill, qPrintable(QString::number(held)));
        QVERIFY2(second < kStill, qPrintable(QString::number(second)));
        fs.release();
        QVERIFY2(QTest::qWaitFor([] { return childrenOf(::getpid(), 'Z') + childrenOf(::getpid(), 'D') == 0; }, 5000),
                 "a look given up stands as a zombie once the share let it go");
    }

    // What a look made apart found, each field, for comparing.
    static QString described(const platform::PathLook& l)
    {
        return QStringLiteral("outcome %1 error %2 exists %3 dir %4 writable %5 file %6:%7 size %8")
            .arg(int(l.outcome))
            .arg(l.error)
            .arg(l.exists)
            .arg(l.isDir)
            .arg(l.writable)
            .arg(l.device)
            .arg(l.inode)
            .arg(l.size);
    }

    // The looks and the folders made apart find what the same calls made
    // here find, and fail for the same reasons, whether their own
    // executable makes them or, not found, a copy of this program.
    void pathCallsApart_data()
    {
        QTest::addColumn<bool>("ownProgram"); // the looks' executable found
        QTest::addColumn<bool>("makeFolder"); // the folder made, or a look
        QTest::addColumn<QString>("path"); // below the test's folder; <long>: a name too long
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("error");
        const int answered = int(platform::PathLook::Outcome::Answered);
        const int failed = int(platform::PathLook::Outcome::Failed);
        struct Case {
            const char* name;
            bool makeFolder;
            const char* path;
            int outcome, error;
        };
        const Case cases[] = {{"look: a file", false, "file", answered, 0},
                              {"look: a read-only file", false, "read-only", answered, 0},
                              {"look: a folder", false, "dir", answered, 0},
                              {"look: nothing there", false, "missing", answered, 0},
                              {"look: through a file", false, "file/x", answered, 0},
                              {"look: a loop of links", false, "loop", failed, ELOOP},
                              {"look: a name too long", false, "dir/<long>", failed, ENAMETOOLONG},
                              {"look: a share returning errors", false, "share/x", failed, EIO},
                              {"make: new folders", true, "dir/a/b", answered, 0},
                              {"make: a folder there", true, "dir", answered, 0},
                              {"make: below a file", true, "file/x", failed, ENOTDIR},
                              {"make: a file there", true, "file", failed, EEXIST},
                              {"make: a name too long", true, "dir/<long>/x", failed, ENAMETOOLONG},
                              {"make: on a share returning errors", true, "share/x", failed, EIO}};
        for (const bool own : {true, false})
            for (const Case& c : cases)
                QTest::addRow("%s, %s", c.name, own ? "own executable" : "a copy")
                    << own << c.makeFolder << QString::fromLatin1(c.path) << c.outcome << c.error;
    }
    void pathCallsApart()
    {
        QFETCH(bool, ownProgram);
        QFETCH(bool, makeFolder);
        QFETCH(QString, path);
        QFETCH(int, outcome);
        QFETCH(int, error);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir().mkpath(tmp.filePath("dir")));
        for (const char* name : {"file", "read-only"}) {
            QFile f(tmp.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("data"), 4);
        }
        QVERIFY(QFile::setPermissions(tmp.filePath("read-only"), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(tmp.filePath("loop"), tmp.filePath("loop")));
        std::unique_ptr<lofix::StallFs> fs;
        if (path.startsWith(QStringLiteral("share/"))) {
            fs = std::make_unique<lofix::StallFs>(tmp.filePath("backing"), tmp.filePath("share"));
            if (!fs->isMounted())
                QSKIP(qPrintable(fs->whyNot()));
            fs->fail();
        }
        QTemporaryDir none; // a program folder without the looks' executable
        QVERIFY(none.isValid());
        const QByteArray programDir = qgetenv("ZOL_PROGRAM_DIR");
        if (!ownProgram)
            qputenv("ZOL_PROGRAM_DIR", QFile::encodeName(none.path()));
        const auto restore = qScopeGuard([programDir] { qputenv("ZOL_PROGRAM_DIR", programDir); });
        QCOMPARE(platform::pathLookProgram().isEmpty(), !ownProgram);
        const QString full = tmp.filePath(path.replace(QStringLiteral("<long>"), QString(300, u'n')));
        const platform::PathLook apart = makeFolder ? lo::makeFolderApart(full) : lo::lookApart(full);
        QCOMPARE(int(apart.outcome), outcome);
        QCOMPARE(apart.error, error);
        // Made here after it: the folders it made are there by now.
        const platform::PathCall call = makeFolder ? platform::PathCall::MakeFolder : platform::PathCall::Look;
        QCOMPARE(described(apart), described(platform::runPathCall(call, QFile::encodeName(full).constData())));
    }

    // A look the share holds is made by the looks' own executable, not by a
    // copy of this program (whose memory it would share for as long as the
    // share holds it), and told as before: given up at the stall time, or
    // failed once its process is killed from outside. Where that executable
    // is not found, a copy of this program makes it, told alike.
    void heldLookProcess_data()
    {
        QTest::addColumn<bool>("ownProgram"); // the looks' executable found
        QTest::addColumn<bool>("killed"); // killed from outside, the share's server not yet reading
        for (const bool own : {true, false})
            for (const bool killed : {false, true})
                QTest::addRow("%s, %s", own ? "own executable" : "a copy", killed ? "killed" : "held")
                    << own << killed;
    }
    void heldLookProcess()
    {
        QFETCH(bool, ownProgram);
        QFETCH(bool, killed);
        constexpr int kStill = 1500;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QFileInfo(tmp.filePath("share")).isDir());
        QTemporaryDir none;
        QVERIFY(none.isValid());
        const QByteArray programDir = qgetenv("ZOL_PROGRAM_DIR");
        if (!ownProgram)
            qputenv("ZOL_PROGRAM_DIR", QFile::encodeName(none.path()));
        const StallTimeFor stall(kStill);
        const pid_t daemon = pid_t(fs.daemonPid());
        const auto restore = qScopeGuard([programDir, daemon] {
            qputenv("ZOL_PROGRAM_DIR", programDir);
            ::kill(daemon, SIGCONT);
        });
        const QString expected = ownProgram ? QFileInfo(QFile::decodeName(programDir) + "/zol_path_look").canonicalFilePath()
                                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        QVERIFY(!expected.isEmpty());
        // A share whose server reads nothing: the look's request stays the
        // kernel's, and a kill ends it; or one that reads and never answers.
        if (killed) {
            QCOMPARE(::kill(daemon, SIGSTOP), 0);
            // Every thread of the server stopped before the look: one still
            // reading would take the look's request, which the kernel then
            // holds past any kill until the server answers.
            const auto allStopped = [daemon] {
                const QStringList threads = QDir(QStringLiteral("/proc/%1/task").arg(daemon))
                                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                return std::all_of(threads.cbegin(), threads.cend(), [](const QString& tid) {
                    const lo::ProcessSample t = lo::sampleProcess(pid_t(tid.toInt()));
                    return !t.exists || t.state == 'T' || t.state == 't';
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(allStopped(), 10000);
        } else {
            fs.stallAll();
        }
        // The programs of this test's children while the look waits, the
        // share's server aside.
        QStringList seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString& pid : pids) {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                if (pid.toInt() == daemon || !stat.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray line = stat.readAll();
                const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
                if (fields.size() < 2 || fields[1].toInt() != ::getpid())
                    continue;
                // None once it ended (a zombie until reaped).
                const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
                if (!exe.isEmpty() && !seen.contains(exe))
                    seen << exe;
                if (killed)
                    ::kill(pid.toInt(), SIGKILL);
            }
        });
        watch.start(10);
        QElapsedTimer t;
        t.start();
        const platform::PathLook look = lo::lookApart(tmp.filePath("share/data.txt"));
        const qint64 toldAt = t.elapsed();
        watch.stop();
        QCOMPARE(seen, QStringList{expected});
        if (killed) {
            QVERIFY2(look.outcome == platform::PathLook::Outcome::Failed,
                     qPrintable(QStringLiteral("outcome %1 at %2 ms").arg(int(look.outcome)).arg(toldAt)));
            // Told as a look that gave no answer, not as a reason of the
            // system's it never met.
            QCOMPARE(look.error, platform::kNoAnswer);
            QCOMPARE(QString::fromLocal8Bit(platform::failureReason(look.error)),
                     QStringLiteral("The process doing it ended without an answer"));
            QVERIFY2(toldAt < kStill, qPrintable(QString::number(toldAt)));
        } else {
            QCOMPARE(int(look.outcome), int(platform::PathLook::Outcome::Stuck));
            QVERIFY2(toldAt >= kStill, qPrintable(QString::number(toldAt)));
        }
        ::kill(daemon, SIGCONT);
        fs.release();
        QVERIFY2(QTest::qWaitFor([] { return childrenOf(::getpid(), 'Z') + childrenOf(::getpid(), 'D') == 0; }, 5000),
                 "a look given up stands as a zombie once the share let it go");
    }

    // A path as deep as the kernel takes, reached through a link (40
    // folders of 100 characters, a real path past PATH_MAX where the test's
    // folder is deep itself): walked and looked at whole, whichever process
    // makes the look, with a share held elsewhere or none; the walk tells
    // its whole path at each of its steps, far more than a pipe holds.
    void deepPathThroughALink_data()
    {
        QTest::addColumn<bool>("ownProgram"); // the looks' executable found
        QTest::addColumn<bool>("heldElsewhere"); // a look held on a share first
        for (const int row : {0, 1, 2, 3}) {
            const bool own = row < 2, held = row % 2 == 1;
            QTest::addRow("%s, %s", own ? "own executable" : "a copy", held ? "a share held" : "none held") << own << held;
        }
    }
    void deepPathThroughALink()
    {
        QFETCH(bool, ownProgram);
        QFETCH(bool, heldElsewhere);
        const StallTimeFor stall(1500);
        QTemporaryDir tmp;
        const QString deep = lofix::makeDeepFolders(tmp.path(), 40, 100);
        QCOMPARE(deep.size(), 40 * 101 - 1);
        QVERIFY(QFile::link(deep, tmp.filePath("L40")));
        {
            QFile file(tmp.filePath("L40/g.xlsx"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        std::unique_ptr<lofix::StallFs> fs;
        if (heldElsewhere) {
            fs = std::make_unique<lofix::StallFs>(tmp.filePath("backing"), tmp.filePath("share"));
            if (!fs->isMounted())
                QSKIP(qPrintable(fs->whyNot()));
            fs->stallAll();
            QCOMPARE(int(lo::lookApart(tmp.filePath("share/x.xlsx")).outcome), int(platform::PathLook::Outcome::Stuck));
        }
        // Without the looks' executable, a program folder with none.
        const QByteArray programDir = qgetenv("ZOL_PROGRAM_DIR");
        const auto restore = qScopeGuard([programDir] { qputenv("ZOL_PROGRAM_DIR", programDir); });
        QTemporaryDir none;
        qputenv("ZOL_PROGRAM_DIR", ownProgram ? programDir : QFile::encodeName(none.path()));
        QCOMPARE(platform::pathLookProgram().isEmpty(), !ownProgram);

        const platform::PathLook folder = lo::lookApart(tmp.filePath("L40"));
        QCOMPARE(int(folder.outcome), int(platform::PathLook::Outcome::Answered));
        QVERIFY(folder.exists && folder.isDir && folder.writable);
        const platform::PathLook there = lo::lookApart(tmp.filePath("L40/g.xlsx"));
        QCOMPARE(int(there.outcome), int(platform::PathLook::Outcome::Answered));
        QVERIFY(there.exists && !there.isDir);
        const platform::PathLook missing = lo::lookApart(tmp.filePath("L40/new.xlsx"));
        QCOMPARE(int(missing.outcome), int(platform::PathLook::Outcome::Answered));
        QVERIFY(!missing.exists);
        const platform::PathLook made = lo::makeFolderApart(tmp.filePath("L40/out/sub"));
        QCOMPARE(int(made.outcome), int(platform::PathLook::Outcome::Answered));
        QVERIFY(made.isDir);
        const lo::ApartResult work = lo::pathWorkApart(tmp.filePath("L40/g.xlsx"), [](std::atomic<quint64>&) { return 0; });
        QCOMPARE(int(work.outcome), int(lo::FileWork::Done));

        // The walk itself: to the real path, whatever its length.
        QStringList told;
        platform::reachPath(
            QFile::encodeName(tmp.filePath("L40/g.xlsx")).constData(), nullptr, 0,
            [](const char* p, char* target, unsigned long size, void*) { return long(::readlink(p, target, size)); },
            [](const char* p, void* with) { *static_cast<QStringList*>(with) << QFile::decodeName(p); }, &told);
        QCOMPARE(told.last(), QDir::cleanPath(tmp.path()) + u'/' + deep + QStringLiteral("/g.xlsx"));
        if (fs)
            fs->release();
    }

    // A share held at its mount point holds its own looks, not those of the
    // file system its mount point is on, nor of the one its link is on:
    // work on a path beside it that takes a while still ends as it does.
    void localPathAfterHeldShare_data()
    {
        QTest::addColumn<QString>("held"); // the held look's path
        QTest::newRow("held at its mount point") << "share";
        QTest::newRow("held through a link beside it") << "home/Proj";
    }
    void localPathAfterHeldShare()
    {
        QFETCH(QString, held);
        constexpr int kStill = 1500;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QDir().mkpath(tmp.filePath("home")));
        QVERIFY(QFile::link(tmp.filePath("share"), tmp.filePath("home/Proj")));
        const StallTimeFor stall(kStill);
        fs.stallAll();
        QCOMPARE(int(lo::lookApart(tmp.filePath(held)).outcome), int(platform::PathLook::Outcome::Stuck));
        const lo::ApartResult local = lo::pathWorkApart(tmp.filePath("local.txt"), [](std::atomic<quint64>&) {
            ::usleep(3 * RunLooks::kSlowLookMs * 1000);
            return 0;
        });
        QCOMPARE(int(local.outcome), int(lo::FileWork::Done));
        fs.release();
    }

    // A share behind a link (a folder of the local disk linked to a folder
    // of the share) is held as the share: once a look through the link is
    // held, a look at another folder of the share, by its real path or
    // through the link, waits behind it, told within one stall time of the
    // held look's start; and so once a look by the real path is held.
    void heldThroughALink_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("next");
        QTest::newRow("held through the link, another folder by its real path")
            << "home/Proj/out/a.xlsx" << "share/other/x.xlsx";
        QTest::newRow("held through the link, another folder through it")
            << "home/Proj/out/a.xlsx" << "home/Proj/sub/x.xlsx";
        QTest::newRow("held by the real path, another folder through the link")
            << "share/proj/out/a.xlsx" << "home/Proj/sub/x.xlsx";
    }
    void heldThroughALink()
    {
        QFETCH(QString, held);
        QFETCH(QString, next);
        // The next look is given up within kHeldRunnableMs of its start (its
        // process's start counted), where one not behind the held look is
        // given the stall time again: a stall time far beyond tells the two
        // apart however long a loaded machine takes to start that process.
        constexpr int kStill = 8 * lo::kHeldRunnableMs;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        for (const char* folder : {"backing/proj/out", "backing/proj/sub", "backing/other", "home"})
            QVERIFY(QDir().mkpath(tmp.filePath(folder)));
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QFile::link(tmp.filePath("share/proj"), tmp.filePath("home/Proj")));
        const StallTimeFor stall(kStill);
        fs.stallAll();
        QElapsedTimer t;
        t.start();
        QCOMPARE(int(lo::lookApart(tmp.filePath(held)).outcome), int(platform::PathLook::Outcome::Stuck));
        const qint64 heldFor = t.elapsed();
        const platform::PathLook look = lo::lookApart(tmp.filePath(next));
        const qint64 toldAt = t.elapsed();
        QCOMPARE(int(look.outcome), int(platform::PathLook::Outcome::Stuck));
        // Given what was left of the stall time once the held look was
        // given up: a moment, where a look not behind it is given the
        // stall time again.
        QVERIFY2(toldAt - heldFor < kStill,
                 qPrintable(QStringLiteral("held look given up at %1 ms, the next told at %2 ms")
                                .arg(heldFor)
                                .arg(toldAt)));
        fs.release();
    }

    // A look of a command on a share that has held a look for the stall
    // time is given up at its bound, counted from its start, before the
    // progress form's moment, however long its process runs first (as on a
    // busy machine): the form never comes for it only to give way to the
    // message at once, while the windows' events are handled.
    // A look behind a held one: its copy runs a while first, as on a busy
    // machine, then looks at the share (held: told without the form) or
    // answers without it (not held by the share: its answer taken).
    void heldLookToldWithoutTheForm_data()
    {
        QTest::addColumn<int>("runsMs");
        QTest::addColumn<bool>("looksAtShare");
        QTest::addColumn<int>("outcome");
        QTest::newRow("runs past the moment, then looks") << 2 * RunLooks::kSlowLookMs << true
                                                          << int(platform::PathLook::Outcome::Stuck);
        QTest::newRow("runs a while, then answers") << 200 << false << int(platform::PathLook::Outcome::Answered);
    }

    void heldLookToldWithoutTheForm()
    {
        QFETCH(int, runsMs);
        QFETCH(bool, looksAtShare);
        QFETCH(int, outcome);
        constexpr int kStill = 1500;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const StallTimeFor stall(kStill);
        fs.stallAll();
        QCOMPARE(int(lo::lookApart(tmp.filePath("share/data.txt")).outcome),
                 int(platform::PathLook::Outcome::Stuck));
        struct Running : platform::IFileAccess {
            int runsMs = 0;
            bool looksAtShare = true;
            bool canWrite(const QString&) override { return true; }
            bool canWriteIn(const QString&) override { return true; }
            bool isLocked(const QString&) override { return false; }
            platform::PathLook look(const QString& path) override
            {
                const QByteArray name = QFile::encodeName(path);
                const lo::ApartResult r = lo::pathWorkApart(path, [&](std::atomic<quint64>&) {
                    QElapsedTimer busy;
                    busy.start();
                    while (busy.elapsed() < runsMs) {
                    }
                    struct stat st {};
                    return !looksAtShare || ::stat(name.constData(), &st) == 0 ? 0 : errno;
                });
                platform::PathLook found;
                found.outcome = r.outcome == lo::FileWork::Stuck ? platform::PathLook::Outcome::Stuck
                                                                   : platform::PathLook::Outcome::Answered;
                return found;
            }
        } running;
        running.runsMs = runsMs;
        running.looksAtShare = looksAtShare;
        struct Counting : MemoryProgress {
            int shows = 0;
            void Show() override { ++shows, MemoryProgress::Show(); }
        } counting;
        platform::setFileAccess(&running);
        Progress::setForm(&counting);
        const auto back = qScopeGuard([] {
            Progress::setForm(nullptr);
            platform::setFileAccess(nullptr);
        });
        RunLooks::Scope command;
        // The windows' events are handled meanwhile all the same: a
        // command's looks on the share, one after another, would otherwise
        // hold them together past the moment.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(10);
        QCOMPARE(int(RunLooks::look(tmp.filePath("share/other.txt"), QStringLiteral("Output File")).outcome),
                 outcome);
        tick.stop();
        QCOMPARE(counting.shows, 0);
        QVERIFY2(ticks > 0, "no events handled while the look behind the held one waited");
        fs.release();
    }

    // Which looks wait behind a held one: any on the held look's file
    // system, by the mount points alone (a bind of the share too); none
    // elsewhere, though its mount point be in the held look's folder.
    void waitsBehind_data()
    {
        // The root, the share at /s with a local disk mounted within it, a
        // bind of one of its folders at /b, another share at /srv, and one
        // whose mount point holds a blank.
        const QByteArray mountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                     "40 22 0:45 / /s rw,nosuid,nodev,relatime shared:20 - fuse.zol_stall_fs "
                                     "zolstall:/tmp/b rw,user_id=0,group_id=0,allow_other\n"
                                     "41 40 8:17 / /s/disk rw,relatime shared:21 - ext4 /dev/sdb1 rw\n"
                                     "42 22 0:45 /proj /b rw,relatime shared:20 - fuse.zol_stall_fs zolstall:/tmp/b rw\n"
                                     "43 22 0:51 / /srv rw,relatime shared:22 - nfs4 host:/export rw,vers=4.2\n"
                                     "44 22 0:52 / /mnt/my\\040share rw,relatime shared:23 - cifs //host/s rw\n";
        QTest::addColumn<QByteArray>("mountInfo");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("behind");
        const auto row = [&](const char* name, const char* path, const char* held, bool behind) {
            QTest::newRow(name) << mountInfo << QString::fromUtf8(path) << QString::fromUtf8(held) << behind;
        };
        row("the held path", "/s/out/a.xlsx", "/s/out/a.xlsx", true);
        row("another name in its folder", "/s/out/b.xlsx", "/s/out/a.xlsx", true);
        row("below another name", "/s/out/x/b.xlsx", "/s/out/a.xlsx", true);
        row("its folder", "/s/out", "/s/out/a.xlsx", true);
        row("another folder of the share", "/s/other/x.xlsx", "/s/proj/out.xlsx", true);
        row("a sub-folder of another folder", "/s/other/sub/x.xlsx", "/s/proj/out.xlsx", true);
        row("the share's root", "/s", "/s/proj/out.xlsx", true);
        row("a bind of the share", "/b/x.xlsx", "/s/out/a.xlsx", true);
        row("a local path", "/home/u/x.xlsx", "/s/out/a.xlsx", false);
        row("a folder whose name starts as the share's", "/s2/x.xlsx", "/s/out/a.xlsx", false);
        row("a local disk mounted in the share", "/s/disk/x.xlsx", "/s/out/a.xlsx", false);
        row("the share from a disk mounted in it", "/s/out/a.xlsx", "/s/disk/x.xlsx", false);
        row("held at its mount point: a path beside", "/other", "/srv", false);
        row("held at its mount point: a path on it", "/srv/x/y.xlsx", "/srv", true);
        row("a mount point with a blank", "/mnt/my share/x.xlsx", "/mnt/my share/y.xlsx", true);
        row("beside a mount point with a blank", "/mnt/my/x.xlsx", "/mnt/my share/y.xlsx", false);
        QTest::newRow("no mount told: the held path") << QByteArray() << "/s/a.xlsx" << "/s/a.xlsx" << true;
        QTest::newRow("no mount told: another") << QByteArray() << "/s/b.xlsx" << "/s/a.xlsx" << false;
    }
    void waitsBehind()
    {
        QFETCH(QByteArray, mountInfo);
        QFETCH(QString, path);
        QFETCH(QString, held);
        QFETCH(bool, behind);
        QCOMPARE(lo::waitsBehind(path, held, mountInfo), behind);
    }

    // The path a look reaches, its links followed as the kernel follows
    // them, and what is asked meanwhile: nothing on the file system of a
    // held look (a bind of it too), so that the walk is never held with it.
    void reachPath_data()
    {
        QTest::addColumn<QString>("links"); // "link>target" pairs, ';' between
        QTest::addColumn<QString>("held"); // a held look's path; none where empty
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QStringList>("asked");
        const QString share = QStringLiteral("/s/out/a.xlsx");
        const QStringList toHome{"/home", "/home/u"};
        QTest::newRow("no link") << "" << share << "/home/u/out/a.xlsx" << "/home/u/out/a.xlsx"
                                 << toHome + QStringList{"/home/u/out", "/home/u/out/a.xlsx"};
        QTest::newRow("a link into the held share") << "/home/u/Proj>/s/proj" << share << "/home/u/Proj/out/a.xlsx"
                                                    << "/s/proj/out/a.xlsx" << toHome + QStringList{"/home/u/Proj"};
        QTest::newRow("a link into the share, none held")
            << "/home/u/Proj>/s/proj" << "" << "/home/u/Proj/out/a.xlsx" << "/s/proj/out/a.xlsx"
            << toHome + QStringList{"/home/u/Proj", "/s", "/s/proj", "/s/proj/out", "/s/proj/out/a.xlsx"};
        QTest::newRow("a link into another share") << "/home/u/Srv>/srv/x" << share << "/home/u/Srv/a.xlsx"
                                                   << "/srv/x/a.xlsx"
                                                   << toHome + QStringList{"/home/u/Srv", "/srv", "/srv/x", "/srv/x/a.xlsx"};
        QTest::newRow("a relative link") << "/home/u/Proj>../../s/proj" << share << "/home/u/Proj/out/a.xlsx"
                                         << "/s/proj/out/a.xlsx" << toHome + QStringList{"/home/u/Proj"};
        QTest::newRow("a link in its own folder") << "/home/u/P>proj" << share << "/home/u/P/a.xlsx"
                                                  << "/home/u/proj/a.xlsx"
                                                  << toHome + QStringList{"/home/u/P", "/home/u/proj", "/home/u/proj/a.xlsx"};
        QTest::newRow("a link to a link") << "/home/u/P>/home/u/Q;/home/u/Q>/s/q" << share << "/home/u/P/a.xlsx"
                                          << "/s/q/a.xlsx"
                                          << toHome + QStringList{"/home/u/P"} + toHome + QStringList{"/home/u/Q"};
        QTest::newRow("a link into a bind of the held share") << "/home/u/B>/b/x" << share << "/home/u/B/a.xlsx"
                                                              << "/b/x/a.xlsx" << toHome + QStringList{"/home/u/B"};
        QTest::newRow("held through a bind, a link into the share") << "/home/u/Proj>/s/proj" << "/b/x.xlsx"
                                                                    << "/home/u/Proj/a.xlsx" << "/s/proj/a.xlsx"
                                                                    << toHome + QStringList{"/home/u/Proj"};
        QTest::newRow("a link on the held share: not asked") << "/s/l>/home/u" << share << "/s/l/a.xlsx"
                                                            << "/s/l/a.xlsx" << QStringList{};
        QTest::newRow("a link on the share, none held")
            << "/s/l>/home/u" << "" << "/s/l/a.xlsx" << "/home/u/a.xlsx"
            << QStringList{"/s", "/s/l"} + toHome + QStringList{"/home/u/a.xlsx"};
        QTest::newRow("a name not there") << "" << share << "/home/none/a.xlsx" << "/home/none/a.xlsx"
                                          << QStringList{"/home", "/home/none", "/home/none/a.xlsx"};
        QStringList loop = toHome;
        for (int i = 0; i < 40; ++i)
            loop << "/home/u/L";
        QTest::newRow("a loop of links: 40 followed") << "/home/u/L>L" << share << "/home/u/L/a.xlsx"
                                                      << "/home/u/L/a.xlsx" << loop;
    }
    void reachPath()
    {
        QFETCH(QString, links);
        QFETCH(QString, held);
        QFETCH(QString, path);
        QFETCH(QString, reached);
        QFETCH(QStringList, asked);
        // The root, the share at /s, a bind of a folder of it at /b, another
        // share at /srv.
        const QByteArray mountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                     "40 22 0:45 / /s rw,relatime shared:20 - fuse.zol_stall_fs zolstall:/tmp/b rw\n"
                                     "42 22 0:45 /proj /b rw,relatime shared:20 - fuse.zol_stall_fs zolstall:/tmp/b rw\n"
                                     "43 22 0:51 / /srv rw,relatime shared:22 - nfs4 host:/export rw,vers=4.2\n";
        struct Disk {
            QMap<QByteArray, QByteArray> links;
            QStringList asked;
            QStringList told;
        } disk;
        for (const QString& pair : links.split(u';', Qt::SkipEmptyParts))
            disk.links.insert(pair.section(u'>', 0, 0).toUtf8(), pair.section(u'>', 1).toUtf8());
        const QByteArrayList points =
            lo::heldMountPoints(held.isEmpty() ? QStringList{} : QStringList{held}, mountInfo);
        std::vector<const char*> heldPoints;
        for (const QByteArray& p : points)
            heldPoints.push_back(p.constData());
        platform::reachPath(
            QFile::encodeName(path).constData(), heldPoints.data(), int(heldPoints.size()),
            [](const char* p, char* target, unsigned long size, void* with) -> long {
                auto* d = static_cast<Disk*>(with);
                d->asked << QString::fromUtf8(p);
                const QByteArray t = d->links.value(p);
                if (t.isEmpty() || size_t(t.size()) > size)
                    return -1;
                std::memcpy(target, t.constData(), size_t(t.size()));
                return long(t.size());
            },
            [](const char* p, void* with) { static_cast<Disk*>(with)->told << QString::fromUtf8(p); }, &disk);
        QCOMPARE(disk.asked, asked);
        // Told before each ask, and at the end: where an ask never ends, what
        // was told before it stands.
        QCOMPARE(disk.told.size(), asked.size() + 1);
        QCOMPARE(disk.told.last(), reached);
        // Through the link as by the real path.
        if (!held.isEmpty())
            QCOMPARE(lo::waitsBehind(disk.told.last(), held, mountInfo),
                     reached.startsWith(u"/s/") || reached.startsWith(u"/b/"));
    }

    // A look on a share that still holds an earlier look: given what is
    // left of one stall time since the held look began, and a moment at
    // least, whatever the machine does; none held: judged as a server is.
    void lookWait_data()
    {
        QTest::addColumn<qint64>("heldForMs"); // < 0: no earlier look held
        QTest::addColumn<int>("heldMs");
        QTest::newRow("none held") << qint64(-1) << -1;
        QTest::newRow("held a moment (a Cancel's)") << qint64(0) << 30000;
        QTest::newRow("held a third of the stall time") << qint64(10000) << 20000;
        QTest::newRow("held just short of the stall time") << qint64(29900) << 125;
        QTest::newRow("held for the stall time") << qint64(30000) << 125;
        QTest::newRow("held for minutes") << qint64(360000) << 125;
    }
    void lookWait()
    {
        QFETCH(qint64, heldForMs);
        QFETCH(int, heldMs);
        const lo::LookWait w = lo::lookWait(heldForMs, 30000);
        QCOMPARE(w.heldMs, heldMs);
        QCOMPARE(w.bounds.idleMs, 30000);
        QCOMPARE(w.bounds.waitMs, 90000);
        // Told before the progress form would come for it: no form shown
        // only to give way to the message at once.
        if (heldForMs >= 30000)
            QVERIFY(w.heldMs < RunLooks::kSlowLookMs);
    }

    // A look while looks are held walks its path's links first, then looks,
    // under one bound from its start: behind a held look (as reached so
    // far) it is given what lookWait gives, longer only while runnable, and
    // told without the form where that is under the form's moment; behind
    // none once walked, judged as a server is; a walk held elsewhere a
    // moment is no look behind a held one. The walk's time is the look's:
    // a walk and a look given a bound each would together pass the form's
    // moment with the form held back.
    void heldVerdict_data()
    {
        using V = lo::HeldVerdict;
        QTest::addColumn<qint64>("t");
        QTest::addColumn<bool>("runnable");
        QTest::addColumn<int>("heldMs"); // < 0: the path as reached so far waits behind none
        QTest::addColumn<bool>("walked");
        QTest::addColumn<int>("verdict");
        const int moment = lo::kHeldLookMs, most = lo::kHeldRunnableMs;
        const auto row = [](const char* name, qint64 t, bool runnable, int heldMs, bool walked, V v) {
            QTest::newRow(name) << t << runnable << heldMs << walked << int(v);
        };
        row("walking, at once", 0, true, -1, false, V::WaitUnseen);
        row("walking a moment, runnable", moment, true, -1, false, V::WaitUnseen);
        row("walking a moment, held elsewhere", moment, false, -1, false, V::AsServer);
        row("walking long, runnable", most, true, -1, false, V::AsServer);
        row("walked, behind none", 0, true, -1, true, V::AsServer);
        row("behind one, within its moment", moment - 1, false, moment, true, V::WaitUnseen);
        row("behind one, its moment over", moment, false, moment, true, V::GiveUp);
        row("behind one, its moment over, runnable", moment, true, moment, true, V::WaitUnseen);
        row("behind one, runnable to the most", most, true, moment, true, V::GiveUp);
        row("behind one while still walking", moment, false, moment, false, V::GiveUp);
        row("behind a look held a moment", moment, false, 30000, true, V::Wait);
        row("behind a look held a moment, its time over", 30000, false, 30000, true, V::GiveUp);
    }
    void heldVerdict()
    {
        QFETCH(qint64, t);
        QFETCH(bool, runnable);
        QFETCH(int, heldMs);
        QFETCH(bool, walked);
        QFETCH(int, verdict);
        QCOMPARE(int(lo::heldVerdict(t, runnable, heldMs < 0 ? std::nullopt : std::optional<int>(heldMs), walked)),
                 verdict);
    }

    // The machine is saturated when more threads are ready than processors,
    // the reader among them; text it cannot read tells nothing.
    void saturated_data()
    {
        QTest::addColumn<QByteArray>("loadAvg");
        QTest::addColumn<int>("processors");
        QTest::addColumn<bool>("saturated");
        QTest::newRow("the reader alone") << QByteArray("0.00 0.01 0.05 1/123 4567\n") << 2 << false;
        QTest::newRow("as many as processors") << QByteArray("1.92 1.50 1.00 2/300 4567\n") << 2 << false;
        QTest::newRow("one more") << QByteArray("2.40 1.50 1.00 3/300 4567\n") << 2 << true;
        QTest::newRow("many on many") << QByteArray("47.97 23.00 17.17 49/1500 99\n") << 8 << true;
        QTest::newRow("a high average, few ready now") << QByteArray("47.97 23.00 17.17 4/1500 99\n") << 8 << false;
        QTest::newRow("empty") << QByteArray() << 2 << false;
        QTest::newRow("no count") << QByteArray("0.00 0.01 0.05") << 2 << false;
        QTest::newRow("not a number") << QByteArray("0.00 0.01 0.05 x/12 1") << 0 << false;
    }
    void saturated()
    {
        QFETCH(QByteArray, loadAvg);
        QFETCH(int, processors);
        QFETCH(bool, saturated);
        QCOMPARE(lo::saturated(loadAvg.constData(), processors), saturated);
    }

private:
    // A process, in a group of its own, whose read of a file on the stalled
    // share waits for the disk (D): a signal it catches meanwhile turns the
    // kernel's wait for the share's answer into one nothing interrupts.
    pid_t diskWaiter(lofix::StallFs& fs, const QString& share)
    {
        {
            QFile f(share + "/data.txt");
            if (!f.open(QIODevice::WriteOnly) || f.write("data\n") != 5)
                return -1;
        }
        fs.stall();
        m_diskWaiter = std::make_unique<Child>("trap : USR1; read -r line < '" + share + "/data.txt'; exit 0");
        const pid_t pid = m_diskWaiter->pid();
        if (!QTest::qWaitFor([&] { return fs.holds(pid); }, 10000))
            return -1;
        ::kill(pid, SIGUSR1);
        if (!QTest::qWaitFor([&] { return lo::sampleProcess(pid).state == 'D'; }, 10000))
            return -1;
        return pid;
    }

    std::unique_ptr<Child> m_diskWaiter;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstLoRunner t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lo_runner.moc"
