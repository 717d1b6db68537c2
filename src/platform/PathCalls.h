#pragma once
// The looks at a path and the making of a folder, through the system's calls
// alone: no Qt, no allocation but libc's, nothing another thread may hold.
// They run in a process forked from the program and in the small executable
// that makes them apart (look/PathLookMain.cpp), which links this alone.

namespace platform {

// What a look at a path found. A look at a share may fail (the share
// returns errors) or never end (the share stopped answering): the outcome
// says which, and only an answered look says what is there. Plain data, so
// that a look made in a process of its own can hand it back as it is.
struct PathLook {
    enum class Outcome { Answered, Failed, Stuck, Cancelled };
    Outcome outcome = Outcome::Answered;
    int error = 0; // the system's reason (or kNoAnswer), when Failed
    bool exists = false;
    bool isDir = false;
    // A file: its contents may be replaced by this process (a write bit for
    // its owner, and the kernel's leave). A folder: files may be created,
    // renamed and removed in it.
    bool writable = false;
    // What the file is, whatever path names it (links followed): two paths
    // name the same file when both are alike. (quint64 and qint64.)
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0; // bytes
    // Not there because a link on the way to it, or it itself, leads to
    // nothing (a disk or share not mounted, a folder gone): what a making
    // of folders would make is not what the path names.
    bool deadLink = false;
};

// The error of work made apart whose process ended without handing its
// answer over (killed from outside, its output refused): no reason of the
// system's, whose numbers are all positive.
constexpr int kNoAnswer = -1;
// The reason a failure's `error` gives, as the user is told it: the
// system's words, or ours for kNoAnswer.
const char* failureReason(int error);

// Links are followed; a path that names nothing, or runs through a file, is
// answered as not there; any other refusal is a failure with its reason.
PathLook lookAtPath(const char* path);
// Makes the folder `path` with every missing folder above it, then looks at
// it; a folder that could not be made is a failure with the system's reason.
PathLook makeFolderPath(const char* path);

// The path `path` (absolute) reaches, its links followed one component
// after another as the kernel follows them, each component asked of its
// file system through `readLink` (::readlink's shape: the target's length,
// or < 0 where it is no link or not there), save at or below one of the
// mount points `held` (`heldCount` of them, each absolute), which is never
// asked: from there on the path is taken as written. `told` is given,
// before each ask, what is reached by then with the rest as written
// ("." and empty components left out), and at the end what was reached:
// where an ask never ends, the last told is the answer. More than 40 links
// (the kernel's bound) are not followed, nor a path longer than 2 PATH_MAX.
// Both calls are given `with`.
using ReadLink = long (*)(const char* path, char* target, unsigned long size, void* with);
// ::readlink itself, in ReadLink's shape: the walk of the disk as it is.
long readLinkHere(const char* path, char* target, unsigned long size, void* with);
using ToldReach = void (*)(const char* reached, void* with);
void reachPath(const char* path, const char* const* held, int heldCount, ReadLink readLink, ToldReach told,
               void* with);
// One component of a path as a reading asks it (`path` absolute, the links
// before its last component followed): > 0 a link, that many bytes of its
// target written into `target` (`size` bytes); 0 a folder; < 0 no way on
// through it, the reason negated: -ENOTDIR something else, -ENOENT nothing
// there, or the refusal of the ask.
using AskStep = long (*)(const char* path, char* target, unsigned long size, void* with);
// The system's answer, in AskStep's shape.
long askStepHere(const char* path, char* target, unsigned long size, void* with);

// The path `path` (absolute) names as the kernel reads it, spelt with no
// ".", ".." or doubled slash, into `out` (`size` bytes): each ".." goes up
// from where the components before it lead, their links followed as the
// kernel follows them (`~/Proj/..`, Proj a link to /srv/share/dir, is
// /srv/share), each asked through `ask` with `with`; the components after
// the last ".." stay as written, their links not followed, so that a path
// with no ".." is asked nothing and keeps its spelling. Gives 0, or the
// kernel's reason: ENOENT or ENOTDIR where a ".." follows what is not there
// or is no folder, ELOOP past the kernel's 40 links, ENAMETOOLONG, or an
// ask's refusal.
int readPath(const char* path, AskStep ask, void* with, char* out, unsigned long size);

// The call that makes reachPath apart: zol_path_look reach <path> <held
// mount point>... writes each path told, with its terminating nul, to its
// standard output.
constexpr const char* kReachCall = "reach";

// The two by name, as the executable that makes them apart is told:
// zol_path_look <call> <path> writes the PathLook found, whole. With
// `reach [<held mount point>...]` after the path, it walks the path first
// as the reach call does, each path told with its nul, then an empty one (a
// lone nul), then the PathLook: the walk and the look one process, under
// one bound.
enum class PathCall { Look, MakeFolder };
const char* pathCallName(PathCall call);
bool pathCallNamed(const char* name, PathCall* call); // false: no such call
PathLook runPathCall(PathCall call, const char* path);

} // namespace platform
