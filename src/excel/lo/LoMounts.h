#pragma once
// The mount table (/proc/self/mountinfo) and what it tells of a path: the
// mount that holds it, and whether work there waits behind a look held on
// a share.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace lo {

// The text of /proc/self/mountinfo now; empty where it cannot be read.
QByteArray mountInfoNow();

// The line of /proc/self/mountinfo (`mountInfo`) for the mount that holds a
// folder: the one of `mountId` where the kernel told it (>= 0), else, of
// those of the folder's device (`device`, "major:minor"; of any where
// empty), the one mounted at the deepest point on the folder's `path`
// (canonical, or as given where nothing may look at it). Empty when none is.
QByteArray mountLineOf(const QByteArray& mountInfo, qint64 mountId, const QByteArray& device, const QByteArray& path);
// A field of /proc/self/mountinfo as it was given: whitespace and
// backslashes are written there as octal escapes ("\\040").
QByteArray unescapeMountField(const QByteArray& field);
// The device ("major:minor") of the mount that holds `path`, taken by its
// mount point alone (mountLineOf with no id nor device); empty where none.
QByteArray mountDeviceOf(const QByteArray& mountInfo, const QString& path);

// Whether a look at `path` waits behind a held look at `heldPath` (both
// absolute, clean, and as the kernel reaches them: see heldMountPoints): a
// share that holds one request holds the next (the kernel takes the lookups
// of a folder in turn, and one held in a folder holds every look below it),
// so any look on the same file system does: at or below a mount of its
// device (`major:minor`) in `mountInfo` (the text of /proc/self/mountinfo),
// the mount taken by its point alone (the deepest that is the path or a
// folder above it), so that the share is asked nothing. With no mount told,
// the held path alone.
bool waitsBehind(const QString& path, const QString& heldPath, const QByteArray& mountInfo);

// The mount points (`mountInfo`, the text of /proc/self/mountinfo) of the
// file systems that hold the looks held at `heldPaths` (see waitsBehind):
// every mount of one of their devices, a bind of one of its folders too.
// A look's path is taken as the kernel reaches it, its links followed
// (platform::reachPath), without asking anything at or below one of them:
// a share behind a link is held as the share.
QByteArrayList heldMountPoints(const QStringList& heldPaths, const QByteArray& mountInfo);

} // namespace lo
