// Where a frame goes, as arithmetic over rectangles (no widgets): monitors
// side by side, scales the desktop offers, frames of the window managers.
// The pixel conversion itself is tested with the platform's.
#include "PlaceRules.h"

#include <QtTest>

class TestPlaceRules : public QObject {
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
        QCOMPARE(PlaceRules::InnerLogical(frame, frameExtra, ratio), client);
        QCOMPARE(PlaceRules::OuterScreen(client, frameExtra, ratio), outer);
        QVERIFY(outer.width() <= frame.width() && outer.height() <= frame.height());
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("centred");
        QTest::addColumn<QPoint>("inside");
        QTest::newRow("on the primary") << QSize(480, 360) << QRect(0, 0, 1280, 1024) << QPoint(400, 332)
                                        << QPoint(400, 332);
        QTest::newRow("on the second") << QSize(700, 600) << QRect(1280, 0, 1920, 1080) << QPoint(1890, 240)
                                       << QPoint(1890, 240);
        // Panels at the left and the top: centred on the work area, not on
        // the screen.
        QTest::newRow("work area not at the corner") << QSize(400, 200) << QRect(100, 50, 800, 600)
                                                     << QPoint(300, 250) << QPoint(300, 250);
        QTest::newRow("larger than the work area") << QSize(2000, 1200) << QRect(0, 0, 1280, 1024)
                                                   << QPoint(-360, -88) << QPoint(0, 0);
        QTest::newRow("larger than the second") << QSize(2000, 1200) << QRect(1280, 0, 1920, 1080)
                                                << QPoint(1240, -60) << QPoint(1280, 0);
    }
    void centring()
    {
        QFETCH(QSize, outer);
        QFETCH(QRect, area);
        QFETCH(QPoint, centred);
        QFETCH(QPoint, inside);
        QCOMPARE(PlaceRules::Centred(outer, area), centred);
        QCOMPARE(PlaceRules::CentredInside(outer, area), inside);
    }

    void keptInside_data()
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
    void keptInside()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, area);
        QFETCH(QRect, kept);
        QCOMPARE(PlaceRules::KeptInside(rect, area), kept);
    }
};

QTEST_APPLESS_MAIN(TestPlaceRules)
#include "tst_place_rules.moc"
