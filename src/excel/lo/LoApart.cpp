#include "LoApart.h"

#include "LoLeftovers.h"
#include "LoStall.h"
#include "LoWait.h"
#include "PathCalls.h"
#include "Progress.h"
#include "RunLooks.h"
#include "SharedPath.h"
#include "SpecialFolders.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

// How long work is waited for before the windows' events are handled.
constexpr qint64 kQuickMs = 20;
// How long looks apart are waited for once told to stop: a look takes
// microseconds, and the copy sleeps a millisecond between two.
constexpr qint64 kLooksStopMs = 100;

// What the copy tells its parent, in memory both share.
struct Report {
    std::atomic<quint64> progress{0};
    std::atomic<int> error{0};
    std::atomic<bool> done{false};
};
static_assert(std::atomic<quint64>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Copies left to their work: reaped once they have ended, so that none
// stands as a zombie for long.
std::mutex g_leftLock;
std::vector<pid_t> g_left;

// Looks given up whose process the kernel still holds (it is among the
// copies left): the share still holds their request.
struct HeldLook {
    QString path;
    pid_t pid = 0;
    std::chrono::steady_clock::time_point since;
};
std::vector<HeldLook> g_held;

void reapLeft()
{
    std::lock_guard lock(g_leftLock);
    std::erase_if(g_left, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
    std::erase_if(g_held,
                  [](const HeldLook& h) { return std::find(g_left.begin(), g_left.end(), h.pid) == g_left.end(); });
}

// A copy left to its work, among those reaped once ended; and reaped the
// moment it ends where the program's events are handled (elsewhere the next
// work apart reaps it), so that none stands as a zombie meanwhile.
void leave(pid_t pid)
{
    {
        std::lock_guard lock(g_leftLock);
        g_left.push_back(pid);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return;
    auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, fd] {
        ended->setEnabled(false);
        ended->deleteLater();
        ::close(fd);
        reapLeft();
    });
}

// How far the walk of a path's links that work on the path makes first
// went: the path as reached so far, with the rest as written (empty: none
// told yet), and whether the walk ended.
struct Walk {
    QByteArray reached;
    bool done = false;
};

// The process doing work apart, started: what its wait reads of it.
struct Started {
    pid_t pid = -1; // none started where < 0: `error` says why
    int error = 0;
    std::function<quint64()> progress; // what the work told of it so far
    // Once the process ended: the error number its work gave; none where it
    // ended before it could tell (killed from outside).
    std::function<std::optional<int>()> told;
    // The walk it makes first, where it makes one.
    std::function<Walk()> walk;
    // Where it tells through its output: reads what it told so far. Called
    // all through the wait, so that the process never waits on a full pipe.
    std::function<void()> take;
};

Started notStarted(int error)
{
    return {-1, error, {}, {}, {}, {}};
}

// What a walk of platform::reachPath made in a copy of this process told
// last: the path as far as reached, handed over whole; and whether it ended.
struct Reached {
    SharedPath told;
    std::atomic<bool> walked{false};

    // The walk of `path`, asking nothing at or below the mount points
    // `held`, in the copy.
    void walk(const QByteArray& path, const QByteArrayList& held)
    {
        std::vector<const char*> points;
        for (const QByteArray& p : held)
            points.push_back(p.constData());
        platform::reachPath(
            path.constData(), points.data(), int(points.size()),
            [](const char* p, char* target, unsigned long size, void*) { return long(::readlink(p, target, size)); },
            [](const char* p, void* with) { static_cast<Reached*>(with)->told.write(p); }, this);
        walked.store(true, std::memory_order_release);
    }
};
static_assert(std::atomic<bool>::is_always_lock_free);

// A path to walk before the work, asking nothing at or below `held`.
struct WalkFirst {
    QByteArray path;
    QByteArrayList held;
};

// The work done in a copy of this process, telling through memory both
// share; where `walkFirst` is given, after that walk.
Started forkWork(const std::function<int(std::atomic<quint64>& progress)>& work,
                 const std::optional<WalkFirst>& walkFirst = std::nullopt)
{
    struct Shared {
        Report report;
        Reached reached;
    };
    void* mapped = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return notStarted(errno);
    // The copy keeps its own mapping for as long as it runs.
    const std::shared_ptr<Shared> shared(new (mapped) Shared, [](Shared* r) { ::munmap(r, sizeof(Shared)); });
    const pid_t pid = ::fork();
    if (pid < 0)
        return notStarted(errno);
    if (pid == 0) {
        // The copy: none of the program's open files (a window system's
        // connection held open would keep its windows on the screen), and
        // no exit handlers of the program's.
        ::close_range(3, ~0U, 0);
        int e = 0;
        try {
            if (walkFirst)
                shared->reached.walk(walkFirst->path, walkFirst->held);
            e = work(shared->report.progress);
        } catch (...) {
            e = EIO;
        }
        shared->report.error = e;
        shared->report.done = true;
        ::_exit(0);
    }
    Started started{pid, 0, [shared] { return shared->report.progress.load(); },
                    [shared]() -> std::optional<int> {
                        if (!shared->report.done.load())
                            return std::nullopt;
                        return shared->report.error.load();
                    },
                    {}, {}};
    if (walkFirst)
        // The path last read whole stands while a write is under way.
        started.walk = [shared, last = std::make_shared<QByteArray>()] {
            const bool walked = shared->reached.walked.load(std::memory_order_acquire);
            if (std::optional<QByteArray> told = shared->reached.told.read())
                *last = std::move(*told);
            return Walk{*last, walked};
        };
    return started;
}

// How much a spawned program's output holds unread: a walk tells its whole
// path at each step, and one deep in folders tells megabytes, which the
// wait reads only between its looks. Best effort: the system's bound for
// an unprivileged process is a megabyte unless set lower.
constexpr int kOutputPipeBytes = 1 << 20;

// `program` with `args`, in a process that shares nothing with this one:
// no copy of its memory to make, nor to keep while a share holds it. Its
// output is read from `out` (not blocking); the program's writes block
// while it is full, so that all it tells arrives, however much.
struct Spawned {
    pid_t pid = -1; // none started where < 0: `error` says why
    int error = 0;
    std::shared_ptr<int> out;
};
Spawned spawnReading(const QByteArray& program, QByteArrayList args)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {-1, errno, {}};
    if (::fcntl(out[0], F_SETFL, O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(out[0]);
        ::close(out[1]);
        return {-1, e, {}};
    }
    ::fcntl(out[0], F_SETPIPE_SZ, kOutputPipeBytes);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The program's signal mask and handlers are its own.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attr, &none);
    sigset_t all;
    ::sigfillset(&all);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    QByteArray exe = program;
    std::vector<char*> argv{exe.data()};
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int e = ::posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (e != 0) {
        ::close(out[0]);
        return {-1, e, {}};
    }
    return {pid, 0, std::shared_ptr<int>(new int(out[0]), [](int* f) {
                ::close(*f);
                delete f;
            })};
}

// Where work given up is remembered as held: the path as given (none where
// empty), and the path it reaches where that is known already.
struct HeldAt {
    QString path;
    std::optional<QString> reached;
};

QString reachedNow(const QString& path);

// How work is waited for while looks are held (see heldVerdict), asked at
// each look at it; none: as a server is.
using HeldRule = std::function<HeldVerdict(const Started& started, qint64 t, bool runnable)>;

HeldRule heldFor(int heldMs)
{
    return [heldMs](const Started&, qint64 t, bool runnable) { return heldVerdict(t, runnable, heldMs, true); };
}

// The path a walk reached (`told`, as the kernel gave it); `orElse` where
// none was told.
QString reachedPath(const QByteArray& told, const QString& orElse)
{
    return told.isEmpty() ? orElse : QDir::cleanPath(QFile::decodeName(told));
}

// Work given up whose process the kernel may still hold, remembered as held
// at `heldAt` from `since`, at the path its walk reached where it made one;
// not where it was given up by `giveUp`, which says the caller goes on
// without it, not that it is held. While looks are held it is waited for as
// `held` says.
ApartResult workApart(const std::function<Started()>& start, const StallBounds& bounds, bool honourCancel,
                      LeftWork left, const HeldRule& held, const std::function<bool(quint64 progress)>& cancelEnds,
                      const HeldAt& heldAt, const std::atomic<bool>* giveUp = nullptr)
{
    // Work given up before it began is not begun.
    if (giveUp && giveUp->load())
        return {FileWork::Cancelled};
    // One moment, the work's start, for every bound of its wait.
    const auto since = std::chrono::steady_clock::now();
    QElapsedTimer clock;
    clock.start();
    reapLeft();
    const Started started = start();
    if (started.pid < 0)
        return {FileWork::Failed, started.error};
    const pid_t pid = started.pid;

    // The process is judged as a server is: its progress is its work, and
    // while it waits for the disk or for a processor (a saturated machine)
    // it is not stuck, up to the waiting bound.
    StallTrack track;
    bool ended = false; // the copy has ended (and been reaped)
    const auto endedNow = [&] {
        int status = 0;
        ended = ended || ::waitpid(pid, &status, WNOHANG) == pid;
        return ended;
    };
    const auto take = [&] {
        if (started.take)
            started.take();
    };
    bool cancelled = false;
    // Work told within a moment or so whatever comes (behind a held look)
    // is told without the progress form, the windows' events handled all
    // the same: a command's looks on such a share follow one another, and
    // waits with no events would together freeze the windows past the
    // form's moment.
    std::optional<RunLooks::FormHeldBack> unseen;
    bool asServer = !held;
    bool gaveUp = false;
    const auto over = [&] {
        take();
        if (endedNow())
            return true;
        if (giveUp && giveUp->load()) {
            cancelled = gaveUp = true;
            return true;
        }
        // A Cancel pressed is the wait's end, whatever bound the same look
        // would find passed (the windows' events held back on a busy
        // machine bring both at once); but not where the work's progress
        // says it must be waited for.
        if (honourCancel && Progress::form().Cancelled()
            && (!cancelEnds || cancelEnds(started.progress()))) {
            cancelled = true;
            return true;
        }
        const qint64 t = clock.elapsed();
        const ProcessSample p = sampleProcess(pid);
        if (!asServer) {
            // A look asleep on a saturated machine may be waiting for the
            // share's own server, itself waiting for a processor.
            switch (held(started, t, p.state == 'R' || machineSaturated())) {
            case HeldVerdict::GiveUp:
                return true;
            case HeldVerdict::WaitUnseen:
                if (!unseen && onWindowsThread())
                    unseen.emplace();
                return false;
            case HeldVerdict::Wait:
                unseen.reset();
                return false;
            case HeldVerdict::AsServer:
                asServer = true;
                unseen.reset();
                break;
            }
        }
        GroupLook look;
        look.atMs = t;
        look.group.processes = p.exists ? 1 : 0;
        look.group.allStopped = p.state == 'T' || p.state == 't';
        look.group.waitingOnMachine = p.state == 'R' || p.state == 'D';
        look.group.ioBytes = started.progress();
        track = observe(track, look);
        return judge(track, look.atMs, bounds) != StallVerdict::Going;
    };
    // Quick work is waited for as it is, without the windows' events.
    while (!endedNow() && clock.elapsed() < kQuickMs) {
        take();
        ::usleep(1000);
    }
    if (!ended)
        waitUntil(over, -1, CallRunner::Cancel::Ignored, 10);
    unseen.reset();
    ApartResult r;
    if (ended) {
        // Ended before it handed its answer over (killed from outside, or
        // its output refused): it failed, and says no more than that.
        const std::optional<int> told = started.told();
        r.outcome = told == 0 ? FileWork::Done : FileWork::Failed;
        r.error = told.value_or(platform::kNoAnswer);
    } else {
        r.outcome = cancelled ? FileWork::Cancelled : FileWork::Stuck;
        if (left == LeftWork::Ended)
            ::kill(pid, SIGKILL);
        leave(pid);
        if (!heldAt.path.isEmpty() && !gaveUp) {
            // What the walk reached before the share held it stands for the
            // path: the share holds the next walk there too.
            const QString reached = started.walk ? reachedPath(started.walk().reached, heldAt.path)
                                    : heldAt.reached ? *heldAt.reached
                                                     : reachedNow(heldAt.path);
            std::lock_guard lock(g_leftLock);
            g_held.push_back({reached, pid, since});
        }
    }
    r.progress = started.progress();
    r.pid = pid;
    return r;
}

} // namespace

