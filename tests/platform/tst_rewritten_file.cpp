// Where a file rewritten whole lands when its path is a link, on trees of
// folders, files and links made for each row: absolute and relative links,
// chains of them, a link read from a folder reached through a link, a link
// that leads nowhere (into a folder that is there or not), loops and the
// kernel's bound on links. What the kernel reaches through the path is the
// same file as the answer, wherever there is one. And the group and mode a
// fresh file takes of the one it replaces.
#include "KeptFiles.h"
#include "RewrittenFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A chain of `n` links in one folder, each to the next, the last to a file,
// as keptfiles::makeTree makes it.
QStringList chain(int n)
{
    QStringList entries{QStringLiteral("f:chain/file")};
    for (int i = 0; i < n; ++i)
        entries << QStringLiteral("l:chain/%1=%2").arg(i).arg(i + 1 < n ? QString::number(i + 1) : QStringLiteral("file"));
    return entries;
}

} // namespace

class TestRewrittenFile : public QObject {
    Q_OBJECT
private slots:
    void linkEnd_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("end"); // under the root; empty where `error`
        QTest::addColumn<int>("error");
        QTest::newRow("a file") << QStringList{"f:cfg/zol.ini"} << "cfg/zol.ini" << "cfg/zol.ini" << 0;
        QTest::newRow("nothing there") << QStringList{"d:cfg"} << "cfg/zol.ini" << "cfg/zol.ini" << 0;
        QTest::newRow("nothing, nor its folder") << QStringList{} << "cfg/zol.ini" << "cfg/zol.ini" << 0;
        QTest::newRow("a folder") << QStringList{"d:cfg/zol.ini"} << "cfg/zol.ini" << "cfg/zol.ini" << 0;
        QTest::newRow("an absolute link") << QStringList{"f:dot/zol.ini", "l:cfg/zol.ini=@/dot/zol.ini"}
                                          << "cfg/zol.ini" << "dot/zol.ini" << 0;
        QTest::newRow("a relative link") << QStringList{"f:dot/zol.ini", "l:cfg/zol.ini=../dot/zol.ini"}
                                         << "cfg/zol.ini" << "dot/zol.ini" << 0;
        QTest::newRow("a link in its own folder") << QStringList{"f:cfg/real.ini", "l:cfg/zol.ini=real.ini"}
                                                  << "cfg/zol.ini" << "cfg/real.ini" << 0;
        QTest::newRow("a chain, relative and absolute")
            << QStringList{"l:cfg/zol.ini=../a/one", "l:a/one=@/b/two", "l:b/two=./three", "f:b/three"}
            << "cfg/zol.ini" << "b/three" << 0;
        QTest::newRow("an absolute link with .. in it")
            << QStringList{"f:dot/zol.ini", "d:x/y", "l:cfg/zol.ini=@/x/y/../../dot/zol.ini"} << "cfg/zol.ini"
            << "dot/zol.ini" << 0;
        // ".." from where the linked folder leads, as the kernel reads it,
        // not from the folder the path names.
        QTest::newRow("a relative link in a linked folder")
            << QStringList{"d:real/sub", "l:cfg=real/sub", "l:cfg/zol.ini=../zol.ini", "f:real/zol.ini",
                           "f:zol.ini"}
            << "cfg/zol.ini" << "real/zol.ini" << 0;
        QTest::newRow("a link to a folder") << QStringList{"d:dot/dir", "l:cfg/zol.ini=../dot/dir"} << "cfg/zol.ini"
                                            << "dot/dir" << 0;
        QTest::newRow("leads nowhere") << QStringList{"d:dot", "l:cfg/zol.ini=../dot/zol.ini"} << "cfg/zol.ini"
                                       << "dot/zol.ini" << 0;
        QTest::newRow("leads nowhere, in a chain")
            << QStringList{"d:dot", "l:cfg/zol.ini=@/a/one", "l:a/one=../dot/zol.ini"} << "cfg/zol.ini"
            << "dot/zol.ini" << 0;
        QTest::newRow("leads into a missing folder") << QStringList{"l:cfg/zol.ini=../gone/deeper/zol.ini"}
                                                     << "cfg/zol.ini" << "gone/deeper/zol.ini" << 0;
        // No lookup gets past a missing folder, even to go up from it.
        QTest::newRow("up from a missing folder")
            << QStringList{"d:dot", "l:cfg/zol.ini=../gone/../dot/zol.ini"} << "cfg/zol.ini" << QString() << ENOENT;
        QTest::newRow("a loop") << QStringList{"l:cfg/a=b", "l:cfg/b=@/cfg/a"} << "cfg/a" << QString() << ELOOP;
        QTest::newRow("a link to itself") << QStringList{"l:cfg/a=a"} << "cfg/a" << QString() << ELOOP;
        QTest::newRow("40 links, the kernel's bound") << chain(40) << "chain/0" << "chain/file" << 0;
        QTest::newRow("41 links") << chain(41) << "chain/0" << QString() << ELOOP;
    }
    void linkEnd()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, path);
        QFETCH(QString, end);
        QFETCH(int, error);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // Answers name folders that are there canonically.
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QVERIFY(keptfiles::makeTree(root, tree));
        const QString given = root + u'/' + path;
        int told = -1;
        const QString found = platform::linkEnd(given, &told);
        QCOMPARE(told, error);
        struct stat through {};
        const bool reached = ::stat(QFile::encodeName(given).constData(), &through) == 0;
        const int why = errno;
        if (error != 0) {
            QCOMPARE(found, given);
            // As the kernel's own lookup fails.
            QVERIFY(!reached);
            QCOMPARE(why, error);
            return;
        }
        QCOMPARE(found, root + u'/' + end);
        // The kernel reaches the same file, where there is one; a loop is
        // the kernel's too.
        struct stat at {};
        if (::stat(QFile::encodeName(found).constData(), &at) == 0) {
            QVERIFY2(reached, std::strerror(why));
            QCOMPARE(through.st_ino, at.st_ino);
            QCOMPARE(through.st_dev, at.st_dev);
        } else {
            QVERIFY(!reached);
        }
    }
    // A group the user may give (root: any) is kept, with the mode as it
    // was; the one the file was made with where it already is the replaced
    // one's.
    void keepGroupAndMode()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const gid_t other = keptfiles::otherGroup();
        if (other == gid_t(-1))
            QSKIP("no other group this user may give a file here");
        const int fd = ::open(QFile::encodeName(tmp.filePath("fresh")).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        struct stat st {};
        QCOMPARE(::fstat(fd, &st), 0);
        const gid_t made = st.st_gid;
        platform::keepGroupAndMode(fd, other, 0640);
        QCOMPARE(::fstat(fd, &st), 0);
        QCOMPARE(st.st_gid, other);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        platform::keepGroupAndMode(fd, made, 0604);
        QCOMPARE(::fstat(fd, &st), 0);
        QCOMPARE(st.st_gid, made);
        QCOMPARE(int(st.st_mode & 07777), 0604);
    }

    // A group the user may not give (one they are not in): the file keeps the
    // one it was made with, here a set-group folder's, whose members may not
    // have read the old file. They get what it gave everyone else: it is
    // opened to no one it was closed to.
    void groupNotGivenOpensTheFileToNoOne_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kept");
        QTest::newRow("0640") << 0640 << 0600;
        QTest::newRow("0660") << 0660 << 0600;
        QTest::newRow("0644") << 0644 << 0644;
        QTest::newRow("0400") << 0400 << 0400;
        QTest::newRow("0604, the group read it as others") << 0604 << 0644;
    }
    void groupNotGivenOpensTheFileToNoOne()
    {
        QFETCH(int, mode);
        QFETCH(int, kept);
        const passwd* nobody = ::getpwnam("nobody");
        const gid_t folders = keptfiles::otherGroup();
        if (::geteuid() != 0 || !nobody || folders == gid_t(-1) || folders == nobody->pw_gid)
            QSKIP("needs root, the user nobody and a group of neither");
        // The old file's group: root's, which nobody is not in.
        const gid_t replaced = 0;
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        if (n < 0 || std::find(groups, groups + n, replaced) != groups + n)
            QSKIP("root's supplementary groups hold its own");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray folder = QFile::encodeName(tmp.path());
        QCOMPARE(::chown(folder.constData(), 0, folders), 0);
        QCOMPARE(::chmod(folder.constData(), 02700), 0);
        const int fd = ::open(QFile::encodeName(tmp.filePath("fresh")).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        QCOMPARE(::fchown(fd, nobody->pw_uid, gid_t(-1)), 0);
        struct stat st {};
        QCOMPARE(::fstat(fd, &st), 0);
        QCOMPARE(st.st_gid, folders);
        {
            const auto back = qScopeGuard([] {
                if (::seteuid(0) != 0 || ::setegid(0) != 0)
                    qFatal("cannot switch back to root");
            });
            if (::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0)
                qFatal("cannot switch to nobody");
            platform::keepGroupAndMode(fd, replaced, mode_t(mode));
        }
        QCOMPARE(::fstat(fd, &st), 0);
        QCOMPARE(st.st_gid, folders);
        QCOMPARE(int(st.st_mode & 07777), kept);
    }
};

QTEST_GUILESS_MAIN(TestRewrittenFile)
#include "tst_rewritten_file.moc"
