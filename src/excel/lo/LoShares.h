#pragma once
// The share (the mounted file system) a folder of ours is made on, as a
// save's record names it, and whether a folder is known to be gone from it:
// a share that is away tells nothing.
#include <QLatin1String>
#include <QString>

#include <sys/types.h>

namespace lo {

// A record's line naming the file system its folder was made on, as the
// previous version wrote it: the type and f_fsid. FUSE, the network file
// systems and many others give every mount the same f_fsid (FUSE: 0), so
// another share mounted at the same point took the record for its own.
inline constexpr QLatin1String kFileSystemLine("filesystem ");
// Written in that line's place so that the previous version, should it sweep
// a record of this one, never finds the file system in place to be it.
inline constexpr QLatin1String kFileSystemUnknown("filesystem named on the share line");
// The line this version writes: see shareOf().
inline constexpr QLatin1String kShareLine("share ");

// The share (the mounted file system) that holds a folder, as put on record:
// what it is mounted from, which of its folders is mounted where, its type,
// and its f_fsid. What was mounted from names the share: another share
// mounted at the same point while the first is away differs in it, and the
// first, mounted back, has it again (its mount id and device number are new
// with each mount, and reused by others). Empty when it cannot be told; the
// bare mount point of a share that is away is on another file system.
QString shareOf(const QString& folder);

// The mount a folder is on, as seen at one moment: its device and, where
// the kernel tells it, its mount id. Both are given anew at each mount (and
// reused), so it tells one mount from another only over a short while: a
// removal's, not from one start to the next.
struct MountStamp {
    bool known = false;
    dev_t device = 0;
    qint64 mountId = -1;
    bool operator==(const MountStamp&) const = default;
};
MountStamp mountOf(const QString& folder);

// Whether `path` is known to be gone: absent from a folder above it that
// answers, on the share it was made on (`madeOn`, as on record). Where no
// share is on record (the previous version's records, or one that could not
// be told), a folder seen there a moment before and absent now on the same
// mount (`wentFrom`, its parent's mount before the removal) is gone. A
// folder above it missing or failing (EIO, ESTALE, ENOTCONN, EACCES), the
// bare mount point of a share that is away (a removal held by the share
// until it was unmounted goes on there), or another share mounted in its
// place, tells nothing.
bool knownGone(const QString& path, const QString& madeOn, const MountStamp& wentFrom);

// Whether two share lines of a save's record name the same share: the same
// mount type, source, root, mount point and device UUID (f_fsid aside).
bool sameShare(const QString& recorded, const QString& now);

} // namespace lo