ApartResult fileWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, int stallMs,
                          bool honourCancel, LeftWork left, const std::function<bool(quint64 progress)>& cancelEnds,
                          const QString& heldAt, const std::atomic<bool>* giveUp)
{
    return workApart([&] { return forkWork(work); }, {stallMs, 3 * stallMs}, honourCancel, left, {}, cancelEnds,
                     {heldAt.isEmpty() ? heldAt : Utils::AbsolutePath(heldAt), std::nullopt}, giveUp);
}

HeldVerdict heldVerdict(qint64 t, bool runnable, std::optional<int> heldMs, bool walked)
{
    // Not held by the share while runnable, it may still answer.
    const auto over = [&](int ms) { return t >= ms && (t >= kHeldRunnableMs || !runnable); };
    if (heldMs)
        return over(*heldMs) ? HeldVerdict::GiveUp
                             : *heldMs < RunLooks::kSlowLookMs ? HeldVerdict::WaitUnseen : HeldVerdict::Wait;
    if (walked)
        return HeldVerdict::AsServer;
    // A walk held a moment elsewhere than on a held share (another share
    // that stopped answering, a saturated disk) is no look behind one.
    return over(kHeldLookMs) ? HeldVerdict::AsServer : HeldVerdict::WaitUnseen;
}

