/*
 * Keeps the bookkeeping behind the header's rules in two lists and three flags. m_told holds the
 * reasons already told since the last landed write, m_untold those waiting for the posted telling,
 * and m_posted keeps at most one telling posted at a time. After end(), refused() and unreadable()
 * return false.
 */
#include "StoreRefusals.h"

#include <utility>

namespace platform {

bool StoreRefusals::refused(const QString& reason)
{
    m_unsavedBecause = reason;
    if (m_ended || m_told.contains(reason))
        return false;
    m_told << reason;
    m_untold << reason;
    if (m_posted)
        return false;
    m_posted = true;
    return true;
}

void StoreRefusals::landed()
{
    m_told.clear();
    m_untold.clear();
    m_unsavedBecause.clear();
}

QStringList StoreRefusals::toTell()
{
    m_posted = false;
    return std::exchange(m_untold, {});
}

void StoreRefusals::reading()
{
    m_unreadableTold = false;
}

bool StoreRefusals::unreadable()
{
    if (m_ended || m_unreadableTold)
        return false;
    m_unreadableTold = true;
    return true;
}

QStringList StoreRefusals::end(bool writeUnderWay, const QString& lateReason)
{
    m_ended = true;
    m_untold.clear();
    if (writeUnderWay)
        return {lateReason};
    if (!m_unsavedBecause.isEmpty())
        return {m_unsavedBecause};
    return {};
}

} // namespace platform
