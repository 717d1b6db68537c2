// A look at a path made apart from the program: zol_path_look <call> <path>
// writes the PathLook it found to its standard output, whole, and ends. A
// process of its own, sharing nothing with the program, so that one the
// share holds for good costs the program nothing; the system's calls alone,
// so that it starts at once.
#include "PathCalls.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    // None of the program's open files: one held here would stay open for
    // as long as the share holds this process.
    ::close_range(3, ~0U, 0);
    platform::PathCall call;
    if (argc != 3 || !platform::pathCallNamed(argv[1], &call))
        return 2;
    const platform::PathLook found = platform::runPathCall(call, argv[2]);
    return ::write(STDOUT_FILENO, &found, sizeof found) == ssize_t(sizeof found) ? 0 : 1;
}
