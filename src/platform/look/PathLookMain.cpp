// A look at a path made apart from the program: zol_path_look <call> <path>
// writes the PathLook it found to its standard output, whole, and ends (the
// walk of a path's links, `reach`, each path it tells as it goes). A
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
    if (argc >= 3 && std::strcmp(argv[1], platform::kReachCall) == 0) {
        platform::reachPath(
            argv[2], argv + 3, argc - 3,
            [](const char* p, char* target, unsigned long size, void*) { return long(::readlink(p, target, size)); },
            [](const char* reached, void*) {
                const size_t n = std::strlen(reached) + 1;
                if (::write(STDOUT_FILENO, reached, n) != ssize_t(n))
                    ::_exit(1);
            },
            nullptr);
        return 0;
    }
    platform::PathCall call;
    if (argc != 3 || !platform::pathCallNamed(argv[1], &call))
        return 2;
    const platform::PathLook found = platform::runPathCall(call, argv[2]);
    return ::write(STDOUT_FILENO, &found, sizeof found) == ssize_t(sizeof found) ? 0 : 1;
}
