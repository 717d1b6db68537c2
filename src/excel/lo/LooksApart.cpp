#include "LooksApart.h"

#include "LoLeftProcesses.h"
#include "LoSharedMemory.h"

#include <QElapsedTimer>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

// How long looks apart are waited for once told to stop: a look takes
// microseconds, and the copy sleeps a millisecond between two.
constexpr qint64 kLooksStopMs = 100;

} // namespace

struct LooksApart::Shared {
    std::atomic<qint64> found{0};
    std::atomic<bool> stop{false};
};
static_assert(std::atomic<qint64>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

LooksApart::LooksApart(const std::function<void(std::atomic<qint64>& found)>& look, qint64 initial)
    : m_found(initial)
{
    reapLeft();
    m_shared = makeShared<Shared>();
    if (!m_shared)
        return;
    m_shared->found = initial;
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) {
        m_shared.reset();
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
    m_shared.reset();
    m_pid = -1;
    return m_found;
}

} // namespace lo
