// The About form: its rows from the machine (the server row as the installed
// server names itself), the link against the other cells, what the link opens
// with and without the maker's web address, and its fit to its content and to
// the work area.
#include "FormsTestEnv.h"
#include "MachineKeys.h"
#include "ServerInfo.h"
#include "Shell.h"
#include "StdDlg.h"
#include "UF_About.h"
#include "zyGrid.h"
#include "zyOCP.h"
#include "zyXL.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// initTestCase installs this as the shell, so every open the form makes ends up here: the file is
// recorded, and result is returned as the opener's answer.
struct RecordingShell : platform::IShell {
    QStringList opened;
    // init resets this before every test; noOpenerForTheSiteIsReported sets kShellNoOpener to make
    // the open fail at once.
    int result = 42;
    // A QPointer becomes null when its object is destroyed, so failLate calls the failure callback
    // only while the form's context still exists.
    QPointer<QObject> context;
    platform::OpenFailed failed;
    int open(const QString& file, const QString&, const QString&, int, QObject* ctx,
             platform::OpenFailed onFailure) override
    {
        // Every call is appended, so a test can count the opens and check their order.
        opened << file;
        context = ctx;
        failed = std::move(onFailure);
        return result;
    }
    // The last opener, started, fails now.
    void failLate()
    {
        // Both the context and the callback must be present; otherwise nothing is reported.
        if (context && failed)
            failed(platform::OpenerFailure::NoProgram);
    }
};

// Answers every message and notes whether the About form was on screen then.
struct WatchingPrompter : StdDlg::IPrompter {
    // initTestCase sets this to the About form; formVisible records, for each message, whether
    // that form was on screen.
    QWidget* form = nullptr;
    QStringList ids;
    QList<QStringList> lines;
    QList<bool> formVisible;
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        ids << r.msgId;
        lines << r.lines;
        formVisible << (form && form->isVisible());
        // Every message is answered with Close.
        return {StdDlg::mrClose, false};
    }
};

// The press and release are sent straight to the widget with sendEvent, so they are handled before
// click returns; the press carries LeftButton as held, the release NoButton.
void click(QWidget* w, const QPoint& at)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// CellRect is in grid coordinates; GridToClient turns it into viewport coordinates, and the centre
// of that rectangle is the point clicked.
QPoint cellCentre(TzyGrid* g, int col, int row)
{
    return g->GridToClient(g->CellRect(col, row)).toQRect().center();
}

} // namespace

class TestAboutForm : public QObject {
    Q_OBJECT
    platform::MachineKeyTable keys;
    RecordingShell shell;
    WatchingPrompter prompter;
    std::unique_ptr<TUF_About> about;

    // Values are in column 1; the captions are gutter text and are read with getGutterCellText.
    QString value(int row) const { return about->Grid()->getCells(1, row); }

    // The form wholly on the work area, and its value column filling the grid.
    void verifyFitted(const QRect& wa)
    {
        // frameGeometry includes the window frame, so the check is on the form's outer rectangle.
        const QRect outer = about->frameGeometry();
        QVERIFY2(wa.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y())
                                                     .arg(outer.width()).arg(outer.height())));
        TzyGrid* g = about->Grid();
        // The value column fills what the gutter and 4 pixels leave: a grid 400 wide with a 120
        // gutter gives 276.
        QCOMPARE(g->getColWidths(1), g->width() - g->GutterWidth() - 4);
        // bottom() is height - 1, so the button panel ends on the form's last pixel row.
        QCOMPARE(about->ButtonPanel()->geometry().bottom(), about->height() - 1);
        // The Close button ends 8 pixels inside the panel: with a panel 300 wide, right() is 291.
        QCOMPARE(about->CloseButton()->geometry().right(), about->ButtonPanel()->width() - 8 - 1);
    }

