/*
 * Records, under one lock, the temporary-folder entries this process gave up, each with its worker
 * and a turn from a counter that only grows. A sweep reads the count before looking, asks whether
 * an entry is settled, then forgets entries by its rule.
 */
#include "LoGivenUp.h"

#include "LoCall.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace lo {

namespace {

std::mutex g_givenUpLock;
std::vector<GivenUp> g_givenUp;
quint64 g_notedCount = 0;

} // namespace

void noteGivenUp(const QString& path, pid_t worker)
{
    std::lock_guard lock(g_givenUpLock);
    g_givenUp.push_back({path, worker, ++g_notedCount});
}

quint64 givenUpNotedCount()
{
    std::lock_guard lock(g_givenUpLock);
    return g_notedCount;
}

bool givenUpAndSettled(const QString& path)
{
    std::lock_guard lock(g_givenUpLock);
    return std::any_of(g_givenUp.begin(), g_givenUp.end(), [&](const GivenUp& g) {
        // A path may be noted more than once. Any one of its entries settles it, and one with no
        // worker (<= 0) is settled at once.
        return g.path == path && (g.worker <= 0 || processEnded(g.worker));
    });
}

void forgetGivenUp(const std::function<bool(const GivenUp&)>& gone)
{
    std::lock_guard lock(g_givenUpLock);
    std::erase_if(g_givenUp, gone);
}

} // namespace lo
