/* A pass-through file system for the tests, over a folder of their own, that
 * stops answering on demand: after SIGUSR1 every read, write, flush and fsync
 * waits for ever, as on a share whose server went away; after SIGUSR2 every
 * request does (a look at a file, a folder's listing, a removal), but for
 * the closing of a file, which nobody waits for. After SIGRTMIN every
 * rename waits before it is done; after SIGRTMIN+1 every rename is done and
 * its answer then waits, as a share's whose answer is lost on the way. After
 * SIGRTMIN+3 every open and creation of a file and every making of a folder
 * waits, as well as what SIGUSR1 holds, while the looks at attributes and
 * listings answer, as on a share that answers them from a cache. After
 * SIGRTMIN+2 the share answers again: what waits goes on, done late, and no
 * request waits from then on. Killing the daemon ends the waits (the kernel
 * fails them), which is how a test cleans up.
 * On standard output, "stalled" (after SIGUSR2 "all stalled", after the
 * real-time signals "renames stalled", "rename answers stalled",
 * "answering", "opens stalled") once the change is in force, then a line for each request held with the id of the thread
 * that made it: that thread waits in the kernel from then on, and a kill does
 * not end it (nor its process) before the daemon has gone. After SIGHUP
 * ("failing") every request but the closing of a file fails with EIO at once,
 * as on a share whose server returns errors.
 * With "lookups-in-turn" the kernel keeps the attributes and the names it was
 * told and sends the lookups of one folder one after the other: a lookup held
 * holds every later one in its folder.
 * Usage: zol_stall_fs <backing folder> <mount point> [lookups-in-turn] [fuse options] */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static const char *g_base;
static volatile sig_atomic_t g_stalled;
static volatile sig_atomic_t g_stalledAll;
static volatile sig_atomic_t g_renamesStalled;
static volatile sig_atomic_t g_renameAnswersStalled;
static volatile sig_atomic_t g_opensStalled;
static volatile sig_atomic_t g_failing;
static int g_lookupsInTurn;

static void on_fail(int sig)
{
    (void)sig;
    g_failing = 1;
    if (write(STDOUT_FILENO, "failing\n", 8) < 0) {
        /* nobody listens */
    }
}

static void on_stall(int sig)
{
    const char *said = "stalled\n";
    if (sig == SIGUSR2) {
        g_stalledAll = 1;
        g_stalled = 1;
        said = "all stalled\n";
    } else if (sig == SIGRTMIN) {
        g_renamesStalled = 1;
        said = "renames stalled\n";
    } else if (sig == SIGRTMIN + 1) {
        g_renameAnswersStalled = 1;
        said = "rename answers stalled\n";
    } else if (sig == SIGRTMIN + 2) {
        g_stalled = g_stalledAll = g_renamesStalled = g_renameAnswersStalled = g_opensStalled = 0;
        said = "answering\n";
    } else if (sig == SIGRTMIN + 3) {
        g_opensStalled = 1;
        g_stalled = 1;
        said = "opens stalled\n";
    } else {
        g_stalled = 1;
    }
    if (write(STDOUT_FILENO, said, strlen(said)) < 0) {
        /* nobody listens */
    }
}

/* Holds the request while `*stop` stays set: every thread that holds one
 * looks again each millisecond, so that one signal lets them all go. */
static void hold(volatile sig_atomic_t *stop)
{
    char line[32];
    const int n = snprintf(line, sizeof line, "%d\n", (int)fuse_get_context()->pid);
    if (write(STDOUT_FILENO, line, (size_t)n) < 0) {
        /* nobody listens: the request is held all the same */
    }
    const struct timespec ms = {0, 1000000};
    while (*stop)
        nanosleep(&ms, NULL);
}

/* Reads and writes of a file's contents. */
static void stall_if_asked(void)
{
    if (g_stalled)
        hold(&g_stalled);
}

/* The opening of a file. */
static void stall_open_if_asked(void)
{
    if (g_opensStalled)
        hold(&g_opensStalled);
}

/* Every other request but the release of a file. */
static void stall_all_if_asked(void)
{
    if (g_stalledAll)
        hold(&g_stalledAll);
}

static void real(char *out, const char *path)
{
    snprintf(out, PATH_MAX, "%s%s", g_base, path);
}

#define REAL(p) char r[PATH_MAX]; real(r, p)

static int fs_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (fi)
        return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
    REAL(path);
    return lstat(r, st) == 0 ? 0 : -errno;
}

static int fs_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t off, struct fuse_file_info *fi,
                      enum fuse_readdir_flags flags)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    (void)off; (void)fi; (void)flags;
    REAL(path);
    DIR *d = opendir(r);
    if (!d)
        return -errno;
    struct dirent *e;
    while ((e = readdir(d))) {
        struct stat st = {0};
        st.st_ino = e->d_ino;
        st.st_mode = (mode_t)(e->d_type << 12);
        if (fill(buf, e->d_name, &st, 0, 0))
            break;
    }
    closedir(d);
    return 0;
}

