// A form window's life, over sequences of the window manager's and the
// toolkit's events: a maximise waiting for the frame, the manager's own
// maximise while mapping (not a form shown again maximised as the user left
// it), the program's own maximise followed through the
// manager's reports (a quick restore on a busy machine), the minimum a
// maximised form takes at the restore after a move across scales, and a
// drag whose grab ends with the focus elsewhere, a refit for a thickness
// that proves the maximised frame's, and a move onto another scale.
#include "FrameLife.h"

#include <QtTest>

using State = FrameLife::State;
using Phase = FrameLife::Phase;
Q_DECLARE_METATYPE(FrameLife::State)
Q_DECLARE_METATYPE(FrameLife::Phase)

namespace {

// The request after the program's own maximise; reports stamped before it
// were made before the manager saw that maximise.
constexpr uint16_t kWatch = 10;

// Feeds one event by its name; returns its requests.
unsigned feed(FrameLife& life, const QString& step)
{
    if (step == "ask")
        return life.Ask(true);
    if (step == "ask-unframed")
        return life.Ask(false);
    if (step == "shown-maximised")
        return life.ShownOrHidden(), life.ShownMaximised(), FrameLife::None;
    if (step == "shown")
        return life.ShownOrHidden(), FrameLife::None;
    if (step == "cancel")
        return life.Cancel(), FrameLife::None;
    if (step == "settled")
        return life.Settle();
    if (step == "due")
        return life.Due();
    // The toolkit's state changes: the program's own, or the manager's.
    if (step == "max-own")
        return life.StateChanged(false, true, false, false, kWatch);
    if (step == "max-own-unwatched")
        return life.StateChanged(false, true, false, false, std::nullopt);
    if (step == "max-wm")
        return life.StateChanged(true, true, false, false, std::nullopt);
    if (step == "max-wm-mapping")
        return life.StateChanged(true, true, false, true, std::nullopt);
    if (step == "normal-wm")
        return life.StateChanged(true, false, true, false, std::nullopt);
    if (step == "normal-own")
        return life.StateChanged(false, false, true, false, std::nullopt);
    // The manager's reports, before or after the program's maximise.
    if (step == "state-early")
        return life.Reported(true, kWatch - 1);
    if (step == "state")
        return life.Reported(true, kWatch);
    if (step == "geometry")
        return life.Reported(false, kWatch + 1);
    if (step == "marks-max")
        return life.Marks(true, true, true);
    if (step == "marks-normal")
        return life.Marks(true, false, false);
    if (step == "marks-half")
        return life.Marks(true, true, false);
    qFatal("unknown step %s", qPrintable(step));
    return FrameLife::None;
}

} // namespace

class TestFrameLife : public QObject {
    Q_OBJECT
private slots:
    void maximise_data();
    void maximise();
    void minimumAtRestore_data();
    void minimumAtRestore();
    void userHand_data();
    void userHand();
    void refit_data();
    void refit();
    void phase_data();
    void phase();
    void scaleMove_data();
    void scaleMove();
};

