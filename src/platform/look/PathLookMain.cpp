// A look at a path made apart from the program: zol_path_look <call> <path>
// [reach <held mount point>...] writes the PathLook it found to its
// standard output, whole, and ends; after the walk of the path's links
// where asked (the walk alone: zol_path_look reach <path> <held mount
// point>...), each path it tells as it goes. A
// process of its own, sharing nothing with the program, so that one the
// share holds for good costs the program nothing; the system's calls alone,
// so that it starts at once.
#include "PathCalls.h"

#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    // None of the program's open files: one held here would stay open for
    // as long as the share holds this process.
    ::close_range(3, ~0U, 0);
    if (argc < 3)
        return 2;
    const auto walk = [&](int from) {
        platform::reachPath(
            argv[2], argv + from, argc - from,
            [](const char* p, char* target, unsigned long size, void*) { return long(::readlink(p, target, size)); },
            [](const char* reached, void*) {
                const size_t n = std::strlen(reached) + 1;
                if (::write(STDOUT_FILENO, reached, n) != ssize_t(n))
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
        return 2;
    if (argc > 3) {
        if (std::strcmp(argv[3], platform::kReachCall) != 0)
            return 2;
        walk(4);
        if (::write(STDOUT_FILENO, "", 1) != 1)
            return 1;
    }
    const platform::PathLook found = platform::runPathCall(call, argv[2]);
    return ::write(STDOUT_FILENO, &found, sizeof found) == ssize_t(sizeof found) ? 0 : 1;
}
