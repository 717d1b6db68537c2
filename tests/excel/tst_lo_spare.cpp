// The spare server of the LibreOffice backend: each start takes the spare
// that was started in the background (a fresh server every time, never one
// reused after a quit), a new spare follows each handover, a spare that died is
// replaced by a normal start, and no server of ours outlives the backend or
// a program killed outright, the spare included; and no profile ever serves
// two live servers at once.
#include "LoBackend.h"
#include "LoOffice.h"
#include "LoProfile.h"
#include "LoSpare.h"
#include "lo_fixtures.h"
#include "lo_standin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStartMs = 120000;

using lofix::gone;

// No process left in the server's process group (a zombie left for a dead
// parent aside).
bool groupGone(int pgid)
{
    for (const QString& e : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (ok && ::getpgid(pid) == pgid && !gone(pid))
            return false;
    }
    return true;
}

// Watches every process's command line, from its own thread, for the
// profile it names: the profiles each seen on two live servers at once, and
// the most profiles seen in use at one look. A process whose parent names the
// same profile is that server's own copy, between its fork and its exec of a
// helper (the office starts some; a busy machine makes the moment long): it
// is no second server, and is only noted.
class ProfileSampler {
public:
    // Only profiles below `under` are watched: other programs' servers are
    // not ours to judge.
    explicit ProfileSampler(const QString& under)
        : m_under("-env:UserInstallation=" + QUrl::fromLocalFile(under).toEncoded()), m_thread([this] { run(); })
    {
    }
    ~ProfileSampler() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    QStringList sharedProfiles()
    {
        std::lock_guard lock(m_mutex);
        return QStringList(m_shared.begin(), m_shared.end());
    }
    QStringList serversOwnCopies()
    {
        std::lock_guard lock(m_mutex);
        return QStringList(m_copies.begin(), m_copies.end());
    }
    int mostInUse() const { return m_most; }

private:
    static int parentOf(const QString& pid)
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 1 ? fields[1].toInt() : -1;
    }

    void run()
    {
        const QDir proc(QStringLiteral("/proc"));
        while (!m_stop) {
            std::map<QByteArray, std::vector<std::pair<int, int>>> users; // profile: (pid, parent)
            for (const QString& e : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile f(proc.filePath(e + QStringLiteral("/cmdline")));
                if (!e.front().isDigit() || !f.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray& arg : f.readAll().split('\0'))
                    if (arg.startsWith(m_under))
                        users[arg].push_back({e.toInt(), parentOf(e)});
            }
            m_most = std::max(m_most.load(), int(users.size()));
            std::lock_guard lock(m_mutex);
            for (const auto& [profile, procs] : users) {
                int servers = 0;
                QStringList seen;
                for (const auto& proc : procs) {
                    const int pid = proc.first;
                    const int parent = proc.second;
                    // Once a copy, always one: its parent may end before it
                    // execs (the office forks twice for some helpers).
                    const bool copy = m_copyPids.count(pid)
                                      || std::any_of(procs.begin(), procs.end(),
                                                     [&](const auto& other) { return other.first == parent; });
                    if (copy)
                        m_copyPids.insert(pid);
                    servers += copy ? 0 : 1;
                    seen << QStringLiteral("%1 (parent %2)").arg(pid).arg(parent);
                }
                const QString line = QString::fromUtf8(profile) + QStringLiteral(": ") + seen.join(QStringLiteral(", "));
                if (servers > 1)
                    m_shared.insert(line);
                else if (procs.size() > 1)
                    m_copies.insert(line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const QByteArray m_under;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_most{0};
    std::mutex m_mutex;
    std::set<QString> m_shared;
    std::set<QString> m_copies;
    std::set<int> m_copyPids;
    std::thread m_thread;
};

lo::BackendOptions withSpare()
{
    lo::BackendOptions o;
    o.spare = true;
    return o;
}

} // namespace

class TstLoSpare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachStartTakesTheSpare();
    void deadSpareFallsBackToNormalStart();
    void destroyedBackendLeavesNoServer();
    void killedProgramLeavesNoServer();
    void noSpareWhenTurnedOff();
    void spareThatNeverAnswers_data();
    void spareThatNeverAnswers();
    void heldProfileFollowsItsServer_data();
    void heldProfileFollowsItsServer();
    void profileOfAServerStillStandingIsNotTaken();
    void noProfileServesTwoServers();

private:
    QTemporaryDir m_tmp;
    QString m_fixtures;
};

void TstLoSpare::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_fixtures = lofix::fixturesMade(m_tmp.filePath("fixtures"));
}

