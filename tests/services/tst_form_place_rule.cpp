// The one placement rule, over plain figures: a record read on a monitor of
// another scale, round trips between two scales, monitors whose scales are
// swapped between runs, a record straddling monitors of different heights,
// a dialog placed beside a control on a monitor of scale 2, a frame dropped
// partly off the screen onto a monitor of another scale, a maximised form's
// normal frame carried there, the manager's sizing step, records of older
// versions, which keep their meaning, and the keeping of a frame on a work
// area that every form's place is carried out by, a browse dialog's Auto
// Size and Auto Align included; one monitor answer over panels, and a form
// with no place of its own centred on its owner's monitor.
#include "FormPlaceRule.h"
#include "ScreenPixels.h"
#include "WorkArea.h"
#include "zyWM.h"

#include <QtTest>

using namespace FormPlaceRule;

Q_DECLARE_METATYPE(FormPlaceRule::Record)
Q_DECLARE_METATYPE(FormPlaceRule::Form)

namespace {

// The frames the window manager draws (2 x 25 at scale 1, 2 x 31 at 1.5)
// and the cautious one counted on before the first is seen (14 x 49 at 1,
// 22 x 74 at 1.5, 28 x 98 at 2).
const QMargins kFrame1(1, 24, 1, 1);
const QMargins kFrame15(1, 30, 1, 1);
const QMargins kCounted1(7, 42, 7, 7);
const QMargins kCounted15(11, 63, 11, 11);
const QMargins kCounted2(14, 84, 14, 14);

const QRect kLeft(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1920, 1080);

Screen one(const QRect& area, int scale)
{
    return Screen{area, scale, area};
}

Record record(const QRect& frame, int scale, const QSize& client = {})
{
    Record r;
    r.frameScreen = frame;
    r.scale = scale;
    r.clientLogical = client;
    return r;
}

Form framed(const std::optional<QMargins>& thickness, const QMargins& countedOn, const QSize& minimum = {})
{
    Form f;
    f.thickness = thickness;
    f.countedOn = countedOn;
    f.minimumLogical = minimum;
    return f;
}

// The client area the form gets inside a decided frame: the frame less the
// thickness it is placed with, in logical pixels.
QSize clientOf(const Decision& d, const Form& f)
{
    return ClientSize(d.frameScreen.size(), d.scale, f.thickness.value_or(f.countedOn));
}

} // namespace

