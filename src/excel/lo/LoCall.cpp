#include "LoCall.h"

#include "Progress.h"
#include "XLBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

constexpr int kDefaultStallMs = 30000;
// A call that ends this quickly never shows the wait loop.
constexpr auto kQuickCall = std::chrono::milliseconds(20);
// How often the wait looks at the cancel flag and the server.
constexpr int kWatchMs = 100;
// How long a server we ended may take to die before it is let go: soon
// where the kernel holds one of its threads (a file system that stopped
// answering), where no signal reaches it; a server merely slow to die on a
// busy machine is waited for much longer, as a call let go runs on in its
// worker, out of our hands.
constexpr int kLetGoHeldMs = 500;
constexpr int kLetGoMs = 10000;

std::atomic<int> g_stallMs{0};

// SIGPIPE left at its default ends the process on a write to a server that
// has died; the layer does not count on its caller to have ignored it. A
// handler the program installed stays: the workers block the signal anyway.
void shieldFromBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGPIPE, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
}

} // namespace

int stallTimeoutMs()
{
    if (const int set = g_stallMs.load(); set > 0)
        return set;
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("ZOL_LO_STALL_MS", &ok);
    return ok && env > 0 ? env : kDefaultStallMs;
}

void setStallTimeoutMs(int ms)
{
    g_stallMs = ms > 0 ? ms : 0;
}

int waitingTimeoutMs()
{
    return 3 * stallTimeoutMs();
}

