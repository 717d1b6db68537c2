#include "RewrittenFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The kernel's bound on the links one lookup follows (MAXSYMLINKS).
constexpr int kMostLinks = 40;

// `folder` and `name` joined into `out` (PATH_MAX bytes); false where that
// is too long.
bool joined(const char* folder, const char* name, char* out)
{
    const std::size_t fn = std::strlen(folder);
    const std::size_t nn = std::strlen(name);
    const bool slash = fn > 0 && folder[fn - 1] != '/';
    if (fn + (slash ? 1 : 0) + nn >= PATH_MAX)
        return false;
    std::memmove(out + fn + (slash ? 1 : 0), name, nn + 1);
    if (out != folder)
        std::memcpy(out, folder, fn);
    if (slash)
        out[fn] = '/';
    return true;
}

// `path` split at its last slash into its folder ("/" for the root's, "."
// for none) and its name.
void split(const char* path, char* folder, char* name)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(folder, ".");
        std::strcpy(name, path);
        return;
    }
    const std::size_t fn = slash == path ? 1 : std::size_t(slash - path);
    std::memcpy(folder, path, fn);
    folder[fn] = '\0';
    std::strcpy(name, slash + 1);
}

// `path` with its folder in the canonical spelling of as much of it as
// exists, the rest as written ("." left out): a folder the kernel reached
// through links and ".." read as it reached it, and a path that stays short
// however long a chain of relative links. ENOENT where the rest goes up
// ("..") from a folder that is not there, which no lookup gets past.
int canonicalFolder(char* path)
{
    char folder[PATH_MAX];
    char name[PATH_MAX];
    char real[PATH_MAX];
    split(path, folder, name);
    std::size_t there = std::strlen(folder);
    char probe[PATH_MAX];
    std::strcpy(probe, folder);
    while (!::realpath(probe, real)) {
        char* slash = std::strrchr(probe, '/');
        // Nothing of it can be looked at (a folder without rights): the
        // write there fails with its own reason.
        if ((errno != ENOENT && errno != ENOTDIR) || !slash || slash == probe)
            return 0;
        *slash = '\0';
        there = std::size_t(slash - probe);
    }
    char out[PATH_MAX];
    std::strcpy(out, real);
    for (const char* c = folder + there; *c;) {
        while (*c == '/')
            ++c;
        const char* e = c;
        while (*e && *e != '/')
            ++e;
        char part[PATH_MAX];
        std::memcpy(part, c, std::size_t(e - c));
        part[e - c] = '\0';
        c = e;
        if (std::strcmp(part, "..") == 0)
            return ENOENT;
        if (*part && std::strcmp(part, ".") != 0 && !joined(out, part, out))
            return ENAMETOOLONG;
    }
    if (!joined(out, name, out))
        return ENAMETOOLONG;
    std::strcpy(path, out);
    return 0;
}

} // namespace

int linkEnd(const char* path, char* end, std::size_t size)
{
    char at[PATH_MAX];
    if (std::strlen(path) >= sizeof at)
        return ENAMETOOLONG;
    std::strcpy(at, path);
    int links = 0;
    for (;; ++links) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at, target, sizeof target);
        if (n < 0) {
            // No link there: not one, nothing at all, or a file on the way.
            if (errno == EINVAL || errno == ENOENT || errno == ENOTDIR)
                break;
            return errno;
        }
        if (std::size_t(n) >= sizeof target)
            return ENAMETOOLONG;
        target[n] = '\0';
        if (links == kMostLinks)
            return ELOOP;
        if (target[0] == '/') {
            std::strcpy(at, target);
        } else {
            char folder[PATH_MAX];
            char name[PATH_MAX];
            split(at, folder, name);
            if (!joined(folder, target, at))
                return ENAMETOOLONG;
        }
        if (const int error = canonicalFolder(at))
            return error;
    }
    const char* answer = links > 0 ? at : path;
    if (std::strlen(answer) >= size)
        return ENAMETOOLONG;
    std::strcpy(end, answer);
    return 0;
}

QString linkEnd(const QString& path, int* error)
{
    char end[PATH_MAX];
    *error = linkEnd(QFile::encodeName(path).constData(), end, sizeof end);
    return *error ? path : QFile::decodeName(end);
}

void keepGroupAndMode(int fd, gid_t replaced, mode_t mode)
{
    struct stat made {};
    const bool kept = (::fstat(fd, &made) == 0 && made.st_gid == replaced)
                      || ::fchown(fd, uid_t(-1), replaced) == 0;
    if (!kept)
        mode = (mode & ~mode_t(S_IRWXG)) | ((mode & S_IRWXO) << 3);
    // A file system that keeps modes of its own keeps them.
    (void)::fchmod(fd, mode);
}

} // namespace platform
