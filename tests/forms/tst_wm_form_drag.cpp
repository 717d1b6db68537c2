// The Summary and the Configuration Errors forms maximised on one monitor and
// dragged by their title bar onto the other, as a hand drags (the bar taken
// near its left end or at its middle; a quick drag, or a slow one held
// still before the release; let go in the middle of the monitor or along
// its top edge), under openbox, and slowly under xfwm4. The screen is
// split into RIGHT 1920 x 1080 (the primary, where the forms open) and LEFT
// 2560 x 1440 left of it, each at its own scale. Each form stands on LEFT
// maximised or at its normal logical size, never filling it unmaximised;
// its record is there; its next opening is there too, maximised or normal,
// never at the maximised size; a restore gives its normal logical size
// whole. openbox sizes such a window before it moves its frame, and reports
// no move: the record was left on the first monitor (seen on a busy machine).
//
// Each row is a program start of its own (the test's executable run with
// --start) over fresh preferences, as the program opens these forms: owned
// by the main form, made once and shown modal each time.
#include "FormsTestKit.h"
#include "ProcessFormsEnv.h"
#include "ServiceForms.h"
#include "SummarySample.h"
#include "UF_CfgErr.h"
#include "UF_Main.h"
#include "UF_Summary.h"
#include "WmDisplay.h"
#include "WmStarts.h"
#include "WmHand.h"
#include "WmWindows.h"

#include <QLayout>
#include <QScreen>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <optional>

