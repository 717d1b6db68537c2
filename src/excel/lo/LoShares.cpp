#include "LoShares.h"

#include "LoMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace lo {

namespace {

// The previous version's line for a folder: type and f_fsid.
QString fileSystemOf(const QString& folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return {};
    return kFileSystemLine
        + QStringLiteral("%1 %2 %3").arg(quint64(fs.f_type), 0, 16).arg(fs.f_fsid.__val[0]).arg(fs.f_fsid.__val[1]);
}

// The device behind a block device's path, by its file system's UUID; "-"
// for a source that is no block device or has none. Two sticks in the same
// slot have the same device name.
QByteArray uuidOfDevice(const QByteArray& source)
{
    struct stat dev {};
    if (!source.startsWith('/') || ::stat(source.constData(), &dev) != 0 || !S_ISBLK(dev.st_mode))
        return "-";
    const QDir byUuid(QStringLiteral("/dev/disk/by-uuid"));
    for (const QString& uuid : byUuid.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(byUuid.filePath(uuid)).constData(), &st) == 0 && S_ISBLK(st.st_mode)
            && st.st_rdev == dev.st_rdev)
            return uuid.toUtf8();
    }
    return "-";
}

// Whether the file system that holds `folder` now is shown to be the one on
// record (`madeOn`: a share line, or the previous version's file system
// line). The previous version's line shows it only for the file systems
// whose f_fsid is taken from their own UUID (ext2/3/4, btrfs); any other, or
// nothing on record, shows nothing.
bool madeOnThis(const QString& folder, const QString& madeOn)
{
    if (madeOn.startsWith(kShareLine))
        return sameShare(madeOn, shareOf(folder));
    if (madeOn.startsWith(kFileSystemLine)) {
        const QStringList f = madeOn.mid(kFileSystemLine.size()).split(u' ');
        constexpr quint64 kExt = 0xEF53, kBtrfs = 0x9123683E;
        bool ok = false;
        const quint64 type = f.value(0).toULongLong(&ok, 16);
        if (!ok || f.size() != 3 || (type != kExt && type != kBtrfs) || (f[1] == u"0" && f[2] == u"0"))
            return false;
        return fileSystemOf(folder) == madeOn;
    }
    return false;
}

} // namespace

QString shareOf(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    struct statfs fs {};
    if (::stat(path.constData(), &st) != 0 || ::statfs(path.constData(), &fs) != 0)
        return {};
    // The mount id names the mount exactly; where the kernel cannot tell it
    // (statx refused or too old), the folder's device and path find it.
    struct statx stx {};
    const qint64 mountId = ::statx(AT_FDCWD, path.constData(), 0, STATX_MNT_ID, &stx) == 0
                                   && (stx.stx_mask & STATX_MNT_ID)
                               ? qint64(stx.stx_mnt_id)
                               : -1;
    const QByteArray mountInfo = mountInfoNow();
    if (mountInfo.isEmpty())
        return {};
    const QByteArray device = QByteArray::number(major(st.st_dev)) + ':' + QByteArray::number(minor(st.st_dev));
    const QByteArray line =
        mountLineOf(mountInfo, mountId, device, QFile::encodeName(QFileInfo(folder).canonicalFilePath()));
    if (line.isEmpty())
        return {};
    // "<id> <parent> <major:minor> <root> <mount point> <options> [<optional
    // field>...] - <type> <source> <super options>", with whitespace and
    // backslashes in the fields written as octal escapes.
    const QList<QByteArray> f = line.split(' ');
    const qsizetype dash = f.indexOf(QByteArray("-"), 6);
    const QByteArray& type = f[dash + 1];
    const QByteArray& source = f[dash + 2];
    const QByteArray& root = f[3];
    const QByteArray& mountPoint = f[4];
    return kShareLine
        + QStringLiteral("%1 %2 %3 ").arg(quint64(fs.f_type), 0, 16).arg(fs.f_fsid.__val[0]).arg(fs.f_fsid.__val[1])
        + QString::fromUtf8(type + ' ' + source + ' ' + root + ' ' + mountPoint + ' '
                            + uuidOfDevice(unescapeMountField(source)));
}

MountStamp mountOf(const QString& folder)
{
    struct statx stx {};
    if (::statx(AT_FDCWD, QFile::encodeName(folder).constData(), 0, STATX_TYPE | STATX_MNT_ID, &stx) != 0
        || !(stx.stx_mask & STATX_TYPE) || !S_ISDIR(stx.stx_mode))
        return {};
    return {true, makedev(stx.stx_dev_major, stx.stx_dev_minor),
            (stx.stx_mask & STATX_MNT_ID) ? qint64(stx.stx_mnt_id) : -1};
}

bool knownGone(const QString& path, const QString& madeOn, const MountStamp& wentFrom)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT)
        return false;
    const QString parent = QFileInfo(path).absolutePath();
    if (::stat(QFile::encodeName(parent).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (madeOn.startsWith(kShareLine))
        return madeOnThis(parent, madeOn);
    return (wentFrom.known && mountOf(parent) == wentFrom) || madeOnThis(parent, madeOn);
}

bool sameShare(const QString& recorded, const QString& now)
{
    // "share <type> <f_fsid> <f_fsid> <mount type> <source> <root> <mount
    // point> <uuid>": all but f_fsid, which tmpfs (and others) draw anew at
    // every mount, so that a share mounted back would never be its own.
    const QStringList a = recorded.split(u' ');
    const QStringList b = now.split(u' ');
    constexpr qsizetype kFields = 9;
    if (a.size() != kFields || b.size() != kFields || a[0] != kShareLine.trimmed() || b[0] != a[0])
        return false;
    for (qsizetype i = 1; i < kFields; ++i)
        if (i != 2 && i != 3 && a[i] != b[i])
            return false;
    return true;
}

} // namespace lo
