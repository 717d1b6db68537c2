// What the Output File's checks make of the looks at the file and its
// folder, as data: a share that stopped answering or fails is never a
// missing folder nor a file that is not there; and the plain look itself
// on this machine's own files.
#include "FileAccess.h"
#include "zyOutputChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using platform::PathLook;
using Outcome = PathLook::Outcome;
using OutputChecks::File;
using OutputChecks::Folder;

// Registering these three types as metatypes lets QTest::addColumn and QFETCH carry them as data
// columns; the data functions below depend on it.
Q_DECLARE_METATYPE(PathLook)
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(File)

namespace {

// Builds a look that got an answer, setting only the fields below. The device is 1 for anything
// that exists and 0 otherwise, so two existing looks differ only by inode: in the sameFile rows,
// kFile (inode 7) against itself is one file, and against other (inode 8) it is two.
PathLook answered(bool exists, bool isDir, bool writable, quint64 inode = 0)
{
    PathLook l;
    l.exists = exists;
    l.isDir = isDir;
    l.writable = writable;
    l.device = exists ? 1 : 0;
    l.inode = inode;
    return l;
}
// Builds a look that ended without an answer: only the outcome and the system's error are set, and
// the other fields keep their PathLook defaults.
PathLook ended(Outcome how, int error = 0)
{
    PathLook l;
    l.outcome = how;
    l.error = error;
    return l;
}

const PathLook kNothing = answered(false, false, false);
// Both folder looks use inode 2, so kFolder against kFolder is one folder in the sameFile rows;
// otherFolder there uses inode 3.
const PathLook kFolder = answered(true, true, true, 2);
const PathLook kReadOnlyFolder = answered(true, true, false, 2);
const PathLook kFile = answered(true, false, true, 7);
const PathLook kReadOnlyFile = answered(true, false, false, 7);
const PathLook kStuck = ended(Outcome::Stuck);
const PathLook kFailed = ended(Outcome::Failed, EIO);
const PathLook kCancelled = ended(Outcome::Cancelled);

} // namespace