namespace {

using namespace wmhand;

// openbox moves a maximised window whole and maximises it again on the
// monitor it is dropped on.
#ifdef ZOL_TEST_UNDER_XFWM4
constexpr WmDisplay::Manager kUnder = WmDisplay::Xfwm4;
#else
constexpr WmDisplay::Manager kUnder = WmDisplay::Openbox;
#endif
const QRect kRight(2560, 0, 1920, 1080);
const QRect kLeft(0, 0, 2560, 1440);
constexpr int kPatience = 30000;

// How a hand drags: so many steps so far apart, then still so long before
// the release.
struct Pace {
    int steps, gap, still;
};
constexpr Pace kQuick{12, 30, 200};
constexpr Pace kSlow{16, 100, 800};

// The pointer from `grip` to `to` at that pace, the button held.
void drag(QPoint grip, QPoint to, const Pace& pace)
{
    Hand hand;
    if (!hand)
        return;
    hand.moveTo(grip, 30);
    hand.button(true, 200);
    for (int i = 1; i <= pace.steps; ++i)
        hand.moveTo(grip + (to - grip) * i / pace.steps, pace.gap);
    QTest::qWait(pace.still);
    hand.button(false, 0);
}

// The title bar's point `along` pixels right of the frame's left edge (at
// its middle where none), halfway down the bar.
QPoint titleBar(const QWidget& w, int along)
{
    QRect client;
    const QRect frame = serverFrame(w, &client);
    return QPoint(frame.left() + (along > 0 ? along : frame.width() / 2), (frame.top() + client.top()) / 2);
}

// A line of the start's report: "verb ok|timeout x y w h maximised
// logicalW logicalH minW minH" (the frame in screen pixels, the form's
// sizes in its own pixels).
void report(const QWidget& w, const char* verb, bool ok)
{
    const QRect f = serverFrame(w);
    std::printf("%s %s %d %d %d %d %d %d %d %d %d\n", verb, ok ? "ok" : "timeout", f.x(), f.y(), f.width(),
                f.height(), w.isMaximized() ? 1 : 0, w.width(), w.height(), w.minimumWidth(), w.minimumHeight());
    std::fflush(stdout);
}

// The form's record: "record left top width height maximised scale".
void reportRecord(int index)
{
    const TzyWM& wm = WMs->getItems(index);
    std::printf("record %d %d %d %d %d %d\n", wm.Left(), wm.Top(), wm.Width(), wm.Height(), wm.WindowSize(),
                wm.Scale());
    std::fflush(stdout);
}

// While `form` is shown modal: `steps` played on it, each reported, then
// Esc pressed.
void whileShown(QDialog& form, const std::function<void()>& steps)
{
    QTimer::singleShot(0, &form, [&form, steps] {
        steps();
        if (form.isVisible())
            Hand().key(XK_Escape);
        // A form the key never reached is closed, so the start ends.
        if (!QTest::qWaitFor([&] { return !form.isVisible(); }, kPatience)) {
            std::printf("escape timeout\n");
            std::fflush(stdout);
            form.reject();
        }
    });
}

// One program start: the main form, and the form of `which` (summary or
// cfgerr) made as start-up makes it; the form shown, maximised by a double
// click on its title bar, dragged by it at `grip` pixels from its frame's
// left edge (its middle for 0) at `pace` (quick or slow) until the pointer
// stands at `to`, and closed by Esc; shown again (and restored where it
// comes maximised) and closed by Esc. Reported: shown, maximised, dropped,
// record, reopened, restored, record.
int oneStart(int argc, char** argv, const QStringList& args)
{
    const QString which = args.value(0);
    const int grip = args.value(1).toInt();
    const Pace pace = args.value(2) == QLatin1String("slow") ? kSlow : kQuick;
    const QPoint to(args.value(3).toInt(), args.value(4).toInt());
    // Quick, and closed by Esc at once after the release.
    const bool atOnce = args.value(2) == QLatin1String("quick-esc");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    formskit::FixLook();
    formskit::Globals globals;
    WMs->Load();
    WMs->Validate();
    UP->SetPromptOnExit(false);
    UP->SetPromptOnProcess(false);
    RHs_PS = std::make_unique<TzyRHs>();
    RFs_PS = std::make_unique<TzyRFs>();
    RF_PS_Consts::LoadRHs(*RHs_PS);
    RF_PS_Consts::LoadRFs(*RFs_PS);
    MemoryProgress progress;
    Progress::setForm(&progress);
    ServiceForms::CreateServiceForms();
    TUF_Main main;
    main.LoadPage0();
    const bool summary = which == QLatin1String("summary");
    QDialog* form = summary ? static_cast<QDialog*>(new TUF_Summary(&main)) : new TUF_CfgErr(&main);
    const int index = summary ? wmSummary : wmCfgErr;
    main.show();
    if (!QTest::qWaitFor([&] { return serverFrame(main).isValid(); }, kPatience) || !settles(main, kPatience)) {
        // Where it stood, for the reader of a failure.
        report(main, "main", false);
        return 4;
    }
    const auto fill = [&] { SummarySample::Fill(*static_cast<TUF_Summary*>(form)); };

    // The configuration errors come as the user meets them: Process on a
    // definition with none of its files named.
    // Filled before the steps are queued: the fill pumps the events.
    const auto open = [&](const std::function<void()>& steps) {
        if (summary)
            fill();
        whileShown(*form, steps);
        if (summary)
            form->exec();
        else
            main.BBtn_Process->click();
    };
    open([&] {
        report(*form, "shown", settles(*form, kPatience));
        // xfwm4 is asked by its maximise: it times a double click by its
        // own clock, which a busy machine overruns.
        if (kUnder == WmDisplay::Xfwm4)
            WmWindows().maximise(form->winId(), true);
        else
            doubleClick(titleBar(*form, 0));
        report(*form, "maximised",
               QTest::qWaitFor([&] { return form->isMaximized(); }, kPatience) && settles(*form, kPatience));
        drag(titleBar(*form, grip), to, pace);
        if (atOnce) {
            // Esc at once after the release, as a quick hand presses it.
            report(*form, "dropped", true);
            Hand().key(XK_Escape);
            return;
        }
        const QScreen* target = screenHolding(to);
        report(*form, "dropped",
               QTest::qWaitFor([&] { return form->screen() == target; }, kPatience) && settles(*form, kPatience, 1000));
    });
    reportRecord(index);

    open([&] {
        report(*form, "reopened", settles(*form, kPatience));
        if (form->isMaximized()) {
            doubleClick(titleBar(*form, 0));
            report(*form, "restored",
                   QTest::qWaitFor([&] { return !form->isMaximized(); }, kPatience) && settles(*form, kPatience));
        }
    });
    reportRecord(index);
    delete form;
    ServiceForms::FreeServiceForms();
    Progress::setForm(nullptr);
    return 0;
}

// ---- the starts, seen from the test -----------------------------------------

struct Step {
    bool ok = false;
    QRect frame;
    bool maximised = false;
    QSize logical, minimum;
};

struct Record {
    QRect frame;
    bool maximised = false;
    int scale = 0;
};

// A frame as wide or as tall as LEFT: a maximised form's size.
bool fills(const QRect& frame)
{
    return frame.width() >= kLeft.width() - 2 || frame.height() >= kLeft.height() - 2;
}

struct StartReport {
    QMap<QString, Step> steps;
    QList<Record> records;
    QString raw;
};

class Starts : public wmstarts::Starts {
public:
    using wmstarts::Starts::Starts;

