// How a save's record tells the share its folder was made on: the mount
// found for a folder, by its mount id or by its device and path, and two
// share lines taken for one share only when they name the same mount of the
// same source, whatever f_fsid the file system drew at its mount.
#include "LoMounts.h"
#include "LoShares.h"

#include <QTest>

namespace {

// A mountinfo of a machine: the root, /tmp as tmpfs, a share at /mnt/share
// (a FUSE file system), a folder of the disk bound at /srv/data, and a
// second tmpfs mounted over /tmp/work.
const QByteArray kMountInfo = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "30 21 0:26 / /tmp rw,nosuid shared:5 - tmpfs tmpfs rw\n"
                              "41 21 0:45 / /mnt/share rw - fuse.zolstall zolstall:/b rw\n"
                              "44 21 8:1 /home/data /srv/data rw shared:1 - ext4 /dev/sda1 rw\n"
                              "52 30 0:51 / /tmp/work rw - tmpfs tmpfs rw\n"
                              "60 21 0:60 / /mnt/my\\040share rw - fuse.sshfs host:/x rw\n";

} // namespace

// Table-driven cases: each _data slot fills rows that the slot of the same name then runs once
// each, against the mountinfo above or the share lines built below.
class TstLoShares : public QObject {
    Q_OBJECT
private slots:
    void mountOfAFolder_data()
    {
        QTest::addColumn<qint64>("mountId");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("mountPoint"); // empty: none found

        QTest::newRow("by id") << qint64(41) << QByteArray("0:45") << QByteArray("/mnt/share/a") << QByteArray("/mnt/share");
        // A given mount id is looked up alone: id 99 yields no line, even though device 0:45 and
        // this path would find the share by device.
        QTest::newRow("by id, none such") << qint64(99) << QByteArray("0:45") << QByteArray("/mnt/share/a")
                                          << QByteArray();
        // With id -1 the mount is chosen by device, among mounts of that device whose mount point
        // contains the path, the mount point itself included.
        QTest::newRow("by device, the share") << qint64(-1) << QByteArray("0:45") << QByteArray("/mnt/share/a/b")
                                              << QByteArray("/mnt/share");
        QTest::newRow("by device, its top") << qint64(-1) << QByteArray("0:45") << QByteArray("/mnt/share")
                                            << QByteArray("/mnt/share");
        QTest::newRow("by device, the disk's root") << qint64(-1) << QByteArray("8:1") << QByteArray("/home/u")
                                                    << QByteArray("/");
        // Of the two 8:1 mounts, the longer mount point that contains the path wins, so this gives
        // /srv/data, not /.
        QTest::newRow("by device, the bound folder") << qint64(-1) << QByteArray("8:1")
                                                     << QByteArray("/srv/data/out") << QByteArray("/srv/data");
        // /srv/database begins with the characters of /srv/data but not with that whole folder, so
        // only the root mount of 8:1 contains it.
        QTest::newRow("by device, a name that only begins alike")
            << qint64(-1) << QByteArray("8:1") << QByteArray("/srv/database") << QByteArray("/");
        // The device picks between the two tmpfs mounts: 0:26 gives /tmp and 0:51 gives /tmp/work.
        QTest::newRow("by device, the tmpfs below another") << qint64(-1) << QByteArray("0:26")
                                                            << QByteArray("/tmp/x") << QByteArray("/tmp");
        QTest::newRow("by device, the tmpfs over another") << qint64(-1) << QByteArray("0:51")
                                                           << QByteArray("/tmp/work/x") << QByteArray("/tmp/work");
        // The path holds a real space, yet the expected field keeps mountinfo's \040 escape,
        // because the line is compared as it was found.
        QTest::newRow("by device, a mount point with a space")
            << qint64(-1) << QByteArray("0:60") << QByteArray("/mnt/my share/r") << QByteArray("/mnt/my\\040share");
        // A known device whose mount point does not contain the path finds nothing, as does a
        // device that was never mounted.
        QTest::newRow("by device, none on that path") << qint64(-1) << QByteArray("0:45") << QByteArray("/home/u")
                                                      << QByteArray();
        QTest::newRow("by device, none such") << qint64(-1) << QByteArray("0:99") << QByteArray("/mnt/share/a")
                                              << QByteArray();
    }
    void mountOfAFolder()
    {
        QFETCH(qint64, mountId);
        QFETCH(QByteArray, device);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, mountPoint);
        const QByteArray line = lo::mountLineOf(kMountInfo, mountId, device, path);
        // Field 4 of a mountinfo line is its mount point; when no line is found, the split yields
        // a single field, and value(4) gives the empty array that the empty rows expect.
        QCOMPARE(line.split(' ').value(4), mountPoint);
    }

    void sameShare_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("same");
        // Fields as the rows vary them: "share", a number, the two f_fsid numbers, type, source,
        // root within the source, mount point, and a last field.
        const QString tmpfs = "share 1021994 1537266120 2131497810 tmpfs tmpfs / /mnt/out -";
        const QString fuse = "share 65735546 0 0 fuse.zolstall zolstall:/b / /mnt/share -";
        const QString disk = "share ef53 1234 5678 ext4 /dev/sdb1 / /media/stick 3f2a-11";
        QTest::newRow("the same mount") << fuse << fuse << true;
        // Only the f_fsid numbers differ here, and they are ignored, so the same source mounted
        // back counts as the same share.
        QTest::newRow("tmpfs mounted back, a new f_fsid")
            << tmpfs << "share 1021994 883112 77401 tmpfs tmpfs / /mnt/out -" << true;
        QTest::newRow("another share at the same point")
            << fuse << "share 65735546 0 0 fuse.zolstall zolstall:/other / /mnt/share -" << false;
        QTest::newRow("the share at another point")
            << fuse << "share 65735546 0 0 fuse.zolstall zolstall:/b / /mnt/elsewhere -" << false;
        QTest::newRow("another folder of it mounted there")
            << fuse << "share 65735546 0 0 fuse.zolstall zolstall:/b /sub /mnt/share -" << false;
        QTest::newRow("another file system type")
            << tmpfs << "share 1021994 1537266120 2131497810 ramfs tmpfs / /mnt/out -" << false;
        // A change in the last field alone, with every other field equal, is enough to make this
        // another share.
        QTest::newRow("another stick in the same slot")
            << disk << "share ef53 1234 5678 ext4 /dev/sdb1 / /media/stick 9c01-77" << false;
        // The line now is the root mount of another disk, so it differs from the recorded share in
        // every field after the first.
        QTest::newRow("the bare mount point") << fuse << "share ef53 99 98 ext4 /dev/sda1 / / 0b1c-22" << false;
        QTest::newRow("nothing told now") << fuse << QString() << false;
        QTest::newRow("nothing on record") << QString() << fuse << false;
        // A line of eight fields, with the last one missing, is refused even though everything it
        // does hold matches the share now.
        QTest::newRow("a line cut short") << "share 65735546 0 0 fuse.zolstall zolstall:/b / /mnt/share" << fuse
                                          << false;
        // Two identical lines still fail when their first word is not "share".
        QTest::newRow("not a share line") << "filesystem 65735546 0 0 fuse.zolstall zolstall:/b / /mnt/share -"
                                          << "filesystem 65735546 0 0 fuse.zolstall zolstall:/b / /mnt/share -"
                                          << false;
    }
    void sameShare()
    {
        QFETCH(QString, recorded);
        QFETCH(QString, now);
        QFETCH(bool, same);
        QCOMPARE(lo::sameShare(recorded, now), same);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstLoShares)
#include "tst_lo_shares.moc"
