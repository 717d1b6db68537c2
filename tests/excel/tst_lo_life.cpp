// The life cycle of the LibreOffice server behind the backend: every start
// gets a server of its own, and no server outlives its backend, whether the
// program quits, forgets to, crashes, or the server itself dies.
#include "LoBackend.h"
#include "LoCall.h"
#include "LoOffice.h"
#include "LoSpare.h"
#include "MachineKeys.h"
#include "lo_fixtures.h"
#include "lo_standin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using lofix::gone;

// The start's bound given to a server that drops every connection for good.
constexpr int kDroppingBoundMs = 6000;

bool goneWithin(int pid, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!gone(pid)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

class TstLoLife : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startAndQuit();
    void pipesOfGoneProgramsAreSwept();
    void cleanupTestCase();
    void startOnUsedProfileIsLight();
    void startFailure();
    void startThatNeverAnswersIsEnded_data();
    void startThatNeverAnswersIsEnded();
    void startThroughALauncher_data();
    void startThroughALauncher();
    void startWhileConnectionsAreDropped_data();
    void startWhileConnectionsAreDropped();
    void startWhoseDesktopFailsNamesItsError();
    void quitWithoutServer();
    void secondStartEndsTheFirst();
    void destructorEndsServer();
    void crashedProgramLeavesNoServer();
    void killedServerFailsFast();
    void killedServerDuringSaveLeavesOutputUntouched();

private:
    QTemporaryDir m_tmp;
    QString m_fixtures;
    QString m_orphanPipe; // a pipe of a program that is gone
    QString m_livePipe;   // a pipe named after a process that still runs
};

namespace {

// The socket file the office makes of a pipe named `name`.
QString officePipe(const QString& name)
{
    return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(name);
}

bool makeSocketFile(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

QStringList ownPipes()
{
    return QDir(QStringLiteral("/tmp"))
        .entryList({QStringLiteral("OSL_PIPE_%1_zol_lo_%2_*").arg(::getuid()).arg(::getpid())}, QDir::System);
}

} // namespace

void TstLoLife::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_fixtures = lofix::fixturesMade(m_tmp.filePath("fixtures"));
}

void TstLoLife::startAndQuit()
{
    lo::Backend b;
    QCOMPARE(b.serverPid(), -1);
    b.start();
    const int pid = b.serverPid();
    QVERIFY(pid > 0);
    QVERIFY(!gone(pid));
    // A server of its own: its own process group, not ours.
    QCOMPARE(int(::getpgid(pid)), pid);
    b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    b.quit(); // with a workbook still open
    QCOMPARE(b.serverPid(), -1);
    QVERIFY(goneWithin(pid, 20000));
    b.quit(); // again: nothing to do
    // The office leaves its pipe's socket file behind; the server's end removes it.
    QCOMPARE(ownPipes(), QStringList());
}

// A killed program cannot remove its servers' pipes: the first start of the
// next program does, and only those whose program is gone. The next program
// is this executable again, whose first start comes once the pipes are left
// (this one's came long before); a start that fails at once will do.
void TstLoLife::pipesOfGoneProgramsAreSwept()
{
    const pid_t gonePid = ::fork();
    if (gonePid == 0)
        ::_exit(0);
    QVERIFY(gonePid > 0);
    QCOMPARE(::waitpid(gonePid, nullptr, 0), gonePid);
    m_orphanPipe = officePipe(QStringLiteral("zol_lo_%1_0_0").arg(gonePid));
    m_livePipe = officePipe(QStringLiteral("zol_lo_%1_0_%2").arg(::getpid()).arg(gonePid)); // this program runs on
    QVERIFY(makeSocketFile(m_orphanPipe));
    QVERIFY(makeSocketFile(m_livePipe));
    QProcess next;
    next.start(QCoreApplication::applicationFilePath(), {"--fail-to-start", m_tmp.filePath("no-such-office")});
    QVERIFY(next.waitForFinished(120000));
    QCOMPARE(next.exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.readAllStandardOutput().trimmed(), QByteArray("start failed"));
    QVERIFY2(!QFileInfo::exists(m_orphanPipe), qPrintable(m_orphanPipe));
    QVERIFY2(QFileInfo::exists(m_livePipe), qPrintable(m_livePipe));
}

void TstLoLife::cleanupTestCase()
{
    QFile::remove(m_livePipe);
    QFile::remove(m_orphanPipe);
}

