// The tests' stand-ins for a faulty disk (SlowSync.h, RefuseWrites.h,
// RefuseReads.h) find the folder or file they are given by any path to it:
// the test may name it through a link (a TMPDIR under a linked home), the
// program through another or none, and the kernel names a descriptor's file
// through none. An open passes on a mode only where it passes one.
#include "RefuseReads.h"
#include "RefuseWrites.h"
#include "SlowSync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A folder with a file in it, reached as it is and through a link to it.
struct LinkedFolder {
    QTemporaryDir tmp;
    QString real;
    QString link;
    bool make()
    {
        real = tmp.filePath(QStringLiteral("real"));
        link = tmp.filePath(QStringLiteral("link"));
        QFile f(real + QStringLiteral("/file"));
        return tmp.isValid() && QDir().mkdir(real) && QFile::link(real, link) && f.open(QIODevice::WriteOnly)
               && f.write("x") == 1;
    }
    QString folder(bool throughLink) const { return throughLink ? link : real; }
};

void spellings()
{
    QTest::addColumn<bool>("givenThroughLink"); // the folder as the test names it
    QTest::addColumn<bool>("usedThroughLink");  // the file as the program reaches it
    QTest::newRow("both as they are") << false << false;
    QTest::newRow("given through a link") << true << false;
    QTest::newRow("used through a link") << false << true;
    QTest::newRow("both through the link") << true << true;
}

} // namespace

class TstFaultShims : public QObject {
    Q_OBJECT
private slots:
    void syncsSlowedUnderTheFolder_data() { spellings(); }
    void syncsSlowedUnderTheFolder()
    {
        QFETCH(bool, givenThroughLink);
        QFETCH(bool, usedThroughLink);
        LinkedFolder d;
        QVERIFY(d.make());
        const qsizetype before = slowsync::syncs().size();
        slowsync::slowUnder(d.folder(givenThroughLink), 1);
        const auto end = qScopeGuard([] { slowsync::slowUnder(QString(), 0); });
        const int fd = ::open(QFile::encodeName(d.folder(usedThroughLink) + QStringLiteral("/file")).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        QCOMPARE(::fsync(fd), 0);
        ::close(fd);
        const QList<slowsync::Sync> syncs = slowsync::syncs();
        QCOMPARE(syncs.size(), before + 1);
        QCOMPARE(syncs.last().path, QFile::encodeName(d.real + QStringLiteral("/file")));
        QCOMPARE(syncs.last().content, QByteArray("x"));
    }

    void writesRefusedUnderTheFolder_data() { spellings(); }
    void writesRefusedUnderTheFolder()
    {
        QFETCH(bool, givenThroughLink);
        QFETCH(bool, usedThroughLink);
        LinkedFolder d;
        QVERIFY(d.make());
        const QByteArray used = QFile::encodeName(d.folder(usedThroughLink));
        const int refusedBefore = refusewrites::refusals();
        const auto end = qScopeGuard([] { refusewrites::refuseUnder(QString(), 0); });
        // A full disk takes the file and refuses its bytes.
        refusewrites::refuseUnder(d.folder(givenThroughLink), ENOSPC);
        const int fd = ::open((used + "/file").constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        errno = 0;
        QCOMPARE(::write(fd, "y", 1), ssize_t(-1));
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
        // A read-only one refuses the file itself.
        refusewrites::refuseUnder(d.folder(givenThroughLink), EROFS);
        QByteArray name = used + "/made.XXXXXX";
        errno = 0;
        QCOMPARE(::mkostemp(name.data(), O_CLOEXEC), -1);
        QCOMPARE(errno, EROFS);
        // Elsewhere nothing is refused.
        QByteArray elsewhere = QFile::encodeName(d.tmp.filePath(QStringLiteral("made.XXXXXX")));
        const int made = ::mkostemp(elsewhere.data(), O_CLOEXEC);
        QVERIFY(made >= 0);
        ::close(made);
        QCOMPARE(refusewrites::refusals(), refusedBefore + 2);
    }

    void readsRefusedOfTheFile_data() { spellings(); }
    void readsRefusedOfTheFile()
    {
        QFETCH(bool, givenThroughLink);
        QFETCH(bool, usedThroughLink);
        LinkedFolder d;
        QVERIFY(d.make());
        refusereads::refuseReading(d.folder(givenThroughLink) + QStringLiteral("/file"), EACCES);
        const auto end = qScopeGuard([] { refusereads::refuseReading(QString(), 0); });
        const QByteArray used = QFile::encodeName(d.folder(usedThroughLink) + QStringLiteral("/file"));
        errno = 0;
        QCOMPARE(::open(used.constData(), O_RDONLY), -1);
        QCOMPARE(errno, EACCES);
        // Named from the working folder, as the program may.
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(d.folder(usedThroughLink)));
        const auto back = qScopeGuard([&] { QDir::setCurrent(was); });
        errno = 0;
        QCOMPARE(::open("./file", O_RDONLY), -1);
        QCOMPARE(errno, EACCES);
        // Written, it is not read.
        const int fd = ::open(used.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        ::close(fd);
    }

    // The mode after the flags is read only where the caller passed one: a
    // mode read that was not passed is whatever the registers held.
    void aModeOnlyForAFileMade_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("mode");
        QTest::newRow("read") << int(O_RDONLY) << false;
        QTest::newRow("a folder") << int(O_RDONLY | O_DIRECTORY) << false;
        QTest::newRow("a folder, not followed") << int(O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) << false;
        QTest::newRow("made") << int(O_WRONLY | O_CREAT | O_TRUNC) << true;
        QTest::newRow("made afresh") << int(O_RDWR | O_CREAT | O_EXCL) << true;
        QTest::newRow("a nameless file") << int(O_WRONLY | O_TMPFILE) << true;
        QTest::newRow("a nameless file, kept to itself") << int(O_RDWR | O_TMPFILE | O_EXCL) << true;
    }
    void aModeOnlyForAFileMade()
    {
        QFETCH(int, flags);
        QFETCH(bool, mode);
        QCOMPARE(refusereads::modeFollows(flags), mode);
    }
};

QTEST_GUILESS_MAIN(TstFaultShims)
#include "tst_fault_shims.moc"
