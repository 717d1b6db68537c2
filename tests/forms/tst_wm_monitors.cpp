// Two monitors side by side, as one X screen split by RandR monitors: the
// primary 1280 x 1024 at the left, 1920 x 1080 right of it (private Xvfb
// displays under openbox, or metacity where built so). The main form left
// on the second monitor comes back there at the next start, to the pixel,
// also closed maximised; a question raised with it there, and the progress
// form, stand on that monitor; a browse dialog opens there under the control
// that opened it, and the Configuration Errors and Project Summary forms,
// with no place of their own yet, open centred there. Once the second
// monitor is gone, every form comes back whole on the first.
//
// Each start is a process of its own over one preferences folder, as the
// program starts. Run with --start STEP... this executable is one such start
// (see oneStart).
#include "FormsTestKit.h"
#include "RF_PS_Consts.h"
#include "ServiceForms.h"
#include "UF_BrowseFld.h"
#include "UF_CfgErr.h"
#include "UF_Main.h"
#include "UF_MainMap.h"
#include "UF_MainProcess.h"
#include "UF_MainTaskFld.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"
#include "UF_Summary.h"
#include "WmDisplay.h"
#include "WmStarts.h"
#include "WmWindows.h"
#include "zyGrid.h"
#include "zyRF.h"
#include "zyRH.h"

#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtMath>
#include <QtTest>

#include <cstdio>
#include <optional>

