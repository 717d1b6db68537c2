// The refusing file of RefuseReads.h: open and open64 of the whole process
// pass through here, and on to the C library's (one call on 64-bit systems).
#include "RefuseReads.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>

namespace refusereads {
namespace {

std::mutex g_mutex;
QByteArray g_file;
int g_error = 0;
std::atomic_int g_refusals{0};
// Looked at by every open: the path is read only while a refusal holds.
std::atomic_bool g_on{false};

// The error an open of `path` with `flags` meets, 0 for none.
int errorFor(const char* path, int flags)
{
    if (!g_on.load() || (flags & O_ACCMODE) == O_WRONLY)
        return 0;
    std::lock_guard lock(g_mutex);
    if (g_file != path)
        return 0;
    ++g_refusals;
    return g_error;
}

using Open = int (*)(const char*, int, ...);

int openBy(const char* path, int flags, va_list args)
{
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    if (const int error = errorFor(path, flags)) {
        errno = error;
        return -1;
    }
    // The mode is there only for a file to be made.
    if (flags & (O_CREAT | O_TMPFILE))
        return real(path, flags, mode_t(va_arg(args, int)));
    return real(path, flags);
}

} // namespace

void refuseReading(const QString& file, int error)
{
    std::lock_guard lock(g_mutex);
    g_file = QFile::encodeName(file);
    g_error = error;
    g_on = !g_file.isEmpty();
}

int refusals()
{
    return g_refusals.load();
}

} // namespace refusereads

extern "C" int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = refusereads::openBy(path, flags, args);
    va_end(args);
    return fd;
}

// The same call where large files are asked for by name (the toolkit's).
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
