#include "StoreRefusals.h"

namespace platform {

bool StoreRefusals::refused(const QString& reason)
{
    m_unsavedBecause = reason;
    if (m_told.contains(reason))
        return false;
    m_told << reason;
    return true;
}

void StoreRefusals::landed()
{
    m_told.clear();
    m_unsavedBecause.clear();
}

QStringList StoreRefusals::unsavedAtEnd(bool landedInTime, const QString& lateReason) const
{
    if (!landedInTime)
        return {lateReason};
    if (!m_unsavedBecause.isEmpty())
        return {m_unsavedBecause};
    return {};
}

} // namespace platform
