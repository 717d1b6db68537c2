/*
 * Reads /proc/self/mountinfo and picks, for a path, the mount line that holds it: the line of a
 * given mount id, or else the deepest mount point above the path, optionally only among one
 * device's mounts. From that line it takes the device ("major:minor", field 2), which tells
 * whether two paths share a file system and lists every mount point of the devices of held paths.
 */
#include "LoMounts.h"

#include <QFile>

namespace lo {

QByteArray mountInfoNow()
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    return mounts.open(QIODevice::ReadOnly) ? mounts.readAll() : QByteArray();
}

QByteArray unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        // A backslash followed by three octal digits is one byte: "\040" gives "040", read in base
        // 8 as 32, a space. The size check keeps a short tail such as "\04" as written.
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
        // Optional fields begin at index 6, so the "-" separator is looked for from there; the
        // file system type and source must follow it.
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
        // The '/' is added so that "/mnt/a" does not take in "/mnt/ab".
        const bool holds = point == "/" || path == point || path.startsWith(point + '/');
        // Of several, the last mounted at the deepest point is the one seen.
        if (holds && point.size() >= bestLength) {
            best = line;
            bestLength = point.size();
        }
    }
    return best;
}

QByteArray mountDeviceOf(const QByteArray& mountInfo, const QString& path)
{
    // "<id> <parent> <major:minor> ...": the file system's device.
    return mountLineOf(mountInfo, -1, {}, QFile::encodeName(path)).split(' ').value(2);
}

bool waitsBehind(const QString& path, const QString& heldPath, const QByteArray& mountInfo)
{
    const QByteArray device = mountDeviceOf(mountInfo, heldPath);
    // With no mount found for the held path, only that path itself waits behind it.
    return path == heldPath || (!device.isEmpty() && mountDeviceOf(mountInfo, path) == device);
}

QByteArrayList heldMountPoints(const QStringList& heldPaths, const QByteArray& mountInfo)
{
    QByteArrayList devices;
    for (const QString& path : heldPaths) {
        const QByteArray d = mountDeviceOf(mountInfo, path);
        if (!d.isEmpty() && !devices.contains(d))
            devices << d;
    }
    QByteArrayList points;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Binds share their source's device, so their points are listed too.
        if (f.size() > 4 && devices.contains(f[2]))
            points << unescapeMountField(f[4]);
    }
    return points;
}

} // namespace lo