// A server started on a profile that has served before does only what a
// start needs: the office's graphics self-test, seconds of processor time,
// ran at every headless start until the profile was told the version seen.
// The self-test leaves its results in the profile: a start whose profile is
// made to name another version, just before the server reads it, writes
// them (which shows the results tell), and a used profile's starts do not.
void TstLoLife::startOnUsedProfileIsLight()
{
    const QString profile = m_tmp.filePath("used-profile");
    const QString selfTestLog = profile + "/user/GraphicsRenderTests.log";
    lo::BackendOptions o;
    o.profileDir = profile;
    o.spare = false;
    const auto startOnce = [&](const lo::BackendOptions& options, bool quit) {
        lo::Backend b(options);
        int pid = -1;
        try {
            b.start();
            pid = b.serverPid();
            QVERIFY(pid > 0);
            b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
            QCOMPARE(b.worksheetNames().size(), 4);
            // Ended without a quit, as a cancelled run ends it: the next
            // start is as light.
            if (quit)
                b.quit();
            else
                ::kill(pid, SIGKILL);
        } catch (const XLError& e) {
            QFAIL(qPrintable("not served: " + e.message()));
        }
        QVERIFY(goneWithin(pid, 20000));
    };

    startOnce(o, true); // sets the profile up
    if (QTest::currentTestFailed())
        return;
    QFile::remove(selfTestLog);
    lo::BackendOptions older = o;
    older.program = m_tmp.filePath("office-after-an-update");
    {
        QFile script(older.program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nsed -i 's|\\(ooSetupLastVersion[^>]*><value>\\)[^<]*|\\11.0|' "
                                    "'%1/user/registrymodifications.xcu'\nexec '%2' \"$@\"\n")
                         .arg(profile, platform::sofficePath())
                         .toLocal8Bit());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    startOnce(older, true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(QFileInfo::exists(selfTestLog), "no self-test after an update: its results do not tell");

    QVERIFY(QFile::remove(selfTestLog));
    for (int round = 0; round < 2; ++round) {
        startOnce(o, round == 1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!QFileInfo::exists(selfTestLog), qPrintable(QString("the self-test ran at start %1").arg(round + 1)));
    }
}

void TstLoLife::startFailure()
{
    lo::BackendOptions o;
    o.program = m_tmp.filePath("no-such-office");
    lo::Backend b(o);
    QElapsedTimer t;
    t.start();
    try {
        b.start();
        QFAIL("started");
    } catch (const XLError& e) {
        QCOMPARE(e.kind(), XLErrorKind::Other);
        QCOMPARE(e.message(), QStringLiteral("The spreadsheet server ended while starting."));
    }
    QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed()))); // not waited for to its bound
    QCOMPARE(b.serverPid(), -1);
    b.quit();
}

// A server that accepts the connection and never answers: one that works
// on meanwhile is ended at the start's bound, one that sits idle as hung
// (and the run's start tries one fresh server, as hung as the first). Each
// failure says what happened, and nothing is left running or held.
void TstLoLife::startThatNeverAnswersIsEnded_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<int>("servers");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("works meanwhile") << "busy" << 4000 << 1 << int(XLErrorKind::Other) << lo::startLateText(4000);
    QTest::newRow("idle") << "idle" << 90000 << 2 << int(XLErrorKind::NoAnswer) << kXLNoAnswerText;
}

void TstLoLife::startThatNeverAnswersIsEnded()
{
    QFETCH(QString, how);
    QFETCH(int, boundMs);
    QFETCH(int, servers);
    QFETCH(int, kind);
    QFETCH(QString, message);
    lo::BackendOptions o;
    o.program = lofix::neverAnsweringServer(m_tmp.path(), how);
    o.profileDir = m_tmp.filePath("never-answers-" + how + "-profile");
    o.connectTimeoutMs = boundMs;
    o.spare = false;
    lo::Backend b(o);
    QElapsedTimer t;
    t.start();
    try {
        b.start();
        QFAIL("started");
    } catch (const XLError& e) {
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.message(), message);
    }
    const qint64 took = t.elapsed();
    qInfo("failed after %lld ms", took);
    const QList<int> pids = lofix::standInPids(o.program);
    QCOMPARE(pids.size(), servers); // each accepted the connection
    if (how == "busy")
        QVERIFY2(took >= boundMs, qPrintable(QString::number(took)));
    QCOMPARE(b.serverPid(), -1);
    for (const int pid : pids) {
        QVERIFY(gone(pid));
        QVERIFY(lofix::groupGone(pid));
    }
    QCOMPARE(lo::ProfileHold::acquire(o.profileDir).dir, o.profileDir);
}

// A start through a launcher: the process spawned waits while its child
// works for longer than a start may stand idle, then becomes the server.
// The work in the group is the start's, and the start is served; so it is
// through the office's own launcher script.
void TstLoLife::startThroughALauncher_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("a child on the processor") << "cpu";
    QTest::newRow("a child reading a file") << "read";
    QTest::newRow("the office's own launcher") << "office";
}

