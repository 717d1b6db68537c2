// The toolkit's (logical) pixels in the screen's and back, on monitors given
// as plain data: scales the desktops offer, monitors away from the screen's
// corner, rectangles across two monitors of different scales.
#include "ScreenPixels.h"

#include <QtTest>

using platform::Monitor;
using platform::Unit;

namespace {
// The primary at scale 1 and, right of it, a 1920 x 1080 monitor at
// scale 2 (960 x 540 of the toolkit's pixels).
const QList<Monitor> kMixed{{QRect(0, 0, 1280, 1024), 1.0}, {QRect(1280, 0, 960, 540), 2.0}};
} // namespace

class TestScreenPixels : public QObject {
    Q_OBJECT
private slots:
    void onOneMonitor_data()
    {
        QTest::addColumn<QRect>("monitor"); // logical
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("logical");
        QTest::addColumn<QRect>("screen");
        const QRect primary(0, 0, 1280, 1024);
        const QRect right(1280, 0, 1920, 1080);
        QTest::newRow("1") << primary << 1.0 << QRect(100, 80, 620, 610) << QRect(100, 80, 620, 610);
        QTest::newRow("1, right") << right << 1.0 << QRect(1790, 287, 700, 600) << QRect(1790, 287, 700, 600);
        QTest::newRow("1.25, halves away from nought") << primary << 1.25 << QRect(100, 100, 620, 610)
                                                       << QRect(125, 125, 775, 763);
        QTest::newRow("1.25, right") << right << 1.25 << QRect(1380, 100, 620, 610) << QRect(1405, 125, 775, 763);
        // Corner and size each rounded: 40.5 -> 41 and 1495.5 -> 1496.
        QTest::newRow("1.5, corner and size apart") << primary << 1.5 << QRect(0, 27, 1280, 997)
                                                    << QRect(0, 41, 1920, 1496);
        QTest::newRow("1.5, odd corner") << primary << 1.5 << QRect(1, 1, 1279, 1023) << QRect(2, 2, 1919, 1535);
        // From the monitor's corner, not the screen's.
        QTest::newRow("1.5, right") << right << 1.5 << QRect(1790, 287, 700, 600) << QRect(2045, 431, 1050, 900);
        QTest::newRow("2, right") << right << 2.0 << QRect(1790, 287, 700, 600) << QRect(2300, 574, 1400, 1200);
        QTest::newRow("1.25, below and right") << QRect(1920, 1080, 1536, 864) << 1.25 << QRect(1921, 1081, 3, 3)
                                               << QRect(1921, 1081, 4, 4);
        QTest::newRow("2, left of and above the primary")
            << QRect(-1280, -200, 1280, 720) << 2.0 << QRect(-1000, -100, 100, 50) << QRect(-720, 0, 200, 100);
    }
    void onOneMonitor()
    {
        QFETCH(QRect, monitor);
        QFETCH(double, ratio);
        QFETCH(QRect, logical);
        QFETCH(QRect, screen);
        const Monitor m{monitor, ratio};
        QCOMPARE(platform::toScreen(logical, m), screen);
        QCOMPARE(platform::toScreen(logical.topLeft(), m), screen.topLeft());
        QCOMPARE(platform::toScreen(logical.size(), ratio), screen.size());
        QCOMPARE(platform::fromScreen(screen, m), logical);
        QCOMPARE(platform::fromScreen(screen.topLeft(), m), logical.topLeft());
        QCOMPARE(platform::fromScreen(screen.size(), ratio), logical.size());
        // Given the monitor list, the rectangle finds its monitor itself.
        QCOMPARE(platform::toScreen(logical, QList<Monitor>{m}), screen);
        QCOMPARE(platform::fromScreen(screen, QList<Monitor>{m}), logical);
    }

