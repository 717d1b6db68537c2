// How a path the user gives is read: as the kernel reads it, each ".." going
// up from where the links before it lead (`~/Proj/..`, Proj a link to
// /srv/share/dir, is /srv/share, never `~`), the components after the last
// ".." as written. Shown on a file system of rows (what is asked of it, and
// nothing for a path with no ".."), and on the disk, where the kernel opens
// the reading and the path as the same file.
#include "KeptFiles.h"
#include "PathCalls.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace {

// A file system of rows: "path>target" a link, "path/" a folder, "path" a
// file, "path!" a refusal to look (EACCES); every folder above an entry is
// a folder. What the reading asks is kept in order.
struct Rows {
    QHash<QString, QString> links;
    QSet<QString> folders, files, refused;
    QStringList asked;

    explicit Rows(const QStringList& entries)
    {
        for (const QString& e : entries) {
            QString path = e.section(u'>', 0, 0);
            if (e.contains(u'>'))
                links.insert(path, e.section(u'>', 1));
            else if (path.endsWith(u'/'))
                folders.insert(path.chopped(1));
            else if (path.endsWith(u'!'))
                refused.insert(path.chopped(1));
            else
                files.insert(path);
            for (qsizetype at = path.lastIndexOf(u'/'); at > 0; at = path.lastIndexOf(u'/', at - 1))
                folders.insert(path.left(at));
        }
    }

    static long ask(const char* path, char* target, unsigned long size, void* with)
    {
        Rows& rows = *static_cast<Rows*>(with);
        const QString p = QString::fromUtf8(path);
        rows.asked << p;
        if (rows.refused.contains(p))
            return -EACCES;
        if (const auto link = rows.links.constFind(p); link != rows.links.cend()) {
            const QByteArray t = link->toUtf8();
            if (size_t(t.size()) >= size)
                return -ENAMETOOLONG;
            std::memcpy(target, t.constData(), size_t(t.size()));
            return long(t.size());
        }
        if (rows.folders.contains(p))
            return 0;
        return rows.files.contains(p) ? -ENOTDIR : -ENOENT;
    }
};

} // namespace