void TestFrameLife::maximise_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<State>("state");
    QTest::addColumn<unsigned>("last"); // the last step's requests
    QTest::addColumn<bool>("pending");

    QTest::newRow("unframed: waits for the frame") << QStringList{"ask-unframed"} << State::WhenFramed
                                                   << unsigned(FrameLife::None) << true;
    QTest::newRow("settled: asked outside the event")
        << QStringList{"ask-unframed", "settled"} << State::WhenFramed << unsigned(FrameLife::MaximiseLater) << true;
    QTest::newRow("then maximised") << QStringList{"ask-unframed", "settled", "due"} << State::Asked
                                    << unsigned(FrameLife::Maximise) << false;
    QTest::newRow("due twice: once") << QStringList{"ask-unframed", "settled", "due", "max-own", "due"} << State::Own
                                     << unsigned(FrameLife::None) << false;
    QTest::newRow("cancelled before settling") << QStringList{"ask-unframed", "cancel", "settled", "due"}
                                               << State::Unasked << unsigned(FrameLife::None) << false;
    // mutter maximises a window covering most of the work area as it maps it.
    QTest::newRow("manager maximises while the program waits")
        << QStringList{"ask-unframed", "max-wm-mapping"} << State::WhenFramed << unsigned(FrameLife::None) << true;
    QTest::newRow("manager restores while the program waits")
        << QStringList{"ask-unframed", "normal-wm"} << State::WhenFramed << unsigned(FrameLife::None) << true;
    QTest::newRow("unasked maximise while mapping: dropped")
        << QStringList{"max-wm-mapping"} << State::Unasked << unsigned(FrameLife::DropLater) << false;
    QTest::newRow("user's maximise once settled: kept")
        << QStringList{"max-wm"} << State::Unasked << unsigned(FrameLife::None) << false;
    // Shown again as the user left it, maximised: the toolkit maps it so.
    QTest::newRow("user's maximise shown again: kept")
        << QStringList{"max-wm", "shown-maximised", "max-wm-mapping"} << State::Asked << unsigned(FrameLife::None)
        << false;
    QTest::newRow("shown again maximised, the normal state read first: kept")
        << QStringList{"max-wm", "shown-maximised", "normal-wm", "max-wm-mapping"} << State::Asked
        << unsigned(FrameLife::None) << false;
    QTest::newRow("shown again normal: a maximise as it maps dropped")
        << QStringList{"max-wm", "normal-wm", "shown", "max-wm-mapping"} << State::Unasked
        << unsigned(FrameLife::DropLater) << false;
    QTest::newRow("framed: at once") << QStringList{"ask"} << State::Asked << unsigned(FrameLife::Maximise) << false;
    QTest::newRow("own maximise watched") << QStringList{"ask", "max-own"} << State::Own << unsigned(FrameLife::None)
                                          << false;
    QTest::newRow("state alone: maybe of something else")
        << QStringList{"ask", "max-own", "state"} << State::Own << unsigned(FrameLife::None) << false;
    QTest::newRow("state and geometry: follow the manager")
        << QStringList{"ask", "max-own", "geometry", "state"} << State::Own << unsigned(FrameLife::FollowLater)
        << false;
    QTest::newRow("a report from before the maximise: not counted")
        << QStringList{"ask", "max-own", "state-early", "geometry"} << State::Own << unsigned(FrameLife::None)
        << false;
    QTest::newRow("manager maximised too")
        << QStringList{"ask", "max-own", "state", "geometry", "marks-max"} << State::Asked
        << unsigned(FrameLife::None) << false;
    QTest::newRow("half way: the next report tells")
        << QStringList{"ask", "max-own", "state", "geometry", "marks-half"} << State::Own
        << unsigned(FrameLife::None) << false;
    // Restored by the user before the toolkit read the maximise's report.
    QTest::newRow("quick restore: the form follows")
        << QStringList{"ask", "max-own", "state", "geometry", "marks-normal"} << State::Asked
        << unsigned(FrameLife::Unmaximise) << false;
    QTest::newRow("and is normal then")
        << QStringList{"ask", "max-own", "state", "geometry", "marks-normal", "normal-own"} << State::Unasked
        << unsigned(FrameLife::None) << false;
    QTest::newRow("no manager to watch") << QStringList{"ask", "max-own-unwatched", "state", "geometry"}
                                         << State::Asked << unsigned(FrameLife::None) << false;
    QTest::newRow("restored by the manager: any later maximise unasked")
        << QStringList{"ask", "max-own", "normal-wm", "max-wm-mapping"} << State::Unasked
        << unsigned(FrameLife::DropLater) << false;
}

void TestFrameLife::maximise()
{
    QFETCH(QStringList, steps);
    QFETCH(State, state);
    QFETCH(unsigned, last);
    QFETCH(bool, pending);
    FrameLife life;
    unsigned requests = FrameLife::None;
    for (const QString& step : steps)
        requests = feed(life, step);
    QCOMPARE(life.state(), state);
    QCOMPARE(requests, last);
    QCOMPARE(life.Pending(), pending);
    QCOMPARE(life.Asked(), state != State::Unasked);
}