namespace {

using wmstarts::arg;
using wmstarts::rectArg;
using wmstarts::text;

// The display's scale (ZOL_TEST_XFT_DPI), so one executable runs at
// several; every figure here is the screen's pixels.
qreal scale()
{
    const int dpi = WmDisplay::dpiFromEnvironment();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}
QRect scaled(const QRect& r)
{
    return QRect(r.topLeft() * scale(), r.size() * scale());
}
const QRect kPrimary = scaled(QRect(0, 0, 1280, 1024));
const QRect kSecond = scaled(QRect(1280, 0, 1920, 1080));

// ---- one start: the forms as the X server and the window manager see them --

// The frame as the window manager drew it: the client window's place on the
// root and the thickness the manager published; none until it did.
QRect serverFrame(const QWidget& w, QRect* client = nullptr)
{
    if (!w.isVisible())
        return {};
    QRect inner;
    const std::optional<QRect> frame = WmWindows().framed(w.winId(), &inner);
    if (!frame || *frame == inner) // none, or one of no thickness
        return {};
    if (client)
        *client = inner;
    return *frame;
}

// The toolkit has taken in where the server has the window: its geometry
// is the server's in its own pixels, counted from its monitor's corner.
bool caughtUp(const QWidget& w, const QRect& client)
{
    const QPoint o = w.screen()->geometry().topLeft();
    const qreal f = 1.0 / w.devicePixelRatioF();
    return w.geometry() == QRect((client.topLeft() - o) * f + o, client.size() * f);
}

// The window stands where the server and the manager have it, and has
// stood there a moment: what the manager still had to say has arrived.
bool stillFor(const QWidget& w, QRect& last, QElapsedTimer& still, int ms)
{
    QRect client;
    const QRect now = serverFrame(w, &client);
    if (now != last || !now.isValid() || !caughtUp(w, client)) {
        last = now;
        still.start();
        return false;
    }
    return still.elapsed() >= ms;
}

// What the server and the manager have of a form, on one line: for a start
// that waits in vain, each change is printed with its time.
QString serverState(const QWidget& w, const WmWindows& server)
{
    const WId id = w.winId();
    const QList<uint32_t> state = server.words(id, "WM_STATE", 1);
    const std::optional<QMargins> m = server.extents(id);
    QStringList marks;
    for (const char* mark : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"})
        if (server.has(id, "_NET_WM_STATE", mark))
            marks << QString::fromLatin1(mark).section(QLatin1Char('_'), 4);
    const QWindow* handle = w.windowHandle();
    return QStringLiteral("manager %1 window %2 visible %3 exposed %4 viewable %5 listed %6 WM_STATE %7 "
                          "extents %8 client %9 frame %10 marks %11 geometry %12")
        .arg(server.managed() ? QStringLiteral("holds the screen") : QStringLiteral("none"))
        .arg(id, 0, 16)
        .arg(w.isVisible())
        .arg(handle && handle->isExposed())
        .arg(server.viewable(id))
        .arg(server.words(server.root(), "_NET_CLIENT_LIST", 1024).contains(uint32_t(id)))
        .arg(state.isEmpty() ? QStringLiteral("none") : QString::number(state.first()))
        .arg(m ? QStringLiteral("%1,%2,%3,%4").arg(m->left()).arg(m->right()).arg(m->top()).arg(m->bottom())
               : QStringLiteral("none"))
        .arg(text(server.client(id)), text(server.frame(id)), marks.join(QLatin1Char('+')), text(w.geometry()));
}

bool settles(const QWidget& w, int patience)
{
    QRect last;
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor([&] { return stillFor(w, last, still, 500); }, patience);
}

TzySD& sd() { return SDs->getItems(SDs->ActiveSD()); }

// The main form's Process with the checks before the run passed and a run
// that succeeds: the summary follows.
struct SucceedingRun : TUF_MainProcess {
    explicit SucceedingRun(TUF_Main& form)
        : TUF_MainProcess(form)
    {
        RunProcess = [](int) { return true; };
    }
    int Validate() override { return 0; }
    bool XLMissing() override { return false; }
    bool OCPCancelled(int, const QString&) override { return false; }
};

// One program start: the globals as start-up makes them (the placement
// records read from the preferences folder), the main form created and
// shown, then STEPs one by one, each reported on a line of its own:
//   settle             the frame stays put
//   place=x,y,w,h      the user moves and sizes the frame there
//   maximise|restore   the user maximises or restores it
//   expect=x,y,w,h     the frame comes to stand there, not maximised
//   expect-max=x,y,w,h the form is maximised over that rectangle
//   question           File > Reset asks its question: where the box stands
//   progress           the progress form shows: where it stands
//   browse             the task field browse opens from the map's third row
//                      (Auto Align down): where it stands, and the row
//   browse-free[=x,y,w,h] the same with Auto Align and Auto Size up; the
//                      user moves it there before it closes
//   cfgerr             Process on the definition as it is (its files not
//                      there): where the Configuration Errors form stands
//   summary            a Process that succeeds: where the Project Summary
//                      form stands
// The last two forms are made before the main form shows, as start-up makes
// them.
//   exit               File > Exit; the stored record is reported
// A first step stored=x,y,w,h is the main form's record as a start finds it
// (one window manager takes no move across two monitors from anyone but a
// hand).
int oneStart(int argc, char** argv, const QStringList& steps)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    formskit::FixLook();
    formskit::Globals globals;
    const WmWindows server;
    WMs->Load();
    QStringList todo = steps;
    if (todo.value(0).startsWith(QLatin1String("stored="))) {
        const QRect r = rectArg(todo.takeFirst().section(QLatin1Char('='), 1));
        TzyWM& wm = WMs->getItems(wmMain);
        wm.SetLeft(r.left());
        wm.SetTop(r.top());
        wm.SetWidth(r.width());
        wm.SetHeight(r.height());
        wm.SetWindowSize(0);
    }
    WMs->Validate();
    WMs->SaveAll();
    UP->SetPromptOnExit(false);
    ServiceForms::CreateServiceForms();
    BrowseCommands::CreateBrowseForms();
    sd().SCF.SetDataSourceFile(QStringLiteral("/d/plan.xlsx"));
    TUF_Main form;
    form.LoadPage0();
    if (todo.contains(QLatin1String("cfgerr")) || todo.contains(QLatin1String("summary"))) {
        UP->SetPromptOnProcess(false);
        RHs_PS = std::make_unique<TzyRHs>();
        RFs_PS = std::make_unique<TzyRFs>();
        RF_PS_Consts::LoadRHs(*RHs_PS);
        RF_PS_Consts::LoadRFs(*RFs_PS);
        new TUF_CfgErr(&form);
        new TUF_Summary(&form);
    }
    form.show();
    constexpr int kPatience = 30000;
    auto frame = [&form] { return serverFrame(form); };
    {
        QElapsedTimer since;
        since.start();
        QStringList seen;
        const auto note = [&] {
            const QString now = serverState(form, server);
            if (seen.isEmpty() || !seen.last().endsWith(now))
                seen << QStringLiteral("%1 ms: %2").arg(since.elapsed()).arg(now);
        };
        const auto tell = [&](int code) {
            note();
            std::fprintf(stderr, "start %d: no frame seen\n%s\n", code, qPrintable(seen.join(QLatin1Char('\n'))));
            return code;
        };
        if (!QTest::qWaitFor([&] { note(); return form.windowHandle() && form.windowHandle()->isExposed(); }, kPatience))
            return tell(3);
        if (!QTest::qWaitFor([&] { note(); return frame().isValid(); }, kPatience))
            return tell(4);
    }
    auto report = [](const QString& verb, bool ok, const QRect& r, bool maximised) {
        std::printf("%s %s %s %d\n", qPrintable(verb), ok ? "ok" : "timeout", qPrintable(text(r)), maximised ? 1 : 0);
        std::fflush(stdout);
    };
    for (const QString& step : std::as_const(todo)) {
        const QString verb = step.section(QLatin1Char('='), 0, 0);
        const QRect r = rectArg(step.section(QLatin1Char('='), 1));
        bool ok = true;
        QRect seen;
        if (verb == QLatin1String("settle")) {
            ok = settles(form, kPatience);
        } else if (verb == QLatin1String("place")) {
            server.place(form.winId(), r);
            ok = QTest::qWaitFor([&] { return frame() == r; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("maximise") || verb == QLatin1String("restore")) {
            const bool on = verb == QLatin1String("maximise");
            server.maximise(form.winId(), on);
            ok = QTest::qWaitFor([&] { return form.isMaximized() == on; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("expect")) {
            ok = QTest::qWaitFor([&] { return frame() == r && !form.isMaximized(); }, kPatience);
        } else if (verb == QLatin1String("expect-max")) {
            ok = QTest::qWaitFor([&] { return frame() == r && form.isMaximized(); }, kPatience);
        } else if (verb == QLatin1String("question")) {
            UP->SetPromptOnExit(false);
            QTimer watch;
            watch.setInterval(20);
            QRect last;
            QElapsedTimer still;
            still.start();
            ok = false;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!UF_StdDlg->isVisible() || !stillFor(*UF_StdDlg, last, still, 500))
                    return;
                watch.stop();
                seen = last;
                ok = true;
                UF_StdDlg->done(UF_StdDlg->ButtonModalResult(2));
            });
            watch.start();
            QTimer::singleShot(kPatience, UF_StdDlg, [] {
                if (UF_StdDlg->isVisible())
                    UF_StdDlg->done(UF_StdDlg->ButtonModalResult(2));
            });
            form.MI_File_Reset->trigger();
        } else if (verb == QLatin1String("progress")) {
            UF_Progress->Show();
            UF_Progress->AddStep(UIT(381)); // it comes on the screen with its first step
            QRect last;
            QElapsedTimer still;
            still.start();
            ok = QTest::qWaitFor([&] { return stillFor(*UF_Progress, last, still, 500); }, kPatience);
            seen = last;
            UF_Progress->Close();
            ok = QTest::qWaitFor([&] { return !UF_Progress->isVisible(); }, kPatience) && ok;
        } else if (verb == QLatin1String("browse") || verb == QLatin1String("browse-free")) {
            const bool align = verb == QLatin1String("browse");
            UP->SetAutoAlignBrowseFld(align);
            UP->SetAutoSizeBrowseFld(align);
            QPushButton* button = wmstarts::taskFieldBrowseReady(form);
            if (!QTest::qWaitFor([&] { return button->isVisible(); }, kPatience) || !settles(form, kPatience))
                return 7;
            // In the screen's pixels, as the form converts its own.
            const int rowBottom = wmstarts::belowCellOnScreen(form.Map->SG_DSM, 1, 3) - 1;
            const int anchor = wmstarts::browseAnchorOnScreen(button);
            ok = false;
            QTimer::singleShot(0, [&] {
                QRect last;
                QElapsedTimer still;
                still.start();
                ok = QTest::qWaitFor([&] { return stillFor(*UF_BrowseFld, last, still, 500); }, kPatience);
                seen = last;
                if (ok && r.isValid()) {
                    server.place(UF_BrowseFld->winId(), r);
                    // Sized to the step the toolkit has the manager size it by.
                    const int step = qCeil(UF_BrowseFld->devicePixelRatioF());
                    const auto near = [&](const QRect& f) {
                        return f.topLeft() == r.topLeft() && qAbs(f.width() - r.width()) < step
                            && qAbs(f.height() - r.height()) < step;
                    };
                    ok = QTest::qWaitFor([&] { return near(serverFrame(*UF_BrowseFld)); }, kPatience)
                        && settles(*UF_BrowseFld, kPatience);
                    seen = serverFrame(*UF_BrowseFld);
                }
                UF_BrowseFld->CancelButton()->click();
            });
            button->click();
            std::printf("row %d %d\n", rowBottom, anchor);
        } else if (verb == QLatin1String("cfgerr") || verb == QLatin1String("summary")) {
            const bool summary = verb == QLatin1String("summary");
            TAutoSizeForm* shown = summary ? static_cast<TAutoSizeForm*>(UF_Summary) : UF_CfgErr;
            QPushButton* close = summary ? UF_Summary->BBtn_Close() : UF_CfgErr->BBtn_Close();
            ok = false;
            bool looked = false;
            QTimer::singleShot(0, [&] {
                QRect last;
                QElapsedTimer still;
                still.start();
                ok = QTest::qWaitFor([&] { return shown->isVisible() && stillFor(*shown, last, still, 500); },
                                     kPatience);
                seen = last;
                looked = true;
                close->click();
            });
            if (summary) {
                SucceedingRun run(form);
                ProcessCommand::XferData(run);
            } else {
                form.XferData();
            }
            ok = QTest::qWaitFor([&] { return looked; }, kPatience) && ok;
        } else if (verb == QLatin1String("exit")) {
            ok = wmstarts::exitAndReport(form, kPatience);
            continue;
        } else {
            return 2;
        }
        report(verb, ok, seen.isValid() ? seen : frame(), form.isMaximized());
    }
    MainTaskFld::ResetPageLinks();
    BrowseCommands::FreeBrowseForms();
    ServiceForms::FreeServiceForms();
    return 0;
}

// ---- the starts, seen from the test -----------------------------------------

struct StartReport {
    struct Step {
        bool ok = false;
        QRect frame;
        bool maximised = false;
    };
    QHash<QString, Step> steps; // the last of each verb
    QList<int> record;          // left, top, width, height, window size
    int rowBottom = -1, anchor = -1;
    QString raw;

    bool ok(const QString& verb) const { return steps.contains(verb) && steps[verb].ok; }
    QRect frame(const QString& verb) const { return steps.value(verb).frame; }
    QRect stored() const { return record.size() == 5 ? QRect(record[0], record[1], record[2], record[3]) : QRect(); }
};

class Starts : public wmstarts::Starts {
public:
    using wmstarts::Starts::Starts;

    StartReport run(const QStringList& steps)
    {
        StartReport r;
        if (!runToEnd(steps, r.raw))
            return r;
        for (const QString& line : r.raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (wmstarts::record(f, r.record))
                continue;
            if (f.value(0) == QLatin1String("row") && f.size() == 3) {
                r.rowBottom = f[1].toInt();
                r.anchor = f[2].toInt();
            } else if (f.size() == 7) {
                r.steps[f[0]] = StartReport::Step{f[1] == QLatin1String("ok"),
                                                  QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()),
                                                  f[6] == QLatin1String("1")};
            }
        }
        return r;
    }
};

// The frame the main form has at a first start, moved to `at`.
QRect movedTo(const StartReport& first, QPoint at)
{
    return QRect(at, first.frame(QStringLiteral("settle")).size());
}

// `inner` stands on `area` and its middle lies within `slack` of the area's.
bool centredOn(const QRect& inner, const QRect& area, int slack)
{
    const QPoint d = inner.center() - area.center();
    return area.contains(inner) && qAbs(d.x()) <= slack && qAbs(d.y()) <= slack;
}

} // namespace

