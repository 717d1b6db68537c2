#include "PathCalls.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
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

const char* failureReason(int error)
{
    return error == kNoAnswer ? "The process doing it ended without an answer" : std::strerror(error);
}

namespace {

// Whether `path`, not there, is so because a link leads to nothing: the
// deepest of it and the folders above it that stands is such a link.
bool behindDeadLink(const char* path)
{
    char at[PATH_MAX];
    if (std::strlen(path) >= sizeof at)
        return false;
    std::strcpy(at, path);
    for (;;) {
        struct stat st = {};
        if (::lstat(at, &st) == 0)
            return S_ISLNK(st.st_mode) && ::stat(at, &st) != 0 && errno == ENOENT;
        if (errno != ENOENT)
            return false;
        char* slash = std::strrchr(at, '/');
        if (!slash || slash == at)
            return false;
        *slash = '\0';
    }
}

} // namespace

PathLook lookAtPath(const char* path)
{
    PathLook look;
    struct stat st = {};
    if (::stat(path, &st) != 0) {
        if (errno == ENOENT) {
            look.deadLink = behindDeadLink(path);
            return look;
        }
        if (errno == ENOTDIR)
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

namespace {

constexpr size_t kReachMax = 2 * PATH_MAX;

// Where the first component of the `n` bytes at `p` starts and ends, past
// the slashes before it; the two equal where none is left.
struct Component {
    size_t begin;
    size_t end;
};
Component nextComponent(const char* p, size_t n)
{
    size_t i = 0;
    while (i < n && p[i] == '/')
        ++i;
    size_t j = i;
    while (j < n && p[j] != '/')
        ++j;
    return {i, j};
}
constexpr int kMostLinks = 40;

// Whether `p` (`n` bytes) is a mount point of `held` or below one.
bool atOrBelowHeld(const char* p, size_t n, const char* const* held, int count)
{
    for (int i = 0; i < count; ++i) {
        size_t m = std::strlen(held[i]);
        while (m > 0 && held[i][m - 1] == '/')
            --m;
        if (m == 0 || (n >= m && std::memcmp(p, held[i], m) == 0 && (n == m || p[m] == '/')))
            return true;
    }
    return false;
}

// `reached` ("" for the root) and the components of `left` after it into
// `out` (of 2 kReachMax + 2 bytes), "." and empty ones left out.
void Whole(const char* reached, const char* left, char* out)
{
    size_t n = std::strlen(reached);
    std::memcpy(out, reached, n);
    for (const char* c = left; *c;) {
        while (*c == '/')
            ++c;
        const char* end = c;
        while (*end && *end != '/')
            ++end;
        const size_t cn = size_t(end - c);
        if (cn > 0 && !(cn == 1 && *c == '.')) {
            out[n++] = '/';
            std::memcpy(out + n, c, cn);
            n += cn;
        }
        c = end;
    }
    if (n == 0)
        out[n++] = '/';
    out[n] = '\0';
}

} // namespace

long readLinkHere(const char* path, char* target, unsigned long size, void*)
{
    return long(::readlink(path, target, size));
}

void reachPath(const char* path, const char* const* held, int heldCount, ReadLink readLink, ToldReach told,
               void* with)
{
    char reached[kReachMax + 1] = "";
    size_t rn = 0;
    char left[kReachMax + 1];
    size_t ln = std::strlen(path);
    char whole[2 * kReachMax + 2];
    const auto tell = [&] {
        Whole(reached, left, whole);
        told(whole, with);
    };
    if (ln > kReachMax) {
        told(path, with);
        return;
    }
    std::memcpy(left, path, ln + 1);
    int links = 0;
    for (;;) {
        const Component part = nextComponent(left, ln);
        const size_t i = part.begin;
        const size_t j = part.end;
        if (i == j)
            break;
        const char* c = left + i;
        const size_t cn = j - i;
        const auto drop = [&] {
            std::memmove(left, left + j, ln - j + 1);
            ln -= j;
        };
        if (cn == 1 && c[0] == '.') {
            drop();
            continue;
        }
        if (cn == 2 && c[0] == '.' && c[1] == '.') {
            // What is reached has no link in it: its folder above is the
            // kernel's too.
            while (rn > 0 && reached[rn - 1] != '/')
                --rn;
            if (rn > 0)
                --rn;
            reached[rn] = '\0';
            drop();
            continue;
        }
        if (rn + 1 + cn > kReachMax)
            break;
        char next[kReachMax + 1];
        std::memcpy(next, reached, rn);
        next[rn] = '/';
        std::memcpy(next + rn + 1, c, cn);
        const size_t nn = rn + 1 + cn;
        next[nn] = '\0';
        if (links >= kMostLinks || atOrBelowHeld(next, nn, held, heldCount))
            break;
        tell();
        char target[PATH_MAX];
        const long tn = readLink(next, target, sizeof target, with);
        if (tn > 0 && size_t(tn) < sizeof target && size_t(tn) + 1 + ln - j > kReachMax)
            break;
        drop();
        if (tn <= 0 || size_t(tn) >= sizeof target) {
            std::memcpy(reached, next, nn + 1);
            rn = nn;
            continue;
        }
        ++links;
        if (target[0] == '/') {
            rn = 0;
            reached[0] = '\0';
        }
        std::memmove(left + tn + 1, left, ln + 1);
        std::memcpy(left, target, size_t(tn));
        left[tn] = '/';
        ln += size_t(tn) + 1;
    }
    tell();
}

long askStepHere(const char* path, char* target, unsigned long size, void*)
{
    const ssize_t n = ::readlink(path, target, size);
    if (n > 0)
        return size_t(n) < size ? long(n) : -ENAMETOOLONG;
    if (n == 0 || errno != EINVAL)
        return n == 0 ? -ENOENT : -errno;
    struct stat st = {};
    if (::stat(path, &st) != 0)
        return -errno;
    return S_ISDIR(st.st_mode) ? 0 : -ENOTDIR;
}

namespace {

// Whether a ".." component stands in the `n` bytes at `p`.
bool holdsDotDot(const char* p, size_t n)
{
    for (size_t at = 0; at < n;) {
        const Component part = nextComponent(p + at, n - at);
        const size_t i = part.begin;
        const size_t j = part.end;
        if (j - i == 2 && p[at + i] == '.' && p[at + i + 1] == '.')
            return true;
        at += j;
        if (i == j)
            break;
    }
    return false;
}

} // namespace

int readPath(const char* path, AskStep ask, void* with, char* out, unsigned long size)
{
    // What is read so far ("" for the root), a folder with no link in it
    // up to its last component, and what is left to read.
    char reached[kReachMax + 1] = "";
    size_t rn = 0;
    char left[kReachMax + 1];
    size_t ln = std::strlen(path);
    if (ln > kReachMax)
        return ENAMETOOLONG;
    std::memcpy(left, path, ln + 1);
    int links = 0;
    for (;;) {
        const Component part = nextComponent(left, ln);
        const size_t i = part.begin;
        const size_t j = part.end;
        if (i == j)
            break;
        const char* c = left + i;
        const size_t cn = j - i;
        if (cn == 2 && c[0] == '.' && c[1] == '.') {
            // Up from a folder with no link in it: the kernel's folder above.
            while (rn > 0 && reached[rn - 1] != '/')
                --rn;
            if (rn > 0)
                --rn;
        } else if (!(cn == 1 && c[0] == '.')) {
            if (rn + 1 + cn > kReachMax)
                return ENAMETOOLONG;
            reached[rn] = '/';
            std::memcpy(reached + rn + 1, c, cn);
            reached[rn + 1 + cn] = '\0';
            // Only what a ".." goes up from is asked.
            if (holdsDotDot(left + j, ln - j)) {
                char target[PATH_MAX];
                const long tn = ask(reached, target, sizeof target, with);
                if (tn < 0)
                    return int(-tn);
                if (tn > 0) {
                    if (++links > kMostLinks)
                        return ELOOP;
                    if (size_t(tn) + ln - j > kReachMax)
                        return ENAMETOOLONG;
                    // The target in the link's place, read from the link's
                    // folder, or from the root.
                    if (target[0] == '/')
                        rn = 0;
                    std::memmove(left + tn, left + j, ln - j + 1);
                    std::memcpy(left, target, size_t(tn));
                    ln = size_t(tn) + ln - j;
                    continue;
                }
            }
            rn += 1 + cn;
        }
        std::memmove(left, left + j, ln - j + 1);
        ln -= j;
    }
    if (rn == 0)
        reached[rn++] = '/';
    reached[rn] = '\0';
    if (rn + 1 > size)
        return ENAMETOOLONG;
    std::memcpy(out, reached, rn + 1);
    return 0;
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
