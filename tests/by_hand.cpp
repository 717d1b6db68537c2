// Part of every program the build makes to be run by hand (the galleries,
// make_fixtures): it writes what it makes into the folder its first argument
// names, and never to the files of the user who runs it. Without that
// argument it says how it is used and ends. What the program's code writes
// besides (settings, caches, runtime and temporary files) goes to folders of
// its own, in one folder under TMPDIR made afresh before anything of the
// program runs.
//
// That folder goes however the program ends: a small parent process waits
// for it and removes the folder once it has ended (a SIGTERM, SIGINT or
// SIGHUP sent to the parent ends the program first). The program and the
// parent hold a lock on the folder; one left behind by a parent killed
// outright is removed by the next start of any of these programs, once no
// process of its own holds that lock.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = "zol-by-hand.";

volatile sig_atomic_t g_program = 0;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what, std::strerror(errno));
    std::_Exit(2);
}

// Removes the folders of earlier runs in `temp` whose every process has
// ended: the lock on such a folder is free. Only the user's own, never
// through a link.
void sweep(const std::string& temp)
{
    DIR* dir = ::opendir(temp.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::string_view(entry->d_name).substr(0, kPrefix.size()) != kPrefix)
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(temp + '/' + entry->d_name, ignored);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// A fresh folder under `temp`, locked: the descriptor that holds the lock.
int makeLocked(const std::string& temp, std::string& folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temp + '/' + std::string(kPrefix) + "XXXXXX";
        if (!::mkdtemp(name.data()))
            fail("cannot make a folder of its own in the temporary folder");
        // Taken before a sweep elsewhere saw it unlocked and removed it?
        const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat held {}, there {};
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
            && ::lstat(name.c_str(), &there) == 0 && held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
            folder = name;
            return fd;
        }
        if (fd >= 0)
            ::close(fd);
    }
    errno = EAGAIN;
    fail("cannot lock a folder of its own in the temporary folder");
}

void passOn(int signal)
{
    if (g_program > 0)
        ::kill(g_program, signal);
}

// The parent: waits for the program, removes its folder, and ends as the
// program ended.
[[noreturn]] void waitAndRemove(pid_t program, const std::string& folder)
{
    g_program = program;
    struct sigaction pass {};
    pass.sa_handler = passOn;
    ::sigemptyset(&pass.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &pass, nullptr);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        ::signal(signal, SIG_DFL);
        sigset_t only;
        ::sigemptyset(&only);
        ::sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
}

// Before every other initialiser of the program; the C library hands
// initialisers the program's arguments.
[[gnu::constructor(101)]] void ownFolders(int argc, char** argv, char**)
{
    if (argc < 2 || !argv[1] || !*argv[1]) {
        std::fprintf(stderr,
                     "usage: %s <folder>\n"
                     "  writes what it makes into <folder> (made where missing); its settings, caches and\n"
                     "  temporary files go to folders of its own, removed at its end\n",
                     program_invocation_short_name);
        std::_Exit(2);
    }
    const char* given = std::getenv("TMPDIR");
    const std::string temp = given && *given ? given : "/tmp";
    sweep(temp);
    std::string folder;
    const int lock = makeLocked(temp, folder);
    const pid_t parent = ::getpid();
    const pid_t program = ::fork();
    if (program < 0)
        fail("cannot start");
    if (program > 0)
        waitAndRemove(program, folder);
    // The program ends with its parent: nothing then would remove the folder
    // but the next start's sweep, which waits for the lock to be free.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        std::_Exit(2);
    (void)lock; // held for as long as the program runs
    struct Folder {
        const char* name;
        const char* sub;
    };
    constexpr Folder folders[] = {{"HOME", "/home"},          {"XDG_CONFIG_HOME", "/config"},
                                  {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/cache"},
                                  {"XDG_RUNTIME_DIR", "/runtime"}, {"TMPDIR", "/tmp"}};
    for (const auto& [name, sub] : folders) {
        const std::string path = folder + sub;
        if (::mkdir(path.c_str(), 0700) != 0)
            fail("cannot make a folder of its own");
        ::setenv(name, path.c_str(), 1);
    }
}

} // namespace
