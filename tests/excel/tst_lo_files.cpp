// The files around a save on a real server: a full disk says so, whatever
// room is left and wherever the temporary folder is, and leaves the older
// Output File as it was; a full temporary folder is named as such; a server
// killed in the middle of the save leaves no temporary, lock or folder
// behind; a program killed in the middle of a run leaves files that the
// next start removes, and only those; a folder that cannot be removed, or
// is on a share that is away, stays on record until it is gone, and a
// Cancel does not wait for its removal. The folder a share made late for a
// save given up goes at the next start, before any office start, or, the
// program still running, at its next server's start.
#include "LoBackend.h"
#include "LoCall.h"
#include "LoLeftovers.h"
#include "LoOurFolders.h"
#include "LoOffice.h"
#include "Progress.h"
#include "LoText.h"
#include "LoUno.h"
#include "XLFailures.h"
#include "child_lines.h"
#include "lo_fixtures.h"
#include "stall_fs.h"

#include <com/sun/star/sheet/XCellRangeData.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr int kRows = 300000;

QStringList entries(const QString& folder, const QString& pattern = QStringLiteral("*"))
{
    return QDir(folder).entryList(QStringList{pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Whether the office has begun writing in the save's folder beside `folder`.
bool writing(const QString& folder)
{
    for (const QString& beside : entries(folder, ".~zol-*"))
        if (!entries(folder + u'/' + beside).isEmpty())
            return true;
    return false;
}

// A workbook big enough that its save takes a while: numbers and texts in
// two long columns.
void makeBig(const QString& path)
{
    lo::Backend maker;
    maker.start();
    lo::NewWorkbook book(maker.server()->desktop());
    auto s = book.addSheet("Tasks");
    lofix::fillRows(s, "C1", kRows, [](int i) {
        return lo::seqOf({Any(double(i) / 7), Any(lo::toOU(QStringLiteral("task %1 of the plan").arg(i)))});
    });
    lo::storeTo(book.doc, path, lo::kXlsxFilter);
    maker.quit();
}

// The progress form's Cancel pressed once the wait is under way. The press
// is taken back once read, for the next case.
class CancelPress {
public:
    CancelPress()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_pressed = true;
            Progress::form().SetCancelled(true);
        });
    }
    void in(int ms) { m_timer.start(ms); }
    // Whether it was pressed before the wait ended.
    bool pressed()
    {
        Progress::form().SetCancelled(false);
        return m_pressed;
    }

private:
    bool m_pressed = false;
    QTimer m_timer;
};

} // namespace

class TstLoFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_big = m_tmp.filePath("big.xlsx");
        makeBig(m_big);
        m_fixtures = lofix::fixturesMade(m_tmp.filePath("fixtures"));
    }

    // A small file system, nearly full: the save fails with our own line,
    // the older Output File stays byte for byte, nothing else is left there.
    void fullDisk()
    {
        const QString mnt = m_tmp.filePath("small-disk");
        QVERIFY(QDir().mkpath(mnt));
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("a small file system needs the right to mount one");
        auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH); });
        const QString out = mnt + "/report.xlsx";
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100 * 1024, 'r'));
        }
        const QByteArray before = lofix::digest(out);
        lo::Backend b;
        b.start();
        b.openWorkbook(m_big, QString(), QString(), true);
        try {
            b.saveAs(out, XLSaveFormat::Xlsx);
            QFAIL("saved on a full disk");
        } catch (const XLError& e) {
            QCOMPARE(e.kind(), XLErrorKind::NoSpace);
        }
        QCOMPARE(lofix::digest(out), before);
        QCOMPARE(entries(mnt), QStringList{"report.xlsx"});
        // The workbook is still open, and saves where there is room.
        b.saveAs(m_tmp.filePath("roomy.xlsx"), XLSaveFormat::Xlsx);
        QVERIFY(QFileInfo(m_tmp.filePath("roomy.xlsx")).size() > 100 * 1024);
        b.quit();
    }

    // A small file system with more room left than a megabyte and than the
    // loaded workbook's own file, but less than the Output File takes: the
    // save says the disk is full, with no office text, and the older Output
    // File stays. So it does where the temporary folder, and with it the
    // office's own temporaries, is on that disk too, as on the usual
    // desktop's one disk.
    void fullDiskWithRoomLeft_data()
    {
        QTest::addColumn<bool>("tempOnIt");
        QTest::newRow("the temporary folder elsewhere") << false;
        QTest::newRow("the temporary folder on it too") << true;
    }
    void fullDiskWithRoomLeft()
    {
        QFETCH(bool, tempOnIt);
        const QString mnt = m_tmp.filePath("roomy-disk");
        QVERIFY(QDir().mkpath(mnt));
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=3m") != 0)
            QSKIP("a small file system needs the right to mount one");
        auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH); });
        const QByteArray oldTemp = qgetenv("TMPDIR");
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        if (tempOnIt) {
            QVERIFY(QDir().mkpath(mnt + "/tmp"));
            qputenv("TMPDIR", QFile::encodeName(mnt + "/tmp"));
        }
        const QString out = mnt + "/report.xlsx";
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(64 * 1024, 'r'));
        }
        const QByteArray before = lofix::digest(out);
        const QString small = m_fixtures + "/tasks.xlsx";
        lo::Backend b;
        b.start();
        b.openWorkbook(small, QString(), QString(), true);
        b.usedRange("Tasks");
        // Far more than the file loaded: many distinct numbers and texts.
        constexpr int rows = 120000;
        XLColumn numbers(rows), texts(rows);
        for (int i = 0; i < rows; ++i) {
            numbers[i] = XLCell::fromNumber(i / 7.0 + 0.123456789);
            texts[i] = XLCell::fromText(QStringLiteral("task %1 of a plan too big for the disk").arg(i * 7919));
        }
        b.writeColumn("H", 1, rows, numbers);
        b.writeColumn("I", 1, rows, texts);
        struct statvfs fs {};
        QCOMPARE(::statvfs(QFile::encodeName(mnt).constData(), &fs), 0);
        const qint64 room = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        QVERIFY2(room > (1 << 20) && room > QFileInfo(small).size(), qPrintable(QString::number(room)));
        try {
            b.saveAs(out, XLSaveFormat::Xlsx);
            QFAIL("saved on a full disk");
        } catch (const XLError& e) {
            QVERIFY2(e.kind() == XLErrorKind::NoSpace, qPrintable(e.message()));
            bool used = false;
            XLFailureContext c;
            c.wbLabel = "Template File";
            c.newLabel = "Output File";
            const QStringList lines = XLFailureLines(XLOp::SaveAs, c, e.kind(), e.message(), &used);
            QVERIFY(used);
            QVERIFY(lines.contains("There is not enough free space on the disk to save the Output File."));
        }
        QCOMPARE(lofix::digest(out), before);
        QCOMPARE(entries(mnt), (tempOnIt ? QStringList{"report.xlsx", "tmp"} : QStringList{"report.xlsx"}));
        b.quit();
    }

    // The temporary folder on a full file system: the private copy of the
    // workbook cannot be made, and the failure names that folder and the
    // want of space, not the user's file, which is fine.
    void fullTemporaryFolder()
    {
        const QString mnt = m_tmp.filePath("full-temp");
        QVERIFY(QDir().mkpath(mnt));
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("a small file system needs the right to mount one");
        auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH); });
        {
            QFile filler(mnt + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
        }
        lo::Backend b;
        b.start();
        const QByteArray oldTemp = qgetenv("TMPDIR");
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        qputenv("TMPDIR", QFile::encodeName(mnt));
        const QString source = m_fixtures + "/tasks.xlsx";
        try {
            b.openWorkbook(source, QString(), QString(), true);
            QFAIL("copied into a full temporary folder");
        } catch (const XLError& e) {
            QVERIFY2(e.message().contains(mnt) && e.message().contains("not enough free space"),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains("cannot be read"), qPrintable(e.message()));
        }
        restore.dismiss();
        qputenv("TMPDIR", oldTemp);
        b.quit();
    }

    // A folder beside a save that cannot be removed (a share that failed;
    // here a mount inside it) stays on record, by the save itself and by a
    // later start's sweep, until it is gone.
    void besideFolderKeptOnRecord()
    {
        if (::geteuid() != 0)
            QSKIP("a folder that cannot be removed needs the right to mount in it");
        const QString folder = m_tmp.filePath("failing-share");
        QVERIFY(QDir().mkpath(folder));
        const QString ownRecords = "zol-saving-" + lo::ownerTag() + "-*";
        const QStringList recordsBefore = entries(QDir::tempPath(), ownRecords);
        QString held;
        {
            lo::BesideFolder beside(folder + "/report.xlsx");
            QVERIFY(beside.isValid());
            held = beside.filePath("held");
            QVERIFY(QDir().mkpath(held));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(held).constData(), "tmpfs", 0, "size=64k"), 0);
        }
        QStringList kept = entries(QDir::tempPath(), ownRecords);
        for (const QString& r : recordsBefore)
            kept.removeAll(r);
        QCOMPARE(kept.size(), 1);
        QVERIFY(QFileInfo::exists(held));
        ::umount2(QFile::encodeName(held).constData(), MNT_DETACH);
        QVERIFY(QDir(QFileInfo(held).absolutePath()).removeRecursively());
        QVERIFY(QFile::remove(QDir::temp().filePath(kept.first())));

        // The record of an owner that has gone, for a folder that will not go.
        const QString dead = "999999-1";
        const QString beside = folder + "/.~zol-" + dead + "-AbC123";
        const QString mount = beside + "/held";
        QVERIFY(QDir().mkpath(mount));
        QCOMPARE(::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=64k"), 0);
        auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH); });
        const QString record = QDir::temp().filePath("zol-saving-" + dead + "-XyZ789");
        {
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(beside.toUtf8());
        }
        lo::sweepLeftovers();
        QVERIFY(QFileInfo::exists(record));
        QVERIFY(QFileInfo::exists(mount));
        unmount.dismiss();
        ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
        lo::sweepLeftovers();
        QVERIFY(!QFileInfo::exists(beside));
        QVERIFY(!QFileInfo::exists(record));
    }

    // A save's folder left on a share (the test's own FUSE file system) by a
    // program killed while it wrote, with the Output File at the top of the
    // share or in a folder of it. A start while the share is away keeps the
    // record: the share's bare mount point, a folder above that is missing,
    // or another share mounted at the same point (every FUSE file system has
    // the same type and id) tells nothing of the leftover. The first start
    // once the share is back removes it, and then its record; one removed
    // on the share meanwhile is found gone there. A record of the previous
    // version (the file system's type and id alone) is kept whatever share
    // is in place: a FUSE share cannot be told apart by those.
    void leftoverOnShareAway_data()
    {
        QTest::addColumn<QString>("within");
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("top of the share") << QString() << false;
        QTest::newRow("folder of the share") << QStringLiteral("/reports") << false;
        QTest::newRow("top of the share, removed meanwhile") << QString() << true;
        QTest::newRow("folder of the share, removed meanwhile") << QStringLiteral("/reports") << true;
    }
    void leftoverOnShareAway()
    {
        QFETCH(QString, within);
        QFETCH(bool, goneMeanwhile);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString backing = m_tmp.filePath(tag + "-backing");
        const QString otherBacking = m_tmp.filePath(tag + "-other-backing");
        const QString share = m_tmp.filePath(tag + "-share");
        auto fs = std::make_unique<lofix::StallFs>(backing, share);
        if (!fs->isMounted())
            QSKIP(qPrintable(fs->whyNot()));
        QVERIFY(QDir().mkpath(share + within));

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--beside-and-wait", share + within + "/report.xlsx"});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ready"));
        const QString childTag = QString::number(child.processId());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        const QString records = "zol-saving-" + childTag + "-*";
        const QString leftovers = ".~zol-" + childTag + "-*";
        const QStringList record = entries(QDir::tempPath(), records);
        QCOMPARE(record.size(), 1);
        const QStringList left = entries(backing + within, leftovers);
        QCOMPARE(left.size(), 1);

        // As the previous version put a leftover of a dead owner on record.
        struct statfs onShare {};
        QCOMPARE(::statfs(QFile::encodeName(share + within).constData(), &onShare), 0);
        const QByteArray suffix = QCryptographicHash::hash(tag.toUtf8(), QCryptographicHash::Md5).toHex().left(6);
        const QString oldRecord = QDir::temp().filePath("zol-saving-999999-1-" + QString::fromLatin1(suffix));
        {
            QFile f(oldRecord);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((share + within + "/.~zol-999999-1-AbC123\n").toUtf8());
            f.write(QStringLiteral("filesystem %1 %2 %3")
                        .arg(quint64(onShare.f_type), 0, 16)
                        .arg(onShare.f_fsid.__val[0])
                        .arg(onShare.f_fsid.__val[1])
                        .toUtf8());
        }
        auto dropOldRecord = qScopeGuard([&] { QFile::remove(oldRecord); });

        fs.reset();
        QCOMPARE(entries(share), QStringList());
        lo::sweepLeftovers();
        QCOMPARE(entries(QDir::tempPath(), records), record);
        QCOMPARE(entries(backing + within, leftovers), left);

        // Another share in its place, with a folder where the Output File was.
        QVERIFY(QDir().mkpath(otherBacking + within));
        fs = std::make_unique<lofix::StallFs>(otherBacking, share);
        QVERIFY2(fs->isMounted(), qPrintable(fs->whyNot()));
        QCOMPARE(entries(share + within), QStringList());
        lo::sweepLeftovers();
        QCOMPARE(entries(QDir::tempPath(), records), record);
        QVERIFY(QFileInfo::exists(oldRecord));
        fs.reset();
        QCOMPARE(entries(backing + within, leftovers), left);

        if (goneMeanwhile)
            QVERIFY(QDir(backing + within + u'/' + left.first()).removeRecursively());
        fs = std::make_unique<lofix::StallFs>(backing, share);
        QVERIFY2(fs->isMounted(), qPrintable(fs->whyNot()));
        lo::sweepLeftovers();
        QCOMPARE(entries(backing + within), QStringList());
        QCOMPARE(entries(QDir::tempPath(), records), QStringList());
        QVERIFY(QFileInfo::exists(oldRecord));
    }

    // A save onto a share that stops answering while the office writes the
    // Output File (the program here a process of the test's, which ends
    // after the failed save): the removal of the save's folder waits on the
    // share, and goes on once the share is unmounted, on its bare mount
    // point, where the folder is not. The record stays: a start with the
    // share away keeps it, and the first start once the share is back
    // removes the folder, then the record.
    void saveLeftOnShareThatWentAway()
    {
        const QString backing = m_tmp.filePath("went-backing");
        const QString share = m_tmp.filePath("went-share");
        auto fs = std::make_unique<lofix::StallFs>(backing, share);
        if (!fs->isMounted())
            QSKIP(qPrintable(fs->whyNot()));
        const QString output = share + "/report.xlsx";
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {"--save-to-share", m_fixtures + "/tasks.xlsx", output});
        QVERIFY(program.waitForStarted());
        const pid_t pid = pid_t(program.processId());
        QStringList said;
        const auto waitFor = [&](const QString& word) { return lofix::waitForLine(program, said, word, 180000); };
        QVERIFY2(waitFor("ready") && said.contains("ready"), qPrintable(said.join('|')));
        fs->stall();
        program.write("save\n");
        QVERIFY(waitFor("failed "));
        QVERIFY2(said.filter(QRegularExpression("^failed ")).value(0).startsWith(
                     QStringLiteral("failed %1 ").arg(int(XLErrorKind::FolderStuck))),
                 qPrintable(said.join('|')));
        QVERIFY(program.waitForFinished(30000));
        const QString records = "zol-saving-" + QString::number(pid) + "-*";
        const QString leftovers = ".~zol-" + QString::number(pid) + "-*";
        const QStringList record = entries(QDir::tempPath(), records);
        QCOMPARE(record.size(), 1);
        const QStringList left = entries(backing, leftovers);
        QCOMPARE(left.size(), 1);
        // The removal of the save's folder, in a copy of the program left to
        // it, waits on the share: it outlives the program.
        QVERIFY2(!copiesOf(output).isEmpty(), "the removal of the save's folder never waited on the share");

        // The share is unmounted, then lets go: the removal goes on with the
        // bare mount point in the share's place.
        fs->unmountAndRelease();
        fs.reset();
        QTRY_VERIFY_WITH_TIMEOUT(copiesOf(output).isEmpty(), 30000);
        QCOMPARE(entries(share), QStringList());
        QCOMPARE(entries(QDir::tempPath(), records), record);
        QCOMPARE(entries(backing, leftovers), left);

        // A start with the share away.
        lo::sweepLeftovers();
        QCOMPARE(entries(QDir::tempPath(), records), record);
        QCOMPARE(entries(backing, leftovers), left);

        // The first start once the share is back.
        fs = std::make_unique<lofix::StallFs>(backing, share);
        QVERIFY2(fs->isMounted(), qPrintable(fs->whyNot()));
        lo::sweepLeftovers();
        QCOMPARE(entries(backing), QStringList{"report.xlsx"});
        QCOMPARE(entries(QDir::tempPath(), records), QStringList());
        QCOMPARE(lofix::digest(backing + "/report.xlsx"),
                 QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
    }

    // A save on a new name onto a share whose opens, creations and folder
    // makings hang while its attributes answer (the program a process of the
    // test's, the spare server off, which ends after the failed save): the
    // making of the save's folder is given up, and the share makes the empty
    // folder once it answers, the program gone. The next start removes it
    // without waiting for an office start, the spare server on or off:
    // at once where the share answered before it, and once the share
    // answers where it still held the making at the start.
    void heldSavesFolderGoes_data()
    {
        QTest::addColumn<bool>("spare");
        QTest::addColumn<bool>("heldAtStart");
        QTest::newRow("answered before the start, spare server off") << false << false;
        QTest::newRow("answered before the start, spare server on") << true << false;
        QTest::newRow("held at the start, spare server off") << false << true;
        QTest::newRow("held at the start, spare server on") << true << true;
    }
    void heldSavesFolderGoes()
    {
        QFETCH(bool, spare);
        QFETCH(bool, heldAtStart);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString backing = m_tmp.filePath(tag + "-backing");
        const QString share = m_tmp.filePath(tag + "-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QDir().mkpath(share + "/proj"));

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZOL_SPARE_SERVER", "0");
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(),
                      {"--save-to-share", m_fixtures + "/tasks.xlsx", share + "/proj/new.xlsx"});
        QVERIFY(program.waitForStarted());
        const pid_t pid = pid_t(program.processId());
        QStringList said;
        const auto waitFor = [&](const QString& word) { return lofix::waitForLine(program, said, word, 180000); };
        QVERIFY2(waitFor("ready") && said.contains("ready"), qPrintable(said.join('|')));
        fs.stallOpens();
        program.write("save\n");
        QVERIFY(waitFor("failed "));
        QVERIFY2(said.filter(QRegularExpression("^failed ")).value(0).startsWith(
                     QStringLiteral("failed %1 ").arg(int(XLErrorKind::FolderStuck))),
                 qPrintable(said.join('|')));
        QVERIFY(program.waitForFinished(30000));
        const QString records = "zol-saving-" + QString::number(pid) + "-*";
        const QString leftovers = ".~zol-" + QString::number(pid) + "-*";
        QCOMPARE(entries(QDir::tempPath(), records).size(), 1);
        QCOMPARE(entries(backing + "/proj", leftovers), QStringList());

        lo::BackendOptions options;
        options.spare = spare;
        std::unique_ptr<lo::Backend> next;
        QElapsedTimer started;
        if (heldAtStart) {
            started.start();
            next = std::make_unique<lo::Backend>(options); // the next start
            // Its look at the save's folder, made apart, waits in the kernel
            // behind the held making (where it is made before the answer).
            const bool held = QTest::qWaitFor([] { return childWaitsInKernel(); }, 5000);
            qInfo("a look of the start's sweep %s", held ? "held" : "not seen held");
        }
        fs.answerAgain();
        if (!heldAtStart) {
            // The folder the share made late.
            QTRY_COMPARE_WITH_TIMEOUT(entries(backing + "/proj", leftovers).size(), 1, 30000);
            started.start();
            next = std::make_unique<lo::Backend>(options); // the next start
        }
        QTRY_VERIFY_WITH_TIMEOUT(entries(backing + "/proj", leftovers).isEmpty()
                                     && entries(QDir::tempPath(), records).isEmpty(),
                                 30000);
        qInfo("gone %lld ms after the start", started.elapsed());
        QCOMPARE(entries(backing + "/proj"), QStringList());
    }

    // A save whose folder's making a share held (its opens, creations and
    // folder makings hang while its attributes answer) is given up; the share
    // makes the empty folder once it answers, this program still running.
    // The next server's start (the next Process's) removes that folder and
    // its record, and leaves alone the folder of a save still under way.
    void heldSavesFolderGoesAtTheNextSweep()
    {
        const QString backing = m_tmp.filePath("next-sweep-backing");
        const QString share = m_tmp.filePath("next-sweep-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QDir().mkpath(share + "/proj"));
        const QString ownRecords = "zol-saving-" + lo::ownerTag() + "-*";
        const QString ownFolders = ".~zol-" + lo::ownerTag() + "-*";
        const QStringList recordsBefore = entries(QDir::tempPath(), ownRecords);
        const auto recordsSince = [&] {
            QStringList now = entries(QDir::tempPath(), ownRecords);
            for (const QString& r : recordsBefore)
                now.removeAll(r);
            return now;
        };
        lo::setStallTimeoutMs(2000);
        const auto restore = qScopeGuard([] { lo::setStallTimeoutMs(0); });
        fs.stallOpens();
        {
            lo::BesideFolder held(share + "/proj/new.xlsx");
            QCOMPARE(held.made(), lo::FileWork::Stuck);
        }
        fs.answerAgain();
        QTRY_COMPARE_WITH_TIMEOUT(entries(backing + "/proj", ownFolders).size(), 1, 30000);
        QCOMPARE(recordsSince().size(), 1);

        const QString liveFolder = m_tmp.filePath("next-sweep-live");
        QVERIFY(QDir().mkpath(liveFolder));
        lo::BesideFolder live(liveFolder + "/report.xlsx");
        QVERIFY(live.isValid());
        QCOMPARE(recordsSince().size(), 2);

        lo::BackendOptions options;
        options.spare = false;
        lo::Backend next(options);
        next.start();
        QCOMPARE(entries(backing + "/proj"), QStringList());
        QCOMPARE(entries(liveFolder, ownFolders).size(), 1);
        const QStringList left = recordsSince();
        QCOMPARE(left.size(), 1);
        QFile record(QDir::temp().filePath(left.first()));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QVERIFY2(record.readAll().startsWith(QFile::encodeName(liveFolder + "/.~zol-")), qPrintable(left.first()));
        next.quit();
    }

    // A save's folder on a share that stops answering anything while the
    // folder is removed, the share not known to be held (a server it stopped
    // could die): a Cancel meanwhile ends the wait for the removal, as the
    // rest of the run's waits answer it, and the removal goes on by itself,
    // the folder kept on record until it is known gone.
    void cancelEndsTheWaitForTheSavesFolder()
    {
        lofix::StallFs fs(m_tmp.filePath("cancel-backing"), m_tmp.filePath("cancel-share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString ownRecords = "zol-saving-" + lo::ownerTag() + "-*";
        const QStringList recordsBefore = entries(QDir::tempPath(), ownRecords);
        CancelPress press;
        lo::FileWork waited = lo::FileWork::Done;
        {
            lo::BesideFolder beside(m_tmp.filePath("cancel-share/report.xlsx"));
            QVERIFY(beside.isValid());
            QFile begun(beside.filePath("report.xlsx"));
            QVERIFY(begun.open(QIODevice::WriteOnly));
            begun.write("begun");
            begun.close();
            fs.stallAll();
            press.in(300);
            waited = beside.remove();
        }
        QVERIFY2(press.pressed(), "the removal was not waited for");
        // Ended by the Cancel, not by its own bound.
        QCOMPARE(waited, lo::FileWork::Cancelled);
        QStringList kept = entries(QDir::tempPath(), ownRecords);
        for (const QString& r : recordsBefore)
            kept.removeAll(r);
        QCOMPARE(kept.size(), 1);
        fs.release();
        QFile::remove(QDir::temp().filePath(kept.first()));
    }

    // A start's sweep of what a dead program left on a share that stops
    // answering anything: a Cancel ends the sweep's wait (the start it
    // belongs to is cancelled), and the record stays until the folder is
    // known gone.
    void cancelEndsTheSweep()
    {
        lofix::StallFs fs(m_tmp.filePath("sweep-backing"), m_tmp.filePath("sweep-share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString left = m_tmp.filePath("sweep-share/.~zol-999999-1-SwP123");
        QVERIFY(QDir().mkpath(left));
        const QString record = QDir::temp().filePath("zol-saving-999999-1-SwP456");
        {
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(left.toUtf8());
        }
        auto dropRecord = qScopeGuard([&] { QFile::remove(record); });
        fs.stallAll();
        CancelPress press;
        press.in(300);
        bool aborted = false;
        try {
            lo::sweepLeftovers(lo::CallRunner::Cancel::Honoured);
        } catch (const OperationAborted&) {
            aborted = true;
        }
        QVERIFY2(press.pressed(), "the sweep ended before the press");
        // Ended by the Cancel, not by the bound of the wait for the removal
        // (which would leave the record and go on).
        QVERIFY2(aborted, "the sweep was not cancelled");
        QVERIFY(QFileInfo::exists(record));
        fs.release();
    }

    // Records of the previous version, on a folder that is not there: one
    // made on a file system whose id is its own UUID goes once that file
    // system, in place, shows the folder gone; one of another file system, or
    // with no file system on record, stays.
    void recordsOfThePreviousVersion_data()
    {
        QTest::addColumn<QString>("madeOn");
        QTest::addColumn<bool>("kept");
        struct statfs here {};
        QCOMPARE(::statfs(QFile::encodeName(QDir::tempPath()).constData(), &here), 0);
        const QString line = QStringLiteral("filesystem %1 %2 %3")
                                 .arg(quint64(here.f_type), 0, 16)
                                 .arg(here.f_fsid.__val[0])
                                 .arg(here.f_fsid.__val[1]);
        const bool ownId = here.f_type == 0xEF53 || here.f_type == 0x9123683E;
        if (ownId)
            QTest::newRow("this file system") << line << false;
        QTest::newRow("another file system") << QStringLiteral("filesystem %1 %2 %3")
                                                    .arg(quint64(here.f_type), 0, 16)
                                                    .arg(here.f_fsid.__val[0] ^ 1)
                                                    .arg(here.f_fsid.__val[1])
                                             << true;
        QTest::newRow("a file system of no id") << QStringLiteral("filesystem %1 0 0").arg(quint64(here.f_type), 0, 16)
                                                << true;
        QTest::newRow("none on record") << QString() << true;
    }
    void recordsOfThePreviousVersion()
    {
        QFETCH(QString, madeOn);
        QFETCH(bool, kept);
        const QString folder = m_tmp.filePath("previous-version");
        QVERIFY(QDir().mkpath(folder));
        const QString record = QDir::temp().filePath("zol-saving-999998-1-PrV123");
        {
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((folder + "/.~zol-999998-1-AbC123").toUtf8());
            if (!madeOn.isEmpty())
                f.write('\n' + madeOn.toUtf8());
        }
        auto drop = qScopeGuard([&] { QFile::remove(record); });
        lo::sweepLeftovers();
        QCOMPARE(QFileInfo::exists(record), kept);
    }

    // The server killed while it writes the Output File: the save fails,
    // the older file stays, and neither the temporary, its lock nor the
    // server's temporary folder is left.
    void killedServerDuringSave()
    {
        const QString folder = m_tmp.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + "/report.xlsx";
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }
        const QStringList tempBefore = entries(QDir::tempPath(), "zol-*") + entries(QDir::tempPath(), "lu*");
        lo::Backend b;
        b.start();
        const int pid = b.serverPid();
        b.openWorkbook(m_big, QString(), QString(), true);
        // Killed as soon as the office writes.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            if (writing(folder)) {
                ::kill(pid, SIGKILL);
                poll.stop();
            }
        });
        poll.start();
        QVERIFY_THROWS_EXCEPTION(XLError, b.saveAs(out, XLSaveFormat::Xlsx));
        QVERIFY(!poll.isActive());
        b.quit();
        QCOMPARE(entries(folder).join(','), QStringLiteral("report.xlsx"));
        QCOMPARE(lofix::digest(out), QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
        QCOMPARE(entries(QDir::tempPath(), "zol-*") + entries(QDir::tempPath(), "lu*"), tempBefore);
    }

    // This program again, as one killed in the middle of a save: it leaves
    // the temporary Output File, the private copy of the workbook and the
    // server's folder; the next start removes them, and nothing of a live
    // process or of another program.
    void killedProgram()
    {
        const QString folder = m_tmp.filePath("killed");
        QVERIFY(QDir().mkpath(folder));
        const QString temp = QDir::tempPath();
        // Not ours to remove: ours while we run, and others' names.
        const QString live = temp + "/zol-workbook-" + lo::ownerTag() + "-AbC123";
        QVERIFY(QDir().mkpath(live));
        QFile(temp + "/zol-notes.txt").open(QIODevice::WriteOnly);
        QFile(folder + "/.~report.xlsx.other").open(QIODevice::WriteOnly);
        QFile(folder + "/.~lock.notes.ods#").open(QIODevice::WriteOnly);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--save-and-wait", m_big, folder + "/report.xlsx"});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(writing(folder), 120000);
        const QString childTag = QString::number(child.processId());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        // What it left, all named after it.
        QStringList left = entries(temp, "zol-*-" + childTag + "-*");
        QVERIFY2(left.size() >= 3, qPrintable(left.join(',')));
        QVERIFY(!entries(folder, ".~zol-" + childTag + "-*").isEmpty());

        lo::Backend b;
        b.start(); // sweeps
        QTRY_COMPARE(entries(temp, "zol-*-" + childTag + "-*"), QStringList());
        QStringList kept = entries(folder);
        kept.removeAll("report.xlsx"); // when a first save was complete
        kept.sort();
        QCOMPARE(kept.join(','), QStringLiteral(".~lock.notes.ods#,.~report.xlsx.other"));
        QVERIFY(QFileInfo::exists(live));
        QVERIFY(QFileInfo::exists(temp + "/zol-notes.txt"));
        b.quit();
        QDir(live).removeRecursively();
    }

private:
    // Whether a child process of this one waits in the kernel (D).
    static bool childWaitsInKernel()
    {
        for (const QString& e : QDir("/proc").entryList(QDir::Dirs)) {
            QFile status(QStringLiteral("/proc/%1/status").arg(e));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            const QByteArray s = status.readAll();
            if (s.contains("\nState:\tD") && s.contains("\nPPid:\t" + QByteArray::number(::getpid()) + '\n'))
                return true;
        }
        return false;
    }
    // The live processes of this program started to save to `output`, and
    // the copies they left to their work.
    static QList<pid_t> copiesOf(const QString& output)
    {
        QList<pid_t> found;
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        for (const QString& e : QDir("/proc").entryList(QDir::Dirs)) {
            bool ok = false;
            const pid_t pid = pid_t(e.toInt(&ok));
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!ok || !cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> args = cmdline.readAll().split('\0');
            if (args.size() > 3 && args[0] == self && args[1] == "--save-to-share"
                && args[3] == QFile::encodeName(output) && !lo::processEnded(pid))
                found << pid;
        }
        return found;
    }

    QTemporaryDir m_tmp;
    QString m_big;
    QString m_fixtures;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--save-and-wait") == 0) {
        // Saves until it is killed.
        lo::Backend b;
        b.start();
        b.openWorkbook(QString::fromLocal8Bit(argv[2]), QString(), QString(), true);
        for (;;)
            b.saveAs(QString::fromLocal8Bit(argv[3]), XLSaveFormat::Xlsx);
    }
    if (argc > 3 && qstrcmp(argv[1], "--save-to-share") == 0) {
        // Told to, saves to a share that has stopped answering, says how
        // that went, and ends as the program does.
        lo::setStallTimeoutMs(2000);
        const auto say = [](const QString& line) {
            std::puts(qPrintable(line));
            std::fflush(stdout);
        };
        lo::Backend b;
        b.start();
        b.openWorkbook(QString::fromLocal8Bit(argv[2]), QString(), QString(), true);
        say(QStringLiteral("ready"));
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        try {
            b.saveAs(QString::fromLocal8Bit(argv[3]), XLSaveFormat::Xlsx);
            say(QStringLiteral("saved"));
        } catch (const XLError& e) {
            say(QStringLiteral("failed %1 %2").arg(int(e.kind())).arg(e.message()));
        }
        return 0;
    }
    if (argc > 2 && qstrcmp(argv[1], "--beside-and-wait") == 0) {
        // Holds a save's folder beside the target, with the Output File
        // begun in it, until it is killed.
        const QString target = QString::fromLocal8Bit(argv[2]);
        lo::BesideFolder beside(target);
        QFile begun(beside.filePath(QFileInfo(target).fileName()));
        std::puts(beside.isValid() && begun.open(QIODevice::WriteOnly) ? "ready" : "failed");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    TstLoFiles t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lo_files.moc"