    StartReport run(const QStringList& args)
    {
        StartReport r;
        if (!runToEnd(args, r.raw))
            return r;
        for (const QString& line : r.raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char(' '));
            const auto n = [&](int i) { return f[i].toInt(); };
            if (f[0] == QLatin1String("record") && f.size() == 7)
                r.records << Record{QRect(n(1), n(2), n(3), n(4)), n(5) == 1, n(6)};
            else if (f.size() == 11)
                r.steps[f[0]] = Step{f[1] == QLatin1String("ok"), QRect(n(2), n(3), n(4), n(5)), n(6) == 1,
                                     QSize(n(7), n(8)), QSize(n(9), n(10))};
        }
        return r;
    }
};

} // namespace

class TestWmFormDrag : public QObject {
    Q_OBJECT

    std::unique_ptr<WmDisplay> m_display;

private slots:
    void initTestCase()
    {
        m_display = std::make_unique<WmDisplay>(QList<QRect>{kRight, kLeft}, kUnder);
        QVERIFY(m_display->ok());
    }
    void cleanupTestCase() { m_display.reset(); }

    void maximisedDraggedOntoTheOtherMonitor_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("scales"); // RIGHT's (the primary's) and LEFT's
        QTest::addColumn<int>("grip");          // pixels from the frame's left edge; 0 its middle
        QTest::addColumn<QString>("pace");
        QTest::addColumn<QPoint>("to"); // where the pointer lets go
        const QByteArray leftAt2("M1=1;M2=2"), rightAt2("M1=2;M2=1"), both1("M1=1;M2=1");
        const QPoint mid(1000, 300), top(1000, 4);
        // Under xfwm4 the quick drags ended right before the drop was
        // fitted too: they are left to openbox.
        if (kUnder == WmDisplay::Openbox)
            for (const char* form : {"summary", "cfgerr"})
                for (const auto& [scales, name] : {std::pair(leftAt2, "L2R1"), std::pair(rightAt2, "L1R2"),
                                                   std::pair(both1, "L1R1")}) {
                    QTest::addRow("%s-%s-middle-quick-mid", form, name)
                        << QString::fromLatin1(form) << scales << 0 << QStringLiteral("quick") << mid;
                    QTest::addRow("%s-%s-left-quick-top", form, name)
                        << QString::fromLatin1(form) << scales << 300 << QStringLiteral("quick") << top;
                }
        // The hand's slow pace, held still before the release, where it was
        // met: from the monitor of scale 1 onto the one of scale 2. Under
        // xfwm4, which takes the maximise off as the drag begins and grows
        // the window under the hand, the Summary filled LEFT unmaximised
        // (the Configuration Errors form, small, ended right).
        for (const char* form : {"summary", "cfgerr"})
            if (kUnder == WmDisplay::Openbox || form == QLatin1String("summary"))
                QTest::addRow("%s-L2R1-left-slow-mid", form)
                    << QString::fromLatin1(form) << leftAt2 << 300 << QStringLiteral("slow") << mid;
        // Closed by Esc at once after the release, as a quick hand does: the
        // record was taken before the move across scales, on the first
        // monitor.
        if (kUnder == WmDisplay::Openbox)
            QTest::addRow("cfgerr-L2R1-middle-quick-mid-esc-at-once")
                << QStringLiteral("cfgerr") << leftAt2 << 0 << QStringLiteral("quick-esc") << mid;
    }
    void maximisedDraggedOntoTheOtherMonitor()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, scales);
        QFETCH(int, grip);
        QFETCH(QString, pace);
        QFETCH(QPoint, to);
        qputenv("QT_SCREEN_SCALE_FACTORS", scales);
        Starts starts(*m_display);
        QVERIFY(starts.ok());
        const StartReport r = starts.run({form, QString::number(grip), pace, QString::number(to.x()),
                                          QString::number(to.y())});
        const QByteArray text = r.raw.toLocal8Bit();
        const char* raw = text.constData();
        const Step shown = r.steps.value(QStringLiteral("shown")), dropped = r.steps.value(QStringLiteral("dropped"));
        QVERIFY2(shown.ok && r.steps.value(QStringLiteral("maximised")).ok && dropped.ok, raw);
        QVERIFY2(kRight.contains(shown.frame) && !shown.maximised, raw);
        // On LEFT maximised, or at its normal logical size: never filling
        // it unmaximised.
        QVERIFY2(kLeft.contains(dropped.frame), raw);
        QVERIFY2(dropped.maximised || (dropped.logical == shown.logical && !fills(dropped.frame)), raw);
        // Its record there, at its normal size there.
        QVERIFY2(r.records.size() == 2, raw);
        const Record left = r.records[0];
        QVERIFY2(kLeft.contains(left.frame) && !fills(left.frame) && left.maximised == dropped.maximised, raw);
        if (!dropped.maximised)
            QCOMPARE(left.frame, dropped.frame);
        // Opened again, there: maximised as it was left, or normal where
        // its record has it (Auto Size may fit it to its content anew, where
        // the first monitor cut it), never at the maximised size. Left
        // maximised, it opened restored (the toolkit's maximise as it maps
        // the window taken for the manager's own, and dropped).
        const Step reopened = r.steps.value(QStringLiteral("reopened"));
        QVERIFY2(reopened.ok && kLeft.contains(reopened.frame), raw);
        QVERIFY2(reopened.maximised == left.maximised, raw);
        QVERIFY2(reopened.maximised
                     || (reopened.frame.topLeft() == left.frame.topLeft() && !fills(reopened.frame)),
                 raw);
        // Closed normal: restored first where it came maximised.
        QVERIFY2(!r.records[1].maximised, raw);
        if (!reopened.maximised) {
            QCOMPARE(r.records[1].frame, reopened.frame);
            return;
        }
        // Restored whole at its normal logical size, where its record put it;
        // where the first monitor cut it, Auto Size fits it to its content
        // there, from the same corner.
        const Step restored = r.steps.value(QStringLiteral("restored"));
        QVERIFY2(restored.ok && !restored.maximised && kLeft.contains(restored.frame), raw);
        const bool cut = shown.frame.width() >= kRight.width() - 2 || shown.frame.height() >= kRight.height() - 2;
        if (cut) {
            QVERIFY2(restored.logical.width() >= shown.logical.width()
                         && restored.logical.height() >= shown.logical.height() && !fills(restored.frame),
                     raw);
            QCOMPARE(restored.frame.topLeft(), left.frame.topLeft());
        } else {
            QVERIFY2(restored.logical == shown.logical, raw);
            QCOMPARE(restored.frame, left.frame);
        }
        QCOMPARE(r.records[1].frame, restored.frame);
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
    TestWmFormDrag tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_form_drag.moc"
