// The refusing file of RefuseReads.h: open and open64 of the whole process
// pass through here, and on to the C library's (one call on 64-bit systems).
#include "RefuseReads.h"

#include "KernelPath.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace refusereads {
namespace {

std::mutex g_mutex;
std::string g_file; // as the kernel names it
int g_error = 0;
std::atomic_int g_refusals{0};
// Looked at by every open: the path is read only while a refusal holds.
std::atomic_bool g_on{false};

// `path` as the kernel names it, one from the working folder too.
std::string spelt(const char* path)
{
    if (path[0] == '/')
        return kernelpath::spelling(path);
    char here[4096];
    return ::getcwd(here, sizeof here) ? kernelpath::spelling(std::string(here) + '/' + path) : std::string();
}

// The error an open of `path` with `flags` meets, 0 for none: the file
// named as the test named it or by any other way to it.
int errorFor(const char* path, int flags)
{
    if (!g_on.load() || (flags & O_ACCMODE) == O_WRONLY)
        return 0;
    const std::string file = spelt(path);
    std::lock_guard lock(g_mutex);
    if (file.empty() || g_file != file)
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
    if (modeFollows(flags))
        return real(path, flags, mode_t(va_arg(args, int)));
    return real(path, flags);
}

} // namespace

bool modeFollows(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

void refuseReading(const QString& file, int error)
{
    std::lock_guard lock(g_mutex);
    g_file = kernelpath::spelling(QFile::encodeName(file).toStdString());
    g_error = error;
    g_on = !file.isEmpty();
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