namespace {

// How often a watch looks at every process of the machine for the members
// of its group; in between it reads only those it found.
constexpr int kRescanMs = 2000;

// Reads a small file of /proc whole (a group is sampled ten times a second:
// no Qt objects per file).
ssize_t readProcFile(const char* path, char* buf, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t n = 0;
    while (size_t(n) < size - 1) {
        const ssize_t got = ::read(fd, buf + n, size - 1 - size_t(n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n += got;
    }
    ::close(fd);
    buf[n] = 0;
    return n;
}

quint64 ioField(const char* io, const char* name)
{
    const char* at = std::strstr(io, name);
    return at ? std::strtoull(at + std::strlen(name), nullptr, 10) : 0;
}

// The one reader of a process's (or a thread's) stat file.
ProcessSample readStat(const char* path)
{
    ProcessSample s;
    char buf[1024];
    if (readProcFile(path, buf, sizeof buf) <= 0)
        return s;
    // The name in parentheses may hold blanks and parentheses of its own.
    const char* close = std::strrchr(buf, ')');
    if (!close || close[1] != ' ' || !close[2])
        return s;
    const char state = close[2];
    // From the state on: state ppid pgrp session tty_nr tpgid flags minflt
    // cminflt majflt cmajflt utime stime cutime cstime priority nice
    // num_threads itrealvalue starttime.
    const char* p = close + 3;
    long long fields[19] = {};
    for (long long& f : fields) {
        char* end = nullptr;
        f = std::strtoll(p, &end, 10);
        if (end == p)
            return s;
        p = end;
    }
    s.exists = true;
    s.state = state;
    s.group = pid_t(fields[1]);
    s.flags = quint64(fields[5]);
    s.cpuTicks = quint64(fields[10] + fields[11]);
    s.childTicks = quint64(fields[12] + fields[13]);
    s.startTime = quint64(fields[18]);
    return s;
}

} // namespace

ProcessSample sampleProcess(pid_t pid)
{
    if (pid <= 0)
        return {};
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    return readStat(path);
}

bool saturated(const char* loadAvg, int processors)
{
    // "<1 min> <5 min> <15 min> <ready>/<all> <last pid>"
    long ready = 0;
    char slash = 0;
    return std::sscanf(loadAvg, "%*s %*s %*s %ld%c", &ready, &slash) == 2 && slash == '/' && ready > processors;
}

bool machineSaturated()
{
    char buf[128];
    return readProcFile("/proc/loadavg", buf, sizeof buf) > 0 && saturated(buf, QThread::idealThreadCount());
}

qint64 bytesWritten(pid_t pid)
{
    if (pid <= 0)
        return -1;
    char path[64];
    char io[1024];
    std::snprintf(path, sizeof path, "/proc/%d/io", int(pid));
    if (readProcFile(path, io, sizeof io) <= 0 || !std::strstr(io, "wchar:"))
        return -1;
    return qint64(ioField(io, "wchar:"));
}

namespace {

// Whether a thread of the process is in one of `states`: the process's own
// state is its main thread's alone.
bool anyThreadIn(pid_t pid, const char* states)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR* tasks = ::opendir(path);
    if (!tasks)
        return false;
    bool waiting = false;
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        char stat[96];
        std::snprintf(stat, sizeof stat, "/proc/%d/task/%.20s/stat", int(pid), e->d_name);
        const ProcessSample t = readStat(stat);
        if (t.state != 0 && std::strchr(states, t.state)) {
            waiting = true;
            break;
        }
    }
    ::closedir(tasks);
    return waiting;
}

// Runs or waits to run, or waits for the disk.
bool threadWaitsOnMachine(pid_t pid)
{
    return anyThreadIn(pid, "RD");
}

// The live processes of a group, from a look at every process of the machine.
std::vector<pid_t> groupMembers(pid_t group)
{
    std::vector<pid_t> members;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return members;
    char path[sizeof(dirent::d_name) + 16];
    while (const dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
        const ProcessSample s = readStat(path);
        if (s.exists && s.group == group && s.state != 'Z' && s.state != 'X')
            members.push_back(pid_t(std::atoi(e->d_name)));
    }
    ::closedir(proc);
    return members;
}

// Samples the processes of `members` that are still live in the group.
GroupSample sampleMembers(pid_t group, const std::vector<pid_t>& members)
{
    GroupSample g;
    int stopped = 0;
    char path[64];
    char io[1024];
    for (const pid_t pid : members) {
        std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
        const ProcessSample s = readStat(path);
        if (!s.exists || s.group != group || s.state == 'Z' || s.state == 'X')
            continue;
        ++g.processes;
        const bool isStopped = s.state == 'T' || s.state == 't';
        if (isStopped)
            ++stopped;
        else if (!g.waitingOnMachine)
            g.waitingOnMachine = s.state == 'R' || s.state == 'D' || threadWaitsOnMachine(pid);
        g.cpuTicks += s.cpuTicks + s.childTicks;
        std::snprintf(path, sizeof path, "/proc/%d/io", int(pid));
        if (readProcFile(path, io, sizeof io) > 0)
            g.ioBytes += ioField(io, "rchar:") + ioField(io, "wchar:");
    }
    g.allStopped = g.processes > 0 && stopped == g.processes;
    return g;
}

// Samples one group again and again, cheaply: its members are found by a
// look at every process of the machine only now and then (a process that
// joins meanwhile shows as its work once it is found).
class GroupReader {
public:
    explicit GroupReader(pid_t group) : m_group(group) {}
    GroupSample sample()
    {
        if (!m_sinceScan.isValid() || m_sinceScan.elapsed() >= kRescanMs) {
            m_members = groupMembers(m_group);
            m_sinceScan.start();
        }
        return sampleMembers(m_group, m_members);
    }

private:
    pid_t m_group;
    std::vector<pid_t> m_members;
    QElapsedTimer m_sinceScan;
};

} // namespace

GroupSample sampleGroup(pid_t group)
{
    return group > 0 ? sampleMembers(group, groupMembers(group)) : GroupSample();
}

bool heldInKernel(pid_t group)
{
    if (group <= 0)
        return false;
    // The leader's threads are listed while any of them stands, a zombie
    // leader's too: a killed process lingers for its one held thread.
    if (anyThreadIn(group, "D"))
        return true;
    for (const pid_t pid : groupMembers(group))
        if (pid != group && anyThreadIn(pid, "D"))
            return true;
    return false;
}

bool processEnded(pid_t pid)
{
    if (pid <= 0)
        return true;
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        return info.si_pid == pid;
    const ProcessSample s = sampleProcess(pid);
    return !s.exists || s.state == 'Z';
}

ProcessTag tagProcess(pid_t pid)
{
    const ProcessSample s = sampleProcess(pid);
    return s.exists ? ProcessTag{pid, s.startTime} : ProcessTag{};
}

