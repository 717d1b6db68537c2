#include "LoLeftovers.h"

#include "LoApart.h"
#include "LoCall.h"
#include "LoWait.h"
#include "Progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

// How long the wait for the removal of what a save or a server left lets it
// stand still: a removal held longer goes on by itself.
constexpr int kCleanupMs = 2000;

// Removes a folder and all in it, counting each entry removed as progress.
void removeAll(const QString& path, std::atomic<quint64>& progress)
{
    const QFileInfo top(path);
    if (top.isDir() && !top.isSymLink()) {
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& e : entries) {
            if (e.isDir() && !e.isSymLink())
                removeAll(e.filePath(), progress);
            else
                QFile::remove(e.filePath());
            ++progress;
        }
        QDir().rmdir(path);
    } else if (top.exists() || top.isSymLink()) {
        QFile::remove(path);
    }
    ++progress;
}

// A record's line naming the file system its folder was made on, as the
// previous version wrote it: the type and f_fsid. FUSE, the network file
// systems and many others give every mount the same f_fsid (FUSE: 0), so
// another share mounted at the same point took the record for its own.
const QLatin1String kFileSystemLine("filesystem ");
// Written in that line's place so that the previous version, should it sweep
// a record of this one, never finds the file system in place to be it.
const QLatin1String kFileSystemUnknown("filesystem named on the share line");
// The line this version writes: see shareOf().
const QLatin1String kShareLine("share ");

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

// The share (the mounted file system) that holds a folder, as put on record:
// what it is mounted from, which of its folders is mounted where, its type,
// and its f_fsid. What was mounted from names the share: another share
// mounted at the same point while the first is away differs in it, and the
// first, mounted back, has it again (its mount id and device number are new
// with each mount, and reused by others). Empty when it cannot be told; the
// bare mount point of a share that is away is on another file system.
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
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    const QByteArray device = QByteArray::number(major(st.st_dev)) + ':' + QByteArray::number(minor(st.st_dev));
    const QByteArray line =
        mountLineOf(mounts.readAll(), mountId, device, QFile::encodeName(QFileInfo(folder).canonicalFilePath()));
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

MountStamp mountOf(const QString& folder)
{
    struct statx stx {};
    if (::statx(AT_FDCWD, QFile::encodeName(folder).constData(), 0, STATX_TYPE | STATX_MNT_ID, &stx) != 0
        || !(stx.stx_mask & STATX_TYPE) || !S_ISDIR(stx.stx_mode))
        return {};
    return {true, makedev(stx.stx_dev_major, stx.stx_dev_minor),
            (stx.stx_mask & STATX_MNT_ID) ? qint64(stx.stx_mnt_id) : -1};
}

// Whether `path` is known to be gone: absent from a folder above it that
// answers, on the share it was made on (`madeOn`, as on record). Where no
// share is on record (the previous version's records, or one that could not
// be told), a folder seen there a moment before and absent now on the same
// mount (`wentFrom`, its parent's mount before the removal) is gone. A
// folder above it missing or failing (EIO, ESTALE, ENOTCONN, EACCES), the
// bare mount point of a share that is away (a removal held by the share
// until it was unmounted goes on there), or another share mounted in its
// place, tells nothing.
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

// Removes a folder and all in it; whether it is known to be gone.
bool removeTree(const QString& path, std::atomic<quint64>& progress, const QString& madeOn)
{
    // Taken before the look at the folder: a share unmounted after it
    // shows the folder absent on another mount.
    const MountStamp before = mountOf(QFileInfo(path).absolutePath());
    const QFileInfo there(path);
    const bool seen = there.exists() || there.isSymLink();
    removeAll(path, progress);
    return knownGone(path, madeOn, seen ? before : MountStamp{});
}

QString tagOf(pid_t pid, quint64 startTime)
{
    return QStringLiteral("%1-%2").arg(pid).arg(startTime);
}

bool ownerRuns(pid_t pid, quint64 startTime)
{
    const ProcessSample s = sampleProcess(pid);
    return s.exists && s.startTime == startTime;
}

} // namespace

