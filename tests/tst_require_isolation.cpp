// A test program started outside the suite's isolation (by hand from
// tests/bin, or with one of its folders pointing at the user's own) refuses
// before anything of it runs, names the ctest entry that runs it, and leaves
// the user's files as they were; inside a run of its own it runs. This
// program is its own subject: started again with --rewrite-settings it
// rewrites the settings file, as a test of the preferences does.
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kSettings = QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
const QByteArray kUsersSettings = "[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\nHintPause=1000\n";

// What --rewrite-settings does: the settings file of wherever the program's
// configuration lies, rewritten and made private.
int rewriteSettings()
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + kSettings;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("[Test]\nRewritten=1\n") < 0)
        return 1;
    f.close();
    return ::chmod(QFile::encodeName(file).constData(), 0600) == 0 ? 0 : 1;
}

// Every entry below `root`, hidden ones too, with what would show a change.
QStringList snapshot(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QFile f(path);
        const QByteArray content = it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        out << QStringLiteral("%1 mode %2 size %3 mtime %4.%5 %6")
                   .arg(path)
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_size)
                   .arg(st.st_mtim.tv_sec)
                   .arg(st.st_mtim.tv_nsec)
                   .arg(QString::fromLatin1(content.toHex()));
    }
    out.sort();
    return out;
}

const char* const kFolders[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

} // namespace

