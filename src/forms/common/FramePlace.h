#pragma once
// Where a top-level form's frame (title bar and borders included) is to stand.
// Under a window manager the frame is known only after the window is shown
// and decorated, and every geometry change arrives later as an event. This
// keeps the frame rectangle the program asked for, places the client area
// inside it with the frame's real (or, before decoration, last seen)
// thickness, fits it again once the real frame is known, and tells the
// program's and the window manager's own moves from the user's.
//
// Every rectangle, size and thickness here is in screen pixels, the X
// server's and the window manager's own unit: on a scaled screen the
// toolkit's (logical) pixels are bigger, and no sum of the two means
// anything. The form's geometry is converted once, with its device pixel
// ratio, and a frame put somewhere stands there to the screen pixel (the
// client area is placed on the server exactly, not only as near as a
// logical pixel allows).
#include "FormPlaceRule.h"
#include "FrameLife.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>
#include <utility>

class QWidget;
class TzyWM;
struct xcb_configure_notify_event_t;

class FramePlace : public QObject {
public:
    // The form's keeper, made on first use.
    static FramePlace& Of(QWidget* form);

    // The ratio of screen pixels to the form's logical pixels.
    qreal Ratio() const;
    // Logical pixels (the form's geometry, points on the desktop) in screen
    // pixels and back, by the one conversion (ScreenPixels.h): on the
    // monitor of the point or rectangle, whichever the form is on. A size,
    // which has no monitor, by the form's ratio.
    QPoint ToScreen(const QPoint& logical) const;
    QSize ToScreen(const QSize& logical) const;
    QRect ToScreen(const QRect& logical) const;
    QRect FromScreen(const QRect& screen) const;
    // The frame's size round a client area of this logical size, and the
    // largest logical client size whose frame is no larger than this; for a
    // frame that is to stand at `at` (screen pixels) by the ratio of that
    // monitor: a form on its way there may stand elsewhere for the toolkit
    // until the server's reports have come in.
    QSize Outer(const QSize& client) const;
    QSize Inner(const QSize& frame) const;
    QSize Outer(const QSize& client, const QRect& at) const;
    QSize Inner(const QSize& frame, const QRect& at) const;
    // The work area, in screen pixels, of the monitor the frame stands on
    // (FormPlaceRule::MonitorOf, the one monitor rule).
    QRect WorkArea() const;
    // That of the monitor a frame put at `frame` would stand on.
    static QRect WorkAreaOf(const QRect& frame);
    // The work area of the monitor any window of the program stands on.
    static QRect ScreenWorkArea(const QWidget* window);
    // Every monitor as the placement rule takes it: its work area in screen
    // pixels and its scale, the primary's first.
    static QList<FormPlaceRule::Screen> Screens();
    // The work area, in screen pixels, of the monitor the form's owner
    // (WindowOwner::OwnerFor) stands on; none for a form of no owner.
    static QRect OwnerWorkAreaScreen(const QWidget* form);
    // Its ratio of screen pixels to logical ones; this form's own where
    // there is no monitor.
    qreal RatioOf(const QRect& frame) const;
    // The form as the placement rule takes it: its client's minimum and
    // size now, its frame (the real thickness once the manager framed it,
    // else the one counted on) and its owner's monitor.
    FormPlaceRule::Form RuleForm(const QSize& minimumLogical, bool applySize = true) const;
    // The normal frame's thickness, where the manager published one.
    std::optional<QMargins> NormalThickness() const;
    // Where the client area stands, in screen pixels.
    QRect Client() const;

    // The frame's thickness: the real one once decorated, else the one
    // counted on (CountOnFrame), else the last one seen on any form (none
    // before the first).
    QMargins Margins() const;
    // Until the window manager has framed it, the form counts on a frame
    // thicker than any a manager draws where no frame has been seen yet. A
    // manager frames a window round the size it is first mapped with and
    // may keep that frame (one marks a window framed taller than the work
    // area maximised and holds it there): a form that may fill the work
    // area is mapped for a frame no thinner than the real one.
    void CountOnFrame();
    // The frame's share of the form's size, in screen pixels.
    QSize FrameExtraScreen() const;
    // The frame rectangle now, and the one of the normal (not maximised)
    // state: while maximised or minimised, where the program put it last or
    // the window stood last in the normal state.
    QRect Frame() const;
    QRect NormalFrame() const;
    // Where the frame stood last in the normal state, or was put there.
    QRect LastNormal() const { return m_normal; }
    // Puts the frame back where it stood last in the normal state (after a
    // restore from maximised, whatever the window manager kept of it).
    void RestoreNormal();
    // Maximises the form, once the window manager has framed it where it
    // frames windows: mapped maximised, the manager would fit the window
    // before its minimum size allows for the frame, refusing to maximise a
    // form whose minimum fills the work area, and know no normal bounds.
    void Maximise();
    bool MaximisePending() const { return m_life.Pending(); }
    void CancelMaximise() { m_life.Cancel(); }
    // The window's life: its maximised state and the user's hand on it.
    FrameLife& Life() { return m_life; }
    // The window manager has put its frame around the form.
    bool Decorated() const;
    // The frame's thickness now, none while it is not known.
    QMargins Seen() const;

    // Puts the frame at `frame`: the client area inside it, the corner where
    // the frame's corner goes.
    void Set(const QRect& frame);
    QRect Wanted() const { return m_wanted; }
    // The frame as it was asked for: where the manager sizes a window in
    // steps, what is wanted is the step it gave; a fit again (with another
    // thickness) starts from this.
    QRect Asked() const { return m_asked; }