LookWait lookWait(qint64 heldForMs, int stallMs)
{
    const StallBounds bounds{stallMs, 3 * stallMs};
    if (heldForMs < 0)
        return {bounds, -1};
    return {bounds, int(std::max<qint64>(kHeldLookMs, stallMs - heldForMs))};
}

bool waitsBehind(const QString& path, const QString& heldPath, const QByteArray& mountInfo)
{
    // "<id> <parent> <major:minor> ...": the file system's device.
    const auto deviceOf = [&](const QString& p) {
        return mountLineOf(mountInfo, -1, {}, QFile::encodeName(p)).split(' ').value(2);
    };
    const QByteArray device = deviceOf(heldPath);
    return path == heldPath || (!device.isEmpty() && deviceOf(path) == device);
}

QByteArrayList heldMountPoints(const QStringList& heldPaths, const QByteArray& mountInfo)
{
    QByteArrayList devices;
    for (const QString& path : heldPaths) {
        const QByteArray d = mountLineOf(mountInfo, -1, {}, QFile::encodeName(path)).split(' ').value(2);
        if (!d.isEmpty() && !devices.contains(d))
            devices << d;
    }
    QByteArrayList points;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() > 4 && devices.contains(f[2]))
            points << unescapeMountField(f[4]);
    }
    return points;
}

