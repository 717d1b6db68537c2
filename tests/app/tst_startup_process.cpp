// The program's start-up between real processes: a failing step, the
// release order at exit, a second start while idle or during the splash, a
// start that cannot make its lock, and a lock left by a killed instance.
#include "StoreWrites.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <unistd.h>

namespace {

class Probe {
public:
    // `env`: "NAME=value" sets a variable, a bare "NAME" removes it.
    explicit Probe(const QString& instanceName, const QStringList& env = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ZOLL_INSTANCE_NAME"), instanceName);
        for (const QString& kv : env) {
            if (kv.contains(QLatin1Char('=')))
                e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
            else
                e.remove(kv);
        }
        m_process.setProcessEnvironment(e);
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe"));
    }
    ~Probe() { killHard(); }
    void start(const QStringList& args = {})
    {
        m_process.setArguments(args);
        m_process.start();
        QVERIFY(m_process.waitForStarted(10000));
    }
    bool waitFor(const QString& line, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (lines().contains(line))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return lines().contains(line);
            m_process.waitForReadyRead(50);
        }
        return false;
    }
    // The exit code, or -1 when it did not end normally in time.
    int finish(int ms = 60000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void send(const QByteArray& text) { m_process.write(text); }
    int stop()
    {
        m_process.closeWriteChannel();
        return finish();
    }
    void killHard()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QStringList lines()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList prefixed(const QString& prefix)
    {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        return out;
    }
    QStringList boxLines()
    {
        QStringList out;
        for (const QString& l : prefixed(QStringLiteral("BOX|")))
            if (!l.isEmpty())
                out << l;
        return out;
    }

private:
    QProcess m_process;
    QString m_out;
};

QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
}

// The values the probe printed after its end (STORED lines) as the file on
// the disk holds them, and as the program held them.
void compareStored(const QStringList& held)
{
    QCOMPARE(held.size(), 4);
    const QSettings file(storeFile(), QSettings::IniFormat);
    for (const QString& line : held) {
        const QStringList f = line.split(QLatin1Char('|'));
        QString key = f[0];
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QCOMPARE(file.value(key + QLatin1Char('/') + f[1]).toString(),
                 QStringLiteral("dword:%1").arg(quint32(f[2].toInt()), 8, 16, QLatin1Char('0')));
    }
}

// The first lines of the box of a load that failed, of a refused write, and
// of the end's box when what the user set is not on the disk: the file as
// the program finds it.
QString unreadLine()
{
    return QStringLiteral(" Unable to read from the settings file %1. ").arg(storeFile());
}
QString refusedLine()
{
    return QStringLiteral(" Unable to write to the settings file %1. ").arg(storeFile());
}
QString notSavedLine()
{
    return QStringLiteral(" The changes to the preferences were not saved in the settings file %1. ").arg(storeFile());
}

const QStringList kFormsFreed = {"UF_Summary", "UF_StdDlg", "UF_Progress", "UF_Options", "UF_CfgErr", "UF_BrowseWS", "UF_BrowseVal", "UF_BrowseFld", "UF_About", "UF_Main"};
const QStringList kGlobalsFreed = {"RHs_CD", "RHs_PS", "RFs_CD", "RFs_PS", "Process", "DV", "DF",
                                   "SDs",    "WMs",    "UP",     "OCP",    "XL",      "AD", "UILs"};

} // namespace