void TstLoLife::startThroughALauncher()
{
    QFETCH(QString, work);
    lo::BackendOptions o;
    o.profileDir = m_tmp.filePath("launched-" + work + "-profile");
    o.spare = false;
    if (work == "office") {
        o.program = QFileInfo(platform::sofficePath()).absolutePath() + "/soffice";
        if (!QFileInfo(o.program).isExecutable())
            QSKIP("the office has no launcher script beside its program");
    } else {
        o.program = lofix::launcher(m_tmp.path(), work, lo::kStartIdleMs + 3000, platform::sofficePath());
    }
    lo::Backend b(o);
    try {
        b.start();
    } catch (const XLError& e) {
        QFAIL(qPrintable("not served: " + e.message()));
    }
    if (work != "office")
        QVERIFY(lofix::launcherWorked(o.program));
    const int pid = b.serverPid();
    QVERIFY(pid > 0);
    b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    QCOMPARE(b.worksheetNames().size(), 4);
    b.quit();
    QVERIFY(goneWithin(pid, 10000));
    QTRY_VERIFY_WITH_TIMEOUT(lofix::groupGone(pid), 10000);
}

// A server that takes every connection and fails the desktop each time,
// while it works on: ended at the start's bound, and the message names the
// bound and the server's error, which is then all the user has to go on.
void TstLoLife::startWhoseDesktopFailsNamesItsError()
{
    constexpr int kBoundMs = 4000;
    const QString folder = m_tmp.filePath("fails-desktop");
    QVERIFY(QDir().mkpath(folder));
    lo::BackendOptions o;
    o.program = lofix::desktopFailingServer(folder, platform::sofficePath());
    o.profileDir = folder + "/profile";
    o.connectTimeoutMs = kBoundMs;
    o.spare = false;
    lo::Backend b(o);
    try {
        b.start();
        QFAIL("started");
    } catch (const XLError& e) {
        QCOMPARE(int(e.kind()), int(XLErrorKind::Other));
        QCOMPARE(e.message(), lo::startLateText(kBoundMs, QStringLiteral("component context fails to supply service "
                                                                         "com.sun.star.frame.Desktop of type "
                                                                         "com.sun.star.frame.XDesktop2: ")
                                                              + lofix::kNoDesktopText));
        QVERIFY2(e.message().startsWith("The spreadsheet server did not start within 4 seconds"),
                 qPrintable(e.message()));
    }
    const QList<int> pids = lofix::standInPids(o.program);
    QCOMPARE(pids.size(), 1);
    QCOMPARE(b.serverPid(), -1);
    QVERIFY(gone(pids.first()));
    QVERIFY(lofix::groupGone(pids.first()));
}

// A server that drops the connection as soon as it has taken it, while it
// still runs (its bridge ends in the middle of the first request). It is
// not ready yet, and is waited for as any start is: one that then asks for
// its restart is restarted and serves, whether it worked or stood idle
// meanwhile; one that stays, dropping every connection while it works, is
// ended at the start's bound, which the message names.
void TstLoLife::startWhileConnectionsAreDropped_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("stayMs");
    QTest::addColumn<QString>("failure"); // empty: served
    QTest::newRow("idle a moment, then restarts") << "restart" << "idle" << lo::kStartIdleMs / 3 << QString();
    QTest::newRow("works a while, then restarts") << "restart" << "cpu" << lo::kStartIdleMs + 2000 << QString();
    QTest::newRow("drops for good while working") << "never" << "cpu" << 0 << lo::startLateText(kDroppingBoundMs);
}

void TstLoLife::startWhileConnectionsAreDropped()
{
    QFETCH(QString, how);
    QFETCH(QString, work);
    QFETCH(int, stayMs);
    QFETCH(QString, failure);
    const QString folder = m_tmp.filePath("drops-" + how + "-" + work);
    QVERIFY(QDir().mkpath(folder));
    lo::BackendOptions o;
    o.program = lofix::droppingServer(folder, how, work, stayMs, platform::sofficePath());
    o.profileDir = folder + "/profile";
    o.spare = false;
    if (!failure.isEmpty())
        o.connectTimeoutMs = kDroppingBoundMs;
    lo::Backend b(o);
    QElapsedTimer t;
    t.start();
    try {
        b.start();
        QVERIFY2(failure.isEmpty(), "served");
    } catch (const XLError& e) {
        QVERIFY2(!failure.isEmpty(), qPrintable("not served: " + e.message()));
        QCOMPARE(int(e.kind()), int(XLErrorKind::Other));
        QCOMPARE(e.message(), failure);
        QVERIFY2(t.elapsed() >= kDroppingBoundMs, qPrintable(QString::number(t.elapsed())));
    }
    QVERIFY(lofix::droppedAConnection(o.program));
    const QList<int> standIns = lofix::standInPids(o.program);
    QCOMPARE(standIns.size(), 1);
    for (const int pid : standIns)
        QTRY_VERIFY_WITH_TIMEOUT(gone(pid) && lofix::groupGone(pid), 10000);
    if (failure.isEmpty()) {
        const int pid = b.serverPid();
        QVERIFY(pid > 0 && !standIns.contains(pid));
        b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
        QCOMPARE(b.worksheetNames().size(), 4);
        b.quit();
        QVERIFY(goneWithin(pid, 10000));
    } else {
        QCOMPARE(b.serverPid(), -1);
    }
}