bool processEnded(const ProcessTag& process)
{
    return processEnded(process.pid) || sampleProcess(process.pid).startTime != process.startTime;
}

// The worker thread and the one call it runs at a time.
struct CallRunner::Worker {
    std::mutex m;
    std::condition_variable cv;
    // Its own copy: a call let go runs on after the caller has gone.
    std::function<void()> job;
    bool done = false;
    bool stop = false;
    bool busy = false;
    std::exception_ptr error;
    std::function<void()> wake; // tells the waiting loop; set only while it waits
    std::atomic<pid_t> tid{0};  // the worker's thread id, for the stall watch
    std::thread thread;

    Worker()
    {
        shieldFromBrokenPipes();
        thread = std::thread([this] {
            // A write to a server that has died fails with EPIPE here, and in
            // the bridge's threads started from here (they inherit the mask),
            // instead of ending the process, whatever the program's entry did.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            loop();
        });
    }
    ~Worker()
    {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        cv.notify_all();
        thread.join();
    }

    void loop()
    {
        tid = ::gettid();
        std::unique_lock lock(m);
        for (;;) {
            cv.wait(lock, [this] { return stop || job; });
            if (!job)
                return;
            const std::function<void()> call = std::move(job);
            job = nullptr;
            lock.unlock();
            std::exception_ptr e;
            try {
                call();
            } catch (...) {
                e = std::current_exception();
            }
            lock.lock();
            error = e;
            done = true;
            if (wake)
                wake();
            cv.notify_all();
        }
    }
};

namespace {

// Decides, look by look, whether the server has stopped making progress
// (see LoStall.h). The looks are taken on a thread of the watch's own: each
// reads a file of /proc for every process of the group and every thread of
// a busy one, and now and then for every process of the machine; on a
// loaded machine a look takes tens of milliseconds, more while a process
// it reads is busy in the kernel, and the window's thread would stand still
// meanwhile. The caller reads the verdict of the last look.
class StallWatch {
public:
    // `worker`: the worker's thread id, known once it has started. A start
    // bounded as a whole (`answerWithinMs`) has no waiting bound of its own.
    StallWatch(pid_t pid, const std::atomic<pid_t>& worker, CallRunner::Watch watch, int answerWithinMs)
        : m_pid(pid), m_worker(worker), m_start(watch == CallRunner::Watch::Start), m_group(pid)
    {
        m_bounds.idleMs = m_start ? kStartIdleMs : stallTimeoutMs();
        m_bounds.waitMs = m_start && answerWithinMs >= 0 ? -1 : waitingTimeoutMs();
        m_clock.start();
    }
    ~StallWatch()
    {
        {
            std::lock_guard lock(m_m);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_looking.joinable())
            m_looking.join(); // at most the look under way
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // Begins the looks, for a call that did not end at once: a quick call
    // starts no thread.
    void begin()
    {
        if (m_pid > 0 && !m_looking.joinable())
            m_looking = std::thread([this] { lookAgainAndAgain(); });
    }
    // What the last look found.
    StallVerdict verdict() const { return m_verdict.load(); }
    // The server has been ended: from now on the looks are for the end of
    // every process of its group, and taken more often.
    void watchEnd()
    {
        {
            std::lock_guard lock(m_m);
            m_watchingEnd = true;
        }
        m_cv.notify_all();
    }
    // Whether the last look since watchEnd() found no process left in the group.
    bool groupGone() const { return m_groupGone.load(); }

private:
    void lookAgainAndAgain()
    {
        std::unique_lock lock(m_m);
        while (!m_stop) {
            const bool end = m_watchingEnd;
            lock.unlock();
            if (end)
                m_groupGone = sampleGroup(m_pid).processes == 0;
            else
                m_verdict = look();
            lock.lock();
            m_cv.wait_for(lock, std::chrono::milliseconds(m_watchingEnd ? 10 : kWatchMs),
                          [&] { return m_stop || m_watchingEnd != end; });
        }
    }

    StallVerdict look()
    {
        const ProcessSample s = sampleProcess(m_pid);
        // Gone or dying: the call returns with the bridge's error by itself.
        if (!s.exists || s.state == 'Z' || s.state == 'X')
            return StallVerdict::Going;
        GroupLook look;
        look.atMs = m_clock.elapsed();
        // The server waiting on us is no stall of its own: a long reply is
        // still being taken in by the bridge or converted by the worker,
        // which on a busy machine may take longer than the stall time.
        // A start's worker only looks for the connection, again and again:
        // that is no work of the server's.
        look.ownSideWorking = !m_start && ownSideWorking();
        // All the group does counts: a launcher waits while its child works.
        // A process that leads no group of its own is watched alone, its
        // work counted as a member's.
        look.group = m_group.sample();
        if (look.group.processes == 0)
            look.group = sampleMembers(s.group, {m_pid});
        m_track = observe(m_track, look);
        return judge(m_track, look.atMs, m_bounds);
    }

    // Whether our threads of the call (the worker and the bridge's readers)
    // run or gained processor time since the last look. While the server
    // does not answer they wait, so a hung server is still found.
    bool ownSideWorking()
    {
        if (!m_readersFound) {
            const QDir tasks(QStringLiteral("/proc/self/task"));
            for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
                if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "binaryurpReader")
                    m_readers << tid.toInt();
            }
            m_readersFound = true;
        }
        QList<pid_t> own = m_readers;
        if (const pid_t worker = m_worker.load(); worker > 0)
            own << worker;
        bool running = false;
        quint64 ticks = 0;
        char path[64];
        for (const pid_t tid : std::as_const(own)) {
            std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", int(tid));
            const ProcessSample t = readStat(path);
            running = running || t.state == 'R';
            // The thread's own time: the children's a thread's line shows
            // are its process's, and move whenever this program reaps one.
            ticks += t.cpuTicks;
        }
        const bool working = running || (m_ownSampled && ticks != m_ownTicks);
        m_ownTicks = ticks;
        m_ownSampled = true;
        return working;
    }