QByteArray unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        const int c = field[i] == '\\' ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        if (ok && i + 3 < field.size()) {
            out += char(c);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

QByteArray mountLineOf(const QByteArray& mountInfo, qint64 mountId, const QByteArray& device, const QByteArray& path)
{
    QByteArray best;
    qsizetype bestLength = -1;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf(QByteArray("-"), 6);
        if (f.size() < 10 || dash < 0 || dash + 2 >= f.size())
            continue;
        if (mountId >= 0) {
            if (f[0] == QByteArray::number(mountId))
                return line;
            continue;
        }
        if (!device.isEmpty() && f[2] != device)
            continue;
        const QByteArray point = unescapeMountField(f[4]);
        const bool holds = point == "/" || path == point || path.startsWith(point + '/');
        // Of several, the last mounted at the deepest point is the one seen.
        if (holds && point.size() >= bestLength) {
            best = line;
            bestLength = point.size();
        }
    }
    return best;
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

QString ownerTag()
{
    static const QString tag = [] {
        const pid_t self = ::getpid();
        return tagOf(self, sampleProcess(self).startTime);
    }();
    return tag;
}

QString tempTemplate(const QString& kind)
{
    return QDir::temp().filePath(QStringLiteral("zol-%1-%2-XXXXXX").arg(kind, ownerTag()));
}

BesideFolder::BesideFolder(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // The record is ours and local; the folder is on the user's share, which
    // may stop answering at any of these looks: they are made apart, and
    // named on record before the folder is made, so that a folder the kernel
    // makes after its maker was given up is still found by a later start.
    QTemporaryFile record(tempTemplate(QStringLiteral("saving")));
    record.setAutoRemove(false);
    const QString recordPath = record.open() ? record.fileName() : QString();
    record.close();
    static const QLatin1String kLetters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int tries = 0; tries < 16; ++tries) {
        QString path = folder + QStringLiteral("/.~zol-") + ownerTag() + u'-';
        for (int i = 0; i < 6; ++i)
            path += kLetters[QRandomGenerator::global()->bounded(int(kLetters.size()))];
        const ApartResult made = fileWorkApart(
            [&](std::atomic<quint64>& progress) {
                const QString madeOn = shareOf(folder);
                ++progress;
                if (!recordPath.isEmpty()) {
                    QFile f(recordPath);
                    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                        f.write(path.toUtf8());
                        f.write('\n' + QByteArray(kFileSystemUnknown.data(), kFileSystemUnknown.size()));
                        if (!madeOn.isEmpty())
                            f.write('\n' + madeOn.toUtf8());
                    }
                }
                return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 ? 0 : errno;
            },
            stallTimeoutMs(), true, LeftWork::Ended);
        m_made = made.outcome;
        if (made.outcome == FileWork::Failed && made.error == EEXIST)
            continue;
        if (made.outcome == FileWork::Done) {
            m_path = path;
            m_record = recordPath;
            QFile written(recordPath);
            if (written.open(QIODevice::ReadOnly))
                for (const QByteArray& line : written.readAll().split('\n'))
                    if (line.startsWith(kShareLine.data()))
                        m_madeOn = QString::fromUtf8(line);
        }
        break;
    }
    // A folder not made is on record only while it may yet be: given up
    // (a later start looks for it), not refused.
    if (m_path.isEmpty() && m_made != FileWork::Stuck && m_made != FileWork::Cancelled && !recordPath.isEmpty())
        QFile::remove(recordPath);
}

BesideFolder::~BesideFolder()
{
    remove();
}

FileWork BesideFolder::remove()
{
    if (m_path.isEmpty())
        return FileWork::Done;
    // On a share that stopped answering the removal may never return: it
    // runs in a process of its own, which drops the record only once the
    // folder is gone, however late that is, and which the program's end
    // does not wait for. The wait for it is bounded, none at all where the
    // folder is known not to answer, and a Cancel ends it: the folder holds
    // nothing of the user's (the Output File is replaced by a rename out of
    // it, or not at all), so the removal is as welcome late.
    const QString path = m_path;
    const QString record = m_record;
    const QString madeOn = m_madeOn;
    m_path.clear();
    return fileWorkApart(
               [&](std::atomic<quint64>& progress) {
                   if (removeTree(path, progress, madeOn) && !record.isEmpty())
                       QFile::remove(record);
                   return 0;
               },
               m_unanswering ? 0 : kCleanupMs, true, LeftWork::Finishes)
        .outcome;
}