class TstRequireIsolation : public QObject {
    Q_OBJECT
private slots:
    void refusedOutsideItsRun_data()
    {
        QTest::addColumn<QString>("outside"); // the variable not the run's own; empty: none
        // What it holds: "user:" the user's folder of it, "run:<path>" a path
        // from the run's folder, "open:<path>" a path in the run's folder for
        // another user, "unset", or the text itself. For a run: "run
        // through a link" the run's folder named through a link, its folders
        // as the kernel names them; "folders through a link" the other way.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why"); // the refusal's reason
        QTest::newRow("started by hand") << "ZOL_TEST_RUN" << "unset" << "ZOL_TEST_RUN unset";
        for (const char* name : kFolders)
            QTest::addRow("%s the user's", name)
                << QString::fromLatin1(name) << "user:" << QString::fromLatin1(name) + " outside ZOL_TEST_RUN";
        QTest::newRow("the settings a step up out of the run")
            << "XDG_CONFIG_HOME" << "run:/xdg_config_home/../../user/.config" << "XDG_CONFIG_HOME outside ZOL_TEST_RUN";
        QTest::newRow("home the run's folder itself") << "HOME" << "run:" << "HOME outside ZOL_TEST_RUN";
        QTest::newRow("the runtime folder unset") << "XDG_RUNTIME_DIR" << "unset" << "XDG_RUNTIME_DIR unset";
        // Without it the program keeps its lock in the shared temporary
        // folder (ZOL_SHARED_TMP), as the probes' tests start it.
        QTest::newRow("the runtime folder unset, the shared one the user's")
            << "XDG_RUNTIME_DIR" << "unset, shared:user" << "XDG_RUNTIME_DIR outside ZOL_TEST_RUN";
        QTest::newRow("the runtime folder unset, the shared one the run's")
            << "" << "unset, shared:run" << "";
        QTest::newRow("home relative") << "HOME" << "home" << "HOME outside ZOL_TEST_RUN";
        QTest::newRow("the run's folder relative") << "ZOL_TEST_RUN" << "run" << "ZOL_TEST_RUN not an absolute folder";
        QTest::newRow("within its run") << "" << "" << "";
        // A session's runtime folder in the folder the run made for another
        // user to pass through, where its sockets' paths are short enough.
        QTest::newRow("the runtime folder in the run's open folder") << "" << "open:session" << "";
        QTest::newRow("the open folder the root")
            << "ZOL_TEST_OPEN_DIR" << "open:/" << "ZOL_TEST_OPEN_DIR not an absolute folder";
        // A TMPDIR under a linked home: the run's folder is named through
        // the link, the folders a test makes in it as the toolkit names them.
        QTest::newRow("within its run, the run through a link") << "" << "run through a link" << "";
        QTest::newRow("within its run, the folders through a link") << "" << "folders through a link" << "";
    }
    void refusedOutsideItsRun()
    {
        QFETCH(QString, outside);
        QFETCH(QString, value);
        QFETCH(QString, why);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString user = base.filePath(QStringLiteral("user"));
        const QString run = base.filePath(QStringLiteral("run"));
        // The user's own folders, with their settings file; the run's.
        const QHash<QString, QString> usersFolder{{"HOME", ""},
                                                  {"XDG_CONFIG_HOME", "/.config"},
                                                  {"XDG_DATA_HOME", "/.local/share"},
                                                  {"XDG_CACHE_HOME", "/.cache"},
                                                  {"XDG_RUNTIME_DIR", "/runtime"},
                                                  {"TMPDIR", "/tmp"}};
        for (const QString& sub : usersFolder)
            QVERIFY(QDir().mkpath(user + sub));
        QVERIFY(QDir().mkpath(user + "/.config/Kelvane"));
        {
            QFile f(user + "/.config" + kSettings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(kUsersSettings), kUsersSettings.size());
        }
        QVERIFY(::chmod(QFile::encodeName(user + "/.config" + kSettings).constData(), 0644) == 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOL_TEST_RUN"), run);
        for (const char* name : kFolders) {
            const QString folder = run + u'/' + QString::fromLatin1(name).toLower();
            QVERIFY(QDir().mkpath(folder));
            env.insert(QString::fromLatin1(name), folder);
        }
        if (outside == u"ZOL_TEST_RUN") {
            // As the user's own shell has them.
            for (const char* name : kFolders)
                env.insert(QString::fromLatin1(name), user + usersFolder.value(QString::fromLatin1(name)));
        }
        const QString runLink = base.filePath(QStringLiteral("run-link"));
        QVERIFY(QFile::link(run, runLink));
        env.remove(QStringLiteral("ZOL_TEST_OPEN_DIR"));
        if (value == u"open:/") {
            env.insert(QStringLiteral("ZOL_TEST_OPEN_DIR"), QStringLiteral("/"));
        } else if (value.startsWith(u"open:")) {
            const QString open = base.filePath(QStringLiteral("open"));
            QVERIFY(QDir().mkpath(open + u'/' + value.mid(5)));
            env.insert(QStringLiteral("ZOL_TEST_OPEN_DIR"), open);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), open + u'/' + value.mid(5));
        } else if (value.startsWith(u"unset, shared:")) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("ZOL_SHARED_TMP"), value.endsWith(u"user") ? user + "/tmp" : run + "/tmpdir");
        } else if (value == u"run through a link") {
            env.insert(QStringLiteral("ZOL_TEST_RUN"), runLink);
        } else if (value == u"folders through a link") {
            for (const char* name : kFolders)
                env.insert(QString::fromLatin1(name), runLink + u'/' + QString::fromLatin1(name).toLower());
        } else if (value == u"unset") {
            env.remove(outside);
        } else if (value == u"user:") {
            env.insert(outside, user + usersFolder.value(outside));
        } else if (value.startsWith(u"run:")) {
            env.insert(outside, run + value.mid(4));
        } else if (!outside.isEmpty()) {
            env.insert(outside, value);
        }
        const QStringList before = snapshot(user);

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rewrite-settings")});
        QVERIFY(program.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        if (outside.isEmpty()) {
            // Within its run it runs: the settings it rewrites are the run's.
            QVERIFY2(program.exitCode() == 0, qPrintable(said));
            QVERIFY(QFile::exists(run + "/xdg_config_home" + kSettings));
        } else {
            QVERIFY2(program.exitCode() != 0, qPrintable(said));
            QVERIFY2(said.startsWith(QStringLiteral("tst_require_isolation: not in a run of the test suite (%1)")
                                         .arg(why)),
                     qPrintable(said));
            const QString build = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../..");
            QVERIFY2(said.contains(QStringLiteral("ctest --test-dir '%1' -R '^tst_require_isolation$'").arg(build)),
                     qPrintable(said));
            QVERIFY(program.readAllStandardOutput().isEmpty());
            QVERIFY(!QFile::exists(run + "/xdg_config_home" + kSettings));
        }
        QCOMPARE(snapshot(user), before);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--rewrite-settings") == 0)
        return rewriteSettings();
    TstRequireIsolation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_require_isolation.moc"
