// The row a browse dialog preselects for the current value. Where Auto Size
// and Auto Align put the dialog is tested with the placement rule.
#include "BrowseRules.h"

#include <QtTest>

using namespace BrowseRules;

class TstBrowseRules : public QObject {
    Q_OBJECT

private slots:
    void preselect_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<int>("row");
        // "Tasks" and "TASKS" both match "tasks" regardless of case, and the expected row 2 shows
        // the later match is chosen; " Tasks" matches only when blanks are not trimmed.
        const QStringList ws{"Summary", "Tasks", "TASKS", " Tasks"};
        QTest::newRow("later match wins") << ws << "tasks" << false << 2;
        QTest::newRow("untrimmed blank matters") << ws << " tasks" << false << 3;
        QTest::newRow("no match: first row") << ws << "Other" << false << 0;
        // An empty list gives -1, whereas a list with no match gives row 0.
        QTest::newRow("empty list") << QStringList{} << "Tasks" << false << -1;
        // With trimming, " b" is expected to find "B " at row 1; untrimmed, the next row expects
        // no match and so row 0.
        QTest::newRow("trimmed match") << QStringList{"A", "B ", "C"} << " b" << true << 1;
        QTest::newRow("untrimmed no match") << QStringList{"A", "B ", "C"} << " b" << false << 0;
        // The expected row 0 shows "é" is not matched to "É", so a later match does not win here.
        QTest::newRow("non-ASCII case kept") << QStringList{"é", "É"} << "é" << true << 0;
        QTest::newRow("empty current") << QStringList{"", "X"} << "" << false << 0;
    }
    void preselect()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, current);
        QFETCH(bool, trimmed);
        QFETCH(int, row);
        QCOMPARE(PreselectRow(items, current, trimmed), row);
    }
};

QTEST_GUILESS_MAIN(TstBrowseRules)
#include "tst_browse_rules.moc"
