// A look at a path made apart from the program: zol_path_look <call> <path>
// [reach <held mount point>...] writes the PathLook it found to its
// standard output, whole, and ends; after the walk of the path's links
// where asked (the walk alone: zol_path_look reach <path> <held mount
// point>...), each path it tells as it goes. A
// process of its own, sharing nothing with the program, so that one the
// share holds for good costs the program nothing; the system's calls alone,
// so that it starts at once.
#include "PathCalls.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// All of `n` bytes to the output, which blocks while the program's parent
// has not read it yet; false where it is refused.
bool writeAll(const void* data, size_t n)
{
    const char* at = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, at, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        at += w;
        n -= size_t(w);
    }
    return true;
}

// Started otherwise than the program starts it.
int usage()
{
    constexpr char text[] = "usage: zol_path_look <call> <path> [reach <held mount point>...]\n"
                            "       zol_path_look reach <path> <held mount point>...\n"
                            "  the program's own look at a path, made apart from it\n";
    const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // None of the program's open files: one held here would stay open for
    // as long as the share holds this process.
    ::close_range(3, ~0U, 0);
    if (argc < 3)
        return usage();
    const auto walk = [&](int from) {
        platform::reachPath(
            argv[2], argv + from, argc - from,
            platform::readLinkHere,
            [](const char* reached, void*) {
                if (!writeAll(reached, std::strlen(reached) + 1))
                    ::_exit(1);
            },
            nullptr);
    };
    if (std::strcmp(argv[1], platform::kReachCall) == 0) {
        walk(3);
        return 0;
    }
    platform::PathCall call;
    if (!platform::pathCallNamed(argv[1], &call))
        return usage();
    if (argc > 3) {
        if (std::strcmp(argv[3], platform::kReachCall) != 0)
            return usage();
        walk(4);
        if (!writeAll("", 1))
            return 1;
    }
    const platform::PathLook found = platform::runPathCall(call, argv[2]);
    return writeAll(&found, sizeof found) ? 0 : 1;
}
