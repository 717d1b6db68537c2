#pragma once
// What a file rewritten whole (made afresh beside it, renamed over it) keeps
// of the one it replaces. Its place: a user keeps a file elsewhere (a
// dotfiles folder, a shared folder) and links it into place; the fresh file
// is made beside the file the links lead to and renamed over it there, so
// that the link stays and the file behind it changes. And its group, shared
// with a team.
#include <QString>

#include <cstddef>

#include <sys/types.h>

namespace platform {

// The path the links of `path`'s last component lead to, a link to a link in
// turn, as an open of the path follows them: a relative link read against
// the link's own folder (from where the kernel reaches it: ".." after a
// linked folder goes up from where that folder's link leads), an absolute
// one from the root. Where the path names no link (a file, a folder,
// nothing) it is the answer as given; else the last link's path, its folder
// in the canonical spelling where that folder exists, as the link names it
// where it does not (a link that leads nowhere: the file is made where it
// points). Written into `end` (`size` bytes); gives 0, or the system's
// reason: ELOOP past the kernel's 40 links (a loop), ENAMETOOLONG for a path
// longer than `end` or PATH_MAX, the file system's refusal of a readlink
// (EACCES, EIO). System calls alone, into the caller's buffers: it runs in a
// process forked for a look made apart too.
int linkEnd(const char* path, char* end, std::size_t size);

// The same for a path in the toolkit's spelling; `error` is set to the
// reason, 0 where there is none.
QString linkEnd(const QString& path, int* error);

// Gives the fresh file open at `fd` the group `replaced` of the file it
// replaces, where the user may (a group of theirs; root any); else it keeps
// the one it was made with, the folder's or the user's, as a new file. Before
// its mode is set: a change of group may clear the set-group bit.
void keepGroup(int fd, gid_t replaced);

} // namespace platform