namespace {

QStringList heldPaths(const std::vector<HeldLook>& held)
{
    QStringList paths;
    for (const HeldLook& h : held)
        paths << h.path;
    return paths;
}

std::vector<HeldLook> heldNow()
{
    reapLeft();
    std::lock_guard lock(g_leftLock);
    return g_held;
}

QByteArray mountInfoNow()
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    return mounts.open(QIODevice::ReadOnly) ? mounts.readAll() : QByteArray();
}

// What the executable made for the looks tells on its output, read as it
// comes (not blocking): the paths its walk reached, each with its nul;
// where a call follows the walk, an empty one, then what the call found.
class Told {
public:
    Told(std::shared_ptr<int> fd, bool walks) : m_fd(std::move(fd)) { m_walk.done = !walks; }
    Walk walk()
    {
        read();
        return m_walk;
    }
    void take() { read(); }
    std::optional<platform::PathLook> found()
    {
        read();
        platform::PathLook look;
        if (!m_walk.done || m_bytes.size() - m_at != qsizetype(sizeof look))
            return std::nullopt;
        std::memcpy(&look, m_bytes.constData() + m_at, sizeof look);
        return look;
    }

private:
    void read()
    {
        char chunk[1 << 16];
        ssize_t n = 0;
        while ((n = ::read(*m_fd, chunk, sizeof chunk)) > 0)
            m_bytes.append(chunk, n);
        while (!m_walk.done) {
            const qsizetype end = m_bytes.indexOf('\0', m_at);
            if (end < 0)
                break;
            m_walk.done = end == m_at;
            if (!m_walk.done)
                m_walk.reached = m_bytes.mid(m_at, end - m_at);
            m_at = end + 1;
        }
        // The paths told before the last are of no more use.
        m_bytes.remove(0, m_at);
        m_at = 0;
    }

    std::shared_ptr<int> m_fd;
    QByteArray m_bytes;
    qsizetype m_at = 0; // what is read of the bytes
    Walk m_walk;
};

