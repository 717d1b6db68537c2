// What the watch of a call makes of its looks at the server's group: a group
// asleep or stopped with no work is hung after the idle bound; one that
// waits on the machine (runnable, or for the disk) is not, however long it
// shows no work, and is late only after the waiting bound with no work at
// all; work, and our own side taking in a reply, keep it going.
#include "LoStall.h"

#include <QTest>

Q_DECLARE_METATYPE(lo::StallVerdict)

namespace {

// Looks written "<ms>:<state>:<ticks>:<bytes>", blank-separated; the state is
// S (asleep), R (a thread runnable), D (a thread waiting for the disk), T
// (all stopped), or W (asleep, our own side working).
std::vector<lo::GroupLook> looksOf(const QString& text)
{
    std::vector<lo::GroupLook> looks;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList f = item.split(u':');
        lo::GroupLook l;
        l.atMs = f.value(0).toLongLong();
        const QString state = f.value(1);
        l.group.processes = 1;
        l.group.allStopped = state == u'T';
        l.group.waitingOnMachine = state == u'R' || state == u'D';
        l.ownSideWorking = state == u'W';
        l.group.cpuTicks = f.value(2).toULongLong();
        l.group.ioBytes = f.value(3).toULongLong();
        looks.push_back(l);
    }
    return looks;
}

} // namespace

class TstLoStall : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data()
    {
        QTest::addColumn<QString>("looks");
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<lo::StallVerdict>("verdict");
        using V = lo::StallVerdict;
        QTest::newRow("no look yet") << "" << 5000 << -1 << V::Going;
        QTest::newRow("asleep with no work, short of the idle bound")
            << "0:S:5:0 1000:S:5:0 4900:S:5:0" << 5000 << -1 << V::Going;
        QTest::newRow("asleep with no work for the idle bound")
            << "0:S:5:0 1000:S:5:0 5000:S:5:0" << 5000 << -1 << V::Hung;
        QTest::newRow("stopped for the idle bound") << "0:T:5:0 5000:T:5:0" << 5000 << -1 << V::Hung;
        QTest::newRow("ticks counted up to the stop are no work")
            << "0:S:5:0 100:T:9:40 5000:T:9:40" << 5000 << -1 << V::Hung;
        QTest::newRow("waiting for the disk past the idle bound")
            << "0:D:5:0 5000:D:5:0 20000:D:5:0" << 5000 << -1 << V::Going;
        QTest::newRow("runnable but starved past the idle bound")
            << "0:R:5:0 20000:R:5:0 29900:R:5:0" << 5000 << 30000 << V::Going;
        QTest::newRow("waiting with no work for the waiting bound")
            << "0:D:5:0 45000:R:5:0 90000:D:5:0" << 30000 << 90000 << V::Late;
        QTest::newRow("waiting: the waiting bound runs from the last work")
            << "0:D:5:0 50000:D:6:0 139900:D:6:0" << 30000 << 90000 << V::Going;
        QTest::newRow("waiting, then asleep short of the idle bound from the last wait")
            << "0:D:5:0 10000:D:5:0 14900:S:5:0" << 5000 << -1 << V::Going;
        QTest::newRow("waiting, then asleep for the idle bound from the last wait")
            << "0:D:5:0 10000:D:5:0 11000:S:5:0 15000:S:5:0" << 5000 << -1 << V::Hung;
        QTest::newRow("processor time now and then")
            << "0:S:5:0 4000:S:6:0 8000:S:7:0 12000:S:8:0 16000:S:8:0" << 5000 << -1 << V::Going;
        QTest::newRow("reads now and then") << "0:S:5:0 4000:S:5:10 8000:S:5:20 12000:S:5:20" << 5000 << -1
                                            << V::Going;
        QTest::newRow("our side taking in a reply") << "0:S:5:0 20000:W:5:0 40000:W:5:0" << 30000 << 90000
                                                    << V::Going;
        QTest::newRow("work once, asleep for the idle bound after it")
            << "0:S:5:0 3000:S:6:0 7900:S:6:0 8000:S:6:0" << 5000 << -1 << V::Hung;
    }
    void verdicts()
    {
        QFETCH(QString, looks);
        QFETCH(int, idleMs);
        QFETCH(int, waitMs);
        QFETCH(lo::StallVerdict, verdict);
        QCOMPARE(lo::judgeLooks(looksOf(looks), lo::StallBounds{idleMs, waitMs}), verdict);
    }
};

QTEST_APPLESS_MAIN(TstLoStall)

#include "tst_lo_stall.moc"