class TestFormPlaceRule : public QObject {
    Q_OBJECT
private slots:
    // The client a frame holds, and the frame round it, never larger than
    // the frame given.
    void frameAndClient_data()
    {
        QTest::addColumn<QSize>("frame");      // screen pixels
        QTest::addColumn<QSize>("frameExtra"); // screen pixels
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("client"); // logical
        QTest::addColumn<QSize>("outer");  // screen pixels, round that client
        QTest::newRow("scale 1, openbox's frame") << QSize(620, 610) << QSize(10, 29) << 1.0 << QSize(610, 581)
                                                  << QSize(620, 610);
        QTest::newRow("scale 2, odd room") << QSize(1400, 1125) << QSize(10, 58) << 2.0 << QSize(695, 533)
                                           << QSize(1400, 1124);
        QTest::newRow("scale 1.5") << QSize(1050, 900) << QSize(12, 45) << 1.5 << QSize(692, 570) << QSize(1050, 900);
        QTest::newRow("scale 1.25") << QSize(800, 560) << QSize(8, 34) << 1.25 << QSize(633, 420) << QSize(799, 559);
        QTest::newRow("no frame yet") << QSize(800, 560) << QSize(0, 0) << 2.0 << QSize(400, 280) << QSize(800, 560);
    }
    void frameAndClient()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, frameExtra);
        QFETCH(double, ratio);
        QFETCH(QSize, client);
        QFETCH(QSize, outer);
        QCOMPARE(FormPlaceRule::InnerLogical(frame, frameExtra, ratio), client);
        QCOMPARE(FormPlaceRule::OuterScreen(client, frameExtra, ratio), outer);
        QVERIFY(outer.width() <= frame.width() && outer.height() <= frame.height());
    }

    // A record taken at one scale read at another: the client keeps its
    // logical size whatever frame is counted on before the manager frames
    // the form. The rule the program had took the frame's share off with
    // the one counted on, before the real frame was known: 1049 x 969 taken
    // at 1.5 came back at 1 as 704 x 662, a client of 702 x 637.
    void acrossScales_data()
    {
        QTest::addColumn<Record>("stored");
        QTest::addColumn<int>("to");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("exact");
        const Record at15 = record(QRect(100, 80, 1049, 969), 150, QSize(698, 625));
        QTest::newRow("1.5 to 1, not yet framed") << at15 << 100 << framed(std::nullopt, kCounted1) << QSize(712, 674)
                                                  << QSize(698, 625) << false;
        QTest::newRow("1.5 to 1, framed") << at15 << 100 << framed(kFrame1, kCounted1) << QSize(700, 650)
                                          << QSize(698, 625) << true;
        const Record at1 = record(QRect(100, 80, 700, 650), 100, QSize(698, 625));
        QTest::newRow("1 to 1.5, not yet framed") << at1 << 150 << framed(std::nullopt, kCounted15)
                                                  << QSize(1069, 1012) << QSize(698, 625) << false;
        QTest::newRow("1 to 1.5, framed") << at1 << 150 << framed(kFrame15, kCounted15) << QSize(1049, 969)
                                          << QSize(698, 625) << true;
        // An older record, without the client's size: the frame's share off
        // with the real thickness (the one it was taken with is not known).
        const Record older = record(QRect(100, 80, 1049, 969), 150);
        QTest::newRow("older record, framed") << older << 100 << framed(kFrame1, kCounted1) << QSize(700, 654)
                                              << QSize(698, 629) << true;
        QTest::newRow("older record, not yet framed: decided again") << older << 100 << framed(std::nullopt, kCounted1)
                                                                     << QSize(704, 662) << QSize(690, 613) << false;
        // Same scale, or a record without a scale: the frame as stored, to
        // the pixel, whatever the thickness.
        QTest::newRow("same scale") << at15 << 150 << framed(std::nullopt, kCounted15) << QSize(1049, 969)
                                    << QSize(685, 597) << true;
        QTest::newRow("no scale") << record(QRect(100, 80, 1049, 969), 0) << 100 << framed(kFrame1, kCounted1)
                                  << QSize(1049, 969) << QSize(1047, 944) << true;
    }
    void acrossScales()
    {
        QFETCH(Record, stored);
        QFETCH(int, to);
        QFETCH(Form, form);
        QFETCH(QSize, frame);
        QFETCH(QSize, client);
        QFETCH(bool, exact);
        const Decision d = Decide(stored, {one(QRect(0, 0, 4000, 3000), to)}, form);
        QCOMPARE(d.frameScreen.size(), frame);
        QCOMPARE(d.frameScreen.topLeft(), QPoint(100, 80));
        QCOMPARE(clientOf(d, form), client);
        QCOMPARE(d.exact, exact);
        QCOMPARE(d.scale, to);
    }

    // Left at one scale, started at the other and back, round after round:
    // the client keeps its size. The rule the program had lost 4 x 12
    // device pixels each round (1499 x 1200, 1495 x 1188, 1491 x 1176 ...).
    void roundTrips_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<QMargins>("frameA");
        QTest::addColumn<int>("b");
        QTest::addColumn<QMargins>("frameB");
        QTest::addColumn<QSize>("clientA"); // screen pixels at a
        QTest::newRow("1.5 and 1") << 150 << kFrame15 << 100 << kFrame1 << QSize(1499, 1200);
        QTest::newRow("1.5 and 1, a fresh start's size") << 150 << kFrame15 << 100 << kFrame1 << QSize(1047, 938);
        QTest::newRow("2 and 1") << 200 << kFrame1 << 100 << kFrame1 << QSize(1396, 1250);
        QTest::newRow("1.25 and 1") << 125 << kFrame1 << 100 << kFrame1 << QSize(951, 806);
    }
    void roundTrips()
    {
        QFETCH(int, a);
        QFETCH(QMargins, frameA);
        QFETCH(int, b);
        QFETCH(QMargins, frameB);
        QFETCH(QSize, clientA);
        const QRect area(0, 0, 4000, 3000);
        const QSize extraA(frameA.left() + frameA.right(), frameA.top() + frameA.bottom());
        // The form as the user left it at `a`, captured with its frame.
        Record r = Capture(QRect(QPoint(200, 100), clientA + extraA), frameA, false, {one(area, a)}, {});
        const QSize logical = r.clientLogical;
        QVERIFY(logical.isValid());
        for (int round = 0; round < 3; ++round) {
            for (const auto& [scale, frame] : {std::pair(b, frameB), std::pair(a, frameA)}) {
                // Mapped with a frame counted on, then framed: either way
                // the same client.
                const Form counted = framed(std::nullopt, kCounted2);
                const Form real = framed(frame, kCounted2);
                const Decision first = Decide(r, {one(area, scale)}, counted);
                const Decision known = Decide(r, {one(area, scale)}, real);
                QCOMPARE(clientOf(first, counted), logical);
                QCOMPARE(clientOf(known, real), logical);
                r = Capture(known.frameScreen, frame, false, {one(area, scale)}, {});
                QCOMPARE(r.clientLogical, logical);
            }
            QCOMPARE(r.frameScreen.size(), clientA + extraA);
        }
    }

    // Two monitors whose scales are swapped between runs: left on the
    // right-hand one at 2 (client 1396, logical 698), it comes back there
    // at 1 with a client of 698, a frame of 700 (the rule the program had
    // gave 713, for the frame counted on at 2).
    void swappedScales_data()
    {
        QTest::addColumn<Record>("stored");
        QTest::addColumn<int>("width");
        const QRect left(1400, 100, 1398, 1275);
        QTest::newRow("with the client's size") << record(left, 200, QSize(698, 625)) << 700;
        QTest::newRow("older record") << record(left, 200) << 700;
    }
    void swappedScales()
    {
        QFETCH(Record, stored);
        QFETCH(int, width);
        const QList<Screen> swapped{one(kLeft, 200), one(kRight, 100)};
        const Form f = framed(kFrame1, kCounted2);
        const Decision d = Decide(stored, swapped, f);
        QCOMPARE(d.monitor, qsizetype(1));
        QCOMPARE(d.scale, 100);
        QCOMPARE(d.frameScreen.width(), width);
        QCOMPARE(clientOf(d, f).width(), 698);
        QVERIFY(kRight.contains(d.frameScreen));
    }

    // One monitor rule for the scale, the work area and the capture: a
    // record straddling monitors of different heights, its centre on the
    // low one and most of it on the tall one, takes both from the one of
    // its centre (the program took its scale from one, its work area from
    // the other).
    void straddling_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("monitor");
        QTest::addColumn<QRect>("placed");
        const QRect a(0, 0, 1000, 300), b(1000, 0, 1000, 2000);
        QTest::newRow("centre on A, most on B") << QRect(300, 0, 1200, 580) << 0 << QRect(0, 0, 1000, 300);
        QTest::newRow("centre on B") << QRect(600, 0, 1200, 580) << 1 << QRect(1000, 0, 1000, 580);
        QTest::newRow("centre on neither: most") << QRect(900, 400, 200, 100) << 1 << QRect(1000, 400, 200, 100);
    }
    void straddling()
    {
        QFETCH(QRect, frame);
        QFETCH(int, monitor);
        QFETCH(QRect, placed);
        const QList<Screen> screens{one(QRect(0, 0, 1000, 300), 100), one(QRect(1000, 0, 1000, 2000), 200)};
        QCOMPARE(MonitorOf(frame, screens), qsizetype(monitor));
        const Decision d = Decide(record(frame, screens[monitor].scale), screens, framed(kFrame1, kCounted1));
        QCOMPARE(d.monitor, qsizetype(monitor));
        QCOMPARE(d.scale, screens[monitor].scale);
        QCOMPARE(d.frameScreen, placed);
        // Captured there, the same monitor's scale and work area.
        const Record r = Capture(frame, kFrame1, false, screens, {});
        QCOMPARE(r.scale, screens[monitor].scale);
        QVERIFY(screens[monitor].workAreaScreen.size().boundedTo(frame.size()) == r.frameScreen.size());
    }

    // One monitor rule for every question "which monitor": the rule's
    // answer is the platform's arithmetic and the pixel conversion's. A
    // frame whose centre is on a low monitor and most of it on a tall one
    // stands on the low one (its largest share named the tall one).
    void oneMonitorRule_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("monitor");
        QTest::newRow("centre on the low one, most on the tall one") << QRect(900, 0, 2000, 2000) << 0;
        QTest::newRow("centre on the tall one") << QRect(1500, 0, 2000, 2000) << 1;
        QTest::newRow("centre below the low one: most") << QRect(1000, 1100, 1200, 200) << 1;
        QTest::newRow("on neither: the nearest") << QRect(4000, 100, 300, 200) << 1;
        QTest::newRow("empty: the primary") << QRect() << 0;
    }
    void oneMonitorRule()
    {
        QFETCH(QRect, frame);
        QFETCH(int, monitor);
        const QRect low(0, 0, 1920, 1080), tall(1920, 0, 1920, 2160);
        QCOMPARE(MonitorOf(frame, {one(low, 100), one(tall, 100)}), qsizetype(monitor));
        QCOMPARE(platform::monitorOf(frame, {low, tall}), qsizetype(monitor));
        const QList<platform::Monitor> monitors{{low, 1.0}, {tall, 1.0}};
        QCOMPARE(platform::monitorAt(frame, platform::Unit::Screen, monitors), qsizetype(monitor));
        QCOMPARE(platform::monitorAt(frame, platform::Unit::Logical, monitors), qsizetype(monitor));
        // Placed by its record, it is kept on that monitor's work area.
        const Decision d = Decide(record(frame, 100), {one(low, 100), one(tall, 100)}, framed(kFrame1, kCounted1));
        QCOMPARE(d.monitor, qsizetype(monitor));
    }

    // One answer where a panel stands at the edge two monitors share: A at
    // scale 1, B right of it at 1.5 with a 60-pixel dock on its left edge
    // (its work area starts at 1980). A frame whose centre stands on the
    // dock is on B for the rule as for the pixel conversion, and so for the
    // toolkit's scale: it takes B's scale and is kept on B's work area (over
    // the work areas alone the rule named A, most of the frame standing on
    // A's, and a fit took A's work area with B's scale).
    void oneAnswerOverAPanel_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("monitor");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("centre on B's dock") << QRect(1560, 100, 760, 400) << 1 << QRect(1980, 100, 760, 400);
        QTest::newRow("centre on A") << QRect(1100, 100, 760, 400) << 0 << QRect(1100, 100, 760, 400);
        QTest::newRow("centre on B's work area") << QRect(1700, 100, 760, 400) << 1 << QRect(1980, 100, 760, 400);
    }
    void oneAnswerOverAPanel()
    {
        QFETCH(QRect, frame);
        QFETCH(int, monitor);
        QFETCH(QRect, placed);
        const QList<platform::Monitor> monitors{{QRect(0, 0, 1920, 1080), 1.0}, {QRect(1920, 0, 2560, 1440), 1.5}};
        const QRect dockedB(1980, 0, 3780, 2160);
        const QList<Screen> screens{Screen{QRect(0, 0, 1920, 1080), 100, monitors[0].screenGeometry()},
                                    Screen{dockedB, 150, monitors[1].screenGeometry()}};
        QCOMPARE(monitors[1].screenGeometry(), QRect(1920, 0, 3840, 2160));
        QCOMPARE(platform::monitorAt(frame, platform::Unit::Screen, monitors), qsizetype(monitor));
        QCOMPARE(MonitorOf(frame, screens), qsizetype(monitor));
        // Placed by its record and captured, one monitor's scale and work area.
        const Decision d = Decide(record(frame, screens[monitor].scale), screens, framed(kFrame1, kCounted1));
        QCOMPARE(d.monitor, qsizetype(monitor));
        QCOMPARE(d.scale, screens[monitor].scale);
        QCOMPARE(d.frameScreen, placed);
        QCOMPARE(Capture(frame, kFrame1, false, screens, {}).scale, screens[monitor].scale);
        // An Auto Size form fitted where it stands: on that work area.
        const Fitted fit = FitToContent(frame, frame.size(), QSize(200, 100), screens[MonitorOf(frame, screens)].workAreaScreen);
        QCOMPARE(fit.frame, placed);
    }

    // A form with no place of its own (a dialog's first show, or a record
    // of an earlier version) is centred on its owner's monitor, which the
    // keeper names (the monitor its owner's frame stands on); the primary's
    // for a form of no owner, or once the places were reset. A form with a
    // place of its own keeps it wherever its owner stands.
    void centredOnItsOwnersMonitor_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("no owner: the primary") << false << false << -1 << QRect(290, 187, 700, 650);
        QTest::newRow("owner on the second") << false << false << 1 << QRect(1890, 215, 700, 650);
        QTest::newRow("owner on the primary") << false << false << 0 << QRect(290, 187, 700, 650);
        QTest::newRow("reset: the primary, whatever the owner") << false << true << 1 << QRect(290, 187, 700, 650);
        QTest::newRow("a place of its own") << true << false << 1 << QRect(100, 100, 700, 650);
        QTest::newRow("owner gone: the primary") << false << false << 5 << QRect(290, 187, 700, 650);
    }
    void centredOnItsOwnersMonitor()
    {
        QFETCH(bool, placed);
        QFETCH(bool, reset);
        QFETCH(int, owner);
        QFETCH(QRect, frame);
        Record r = record(QRect(100, 100, 700, 650), 100);
        r.unplaced = !placed;
        r.positionReset = reset;
        Form f = framed(kFrame1, kCounted1);
        f.ownerMonitor = owner;
        const Decision d = Decide(r, {one(kLeft, 100), one(kRight, 100)}, f);
        QCOMPARE(d.frameScreen, frame);
        QCOMPARE(d.monitor, qsizetype(kRight.contains(frame) ? 1 : 0));
    }

    // A frame kept on a work area: cut to it, the far edges brought in
    // first; monitors side by side and a small screen at scale 2.
    void keptOn_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("kept");
        const QRect second(1280, 0, 1920, 1080);
        QTest::newRow("inside already") << QRect(1790, 287, 700, 600) << second << QRect(1790, 287, 700, 600);
        QTest::newRow("over the far edges") << QRect(2800, 700, 700, 600) << second << QRect(2500, 480, 700, 600);
        QTest::newRow("before the start") << QRect(1000, -20, 700, 600) << second << QRect(1280, 0, 700, 600);
        // Too large: cut to the area, its corner at the area's.
        QTest::newRow("larger than the area") << QRect(1400, 10, 2500, 1200) << second << QRect(1280, 0, 1920, 1080);
        // The small screen at scale 2, flush with the lower edge: stays.
        QTest::newRow("flush with the lower edge") << QRect(202, 1, 1398, 1119) << QRect(0, 0, 1600, 1120)
                                                   << QRect(202, 1, 1398, 1119);
    }
    void keptOn()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, area);
        QFETCH(QRect, kept);
        QCOMPARE(KeptOn(rect, area), kept);
    }

    // Centred on a work area, never above or left of it: a form larger than
    // it keeps its title bar and left edge on the screen.
    void centredOn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("centred");
        QTest::newRow("on the primary") << QSize(480, 360) << QRect(0, 0, 1280, 1024) << QRect(400, 332, 480, 360);
        QTest::newRow("on the second") << QSize(700, 600) << QRect(1280, 0, 1920, 1080) << QRect(1890, 240, 700, 600);
        // Panels at the left and the top: centred on the work area, not on
        // the screen.
        QTest::newRow("work area not at the corner") << QSize(400, 200) << QRect(100, 50, 800, 600)
                                                     << QRect(300, 250, 400, 200);
        QTest::newRow("work area below a top panel") << QSize(400, 400) << QRect(0, 40, 1000, 1000)
                                                     << QRect(300, 340, 400, 400);
        QTest::newRow("larger than the work area") << QSize(2000, 1200) << QRect(0, 0, 1280, 1024)
                                                   << QRect(0, 0, 1280, 1024);
        QTest::newRow("larger than the second") << QSize(2000, 1200) << QRect(1280, 0, 1920, 1080)
                                                << QRect(1280, 0, 1920, 1080);
    }
    void centredOn()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QRect, centred);
        QCOMPARE(CentredOn(size, area), centred);
    }

    // A fixed-size form fitted to its content where it stands (About,
    // Options, the message box, the progress form): resized about its
    // centre, cut to the work area and kept wholly on it.
    void resizedAbout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        const QRect wa(0, 0, 1000, 700);
        QTest::newRow("grows about its centre") << QSize(400, 300) << QRect(300, 200, 200, 100) << wa
                                                << QRect(200, 100, 400, 300);
        QTest::newRow("shrinks about its centre") << QSize(100, 50) << QRect(300, 200, 200, 100) << wa
                                                  << QRect(350, 225, 100, 50);
        QTest::newRow("not above or left of the area") << QSize(400, 300) << QRect(0, 0, 100, 100) << wa
                                                       << QRect(0, 0, 400, 300);
        QTest::newRow("not past the right or bottom") << QSize(400, 300) << QRect(900, 650, 100, 50) << wa
                                                      << QRect(600, 400, 400, 300);
        QTest::newRow("cut to the area") << QSize(1500, 900) << QRect(100, 100, 300, 300) << wa
                                         << QRect(0, 0, 1000, 700);
        QTest::newRow("area with an offset") << QSize(500, 400) << QRect(0, 0, 10, 10) << QRect(50, 40, 300, 200)
                                             << QRect(50, 40, 300, 200);
        QTest::newRow("odd sizes keep the centre") << QSize(101, 51) << QRect(100, 100, 200, 100) << wa
                                                   << QRect(150, 125, 101, 51);
    }
    void resizedAbout()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, current);
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        QCOMPARE(ResizedAbout(current, size, workArea), expected);
    }

    // A resizable form fitted to its minimum, the same on both axes: the
    // minimum lowered below the work area, so the form can still be
    // maximised; a form below it grows about its centre.
    void fitToMinimum_data()
    {
        QTest::addColumn<QList<int>>("in");  // workStart, workLength, minimum, pos, length
        QTest::addColumn<QList<int>>("out"); // minimum, pos, length
        QTest::newRow("fits already") << QList<int>{0, 1000, 600, 100, 700} << QList<int>{600, 100, 700};
        QTest::newRow("grows about its centre") << QList<int>{0, 1000, 600, 300, 400} << QList<int>{600, 200, 600};
        QTest::newRow("not before the work area") << QList<int>{50, 1000, 600, 60, 400} << QList<int>{600, 50, 600};
        QTest::newRow("minimum lowered below a small work area") << QList<int>{0, 500, 600, 0, 300}
                                                                  << QList<int>{499, 0, 500};
        QTest::newRow("minimum the work area's length") << QList<int>{0, 500, 500, 0, 500} << QList<int>{499, 0, 500};
        QTest::newRow("at the lowered minimum stays") << QList<int>{0, 1120, 1300, 1, 1119} << QList<int>{1119, 1, 1119};
        QTest::newRow("larger than the work area: cut to it") << QList<int>{0, 500, 600, 0, 800}
                                                               << QList<int>{499, 0, 500};
    }
    void fitToMinimum()
    {
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        const Fitted f = FitToMinimum(QRect(in[3], in[3], in[4], in[4]), QSize(in[2], in[2]),
                                      QRect(in[0], in[0], in[1], in[1]));
        QCOMPARE(f.minimum, QSize(out[0], out[0]));
        QCOMPARE(f.frame, QRect(out[1], out[1], out[2], out[2]));
    }

    // An Auto Size form fitted to its content where it stands: moved as
    // little as it must, cut to the work area, its minimum lowered to the
    // size and below the work area.
    void fitToContent_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minSize");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QSize>("expectedMin");
        QTest::addColumn<bool>("maximiseOffered");
        const QSize min(300, 200);
        const QRect wa(0, 0, 1024, 768);
        QTest::newRow("fits where it is") << QRect(100, 50, 400, 300) << QSize(500, 400) << min << wa
                                          << QRect(100, 50, 500, 400) << min << true;
        QTest::newRow("moved up and left to end inside")
            << QRect(800, 600, 400, 300) << QSize(500, 400) << min << wa << QRect(524, 368, 500, 400) << min << true;
        QTest::newRow("left of the work area comes back")
            << QRect(-50, 10, 400, 300) << QSize(500, 400) << min << wa << QRect(0, 10, 500, 400) << min << true;
        QTest::newRow("taller than the work area takes its height")
            << QRect(100, 300, 400, 300) << QSize(500, 2000) << min << wa << QRect(100, 0, 500, 768) << min << true;
        QTest::newRow("wider than the work area takes its width")
            << QRect(300, 100, 400, 300) << QSize(3000, 400) << min << wa << QRect(0, 100, 1024, 400) << min << true;
        QTest::newRow("a minimum the work area's height goes below it")
            << QRect(100, 300, 400, 300) << QSize(500, 2000) << QSize(300, 768) << wa << QRect(100, 0, 500, 768)
            << QSize(300, 767) << true;
        QTest::newRow("a smaller wanted size lowers the minimum")
            << QRect(100, 100, 400, 300) << QSize(250, 150) << min << wa << QRect(100, 100, 250, 150)
            << QSize(250, 150) << true;
        // A panel on the left and one on top: the work area starts at (64, 32).
        QTest::newRow("work area with an offset") << QRect(0, 0, 100, 100) << QSize(200, 2000) << QSize(50, 50)
                                                  << QRect(64, 32, 960, 736) << QRect(64, 32, 200, 736)
                                                  << QSize(50, 50) << true;
        // Under a top panel: the title bar comes back onto the work area,
        // as the left edge does (the browse dialog's fit kept a top above it).
        QTest::newRow("above the work area comes down")
            << QRect(100, 10, 400, 300) << QSize(500, 400) << min << QRect(0, 32, 1024, 736)
            << QRect(100, 32, 500, 400) << min << false;
        // A browse dialog, offered no maximise: its minimum may fill the
        // work area.
        QTest::newRow("dialog: moved back inside at its size")
            << QRect(900, 600, 300, 200) << QSize(400, 300) << QSize(200, 150) << QRect(0, 0, 1000, 700)
            << QRect(600, 400, 400, 300) << QSize(200, 150) << false;
        QTest::newRow("dialog: fifty rows on a small screen, the minimum the work area's")
            << QRect(100, 100, 300, 200) << QSize(1200, 1000) << QSize(900, 500) << QRect(0, 20, 800, 400)
            << QRect(0, 20, 800, 400) << QSize(800, 400) << false;
        QTest::newRow("maximisable: the same minimum a pixel below it")
            << QRect(100, 100, 300, 200) << QSize(1200, 1000) << QSize(900, 500) << QRect(0, 20, 800, 400)
            << QRect(0, 20, 800, 400) << QSize(799, 399) << true;
    }
    void fitToContent()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, wanted);
        QFETCH(QSize, minSize);
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        QFETCH(QSize, expectedMin);
        QFETCH(bool, maximiseOffered);
        const Fitted f = FitToContent(frame, wanted, minSize, workArea,
                                      maximiseOffered ? Maximise::Offered : Maximise::NotOffered);
        QCOMPARE(f.frame, expected);
        QCOMPARE(f.minimum, expectedMin);
    }

    // The browse dialog's first place beside its row, the row on the
    // right-hand monitor of scale 2 while the dialog still stands on the
    // left one: sized for scale 2 (1028 screen pixels for 513 logical and
    // the borders), its right edge at the anchor, wholly on the screen. The
    // program counted the logical width there, by the left monitor's scale:
    // 2585, 413 pixels past the screen's edge at 3200.
    void besideAnchor_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("anchor on the monitor of scale 2") << QPoint(3100, 400) << 200 << QRect(2072, 400, 1028, 1007);
        QTest::newRow("anchor on the monitor of scale 1") << QPoint(1000, 400) << 100 << QRect(485, 400, 515, 516);
    }
    void besideAnchor()
    {
        QFETCH(QPoint, anchor);
        QFETCH(int, scale);
        QFETCH(QRect, frame);
        Form f = framed(kFrame1, kCounted1, QSize(300, 200));
        f.clientLogical = QSize(513, 491);
        const Decision d = Beside(anchor, {one(kLeft, 100), one(kRight, 200)}, f);
        QCOMPARE(d.scale, scale);
        QCOMPARE(d.frameScreen, frame);
        QVERIFY(d.frameScreen.right() < 3200);
        QCOMPARE(d.minimumScreen, FrameSize(QSize(300, 200), scale, kFrame1));
    }

    // A frame the user dropped partly off the screen's left or top edge onto
    // the monitor there, of another scale: it stays on that monitor at its
    // logical size, wholly on its work area. A corner left of or above 0 is
    // a place, not the stored record's "none": taken for none, the form was
    // centred on the primary at the other scale (700 x 650 dropped at
    // -100,200 landed at 1890,200, the metacity one twice its size there).
    // A record of an earlier version with no place still centres.
    void droppedPartlyOff_data()
    {
        QTest::addColumn<Record>("dropped");
        QTest::addColumn<int>("monitor");
        QTest::addColumn<QRect>("frame");
        // The primary at the right, at scale 1; the monitor of scale 2 left
        // of it. The client 500 x 400 logical: 502 x 425 on the right,
        // 1002 x 825 on the left.
        const QSize client(500, 400);
        const auto dropped = [&](const QPoint& at, bool maximised = false) {
            Record r = record(QRect(at, QSize(502, 425)), 100, client);
            r.maximised = maximised;
            return r;
        };
        QTest::newRow("left at -10") << dropped({-10, 150}) << 1 << QRect(0, 150, 1002, 825);
        QTest::newRow("left at -100") << dropped({-100, 150}) << 1 << QRect(0, 150, 1002, 825);
        QTest::newRow("top at -10") << dropped({100, -10}) << 1 << QRect(100, 0, 1002, 825);
        QTest::newRow("left at +10") << dropped({10, 150}) << 1 << QRect(10, 150, 1002, 825);
        QTest::newRow("maximised, its normal frame at left -10") << dropped({-10, 150}, true) << 1
                                                                  << QRect(0, 150, 1002, 825);
        // As an earlier version stored it: -1 for no place.
        TzyWM stored;
        stored.SetLeft(-1);
        stored.SetTop(-1);
        stored.SetWidth(502);
        stored.SetHeight(425);
        const Record older = stored.Figures();
        QTest::newRow("earlier version, no place: centred on the primary") << older << 0
                                                                            << QRect(1989, 328, 502, 425);
    }
    void droppedPartlyOff()
    {
        QFETCH(Record, dropped);
        QFETCH(int, monitor);
        QFETCH(QRect, frame);
        const QList<Screen> screens{one(kRight, 100), one(kLeft, 200)};
        const Form f = framed(kFrame1, kCounted1);
        const Decision d = Decide(dropped, screens, f);
        QCOMPARE(d.monitor, qsizetype(monitor));
        QCOMPARE(d.frameScreen, frame);
        QVERIFY(screens[monitor].workAreaScreen.contains(d.frameScreen));
        QCOMPARE(d.maximised, dropped.maximised);
        if (dropped.clientLogical.isValid())
            QCOMPARE(clientOf(d, f), dropped.clientLogical);
        // The keeper's own question, for the frame the manager moved.
        if (!dropped.maximised && dropped.HasPosition())
            QCOMPARE(AcrossScales(dropped.frameScreen, dropped.scale, dropped.clientLogical, screens, f).frameScreen,
                     frame);
    }

    // A maximised form's normal frame, its window carried by the manager
    // onto a monitor of another scale: where it stood on the old work area,
    // on the new one, at the client's logical size, with the normal frame's
    // thickness (the form's own is its maximised frame's: with it, the
    // restored frame stood 5 pixels below the screen).
    void normalAcross_data()
    {
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<int>("from");
        QTest::addColumn<QRect>("now"); // where the maximised window stands
        QTest::addColumn<QRect>("frame");
        QTest::newRow("right to left") << QRect(1380, 100, 502, 425) << 100 << kLeft << QRect(100, 100, 1002, 825);
        QTest::newRow("right to left, partly off the right's left edge")
            << QRect(1270, 100, 502, 425) << 100 << kLeft << QRect(0, 100, 1002, 825);
        QTest::newRow("left to right") << QRect(100, 100, 1002, 825) << 200 << kRight << QRect(1380, 100, 502, 425);
        QTest::newRow("left to right, from the corner")
            << QRect(0, 0, 1202, 1023) << 200 << kRight << QRect(1280, 0, 602, 524);
    }
    void normalAcross()
    {
        QFETCH(QRect, normal);
        QFETCH(int, from);
        QFETCH(QRect, now);
        QFETCH(QRect, frame);
        const QList<Screen> screens{one(kRight, 100), one(kLeft, 200)};
        // The form as it stands maximised: no side borders, a thinner title.
        const Form maximised = framed(QMargins(0, 19, 0, 0), kCounted1);
        const Decision d = NormalAcross(normal, kFrame1, from, now, screens, maximised);
        QCOMPARE(d.frameScreen, frame);
        QVERIFY(now.contains(d.frameScreen));
        QCOMPARE(ClientSize(d.frameScreen.size(), d.scale, kFrame1), ClientSize(normal.size(), from, kFrame1));
    }

    // The size the manager gave for one asked, on a scaled monitor: within
    // a step of the toolkit's pixel and one more it is the size wanted.
    void managersStep_data()
    {
        QTest::addColumn<QRect>("given");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("wanted");
        const QRect asked(100, 100, 1001, 801);
        QTest::newRow("scale 2, a step off") << QRect(100, 100, 1002, 803) << 200 << QSize(1002, 803);
        QTest::newRow("scale 2, more than a step") << QRect(100, 100, 1005, 801) << 200 << asked.size();
        QTest::newRow("scale 2, moved") << QRect(101, 100, 1002, 802) << 200 << asked.size();
        QTest::newRow("scale 1") << QRect(100, 100, 1002, 802) << 100 << asked.size();
        QTest::newRow("scale 1.5") << QRect(100, 100, 1000, 803) << 150 << QSize(1000, 803);
    }
    void managersStep()
    {
        QFETCH(QRect, given);
        QFETCH(int, scale);
        QFETCH(QSize, wanted);
        QCOMPARE(ManagersStep(QRect(100, 100, 1001, 801), given, scale), wanted);
    }

    // Whose thickness a read is, whenever the manager published it: a
    // maximised frame's is thinner on a side and thicker on none.
    void maximisedThickness_data()
    {
        QTest::addColumn<QMargins>("seen");
        QTest::addColumn<QMargins>("lastMaximised");
        QTest::addColumn<bool>("maximisedFrame");
        QTest::addColumn<bool>("stillMaximised");
        const QMargins openbox(0, 19, 0, 0);
        QTest::newRow("the normal frame's, read while maximised")
            << kFrame1 << QMargins() << false << false;
        QTest::newRow("maximised, no side borders") << openbox << openbox << true << true;
        QTest::newRow("maximised, none seen maximised yet") << openbox << QMargins() << true << true;
        QTest::newRow("maximised, another than the last seen")
            << QMargins(0, 20, 0, 0) << openbox << true << false;
        QTest::newRow("a side thicker than the normal frame's")
            << QMargins(0, 19, 0, 9) << openbox << false << false;
        QTest::newRow("thicker all round (another theme)")
            << QMargins(4, 30, 4, 4) << openbox << false << false;
        QTest::newRow("unread") << QMargins() << openbox << false << false;
    }
    void maximisedThickness()
    {
        QFETCH(QMargins, seen);
        QFETCH(QMargins, lastMaximised);
        QFETCH(bool, maximisedFrame);
        QFETCH(bool, stillMaximised);
        QCOMPARE(MaximisedFrameThickness(seen, kFrame1), maximisedFrame);
        QCOMPARE(StillMaximisedThickness(seen, kFrame1, lastMaximised), stillMaximised);
        // Nothing is a maximised frame's where the normal frame's is unknown.
        QVERIFY(!StillMaximisedThickness(seen, QMargins(), lastMaximised));
    }

    // A frame as the managers maximise one on a monitor 1920 x 1080 at
    // 1280,0 (a panel of 24 at its top): its work area, to the pixels they
    // keep back or let hang over; a frame of any normal size is none.
    void fillsWorkArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("fills");
        QTest::newRow("the work area") << QRect(1280, 24, 1920, 1056) << true;
        QTest::newRow("the last row kept (metacity)") << QRect(1280, 24, 1920, 1055) << true;
        QTest::newRow("the border over every edge (openbox)") << QRect(1279, 23, 1922, 1058) << true;
        QTest::newRow("the whole monitor") << QRect(1280, 0, 1920, 1080) << true;
        QTest::newRow("a normal frame") << QRect(1380, 100, 1398, 900) << false;
        QTest::newRow("the work area's height, narrower") << QRect(1280, 24, 1900, 1056) << false;
        QTest::newRow("the work area's width, lower") << QRect(1280, 30, 1920, 1050) << false;
        QTest::newRow("as large, on the monitor beside") << QRect(0, 24, 1920, 1056) << false;
        // Sized by the manager, not yet moved (openbox on a busy machine).
        QTest::newRow("as large, at the normal frame's corner") << QRect(1379, 123, 1922, 1058) << true;
        QTest::newRow("as large, overhanging at the normal frame's corner") << QRect(1379, 23, 1922, 1058) << true;
        QTest::newRow("the last row kept, at the normal frame's corner") << QRect(1500, 200, 1920, 1055) << true;
        QTest::newRow("as large, its corner left of the work area") << QRect(1200, 24, 1920, 1056) << false;
        QTest::newRow("the work area's width at a corner, lower") << QRect(1379, 123, 1922, 1050) << false;
    }
    void fillsWorkArea()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, fills);
        QCOMPARE(FillsWorkArea(frame, QRect(1280, 24, 1920, 1056)), fills);
    }

    // Which monitor's work area: the one holding the frame, or the one under
    // its corner (left 1280 x 1024, right 1920 x 1080 beside it, a third
    // 1920 x 1080 right of that).
    void fillsAWorkArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("fills");
        QTest::newRow("the right monitor, maximised") << QRect(1279, -1, 1922, 1085) << true;
        QTest::newRow("the left monitor, maximised") << QRect(0, 0, 1280, 1023) << true;
        QTest::newRow("the right monitor's size at a corner on it") << QRect(1379, -1, 1922, 1085) << true;
        QTest::newRow("its size at a corner far right, mostly on the third") << QRect(2700, 0, 1920, 1080) << true;
        QTest::newRow("the left monitor's size at a corner on the right") << QRect(1500, 0, 1280, 1024) << false;
        QTest::newRow("a normal frame") << QRect(1380, 100, 1398, 900) << false;
        QTest::newRow("off every monitor") << QRect(-3000, 0, 1920, 1080) << false;
    }
    void fillsAWorkArea()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, fills);
        const QList<Screen> screens{one(kLeft, 100), one(kRight, 200), one(QRect(3200, 0, 1920, 1080), 100)};
        QCOMPARE(FillsAWorkArea(frame, screens), fills);
    }

    // A browse dialog's Auto Align: its top-right corner at the anchor,
    // kept on the work area; with Auto Size (400 x 250, minimum 200 x 150)
    // shortened to the room below the anchor down to its minimum.
    void aligned_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QRect>("expected");
        const QRect f(10, 10, 300, 200);
        QTest::newRow("top-right corner at the anchor") << f << QPoint(700, 100) << false << QRect(400, 100, 300, 200);
        QTest::newRow("at the bottom: moved up") << f << QPoint(700, 650) << false << QRect(400, 500, 300, 200);
        QTest::newRow("anchor past the right edge") << f << QPoint(1200, 100) << false << QRect(700, 100, 300, 200);
        QTest::newRow("anchor near the left edge") << f << QPoint(100, 100) << false << QRect(0, 100, 300, 200);
        // A size the user gave on a larger monitor: cut to this work area,
        // not left hanging past its foot.
        QTest::newRow("larger than the work area: cut to it")
            << QRect(10, 10, 1200, 800) << QPoint(700, 100) << false << QRect(0, 0, 1000, 700);
        QTest::newRow("auto size: its size") << f << QPoint(700, 100) << true << QRect(300, 100, 400, 250);
        QTest::newRow("auto size at the bottom: minimum height, moved up")
            << f << QPoint(700, 650) << true << QRect(300, 550, 400, 150);
        QTest::newRow("auto size, low row: shortened") << f << QPoint(700, 500) << true << QRect(300, 500, 400, 200);
        // As without Auto Size: flush with the right edge at its size (the
        // dialog's own rule stretched it over the whole width).
        QTest::newRow("auto size, anchor past the right edge")
            << f << QPoint(1200, 100) << true << QRect(600, 100, 400, 250);
        // A row above the work area: the title bar comes onto it.
        QTest::newRow("auto size, anchor above the work area")
            << f << QPoint(700, -40) << true << QRect(300, 0, 400, 250);
    }
    void aligned()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, anchor);
        QFETCH(bool, autoSize);
        QFETCH(QRect, expected);
        const std::optional<QSize> sized = autoSize ? std::optional(QSize(400, 250)) : std::nullopt;
        QCOMPARE(Aligned(frame, anchor, sized, QSize(200, 150), QRect(0, 0, 1000, 700)), expected);
    }

    // A maximised form the manager took onto a monitor of another scale:
    // restored, its normal frame and minimum are that monitor's, decided
    // from the client it had.
    void restoredOnAnotherScale()
    {
        const QList<Screen> screens{one(kLeft, 100), one(kRight, 200)};
        const Form f = framed(kFrame1, kCounted1, QSize(600, 500));
        // The normal frame it had on the left, captured and decided on the
        // right where the manager left it.
        Record r = Capture(QRect(100, 100, 802, 725), kFrame1, true, screens, QSize(600, 500));
        r.frameScreen.moveTopLeft(QPoint(1400, 20));
        const Decision d = Decide(r, screens, f);
        QCOMPARE(d.monitor, qsizetype(1));
        QVERIFY(d.maximised);
        // Its logical client on the monitor of scale 2, cut to that work area.
        QCOMPARE(d.frameScreen, QRect(1400, 0, 1602, 1080));
        QCOMPARE(d.minimumScreen, QSize(1202, 1025));
    }
};

QTEST_APPLESS_MAIN(TestFormPlaceRule)
#include "tst_form_place_rule.moc"
