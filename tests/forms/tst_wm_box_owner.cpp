// A message box, and the progress form of a run, raised while the user works
// in another program, under a real window manager (a private Xvfb display
// with openbox, or with metacity where built so). Each belongs to a form of
// the program that is on the screen, never to the toolkit's hidden window;
// minimised (by a program's request, and by the frame's own button where the
// manager offers one), it comes back on top with the focus when the user
// picks the main form in a taskbar; the run's Cancel stays in reach and ends
// the run. Every window of the program carries the program's icon.
#include "FakeRunEnv.h"
#include "OptionsAboutForms.h"
#include "ServiceForms.h"
#include "Startup.h"
#include "StdDlg.h"
#include "UF_About.h"
#include "UF_Main.h"
#include "UF_MainProcess.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"
#include "WmDisplay.h"
#include "WmWindows.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <sys/prctl.h>

namespace {

constexpr int kWait = 30000;

// A click as a hand gives it, to whatever is on top at that point.
void click(QPoint p)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    XTestFakeMotionEvent(d, -1, p.x(), p.y(), CurrentTime);
    XSync(d, False);
    QTest::qWait(100);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    QTest::qWait(60);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
}

// How the user minimises a box.
enum class Minimise { ByRequest, ByFrameButton };

} // namespace

Q_DECLARE_METATYPE(Minimise)

class TestWmBoxOwner : public QObject {
    Q_OBJECT
    WmWindows x;
    std::unique_ptr<FakeRunEnv::Fixture> m_env;
    std::shared_ptr<FakeOffice> m_office;
    std::unique_ptr<TUF_Main> m_main;
    QTemporaryDir m_tmp;
    // Another program the user works in: a window of a client of its own.
    QProcess m_other;
    WId m_otherWindow = 0;
    // Why a case cannot run here, found while its box was open.
    const char* m_skip = nullptr;

