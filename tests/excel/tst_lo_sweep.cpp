// The start's sweep of the temporary folder takes only the user's own: an
// entry named as ours that another user made, or that others may write, or a
// link, is left as it is, and so is what a record of that kind names; the
// user's own record and folder still go. The temporary folder may be shared
// (/tmp): another user could plant a record naming a folder of this user's.
#include "LoLeftovers.h"
#include "LoTempFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user the test's own is not (tests run as root: nobody).
constexpr uid_t kOtherUser = 65534;

void plant(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), text.size());
}

// A folder holding a file: what a sweep should never take unasked.
void fill(const QString& folder)
{
    QVERIFY(QDir().mkpath(folder));
    plant(folder + QStringLiteral("/kept.txt"), "the user's own\n");
}

} // namespace

class TstLoSweep : public QObject {
    Q_OBJECT
private slots:
    void sweepTakesOnlyTheUsersOwn_data()
    {
        // What the entry in the temporary folder is: a record of a save's
        // folder ("saving"), of an ended server's ("abandoned"), a folder of
        // ours ("folder"), or a link to the user's own record ("link").
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("swept");
        QTest::newRow("own save record") << "saving" << 0600 << false << true;
        QTest::newRow("own server record") << "abandoned" << 0600 << false << true;
        QTest::newRow("own folder") << "folder" << 0700 << false << true;
        QTest::newRow("save record of another user") << "saving" << 0600 << true << false;
        QTest::newRow("server record of another user") << "abandoned" << 0644 << true << false;
        QTest::newRow("folder of another user") << "folder" << 0700 << true << false;
        QTest::newRow("save record others may write") << "saving" << 0666 << false << false;
        QTest::newRow("save record its group may write") << "saving" << 0620 << false << false;
        QTest::newRow("server record others may write") << "abandoned" << 0602 << false << false;
        QTest::newRow("folder others may write") << "folder" << 0777 << false << false;
        QTest::newRow("link to the user's own record") << "link" << 0600 << false << false;
    }
    void sweepTakesOnlyTheUsersOwn()
    {
        QFETCH(QString, entry);
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, swept);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("an entry of another user's needs the right to give it away");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString temp = lo::tempFolderPath();
        // An owner that is gone: no process of that id.
        const QString tag = QStringLiteral("999997-1");
        QString at; // the entry in the temporary folder
        QString named; // what it names for removal
        if (entry == QLatin1String("folder")) {
            at = temp + QStringLiteral("/zol-office-%1-Fld123").arg(tag);
            named = at;
            fill(named);
        } else {
            const bool server = entry == QLatin1String("abandoned");
            named = server ? work.filePath(QStringLiteral("zol-office-%1-Srv123").arg(tag))
                           : work.filePath(QStringLiteral("Docs/.~zol-%1-AbC123").arg(tag));
            fill(named);
            at = temp + QStringLiteral("/zol-%1-%2-Rec123").arg(server ? QStringLiteral("abandoned") : QStringLiteral("saving"), tag);
            if (entry == QLatin1String("link")) {
                const QString own = work.filePath(QStringLiteral("own-record"));
                plant(own, named.toUtf8());
                QVERIFY(QFile::link(own, at));
            } else {
                plant(at, named.toUtf8());
            }
        }
        auto drop = qScopeGuard([&] {
            QFile::remove(at);
            QDir(at).removeRecursively();
        });
        if (entry != QLatin1String("link"))
            QCOMPARE(::chmod(QFile::encodeName(at).constData(), mode_t(mode)), 0);
        if (otherOwner)
            QCOMPARE(::chown(QFile::encodeName(at).constData(), kOtherUser, gid_t(-1)), 0);

        lo::sweepLeftovers();

        const bool entryThere = QFileInfo::exists(at) || QFileInfo(at).isSymLink();
        QCOMPARE(entryThere, !swept);
        QCOMPARE(QFileInfo::exists(named), !swept);
        if (!swept)
            QVERIFY(QFileInfo::exists(named + QStringLiteral("/kept.txt")));
    }

    // The user's own entries go as before, whatever lies around them: a
    // link inside a folder of ours goes without what it leads to, and a
    // temporary folder reached through a link is swept where it leads.
    void ownEntriesGoNoLinkFollowed()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString userFolder = work.filePath(QStringLiteral("Projects"));
        fill(userFolder);
        const QByteArray temp = qgetenv("TMPDIR");
        const QString viaLink = work.filePath(QStringLiteral("temp-link"));
        QVERIFY(QFile::link(lo::tempFolderPath(), viaLink));
        qputenv("TMPDIR", QFile::encodeName(viaLink));
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", temp); });
        const QString ours = lo::tempFolderPath() + QStringLiteral("/zol-office-999997-1-Lnk123");
        QVERIFY(QDir().mkpath(ours + QStringLiteral("/inner")));
        QVERIFY(QFile::link(userFolder, ours + QStringLiteral("/inner/to-projects")));
        QVERIFY(QFile::link(userFolder + QStringLiteral("/kept.txt"), ours + QStringLiteral("/to-kept")));
        const QString besides = work.filePath(QStringLiteral("Docs/.~zol-999997-1-LnK456"));
        fill(besides);
        const QString record = lo::tempFolderPath() + QStringLiteral("/zol-saving-999997-1-LnR789");
        plant(record, besides.toUtf8());
        QCOMPARE(::chmod(QFile::encodeName(record).constData(), 0600), 0);

        lo::sweepLeftovers();

        QVERIFY(!QFileInfo::exists(ours) && !QFileInfo(ours).isSymLink());
        QVERIFY(!QFileInfo::exists(record));
        QVERIFY(!QFileInfo::exists(besides));
        QVERIFY(QFileInfo::exists(userFolder + QStringLiteral("/kept.txt")));
        QVERIFY(QFileInfo(viaLink).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TstLoSweep)
#include "tst_lo_sweep.moc"
