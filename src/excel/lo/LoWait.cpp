/*
 * Polls a condition until it holds, a timeout passes or a honoured Cancel is pressed. On the
 * window's thread a timer drives the looks inside a local event loop; elsewhere the thread sleeps
 * between looks.
 */
#include "LoWait.h"

#include "Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace lo {

bool waitUntil(const std::function<bool()>& done, int timeoutMs, CallRunner::Cancel cancel, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    const bool honoured = cancel == CallRunner::Cancel::Honoured;
    enum class End { Open, Done, Late, Cancelled };
    const auto look = [&] {
        // Done is looked at before the cancel and the clock, so a state reached at the same look
        // as the timeout still counts as success.
        if (done())
            return End::Done;
        if (honoured && Progress::form().Cancelled())
            return End::Cancelled;
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs)
            return End::Late;
        return End::Open;
    };
    // The first look comes before any waiting, so a state already reached returns at once, with
    // neither a loop nor a sleep. When the event loop quits with the wait ended, the while below
    // does not run.
    End end = look();
    if (end == End::Open && onWindowsThread()) {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(pollMs);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            end = look();
            if (end != End::Open)
                loop.quit();
        });
        tick.start();
        loop.exec();
    }
    while (end == End::Open) {
        QThread::msleep(static_cast<unsigned long>(pollMs));
        end = look();
    }
    if (end == End::Cancelled)
        throw OperationAborted();
    return end == End::Done;
}

} // namespace lo
