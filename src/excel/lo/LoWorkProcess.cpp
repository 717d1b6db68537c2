#include "LoWorkProcess.h"

#include "ChildEnvironment.h"
#include "LoSharedMemory.h"
#include "SharedPath.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace lo {

namespace {

// What the copy tells its parent, in memory both share.
struct Report {
    std::atomic<quint64> progress{0};
    std::atomic<int> error{0};
    std::atomic<bool> done{false};
};
static_assert(std::atomic<quint64>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// What a walk of platform::reachPath made in a copy of this process told
// last: the path as far as reached, handed over whole; and whether it ended.
struct Reached {
    SharedPath path;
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
            platform::readLinkHere,
            [](const char* p, void* with) { static_cast<Reached*>(with)->path.write(p); }, this);
        walked.store(true, std::memory_order_release);
    }
};
static_assert(std::atomic<bool>::is_always_lock_free);


} // namespace

Started notStarted(int error)
{
    return {-1, error, {}, {}, {}, {}};
}

Started forkWork(const std::function<int(std::atomic<quint64>& progress)>& work,
                 const std::optional<WalkFirst>& walkFirst)
{
    struct Shared {
        Report report;
        Reached reached;
    };
    const std::shared_ptr<Shared> shared = makeShared<Shared>();
    if (!shared)
        return notStarted(errno);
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
            if (std::optional<QByteArray> read = shared->reached.path.read())
                *last = std::move(*read);
            return Walk{*last, walked};
        };
    return started;
}

namespace {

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
    QByteArrayList env = platform::childEnvironment();
    std::vector<char*> envp;
    for (QByteArray& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int e = ::posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), envp.data());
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

// What the executable made for the looks tells on its output, read as it
// comes (not blocking): the paths its walk reached, each with its nul;
// where a call follows the walk, an empty one, then what the call found.
class LookOutput {
public:
    LookOutput(std::shared_ptr<int> fd, bool walks) : m_fd(std::move(fd)) { m_walk.done = !walks; }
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

} // namespace

Started spawnReach(const QByteArray& program, const WalkFirst& walk)
{
    Spawned spawned = spawnReading(program, QByteArrayList{QByteArray(platform::kReachCall), walk.path} + walk.held);
    if (spawned.pid < 0)
        return notStarted(spawned.error);
    const auto output = std::make_shared<LookOutput>(spawned.out, true);
    return {spawned.pid, 0,
            [] { return quint64(0); },
            [output]() -> std::optional<int> {
                output->walk();
                return 0;
            },
            [output] { return output->walk(); }, [output] { output->take(); }};
}

Started spawnPathCall(const QByteArray& program, platform::PathCall call, const QByteArray& name,
                      const WalkFirst& walk, platform::PathLook* found)
{
    const Spawned spawned = spawnReading(program, QByteArrayList{QByteArray(platform::pathCallName(call)), name,
                                                                 QByteArray(platform::kReachCall)}
                                                      + walk.held);
    if (spawned.pid < 0)
        return notStarted(spawned.error);
    const auto output = std::make_shared<LookOutput>(spawned.out, true);
    return {spawned.pid, 0, [] { return quint64(0); },
            [output, found]() -> std::optional<int> {
                const std::optional<platform::PathLook> look = output->found();
                if (!look)
                    return std::nullopt;
                *found = *look;
                return 0;
            },
            [output] { return output->walk(); }, [output] { output->take(); }};
}

} // namespace lo
