#pragma once
// The life of a form's window between the program and the window manager:
// its mapping and framing, its maximised state, the refit of its frame, the
// user's hand on it and its moves onto monitors of other scales. The
// manager's and the toolkit's events are its inputs; what the form's keeper
// (FramePlace) is to do is its output. No widget and no server here: the
// keeper reads those and feeds them in.
#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class FrameLife {
public:
    enum class State {
        Unasked, // a maximised state the window has is the manager's own
        WhenFramed, // the program's maximise waits for the manager's frame
        Asked, // the program asked for the maximised state the window has
        Own, // the program has just maximised it; the manager is to follow
    };
    // What the keeper is to do, any together.
    enum Request : unsigned {
        None = 0,
        Maximise = 1, // set the form maximised now
        MaximiseLater = 2, // call Due() outside the toolkit's event handling
        DropLater = 4, // drop the manager's unasked maximise, once settled
        FollowLater = 8, // read the manager's marks and give them to Marks()
        Unmaximise = 16, // set the form normal: the manager left the state
        ScaleLater = 32, // call ScaleDue() once the toolkit has both reports
    };

    // Since the window was last shown or hidden: mapping (on its way to the
    // screen and the manager's frame), exposed (on the screen, the frame
    // still to come) or settled (from now on only the user moves it).
    enum class Phase { Mapping, Exposed, Settled };

    State state() const { return m_state; }
    Phase phase() const { return m_phase; }
    bool IsSettled() const { return m_phase == Phase::Settled; }
    // The manager has framed the window, once and for good.
    bool Framed() const { return m_framed; }
    void Frame() { m_framed = true; }
    // Shown or hidden: mapped anew, with nobody's hand on it.
    void ShownOrHidden()
    {
        m_phase = Phase::Mapping;
        m_kept = 0;
        m_held = false;
        m_refit.reset();
        m_reshown = false;
    }
    // Shown again maximised, as the user left it: the toolkit asks the
    // manager for the state as it maps the window, so it is the program's
    // own, kept as the record has it, not a manager's to drop.
    // A report of the normal state read before the manager's maximise
    // (the manager's state of the window while it was hidden) changes
    // nothing of that.
    void ShownMaximised()
    {
        if (m_state == State::Unasked)
            m_state = State::Asked;
        m_reshown = true;
    }
    void Exposed()
    {
        if (m_phase == Phase::Mapping)
            m_phase = Phase::Exposed;
    }
    // The frame goes back where it was wanted after a move by the manager
    // alone a few times a showing, so a manager that insists keeps the last
    // word.
    bool KeepAgain() { return m_kept < 4 && ++m_kept; }
    // The program's maximise waits for the frame.
    bool Pending() const { return m_state == State::WhenFramed; }
    // A maximised state now is the program's: the manager's is not dropped.
    bool Asked() const { return m_state != State::Unasked; }

    // The program asks for the maximised state; `framed`: the manager has
    // framed the window (or frames none), so it may be asked at once.
    unsigned Ask(bool framed);
    void Cancel()
    {
        if (m_state == State::WhenFramed)
            m_state = State::Unasked;
    }
    // The window is mapped and framed: a maximise waiting for it is asked,
    // not from inside the toolkit's handling of the window's events.
    unsigned Settle()
    {
        m_phase = Phase::Settled;
        return m_state == State::WhenFramed ? MaximiseLater : None;
    }
    unsigned Due();
    // The form's window state changed. `framedUnsettled`: the manager has
    // framed it and it is still mapping; `watch`, where the manager's
    // reports can be told apart, a request made after the change.
    unsigned StateChanged(bool spontaneous, bool maximised, bool wasMaximised, bool framedUnsettled,
                          std::optional<uint16_t> watch);
    // The manager reported the window's state (or geometry); `sequence` is
    // the last of the program's requests the server had done then.
    unsigned Reported(bool state, uint16_t sequence);
    // The manager's maximised marks, read after both reports: the toolkit
    // may still hold the form maximised where the manager already left it.
    unsigned Marks(bool formMaximised, bool vertical, bool horizontal);

    // A fit of the maximised window runs (`fit`, with `maximised`): it only
    // says where the frame is wanted once restored, and places nothing.
    template <class F>
    void FitMaximised(bool maximised, F fit)
    {
        const bool was = std::exchange(m_fittingMaximised, maximised);
        fit();
        m_fittingMaximised = was;
    }
    bool FittingMaximised() const { return m_fittingMaximised; }
    // The form was fitted: while maximised only for the restore, where it
    // takes `minimum` (one above its maximised size would restore it).
    void Fitted(bool maximised, const QSize& minimum) { m_minimumAtRestore = maximised ? minimum : QSize(); }
    // The minimum a restore takes, once.
    QSize TakeMinimumAtRestore() { return std::exchange(m_minimumAtRestore, QSize()); }

    // The normal frame and its thickness.
    struct Normal {
        QRect frame;
        QMargins thickness;
    };
    // A settled normal form was fitted again for a new thickness: the
    // normal frame before it counts until the window's state next changes,
    // it is shown or hidden, or the user moves it. A manager may publish
    // the maximised frame's thickness before it marks the window (xfwm4).
    void Refitted(const Normal& before) { m_refit = before; }
    void ForgetRefit() { m_refit.reset(); }
    bool Refitting() const { return m_refit.has_value(); }
    // The state changed; `maximisedAsRefitted`: the window is maximised now
    // with the thickness the refit took, so the normal frame is the one
    // before it.
    std::optional<Normal> RefitUndone(bool maximisedAsRefitted)
    {
        const std::optional<Normal> before = std::exchange(m_refit, std::nullopt);
        return maximisedAsRefitted ? before : std::nullopt;
    }

    // The manager holds the keyboard for the user's move or size; it ends
    // with the grab, with the focus gone elsewhere (no end is then told)
    // or with the window hidden or shown.
    void Grab(bool held) { m_held = held; }
    bool Held() const { return m_held; }
    // The user moves or sizes the window now: a pointer button is held (a
    // drag of the frame), or the manager's grab holds while the focus stays
    // with the form. A fit across scales waits for this to end.
    bool UnderHand(bool focusHere, bool buttonHeld)
    {
        m_held = m_held && focusHere;
        return m_held || buttonHeld;
    }

    // A window's scale (screen pixels to logical ones) and its logical size
    // there. The manager moves a window across monitors in the screen's
    // pixels: a form so moved onto another scale would stand at another
    // logical size (below its minimum, its rows overlapping, or far larger).
    struct Scale {
        qreal ratio = 0;
        QSize logical;
    };
    // Hidden, shown anew or still mapping: only the program and the manager
    // have placed it, and it stands at its own size.
    void ScaleTaken(const Scale& at)
    {
        m_scale = at;
        m_scaleWanted = QSize();
    }
    // Settled, the window's scale and size now; `own`, the toolkit's size
    // where it has the window on that monitor too (the one it takes in from
    // the reports in order); `userSized`, the user sized it just now.
    unsigned ScaleSeen(const Scale& at, const QSize& own, bool userSized);
    // The move onto another scale, once both reports are in.
    struct ScaleMove {
        enum Kind { None, Wait, Fit } kind = None;
        qreal from = 0; // the scale it came from
        QSize logical; // the logical size it is to keep; none for the program's own move
    };
    // `underHand`, asked only for a move: the user still drags it
    // (UnderHand), so it is fitted where dropped, not under the hand.
    ScaleMove ScaleDue(const Scale& at, bool settled, const std::function<bool()>& underHand);
    // Fitted at `logical`, it stands at `now`: cut to a smaller monitor, it
    // takes `logical` back on a larger one, until the user sizes it anew.
    void ScaleFitted(const QSize& logical, const QSize& now)
    {
        m_scale.logical = now;
        m_scaleWanted = now == logical ? QSize() : logical;
    }
    const Scale& LastScale() const { return m_scale; }
    // A move onto another scale waits for ScaleDue().
    bool ScalePending() const { return m_scaleQueued; }

private:
    State m_state = State::Unasked;
    Phase m_phase = Phase::Mapping;
    bool m_framed = false;
    int m_kept = 0;
    uint16_t m_sequence = 0;
    bool m_stateReported = false, m_geometryReported = false;
    QSize m_minimumAtRestore;
    std::optional<Normal> m_refit;
    bool m_held = false;
    bool m_reshown = false; // shown maximised, the manager's maximise to come
    bool m_fittingMaximised = false;
    Scale m_scale;
    QSize m_scaleWanted;
    bool m_scaleQueued = false;
};