class TestStartupProcess : public QObject {
    Q_OBJECT
private slots:
    void failingStepIsFatal_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("failText");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QStringList>("freed");
        QTest::newRow("1 texts") << 1 << "  Unable to initialise User Interface Language.  "
                                 << " Details: Start-up step 1 failed on request. " << QStringList();
        QTest::newRow("2 application data") << 2 << " Unable to initialise Application Data. "
                                            << " Details: Start-up step 2 failed on request. " << QStringList{"UILs"};
        QTest::newRow("6 preferences") << 6 << " Unable to initialise User Preferences. "
                                       << " Details: Start-up step 6 failed on request. "
                                       << QStringList{"UF_Splash", "DV", "OCP", "XL", "AD", "UILs"};
        QTest::newRow("12 report fields") << 12 << " Unable to initialise Report Fields. "
                                          << " Details: Start-up step 12 failed on request. "
                                          << (QStringList{"UF_Splash"} + kGlobalsFreed.mid(0, 2) + kGlobalsFreed.mid(4));
    }
    void failingStepIsFatal()
    {
        QFETCH(int, step);
        QFETCH(QString, failText);
        QFETCH(QString, details);
        QFETCH(QStringList, freed);
        const QString name = QStringLiteral("startup_fatal_%1").arg(step);
        Probe probe(name);
        probe.start({QStringLiteral("--fail"), QString::number(step), QStringLiteral("--splash"), QStringLiteral("0")});
        QCOMPARE(probe.finish(), 1);
        QCOMPARE(probe.boxLines(), QStringList({"Tarvo ZOL Lumo: An error has occurred.", failText, details,
                                                " This is a fatal error. Unable to continue. "}));
        QCOMPARE(probe.prefixed(QStringLiteral("FREED|")), freed);
        // No later step ran, no form was made.
        QCOMPARE(probe.prefixed(QStringLiteral("STEP|")).size(), step);
        QVERIFY(!probe.lines().contains(QStringLiteral("READY")));

        // Nothing was left behind: the next start is the only instance.
        Probe next(name);
        next.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(next.waitFor(QStringLiteral("READY")));
        QCOMPARE(next.stop(), 0);
    }

    void exitFreesFormsThenGlobalsInOrder()
    {
        Probe probe(QStringLiteral("startup_exit"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        QCOMPARE(probe.prefixed(QStringLiteral("STEP|")).size(), 12);
        QCOMPARE(probe.stop(), 0);
        QCOMPARE(probe.prefixed(QStringLiteral("FREED|")), QStringList{"UF_Splash"} + kFormsFreed + kGlobalsFreed);
    }

    // A start and its exit write the preferences file a few times (the end
    // of start-up, the exit's prompt and the main form's place), not once a
    // value: on a fresh configuration, and again once it is there.
    void startAndExitWriteThePreferencesAFewTimes()
    {
        const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
        QFile::remove(store);
        for (const char* round : {"fresh", "again"}) {
            StoreWrites rewrites(store);
            QVERIFY(rewrites.ok());
            Probe probe(QStringLiteral("startup_writes"));
            probe.start({QStringLiteral("--splash"), QStringLiteral("0")});
            QVERIFY(probe.waitFor(QStringLiteral("READY")));
            const int atStart = rewrites.count();
            QCOMPARE(probe.stop(), 0);
            const int inAll = rewrites.count();
            qInfo("%s: %d rewrites at start, %d in all", round, atStart, inAll);
            QVERIFY(QFileInfo::exists(store));
            QVERIFY2(atStart <= 1 && inAll <= 3, round);
        }
    }

    // On a disk whose every sync takes 1 s, File > Exit just after the start
    // (the start's write under way, the exit's to come): the program ends
    // once its last write is on the disk, and the file read back after the
    // end holds what the program held at its end, the main form's new place
    // among it.
    void exitEndsOnceTheLastWriteIsOnTheDisk()
    {
        const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
        QFile::remove(store);
        Probe probe(QStringLiteral("startup_slow_disk"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0"), QStringLiteral("--slow-sync"), QStringLiteral("1000")});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        probe.send("exit\n");
        QCOMPARE(probe.finish(), 0);
        const QStringList held = probe.prefixed(QStringLiteral("STORED|"));
        QCOMPARE(held.size(), 4);
        const QSettings file(store, QSettings::IniFormat);
        for (const QString& line : held) {
            const QStringList f = line.split(QLatin1Char('|'));
            QString key = f[0];
            key.replace(QLatin1Char('\\'), QLatin1Char('/'));
            QCOMPARE(file.value(key + QLatin1Char('/') + f[1]).toString(),
                     QStringLiteral("dword:%1").arg(quint32(f[2].toInt()), 8, 16, QLatin1Char('0')));
        }
    }

    // A disk slower than the end's bound (each sync a minute): the program
    // ends once the bound (20 s) is over, not when the disk is done, and the
    // file it had stays whole.
    void exitWaitsForTheLastWriteAtMostItsBound()
    {
        const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
        QFile::remove(store);
        {
            Probe first(QStringLiteral("startup_stuck_disk"));
            first.start({QStringLiteral("--splash"), QStringLiteral("0")});
            QVERIFY(first.waitFor(QStringLiteral("READY")));
            QCOMPARE(first.stop(), 0);
        }
        QFile before(store);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray had = before.readAll();
        before.close();

        Probe probe(QStringLiteral("startup_stuck_disk"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0"), QStringLiteral("--slow-sync"), QStringLiteral("60000")});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        QElapsedTimer ending;
        ending.start();
        probe.send("exit\n");
        QCOMPARE(probe.finish(50000), 0);
        qInfo("ended %lld ms after File > Exit", ending.elapsed());
        QVERIFY(ending.elapsed() >= 19000);
        QFile after(store);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), had);
        // The user hears that the changes are lost, and why, before the end.
        const QStringList boxes = probe.boxLines();
        QCOMPARE(boxes.count(notSavedLine()), 1);
        QCOMPARE(boxes.mid(boxes.indexOf(notSavedLine())),
                 QStringList({notSavedLine(), " Details: The settings file did not answer in time. "}));
    }

    // A store the disk refuses every write (a file stands where its folder
    // goes): the start's refusal is told in the usual box while the program
    // runs; ten occasions after it (an Options Close each) try again
    // without a box, for the same reason; at the end one box says the
    // changes were not saved.
    void refusalIsToldOnceAndTheEndSaysNotSaved()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Kelvane");
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto unblock = qScopeGuard([&] { QFile::remove(folder); });
        const QString details = QStringLiteral(" Details: Unable to create the key store folder: %1. ")
                                    .arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        Probe probe(QStringLiteral("startup_refused"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        QTRY_VERIFY_WITH_TIMEOUT(probe.boxLines().contains(refusedLine()), 30000);
        for (int n = 1; n <= 10; ++n) {
            probe.send("save\n");
            QTRY_COMPARE_WITH_TIMEOUT(int(probe.lines().count(QStringLiteral("SAVED"))), n, 30000);
        }
        probe.send("exit\n");
        QCOMPARE(probe.finish(), 0);
        const QStringList boxes = probe.boxLines();
        QCOMPARE(boxes.count(refusedLine()), 1);
        QCOMPARE(boxes.count(notSavedLine()), 1);
        QCOMPARE(boxes.count(details), 2);
        QCOMPARE(boxes.mid(boxes.indexOf(notSavedLine())), QStringList({notSavedLine(), details}));
    }

    // A full disk at a start whose write brings something new (a value
    // missing from the file): the write is refused and told. The disk then
    // takes writes again and the program ends with nothing changed since
    // (the main form closed where it stood before, the exit's prompt
    // answered as it stands): the file holds what the program held.
    void refusedStartIsWrittenByTheEnd()
    {
        QFile::remove(storeFile());
        const QString hintPause = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause");
        {
            Probe before(QStringLiteral("startup_full_disk"));
            before.start({QStringLiteral("--splash"), QStringLiteral("0")});
            QVERIFY(before.waitFor(QStringLiteral("READY")));
            QCOMPARE(before.stop(), 0);
            QSettings file(storeFile(), QSettings::IniFormat);
            QVERIFY(file.contains(hintPause));
            file.remove(hintPause);
        }
        const QString details = QStringLiteral(" Details: Unable to write the key store: %1. ")
                                    .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
        Probe probe(QStringLiteral("startup_full_disk"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0"), QStringLiteral("--refuse"),
                     QString::number(ENOSPC)});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        QTRY_VERIFY_WITH_TIMEOUT(probe.boxLines().contains(refusedLine()), 30000);
        // Occasions while the disk is full try again without a box.
        for (int n = 1; n <= 3; ++n) {
            probe.send("save\n");
            QTRY_COMPARE_WITH_TIMEOUT(int(probe.lines().count(QStringLiteral("SAVED"))), n, 30000);
        }
        QVERIFY(!QSettings(storeFile(), QSettings::IniFormat).contains(hintPause));
        probe.send("disk-ok\n");
        QVERIFY(probe.waitFor(QStringLiteral("DISK-OK")));
        QCOMPARE(probe.stop(), 0);
        QCOMPARE(QSettings(storeFile(), QSettings::IniFormat).value(hintPause).toString(),
                 QStringLiteral("dword:000001f4"));
        compareStored(probe.prefixed(QStringLiteral("STORED|")));
        QCOMPARE(probe.boxLines().count(refusedLine()), 1);
        QCOMPARE(probe.boxLines().count(notSavedLine()), 0);
        QCOMPARE(probe.boxLines().count(details), 1);
    }

    // A settings file the user cannot read (mode 000, or another user's
    // after a start under sudo; root, whom the mode does not stop, meets the
    // refusal of refuse_reads.cpp): the start tells it in one box, the
    // load's, with the system's reason and what follows (the defaults, no
    // change saved to the file until it can be read). The start's own
    // write-back is refused in silence, and a run that changes nothing ends
    // without another box; a change the user makes is refused, told once,
    // and the end says it was not saved. The file stays as it was, byte for
    // byte, its inode and mode alike. Readable again, the next start reads
    // it as usual.
    void unreadableSettingsAreToldAndNeverWrittenOver()
    {
        QFile::remove(storeFile());
        {
            Probe first(QStringLiteral("startup_unreadable"));
            first.start({QStringLiteral("--splash"), QStringLiteral("0")});
            QVERIFY(first.waitFor(QStringLiteral("READY")));
            QCOMPARE(first.stop(), 0);
        }
        const QString hintPause = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause");
        QSettings(storeFile(), QSettings::IniFormat).setValue(hintPause, QStringLiteral("dword:000003e8"));
        QFile before(storeFile());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray had = before.readAll();
        before.close();
        QVERIFY(had.contains("dword:000003e8"));
        const QByteArray path = QFile::encodeName(storeFile());
        QCOMPARE(::chmod(path.constData(), 0), 0);
        const auto readable = qScopeGuard([&] { ::chmod(path.constData(), 0600); });
        struct stat was;
        QCOMPARE(::stat(path.constData(), &was), 0);
        const QString reason =
            QStringLiteral("Unable to read the key store: %1.").arg(QString::fromLocal8Bit(std::strerror(EACCES)));
        const QStringList loadBox = {unreadLine(), " Please ensure the file and its folder can be read. ",
                                     " Details: " + reason
                                         + " The program goes on with its defaults, and will not save changes to the"
                                           " file until it can be read. "};
        const QString details = " Details: " + reason + " Changes are not saved to the file until it can be read. ";
        const QStringList unreadable = {QStringLiteral("--splash"), QStringLiteral("0"), QStringLiteral("--refuse-read"),
                                        QString::number(EACCES)};
        const auto unchanged = [&] {
            struct stat is;
            QCOMPARE(::stat(path.constData(), &is), 0);
            QCOMPARE(is.st_ino, was.st_ino);
            QCOMPARE(is.st_mode, was.st_mode);
            QCOMPARE(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
            QCOMPARE(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
        };

        {
            // Nothing changed (an Options Close as it stands, the main form
            // closed where it stood): the load's box alone.
            Probe probe(QStringLiteral("startup_unreadable"));
            probe.start(unreadable);
            QVERIFY(probe.waitFor(QStringLiteral("READY")));
            probe.send("save\n");
            QVERIFY(probe.waitFor(QStringLiteral("SAVED")));
            QCOMPARE(probe.stop(), 0);
            QCOMPARE(probe.boxLines(), loadBox + QStringList{"Do you wish to exit Tarvo ZOL Lumo?"});
            unchanged();
        }

        Probe probe(QStringLiteral("startup_unreadable"));
        probe.start(unreadable);
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        // The start's telling would have come before the answer to this.
        probe.send("save\n");
        QVERIFY(probe.waitFor(QStringLiteral("SAVED")));
        QCOMPARE(probe.boxLines(), loadBox);
        probe.send("change\n");
        QTRY_COMPARE_WITH_TIMEOUT(int(probe.lines().count(QStringLiteral("SAVED"))), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(probe.boxLines().contains(refusedLine()), 30000);
        probe.send("exit\n");
        QCOMPARE(probe.finish(), 0);
        const QStringList boxes = probe.boxLines();
        QCOMPARE(boxes.mid(0, 3), loadBox);
        QCOMPARE(boxes.count(unreadLine()), 1);
        QCOMPARE(boxes.count(refusedLine()), 1);
        QCOMPARE(boxes.count(notSavedLine()), 1);
        QCOMPARE(boxes.count(details), 2);
        QCOMPARE(boxes.mid(boxes.indexOf(refusedLine()), 3),
                 QStringList({refusedLine(), " Please ensure the file and its folder can be written. ", details}));
        QCOMPARE(boxes.mid(boxes.indexOf(notSavedLine())), QStringList({notSavedLine(), details}));
        unchanged();
        QCOMPARE(::chmod(path.constData(), 0600), 0);
        QFile after(storeFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), had);

        Probe next(QStringLiteral("startup_unreadable"));
        next.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(next.waitFor(QStringLiteral("READY")));
        QCOMPARE(next.stop(), 0);
        QCOMPARE(next.boxLines().filter(QStringLiteral("settings file")), QStringList());
        QCOMPARE(QSettings(storeFile(), QSettings::IniFormat).value(hintPause).toString(),
                 QStringLiteral("dword:000003e8"));
    }

    // A write cut short at an earlier end (the end's bound, a kill, a power
    // cut) left its temporary file beside the preferences, marked: the next
    // start removes such leftovers, and nothing unmarked beside them, a
    // user's copy named by a date or a word included.
    void startRemovesTheStoresLeftovers()
    {
        const QString folder = QFileInfo(storeFile()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const QStringList leftovers = {"Tarvo ZOL Lumo.ini.~a1B2c3", "Tarvo ZOL Lumo.ini.~abcdef",
                                       "Tarvo ZOL Lumo.ini.~ZZZZZZ"};
        const QStringList foreign = {"Tarvo ZOL Lumo.ini.Backup", "Tarvo ZOL Lumo.ini.250101",
                                     "Tarvo ZOL Lumo.ini.OLD123", "Tarvo ZOL Lumo.ini.2024ok",
                                     "Tarvo ZOL Lumo.ini.copy01", "Tarvo ZOL Lumo.ini.BACKUP",
                                     "Tarvo ZOL Lumo.ini.ZZZZZZ", "Tarvo ZOL Lumo.ini.a1B2c3",
                                     "Tarvo ZOL Lumo.ini.bak", "Tarvo ZOL Lumo.ini.mine", "Tarvo ZOL Lumo.ini.backup",
                                     "Tarvo ZOL Lumo.ini.~a1B2c", "Tarvo ZOL Lumo.ini.~a1B2c3d",
                                     "Tarvo ZOL Lumo.ini.~a1-2c3", "Tarvo ZOL Lumo.ini~", "tarvo zol lumo.ini.~a1B2c3",
                                     "Other.ini.~a1B2c3"};
        for (const QString& name : leftovers + foreign) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\n");
        }
        // A folder of a leftover's name is no file of the store's.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Tarvo ZOL Lumo.ini.~Dir123")));
        Probe probe(QStringLiteral("startup_leftovers"));
        probe.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(probe.waitFor(QStringLiteral("READY")));
        for (const QString& name : leftovers)
            QVERIFY2(!QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        for (const QString& name : foreign)
            QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(QFileInfo(folder + QStringLiteral("/Tarvo ZOL Lumo.ini.~Dir123")).isDir());
        QVERIFY(QFileInfo::exists(storeFile()));
        QCOMPARE(probe.stop(), 0);
        for (const QString& name : foreign)
            QFile::remove(folder + QLatin1Char('/') + name);
        QDir(folder).rmdir(QStringLiteral("Tarvo ZOL Lumo.ini.~Dir123"));
    }

    // Two instances at once, as two sessions of the user's run them (each
    // its own lock): a start's sweep leaves the other's write under way
    // alone, its fresh file held in its sync, and that write then lands; a
    // marked leftover no writer holds still goes.
    void startLeavesAnotherInstancesWriteAlone()
    {
        const QString folder = QFileInfo(storeFile()).absolutePath();
        const QStringList marked = {QStringLiteral("Tarvo ZOL Lumo.ini.~*")};
        const auto fresh = [&] { return QDir(folder).entryList(marked, QDir::Files | QDir::Hidden); };
        const QString hintPause = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause");
        Probe first(QStringLiteral("startup_two_sessions_1"));
        first.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(first.waitFor(QStringLiteral("READY")));
        // The start's own writes landed; the next is held in its sync.
        QTRY_VERIFY_WITH_TIMEOUT(fresh().isEmpty(), 30000);
        first.send("hold-sync\n");
        QVERIFY(first.waitFor(QStringLiteral("HELD")));
        first.send("change\n");
        QVERIFY(first.waitFor(QStringLiteral("SAVED")));
        QTRY_VERIFY_WITH_TIMEOUT(!fresh().isEmpty(), 30000);
        const QStringList writing = fresh();
        const QString unheld = folder + QStringLiteral("/Tarvo ZOL Lumo.ini.~Unh3ld");
        {
            QFile f(unheld);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\n");
        }

        Probe second(QStringLiteral("startup_two_sessions_2"));
        second.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(second.waitFor(QStringLiteral("READY")));
        for (const QString& name : writing)
            QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(!QFileInfo::exists(unheld));
        QCOMPARE(second.stop(), 0);

        first.send("release-sync\n");
        QVERIFY(first.waitFor(QStringLiteral("RELEASED")));
        QTRY_COMPARE_WITH_TIMEOUT(QSettings(storeFile(), QSettings::IniFormat).value(hintPause).toString(),
                                  QStringLiteral("dword:000005dc"), 30000);
        QCOMPARE(first.stop(), 0);
        QCOMPARE(first.boxLines().filter(QStringLiteral("settings file")), QStringList());
        QCOMPARE(second.boxLines().filter(QStringLiteral("settings file")), QStringList());
    }

    void secondStartWhileIdleActivatesTheFirst()
    {
        Probe first(QStringLiteral("startup_idle"));
        first.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(first.waitFor(QStringLiteral("READY")));
        Probe second(QStringLiteral("startup_idle"));
        second.start();
        QCOMPARE(second.finish(), 0);
        // Answered 121543: no busy box, no splash, no step.
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QCOMPARE(first.stop(), 0);
    }

    void secondStartDuringTheSplashIsAnsweredBusy()
    {
        Probe first(QStringLiteral("startup_splash"));
        first.start({QStringLiteral("--splash"), QStringLiteral("60000")});
        QVERIFY(first.waitFor(QStringLiteral("STEP|12")));
        Probe second(QStringLiteral("startup_splash"));
        second.start();
        QCOMPARE(second.finish(), 0);
        QCOMPARE(second.boxLines(), QStringList({" Tarvo ZOL Lumo is already running, but is busy. ",
                                                 " Please try again later. "}));
        QVERIFY(second.lines().contains(QStringLiteral("OTHER")));
        QVERIFY(!first.lines().contains(QStringLiteral("READY")));
    }

    // A start whose lock cannot be made where it must lie (no session
    // runtime folder, the private one open to others) says why once its
    // texts are loaded, before the splash, and runs.
    void startWithoutItsLockSaysWhyAndRuns()
    {
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QString own = shared.filePath(QStringLiteral("zol-runtime-%1").arg(::geteuid()));
        QVERIFY(QDir().mkdir(own));
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                               | QFile::ExeOther));
        Probe probe(QStringLiteral("startup_unguarded"),
                    {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("ZOL_SHARED_TMP=") + shared.path()});
        probe.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY2(probe.waitFor(QStringLiteral("READY")), qPrintable(probe.lines().join(QLatin1Char('\n'))));
        const QStringList box = probe.boxLines();
        QCOMPARE(box.size(), 4);
        QCOMPARE(box.first(), QStringLiteral(" Unable to keep Tarvo ZOL Lumo to one instance: its lock cannot be made "
                                             "in the folder %1. ").arg(own));
        QVERIFY2(box[1].startsWith(QStringLiteral(" The folder is open to other users (owner ")), qPrintable(box[1]));
        const QStringList lines = probe.lines();
        const qsizetype boxAt = lines.indexOf(QStringLiteral("BOX|") + box.first());
        QVERIFY(lines.indexOf(QStringLiteral("STEP|1")) < boxAt && boxAt < lines.indexOf(QStringLiteral("STEP|2")));
        QCOMPARE(probe.stop(), 0);
        QVERIFY(QDir(own).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    void lockOfAKilledInstanceDoesNotBlock()
    {
        Probe first(QStringLiteral("startup_stale"));
        first.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(first.waitFor(QStringLiteral("READY")));
        first.killHard();
        Probe next(QStringLiteral("startup_stale"));
        next.start({QStringLiteral("--splash"), QStringLiteral("0")});
        QVERIFY(next.waitFor(QStringLiteral("READY")));
        QCOMPARE(next.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartupProcess)
#include "tst_startup_process.moc"
