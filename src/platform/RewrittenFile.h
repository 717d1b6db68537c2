#pragma once
// What a file rewritten whole (made afresh beside it, renamed over it) keeps
// of the one it replaces. Its place: a user keeps a file elsewhere (a
// dotfiles folder, a shared folder) and links it into place; the fresh file
// is made beside the file the links lead to and renamed over it there, so
// that the link stays and the file behind it changes. And its group and mode,
// shared with a team.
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

// Gives the fresh file open at `fd` the group `replaced` and then the mode
// `mode` (its permission bits) of the file it replaces; the group first, as
// a change of group may clear the set-group bit. Where the user may not give
// that group (one they are not in; root may give any) the file keeps the one
// it was made with: the folder's in a folder with the set-group bit, else the
// user's. That group's members may not have been able to read the old file:
// they get what it gave everyone else, its group bits taking the others'
// (a 0640 file becomes 0600, a 0644 one stays 0644), and it is opened to no
// one it was closed to.
void keepGroupAndMode(int fd, gid_t replaced, mode_t mode);

} // namespace platform