void TestFrameLife::minimumAtRestore_data()
{
    QTest::addColumn<QList<bool>>("maximised"); // each fit's state
    QTest::addColumn<QList<QSize>>("minimum"); // and the minimum it gave
    QTest::addColumn<QSize>("atRestore");

    // Maximised on a monitor of scale 1, moved by the manager onto one of
    // scale 2 and restored: the minimum is the new monitor's.
    QTest::newRow("moved across scales while maximised")
        << QList<bool>{true, true} << QList<QSize>{{700, 600}, {1400, 1200}} << QSize(1400, 1200);
    QTest::newRow("fitted normal since") << QList<bool>{true, false} << QList<QSize>{{700, 600}, {720, 610}}
                                         << QSize();
    QTest::newRow("never maximised") << QList<bool>{false} << QList<QSize>{{700, 600}} << QSize();
}

void TestFrameLife::minimumAtRestore()
{
    QFETCH(QList<bool>, maximised);
    QFETCH(QList<QSize>, minimum);
    QFETCH(QSize, atRestore);
    FrameLife life;
    for (qsizetype i = 0; i < maximised.size(); ++i)
        life.Fitted(maximised[i], minimum[i]);
    QCOMPARE(life.TakeMinimumAtRestore(), atRestore);
    // Taken once: a later restore keeps the minimum the form has.
    QCOMPARE(life.TakeMinimumAtRestore(), QSize());
}

void TestFrameLife::userHand_data()
{
    QTest::addColumn<bool>("grab"); // the manager's grab started
    QTest::addColumn<bool>("released"); // and was told to end
    QTest::addColumn<bool>("focusHere"); // the focus stayed with the form
    QTest::addColumn<bool>("button"); // a pointer button is held
    QTest::addColumn<bool>("underHand");
    QTest::addColumn<bool>("heldAfter");

    QTest::newRow("no grab") << false << false << true << false << false << false;
    QTest::newRow("grab holds") << true << false << true << false << true << true;
    QTest::newRow("grab released") << true << true << true << false << false << false;
    // The end of a grab that leaves the focus elsewhere is never told: the
    // fit across scales must not wait for it.
    QTest::newRow("grab ends with the focus elsewhere") << true << false << false << false << false << false;
    QTest::newRow("button held on the frame") << false << false << false << true << true << false;
}

void TestFrameLife::userHand()
{
    QFETCH(bool, grab);
    QFETCH(bool, released);
    QFETCH(bool, focusHere);
    QFETCH(bool, button);
    QFETCH(bool, underHand);
    QFETCH(bool, heldAfter);
    FrameLife life;
    if (grab)
        life.Grab(true);
    if (released)
        life.Grab(false);
    QCOMPARE(life.UnderHand(focusHere, button), underHand);
    QCOMPARE(life.Held(), heldAfter);
    // Once let go, a later look finds the hand gone while no button is held.
    QCOMPARE(life.UnderHand(true, false), heldAfter);
}

void TestFrameLife::refit_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("undone"); // the normal frame before the refit comes back

    // xfwm4 publishes the maximised frame's thickness before it marks the
    // window: the refit for it moved the normal frame.
    QTest::newRow("maximised with the refit's thickness") << QStringList{"refit", "maximised-as-refitted"} << true;
    QTest::newRow("maximised with another thickness") << QStringList{"refit", "other-change"} << false;
    QTest::newRow("the user moved it since") << QStringList{"refit", "forget", "maximised-as-refitted"} << false;
    QTest::newRow("a state change in between")
        << QStringList{"refit", "other-change", "maximised-as-refitted"} << false;
    QTest::newRow("no refit") << QStringList{"maximised-as-refitted"} << false;
}

void TestFrameLife::refit()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, undone);
    const FrameLife::Normal before{QRect(100, 80, 702, 662), QMargins(1, 24, 1, 1)};
    FrameLife life;
    std::optional<FrameLife::Normal> back;
    for (const QString& step : steps) {
        if (step == "refit")
            life.Refitted(before);
        else if (step == "forget")
            life.ForgetRefit();
        else
            back = life.RefitUndone(step == "maximised-as-refitted" && life.Refitting());
    }
    QCOMPARE(back.has_value(), undone);
    if (undone) {
        QCOMPARE(back->frame, before.frame);
        QCOMPARE(back->thickness, before.thickness);
    }
    QVERIFY(!life.Refitting());
}

