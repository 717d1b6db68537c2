#pragma once
// Where a top-level form's frame (title bar and borders included) is to
// stand, for every form of the program. Under a window manager the frame is
// known only after the window is shown and decorated, and every geometry
// change arrives later as an event. This keeps the frame rectangle the
// program asked for, places the client area inside it with the frame's real
// (or, before decoration, counted-on) thickness, fits it again once the real
// frame is known, tells the program's and the manager's moves from the
// user's, and follows a move onto a monitor of another scale. What the
// frame is decided by the placement rule (FormPlaceRule); the window's life
// between the program and the manager is FrameLife.
//
// Every rectangle, size and thickness here is in screen pixels, the X
// server's and the window manager's own unit, unless its name says logical:
// on a scaled screen the toolkit's pixels are bigger, and no sum of the two
// means anything. A frame put somewhere stands there to the screen pixel
// (the client area is placed on the server exactly, not only as near as a
// logical pixel allows).
#include "FormPlaceRule.h"
#include "FrameLife.h"
#include "LateRestoreGuard.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;
class QWindowStateChangeEvent;
class TzyWM;
struct xcb_configure_notify_event_t;

class FramePlace : public QObject {
public:
    // The form's keeper, made on first use: made before the form is first
    // shown, it also keeps the form's logical size on a monitor of another
    // scale where the manager moves it.
    static FramePlace& Of(QWidget* form);

    // Every monitor as the placement rule takes it, the primary's first.
    static QList<FormPlaceRule::Screen> Screens();
    // The work area of the monitor a frame put at `frame` would stand on
    // (FormPlaceRule::MonitorOf, the one monitor rule), and of the form's.
    static QRect WorkAreaOf(const QRect& frame);
    QRect WorkArea() const { return WorkAreaOf(Frame()); }
    // In the toolkit's pixels, for the forms placed in them (About,
    // Options, the message box, the progress form), by the same rule: the work area of the monitor a form's
    // frame (as the toolkit has it) stands on, and of its owner's (the
    // primary's for a form of no owner).
    static QRect WorkAreaLogicalOf(const QWidget* form);
    static QRect OwnerWorkAreaLogical(const QWidget* form);
    // In screen pixels; none for a form of no owner.
    static QRect OwnerWorkAreaScreen(const QWidget* form);
    // The form stands on another monitor than its owner
    // (WindowOwner::OwnerFor); never for a form of no owner.
    bool AwayFromOwner() const;

    // The frame's size round a client area of this logical size, and the
    // largest logical client size whose frame is no larger than this; by
    // the scale of the monitor of `at` where given: a form on its way there
    // may stand elsewhere for the toolkit until the server's reports are in.
    QSize Outer(const QSize& clientLogical, const QRect& at = QRect()) const;
    QSize InnerLogical(const QSize& frame, const QRect& at = QRect()) const;

    // The form's placement record applied by the rule: with the record's
    // size and state, or at the form's own size (`applySize` false). A
    // decision that rests on a thickness counted on is made again once the
    // manager has framed the form (Redecided).
    FormPlaceRule::Decision ApplyRecord(TzyWM& record, bool applySize = true);
    // That decision made again for the real frame, once: none where there
    // is none to make, or (unless `fromFit`) where the frame was asked
    // elsewhere since.
    std::optional<QRect> Redecided(bool fromFit = false);
    // The form's normal frame and state taken into its record; a move onto
    // another scale still waiting its turn is made first.
    void StoreRecord(TzyWM& record);

    // The frame's thickness: the real one once decorated (Seen), else the
    // one counted on (CountOnFrame), else the last one seen on any form.
    QMargins Margins() const;
    QMargins Seen() const;
    bool Decorated() const { return !Seen().isNull(); }
    QSize FrameExtraScreen() const;
    // Until the window manager has framed it, the form counts on a frame
    // thicker than any a manager draws where no frame has been seen yet. A
    // manager frames a window round the size it is first mapped with and
    // may keep that frame (one marks a window framed taller than the work
    // area maximised and holds it there): a form that may fill the work
    // area is mapped for a frame no thinner than the real one.
    void CountOnFrame();

