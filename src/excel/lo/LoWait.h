#pragma once
// Waiting for a server to reach a state (a spare to finish starting, a
// server to end) the way calls wait: on the window's thread in a local event
// loop, so the windows repaint and the progress form's Cancel answers; on
// any other thread by sleeping between looks.
#include "LoCall.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace lo {

// Looks at `done` every `pollMs` until it gives true (the result is true) or
// `timeoutMs` has passed (false; no limit when negative). With the cancel
// honoured, a Cancel pressed meanwhile raises OperationAborted at the next
// look, and the cancel flag stays set for the layer's frame to clear.
bool waitUntil(const std::function<bool()>& done, int timeoutMs, CallRunner::Cancel cancel, int pollMs = 10);

// Runs `work` and gives what it gives. On the window's thread it runs on a
// thread of its own and is waited for as calls are, with the windows alive:
// for the file work of a server's start and end (its folders, its profile),
// which on a saturated disk waits on the file system's journal for hundreds
// of milliseconds at each folder it changes. The work always ends (local
// folders only); nothing is left to cancel.
template <class Work>
auto besideWindows(Work&& work) -> decltype(work())
{
    if (!onWindowsThread())
        return work();
    using Result = decltype(work());
    std::packaged_task<Result()> task(std::forward<Work>(work));
    std::future<Result> result = task.get_future();
    std::thread beside(std::move(task));
    waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, -1,
              CallRunner::Cancel::Ignored, 5);
    beside.join();
    return result.get();
}

} // namespace lo