class TestPathReading : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reading"); // empty where `error`
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("asked");
        const QStringList toHome{"/home", "/home/u"};
        const QStringList proj{"/home/u/Proj>/srv/share/dir", "/srv/share/dir/", "/home/u/Docs/c.xlsx"};
        QTest::newRow("no ..: as written, nothing asked")
            << proj << "/home/u/Proj/./out//c.xlsx" << "/home/u/Proj/out/c.xlsx" << 0 << QStringList{};
        QTest::newRow(".. after a link: up from where it leads")
            << proj << "/home/u/Proj/../Docs/c.xlsx" << "/srv/share/Docs/c.xlsx" << 0
            << toHome + QStringList{"/home/u/Proj", "/srv", "/srv/share", "/srv/share/dir"};
        QTest::newRow(".. after a chain of links")
            << QStringList{"/home/u/Proj>Mid", "/home/u/Mid>../../srv/team/now", "/srv/team/now>@2024",
                           "/srv/team/@2024/"}
            << "/home/u/Proj/../Docs/c.xlsx" << "/srv/team/Docs/c.xlsx" << 0
            << toHome
                   + QStringList{"/home/u/Proj", "/home/u/Mid", "/srv", "/srv/team", "/srv/team/now",
                                 "/srv/team/@2024"};
        QTest::newRow(".. after a relative link in its own folder")
            << QStringList{"/home/u/Proj>deep/er", "/home/u/deep/er/"} << "/home/u/Proj/../c.xlsx"
            << "/home/u/deep/c.xlsx" << 0 << toHome + QStringList{"/home/u/Proj", "/home/u/deep", "/home/u/deep/er"};
        QTest::newRow("two .., each after its link")
            << QStringList{"/a/L>/x/y", "/x/y/", "/x/M>/p/q/r", "/p/q/r/"} << "/a/L/../M/../f.xlsx" << "/p/q/f.xlsx"
            << 0 << QStringList{"/a", "/a/L", "/x", "/x/y", "/x/M", "/p", "/p/q", "/p/q/r"};
        QTest::newRow("links after the last .. kept as written")
            << QStringList{"/a/b/", "/a/Out>/elsewhere"} << "/a/b/../Out/c.xlsx" << "/a/Out/c.xlsx" << 0
            << QStringList{"/a", "/a/b"};
        QTest::newRow("ending in ..") << proj << "/home/u/Proj/.." << "/srv/share" << 0
                                      << toHome + QStringList{"/home/u/Proj", "/srv", "/srv/share", "/srv/share/dir"};
        QTest::newRow(".. above the root") << QStringList{"/a/"} << "/../a/../../c.xlsx" << "/c.xlsx" << 0
                                           << QStringList{"/a"};
        QTest::newRow(".. after what is not there") << QStringList{"/a/"} << "/a/gone/../c.xlsx" << QString()
                                                    << int(ENOENT) << QStringList{"/a", "/a/gone"};
        QTest::newRow(".. after a link that leads nowhere")
            << QStringList{"/a/L>/nowhere"} << "/a/L/../c.xlsx" << QString() << int(ENOENT)
            << QStringList{"/a", "/a/L", "/nowhere"};
        QTest::newRow(".. after a file") << QStringList{"/a/f.xlsx"} << "/a/f.xlsx/../c.xlsx" << QString()
                                         << int(ENOTDIR) << QStringList{"/a", "/a/f.xlsx"};
        QTest::newRow("a look refused on the way") << QStringList{"/a!", "/a/b/"} << "/a/b/../c.xlsx" << QString()
                                                   << int(EACCES) << QStringList{"/a"};
        QStringList loop{"/a"};
        for (int i = 0; i < 41; ++i)
            loop << "/a/L";
        QTest::newRow("a loop: the kernel's 40 links") << QStringList{"/a/L>L"} << "/a/L/../c.xlsx" << QString()
                                                       << int(ELOOP) << loop;
    }
    void reading()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, path);
        QFETCH(QString, reading);
        QFETCH(int, error);
        QFETCH(QStringList, asked);
        Rows rows(entries);
        char out[2 * PATH_MAX + 1];
        const int got = platform::readPath(path.toUtf8().constData(), &Rows::ask, &rows, out, sizeof out);
        QCOMPARE(got, error);
        if (error == 0)
            QCOMPARE(QString::fromUtf8(out), reading);
        QCOMPARE(rows.asked, asked);
    }

    // On the disk: the reading names the file the kernel opens by the path,
    // a ".." after a link, through a chain, or relative, with a file of the
    // same name where the text, cleaned, would lead.
    void readingIsTheKernels_data()
    {
        QTest::addColumn<QStringList>("tree"); // as keptfiles::makeTree makes it, under "@"
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file"); // what the kernel opens, under "@"
        const QStringList decoy{"f:home/Docs/c.xlsx", "f:srv/share/Docs/c.xlsx", "d:srv/share/dir"};
        QTest::newRow("a link") << decoy + QStringList{"l:home/Proj=@/srv/share/dir"} << "home/Proj/../Docs/c.xlsx"
                                << "srv/share/Docs/c.xlsx";
        QTest::newRow("a chain") << decoy + QStringList{"l:home/Proj=Mid", "l:home/Mid=../srv/share/dir"}
                                 << "home/Proj/../Docs/c.xlsx" << "srv/share/Docs/c.xlsx";
        QTest::newRow("no link") << decoy + QStringList{"d:home/Proj"} << "home/Proj/../Docs/c.xlsx"
                                 << "home/Docs/c.xlsx";
    }
    void readingIsTheKernels()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, path);
        QFETCH(QString, file);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QVERIFY(keptfiles::makeTree(root, tree));
        char out[2 * PATH_MAX + 1];
        const QByteArray given = QFile::encodeName(root + u'/' + path);
        QCOMPARE(platform::readPath(given.constData(), platform::askStepHere, nullptr, out, sizeof out), 0);
        QCOMPARE(QFile::decodeName(out), root + u'/' + file);
        struct stat byPath {}, byReading {};
        QCOMPARE(::stat(given.constData(), &byPath), 0);
        QCOMPARE(::stat(out, &byReading), 0);
        QCOMPARE(byReading.st_ino, byPath.st_ino);
        QCOMPARE(byReading.st_dev, byPath.st_dev);
    }
};

QTEST_GUILESS_MAIN(TestPathReading)
#include "tst_path_reading.moc"
