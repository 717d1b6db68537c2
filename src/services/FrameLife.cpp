#include "FrameLife.h"

unsigned FrameLife::Ask(bool framed)
{
    // Mapped maximised, the manager would fit the window before its minimum
    // allows for the frame, and know no normal bounds.
    if (!framed) {
        m_state = State::WhenFramed;
        return None;
    }
    m_state = State::Asked;
    return Maximise;
}

unsigned FrameLife::Due()
{
    if (m_state != State::WhenFramed)
        return None;
    m_state = State::Asked;
    return Maximise;
}

unsigned FrameLife::StateChanged(bool spontaneous, bool maximised, bool wasMaximised, bool framedUnsettled,
                                 std::optional<uint16_t> watch)
{
    if (!spontaneous && maximised && !wasMaximised) {
        // The toolkit now holds it maximised and learns otherwise only from
        // a state report it reads while the manager's state differs from
        // the one it last reported.
        m_state = watch ? State::Own : State::Asked;
        m_sequence = watch.value_or(0);
        m_stateReported = m_geometryReported = false;
        return None;
    }
    // Shown again maximised: the manager's state of the hidden window may be
    // read before its maximise, which is the program's own.
    if (m_reshown && spontaneous) {
        m_reshown = !maximised;
        if (maximised)
            m_state = State::Asked;
        return None;
    }
    m_reshown = false;
    // A maximise still waiting for the frame stays asked whatever the
    // manager does meanwhile.
    if (m_state != State::WhenFramed)
        m_state = !maximised ? State::Unasked : !spontaneous || m_state != State::Unasked ? State::Asked
                                                                                       : State::Unasked;
    // The manager's own maximise of a framed window still mapping (it
    // maximises as it maps) is dropped as at the framing.
    if (spontaneous && maximised && !wasMaximised && framedUnsettled && m_state == State::Unasked)
        return DropLater;
    return None;
}

unsigned FrameLife::Reported(bool state, uint16_t sequence)
{
    if (m_state != State::Own || int16_t(uint16_t(sequence - m_sequence)) < 0)
        return None;
    (state ? m_stateReported : m_geometryReported) = true;
    // Maximising, the manager sets the state and the geometry, in either
    // order; a report of one alone may be of something else.
    return m_stateReported && m_geometryReported ? FollowLater : None;
}

unsigned FrameLife::Marks(bool formMaximised, bool vertical, bool horizontal)
{
    if (m_state != State::Own)
        return None;
    if (formMaximised && vertical != horizontal)
        return None; // half way: the next report tells
    m_state = State::Asked;
    // Maximised and restored by the user before the toolkit read the first
    // report: the window stands restored while the form holds it maximised.
    return formMaximised && !vertical ? Unmaximise : None;
}

unsigned FrameLife::ScaleSeen(const Scale& at, const QSize& own, bool userSized)
{
    if (m_scaleQueued)
        return None;
    if (at.ratio != m_scale.ratio) {
        // The toolkit learns of a window's new monitor and of its geometry
        // there from two reports: the fit waits for both.
        m_scaleQueued = true;
        return ScaleLater;
    }
    // Sized anew by the user: the size a smaller monitor cut it to is the
    // one it has from now on.
    if (userSized)
        m_scaleWanted = QSize();
    m_scale.logical = own.isValid() ? own : at.logical;
    return None;
}

FrameLife::ScaleMove FrameLife::ScaleDue(const Scale& at, bool settled, const std::function<bool()>& underHand)
{
    m_scaleQueued = false;
    if (!settled)
        return {};
    // The hand still carries it, maybe back over the old scale: the manager
    // may meanwhile size it to the limits the other monitor's pixels gave
    // (its centre then back over the old monitor), which is no size of the
    // user's. It is fitted where dropped.
    if (underHand()) {
        m_scaleQueued = true;
        return {ScaleMove::Wait, 0, {}};
    }
    ScaleMove m{ScaleMove::Fit, m_scale.ratio, m_scaleWanted.isValid() ? m_scaleWanted : m_scale.logical};
    // At the logical size it had: the program's own move, or back on the
    // old scale as it was: nothing moved.
    if (at.logical == m_scale.logical) {
        if (at.ratio == m_scale.ratio)
            return {};
        m.logical = QSize();
    }
    m_scale = at;
    return m;
}