    // The frame now; where it stood last in the normal state, or was put
    // there.
    QRect Frame() const;
    QRect LastNormal() const { return m_normal; }
    // Puts the frame back where it stood last in the normal state (after a
    // restore from maximised, whatever the window manager kept of it), unless
    // the user's drag restored it.
    void RestoreNormal();
    // Maximises the form once the window manager has framed it: mapped
    // maximised, the manager would fit the window before its minimum allows
    // for the frame, and know no normal bounds.
    void Maximise();
    bool MaximisePending() const { return m_life.Pending(); }
    void CancelMaximise() { m_life.Cancel(); }
    FrameLife& Life() { return m_life; }

    // Puts the frame at `frame`: the client area inside it. While the form
    // is maximised (FittingMaximised) only the normal frame is noted.
    void Set(const QRect& frame);
    QRect Wanted() const { return m_wanted; }
    // The frame as it was asked for; what is wanted is what the manager
    // gave for it, to the step it sizes the window by.
    QRect Asked() const { return m_asked; }

    // The change now seen is the program's or the manager's (the frame
    // where it was put, or not yet decorated).
    bool OwnPosition() const;
    // Shown, on the screen and framed (FrameLife::Phase::Settled).
    bool Settled() const { return m_life.IsSettled(); }
    // The geometry change now seen is the user's move or size. A form kept
    // in place wants the frame where the user left it from then on.
    bool UserMoved() const { return m_userMoved; }
    bool UserSized() const { return m_userSized; }

    // Puts the frame back where it was wanted whenever the window manager
    // moves or sizes it on its own.
    bool keepPlace = false;
    // Run when the real frame becomes known, to fit the form again; unset,
    // the frame goes back where it was asked. A maximised form is fitted
    // then only with `fitWhileMaximised`, and only for its restore.
    std::function<void()> onDecorated;
    bool fitWhileMaximised = false;
    // A fit of a maximised form is running: it only says where the frame
    // is wanted once restored, and places nothing.
    bool FittingMaximised() const { return m_life.FittingMaximised(); }
    // Run when the window manager moved the form onto a monitor of another
    // scale, with the frame the rule puts it at there (its logical size,
    // wholly on that work area); while maximised, for its restore. Unset,
    // the form is put there.
    std::function<void(const QRect& frame)> onScaleChanged;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit FramePlace(QWidget* form);
    ~FramePlace() override;
    qreal Ratio() const;
    qreal RatioOf(const QRect& frame) const;
    // The normal frame: while maximised or minimised, the last normal one
    // (or the best guess of it).
    QRect NormalFrame() const;
    FormPlaceRule::Form RuleForm(bool applySize = true) const;
    QRect Client() const;
    void apply();
    void NoteSeen();
    void TakeManagersStep();
    bool MaximisedOnServer() const;
    // Where the server has the window's client area on the screen, read
    // now; none while the program's own placing is unanswered (the place
    // put is then the one to keep) or where the toolkit's geometry is exact.
    std::optional<QRect> ServerPlace() const;
    bool MarkedMaximised() const;
    // The frame the toolkit has read fills its work area, and the server
    // has the window marked maximised.
    bool MaximisedFrameNow() const;
    void FitForFrame();
    void PlaceClient(const QRect& screen);
    void PlaceOnServer();
    void check();
    void DropUnaskedMaximise();
    void refit();
    // A restored form's thickness read is still the maximised frame's: the
    // manager publishes the normal one later (FormPlaceRule's rule).
    bool StillMaximisedThickness(const QMargins& seen) const;
    void KeepPlace();
    // The thickness a frame is fitted for (FrameExtraScreen, Outer,
    // InnerLogical, the client placed): while a maximised form is fitted
    // for its restore, or just restored while the manager still publishes
    // the maximised frame's, the normal frame's where it was seen, else
    // Margins().
    QMargins FitMargins() const;
    // The normal frame's thickness where it was seen, else Margins().
    QMargins NormalMargins() const;
    // The form's events and its window's, each to one of these.
    void FormEvent(QEvent& e);
    void WindowEvent(QEvent& e);
    // Not yet framed and settled: looked at again (check); false once it is.
    bool Settling();
    void Shown();
    void Hidden();
    void StateChanged(const QWindowStateChangeEvent& e);
    void GeometryChanged(bool resized, bool spontaneous);
    // The toolkit has the window on another monitor.
    void ScreenChanged();
    // Still mapping, the form at the server's size where the toolkit kept
    // a logical size taken on another monitor.
    void CatchUpWithServer();
    // Settled, the form at the size the manager last reported, once the
    // toolkit has had the report: one it left untaken (after a restore
    // across scales) would keep the form's layout off the window's size.
    void FollowReport();
    void NoteScale(bool shown);
    void ScaleChanged();
    // The user moves or sizes the window now (FrameLife::UnderHand), by the
    // manager's grab alone or (`button`) also by a pointer button held.
    bool UnderHand(bool button);
    void NormalToScale(qreal from, const QRect& client);
    void NormalToMonitor();
    // The limits the manager holds the window to, in the screen pixels of
    // the monitor it now stands on.
    void LimitsToMonitor(bool underHand);
    void FollowWindow();
    struct ScalePlace {
        qreal ratio; // of the monitor the window stands on
        QSize logical; // its size there
        QRect client;
    };
    ScalePlace AtServer() const;
    ScalePlace Placed() const;
    // The toolkit's size is the client area's of `at`, on its monitor.
    bool SizeTakenIn(const ScalePlace& at) const;
    bool ByUser() const;
    void NoteUserPlace(const QRect& client);
    void ManagerInput(bool held);
    void ServerConfigured(const xcb_configure_notify_event_t* ev);
    // The report of the window at `client` (`current`: made once the
    // program's last placing had reached the server) was the manager's own
    // restore, made late (LateRestoreGuard), and the form was put back.
    bool LateRestore(const QRect& client, bool current);
    void NoteNormal();
    void NormalNow();
    void Request(unsigned requests);
    void RequestLater(unsigned requests);
    friend class FrameWatch;

