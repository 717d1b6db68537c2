// The slow disk of SlowSync.h: fsync and fdatasync of the whole process pass
// through here, and on to the C library's.
#include "SlowSync.h"

#include "KernelPath.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace slowsync {
namespace {

std::mutex g_mutex;
QByteArray g_folder;
int g_ms = 0;
// While true, a matching sync waits for release() for up to kOutwaitMs instead of sleeping g_ms
// milliseconds.
bool g_held = false;
std::condition_variable g_released;
pthread_t g_main;
// Each sync under the folder, appended before it waits; no code here clears it, so callers compare
// against an earlier size.
QList<Sync> g_syncs;

QByteArray pathOf(int fd)
{
    char buf[4096];
    // readlink writes no terminating NUL, so only n bytes are kept; a failure gives an empty path.
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

QByteArray contentOf(int fd)
{
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode))
        return {};
    // The buffer is sized from st_size and then cut to what pread returned, so a short read or -1
    // never leaves zero padding.
    QByteArray out(qsizetype(sb.st_size), '\0');
    const ssize_t n = ::pread(fd, out.data(), size_t(out.size()), 0);
    out.truncate(n > 0 ? n : 0);
    return out;
}

template <typename Real>
int slowed(int fd, const char* name)
{
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
    QByteArray folder;
    int ms = 0;
    bool held = false;
    {
        std::lock_guard lock(g_mutex);
        folder = g_folder;
        ms = g_ms;
        held = g_held;
    }
    const QByteArray path = folder.isEmpty() ? QByteArray() : pathOf(fd);
    if (folder.isEmpty() || !kernelpath::within(path.toStdString(), folder.toStdString()))
        return real(fd);
    Sync s;
    s.startNs = nowNs();
    s.onMainThread = pthread_equal(pthread_self(), g_main);
    s.path = path;
    s.content = contentOf(fd);
    qsizetype at = 0;
    {
        std::lock_guard lock(g_mutex);
        // The index is taken before the append so endNs and outwaited can later be set on this
        // entry.
        at = g_syncs.size();
        g_syncs << s;
    }
    if (held) {
        std::unique_lock lock(g_mutex);
        // This returns false only if g_held is still true after kOutwaitMs.
        if (!g_released.wait_for(lock, std::chrono::milliseconds(kOutwaitMs), [] { return !g_held; }))
            g_syncs[at].outwaited = true;
    } else {
        ::usleep(useconds_t(ms) * 1000);
    }
    const int rc = real(fd);
    std::lock_guard lock(g_mutex);
    g_syncs[at].endNs = nowNs();
    return rc;
}

// As the kernel names the files synced (pathOf).
void setFolder(const QString& folder)
{
    // The caller already holds g_mutex; an empty folder turns slowing off.
    g_folder = QByteArray::fromStdString(kernelpath::spelling(QFile::encodeName(folder).toStdString()));
    g_main = pthread_self();
}

} // namespace

void slowUnder(const QString& folder, int ms)
{
    {
        std::lock_guard lock(g_mutex);
        setFolder(folder);
        g_ms = ms;
        // Clearing the hold and notifying wakes any sync still waiting from holdUnder.
        g_held = false;
    }
    g_released.notify_all();
}

void holdUnder(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    setFolder(folder);
    g_held = true;
}

void release()
{
    {
        std::lock_guard lock(g_mutex);
        g_held = false;
    }
    g_released.notify_all();
}

QList<Sync> syncs()
{
    std::lock_guard lock(g_mutex);
    QList<Sync> out = g_syncs;
    // Threads stamp startNs before taking the lock, so the append order can differ from start
    // order.
    std::sort(out.begin(), out.end(), [](const Sync& a, const Sync& b) { return a.startNs < b.startNs; });
    return out;
}

qint64 nowNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace slowsync

extern "C" int fsync(int fd)
{
    return slowsync::slowed<int (*)(int)>(fd, "fsync");
}

extern "C" int fdatasync(int fd)
{
    return slowsync::slowed<int (*)(int)>(fd, "fdatasync");
}