void TestFrameLife::phase_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("held"); // the manager's grab still counts
    QTest::addColumn<bool>("refitting");

    QTest::newRow("shown") << QStringList{"shown"} << Phase::Mapping << false << false;
    QTest::newRow("exposed") << QStringList{"shown", "exposed"} << Phase::Exposed << false << false;
    QTest::newRow("settled") << QStringList{"shown", "exposed", "settle"} << Phase::Settled << false << false;
    QTest::newRow("exposed again once settled")
        << QStringList{"shown", "exposed", "settle", "exposed"} << Phase::Settled << false << false;
    QTest::newRow("a grab and a refit while settled")
        << QStringList{"shown", "settle", "grab", "refit"} << Phase::Settled << true << true;
    // Hidden under the user's hand: shown again, nothing of it is left.
    QTest::newRow("hidden and shown again")
        << QStringList{"shown", "settle", "grab", "refit", "hidden"} << Phase::Mapping << false << false;
}

void TestFrameLife::phase()
{
    QFETCH(QStringList, steps);
    QFETCH(Phase, phase);
    QFETCH(bool, held);
    QFETCH(bool, refitting);
    FrameLife life;
    for (const QString& step : steps) {
        if (step == "shown" || step == "hidden")
            life.ShownOrHidden();
        else if (step == "exposed")
            life.Exposed();
        else if (step == "settle")
            life.Settle();
        else if (step == "grab")
            life.Grab(true);
        else if (step == "refit")
            life.Refitted({QRect(0, 0, 700, 650), QMargins(1, 24, 1, 1)});
    }
    QCOMPARE(life.phase(), phase);
    QCOMPARE(life.IsSettled(), phase == Phase::Settled);
    QCOMPARE(life.Held(), held);
    QCOMPARE(life.Refitting(), refitting);
    // Put back after the manager's own moves four times a showing, then
    // the manager keeps the last word.
    for (int i = 0; i < 4; ++i)
        QVERIFY(life.KeepAgain());
    QVERIFY(!life.KeepAgain());
    life.ShownOrHidden();
    QVERIFY(life.KeepAgain());
}

