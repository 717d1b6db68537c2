#include "PathCalls.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The kernel's refusals that say "not writable" rather than "cannot tell".
bool Refusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

PathLook Failure(int error)
{
    PathLook failed;
    failed.outcome = PathLook::Outcome::Failed;
    failed.error = error;
    return failed;
}

} // namespace

PathLook lookAtPath(const char* path)
{
    PathLook look;
    struct stat st = {};
    if (::stat(path, &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return look;
        return Failure(errno);
    }
    look.exists = true;
    look.isDir = S_ISDIR(st.st_mode);
    look.device = static_cast<unsigned long long>(st.st_dev);
    look.inode = static_cast<unsigned long long>(st.st_ino);
    look.size = static_cast<long long>(st.st_size);
    // No write bit for the owner is a file's read-only mark, whoever asks.
    if (!look.isDir && !(st.st_mode & S_IWUSR))
        return look;
    if (::faccessat(AT_FDCWD, path, look.isDir ? W_OK | X_OK : W_OK, AT_EACCESS) == 0) {
        look.writable = true;
    } else if (!Refusal(errno)) {
        look.outcome = PathLook::Outcome::Failed;
        look.error = errno;
    }
    return look;
}

PathLook makeFolderPath(const char* path)
{
    const size_t size = std::strlen(path);
    // Each folder above it in turn, cut short at its slash in a copy.
    char* part = static_cast<char*>(std::malloc(size + 1));
    if (!part)
        return Failure(ENOMEM);
    std::memcpy(part, path, size + 1);
    for (size_t i = 1; i <= size; ++i) {
        if (i < size && path[i] != '/')
            continue;
        part[i] = '\0';
        const bool made = path[i - 1] == '/' || ::mkdir(part, 0777) == 0 || errno == EEXIST;
        const int error = errno;
        part[i] = path[i];
        if (!made) {
            std::free(part);
            return Failure(error);
        }
    }
    std::free(part);
    PathLook made = lookAtPath(path);
    if (made.outcome == PathLook::Outcome::Answered && !made.isDir) {
        made.outcome = PathLook::Outcome::Failed;
        made.error = made.exists ? EEXIST : ENOENT;
    }
    return made;
}

const char* pathCallName(PathCall call)
{
    return call == PathCall::Look ? "look" : "make-folder";
}

bool pathCallNamed(const char* name, PathCall* call)
{
    const PathCall calls[] = {PathCall::Look, PathCall::MakeFolder};
    for (const PathCall c : calls) {
        if (std::strcmp(name, pathCallName(c)) == 0) {
            *call = c;
            return true;
        }
    }
    return false;
}

PathLook runPathCall(PathCall call, const char* path)
{
    return call == PathCall::Look ? lookAtPath(path) : makeFolderPath(path);
}

} // namespace platform
