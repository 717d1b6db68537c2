// A restored form's window over sequences of the program's placings and the
// window manager's reports: the manager's own restore made after the program
// put the form back, onto the monitor it kept the window on, is put back
// once; a move onto that monitor once the manager has made its restore (the
// user's by a pager or the keyboard, the program's own) is left alone,
// whatever the manager reported of the restore's monitor before.
#include "LateRestoreGuard.h"

#include <QtTest>

namespace {

using Screens = QList<FormPlaceRule::Screen>;

// The restore's monitor, and another of scale 2 right of it.
const QRect kHome(0, 0, 1280, 1024);
const QRect kOther(1280, 0, 1920, 1080);
const Screens kScreens{{kHome, 100, kHome}, {kOther, 200, kOther}};
// The maximised frame's thickness: a title bar.
const QMargins kMaximised(0, 20, 0, 0);
// Where the restore put the client area back, and the maximised one round
// which the manager may still answer.
const QRect kPut(100, 100, 700, 600);
const QRect kMaximisedClient = kHome.marginsRemoved(kMaximised);
// The manager's own restore (or anybody's move) onto the other monitor.
const QRect kThere(1400, 100, 900, 700);

// Feeds one step by its name; where it puts the window back, if anywhere.
std::optional<QRect> feed(LateRestoreGuard& guard, const QString& step)
{
    const auto report = [&](const QRect& client, bool current) {
        return guard.Reported(client, kMaximised, current, kScreens);
    };
    // The program takes the restore in: the manager still has the window
    // maximised, or has it where it is put back.
    if (step == "restore")
        return guard.Restored(kPut, kMaximisedClient), std::nullopt;
    if (step == "restore, manager done")
        return guard.Restored(kPut, kPut), std::nullopt;
    if (step == "restore, server unread")
        return guard.Restored(kPut, std::nullopt), std::nullopt;
    // The program places the form on either monitor.
    if (step == "placed home")
        return guard.Placed(kPut.translated(20, 10), kScreens), std::nullopt;
    if (step == "placed there")
        return guard.Placed(kThere, kScreens), std::nullopt;
    if (step == "hand")
        return guard.Over(), std::nullopt;
    // The manager's reports, made once the program's last placing was
    // done (or before, "early").
    if (step == "as put")
        return report(kPut, true);
    if (step == "as put, early")
        return report(kPut, false);
    if (step == "moved as put")
        return report(kPut.translated(30, 0), true);
    if (step == "maximised")
        return report(kMaximisedClient, true);
    if (step == "another size")
        return report(kPut.adjusted(0, 0, -40, -30), true);
    if (step == "there")
        return report(kThere, true);
    if (step == "there, early")
        return report(kThere, false);
    qFatal("unknown step %s", qPrintable(step));
    return std::nullopt;
}

} // namespace

class TestLateRestoreGuard : public QObject {
    Q_OBJECT
private slots:
    void reports_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QRect>("back"); // where the last step puts it back; none if null
        QTest::addColumn<bool>("armed"); // after the last step

        // The manager held between the state and the move.
        QTest::newRow("the manager's late restore: put back")
            << QStringList{"restore", "there"} << kPut << false;
        QTest::newRow("after its answer with the maximised place: put back")
            << QStringList{"restore", "maximised", "there"} << kPut << false;
        QTest::newRow("the server's place unread: put back")
            << QStringList{"restore, server unread", "there"} << kPut << false;
        QTest::newRow("once only") << QStringList{"restore", "there", "there"} << QRect() << false;
        QTest::newRow("a report made before the placing: not its restore")
            << QStringList{"restore", "there, early"} << QRect() << true;
        QTest::newRow("then its restore: put back")
            << QStringList{"restore", "there, early", "there"} << kPut << false;
        QTest::newRow("the program placed it again at home: put back there")
            << QStringList{"restore", "placed home", "there"} << kPut.translated(20, 10) << false;
        QTest::newRow("waiting for the manager's answer") << QStringList{"restore", "maximised"} << QRect() << true;

        // The manager has made its restore: a move onto the other monitor
        // since is somebody else's.
        QTest::newRow("answered as put, then moved") << QStringList{"restore", "as put", "there"} << QRect() << false;
        QTest::newRow("answered as put before the placing was done, then moved")
            << QStringList{"restore", "as put, early", "there"} << QRect() << false;
        QTest::newRow("standing as put already, then moved")
            << QStringList{"restore, manager done", "there"} << QRect() << false;
        QTest::newRow("answered at another size, then moved")
            << QStringList{"restore", "another size", "there"} << QRect() << false;
        QTest::newRow("answered at its size elsewhere, then moved")
            << QStringList{"restore", "moved as put", "there"} << QRect() << false;
        QTest::newRow("the maximised place, another size, then moved")
            << QStringList{"restore", "maximised", "another size", "there"} << QRect() << false;
        QTest::newRow("the program placed it there") << QStringList{"restore", "placed there", "there"} << QRect()
                                                     << false;
        QTest::newRow("the user's hand (a keyboard move read after the grab)")
            << QStringList{"restore", "hand", "there"} << QRect() << false;
    }
    void reports()
    {
        QFETCH(QStringList, steps);
        QFETCH(QRect, back);
        QFETCH(bool, armed);
        LateRestoreGuard guard;
        std::optional<QRect> last;
        for (const QString& step : std::as_const(steps))
            last = feed(guard, step);
        QCOMPARE(last.value_or(QRect()), back);
        QCOMPARE(guard.Armed(), armed);
    }
};

QTEST_GUILESS_MAIN(TestLateRestoreGuard)
#include "tst_late_restore_guard.moc"
