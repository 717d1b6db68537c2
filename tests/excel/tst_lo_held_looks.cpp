// How long work on a path is given behind the looks still held by their
// shares: counted from the look held longest of those on the path's file
// system, none where the path is on none of theirs.
#include "LoHeldLooks.h"

#include <QTest>

#include <chrono>

namespace {

// The root, a share at /s with a bind of one of its folders at /b, another
// share at /srv.
const QByteArray kMountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "40 22 0:45 / /s rw,relatime shared:20 - fuse.zol_stall_fs zolstall:/tmp/b rw\n"
                              "42 22 0:45 /proj /b rw,relatime shared:20 - fuse.zol_stall_fs zolstall:/tmp/b rw\n"
                              "43 22 0:51 / /srv rw,relatime shared:22 - nfs4 host:/export rw,vers=4.2\n";
constexpr int kStallMs = 30000;

} // namespace

class TstLoHeldLooks : public QObject {
    Q_OBJECT
private slots:
    void heldMsBehind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("held"); // "<path>@<ms held before the work began>"
        QTest::addColumn<int>("heldMs"); // < 0: waits behind none
        const int moment = lo::kHeldLookMs;
        QTest::newRow("none held") << "/s/a.xlsx" << QStringList{} << -1;
        QTest::newRow("held on another share") << "/s/a.xlsx" << QStringList{"/srv/x@0"} << -1;
        QTest::newRow("a local path") << "/home/u/a.xlsx" << QStringList{"/s/x@0"} << -1;
        QTest::newRow("held just now, the same share") << "/s/a.xlsx" << QStringList{"/s/x@0"} << kStallMs;
        QTest::newRow("held a third of the stall time") << "/s/a.xlsx" << QStringList{"/s/x@10000"} << 20000;
        QTest::newRow("held past the stall time") << "/s/a.xlsx" << QStringList{"/s/x@60000"} << moment;
        QTest::newRow("through a bind of the share") << "/b/a.xlsx" << QStringList{"/s/x@10000"} << 20000;
        QTest::newRow("two held: the one held longest counts")
            << "/s/a.xlsx" << QStringList{"/s/x@1000", "/s/y@25000"} << 5000;
        QTest::newRow("two held: the other share's left out")
            << "/s/a.xlsx" << QStringList{"/srv/x@29000", "/s/y@1000"} << 29000;
        QTest::newRow("the held path itself, no mount told")
            << "/home/u/a.xlsx" << QStringList{"/home/u/a.xlsx@0"} << kStallMs;
    }
    void heldMsBehind()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, held);
        QFETCH(int, heldMs);
        const auto began = std::chrono::steady_clock::now();
        std::vector<lo::HeldLook> looks;
        for (const QString& h : held)
            looks.push_back({h.section(u'@', 0, 0), 1, began - std::chrono::milliseconds(h.section(u'@', 1).toInt())});
        const std::optional<int> given = lo::heldMsBehind(path, looks, kMountInfo, began, kStallMs);
        QCOMPARE(given.value_or(-1), heldMs);
    }
};

QTEST_GUILESS_MAIN(TstLoHeldLooks)
#include "tst_lo_held_looks.moc"