class TestWmMonitors : public QObject {
    Q_OBJECT

    std::unique_ptr<WmDisplay> m_display;
    std::unique_ptr<Starts> m_starts;

    // A display of two monitors and a first start's frame.
    StartReport begin()
    {
        m_display = std::make_unique<WmDisplay>(QList<QRect>{kPrimary, kSecond}, kManager,
                                                WmDisplay::dpiFromEnvironment());
        if (!m_display->ok())
            return {};
        m_starts = std::make_unique<Starts>(*m_display);
        return m_starts->run({QStringLiteral("settle"), QStringLiteral("exit")});
    }

private slots:
    void cleanup()
    {
        m_starts.reset();
        m_display.reset();
    }

    // Left on the second monitor, and left straddling both, the main form
    // comes back at the next start where it was left on the second, and
    // whole on the monitor that held most of it.
    void leftOnTheSecondComesBackThere()
    {
        const StartReport first = begin();
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        // A first start centres it on the primary.
        QVERIFY2(centredOn(first.frame(QStringLiteral("settle")), kPrimary, 2 * scale()), qPrintable(first.raw));

        const QRect onSecond = movedTo(first, QPoint(1790, 287) * scale());
        const StartReport left = m_starts->run({QStringLiteral("settle"), arg("place", onSecond), QStringLiteral("exit")});
        QVERIFY2(left.ok(QStringLiteral("place")), qPrintable(left.raw));
        QCOMPARE(left.stored(), onSecond);
        const StartReport back = m_starts->run({arg("expect", onSecond), QStringLiteral("exit")});
        QVERIFY2(back.ok(QStringLiteral("expect")), qPrintable(back.raw));
        QCOMPARE(back.stored(), onSecond);

        const QRect straddling = movedTo(first, QPoint(kSecond.left() - 150 * scale(), 300 * scale()));
        const QRect whole(QPoint(kSecond.left(), straddling.top()), straddling.size());
        const StartReport fitted = m_starts->run({arg("stored", straddling), arg("expect", whole), QStringLiteral("exit")});
        QVERIFY2(fitted.ok(QStringLiteral("expect")), qPrintable(fitted.raw));
        QCOMPARE(fitted.stored(), whole);
    }