    // A screen pixel between two logical ones goes to the nearer.
    void fromScreenRounds_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("logical");
        QTest::newRow("odd pixels at 2") << QRect(0, 0, 1280, 1024) << 2.0 << QRect(165, 1, 1397, 1119)
                                         << QRect(83, 1, 699, 560);
        QTest::newRow("1.5, right") << QRect(1280, 0, 1280, 720) << 1.5 << QRect(2046, 430, 1051, 899)
                                    << QRect(1791, 287, 701, 599);
        QTest::newRow("1.25, right") << QRect(1280, 0, 1536, 864) << 1.25 << QRect(1283, 3, 1001, 999)
                                     << QRect(1282, 2, 801, 799);
    }
    void fromScreenRounds()
    {
        QFETCH(QRect, monitor);
        QFETCH(double, ratio);
        QFETCH(QRect, screen);
        QFETCH(QRect, logical);
        QCOMPARE(platform::fromScreen(screen, Monitor{monitor, ratio}), logical);
    }

    // Every logical rectangle comes back from the screen as it went: what
    // the program reads back of a form it put is where it put it.
    void roundTrip_data()
    {
        QTest::addColumn<double>("ratio");
        for (double r : {1.0, 1.25, 1.5, 2.0})
            QTest::addRow("%g", r) << r;
    }
    void roundTrip()
    {
        QFETCH(double, ratio);
        const Monitor m{QRect(1280, 200, 1536, 864), ratio};
        for (int x = 1280 - 40; x < 1280 + 40; ++x)
            for (int w = 1; w < 40; ++w) {
                const QRect r(x, 200 + w % 7, w, 2 * w + 1);
                QCOMPARE(platform::fromScreen(platform::toScreen(r, m), m), r);
            }
    }

    // A work area flush with its monitor's far edges stays flush with them
    // in the screen's pixels: neither past the monitor nor short of it.
    void workArea_data()
    {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("screen");
        QTest::newRow("1, panel at the top") << QRect(0, 0, 1280, 1024) << 1.0 << QRect(0, 27, 1280, 997)
                                             << QRect(0, 27, 1280, 997);
        QTest::newRow("1.5, panel at the top") << QRect(0, 0, 1280, 1024) << 1.5 << QRect(0, 27, 1280, 997)
                                               << QRect(0, 41, 1920, 1495);
        QTest::newRow("1.5, panels at the left and top") << QRect(0, 0, 1280, 1024) << 1.5 << QRect(1, 1, 1279, 1023)
                                                         << QRect(2, 2, 1918, 1534);
        QTest::newRow("1.25, right") << QRect(1280, 0, 1536, 864) << 1.25 << QRect(1282, 2, 1534, 862)
                                     << QRect(1283, 3, 1917, 1077);
        QTest::newRow("1.25, not flush") << QRect(1280, 0, 1536, 864) << 1.25 << QRect(1282, 2, 1000, 600)
                                         << QRect(1283, 3, 1250, 750);
        QTest::newRow("2, right") << QRect(1280, 0, 960, 540) << 2.0 << QRect(1280, 27, 960, 513)
                                  << QRect(1280, 54, 1920, 1026);
    }
    void workArea()
    {
        QFETCH(QRect, monitor);
        QFETCH(double, ratio);
        QFETCH(QRect, area);
        QFETCH(QRect, screen);
        const Monitor m{monitor, ratio};
        const QRect got = platform::screenArea(area, m);
        QCOMPARE(got, screen);
        QVERIFY(m.screenGeometry().contains(got));
    }

    // A rectangle is converted on its own monitor: the one holding its
    // centre, else the one holding most of it; a point on the one holding
    // it; the primary for none.
    void byItsMonitor_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("monitor");
        QTest::addColumn<QRect>("converted");
        const int logical = int(Unit::Logical), screen = int(Unit::Screen);
        QTest::newRow("on the primary") << QRect(1000, 100, 400, 300) << logical << 0 << QRect(1000, 100, 400, 300);
        QTest::newRow("centre on the second") << QRect(1200, 100, 400, 300) << logical << 1
                                              << QRect(1120, 200, 800, 600);
        QTest::newRow("point at the primary's edge") << QRect(1279, 5, 1, 1) << logical << 0 << QRect(1279, 5, 1, 1);
        QTest::newRow("point on the second") << QRect(1280, 5, 1, 1) << logical << 1 << QRect(1280, 10, 2, 2);
        QTest::newRow("centre below the second, most on it")
            << QRect(1290, 500, 500, 200) << logical << 1 << QRect(1300, 1000, 1000, 400);
        QTest::newRow("none: the primary") << QRect() << logical << 0 << QRect();
        // In screen pixels the second monitor is twice as large.
        QTest::newRow("screen, on the second") << QRect(1300, 0, 800, 600) << screen << 1 << QRect(1290, 0, 400, 300);
        QTest::newRow("screen, low on the second") << QRect(1500, 700, 2, 2) << screen << 1 << QRect(1390, 350, 1, 1);
        QTest::newRow("screen, on the primary") << QRect(1000, 700, 200, 100) << screen << 0
                                                << QRect(1000, 700, 200, 100);
    }
    void byItsMonitor()
    {
        QFETCH(QRect, rect);
        QFETCH(int, unit);
        QFETCH(int, monitor);
        QFETCH(QRect, converted);
        QCOMPARE(int(platform::monitorAt(rect, Unit(unit), kMixed)), monitor);
        if (Unit(unit) == Unit::Logical) {
            QCOMPARE(platform::toScreen(rect, kMixed), converted);
            if (rect.width() == 1)
                QCOMPARE(platform::toScreen(rect.topLeft(), kMixed), converted.topLeft());
        } else {
            QCOMPARE(platform::fromScreen(rect, kMixed), converted);
        }
    }

    // The exact screen rectangle last known, against the toolkit's logical
    // one now (on the second monitor, of scale 2).
    void keepsWhatIsKnown_data()
    {
        QTest::addColumn<QRect>("logical");
        QTest::addColumn<QRect>("known");
        QTest::addColumn<QRect>("screen");
        QTest::newRow("unchanged: the odd pixels kept")
            << QRect(1283, 21, 636, 489) << QRect(1285, 42, 1271, 977) << QRect(1285, 42, 1271, 977);
        QTest::newRow("a pixel shorter: the corner kept")
            << QRect(1283, 21, 635, 488) << QRect(1285, 42, 1270, 977) << QRect(1285, 42, 1270, 976);
        QTest::newRow("moved: the size kept")
            << QRect(1300, 40, 636, 489) << QRect(1285, 42, 1271, 977) << QRect(1320, 80, 1271, 977);
        QTest::newRow("moved and resized: rounded")
            << QRect(1300, 40, 600, 400) << QRect(1285, 42, 1271, 977) << QRect(1320, 80, 1200, 800);
        QTest::newRow("onto the primary: rounded there")
            << QRect(100, 50, 635, 489) << QRect(1285, 42, 1271, 977) << QRect(100, 50, 635, 489);
        QTest::newRow("onto the primary at the same logical size: its pixels")
            << QRect(100, 50, 636, 489) << QRect(1285, 42, 1271, 977) << QRect(100, 50, 636, 489);
        QTest::newRow("none known") << QRect(1283, 21, 635, 489) << QRect() << QRect(1286, 42, 1270, 978);
        QTest::newRow("on the primary, unscaled") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 201)
                                                  << QRect(10, 20, 300, 200);
    }
    void keepsWhatIsKnown()
    {
        QFETCH(QRect, logical);
        QFETCH(QRect, known);
        QFETCH(QRect, screen);
        QCOMPARE(platform::toScreen(logical, known, kMixed), screen);
    }

    // What goes to the server after the toolkit's own rounding of a window
    // placed at the screen pixels asked (on the second monitor, of scale 2).
    void exactOnServer_data()
    {
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<QRect>("toolkit");
        QTest::addColumn<QRect>("exact"); // none where null
        QTest::newRow("an odd corner: the corner asked")
            << QRect(1285, 42, 1270, 976) << QRect(1283, 21, 635, 488) << QRect(1285, 42, 1270, 976);
        QTest::newRow("an odd corner, the height held to the minimum: the corner asked at that height")
            << QRect(1285, 42, 1270, 972) << QRect(1283, 21, 635, 490) << QRect(1285, 42, 1270, 980);
        QTest::newRow("an odd size: the size asked")
            << QRect(1286, 42, 1271, 977) << QRect(1283, 21, 636, 489) << QRect(1286, 42, 1271, 977);
        QTest::newRow("even pixels: the toolkit's rounding is it")
            << QRect(1286, 42, 1270, 976) << QRect(1283, 21, 635, 488) << QRect();
        QTest::newRow("the corner not taken: none")
            << QRect(1285, 42, 1270, 976) << QRect(1300, 40, 635, 488) << QRect();
        QTest::newRow("on the primary, unscaled") << QRect(11, 21, 301, 201) << QRect(11, 21, 301, 201) << QRect();
    }
    void exactOnServer()
    {
        QFETCH(QRect, asked);
        QFETCH(QRect, toolkit);
        QFETCH(QRect, exact);
        QCOMPARE(platform::exactOnServer(asked, toolkit, kMixed).value_or(QRect()), exact);
    }

    void noMonitors()
    {
        QCOMPARE(platform::monitorAt(QRect(1, 2, 3, 4), Unit::Logical, {}), qsizetype(-1));
        QCOMPARE(platform::toScreen(QRect(1, 2, 3, 4), QList<Monitor>{}), QRect(1, 2, 3, 4));
        QCOMPARE(platform::fromScreen(QPoint(5, 6), QList<Monitor>{}), QPoint(5, 6));
    }
};

QTEST_APPLESS_MAIN(TestScreenPixels)
#include "tst_screen_pixels.moc"