void TstLoSpare::eachStartTakesTheSpare()
{
    lo::Backend b(withSpare());
    QList<int> servers;
    // Two starts as a run makes them, then one as a browse.
    for (int round = 0; round < 3; ++round) {
        QVERIFY(b.waitSpareReady(kStartMs));
        const int spare = b.sparePid();
        QVERIFY(spare > 0);
        QVERIFY(!servers.contains(spare));
        b.start();
        QCOMPARE(b.serverPid(), spare);
        b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
        QCOMPARE(b.worksheetNames().size(), 4);
        // The next spare starts beside the server taken over.
        QVERIFY(b.waitSpareReady(kStartMs));
        QVERIFY(b.sparePid() != spare);
        b.quit();
        QTRY_VERIFY_WITH_TIMEOUT(gone(spare), 20000);
        servers << spare;
    }
    // And a new spare is on its way.
    QVERIFY(b.waitSpareReady(kStartMs));
    QVERIFY(!servers.contains(b.sparePid()));
}

void TstLoSpare::deadSpareFallsBackToNormalStart()
{
    lo::Backend b(withSpare());
    QVERIFY(b.waitSpareReady(kStartMs));
    const int spare = b.sparePid();
    ::kill(spare, SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(gone(spare), 20000);
    b.start();
    const int server = b.serverPid();
    QVERIFY(server > 0);
    QVERIFY2(server != spare, qPrintable(QString("%1 %2").arg(server).arg(spare)));
    b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
    QCOMPARE(b.worksheetNames().size(), 4);
    b.quit();
    QTRY_VERIFY_WITH_TIMEOUT(gone(server), 20000);
    QVERIFY(groupGone(spare));
}

void TstLoSpare::destroyedBackendLeavesNoServer()
{
    int server = -1;
    int spare = -1;
    {
        // A server at work and a spare waiting, and no quit.
        lo::Backend b(withSpare());
        QVERIFY(b.waitSpareReady(kStartMs));
        b.start();
        server = b.serverPid();
        b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
        QVERIFY(b.waitSpareReady(kStartMs));
        spare = b.sparePid();
        QVERIFY(server > 0 && spare > 0 && server != spare);
    }
    QTRY_VERIFY_WITH_TIMEOUT(gone(server) && groupGone(server), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(gone(spare) && groupGone(spare), 20000);
    // A backend destroyed while its first spare is still starting gives the
    // start up without waiting for it.
    QElapsedTimer t;
    t.start();
    {
        lo::Backend b(withSpare());
    }
    QVERIFY2(t.elapsed() < lo::SpareKeeper::kEndMs + 5000, qPrintable(QString::number(t.elapsed())));
}

void TstLoSpare::killedProgramLeavesNoServer()
{
    // This executable again, as a program with a server running and a spare
    // ready, killed outright.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--serve-and-wait"});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).count('\n') >= 1, kStartMs);
    const QList<QByteArray> pids = out.trimmed().split(' ');
    QCOMPARE(pids.size(), 2);
    const int server = pids[0].toInt();
    const int spare = pids[1].toInt();
    QVERIFY(server > 0 && spare > 0 && server != spare);
    QVERIFY(!gone(server) && !gone(spare));
    ::kill(int(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(gone(server) && gone(spare), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(groupGone(server) && groupGone(spare), 20000);
}

void TstLoSpare::noSpareWhenTurnedOff()
{
    // The suite runs with ZOL_SPARE_SERVER=0: backends keep no spare unless asked.
    QCOMPARE(qgetenv("ZOL_SPARE_SERVER"), QByteArray("0"));
    lo::Backend b;
    QVERIFY(!b.waitSpareReady(0));
    QCOMPARE(b.sparePid(), -1);
}

// A spare that accepts the connection and never answers while it works:
// quitting gives its start up and ends it within seconds, and a start that
// waits for it gets no server from it, starts its own (as stuck) and fails at
// the start's bound. Nothing is left running, and the profile is free.
void TstLoSpare::spareThatNeverAnswers_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("quitting") << true;
    QTest::newRow("a start waiting for it") << false;
}

void TstLoSpare::spareThatNeverAnswers()
{
    QFETCH(bool, quit);
    const QString folder = m_tmp.filePath(quit ? "quitting" : "starting");
    QVERIFY(QDir().mkpath(folder));
    lo::BackendOptions o = withSpare();
    o.program = lofix::neverAnsweringServer(folder, "busy");
    o.profileDir = folder + "/profile";
    if (!quit)
        o.connectTimeoutMs = 4000;
    auto b = std::make_unique<lo::Backend>(o);
    QTRY_VERIFY_WITH_TIMEOUT(!lofix::standInPids(o.program).isEmpty(), kStartMs);
    QElapsedTimer t;
    t.start();
    if (quit) {
        b.reset();
        // The promise is seconds; well past them only when nothing ends it.
        QVERIFY2(t.elapsed() < lo::SpareKeeper::kEndMs + 5000, qPrintable(QString::number(t.elapsed())));
    } else {
        try {
            b->start();
            QFAIL("started");
        } catch (const XLError& e) {
            QCOMPARE(e.message(), lo::startLateText(o.connectTimeoutMs));
        }
        QCOMPARE(b->serverPid(), -1);
        QCOMPARE(b->sparePid(), -1);
    }
    const QList<int> pids = lofix::standInPids(o.program);
    QCOMPARE(pids.size(), quit ? 1 : 2);
    for (const int pid : pids) {
        QTRY_VERIFY_WITH_TIMEOUT(gone(pid), 20000);
        QVERIFY(groupGone(pid));
    }
    QCOMPARE(lo::ProfileHold::acquire(o.profileDir).dir, o.profileDir);
}

// A profile left with a server that could not be made to die stays held
// while that server stands, and no longer once its id names another process
// (the server reaped at last, and the id given again).
void TstLoSpare::heldProfileFollowsItsServer_data()
{
    QTest::addColumn<bool>("sameProcess");
    QTest::newRow("the server itself") << true;
    QTest::newRow("its id given to another") << false;
}

void TstLoSpare::heldProfileFollowsItsServer()
{
    QFETCH(bool, sameProcess);
    const pid_t standing = ::fork();
    if (standing == 0) {
        ::pause();
        ::_exit(0);
    }
    QVERIFY(standing > 0);
    lo::ProcessTag server = lo::tagProcess(standing);
    QCOMPARE(server.pid, standing);
    if (!sameProcess)
        server.startTime -= 1; // the one that had the id before
    const QString dir = m_tmp.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const auto free = [&] { return lo::ProfileHold::acquire(dir).dir == dir; };
    lo::ProfileHold hold = lo::ProfileHold::acquire(dir);
    QCOMPARE(hold.dir, dir);
    lo::ProfileHold::releaseWhenEnded(std::move(hold), server);
    QCOMPARE(free(), !sameProcess);
    ::kill(standing, SIGKILL);
    QCOMPARE(::waitpid(standing, nullptr, 0), standing);
    QVERIFY(free());
}

// A server still standing on a profile whose program died (its lock gone
// with it, or left stale): the profile is not taken for another server
// while the server stands, and is once it has gone.
void TstLoSpare::profileOfAServerStillStandingIsNotTaken()
{
    const QString dir = m_tmp.filePath("standing");
    QProcess standing;
    // Its command line names the profile, as a server's does; it waits on
    // its input, with no child of its own.
    standing.start("/bin/sh", {"-c", "read -r line", "sh", QString::fromUtf8(lo::userInstallationArgument(dir))});
    QVERIFY(standing.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(lo::profileInUse(dir), 10000);
    {
        const lo::ProfileHold hold = lo::ProfileHold::acquire(dir);
        QCOMPARE(hold.dir, dir + "-2");
    }
    standing.kill();
    QVERIFY(standing.waitForFinished(10000));
    QVERIFY(!lo::profileInUse(dir));
    QCOMPARE(lo::ProfileHold::acquire(dir).dir, dir);
}

// Every server of ours, watched from first to last: the office setting up
// a fresh profile and asking for its restart, a run's server beside the
// spare (two profiles whose folders share a name's start), starts and quits,
// and a program killed with both, followed at once by a new start. No
// profile is ever named by two live processes.
void TstLoSpare::noProfileServesTwoServers()
{
    const QString profile = m_tmp.filePath("fresh/profile");
    ProfileSampler sampler(m_tmp.path());
    {
        lo::BackendOptions o = withSpare();
        o.profileDir = profile;
        lo::Backend b(o);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(b.waitSpareReady(kStartMs));
            b.start();
            QVERIFY(b.waitSpareReady(kStartMs));
            b.quit();
        }
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--serve-and-wait", profile});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).count('\n') >= 1, kStartMs);
    ::kill(int(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    {
        lo::BackendOptions o;
        o.profileDir = profile;
        lo::Backend b(o);
        b.start();
        b.quit();
    }
    for (const QByteArray& pid : out.trimmed().split(' '))
        QTRY_VERIFY_WITH_TIMEOUT(gone(pid.toInt()), 20000);
    sampler.stop();
    for (const QString& copy : sampler.serversOwnCopies())
        qInfo("a server's own copy seen: %s", qPrintable(copy));
    QVERIFY2(sampler.sharedProfiles().isEmpty(), qPrintable(sampler.sharedProfiles().join('\n')));
    QVERIFY(sampler.mostInUse() >= 2); // the server and the spare were seen together
}

int main(int argc, char** argv)
{
    lofix::runStandIn(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--serve-and-wait") == 0) {
        // A server that was a spare, at work, and the next spare ready.
        lo::BackendOptions o = withSpare();
        if (argc > 2)
            o.profileDir = QString::fromLocal8Bit(argv[2]);
        lo::Backend b(o);
        b.waitSpareReady(kStartMs);
        b.start();
        b.waitSpareReady(kStartMs);
        std::printf("%d %d\n", b.serverPid(), b.sparePid());
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    TstLoSpare t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lo_spare.moc"