    // What the form's geometry change now seen is: the program's or the
    // window manager's (the frame where it was put, or not yet decorated), or
    // the user's.
    bool OwnPosition() const;
    // Since it was last shown the window is on the screen and, where a
    // window manager frames windows, framed (a form kept in place has then
    // been put back where it was wanted, should the manager have placed it
    // elsewhere while mapping it). Until then nobody but the program and the
    // manager can have moved it.
    bool Settled() const { return m_life.IsSettled(); }
    // The geometry change now seen is the user's: the window has settled and,
    // where a window manager frames it, the manager reported the window where
    // it now stands while it held the keyboard for the user's move or size
    // (or the window stood there when it let go: a manager may report a move
    // only then), or a pointer button is held (the user drags the frame). A
    // form kept in place wants the frame where the user left it from then on.
    bool UserMoved() const { return m_userMoved; }
    bool UserSized() const { return m_userSized; }

    // Puts the frame back where it was wanted whenever the window manager
    // moves or sizes it on its own.
    bool keepPlace = false;

    // Run when the real frame becomes known, to fit the form again.
    std::function<void()> onDecorated;
    // The form is fitted to its real frame also when it is maximised by
    // then (or the manager maximised it as it mapped it): the fit then only
    // says where the frame is wanted once restored, and places nothing.
    bool fitWhileMaximised = false;
    // That fit is running.
    bool FittingMaximised() const { return m_fittingMaximised; }
    // Run when the window manager moved the form onto a monitor of another
    // scale: `frame` is where the placement rule puts it there, at the
    // logical size it had, wholly on that monitor's work area; while it is
    // maximised, only where its normal frame is wanted for the restore
    // (FittingMaximised). Unset, the form is put there.
    std::function<void(const QRect& frame)> onScaleChanged;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit FramePlace(QWidget* form);
    ~FramePlace() override;
    void apply();
    // Takes the thickness seen now as the last one seen on any form.
    void NoteSeen();
    // The window manager gave the size asked for, to its step.
    void TakeManagersStep();
    // The manager holds the window maximised on the server, while the
    // program's own maximise is still to come.
    bool MaximisedOnServer() const;
    // Fits the form to the frame now known.
    void FitForFrame();
    // Puts the client area at `screen`, to the screen pixel.
    void PlaceClient(const QRect& screen);
    // Where the toolkit put the window, the server gets it exactly.
    void PlaceOnServer();
    // Looks again whether the frame is known and the window settled.
    void check();
    // Asks the manager to drop a maximised state, either way, that it gave
    // the form on its own as it framed or first mapped it.
    void DropUnaskedMaximise();
    // Fits the form again when only its frame's thickness changed.
    void refit();
    void KeepPlace();
    // The form's ratio or size changed: a move by the window manager onto a
    // monitor of another scale is fitted again once the toolkit has it.
    void NoteScale(bool shown);
    void ScaleChanged();
    // Maximised there: the normal frame, taken at `from`, for the monitor of
    // the client area `client` (screen pixels).
    void NormalToScale(qreal from, const QRect& client);
    struct ScalePlace {
        qreal ratio; // of the monitor the window stands on
        QSize logical; // its size there
        QRect client; // in screen pixels
    };
    ScalePlace AtServer() const;
    // Where the program last put it.
    ScalePlace Placed() const;
    bool ByUser() const;
    void NoteUserPlace(const QRect& client);
    // Under X11: the window manager took hold of the keyboard while the form
    // had the focus (true), or let go of it; it reported the window's
    // geometry.
    void ManagerInput(bool held);
    // The server reported the window's geometry: where it stands to the
    // screen pixel, and the user's place while the manager moves it for him.
    void ServerConfigured(const xcb_configure_notify_event_t* ev);
    // Takes the frame as the normal one, once the events now pending have
    // been seen: a window manager may move and size a window to its
    // maximised bounds before it says that it maximised it.
    void NoteNormal();
    void NormalNow(); // at once
    // Does what the life asks.
    void Request(unsigned requests);
    friend class FrameWatch;

    QWidget* m_form;
    // The thickness the window manager published, as last read from the X
    // server. Read again only after one of the window's events: one
    // computation (the size wanted, then the client area placed from it)
    // sees one thickness, however late the manager changes it meanwhile.
    mutable std::optional<QMargins> m_published;
    mutable bool m_publishedRead = false;
    QRect m_wanted;
    // The frame the program asked for: what is wanted is what the manager
    // gave for it, to the step it sizes the window by.
    QRect m_asked;
    // The client area to the screen pixel, as last put or reported; it
    // counts while the toolkit's geometry is its rounding.
    QRect m_client;
    QMargins m_used;
    QMargins m_guessed; // counted on until decorated
    QRect m_normal; // the frame in the normal state
    QMargins m_normalMargins; // its thickness then, as the manager published it
    bool m_noteQueued = false;
    bool m_fittingMaximised = false;
    FrameLife m_life;
    bool m_userMoved = false, m_userSized = false; // the change now seen
    // Client areas the manager reported (or left the window at) for the
    // user, still to reach the form.
    QList<QRect> m_userPlaces;
    // The ratio the form was last seen at, and its logical size then: the
    // manager moves a window across monitors in the screen's pixels, and a
    // form so moved onto another scale would stand at another logical size
    // (below its minimum, its rows overlapping, on a monitor of a larger one).
    qreal m_scaleRatio = 0;
    QSize m_scaleSize;
    // The logical size it had before a smaller monitor cut it, until the
    // user sizes it anew.
    QSize m_scaleWanted;
    bool m_scaleQueued = false;
};