// A move onto a monitor of another scale, step by step: "taken R WxH" (shown
// or placed at scale R and that logical size), "seen R WxH" (a report of it
// there), "own=WxH"/"user" after a report's size (the toolkit's own size
// there; the user sized it), "due R WxH" (the look once both reports are in; "hand":
// the user still drags it), "fitted WxH NxM" (fitted at WxH, it stands at
// NxM). The last look's outcome: its kind, the scale it came from and the
// logical size it keeps.
void TestFrameLife::scaleMove_data()
{
    using Move = FrameLife::ScaleMove;
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("from");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("dragged onto scale 2 keeps its logical size")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312"} << int(Move::Fit) << 1.0
        << QSize(698, 625);
    QTest::newRow("the program's own move keeps it already")
        << QStringList{"taken 1 698x625", "seen 2 698x625", "due 2 698x625"} << int(Move::Fit) << 1.0 << QSize();
    QTest::newRow("back on the old scale before the drop")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 1 698x625"} << int(Move::None) << 0.0 << QSize();
    QTest::newRow("under the user's hand: fitted where dropped")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand"} << int(Move::Wait) << 0.0
        << QSize();
    QTest::newRow("then dropped") << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand",
                                                 "due 2 349x312"}
                                  << int(Move::Fit) << 1.0 << QSize(698, 625);
    // The hand carries it back over the old monitor, where the manager has
    // sized it to the limits sent for the new one (metacity, xfwm4): no
    // size of the user's. It took the manager's screen pixels as its
    // logical size there, and filled the new monitor once dropped.
    QTest::newRow("carried back over the old scale, sized by the manager: still waits")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand", "seen 1 1396x1250 own=1396x1250 user",
                       "due 1 1396x1250 hand"}
        << int(Move::Wait) << 0.0 << QSize();
    QTest::newRow("then dropped on the new scale: its own size")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand", "seen 1 1396x1250 own=1396x1250 user",
                       "due 1 1396x1250 hand", "seen 1 1396x1250 own=1396x1250 user", "seen 2 698x625 user",
                       "due 2 698x625"}
        << int(Move::Fit) << 1.0 << QSize();
    QTest::newRow("then dropped on the old scale: its own size back")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand", "seen 1 1396x1250 own=1396x1250 user",
                       "due 1 1396x1250 hand", "seen 1 1396x1250 user", "due 1 1396x1250"}
        << int(Move::Fit) << 1.0 << QSize(698, 625);
    QTest::newRow("back on the old scale before the look, sized by the manager: its own size back")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "seen 1 1396x1250 own=1396x1250", "due 1 1396x1250"}
        << int(Move::Fit) << 1.0 << QSize(698, 625);
    QTest::newRow("dropped back on the old scale as it was: nothing moved")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "due 2 349x312 hand", "due 1 698x625"}
        << int(Move::None) << 0.0 << QSize();
    QTest::newRow("a report while the look waits changes nothing")
        << QStringList{"taken 1 698x625", "seen 2 349x312", "seen 2 360x320", "due 2 349x312"} << int(Move::Fit)
        << 1.0 << QSize(698, 625);
    QTest::newRow("a size taken in on the same scale is kept")
        << QStringList{"taken 1 698x625", "seen 1 720x640", "seen 1.5 480x426", "due 1.5 480x426"}
        << int(Move::Fit) << 1.0 << QSize(720, 640);
    QTest::newRow("the toolkit's own size counts on its monitor")
        << QStringList{"taken 1 698x625", "seen 1 698x625 own=700x630", "seen 2 350x315", "due 2 350x315"}
        << int(Move::Fit) << 1.0 << QSize(700, 630);
    QTest::newRow("cut by a smaller monitor, its size back on a larger one")
        << QStringList{"taken 1 1000x800", "seen 2 500x400", "due 2 500x400", "fitted 1000x800 900x500",
                       "seen 1 1800x1000", "due 1 1800x1000"}
        << int(Move::Fit) << 2.0 << QSize(1000, 800);
    QTest::newRow("sized anew by the user after the cut: that size")
        << QStringList{"taken 1 1000x800", "seen 2 500x400", "due 2 500x400", "fitted 1000x800 900x500",
                       "seen 2 880x480 user", "seen 1 1760x960", "due 1 1760x960"}
        << int(Move::Fit) << 2.0 << QSize(880, 480);
    QTest::newRow("not cut: nothing to take back")
        << QStringList{"taken 1 1000x800", "seen 2 500x400", "due 2 500x400", "fitted 1000x800 1000x800",
                       "seen 1 2000x1600", "due 1 2000x1600"}
        << int(Move::Fit) << 2.0 << QSize(1000, 800);
}

void TestFrameLife::scaleMove()
{
    QFETCH(QStringList, steps);
    QFETCH(int, kind);
    QFETCH(double, from);
    QFETCH(QSize, logical);
    const auto size = [](const QString& t) {
        const QStringList wh = t.split('x');
        return QSize(wh.value(0).toInt(), wh.value(1).toInt());
    };
    FrameLife life;
    life.Settle();
    FrameLife::ScaleMove last;
    for (const QString& step : steps) {
        const QStringList w = step.split(' ');
        const FrameLife::Scale at{w.value(1).toDouble(), size(w.value(2))};
        const QString own = w.filter("own=").value(0).mid(4);
        if (w[0] == "taken")
            life.ScaleTaken(at);
        else if (w[0] == "seen")
            life.ScaleSeen(at, own.isEmpty() ? QSize() : size(own), w.contains("user"));
        else if (w[0] == "due")
            last = life.ScaleDue(at, true, [&] { return w.contains("hand"); });
        else if (w[0] == "fitted")
            life.ScaleFitted(size(w[1]), size(w[2]));
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(int(last.kind), kind);
    QCOMPARE(last.from, from);
    QCOMPARE(last.logical, logical);
}

QTEST_GUILESS_MAIN(TestFrameLife)
#include "tst_frame_life.moc"
