#include "LateRestoreGuard.h"

void LateRestoreGuard::Restored(const QRect& put, const std::optional<QRect>& atNow)
{
    m_to.reset();
    if (put.isValid() && atNow != put)
        m_to = put;
}

void LateRestoreGuard::Placed(const QRect& client, const QList<FormPlaceRule::Screen>& screens)
{
    if (!m_to)
        return;
    if (FormPlaceRule::MonitorOf(client, screens) == FormPlaceRule::MonitorOf(*m_to, screens))
        m_to = client;
    else
        m_to.reset();
}

std::optional<QRect> LateRestoreGuard::Reported(const QRect& client, const QMargins& maximised, bool current,
                                                const QList<FormPlaceRule::Screen>& screens)
{
    if (!m_to)
        return std::nullopt;
    const QRect to = *m_to;
    // There as put, however early the report was made: the manager has
    // restored it, or answered the program's placing.
    if (client == to || !current) {
        if (client == to)
            m_to.reset();
        return std::nullopt;
    }
    const qsizetype monitor = FormPlaceRule::MonitorOf(client, screens);
    if (monitor == FormPlaceRule::MonitorOf(to, screens)) {
        // The manager's answer to the placing, made while it still held
        // the window maximised: its own restore is still to come. Anything
        // else there (as put but for its size, its own restore, a move) ends
        // it.
        if (client.size() == to.size() || monitor < 0
            || !FormPlaceRule::FillsWorkArea(client.marginsAdded(maximised), screens[monitor].workAreaScreen))
            m_to.reset();
        return std::nullopt;
    }
    // Onto another monitor, the manager's own restore: put back, once.
    m_to.reset();
    return to;
}