void TstLoLife::quitWithoutServer()
{
    lo::Backend b;
    b.quit();
    QCOMPARE(b.serverPid(), -1);
    QVERIFY_THROWS_EXCEPTION(XLError, b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true));
}

void TstLoLife::secondStartEndsTheFirst()
{
    lo::Backend b;
    b.start();
    const int first = b.serverPid();
    b.start();
    const int second = b.serverPid();
    QVERIFY(second > 0);
    QVERIFY(second != first);
    QVERIFY(goneWithin(first, 20000));
    b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    QCOMPARE(b.worksheetNames().size(), 4);
    b.quit();
    QVERIFY(goneWithin(second, 20000));
}

void TstLoLife::destructorEndsServer()
{
    int pid = -1;
    {
        lo::Backend b;
        b.start();
        pid = b.serverPid();
        b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    }
    QVERIFY(goneWithin(pid, 20000));
}

void TstLoLife::crashedProgramLeavesNoServer()
{
    // This executable again, as a program that starts a server and dies.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--start-and-crash"});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    bool ok = false;
    const int pid = child.readAllStandardOutput().trimmed().toInt(&ok);
    QVERIFY(ok && pid > 0);
    QVERIFY(goneWithin(pid, 20000));
}

void TstLoLife::killedServerFailsFast()
{
    lo::Backend b;
    b.start();
    const int pid = b.serverPid();
    b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    b.usedRange("Tasks");
    // The server dies while columns are being read.
    QThread* killer = QThread::create([pid] {
        QThread::msleep(300);
        ::kill(pid, SIGKILL);
    });
    killer->start();
    QElapsedTimer t;
    t.start();
    bool failed = false;
    while (!failed && t.elapsed() < 60000) {
        try {
            b.readDisplayColumn("B", 1, 200000);
            b.readRawColumn("C", 1, 200000);
        } catch (const XLError& e) {
            failed = true;
            QCOMPARE(e.kind(), XLErrorKind::Other);
            QVERIFY(!e.message().isEmpty());
        }
    }
    killer->wait();
    delete killer;
    QVERIFY(failed);
    // A later operation fails at once, and quitting cleans up.
    t.restart();
    QVERIFY_THROWS_EXCEPTION(XLError, b.worksheetNames());
    QVERIFY2(t.elapsed() < lo::stallTimeoutMs() / 2, qPrintable(QString::number(t.elapsed()))); // no stall wait
    b.quit();
    QCOMPARE(b.serverPid(), -1);
    QVERIFY(goneWithin(pid, 20000));
}

void TstLoLife::killedServerDuringSaveLeavesOutputUntouched()
{
    const QString out = m_tmp.filePath("report.xlsx");
    QFile f(out);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("the earlier report");
    f.close();
    lo::Backend b;
    b.start();
    const int pid = b.serverPid();
    b.openWorkbook(m_fixtures + "/template.xlsx", QString(), QString(), true);
    b.usedRange("Chart Data");
    ::kill(pid, SIGKILL);
    QVERIFY(goneWithin(pid, 20000));
    QVERIFY_THROWS_EXCEPTION(XLError, b.saveAs(out, XLSaveFormat::Xlsx));
    QFile again(out);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("the earlier report"));
    QCOMPARE(QDir(m_tmp.path()).entryList(QStringList{".~*"}, QDir::Files | QDir::Hidden), QStringList());
    b.quit();
}

int main(int argc, char** argv)
{
    lofix::runStandIn(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--start-and-crash") == 0) {
        lo::Backend b;
        b.start();
        std::printf("%d\n", b.serverPid());
        std::fflush(stdout);
        std::abort();
    }
    if (argc > 2 && qstrcmp(argv[1], "--fail-to-start") == 0) {
        lo::BackendOptions o;
        o.program = QString::fromLocal8Bit(argv[2]);
        o.spare = false;
        lo::Backend b(o);
        try {
            b.start();
        } catch (const XLError&) {
            std::printf("start failed\n");
        }
        return 0;
    }
    TstLoLife t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lo_life.moc"
