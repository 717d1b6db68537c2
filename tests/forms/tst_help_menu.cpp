// The Help menu's documents: an existing one goes to the shell with its
// folder, a missing one gives its own message naming the full path, and one
// the desktop does not open says so under the same message, naming the file
// and the cause, at once or when the desktop's opener fails, however late.
// While the opener has not answered, the busy pointer shows, bounded.
#include "HelpDocs.h"
#include "Shell.h"
#include "StandInOpener.h"
#include "StdDlg.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {
struct RecordingShell : platform::IShell {
    QStringList files, folders;
    int open(const QString& file, const QString&, const QString& folder, int, QObject*, platform::OpenFailed) override
    {
        files << file;
        folders << folder;
        return 42;
    }
};

struct RecordingPrompter : StdDlg::IPrompter {
    QList<StdDlg::Request> requests;
    QList<bool> busyPointer; // whether the busy pointer showed at each request
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        busyPointer << (QGuiApplication::overrideCursor() != nullptr);
        return {StdDlg::mrClose, false};
    }
};

// A desktop of the test's own for the real xdg-open while this lives: the
// desktop named, and no program known for any kind of file, only the MIME
// database shared, so that files are told apart as on a desktop. gio keeps
// to local files and asks no file service.
class BareDesktop {
public:
    explicit BareDesktop(const QString& desktop)
    {
        QByteArray dataDirs;
        const QByteArray given = qgetenv("XDG_DATA_DIRS");
        const QList<QByteArray> dirs = (given.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : given).split(':');
        for (qsizetype i = 0; i < dirs.size(); ++i) {
            const QString share = m_dir.filePath(QStringLiteral("share-%1").arg(i));
            m_ok = m_ok && QDir().mkpath(share);
            const QString mime = QFile::decodeName(dirs[i]) + QStringLiteral("/mime");
            if (QFileInfo(mime).isDir())
                m_ok = m_ok && QFile::link(mime, share + QStringLiteral("/mime"));
            dataDirs += (dataDirs.isEmpty() ? "" : ":") + QFile::encodeName(share);
        }
        for (const char* folder : {"data-home", "config-home", "config-dirs"})
            m_ok = m_ok && QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
        set("XDG_CURRENT_DESKTOP", desktop.toUtf8());
        set("XDG_DATA_DIRS", dataDirs);
        set("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data-home"))));
        set("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config-home"))));
        set("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("config-dirs"))));
        set("GIO_USE_VFS", "local");
        m_ok = m_ok && m_dir.isValid();
    }
    ~BareDesktop()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    BareDesktop(const BareDesktop&) = delete;
    BareDesktop& operator=(const BareDesktop&) = delete;

    bool isValid() const { return m_ok; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    void set(const char* name, const QByteArray& value)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }

    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
    bool m_ok = true;
};
} // namespace

class TestHelpMenu : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    RecordingShell shell;
    RecordingPrompter prompter;