    pid_t m_pid;
    const std::atomic<pid_t>& m_worker;
    bool m_start;
    GroupReader m_group;
    StallBounds m_bounds;
    StallTrack m_track;
    QElapsedTimer m_clock;
    QList<pid_t> m_readers;
    bool m_readersFound = false;
    quint64 m_ownTicks = 0;
    bool m_ownSampled = false;
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_stop = false;
    bool m_watchingEnd = false;
    std::atomic<StallVerdict> m_verdict{StallVerdict::Going};
    std::atomic<bool> m_groupGone{false};
    std::thread m_looking; // last: it uses all of the above
};

void endGroup(pid_t pid)
{
    // The process is our child and not reaped yet, so neither its id nor
    // its group can belong to anybody else.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
}

// What a server ended by the watch is told as: hung, or waiting on the
// machine past its bound.
[[noreturn]] void throwUnanswered(CallRunner::Verdict verdict)
{
    if (verdict == CallRunner::Verdict::Overran)
        throw XLError(XLErrorKind::NoAnswerInTime, kXLNoAnswerInTimeText);
    throw XLError(XLErrorKind::NoAnswer, kXLNoAnswerText);
}

} // namespace

bool onWindowsThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

CallRunner::CallRunner() : w(std::make_unique<Worker>()) {}

CallRunner::~CallRunner() = default;