// A walk made by the executable made for the looks (the walk alone: it ends
// with the process).
Started spawnReach(const QByteArray& program, const WalkFirst& walk)
{
    Spawned spawned = spawnReading(program, QByteArrayList{QByteArray(platform::kReachCall), walk.path} + walk.held);
    if (spawned.pid < 0)
        return notStarted(spawned.error);
    const auto told = std::make_shared<Told>(spawned.out, true);
    return {spawned.pid, 0,
            [] { return quint64(0); },
            [told]() -> std::optional<int> {
                told->walk();
                return 0;
            },
            [told] { return told->walk(); }, [told] { told->take(); }};
}

// The path `path` reaches, walked apart as a look is (platform::reachPath),
// so that a file system that stopped answering holds the walk and not the
// program, asking nothing at or below the mount points `held`: given a
// moment, longer while the walk is runnable; then what it reached by then.
// The path as given where no walk could be made.
QString reachedApart(const QString& path, const QByteArrayList& held)
{
    const WalkFirst walk{QFile::encodeName(path), held};
    // What the walk told, read once its wait ended, whatever ended it.
    std::function<Walk()> walked;
    workApart(
        [&] {
            Started s;
            if (const QString program = platform::pathLookProgram(); !program.isEmpty())
                s = spawnReach(QFile::encodeName(program), walk);
            if (s.pid < 0)
                s = forkWork([](std::atomic<quint64>&) { return 0; }, walk);
            walked = s.walk;
            return s;
        },
        {kHeldLookMs, kHeldRunnableMs}, false, LeftWork::Ended, heldFor(kHeldLookMs), {}, {});
    return reachedPath(walked ? walked().reached : QByteArray(), path);
}

// The path `path` reaches now, asking none of the file systems that hold
// the looks held now.
QString reachedNow(const QString& path)
{
    return reachedApart(path, heldMountPoints(heldPaths(heldNow()), mountInfoNow()));
}

// How long a look at `path` (as reached) is given behind the held looks
// `held` (lookWait) from `began`, its start; none where it waits behind none.
std::optional<int> heldMsBehind(const QString& path, const std::vector<HeldLook>& held, const QByteArray& mountInfo,
                                std::chrono::steady_clock::time_point began, int stallMs)
{
    qint64 heldForMs = -1;
    for (const HeldLook& h : held)
        if (waitsBehind(path, h.path, mountInfo))
            heldForMs = std::max<qint64>(
                heldForMs, std::chrono::duration_cast<std::chrono::milliseconds>(began - h.since).count());
    if (heldForMs < 0)
        return std::nullopt;
    return lookWait(heldForMs, stallMs).heldMs;
}

// Work on the user's `path`, started by `start` with the walk of the path's
// links to make first, waited for as a look is, as `how` says: while looks
// are held, the walk and the work under one bound (heldVerdict), decided by
// the path as the walk reaches it.
ApartResult pathApart(const QString& path, const std::function<Started(const WalkFirst&)>& start,
                      const PathWait& how = {})
{
    const auto began = std::chrono::steady_clock::now();
    const QString where = Utils::AbsolutePath(path);
    const std::vector<HeldLook> held = heldNow();
    const QByteArray mountInfo = held.empty() ? QByteArray() : mountInfoNow();
    // Made with no look held too: a look given up is remembered at the path
    // its walk reached, with no walk of its own to wait for then.
    const WalkFirst walk{QFile::encodeName(where), heldMountPoints(heldPaths(held), mountInfo)};
    const int stallMs = how.stallMs < 0 ? stallTimeoutMs() : how.stallMs;
    const int heldStallMs = how.heldStallMs < 0 ? stallMs : how.heldStallMs;
    HeldRule rule;
    if (!held.empty())
        rule = [&, at = QString(), heldMs = std::optional<int>()](const Started& s, qint64 t,
                                                                   bool runnable) mutable {
            const Walk w = s.walk ? s.walk() : Walk{{}, true};
            if (const QString reached = reachedPath(w.reached, where); reached != at) {
                at = reached;
                heldMs = heldMsBehind(at, held, mountInfo, began, heldStallMs);
            }
            return heldVerdict(t, runnable, heldMs, w.done);
        };
    return workApart([&] { return start(walk); }, {stallMs, 3 * stallMs}, how.honourCancel, how.left, rule, {},
                     {where, std::nullopt}, how.giveUp);
}

} // namespace

ApartResult pathWorkApart(const QString& path, const std::function<int(std::atomic<quint64>& progress)>& work,
                          const PathWait& how)
{
    return pathApart(path, [&](const WalkFirst& walk) { return forkWork(work, walk); }, how);
}

