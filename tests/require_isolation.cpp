// Part of every test program, and of each program a test starts (its
// probes, stand-ins): it runs only inside the suite's isolation
// (run_isolated.cmake), where the folders the program writes to (home,
// settings, data, caches, runtime and temporary folders) are the run's own.
// Started any other way, say by hand from the build's tests/bin, it would
// read and rewrite the files of the user who runs it: it refuses, before
// anything of it runs, and names the ctest entries that run it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <errno.h>

#include "KernelPath.h"

// The ctest entries that run this program, as an expression ("a|b"), and
// the build folder (made by the build: tests/CMakeLists.txt).
extern const char* const zolTestEntries;
extern const char* const zolTestBuildDir;

namespace {

constexpr const char* kPrivateFolders[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                           "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

// Whether the text `path` stands below `folder`, with no step up or through
// `.` on the way.
bool spelledWithin(std::string_view path, std::string_view folder)
{
    if (!kernelpath::within(path, folder) || path.size() == folder.size())
        return false;
    for (std::string_view rest = path.substr(folder.size()); !rest.empty();) {
        rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
        const std::string_view step = rest.substr(0, rest.find('/'));
        if (step == "." || step == "..")
            return false;
        rest.remove_prefix(step.size());
    }
    return true;
}

// Why this process is not in a run of the suite; empty where it is. The
// folders are compared as the kernel spells them: a test names the folders
// it makes as the toolkit does, through no link, while the run's may be
// spelt through one (a TMPDIR under a linked home).
std::string outsideTheRun()
{
    const char* run = std::getenv("ZOL_TEST_RUN");
    if (!run || !*run)
        return "ZOL_TEST_RUN unset";
    const std::string r = kernelpath::spelling(run);
    if (r.empty() || r == "/")
        return "ZOL_TEST_RUN not an absolute folder";
    // The folder another user may pass through, which a run makes for the
    // tests that act as one (short enough for a session's sockets), is the
    // run's too.
    const char* o = std::getenv("ZOL_TEST_OPEN_DIR");
    std::string open;
    if (o && *o) {
        open = kernelpath::spelling(o);
        if (open.empty() || open == "/")
            return "ZOL_TEST_OPEN_DIR not an absolute folder";
    }
    for (const char* name : kPrivateFolders) {
        const char* value = std::getenv(name);
        // A start without a session runtime folder, as a probe's test makes
        // one: the program keeps its lock in the shared temporary folder.
        if (!value && std::string_view(name) == "XDG_RUNTIME_DIR")
            value = std::getenv("ZOL_SHARED_TMP");
        if (!value)
            return std::string(name) + " unset";
        // A folder written below the run's is taken as written, never
        // looked at: a test may start a program with its temporary folder
        // on a share it holds, and a look there would not come back.
        bool inRun = spelledWithin(value, run) || spelledWithin(value, r);
        bool inOpen = !open.empty() && (spelledWithin(value, o) || spelledWithin(value, open));
        if (!inRun && !inOpen) {
            const std::string v = kernelpath::spelling(value);
            inRun = v != r && kernelpath::within(v, r);
            inOpen = !open.empty() && v != open && kernelpath::within(v, open);
        }
        if (!inRun && !inOpen)
            return std::string(name) + " outside ZOL_TEST_RUN";
    }
    return {};
}

// Before every other initialiser of the program.
[[gnu::constructor(101)]] void refuseOutsideTheRun()
{
    const std::string outside = outsideTheRun();
    if (outside.empty())
        return;
    const bool several = std::string_view(zolTestEntries).find('|') != std::string_view::npos;
    std::fprintf(stderr,
                 "%s: not in a run of the test suite (%s): it would write to the files of the user who runs "
                 "it, and refuses to run. Run it through ctest:\n"
                 "    ctest --test-dir '%s' -R '^%s%s%s$' --output-on-failure\n",
                 program_invocation_short_name, outside.c_str(), zolTestBuildDir, several ? "(" : "", zolTestEntries,
                 several ? ")" : "");
    std::_Exit(2);
}

} // namespace
