// Where a frame goes, as arithmetic over rectangles (no widgets): monitors
// side by side, scales the desktop offers, frames of the window managers.
// The pixel conversion itself is tested with the platform's.
#include "PlaceRules.h"

#include <QtTest>

class TestPlaceRules : public QObject {
    Q_OBJECT
private slots:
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