    // Closed maximised on the second monitor, the form comes back maximised
    // there, and Restore puts it back where it stood on that monitor.
    void closedMaximisedOnTheSecondComesBackThere()
    {
        const StartReport first = begin();
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QRect onSecond = movedTo(first, QPoint(1790, 287) * scale());
        const StartReport closed = m_starts->run({QStringLiteral("settle"), arg("place", onSecond),
                                                  QStringLiteral("maximise"), QStringLiteral("exit")});
        QVERIFY2(closed.ok(QStringLiteral("maximise")), qPrintable(closed.raw));
        QCOMPARE(closed.frame(QStringLiteral("maximise")), kSecond);
        QCOMPARE(closed.stored(), onSecond);
        QCOMPARE(closed.record.value(4), 1);

        const StartReport again = m_starts->run(
            {arg("expect-max", kSecond), QStringLiteral("restore"), arg("expect", onSecond), QStringLiteral("exit")});
        QVERIFY2(again.ok(QStringLiteral("expect-max")), qPrintable(again.raw));
        QVERIFY2(again.ok(QStringLiteral("expect")), qPrintable(again.raw));
        QCOMPARE(again.stored(), onSecond);
        QCOMPARE(again.record.value(4), 0);
    }

    // With the main form on the second monitor, File > Reset's question and
    // the progress form stand centred on that monitor, and the task field
    // browse opens there under the row it was opened from.
    void dialogsOpenOnTheOwnersMonitor()
    {
        const StartReport first = begin();
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QRect onSecond = movedTo(first, QPoint(1790, 287) * scale());
        const StartReport r = m_starts->run({QStringLiteral("settle"), arg("place", onSecond), QStringLiteral("question"),
                                             QStringLiteral("progress"), QStringLiteral("browse"),
                                             QStringLiteral("exit")});
        QVERIFY2(r.ok(QStringLiteral("question")), qPrintable(r.raw));
        // Centred to within the frame's thickness, which the box learns as
        // it first shows.
        QVERIFY2(centredOn(r.frame(QStringLiteral("question")), kSecond, 40 * scale()), qPrintable(r.raw));
        QVERIFY2(r.ok(QStringLiteral("progress")), qPrintable(r.raw));
        QVERIFY2(centredOn(r.frame(QStringLiteral("progress")), kSecond, 40 * scale()), qPrintable(r.raw));
        QVERIFY2(r.ok(QStringLiteral("browse")), qPrintable(r.raw));
        const QRect browse = r.frame(QStringLiteral("browse"));
        QVERIFY2(kSecond.contains(browse), qPrintable(r.raw));
        QVERIFY2(browse.top() == r.rowBottom + 1, qPrintable(r.raw));
        // Its top-right corner at the anchor, or its left edge on the
        // monitor's where it is wider than the room left of the anchor.
        QVERIFY2(browse.right() + 1 == r.anchor || browse.left() == kSecond.left(), qPrintable(r.raw));
    }

