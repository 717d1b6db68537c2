#include "LoLeftProcesses.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

// Copies left to their work: reaped once they have ended, so that none
// stands as a zombie for long.
std::mutex g_leftLock;
std::vector<pid_t> g_left;

// Looks given up whose process the kernel still holds (it is among the
// copies left).
std::vector<HeldLook> g_held;

} // namespace

void reapEnded(std::vector<pid_t>& children)
{
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void reapLeft()
{
    std::lock_guard lock(g_leftLock);
    reapEnded(g_left);
    std::erase_if(g_held,
                  [](const HeldLook& h) { return std::find(g_left.begin(), g_left.end(), h.pid) == g_left.end(); });
}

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

std::vector<HeldLook> heldNow()
{
    reapLeft();
    std::lock_guard lock(g_leftLock);
    return g_held;
}

void fileHeld(const HeldLook& look)
{
    std::lock_guard lock(g_leftLock);
    g_held.push_back(look);
}

} // namespace lo