class TstOutputChecks : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs one look with the verdict judgeFolder must give. The last four rows are looks
    // that ended without an answer: they map to DeadLink-free verdicts NotAnswering, Unreadable or
    // Cancelled, and never to Missing.
    void folder_data()
    {
        QTest::addColumn<PathLook>("look");
        QTest::addColumn<Folder>("expected");
        QTest::newRow("a folder") << kFolder << Folder::There;
        // Whether a folder is writable does not change the Folder verdict; writability matters
        // only in judgeFile.
        QTest::newRow("a read-only folder is there") << kReadOnlyFolder << Folder::There;
        QTest::newRow("nothing there") << kNothing << Folder::Missing;
        // A file standing where the folder should be counts as a missing folder.
        QTest::newRow("a file of its name") << kFile << Folder::Missing;
        PathLook dead = kNothing;
        // A look that found nothing but flagged a dead link is told apart from a plain Missing.
        dead.deadLink = true;
        QTest::newRow("behind a link that leads nowhere") << dead << Folder::DeadLink;
        QTest::newRow("held by the share") << kStuck << Folder::NotAnswering;
        QTest::newRow("the share fails") << kFailed << Folder::Unreadable;
        QTest::newRow("a refusal to look") << ended(Outcome::Failed, EACCES) << Folder::Unreadable;
        QTest::newRow("Cancel") << kCancelled << Folder::Cancelled;
    }
    void folder()
    {
        QFETCH(PathLook, look);
        QFETCH(Folder, expected);
        QCOMPARE(OutputChecks::judgeFolder(look), expected);
    }

    // Rows give the look at the file, the look at its folder, and the verdict. The rows set an
    // order: Cancel on either look wins over everything, and a held look wins over a failed one.
    // When both looks are held, the file's look is reported first, e.g. kFailed with a held folder
    // gives FolderNotAnswering.
    void file_data()
    {
        QTest::addColumn<PathLook>("file");
        QTest::addColumn<PathLook>("folder");
        QTest::addColumn<File>("expected");
        QTest::newRow("new file") << kNothing << kFolder << File::None;
        QTest::newRow("file there") << kFile << kFolder << File::There;
        QTest::newRow("read-only file") << kReadOnlyFile << kFolder << File::ReadOnly;
        // A writable file in a read-only folder is still judged ReadOnly.
        QTest::newRow("file in a read-only folder") << kFile << kReadOnlyFolder << File::ReadOnly;
        // When there is no file and the folder is read-only, the new file could not be made, and
        // the verdict names the folder.
        QTest::newRow("no file, read-only folder") << kNothing << kReadOnlyFolder << File::FolderReadOnly;
        // A folder at the file's path is judged None, as if no file were there.
        QTest::newRow("a folder of the file's name") << kFolder << kFolder << File::None;
        QTest::newRow("file held by the share") << kStuck << kFolder << File::NotAnswering;
        QTest::newRow("folder held by the share") << kNothing << kStuck << File::FolderNotAnswering;
        QTest::newRow("both held: the file's look first") << kStuck << kStuck << File::NotAnswering;
        QTest::newRow("held beats failed") << kFailed << kStuck << File::FolderNotAnswering;
        QTest::newRow("file's look fails") << kFailed << kFolder << File::Unreadable;
        QTest::newRow("folder's look fails") << kFile << kFailed << File::FolderUnreadable;
        QTest::newRow("Cancel on the file") << kCancelled << kFolder << File::Cancelled;
        QTest::newRow("Cancel on the folder") << kFile << kCancelled << File::Cancelled;
        QTest::newRow("Cancel beats a held look") << kStuck << kCancelled << File::Cancelled;
    }
    void file()
    {
        QFETCH(PathLook, file);
        QFETCH(PathLook, folder);
        QFETCH(File, expected);
        QCOMPARE(OutputChecks::judgeFile(file, folder), expected);
    }

    // Each side is a file look, a folder look and a name. When the files exist they are compared
    // by their looks alone, so one file under two names is the same. When neither exists, they
    // match only if they have one existing folder and the same name.
    void sameFile_data()
    {
        QTest::addColumn<PathLook>("aFile");
        QTest::addColumn<PathLook>("aFolder");
        QTest::addColumn<QString>("aName");
        QTest::addColumn<PathLook>("bFile");
        QTest::addColumn<PathLook>("bFolder");
        QTest::addColumn<QString>("bName");
        QTest::addColumn<bool>("same");
        const PathLook other = answered(true, false, true, 8);
        const PathLook otherFolder = answered(true, true, true, 3);
        // A default look stands for the folder where the file exists, which shows the folder look
        // is not needed then.
        const PathLook none;
        QTest::newRow("one file, two spellings") << kFile << none << "a.xlsx" << kFile << none << "b.xlsx" << true;
        QTest::newRow("two files") << kFile << none << "a.xlsx" << other << none << "a.xlsx" << false;
        QTest::newRow("one there, one not") << kFile << none << "a.xlsx" << kNothing << kFolder << "a.xlsx" << false;
        QTest::newRow("neither there, same folder and name")
            << kNothing << kFolder << "a.xlsx" << kNothing << kFolder << "a.xlsx" << true;
        QTest::newRow("neither there, other names")
            << kNothing << kFolder << "a.xlsx" << kNothing << kFolder << "b.xlsx" << false;
        QTest::newRow("neither there, other folders")
            << kNothing << kFolder << "a.xlsx" << kNothing << otherFolder << "a.xlsx" << false;
        // Folders that are not there cannot place a file, so even equal names do not make the two
        // the same.
        QTest::newRow("neither there, folders not there either")
            << kNothing << kNothing << "a.xlsx" << kNothing << kNothing << "a.xlsx" << false;
        // A held or failed look on either side never yields "same", even when both looks are
        // equal.
        QTest::newRow("a look held tells nothing") << kStuck << none << "a.xlsx" << kStuck << none << "a.xlsx" << false;
        QTest::newRow("a look failed tells nothing") << kFailed << none << "a.xlsx" << kFile << none << "a.xlsx" << false;
        QTest::newRow("a folder's look held tells nothing")
            << kNothing << kStuck << "a.xlsx" << kNothing << kStuck << "a.xlsx" << false;
    }
    void sameFile()
    {
        QFETCH(PathLook, aFile);
        QFETCH(PathLook, aFolder);
        QFETCH(QString, aName);
        QFETCH(PathLook, bFile);
        QFETCH(PathLook, bFolder);
        QFETCH(QString, bName);
        QFETCH(bool, same);
        const OutputChecks::Placed a{aFile, aFolder, aName};
        const OutputChecks::Placed b{bFile, bFolder, bName};
        QCOMPARE(OutputChecks::sameFile(a, b), same);
        // Both orders are checked, so sameFile must be symmetric.
        QCOMPARE(OutputChecks::sameFile(b, a), same);
    }

    // The plain look on files this test made: what is there, and a path
    // through a file, which names nothing.
    void plainLook_data()
    {
        // Each path is relative to a fresh temporary root, and the flags are what lookAtPath must
        // report for it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("deadLink");
        QTest::newRow("folder") << "dir" << true << true << true << false;
        QTest::newRow("file") << "dir/file" << true << false << true << false;
        QTest::newRow("file without its owner's write bit") << "dir/kept" << true << false << false << false;
        QTest::newRow("nothing") << "dir/none" << false << false << false << false;
        // A path that runs through a file names nothing, and it is not a dead link either.
        QTest::newRow("through a file") << "dir/file/below" << false << false << false << false;
        QTest::newRow("link to the file") << "dir/link" << true << false << true << false;
        // dir/alive points at ".", that is dir itself, so this path is dir/none: nothing there,
        // and no dead link.
        QTest::newRow("nothing below a link to a folder") << "dir/alive/none/" << false << false << false << false;
        QTest::newRow("a link that leads nowhere") << "dir/dead/" << false << false << false << true;
        QTest::newRow("below a link that leads nowhere") << "dir/dead/sub/" << false << false << false << true;
        // via points at dead, which points at gone: a two-link chain that still ends nowhere.
        QTest::newRow("a chain that leads nowhere") << "dir/via/" << false << false << false << true;
        // The ".." is not resolved by text back to dir/file, which exists: the dead link before it
        // still makes the look report nothing there and a dead link.
        QTest::newRow(".. after a link that leads nowhere") << "dir/dead/../file" << false << false << false << true;
    }
    void plainLook()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(bool, isDir);
        QFETCH(bool, writable);
        QFETCH(bool, deadLink);
        // Each row builds its own tree, so rows do not share files or permissions.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("dir")));
        // Relative link targets resolve from dir, so dir/dead points at dir/gone, which is never
        // made.
        QVERIFY(QFile::link(QStringLiteral("gone"), tmp.filePath(QStringLiteral("dir/dead"))));
        QVERIFY(QFile::link(QStringLiteral("dead"), tmp.filePath(QStringLiteral("dir/via"))));
        QVERIFY(QFile::link(QStringLiteral("."), tmp.filePath(QStringLiteral("dir/alive"))));
        // The files are made empty, and each QFile closes when the loop iteration ends.
        for (const char* name : {"dir/file", "dir/kept"}) {
            QFile f(tmp.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(tmp.filePath(QStringLiteral("dir/kept")), QFileDevice::ReadOwner);
        // This link gets an absolute target, unlike the relative ones above.
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("dir/file")), tmp.filePath(QStringLiteral("dir/link"))));
        // encodeName turns the path into the local 8-bit form that the platform call takes.
        const PathLook l = platform::lookAtPath(QFile::encodeName(tmp.filePath(path)));
        // Every row here must get an answer: looks at local files must never be reported held or
        // failed.
        QCOMPARE(l.outcome, Outcome::Answered);
        QCOMPARE(l.exists, exists);
        QCOMPARE(l.isDir, isDir);
        QCOMPARE(l.writable, writable);
        QCOMPARE(l.deadLink, deadLink);
        // The look at the link must identify the same file as the look at its target. The folder
        // looks are left empty because both files exist.
        if (path == u"dir/link") {
            const PathLook target = platform::lookAtPath(QFile::encodeName(tmp.filePath(QStringLiteral("dir/file"))));
            QVERIFY(OutputChecks::sameFile({l, {}, QStringLiteral("link")}, {target, {}, QStringLiteral("file")}));
        }
    }

    // The folder made with every missing folder above it, and what it
    // refuses with the system's reason.
    void makeFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error"); // 0: made (or there already)
        QTest::newRow("nested") << "a/b/c" << 0;
        // Doubled and trailing slashes must not stop the folder from being made.
        QTest::newRow("trailing and doubled slashes") << "a//b/d/" << 0;
        QTest::newRow("there already") << "dir" << 0;
        // A path component that is a file gives ENOTDIR.
        QTest::newRow("under a file") << "dir/file/sub" << int(ENOTDIR);
        // A file at the path itself gives EEXIST rather than counting as made.
        QTest::newRow("a file of its name") << "dir/file" << int(EEXIST);
    }
    void makeFolder()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("dir")));
        QFile f(tmp.filePath(QStringLiteral("dir/file")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The path is joined by plain concatenation, so the row's slashes reach makeFolderPath
        // exactly as written.
        const PathLook made = platform::makeFolderPath(QFile::encodeName(tmp.path() + u'/' + path));
        // An error of 0 must come back as Answered with error 0. Any other value must come back as
        // Failed carrying that same errno.
        QCOMPARE(made.outcome, error ? Outcome::Failed : Outcome::Answered);
        QCOMPARE(made.error, error);
        if (!error)
            QVERIFY(QFileInfo(tmp.path() + u'/' + path).isDir());
    }
};

QTEST_GUILESS_MAIN(TstOutputChecks)
#include "tst_output_checks.moc"