private slots:
    void initTestCase()
    {
        InitUILs();
        AD = std::make_unique<TzyAD>();
        platform::setShell(&shell);
        StdDlg::setPrompter(&prompter);
        // The documents of a program folder of the test's own.
        const QString app = dir.path() + QLatin1Char('/');
        AD->TutorialFile = app + QStringLiteral("Tutorial/") + AD->TutorialFileName;
        AD->UserManualFile = app + QStringLiteral("User_Manual/") + AD->UserManualFileName;
        AD->WhitePaperFile = app + QStringLiteral("White_Paper/") + AD->WhitePaperFileName;
    }

    void cleanupTestCase()
    {
        platform::setShell(nullptr);
        StdDlg::setPrompter(nullptr);
    }

    void init()
    {
        shell.files.clear();
        shell.folders.clear();
        prompter.requests.clear();
        prompter.busyPointer.clear();
    }

    void document_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QString>("msgId");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("tutorial") << int(HelpDocs::Tutorial) << QStringLiteral("MF013")
                                  << QStringLiteral("Unable to find the following Tarvo ZOL Lumo Tutorial File.");
        QTest::newRow("user manual") << int(HelpDocs::UserManual) << QStringLiteral("MF012")
                                     << QStringLiteral("Unable to find the following Tarvo ZOL Lumo User Manual File.");
        QTest::newRow("white paper") << int(HelpDocs::WhitePaper) << QStringLiteral("MF011")
                                     << QStringLiteral("Unable to find the following White Paper PDF File.");
    }

    void document()
    {
        QFETCH(int, document);
        QFETCH(QString, msgId);
        QFETCH(QString, firstLine);
        const QString files[] = {AD->getTutorialFile(), AD->getUserManualFile(), AD->getWhitePaperFile()};
        const QString file = files[document];

        // Missing: the message, the path in full, no shell.
        QVERIFY(!HelpDocs::Open(HelpDocs::Document(document), this));
        QCOMPARE(prompter.requests.size(), 1);
        const StdDlg::Request& r = prompter.requests.first();
        QCOMPARE(r.msgId, msgId);
        QCOMPARE(r.level, int(StdDlg::Warning));
        QCOMPARE(r.lines.size(), 7);
        QCOMPARE(r.lines[0], firstLine);
        QCOMPARE(r.lines[2], file);
        QCOMPARE(r.lines[4], QStringLiteral("It may have been deleted, moved, renamed, or is no longer accessible."));
        QCOMPARE(r.lines[6], QStringLiteral("Please re-install Tarvo ZOL Lumo to resolve this issue."));
        QVERIFY(r.buttons[2].visible);
        QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));
        QVERIFY(shell.files.isEmpty());

        // Present: to the shell with its folder, no message.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        prompter.requests.clear();
        QVERIFY(HelpDocs::Open(HelpDocs::Document(document), this));
        QVERIFY(prompter.requests.isEmpty());
        QCOMPARE(shell.files, QStringList{file});
        QCOMPARE(shell.folders, QStringList{QFileInfo(file).absolutePath() + QLatin1Char('/')});
    }

    // The desktop's own opener, a stand-in xdg-open on PATH: it is never
    // waited for. No opener is said at once; one that fails or is killed,
    // however late, says so when it ends, with the cause its exit code
    // gives; one that ends well says nothing. Where no program opened the
    // file, or may not have, the advice names a PDF viewer to install;
    // xdg-utils is named only when xdg-open itself is missing.
    void desktopOpener_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QString>("msgId");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opener"); // the xdg-open script's body; empty: there is none
        QTest::addColumn<bool>("started");   // what Open returns
        QTest::addColumn<QStringList>("cause"); // the lines after the file's; empty: nothing is said
        const std::tuple<HelpDocs::Document, const char*, const char*> docs[] = {
            {HelpDocs::Tutorial, "MF013", "Tutorial"},
            {HelpDocs::UserManual, "MF012", "User Manual"},
            {HelpDocs::WhitePaper, "MF011", "White Paper"}};
        const QString viewer =
            QStringLiteral("Please ensure a PDF viewer is installed, such as the Debian package evince or okular.");
        const QStringList noOpener{QStringLiteral("The desktop's opener, xdg-open, was not found."), QString(),
                                   QStringLiteral("Please install the Debian package xdg-utils."), QString(), viewer};
        const QStringList noProgram{QStringLiteral("No program to open it was found."), QString(), viewer};
        const QStringList noProgramOrFailed{
            QStringLiteral("No program could open it, or the program for it failed."), QString(), viewer};
        const QStringList fileGone{
            QStringLiteral("It may have been deleted, moved, renamed, or is no longer accessible.")};
        const QStringList openerFailed{QStringLiteral("The desktop's opener, xdg-open, failed.")};
        const QString record = QStringLiteral("printf '%s\\n' \"$1\" > \"${0%/*}/opened\"");
        for (const auto& [doc, id, label] : docs) {
            QTest::addRow("%s, no opener", label) << int(doc) << id << label << QString() << false << noOpener;
            // xdg-open's own answer when no program handles the file type.
            QTest::addRow("%s, no program for the type", label)
                << int(doc) << id << label << "exit 3" << true << noProgram;
            // The answer of a desktop's own opener (gio open, exo-open) for the same.
            QTest::addRow("%s, no program or it failed", label)
                << int(doc) << id << label << "exit 4" << true << noProgramOrFailed;
            QTest::addRow("%s, opened", label) << int(doc) << id << label << record << true << QStringList();
        }
        // xdg-open's other exit codes.
        QTest::newRow("a call it did not take")
            << int(HelpDocs::UserManual) << "MF012" << "User Manual" << "exit 1" << true << openerFailed;
        QTest::newRow("the file gone")
            << int(HelpDocs::WhitePaper) << "MF011" << "White Paper" << "exit 2" << true << fileGone;
        QTest::newRow("fails after a while")
            << int(HelpDocs::Tutorial) << "MF013" << "Tutorial" << "sleep 1.5; exit 4" << true << noProgramOrFailed;
        QTest::newRow("killed") << int(HelpDocs::UserManual) << "MF012" << "User Manual" << "sleep 0.3; kill -KILL $$"
                                << true << openerFailed;
        QTest::newRow("opened after a while") << int(HelpDocs::WhitePaper) << "MF011" << "White Paper"
                                              << "sleep 0.3; " + record << true << QStringList();
    }

    void desktopOpener()
    {
        QFETCH(int, document);
        QFETCH(QString, msgId);
        QFETCH(QString, label);
        QFETCH(QString, opener);
        QFETCH(bool, started);
        QFETCH(QStringList, cause);
        const QString file = makeDocument(document);

        StandInOpener standIn(opener, opener.isEmpty()); // none: none on PATH either
        QVERIFY(standIn.isValid());
        QObject window;
        platform::setShell(nullptr);
        const bool result = HelpDocs::Open(HelpDocs::Document(document), &window);
        platform::setShell(&shell);
        QCOMPARE(result, started);
        if (started)
            QVERIFY(prompter.requests.isEmpty()); // the opener's end is never waited for
        QVERIFY(settle());

        if (cause.isEmpty()) {
            QVERIFY(prompter.requests.isEmpty());
            QFile record(standIn.filePath(QStringLiteral("opened")));
            QVERIFY(record.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLocal8Bit(record.readAll()).trimmed(), file);
            return;
        }
        QCOMPARE(prompter.requests.size(), 1);
        const StdDlg::Request& r = prompter.requests.first();
        QCOMPARE(r.msgId, msgId);
        QCOMPARE(r.level, int(StdDlg::Warning));
        QCOMPARE(r.lines,
                 (QStringList{QStringLiteral("Unable to open the following %1.").arg(label), QString(), file, QString()}
                  + cause));
        QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));
    }

    // The workbooks and the About form's link get the same causes, with
    // the advice for their kind.
    void adviceForTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("why");
        QTest::addColumn<QStringList>("cause");
        const QString calc = QStringLiteral(
            "Please ensure a spreadsheet program is installed, such as the Debian package libreoffice-calc.");
        const QString browser =
            QStringLiteral("Please ensure a web browser is installed, such as the Debian package firefox-esr.");
        const QString noOpener = QStringLiteral("The desktop's opener, xdg-open, was not found.");
        const QString xdgUtils = QStringLiteral("Please install the Debian package xdg-utils.");
        const QString noProgram = QStringLiteral("No program to open it was found.");
        const QString noProgramOrFailed = QStringLiteral("No program could open it, or the program for it failed.");
        using K = HelpDocs::FileKind;
        using W = platform::OpenerFailure;
        QTest::newRow("workbook, no opener")
            << int(K::Workbook) << int(W::NoOpener) << QStringList{noOpener, QString(), xdgUtils, QString(), calc};
        QTest::newRow("workbook, no program") << int(K::Workbook) << int(W::NoProgram)
                                              << QStringList{noProgram, QString(), calc};
        QTest::newRow("workbook, no program or it failed")
            << int(K::Workbook) << int(W::NoProgramOrFailed) << QStringList{noProgramOrFailed, QString(), calc};
        QTest::newRow("workbook, opener failed")
            << int(K::Workbook) << int(W::Failed) << QStringList{QStringLiteral("The desktop's opener, xdg-open, failed.")};
        QTest::newRow("link, no opener")
            << int(K::WebPage) << int(W::NoOpener) << QStringList{noOpener, QString(), xdgUtils, QString(), browser};
        QTest::newRow("link, no program or it failed")
            << int(K::WebPage) << int(W::NoProgramOrFailed) << QStringList{noProgramOrFailed, QString(), browser};
    }
    void adviceForTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, why);
        QFETCH(QStringList, cause);
        const QString file = QStringLiteral("/home/ann/Plans/plan.xlsx");
        QCOMPARE(HelpDocs::NotOpenedLines(QStringLiteral("Output File"), file, HelpDocs::FileKind(kind),
                                          platform::OpenerFailure(why)),
                 (QStringList{QStringLiteral("Unable to open the following Output File."), QString(), file, QString()}
                  + cause));
    }

    // While the desktop's opener has not answered (xdg-open may search for
    // seconds before it fails), the program shows the busy pointer; it goes
    // when the opener ends, before a failure is told, or once its bound
    // passed, whichever comes first, and is never left set.
    void busyPointerWhileTheOpenerHasNotAnswered_data()
    {
        QTest::addColumn<QString>("ending"); // what the opener does once the test lets it go
        QTest::addColumn<bool>("bounded");   // the bound passes while the opener still waits
        QTest::addColumn<bool>("told");      // a failure is told
        QTest::newRow("opened") << "exit 0" << false << false;
        QTest::newRow("no program for the type") << "exit 3" << false << true;
        QTest::newRow("no program or it failed") << "exit 4" << false << true;
        QTest::newRow("killed") << "kill -KILL $$" << false << true;
        QTest::newRow("the bound passes, then opened") << "exit 0" << true << false;
        QTest::newRow("the bound passes, then fails") << "exit 3" << true << true;
    }
    void busyPointerWhileTheOpenerHasNotAnswered()
    {
        QFETCH(QString, ending);
        QFETCH(bool, bounded);
        QFETCH(bool, told);
        const QString file = makeDocument(HelpDocs::UserManual);
        StandInOpener standIn(waitingOpener(ending));
        QVERIFY(standIn.isValid());
        // A bound the test passes, or one it never reaches.
        platform::setOpenerWaitShown(bounded ? 300 : 600000);
        const auto restore = qScopeGuard([] { platform::setOpenerWaitShown(0); });
        QObject window;
        platform::setShell(nullptr);
        QVERIFY(HelpDocs::Open(HelpDocs::UserManual, &window));
        platform::setShell(&shell);

        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        if (bounded) {
            QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::overrideCursor(), 30000);
            QCOMPARE(platform::runningOpeners(), 1); // not answered yet
        } else {
            QTest::qWait(100);
            QVERIFY(QGuiApplication::overrideCursor());
        }
        letGo(standIn);
        QVERIFY(settle());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(prompter.requests.size(), told ? 1 : 0);
        // The message comes with the usual pointer.
        QCOMPARE(prompter.busyPointer, told ? QList<bool>{false} : QList<bool>{});
    }

    // Two openers under way: the pointer shows until both answered.
    void busyPointerUntilEveryOpenerAnswered()
    {
        makeDocument(HelpDocs::Tutorial);
        makeDocument(HelpDocs::WhitePaper);
        StandInOpener standIn(QStringLiteral("case \"$1\" in\n"
                                             "  *Tutorial*) exit 3 ;;\n"
                                             "esac\n")
                              + waitingOpener(QStringLiteral("exit 0")));
        QVERIFY(standIn.isValid());
        platform::setOpenerWaitShown(600000);
        const auto restore = qScopeGuard([] { platform::setOpenerWaitShown(0); });
        QObject window;
        platform::setShell(nullptr);
        QVERIFY(HelpDocs::Open(HelpDocs::WhitePaper, &window));
        QVERIFY(HelpDocs::Open(HelpDocs::Tutorial, &window));
        platform::setShell(&shell);
        // The Tutorial's opener fails at once and is told; the White Paper's waits.
        QTRY_COMPARE_WITH_TIMEOUT(prompter.requests.size(), 1, 30000);
        QCOMPARE(platform::runningOpeners(), 1);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        letGo(standIn);
        QVERIFY(settle());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // An opener found but not started (out of processes or memory) is
    // said at once, as an opener that failed.
    void openerNotStarted()
    {
        struct : platform::IShell {
            int open(const QString&, const QString&, const QString&, int, QObject*, platform::OpenFailed) override
            {
                return platform::kShellNotStarted;
            }
        } notStarting;
        const QString file = QStringLiteral("/home/ann/Plans/plan.xlsx");
        platform::setShell(&notStarting);
        const bool opened = HelpDocs::OpenWithDesktop(QString(), QStringLiteral("Output File"), file,
                                                      HelpDocs::FileKind::Workbook, QString(), 957, this);
        platform::setShell(&shell);
        QVERIFY(!opened);
        QCOMPARE(prompter.requests.size(), 1);
        QCOMPARE(prompter.requests.first().lines,
                 (QStringList{QStringLiteral("Unable to open the following Output File."), QString(), file, QString(),
                              QStringLiteral("The desktop's opener, xdg-open, failed.")}));
    }

    // The real xdg-open on a desktop that hands files to its own opener
    // (gio open), where no program is known for any kind of file: it
    // exits 4, and the message says that no program could open the file,
    // or the program failed, with the advice for its kind.
    void realOpenerOnADesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("advice");
        const std::pair<HelpDocs::FileKind, const char*> kinds[] = {
            {HelpDocs::FileKind::PdfDocument,
             "Please ensure a PDF viewer is installed, such as the Debian package evince or okular."},
            {HelpDocs::FileKind::Workbook,
             "Please ensure a spreadsheet program is installed, such as the Debian package libreoffice-calc."},
            {HelpDocs::FileKind::WebPage,
             "Please ensure a web browser is installed, such as the Debian package firefox-esr."}};
        const char* names[] = {"a PDF document", "a workbook", "a web address"};
        // Each of these has xdg-open hand the file to gio open.
        for (const char* desktop : {"GNOME", "X-Cinnamon", "MATE"})
            for (const auto& [kind, advice] : kinds)
                QTest::addRow("%s, %s", desktop, names[int(kind)])
                    << QString::fromLatin1(desktop) << int(kind) << QString::fromLatin1(advice);
    }
    void realOpenerOnADesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(int, kind);
        QFETCH(QString, advice);
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("gio (Debian package libglib2.0-bin) is not installed: xdg-open then opens files itself, "
                  "and says so by its own exit code 3");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(),
                 "xdg-open (Debian package xdg-utils) is not installed");
        BareDesktop bare(desktop);
        QVERIFY(bare.isValid());

        QString file, label;
        QObject window;
        platform::setShell(nullptr);
        switch (HelpDocs::FileKind(kind)) {
        case HelpDocs::FileKind::PdfDocument:
            file = makeDocument(HelpDocs::Tutorial);
            label = QStringLiteral("Tutorial");
            QVERIFY(HelpDocs::Open(HelpDocs::Tutorial, &window));
            break;
        case HelpDocs::FileKind::Workbook: {
            file = bare.filePath(QStringLiteral("plan.xlsx"));
            QFile workbook(file);
            QVERIFY(workbook.open(QIODevice::WriteOnly));
            workbook.close();
            label = QStringLiteral("Output File");
            QVERIFY(HelpDocs::OpenWithDesktop(QString(), label, file, HelpDocs::FileKind::Workbook, QString(), 957,
                                              &window));
            break;
        }
        case HelpDocs::FileKind::WebPage:
            file = QStringLiteral("https://kelvane.test/");
            label = QStringLiteral("Website");
            QVERIFY(HelpDocs::OpenWithDesktop(QString(), label, file, HelpDocs::FileKind::WebPage, QString(), 957,
                                              &window));
            break;
        }
        platform::setShell(&shell);
        QVERIFY(settle());
        QCOMPARE(prompter.requests.size(), 1);
        QCOMPARE(prompter.requests.first().lines,
                 (QStringList{QStringLiteral("Unable to open the following %1.").arg(label), QString(), file, QString(),
                              QStringLiteral("No program could open it, or the program for it failed."), QString(),
                              advice}));
    }

    // A window gone before its opener fails is told nothing.
    void windowGoneBeforeTheOpenerFails()
    {
        const QString file = makeDocument(HelpDocs::Tutorial);
        StandInOpener standIn(QStringLiteral("sleep 0.5; exit 4"));
        QVERIFY(standIn.isValid());
        auto window = std::make_unique<QObject>();
        platform::setShell(nullptr);
        QVERIFY(HelpDocs::Open(HelpDocs::Tutorial, window.get()));
        platform::setShell(&shell);
        window.reset();
        QVERIFY(settle());
        QVERIFY(prompter.requests.isEmpty());
    }

    // Quitting the program leaves a running opener (and the viewer it may be
    // waiting for) running, and quits cleanly.
    void quittingLeavesTheOpenerRunning()
    {
        const QString file = makeDocument(HelpDocs::WhitePaper);
        // Waits for the test's word (30 s at most), then leaves a mark.
        StandInOpener standIn(QStringLiteral("i=0\n"
                                             "while [ ! -e \"${0%/*}/go\" ] && [ $i -lt 600 ]; do\n"
                                             "    sleep 0.05; i=$((i + 1))\n"
                                             "done\n"
                                             ": > \"${0%/*}/survived\""));
        QVERIFY(standIn.isValid());
        QProcess program;
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/shell_open_quit"), {file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(standIn.filePath(QStringLiteral("survived"))));
        QFile go(standIn.filePath(QStringLiteral("go")));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(standIn.filePath(QStringLiteral("survived"))), 30000);
    }

private:
    // An opener's script that waits for the test's word (30 s at most),
    // then ends with `ending`.
    static QString waitingOpener(const QString& ending)
    {
        return QStringLiteral("i=0\n"
                              "while [ ! -e \"${0%/*}/go\" ] && [ $i -lt 600 ]; do\n"
                              "    sleep 0.05; i=$((i + 1))\n"
                              "done\n")
            + ending;
    }
    static void letGo(const StandInOpener& standIn)
    {
        QFile go(standIn.filePath(QStringLiteral("go")));
        if (go.open(QIODevice::WriteOnly))
            go.close();
    }

    // The document's file, made empty where the application data says.
    QString makeDocument(int document)
    {
        const QString files[] = {AD->getTutorialFile(), AD->getUserManualFile(), AD->getWhitePaperFile()};
        const QString file = files[document];
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile doc(file);
        if (doc.open(QIODevice::WriteOnly))
            doc.close();
        return file;
    }

    // Every opener started has ended and what it had to say is said.
    [[nodiscard]] static bool settle()
    {
        if (!QTest::qWaitFor([] { return platform::runningOpeners() == 0; }, 30000))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }
};

QTEST_MAIN(TestHelpMenu)
#include "tst_help_menu.moc"