static int fs_open(const char *path, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    stall_open_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    int fd = open(r, fi->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_create(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    stall_open_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    int fd = open(r, fi->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_read(const char *path, char *buf, size_t size, off_t off, struct fuse_file_info *fi)
{
    (void)path;
    stall_if_asked();
    if (g_failing)
        return -EIO;
    ssize_t n = pread((int)fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}

static int fs_write(const char *path, const char *buf, size_t size, off_t off, struct fuse_file_info *fi)
{
    (void)path;
    stall_if_asked();
    if (g_failing)
        return -EIO;
    ssize_t n = pwrite((int)fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}

static int fs_flush(const char *path, struct fuse_file_info *fi)
{
    (void)path; (void)fi;
    stall_if_asked();
    if (g_failing)
        return -EIO;
    return 0;
}

static int fs_fsync(const char *path, int datasync, struct fuse_file_info *fi)
{
    (void)path;
    stall_if_asked();
    if (g_failing)
        return -EIO;
    return (datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh)) == 0 ? 0 : -errno;
}

static int fs_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int fs_mkdir(const char *path, mode_t mode)
{
    stall_all_if_asked();
    stall_open_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return mkdir(r, mode) == 0 ? 0 : -errno;
}
static int fs_rmdir(const char *path)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return rmdir(r) == 0 ? 0 : -errno;
}
static int fs_unlink(const char *path)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return unlink(r) == 0 ? 0 : -errno;
}
static int fs_access(const char *path, int mask)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return access(r, mask) == 0 ? 0 : -errno;
}

static int fs_rename(const char *from, const char *to, unsigned int flags)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (g_renamesStalled)
        hold(&g_renamesStalled);
    if (flags)
        return -EINVAL;
    char a[PATH_MAX], b[PATH_MAX];
    real(a, from);
    real(b, to);
    const int done = rename(a, b) == 0 ? 0 : -errno;
    if (g_renameAnswersStalled)
        hold(&g_renameAnswersStalled);
    return done;
}

static int fs_chmod(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (fi)
        return fchmod((int)fi->fh, mode) == 0 ? 0 : -errno;
    REAL(path);
    return chmod(r, mode) == 0 ? 0 : -errno;
}

static int fs_chown(const char *path, uid_t uid, gid_t gid, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (fi)
        return fchown((int)fi->fh, uid, gid) == 0 ? 0 : -errno;
    REAL(path);
    return lchown(r, uid, gid) == 0 ? 0 : -errno;
}

static int fs_truncate(const char *path, off_t size, struct fuse_file_info *fi)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (fi)
        return ftruncate((int)fi->fh, size) == 0 ? 0 : -errno;
    REAL(path);
    return truncate(r, size) == 0 ? 0 : -errno;
}

static int fs_utimens(const char *path, const struct timespec tv[2], struct fuse_file_info *fi)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    if (fi)
        return futimens((int)fi->fh, tv) == 0 ? 0 : -errno;
    REAL(path);
    return utimensat(AT_FDCWD, r, tv, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int fs_statfs(const char *path, struct statvfs *st)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return statvfs(r, st) == 0 ? 0 : -errno;
}

static int fs_readlink(const char *path, char *buf, size_t size)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    ssize_t n = readlink(r, buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = 0;
    return 0;
}

static int fs_symlink(const char *target, const char *path)
{
    stall_all_if_asked();
    if (g_failing)
        return -EIO;
    REAL(path);
    return symlink(target, r) == 0 ? 0 : -errno;
}

static void *fs_init(struct fuse_conn_info *conn, struct fuse_config *cfg)
{
    cfg->use_ino = 0;
    cfg->direct_io = 1; /* every write goes to the daemon at once */
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    if (g_lookupsInTurn) {
        /* The attributes and the names found kept (not a name's absence),
         * so that a look at a new name reaches its lookup, as on a share
         * that keeps them a while. */
        conn->want &= ~(unsigned)FUSE_CAP_PARALLEL_DIROPS;
        cfg->attr_timeout = 3600;
        cfg->entry_timeout = 3600;
        cfg->negative_timeout = 0;
    }
    return NULL;
}

static const struct fuse_operations ops = {
    .init = fs_init,
    .getattr = fs_getattr,
    .readdir = fs_readdir,
    .open = fs_open,
    .create = fs_create,
    .read = fs_read,
    .write = fs_write,
    .flush = fs_flush,
    .fsync = fs_fsync,
    .release = fs_release,
    .mkdir = fs_mkdir,
    .rmdir = fs_rmdir,
    .unlink = fs_unlink,
    .access = fs_access,
    .rename = fs_rename,
    .chmod = fs_chmod,
    .chown = fs_chown,
    .truncate = fs_truncate,
    .utimens = fs_utimens,
    .statfs = fs_statfs,
    .readlink = fs_readlink,
    .symlink = fs_symlink,
};

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <backing folder> <mount point> [options]\n", argv[0]);
        return 2;
    }
    static char base[PATH_MAX];
    if (!realpath(argv[1], base)) {
        perror(argv[1]);
        return 2;
    }
    g_base = base;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stall;
    sigaction(SIGUSR1, &sa, NULL);
    sigaction(SIGUSR2, &sa, NULL);
    for (int sig = SIGRTMIN; sig <= SIGRTMIN + 3; ++sig)
        sigaction(sig, &sa, NULL);
    sa.sa_handler = on_fail;
    sigaction(SIGHUP, &sa, NULL);
    /* Single-threaded would stall every other request behind the first one
     * held; the default multi-threaded loop answers lookups meanwhile. */
    /* Mounted from "zolstall:<backing folder>", as a share is from its
     * server's folder: two of them over different folders are two shares. */
    static char options[2 * PATH_MAX + 64];
    char *o = options + sprintf(options, "fsname=zolstall:");
    for (const char *c = base; *c; ++c) {
        if (*c == ',' || *c == '\\')
            *o++ = '\\';
        *o++ = *c;
    }
    strcpy(o, ",allow_other,default_permissions");
    char *args[16];
    int n = 0;
    args[n++] = argv[0];
    args[n++] = "-f";
    args[n++] = "-o";
    args[n++] = options;
    int i = 3;
    if (i < argc && strcmp(argv[i], "lookups-in-turn") == 0) {
        g_lookupsInTurn = 1;
        ++i;
    }
    for (; i < argc && n < 15; ++i)
        args[n++] = argv[i];
    args[n++] = argv[2];
    return fuse_main(n, args, &ops, NULL);
}
