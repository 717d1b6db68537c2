/* The C library's fsync as a disk that fails or is slow, for the tests:
 * preloaded (LD_PRELOAD) into a test, it does nothing of its own until the
 * test switches it on through zol_fsync_standin(), and then only for the
 * files and folders whose path ends as told. The switch is in the process's
 * memory, so the processes the test forks get it as it stood at the fork,
 * and the programs the test starts (preloaded as well) have it off.
 *   zol_fsync_standin(end, error, NULL): fsync fails with `error`;
 *   zol_fsync_standin(end, 0, mark): fsync makes the file `mark`, then waits
 *     while it exists (at most a minute), as on a disk so busy that a sync
 *     waits on it, then syncs;
 *   zol_fsync_standin(NULL, 0, NULL): off. */
#define _GNU_SOURCE

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char g_end[PATH_MAX];
static int g_error;
static char g_mark[PATH_MAX];

void zol_fsync_standin(const char *pathEnd, int error, const char *mark)
{
    g_end[0] = g_mark[0] = '\0';
    g_error = error;
    if (mark)
        snprintf(g_mark, sizeof g_mark, "%s", mark);
    if (pathEnd)
        snprintf(g_end, sizeof g_end, "%s", pathEnd);
}

static int meant(int fd)
{
    if (!g_end[0])
        return 0;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return 0;
    path[n] = '\0';
    const size_t len = (size_t)n;
    const size_t end = strlen(g_end);
    return len >= end && strcmp(path + len - end, g_end) == 0;
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (meant(fd)) {
        if (g_error) {
            errno = g_error;
            return -1;
        }
        if (g_mark[0]) {
            const int m = open(g_mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (m >= 0)
                close(m);
            const struct timespec ms = {0, 1000000};
            for (int i = 0; i < 60000 && access(g_mark, F_OK) == 0; ++i)
                nanosleep(&ms, NULL);
        }
    }
    return real(fd);
}
