#pragma once
// A disk that syncs slowly, for the test program that links slow_sync.cpp:
// its fsync and fdatasync stand in for the C library's, so the program's own
// syncs and the toolkit's alike wait `ms` before syncing when the file (or
// folder) lies under the folder given, by whatever path. Each such sync is recorded: when it
// ran (CLOCK_MONOTONIC, ns), whether on the program's main thread, and the
// bytes of the file it synced.
//
// Or held: each sync under the folder waits until the test lets it go, so
// that what the program does meanwhile is seen while the sync is surely
// under way, however loaded the machine. A sync the test never lets go goes
// on after kOutwaitMs and is marked: a program that waited for it shows so.
#include <QByteArray>
#include <QList>
#include <QString>

namespace slowsync {

struct Sync {
    qint64 startNs = 0;
    qint64 endNs = 0; // 0 while under way
    bool onMainThread = false;
    QByteArray path; // as the kernel names it, through no link
    QByteArray content; // empty for a folder
    bool outwaited = false; // held until kOutwaitMs ran out
};

constexpr int kOutwaitMs = 30000;

// From now on syncs under `folder` take `ms` longer; an empty folder ends it.
// Called on the main thread.
void slowUnder(const QString& folder, int ms);
// From now on syncs under `folder` wait until release(). Called on the main
// thread.
void holdUnder(const QString& folder);
// Lets the held syncs go on, and those to come.
void release();
// The slowed syncs so far (those under way too), in the order they began.
QList<Sync> syncs();
// The monotonic clock the records use.
qint64 nowNs();

} // namespace slowsync