    static void dieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }

    // The user turns to the other program: it has the focus and the program
    // has no active window.
    void workInOtherProgram()
    {
        x.activate(m_otherWindow);
        QTRY_VERIFY_WITH_TIMEOUT(x.active() == m_otherWindow && !QApplication::activeWindow(), kWait);
    }

    // A window the manager has taken in and shows, and the program has been
    // told is on the screen, so has drawn it: what a user sees. Until then
    // the program's own request to activate the form it has just shown is
    // still to go to the manager, which would bring back a form minimised
    // meanwhile.
    bool shown(QWidget* w) const
    {
        const WId id = w->winId();
        return w->isVisible() && w->windowHandle()->isExposed() && x.viewable(id) && !x.iconic(id)
               && x.frame(id).height() > x.client(id).height();
    }

    QString state(QWidget* w) const
    {
        const WId id = w->winId();
        return QStringLiteral("window 0x%1: viewable %2, iconic %3, owner 0x%4 (viewable %5); topmost 0x%6, "
                              "active 0x%7; main form 0x%8 (viewable %9, iconic %10)")
            .arg(id, 0, 16)
            .arg(x.viewable(id))
            .arg(x.iconic(id))
            .arg(x.transientFor(id), 0, 16)
            .arg(x.viewable(x.transientFor(id)))
            .arg(x.topmost(), 0, 16)
            .arg(x.active(), 0, 16)
            .arg(m_main->winId(), 0, 16)
            .arg(x.viewable(m_main->winId()))
            .arg(x.iconic(m_main->winId()));
    }

    // The frame's minimise button: in openbox's title bar (its default
    // layout), the first of the buttons grouped at the right end, found by
    // their ink against the bar.
    QPoint minimiseButton(QWidget* w) const
    {
        const QRect f = x.frame(w->winId());
        const int bar = x.client(w->winId()).top() - f.top();
        const QImage img = QGuiApplication::primaryScreen()
                               ->grabWindow(0, f.x(), f.y(), f.width(), bar)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        const QRgb background = img.pixel(img.width() / 2, 2);
        auto inked = [&](int col) {
            for (int y = bar / 4; y < bar - bar / 4; ++y) {
                const QRgb p = img.pixel(col, y);
                if (std::abs(qGray(p) - qGray(background)) > 40)
                    return true;
            }
            return false;
        };
        // Leftwards from the right border until a gap wider than between
        // two buttons.
        int first = -1;
        for (int col = img.width() - 3, gap = 0; col > 0 && gap < bar; --col) {
            if (inked(col))
                first = col, gap = 0;
            else
                ++gap;
        }
        if (first < 0)
            return {};
        int last = first;
        while (last + 1 < img.width() && inked(last + 1))
            ++last;
        return QPoint(f.x() + (first + last) / 2, f.y() + bar / 2);
    }

    // The box is owned by a form of the program on the screen; minimised,
    // it comes back on top with the focus once the user picks the main form
    // in a taskbar, and the main form with it.
    void minimiseAndBringBack(QWidget* box, Minimise how)
    {
        const WId id = box->winId();
        QTRY_VERIFY2_WITH_TIMEOUT(shown(box), qPrintable(state(box)), kWait);
        QVERIFY2(x.transientFor(id) == m_main->winId() && x.viewable(m_main->winId()), qPrintable(state(box)));

        if (how == Minimise::ByFrameButton) {
            if (!x.has(id, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE")) {
                m_skip = "the window manager offers no minimise on the box";
                return;
            }
            click(minimiseButton(box));
        } else {
            x.iconify(id);
        }
        // Never the box alone, leaving the main form on the screen blocked.
        QTRY_VERIFY2_WITH_TIMEOUT(!x.viewable(id) && x.iconic(m_main->winId()), qPrintable(state(box)), kWait);
        // The user picks the main form in a taskbar.
        x.activate(m_main->winId());
        auto inFront = [&] {
            return shown(box) && x.viewable(m_main->winId()) && !x.iconic(m_main->winId()) && x.topmost() == id
                   && x.active() == id && QApplication::activeWindow() == box;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inFront(), qPrintable(state(box)), kWait);

        // A click on the main form, which cannot be used meanwhile, leaves
        // the box in front with the focus.
        workInOtherProgram();
        const QRect boxFrame = x.frame(id);
        const QRect mainArea = x.client(m_main->winId());
        QPoint spot;
        for (const QPoint p : {mainArea.topLeft() + QPoint(40, 80), mainArea.bottomLeft() + QPoint(40, -40),
                               mainArea.topRight() + QPoint(-40, 80)})
            if (!boxFrame.contains(p))
                spot = p;
        QVERIFY2(!spot.isNull(), "the box covers the main form");
        click(spot);
        QTRY_VERIFY2_WITH_TIMEOUT(inFront(), qPrintable(state(box)), kWait);
    }

    // The short report of the Data Source Map's task field descriptions.
    static void showShortReport()
    {
        StdDlg::ShowClose(StdDlg::Information, QStringLiteral("MF006"), {Utils::Format(UIT(1044), {9})}, 952);
    }

    static void minimiseWays()
    {
        QTest::addColumn<Minimise>("how");
        QTest::newRow("by a program's request") << Minimise::ByRequest;
        QTest::newRow("by the frame's button") << Minimise::ByFrameButton;
    }

    void define(const QString& dsf, const QString& of)
    {
        FakeRunEnv::Define(dsf, of, 200);
        m_main->LoadPage(m_main->CurrentPage);
        UP->SetPromptOnProcess(false);
    }

    // Does `work`, and runs `check` once the standard dialog shows during
    // it, then closes the dialog with its right button; the dialog's message
    // id, or an empty text when none showed.
    QString whenBoxShows(const std::function<void()>& work, const std::function<void()>& check)
    {
        QString shownId;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!UF_StdDlg->isVisible())
                return;
            watch.stop();
            shownId = UF_StdDlg->MsgIdLabel()->text().trimmed();
            check();
            UF_StdDlg->done(UF_StdDlg->ButtonModalResult(2));
        });
        watch.start();
        work();
        return shownId;
    }