namespace {

std::mutex g_abandonedLock;
std::vector<pid_t> g_abandoned; // our children let go, not reaped yet

// Reaps the servers let go that have died since.
void reapAbandoned()
{
    std::lock_guard lock(g_abandonedLock);
    std::erase_if(g_abandoned, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace

void recordAbandoned(pid_t pid, const QStringList& leftFolders)
{
    {
        std::lock_guard lock(g_abandonedLock);
        g_abandoned.push_back(pid);
    }
    QTemporaryFile record(QDir::temp().filePath(
        QStringLiteral("zol-abandoned-%1-XXXXXX").arg(tagOf(pid, sampleProcess(pid).startTime))));
    record.setAutoRemove(false);
    if (record.open())
        record.write(leftFolders.join(u'\n').toUtf8());
}

namespace {

// An entry of the temporary folder that a process of ours that no longer
// runs left: a folder, or a record with the folders of that process it
// names (and the share the first of them was made on).
struct Leftover {
    QString path;
    bool folder = false;
    QStringList named;
    QString madeOn;
};

std::vector<Leftover> findLeftovers()
{
    static const QRegularExpression entry(QStringLiteral("^zol-([a-z]+)-(\\d+)-(\\d+)-[A-Za-z0-9]{6}$"));
    const QDir temp = QDir::temp();
    std::vector<Leftover> found;
    const QStringList names = temp.entryList(QStringList{QStringLiteral("zol-*")},
                                             QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = entry.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(2).toLongLong());
        const quint64 start = m.captured(3).toULongLong();
        if (ownerRuns(pid, start))
            continue;
        Leftover left;
        left.path = temp.filePath(name);
        const QFileInfo info(left.path);
        if (info.isDir() && !info.isSymLink()) {
            left.folder = true;
            found.push_back(left);
            continue;
        }
        const QString kind = m.captured(1);
        QStringList named;
        QFile record(left.path);
        if ((kind == QLatin1String("saving") || kind == QLatin1String("abandoned"))
            && record.open(QIODevice::ReadOnly))
            named = QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
        record.close();
        for (const QString& folder : named) {
            // The share line, where there is one, says more than the
            // previous version's file system line.
            if (kind == QLatin1String("saving") && folder.startsWith(kShareLine)) {
                left.madeOn = folder;
                continue;
            }
            if (kind == QLatin1String("saving") && folder.startsWith(kFileSystemLine)) {
                if (!left.madeOn.startsWith(kShareLine))
                    left.madeOn = folder;
                continue;
            }
            // Only what the dead owner named after itself: the folder
            // beside a save, or an ended server's temporary folder.
            const QFileInfo fi(folder);
            const QString own = kind == QLatin1String("saving")
                                    ? QStringLiteral(".~zol-") + tagOf(pid, start) + u'-'
                                    : QStringLiteral("zol-office-");
            if (fi.isAbsolute() && fi.fileName().startsWith(own)
                && (kind != QLatin1String("saving") || fi.fileName().size() == own.size() + 6))
                left.named << folder;
        }
        found.push_back(left);
    }
    return found;
}

} // namespace

int sweepLeftovers(CallRunner::Cancel cancel)
{
    const bool honourCancel = cancel == CallRunner::Cancel::Honoured;
    // Each removal is waited for as calls are: a folder of hundreds of
    // files on a saturated disk takes seconds, and a Cancel ends the sweep
    // (what is left goes at a later one).
    const auto removedApart = [honourCancel](const std::function<int(std::atomic<quint64>&)>& work) {
        const FileWork outcome = fileWorkApart(work, kCleanupMs, honourCancel, LeftWork::Finishes).outcome;
        if (outcome == FileWork::Cancelled)
            throw OperationAborted();
        return outcome == FileWork::Done;
    };
    reapAbandoned();
    // What is left and what of it is ours is found beside the window's
    // thread: a look at each entry of the temporary folder and a read of
    // each record, every one of which may wait on a saturated disk.
    const std::vector<Leftover> found = besideWindows(findLeftovers);
    int removed = 0;
    for (const Leftover& left : found) {
        if (left.folder) {
            removedApart([&](std::atomic<quint64>& progress) {
                removeAll(left.path, progress);
                return 0;
            });
            if (QFileInfo::exists(left.path))
                continue;
        } else {
            // A share may stop answering here too: the wait for each removal
            // has a bound, and the record stays until every folder it names
            // is known to be gone (a folder whose share is not there is not).
            const bool gone = removedApart([&](std::atomic<quint64>& progress) {
                for (const QString& folder : left.named) {
                    if (QFileInfo(folder).isSymLink())
                        continue; // not a folder of ours
                    if (!removeTree(folder, progress, left.madeOn))
                        return 0;
                }
                QFile::remove(left.path);
                return 0;
            });
            if (!gone || QFileInfo::exists(left.path))
                continue;
        }
        ++removed;
    }
    return removed;
}

} // namespace lo