namespace {

// `call` at `name` made by the executable `program`, after the walk `walk`.
// What it found is read from its output, whole, into `found` once it ended.
Started spawnPathCall(const QByteArray& program, platform::PathCall call, const QByteArray& name,
                      const WalkFirst& walk, platform::PathLook* found)
{
    const Spawned spawned = spawnReading(program, QByteArrayList{QByteArray(platform::pathCallName(call)), name,
                                                                 QByteArray(platform::kReachCall)}
                                                      + walk.held);
    if (spawned.pid < 0)
        return notStarted(spawned.error);
    const auto told = std::make_shared<Told>(spawned.out, true);
    return {spawned.pid, 0, [] { return quint64(0); },
            [told, found]() -> std::optional<int> {
                const std::optional<platform::PathLook> look = told->found();
                if (!look)
                    return std::nullopt;
                *found = *look;
                return 0;
            },
            [told] { return told->walk(); }, [told] { told->take(); }};
}

// `call` made apart, by the executable made for it, or where that cannot be
// started, in a copy of this process; what it found handed back.
platform::PathLook pathLookApart(const QString& path, platform::PathCall call)
{
    using Outcome = platform::PathLook::Outcome;
    const QByteArray name = QFile::encodeName(path);
    void* shared = ::mmap(nullptr, sizeof(platform::PathLook), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                          -1, 0);
    if (shared == MAP_FAILED)
        return {Outcome::Failed, errno};
    static_assert(std::is_trivially_copyable_v<platform::PathLook>);
    auto* found = new (shared) platform::PathLook;
    const ApartResult r = pathApart(path, [&](const WalkFirst& walk) {
        if (const QString program = platform::pathLookProgram(); !program.isEmpty()) {
            Started spawned = spawnPathCall(QFile::encodeName(program), call, name, walk, found);
            if (spawned.pid > 0)
                return spawned;
        }
        return forkWork(
            [&](std::atomic<quint64>&) {
                *found = platform::runPathCall(call, name.constData());
                return 0;
            },
            walk);
    });
    platform::PathLook look;
    switch (r.outcome) {
    case FileWork::Done:
        look = *found;
        break;
    case FileWork::Failed: // the look's process could not be made, or was killed
        look = {Outcome::Failed, r.error};
        break;
    case FileWork::Stuck:
        look.outcome = Outcome::Stuck;
        break;
    case FileWork::Cancelled:
        look.outcome = Outcome::Cancelled;
        break;
    }
    // A copy of this process keeps its own mapping for as long as it runs.
    ::munmap(shared, sizeof(platform::PathLook));
    return look;
}

} // namespace

platform::PathLook lookApart(const QString& path)
{
    return pathLookApart(path, platform::PathCall::Look);
}

platform::PathLook makeFolderApart(const QString& path)
{
    return pathLookApart(path, platform::PathCall::MakeFolder);
}

struct LooksApart::Shared {
    std::atomic<qint64> found{0};
    std::atomic<bool> stop{false};
};
static_assert(std::atomic<qint64>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

LooksApart::LooksApart(const std::function<void(std::atomic<qint64>& found)>& look, qint64 initial)
    : m_found(initial)
{
    reapLeft();
    void* shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return;
    m_shared = new (shared) Shared;
    m_shared->found = initial;
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) {
        ::munmap(shared, sizeof(Shared));
        m_shared = nullptr;
        return;
    }
    if (m_pid == 0) {
        // As fileWorkApart's copy; and the looks are for the program alone:
        // they end with it.
        ::close_range(3, ~0U, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(0);
        while (!m_shared->stop.load()) {
            try {
                look(m_shared->found);
            } catch (...) {
            }
            ::usleep(1000);
        }
        ::_exit(0);
    }
}

qint64 LooksApart::stop()
{
    if (m_pid <= 0)
        return m_found;
    m_shared->stop = true;
    QElapsedTimer t;
    t.start();
    int status = 0;
    bool ended = false;
    while (!(ended = ::waitpid(m_pid, &status, WNOHANG) == m_pid) && t.elapsed() < kLooksStopMs)
        ::usleep(1000);
    m_found = m_shared->found.load();
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        leave(m_pid);
    }
    // The copy keeps its own mapping for as long as it runs.
    ::munmap(m_shared, sizeof(Shared));
    m_shared = nullptr;
    m_pid = -1;
    return m_found;
}

} // namespace lo