    QWidget* m_form;
    // The thickness the window manager published, as last read from the X
    // server. Read again only after one of the window's events: one
    // computation (the size wanted, then the client area placed from it)
    // sees one thickness, however late the manager changes it meanwhile.
    mutable std::optional<QMargins> m_published;
    mutable bool m_publishedRead = false;
    QRect m_wanted, m_asked;
    // The client area to the screen pixel, as last put or reported; it
    // counts while the toolkit's geometry is its rounding.
    QRect m_client;
    QMargins m_used; // the thickness the client area was placed with
    QMargins m_guessed; // counted on until decorated
    QRect m_normal; // the frame in the normal state
    QMargins m_normalMargins; // its thickness then, as the manager published it
    QMargins m_maximisedMargins; // the maximised frame's, as last published
    // Restored from maximised, the manager not yet seen to publish the
    // normal frame's thickness again.
    bool m_restored = false;
    bool m_noteQueued = false;
    // The program puts the client area now: a monitor change the toolkit
    // tells meanwhile is this move, which the server has not made yet.
    bool m_placing = false;
    // The request after the program's last placing, until the server's
    // first report made after it.
    std::optional<quint16> m_placedAt;
    // Where a restore put the client area back, until the manager is seen to
    // have made its own restore: that may come after (see LateRestore).
    LateRestoreGuard m_lateRestore;
    FrameLife m_life;
    bool m_userMoved = false, m_userSized = false; // the change now seen
    // Client areas the manager reported (or left the window at) for the
    // user, still to reach the form.
    QList<QRect> m_userPlaces;
    // A record's figures decided on a thickness counted on, and the frame
    // they gave: kept by value, the record is the store's.
    struct Provisional {
        FormPlaceRule::Record record;
        QRect frame;
    };
    std::optional<Provisional> m_provisional;
};