private slots:
    void initTestCase()
    {
        // XL and OCP are created before the form because the sources that init sets call them.
        FormsTestEnv::Init();
        platform::setMachineKeys(&keys);
        platform::setShell(&shell);
        StdDlg::setPrompter(&prompter);
        XL = std::make_unique<TzyXL>();
        OCP = std::make_unique<TzyOCP>();
        about = std::make_unique<TUF_About>();
        prompter.form = about.get();
    }

    void cleanupTestCase()
    {
        // The form is destroyed first, while the hooks are still installed; the hooks are then
        // removed in reverse order.
        about.reset();
        StdDlg::setPrompter(nullptr);
        platform::setShell(nullptr);
        platform::setMachineKeys(nullptr);
    }

    void init()
    {
        keys.clear();
        shell.opened.clear();
        shell.result = 42;
        prompter.ids.clear();
        prompter.lines.clear();
        // Every test starts with this address; withoutWebAddressTheLinksOpenTheUserManual clears
        // it.
        TUF_About::SetWebAddress(QStringLiteral("https://kelvane.test/"));
        prompter.formVisible.clear();
        // The work area and the sources are restored here because several tests change them.
        platform::setWorkArea(FormsTestEnv::kWorkArea);
        about->SetSources({[] { return XL->GetXLVersionName(); }, [] { return OCP->GetProductName(); }});
    }

    void rowsWithoutSpreadsheetServer()
    {
        about->Refresh();
        TzyGrid* g = about->Grid();
        QCOMPARE(g->RowCount(), 6);
        QCOMPARE(g->ColCount(), 1);
        // Captions are padded with one space on each side, as the values are.
        const QStringList captions{" Application ", " Version ", " Spreadsheet Server ", " File Format Add-on ",
                                   " Legal Notice ", " Website "};
        for (int r = 1; r <= 6; ++r)
            QCOMPARE(g->getGutterCellText(r), captions[r - 1]);
        QCOMPARE(value(1), QStringLiteral(" Tarvo ZOL Lumo: Curvewright "));
        QCOMPARE(value(2), QLatin1Char(' ') + AD->getVersion() + QLatin1Char(' '));
        // With no keys set, the server row reads Not Installed.
        QCOMPARE(value(3), QStringLiteral(" Not Installed "));
        QCOMPARE(value(4), QStringLiteral(" None needed: *.xls and *.xlsx files open directly "));
        QVERIFY(value(5).contains(QStringLiteral("Kelvane")));
        QCOMPARE(value(6), QStringLiteral(" https://kelvane.test/ "));
        QCOMPARE(about->windowTitle(), QStringLiteral(" Tarvo ZOL Lumo: About "));
        // Only the site is drawn as a link.
        for (int r = 1; r <= 6; ++r) {
            // getCellURL is compared with a bool: only the website row is a link, and only that
            // row is underlined.
            QCOMPARE(g->getCellURL(1, r), r == about->WebsiteRow());
            QCOMPARE(g->getCellFontUnderline(1, r), r == about->WebsiteRow());
        }
        QCOMPARE(g->getCellFontColor(1, 6), QColor(0, 0, 255));
        // Refresh alone raises no message.
        QVERIFY(prompter.ids.isEmpty());
    }

    void rowsFollowTheMachineAtEveryOpening()
    {
        about->Refresh();
        QCOMPARE(value(3), QStringLiteral(" Not Installed "));
        // Keys are set after the first Refresh; the second Refresh shows the new values, so
        // nothing read earlier is kept.
        keys.set(platform::RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(),
                 QStringLiteral("Excel.Application.11"));
        keys.set(platform::RootKey::ClassesRoot,
                 QStringLiteral("Installer\\Products\\00002109020090400000000000F01FEC"),
                 QStringLiteral("ProductName"), QStringLiteral("Compatibility Pack for the 2007 Office system"));
        about->Refresh();
        QVERIFY(value(3) != QStringLiteral(" Not Installed "));
        QVERIFY2(value(3).startsWith(QStringLiteral(" LibreOffice")), qPrintable(value(3)));
        QCOMPARE(value(4), QStringLiteral(" Compatibility Pack for the 2007 Office system "));
    }

    // With the machine as it is, the server row reads what the installed
    // server prints of itself: "LibreOffice 7.4.7.2 40(Build:2)" gives
    // "LibreOffice 7.4.7.2".
    void serverRowIsWhatTheInstalledServerSaysOfItself()
    {
        // The machine keys are removed only for this one Refresh, so the form reads the real
        // machine; the test's keys are put back before anything can fail.
        platform::setMachineKeys(nullptr);
        about->Refresh();
        const QString shown = value(3);
        platform::setMachineKeys(&keys);

        QTemporaryDir home; // the server may write a profile: never the user's
        QVERIFY(home.isValid());
        QProcess server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and both XDG folders point into the temporary folder, so nothing is written under
        // the user's own settings.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        server.setProcessEnvironment(env);
        server.start(platform::sofficePath(),
                     {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(home.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--version")});
        // The wait is at most 120000 ms, two minutes.
        QVERIFY2(server.waitForFinished(120000), qPrintable(platform::sofficePath()));
        // simplified collapses runs of whitespace, so splitting on one space gives the words in
        // order; only the first two are compared, each padded by one space.
        const QStringList said = QString::fromLocal8Bit(server.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        QVERIFY2(said.size() >= 2, qPrintable(said.join(QLatin1Char(' '))));
        QCOMPARE(shown, QLatin1Char(' ') + said[0] + QLatin1Char(' ') + said[1] + QLatin1Char(' '));
    }

    // A reader's own message comes before the form is on screen, never
    // while it activates.
    void messagesOnlyBeforeTheFormShows()
    {
        keys.set(platform::RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(),
                 QStringLiteral("!error"));
        // The single-shot timer fires only once Execute's event loop is running, so the click
        // closes the form that Execute showed.
        QTimer::singleShot(0, about.get(), [this] { about->CloseButton()->click(); });
        // Execute returns 11, the same value escapeAndCloseBoxGiveClose expects for Escape and for
        // the close box.
        QCOMPARE(about->Execute(), 11);
        QVERIFY(!prompter.ids.isEmpty());
        QVERIFY(prompter.ids.contains(QStringLiteral("XL002")));
        // A message was shown, but never while the form was on screen.
        QVERIFY(!prompter.formVisible.contains(true));
    }

    void longValueWidensUpToTheWorkArea()
    {
        about->Refresh();
        const int normalWidth = about->width();

        // The name is "Compatibility Pack " followed by 60 W characters.
        const QString longName = QStringLiteral("Compatibility Pack ") + QString(60, QLatin1Char('W'));
        about->SetSources({{}, [longName] { return longName; }});
        about->Refresh();
        QVERIFY(about->width() > normalWidth);
        // The column must be at least as wide as the padded text.
        QVERIFY(about->Grid()->getColWidths(1)
                >= about->Grid()->CalcTextWidth(QLatin1Char(' ') + longName + QLatin1Char(' '), 1, 4));
        verifyFitted(FormsTestEnv::kWorkArea);

        // 400 W characters are wider than the work area, so the frame width stops at the work
        // area's width.
        const QString tooLong = QString(400, QLatin1Char('W'));
        about->SetSources({{}, [tooLong] { return tooLong; }});
        about->Refresh();
        QCOMPARE(about->frameGeometry().width(), FormsTestEnv::kWorkArea.width());
        verifyFitted(FormsTestEnv::kWorkArea);
    }

    void fitsASmallWorkArea()
    {
        // At 320 x 120 the minimum client height is above 120, so the frame's height is cut to
        // 120.
        const QRect small(40, 30, 320, 120);
        platform::setWorkArea(small);
        about->Refresh();
        QVERIFY(about->MinClientSize().height() > small.height());
        QCOMPARE(about->frameGeometry().height(), small.height());
        verifyFitted(small);

        platform::setWorkArea(FormsTestEnv::kWorkArea);
        // Once the work area is back, CentreOnScreen restores the minimum size and centres the
        // form to within 1 pixel.
        about->CentreOnScreen();
        QCOMPARE(about->size(), about->MinClientSize());
        const QRect outer = about->frameGeometry();
        QVERIFY(qAbs(outer.center().x() - FormsTestEnv::kWorkArea.center().x()) <= 1);
        QVERIFY(qAbs(outer.center().y() - FormsTestEnv::kWorkArea.center().y()) <= 1);
    }

    // Opened for a main form on two monitors, it stands on the monitor the
    // placement rule gives the main form: fitted there from another
    // monitor, and centred there (Options is placed by the same code).
    void takesItsOwnersMonitorByTheRule()
    {
        FormsTestEnv::OwnerAcrossMonitors owner;
        // The form is placed 300 pixels inside the tall monitor; Refresh and CentreOnScreen both
        // put it on the low monitor.
        about->move(owner.tall.topLeft() + QPoint(300, 300));
        about->Refresh();
        verifyFitted(owner.low);
        about->CentreOnScreen();
        verifyFitted(owner.low);
        QVERIFY(qAbs(about->frameGeometry().center().x() - owner.low.center().x()) <= 1);
    }

    void onlyTheSiteAndTheLogoOpenTheSite()
    {
        about->Refresh();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        TzyGrid* g = about->Grid();
        // Every value cell except the website one, and every caption, is clicked; none of these
        // opens anything.
        for (int r = 1; r <= 6; ++r) {
            if (r != about->WebsiteRow())
                click(g->viewport(), cellCentre(g, 1, r));
            click(g->viewport(), QPoint(g->GutterWidth() / 2, cellCentre(g, 1, r).y())); // the caption
        }
        QVERIFY(shell.opened.isEmpty());

        // Clicking the website cell opens exactly that address once.
        click(g->viewport(), cellCentre(g, 1, about->WebsiteRow()));
        QCOMPARE(shell.opened, QStringList{QStringLiteral("https://kelvane.test/")});

        // The logo gives a second open, of WebAddress().
        click(about->Logo(), about->Logo()->rect().center());
        QCOMPARE(shell.opened.size(), 2);
        QCOMPARE(shell.opened.last(), TUF_About::WebAddress());
        about->CloseButton()->click();
        QVERIFY(!about->isVisible());
    }

    // A build without the maker's web address shows and opens the program's
    // own User Manual, never some placeholder site.
    void withoutWebAddressTheLinksOpenTheUserManual()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An empty file with the manual's file name is made in the temporary folder, and
        // AD->UserManualFile points to it until the end of the test.
        const QString manual = dir.filePath(AD->UserManualFileName);
        QFile f(manual);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString before = AD->UserManualFile;
        AD->UserManualFile = manual;
        TUF_About::SetWebAddress(QString());

        about->Refresh();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QCOMPARE(value(about->WebsiteRow()), QStringLiteral(" Tarvo ZOL Lumo User Manual "));
        QCOMPARE(about->Logo()->toolTip(), QStringLiteral("Open the Tarvo ZOL Lumo User Manual."));
        TzyGrid* g = about->Grid();
        click(g->viewport(), cellCentre(g, 1, about->WebsiteRow()));
        click(about->Logo(), about->Logo()->rect().center());
        // The cell and the logo both open the manual's path.
        QCOMPARE(shell.opened, (QStringList{manual, manual}));
        QVERIFY(prompter.ids.isEmpty());
        about->CloseButton()->click();
        AD->UserManualFile = before;
    }

    // The site not opened: the user is told, the address named, whether
    // the opener is missing or fails after it started, with the advice to
    // install a web browser (and xdg-utils only when xdg-open is missing).
    void noOpenerForTheSiteIsReported_data()
    {
        // late picks when the open fails; cause holds the lines expected after the address.
        QTest::addColumn<bool>("late");
        QTest::addColumn<QStringList>("cause");
        const QString browser =
            QStringLiteral("Please ensure a web browser is installed, such as the Debian package firefox-esr.");
        QTest::newRow("no xdg-open") << false
                                     << QStringList{QStringLiteral("The desktop's opener, xdg-open, was not found."),
                                                    QString(),
                                                    QStringLiteral("Please install the Debian package xdg-utils."),
                                                    QString(), browser};
        QTest::newRow("no program, after it started")
            << true << QStringList{QStringLiteral("No program to open it was found."), QString(), browser};
    }
    void noOpenerForTheSiteIsReported()
    {
        QFETCH(bool, late);
        QFETCH(QStringList, cause);
        // When late, the open first reports the started result, and failLate reports the failure
        // afterwards; otherwise kShellNoOpener makes the open fail at once.
        shell.result = late ? 42 : platform::kShellNoOpener;
        about->Refresh();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        click(about->Logo(), about->Logo()->rect().center());
        QCOMPARE(shell.opened, QStringList{QStringLiteral("https://kelvane.test/")});
        if (late) {
            // No message may appear before the late failure is reported.
            QVERIFY(prompter.lines.isEmpty());
            shell.failLate();
        }
        QCOMPARE(prompter.lines.size(), 1);
        // The message is: a heading, a blank line, the address, a blank line, then the cause lines
        // of the row.
        QCOMPARE(prompter.lines[0], (QStringList{QStringLiteral("Unable to open the following Website."), QString(),
                                                 QStringLiteral("https://kelvane.test/"), QString()}
                                     + cause));
        about->CloseButton()->click();
    }

    void escapeAndCloseBoxGiveClose()
    {
        about->Refresh();
        // Escape is sent as a key click, and close() stands for the close box; both give 11.
        QTimer::singleShot(0, about.get(), [this] { QTest::keyClick(about.get(), Qt::Key_Escape); });
        QCOMPARE(about->Execute(), 11);
        QTimer::singleShot(0, about.get(), [this] { about->close(); });
        QCOMPARE(about->Execute(), 11);
    }

    void logo()
    {
        about->Refresh();
        QVERIFY(!about->Logo()->pixmap().isNull());
        // The panel must be at least 4 pixels taller than the logo.
        QVERIFY(about->ButtonPanel()->height() >= about->Logo()->height() + 4);
        QCOMPARE(about->Logo()->toolTip(), QStringLiteral("Open the Kelvane Website."));
    }
};

QTEST_MAIN(TestAboutForm)
#include "tst_about_form.moc"
