#include "LoHeldLooks.h"

#include "LoMounts.h"

#include <algorithm>

namespace lo {

HeldVerdict heldVerdict(qint64 t, bool runnable, std::optional<int> heldMs, bool walked)
{
    // Not held by the share while runnable, it may still answer.
    const auto over = [&](int ms) { return t >= ms && (t >= kHeldRunnableMs || !runnable); };
    if (heldMs)
        return over(*heldMs) ? HeldVerdict::GiveUp
                             : *heldMs < RunLooks::kSlowLookMs ? HeldVerdict::WaitUnseen : HeldVerdict::Wait;
    if (walked)
        return HeldVerdict::AsServer;
    // A walk held a moment elsewhere than on a held share (another share
    // that stopped answering, a saturated disk) is no look behind one.
    return over(kHeldLookMs) ? HeldVerdict::AsServer : HeldVerdict::WaitUnseen;
}

LookWait lookWait(qint64 heldForMs, int stallMs)
{
    const StallBounds bounds{stallMs, 3 * stallMs};
    if (heldForMs < 0)
        return {bounds, -1};
    return {bounds, int(std::max<qint64>(kHeldLookMs, stallMs - heldForMs))};
}

std::optional<int> heldMsBehind(const QString& path, const std::vector<HeldLook>& held, const QByteArray& mountInfo,
                                std::chrono::steady_clock::time_point began, int stallMs)
{
    qint64 heldForMs = -1;
    for (const HeldLook& h : held)
        if (waitsBehind(path, h.path, mountInfo))
            heldForMs = std::max<qint64>(
                heldForMs, std::chrono::duration_cast<std::chrono::milliseconds>(began - h.since).count());
    if (heldForMs < 0)
        return std::nullopt;
    return lookWait(heldForMs, stallMs).heldMs;
}

} // namespace lo