void CallRunner::run(pid_t server, const std::function<void()>& call, Cancel cancel, int answerWithinMs, Watch watch)
{
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    if (m_abandoned)
        throw XLError(XLErrorKind::NoAnswer, kXLNoAnswerText);
    m_stateAtVerdict = '?';
    m_verdict = Verdict::None;
    {
        std::lock_guard lock(w->m);
        if (w->busy)
            throw XLError(XLErrorKind::Busy, kXLBusyText);
        w->busy = true;
        w->done = false;
        w->error = nullptr;
        w->job = call;
    }
    w->cv.notify_all();

    Verdict verdict = Verdict::None;
    StallWatch stall(server, w->tid, watch, answerWithinMs);
    QElapsedTimer sinceVerdict;
    bool stuck = false; // the server was ended but cannot die, and the call never returns
    qint64 nextHoldLookMs = 0;
    // One look at the cancel flag and the server; true once the wait is over:
    // the call has returned (and a server we ended has died), or the server
    // cannot die.
    auto look = [&] {
        bool done = false;
        {
            std::lock_guard lock(w->m);
            done = w->done;
        }
        if (verdict == Verdict::None) {
            if (done)
                return true;
            if (server <= 0)
                return false;
            if (cancel == Cancel::Honoured && Progress::form().Cancelled())
                verdict = Verdict::Cancelled;
            else if (m_giveUp && m_giveUp->load())
                verdict = Verdict::GivenUp;
            else if (answerWithinMs >= 0 && sinceAsked.elapsed() >= answerWithinMs)
                verdict = Verdict::Overran;
            else if (const StallVerdict seen = stall.verdict(); seen == StallVerdict::Hung)
                verdict = Verdict::Stalled;
            else if (seen == StallVerdict::Late)
                verdict = Verdict::Overran;
            if (verdict != Verdict::None) {
                m_verdict = verdict;
                m_stateAtVerdict = sampleProcess(server).state;
                endGroup(server);
                stall.watchEnd();
                sinceVerdict.start();
            }
            return false;
        }
        // The bridge lets go when the server's pipe closes, a moment before
        // the process has quite ended: the caller may count on its end, and
        // on that of every process of its group (a launcher's child among
        // them, which dies apart from it; on a busy machine a while after).
        // A process with a thread held in the kernel (a file system that
        // stopped answering) does neither, perhaps never: it is let go.
        if (done && processEnded(server) && stall.groupGone())
            return true;
        const qint64 dying = sinceVerdict.elapsed();
        // A look at every process of the machine: not at every tick.
        const bool lookForHold = dying >= kLetGoHeldMs && dying >= nextHoldLookMs;
        if (lookForHold)
            nextHoldLookMs = dying + kWatchMs;
        if (dying >= kLetGoMs || (lookForHold && heldInKernel(server))) {
            stuck = true;
            return true;
        }
        return false;
    };

    bool over = false;
    {
        std::unique_lock lock(w->m);
        over = w->cv.wait_for(lock, kQuickCall, [this] { return w->done; });
    }
    if (!over)
        stall.begin();
    if (!over && onWindowsThread()) {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(kWatchMs);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (look())
                loop.quit();
            else if (verdict != Verdict::None)
                tick.setInterval(10); // the end is near: look more often
        });
        bool waiting = false;
        {
            std::lock_guard lock(w->m);
            if (!w->done) {
                w->wake = [&loop] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); };
                waiting = true;
            }
        }
        if (waiting) {
            tick.start();
            // Events of the windows are handled meanwhile, input included.
            loop.exec();
            std::lock_guard lock(w->m);
            w->wake = nullptr;
        }
    }
    while (!over) {
        bool done = false;
        {
            std::unique_lock lock(w->m);
            done = w->cv.wait_for(lock, std::chrono::milliseconds(verdict == Verdict::None ? kWatchMs : 10),
                                  [this] { return w->done; });
        }
        over = look();
        if (!over && done && verdict != Verdict::None)
            QThread::msleep(5);
    }

    if (stuck) {
        // The worker stays blocked in the call for as long as the kernel holds
        // the server; it is left to it, with its state, and never touched
        // again. When the server does end at last, the call returns with the
        // bridge's error and the thread ends.
        m_abandoned = true;
        {
            std::lock_guard lock(w->m);
            w->stop = true;
        }
        w->thread.detach();
        (void)w.release();
        w = std::make_unique<Worker>();
        if (verdict == Verdict::Cancelled || verdict == Verdict::GivenUp)
            throw OperationAborted();
        throwUnanswered(verdict);
    }
    std::exception_ptr error;
    {
        std::lock_guard lock(w->m);
        error = w->error;
        w->error = nullptr;
        w->busy = false;
    }
    if (verdict == Verdict::Cancelled || verdict == Verdict::GivenUp)
        throw OperationAborted();
    if (verdict != Verdict::None)
        throwUnanswered(verdict);
    if (error)
        std::rethrow_exception(error);
}

} // namespace lo
