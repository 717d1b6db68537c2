// Part of every gallery (a program a person runs by hand, not a test): the
// forms it paints read and write the program's settings, caches and
// temporary files as for a user. They go to folders of the gallery's own,
// made afresh before anything of it runs and removed at its end, so that a
// gallery writes only to the folder it is given, never to the files of the
// user who runs it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

// The gallery's own folder, removed at its end: plain characters, as no
// destructor may run before the removal.
char g_home[4096];

void removeHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_home, ignored);
}

// Before every other initialiser of the program.
[[gnu::constructor(101)]] void privateHome()
{
    const char* temp = std::getenv("TMPDIR");
    const int n = std::snprintf(g_home, sizeof g_home, "%s/zol-gallery.XXXXXX", temp && *temp ? temp : "/tmp");
    if (n < 0 || size_t(n) >= sizeof g_home || !::mkdtemp(g_home)) {
        std::perror("a gallery's own folders");
        std::_Exit(2);
    }
    std::atexit(removeHome);
    struct Folder {
        const char* name;
        const char* sub;
    };
    constexpr Folder folders[] = {{"HOME", "/home"},          {"XDG_CONFIG_HOME", "/config"},
                                  {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/cache"},
                                  {"XDG_RUNTIME_DIR", "/runtime"}, {"TMPDIR", "/tmp"}};
    for (const auto& [name, sub] : folders) {
        const std::string folder = std::string(g_home) + sub;
        ::mkdir(folder.c_str(), 0700);
        ::setenv(name, folder.c_str(), 1);
    }
}

} // namespace