private slots:
    void initTestCase()
    {
        // As the program sets itself up before any window shows.
        Startup::SetIdentity();
        m_env = std::make_unique<FakeRunEnv::Fixture>();
        m_office = FakeRunEnv::FreshOffice();
        MakeFakeSchedule(m_office->addWorkbook("/data/tasks.xlsx").addSheet("Tasks"), 3000, 300);
        Process = std::make_unique<TzyProcess>();
        ServiceForms::CreateServiceForms();

        TzyWM& wm = WMs->getItems(wmMain);
        wm.SetLeft(20);
        wm.SetTop(20);
        wm.SetWidth(700);
        wm.SetHeight(500);
        m_main = std::make_unique<TUF_Main>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

        m_other.setChildProcessModifier(dieWithParent);
        m_other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("otherprogram"),
                                                   QStringLiteral("-geometry"), QStringLiteral("+300+300"),
                                                   QStringLiteral("Another program")});
        QVERIFY2(m_other.waitForStarted(kWait), "xmessage (x11-utils) does not start");
        QTRY_VERIFY_WITH_TIMEOUT((m_otherWindow = x.byInstance("otherprogram")) != 0, kWait);
        // The manager gives the new program's window the focus once it has
        // mapped it: on a busy machine that came after a case had turned
        // to the program's form, and took the focus from it.
        QTRY_VERIFY_WITH_TIMEOUT(x.viewable(m_otherWindow) && x.active() == m_otherWindow, kWait);
    }
    void cleanupTestCase()
    {
        m_other.terminate();
        m_other.waitForFinished(kWait);
        if (m_main) {
            UP->SetPromptOnExit(false);
            m_main->close();
            m_main.reset();
        }
        ServiceForms::FreeServiceForms();
        m_env.reset();
    }
    void init()
    {
        m_skip = nullptr;
        m_main->showNormal();
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        // The manager has taken the request in as well: on a busy machine
        // it may otherwise come after the user turned to the other program,
        // and take the focus back from it.
        QTRY_VERIFY_WITH_TIMEOUT(x.active() == m_main->winId(), kWait);
    }

    // A message box raised while the user works in another program.
    void boxRaisedBehindTheUsersBack_data() { minimiseWays(); }
    void boxRaisedBehindTheUsersBack()
    {
        QFETCH(Minimise, how);
        workInOtherProgram();
        QVERIFY(!QTest::currentTestFailed());
        bool checked = false;
        const QString id = whenBoxShows(showShortReport, [&] {
            minimiseAndBringBack(UF_StdDlg, how);
            checked = true;
        });
        if (m_skip)
            QSKIP(m_skip);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(id, QStringLiteral("MF006"));
        QVERIFY(checked);
    }

    // The progress form of a run started while the user works in another
    // program: minimised and brought back, its Cancel ends the run, and the
    // cancel's message box belongs to the main form too.
    void runsProgressFormBehindTheUsersBack_data() { minimiseWays(); }
    void runsProgressFormBehindTheUsersBack()
    {
        QFETCH(Minimise, how);
        const QString of = m_tmp.path() + QStringLiteral("/out.xlsx");
        define(QStringLiteral("/data/tasks.xlsx"), of);
        workInOtherProgram();
        QVERIFY(!QTest::currentTestFailed());

        bool cancelClicked = false;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (!UF_Progress->isVisible() || UF_Progress->CurrentStep() < 1)
                return;
            tick.stop();
            minimiseAndBringBack(UF_Progress, how);
            if (QTest::currentTestFailed() || m_skip) {
                UF_Progress->SetCancelled(true);
                return;
            }
            QPushButton* cancel = UF_Progress->CancelButton();
            click(cancel->mapToGlobal(cancel->rect().center()));
            QTRY_VERIFY_WITH_TIMEOUT(UF_Progress->Cancelled(), kWait);
            cancelClicked = true;
        });
        PassingChecks steps(*m_main);
        ProcessCommand::Outcome outcome = ProcessCommand::Outcome::Declined;
        tick.start();
        const QString boxId = whenBoxShows([&] { outcome = ProcessCommand::XferData(steps); }, [&] {
            const WId box = UF_StdDlg->winId();
            QTRY_VERIFY2_WITH_TIMEOUT(shown(UF_StdDlg), qPrintable(state(UF_StdDlg)), kWait);
            QVERIFY2(x.transientFor(box) == m_main->winId(), qPrintable(state(UF_StdDlg)));
        });
        tick.stop();
        if (m_skip)
            QSKIP(m_skip);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(cancelClicked);
        QCOMPARE(outcome, ProcessCommand::Outcome::RunFailed);
        QCOMPARE(boxId, QStringLiteral("UP001"));
        QVERIFY(!UF_Progress->isVisible());
        QVERIFY(m_main->isEnabled());
        QVERIFY(!m_office->running);
        QVERIFY(!QFile::exists(of));
    }

    // Every window of the program carries the program's icon, as the main
    // form does: a message box, the progress form and a dialog.
    void everyWindowCarriesTheIcon()
    {
        const QList<uint32_t> icon = x.words(m_main->winId(), "_NET_WM_ICON", 1 << 20);
        QVERIFY2(icon.size() > 2, "the main form has no icon");
        auto carries = [&](QWidget* w) {
            const QList<uint32_t> own = x.words(w->winId(), "_NET_WM_ICON", 1 << 20);
            return own == icon;
        };
        whenBoxShows(showShortReport, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(shown(UF_StdDlg), kWait);
            QVERIFY2(carries(UF_StdDlg), "the message box");
        });
        QVERIFY(!QTest::currentTestFailed());

        UF_Progress->ResetProgress();
        UF_Progress->SetTotalSteps(3);
        UF_Progress->Show();
        UF_Progress->AddStep(UIT(381)); // it comes on the screen with its first step
        QTRY_VERIFY_WITH_TIMEOUT(shown(UF_Progress), kWait);
        const bool progress = carries(UF_Progress);
        UF_Progress->Close();
        QVERIFY2(progress, "the progress form");

        TUF_About* about = OptionsAboutForms::CreateAboutForm();
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(shown(about), kWait);
            QVERIFY2(carries(about), "the About form");
            about->reject();
        });
        about->Execute();
        OptionsAboutForms::FreeAboutForm();
    }
};

WM_TEST_MAIN_UNDER(TestWmBoxOwner, 1280, 1024, kManager)
#include "tst_wm_box_owner.moc"