    // With the main form on the second monitor, the Configuration Errors
    // form and the Project Summary, with no place of their own yet (fresh
    // preferences), open on that monitor, not on the primary.
    void formsWithoutAPlaceOpenOnTheOwnersMonitor()
    {
        const StartReport first = begin();
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QRect onSecond = movedTo(first, QPoint(1790, 287) * scale());
        const StartReport r = m_starts->run({QStringLiteral("settle"), arg("place", onSecond),
                                             QStringLiteral("cfgerr"), QStringLiteral("summary"),
                                             QStringLiteral("exit")});
        for (const QString& form : {QStringLiteral("cfgerr"), QStringLiteral("summary")}) {
            QVERIFY2(r.ok(form), qPrintable(form + QLatin1Char(' ') + r.raw));
            // Whole on it; centred there, then fitted by its Auto Size,
            // which keeps the corner where it can.
            QVERIFY2(kSecond.contains(r.frame(form)), qPrintable(form + QLatin1Char(' ') + r.raw));
        }
    }

    // The second monitor unplugged, the main form left there, the one left
    // straddling and a browse dialog left there come back whole on the first.
    void secondRemovedBringsEveryFormToTheFirst()
    {
        const StartReport first = begin();
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QRect onSecond = movedTo(first, QPoint(1790, 287) * scale());
        // The browse dialog moved by the user onto the second monitor.
        const QRect browseOnSecond = scaled(QRect(2500, 600, 600, 420));
        const StartReport left = m_starts->run({QStringLiteral("settle"), arg("place", onSecond),
                                                arg("browse-free", browseOnSecond), QStringLiteral("exit")});
        QVERIFY2(left.ok(QStringLiteral("browse-free")), qPrintable(left.raw));
        const QRect browseLeft = left.frame(QStringLiteral("browse-free"));
        QVERIFY2(kSecond.contains(browseLeft), qPrintable(left.raw));

        QVERIFY(m_display->removeMonitor(1));
        const StartReport back = m_starts->run({QStringLiteral("settle"), QStringLiteral("browse-free"),
                                                QStringLiteral("question"), QStringLiteral("exit")});
        QVERIFY2(back.ok(QStringLiteral("settle")), qPrintable(back.raw));
        const QRect main = back.frame(QStringLiteral("settle"));
        QVERIFY2(kPrimary.contains(main) && main.right() == kPrimary.right() && main.top() == onSecond.top(), qPrintable(back.raw));
        QVERIFY2(back.ok(QStringLiteral("browse-free")), qPrintable(back.raw));
        // Its stored place nearest the primary's right edge, its size kept.
        const QRect browse = back.frame(QStringLiteral("browse-free"));
        QVERIFY2(kPrimary.contains(browse) && browse.right() == kPrimary.right() && browse.size() == browseLeft.size(),
                 qPrintable(back.raw));
        QVERIFY2(back.ok(QStringLiteral("question")), qPrintable(back.raw));
        QVERIFY2(centredOn(back.frame(QStringLiteral("question")), kPrimary, 40 * scale()), qPrintable(back.raw));
    }
};

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--start"))
        return oneStart(1, argv, args.mid(1));
    QCoreApplication app(argc, argv);
    TestWmMonitors tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_monitors.moc"
