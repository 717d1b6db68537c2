// The refusing disk of RefuseWrites.h: mkostemp and write of the whole
// process pass through here, and on to the C library's.
#include "RefuseWrites.h"

#include "KernelPath.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace refusewrites {
namespace {

std::mutex g_mutex;
QByteArray g_folder;
int g_error = 0;
int g_holdMs = 0;
std::atomic_int g_refusals{0};
// Looked at by every write: the folder is read only while a refusal holds.
std::atomic_bool g_on{false};

// The held files: those waiting, and those let go that have not yet gone.
std::condition_variable g_turn;
QByteArray g_holdFolder;
int g_held = 0;
int g_letGo = 0;

// Both as the kernel names them: a file written by the name of its
// descriptor (pathOf), a file to be made by its folder's (spelt).
bool under(const QByteArray& path, const QByteArray& folder)
{
    return !folder.isEmpty() && kernelpath::within(path.toStdString(), folder.toStdString());
}

QByteArray spelt(const QByteArray& path)
{
    return QByteArray::fromStdString(kernelpath::spelling(path.toStdString()));
}

// The error a file at `path` meets, 0 for none, once its hold is over.
int errorFor(const QByteArray& path, bool creating)
{
    if (!g_on.load())
        return 0;
    int error = 0;
    int holdMs = 0;
    {
        std::lock_guard lock(g_mutex);
        if (g_folder.isEmpty() || !under(path, g_folder) || (g_error == ENOSPC) == creating)
            return 0;
        error = g_error;
        holdMs = g_holdMs;
    }
    ++g_refusals;
    ::usleep(useconds_t(holdMs) * 1000);
    return error;
}

QByteArray folderPath(const QString& folder)
{
    return spelt(QFile::encodeName(folder));
}

QByteArray pathOf(int fd)
{
    char buf[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

} // namespace

void refuseUnder(const QString& folder, int error, int holdMs)
{
    std::lock_guard lock(g_mutex);
    g_folder = folderPath(folder);
    g_error = error;
    g_holdMs = holdMs;
    g_on = !g_folder.isEmpty();
}

int refusals()
{
    return g_refusals.load();
}

void holdUnder(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    g_holdFolder = folderPath(folder);
    g_turn.notify_all();
}

void letGo()
{
    std::lock_guard lock(g_mutex);
    ++g_letGo;
    g_turn.notify_all();
}

int held()
{
    std::lock_guard lock(g_mutex);
    return g_held - g_letGo;
}

namespace {
// A file to be made waits while it is held.
void waitIfHeld(const QByteArray& path)
{
    std::unique_lock lock(g_mutex);
    if (g_holdFolder.isEmpty() || !under(path, g_holdFolder))
        return;
    ++g_held;
    g_turn.wait(lock, [] { return g_holdFolder.isEmpty() || g_letGo > 0; });
    --g_held;
    if (g_letGo > 0)
        --g_letGo;
}
} // namespace

} // namespace refusewrites

extern "C" int mkostemp(char* name, int flags)
{
    static const auto real = reinterpret_cast<int (*)(char*, int)>(::dlsym(RTLD_NEXT, "mkostemp"));
    const QByteArray path = refusewrites::spelt(QByteArray(name));
    refusewrites::waitIfHeld(path);
    if (const int error = refusewrites::errorFor(path, true)) {
        errno = error;
        return -1;
    }
    return real(name, flags);
}

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(::dlsym(RTLD_NEXT, "write"));
    if (refusewrites::g_on.load() && size > 0) {
        if (const int error = refusewrites::errorFor(refusewrites::pathOf(fd), false)) {
            errno = error;
            return -1;
        }
    }
    return real(fd, data, size);
}
