#pragma once
// The process that does work apart, started: a copy of this one, telling
// through memory both share, or the executable made for the looks
// (zol_path_look), telling on its output; and what the wait reads of it.
#include "PathCalls.h"

#include <QByteArray>
#include <QByteArrayList>

#include <atomic>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace lo {

// How far the walk of a path's links that work on the path makes first
// went: the path as reached so far, with the rest as written (empty: none
// told yet), and whether the walk ended.
struct Walk {
    QByteArray reached;
    bool done = false;
};

// The process doing work apart, started: what its wait reads of it.
struct Started {
    pid_t pid = -1; // none started where < 0: `error` says why
    int error = 0;
    std::function<quint64()> progress; // what the work told of it so far
    // Once the process ended: the error number its work gave; none where it
    // ended before it handed it over (killed from outside).
    std::function<std::optional<int>()> answer;
    // The walk it makes first, where it makes one.
    std::function<Walk()> walk;
    // Where it tells through its output: reads what it told so far. Called
    // all through the wait, so that the process never waits on a full pipe.
    std::function<void()> take;
};

Started notStarted(int error);

// A path to walk before the work, asking nothing at or below `held`.
struct WalkFirst {
    QByteArray path;
    QByteArrayList held;
};

// The work done in a copy of this process, telling through memory both
// share; where `walkFirst` is given, after that walk.
Started forkWork(const std::function<int(std::atomic<quint64>& progress)>& work,
                 const std::optional<WalkFirst>& walkFirst = std::nullopt);

// A walk made by the executable made for the looks (the walk alone: it ends
// with the process).
Started spawnReach(const QByteArray& program, const WalkFirst& walk);

// `call` at `name` made by the executable `program`, after the walk `walk`.
// What it found is read from its output, whole, into `found` once it ended.
Started spawnPathCall(const QByteArray& program, platform::PathCall call, const QByteArray& name,
                      const WalkFirst& walk, platform::PathLook* found);

} // namespace lo
