#pragma once
// Where a resizable form's frame goes, decided in one place: at its first
// show, once the window manager has framed it, after a move onto a monitor
// of another scale, at a restore and at a reset. Plain figures in and out;
// nothing here asks the toolkit or the X server.
//
// Units: frames, work areas and frame thicknesses are screen pixels (the X
// server's, and the window manager draws its frame at its own size); a
// client size that is carried across scales is the toolkit's logical
// pixels, which keep a form's content whole on any monitor.
//
// A size carried across scales never rests on a frame thickness guessed
// before the manager framed the form: it is the client's logical size, kept
// in the record beside the frame, or, for a record of an older version that
// lacks it, taken off the recorded frame with the real thickness. Decided
// with no thickness known yet, the frame is only provisional (`exact`
// false) and is decided again once it is known.
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace FormPlaceRule {

// A monitor as a form's placement sees it.
struct Screen {
    QRect workAreaScreen;
    int scale = 100; // screen pixels to 100 logical ones
    QRect monitorScreen; // the whole monitor, panels included
};

// The monitor a frame stands on, the one rule every placement uses: the one
// holding the frame's centre, else the one holding most of it, else the
// nearest; the first for an empty frame; -1 for none. The monitors' whole
// rectangles, not their work areas, as the pixel conversion and the toolkit
// take a window's scale (platform::monitorOf): a frame whose centre stands
// on a panel at the edge two monitors share takes the scale and the work
// area of the panel's monitor.
qsizetype MonitorOf(const QRect& frameScreen, const QList<Screen>& screens);

// A placement record's figures (TzyWM).
struct Record {
    // The normal frame: its corner and size; a length of -1 where none.
    QRect frameScreen{-1, -1, -1, -1};
    // The corner is no place of the form's own: the form is centred. A state
    // of its own, never a coordinate: a frame may stand left of or above 0
    // (a monitor there, or a form dropped partly off the screen).
    bool unplaced = false;
    // The scale the sizes were taken at; 0 where not known (an older
    // record): they count at the scale of the monitor they stand on now.
    int scale = 0;
    // The client area's logical size then; not valid where not kept.
    QSize clientLogical;
    bool maximised = false;
    bool positionReset = false;
    QSize defaultFrameScreen; // the size of a record that has none
    bool HasPosition() const { return !unplaced && !positionReset; }
};

// The form as it stands.
struct Form {
    QSize minimumLogical; // the client area's
    // The frame's real thickness, once the manager has framed the form; until
    // then the one counted on.
    std::optional<QMargins> thickness;
    QMargins countedOn;
    qsizetype ownerMonitor = -1; // none: the primary's
    // Applies the record's size and state; otherwise the form keeps its
    // client size (and state).
    bool applySize = true;
    QSize clientLogical; // the form's client area now
};

struct Decision {
    QRect frameScreen; // the normal frame
    QSize minimumScreen; // the frame's minimum there, below the work area
    bool maximised = false;
    qsizetype monitor = -1;
    int scale = 0;
    // False where it rests on a thickness not yet known: decided again once
    // it is.
    bool exact = true;
    bool isValid() const { return monitor >= 0; }
};

// Where the record puts the form: kept on the monitor it stands on (the
// nearest when that one is gone), sized for that monitor's scale; with no
// position of its own centred on its owner's monitor (the primary's for a
// form of no owner or a reset pending); raised to its minimum, then cut to
// the work area, the far edges brought in first.
Decision Decide(const Record& record, const QList<Screen>& screens, const Form& form);

// A frame the manager moved from a monitor of `fromScale` onto one of
// another scale: kept where it stands, its client at `clientLogical` there,
// wholly on the work area of the monitor it stands on now.
Decision AcrossScales(const QRect& frameScreen, int fromScale, const QSize& clientLogical,
                      const QList<Screen>& screens, const Form& form);

// A maximised form's normal frame, of `thickness`, once the manager has
// carried the window from a monitor of `fromScale` onto the one of
// `nowScreen`: where it stood on the old work area, on the new one, at the
// client's logical size it had. The form's own thickness, its frame's
// while maximised, is none of the normal frame's.
Decision NormalAcross(const QRect& normalScreen, const QMargins& thickness, int fromScale, const QRect& nowScreen,
                      const QList<Screen>& screens, Form form);

// The size wanted from now on of a frame asked at `asked` that the manager
// framed at `given`: on a monitor of a scale other than 100 the manager
// sizes a window in steps of the toolkit's pixel, from a base each manager
// chooses, so a frame at the corner asked within a step and a pixel of the
// size asked is taken as it is; any other stays as asked.
QSize ManagersStep(const QRect& asked, const QRect& given, int scale);

// The form's top-right corner at `anchorScreen` (beside the control that
// opened it), at the client size given, on the monitor of the anchor: a
// form on its way there is sized by that monitor's scale, not by the one
// it stands on. The position is the caller's to fit.
Decision Beside(const QPoint& anchorScreen, const QList<Screen>& screens, const Form& form);

// The record a form's normal frame makes: its size cut to the work area of
// the monitor it stands on (raised to the minimum), that monitor's scale,
// and the client's logical size where the frame's thickness is known.
Record Capture(const QRect& normalFrameScreen, const std::optional<QMargins>& thickness, bool maximised,
               const QList<Screen>& screens, const QSize& minimumLogical);

// The frame's size, in screen pixels, round a client of this logical size
// at `scale`; by a toolkit's ratio, the frame adding `frameExtraScreen`.
QSize FrameSize(const QSize& clientLogical, int scale, const QMargins& thickness);
QSize OuterScreen(const QSize& clientLogical, const QSize& frameExtraScreen, qreal ratio);
// The largest logical client size whose frame is no larger than
// `frameScreen`: rounded down, so the toolkit's own rounding up never makes
// the frame larger.
QSize InnerLogical(const QSize& frameScreen, const QSize& frameExtraScreen, qreal ratio);
// The client's logical size inside a frame of this size at `scale`.
QSize ClientSize(const QSize& frameScreen, int scale, const QMargins& thickness);

// A maximised frame has lost borders: no side thicker than the normal
// frame's, one thinner. A manager publishes a frame's new thickness a moment
// before or after the state, so what was read tells whose it is, not when.
bool MaximisedFrameThickness(const QMargins& seen, const QMargins& normal);
// A thickness read just after a restore is still the maximised frame's: one
// of a maximised frame, and the one last seen maximised where one was.
bool StillMaximisedThickness(const QMargins& seen, const QMargins& normal, const QMargins& lastMaximised);

// A frame as a manager maximises one: covering the work area, to the
// couple of pixels a manager keeps back or lets hang over (metacity leaves
// the last row; openbox's frame overhangs by its border), or as large with
// its corner still where the normal frame's stood on it.
bool FillsWorkArea(const QRect& frame, const QRect& workArea);
// The same on its monitor, or, sized and not yet moved, on the one under its
// corner: the maximised size at the old corner may stand mostly on the next.
bool FillsAWorkArea(const QRect& frame, const QList<Screen>& screens);

// Keeping a frame on a work area: the arithmetic every form's place is
// carried out by, Decide's included, so no form keeps a rule of its own.
// Frame and work area in one unit, whichever the caller's.

// `frame` wholly on `workArea`: cut to it, its far edges brought in first,
// so a form larger than the work area keeps its title bar and left edge on
// the screen.
QRect KeptOn(const QRect& frame, const QRect& workArea);
// A frame of `size` centred on `workArea`, kept on it.
QRect CentredOn(const QSize& size, const QRect& workArea);
// `frame` resized to `size` about its centre, kept on `workArea`: a form
// fitted to its content where it stands.
QRect ResizedAbout(const QRect& frame, const QSize& size, const QRect& workArea);

// Whether the window manager offers to maximise the form. A minimum that
// fills the work area would take that offer away (and some managers count
// the frame's last pixel), so such a form's stays a pixel below it. A
// dialog offered none (a browse dialog) may fill the work area: aligned
// under a row at the foot of a small screen it keeps the area's height.
enum class Maximise { Offered, NotOffered };

// A resizable form's minimum frame on `workArea`: cut to it, and below its
// size by a pixel where a maximise is offered.
QSize MinimumOn(const QSize& minimumFrame, const QRect& workArea, Maximise maximise = Maximise::Offered);
// A resizable form's frame fitted to its minimum (MinimumOn): a frame
// smaller grows about its centre, at most to the work area, and the frame
// is kept on it. One at the lowered minimum stays where it is.
struct Fitted {
    QRect frame;
    QSize minimum;
};
Fitted FitToMinimum(const QRect& frame, const QSize& minimumFrame, const QRect& workArea);
// An Auto Size form's frame: the size that shows its whole content
// (`wanted`) at the frame's corner, cut to the work area and kept on it, so
// the form moves as little as it must; its minimum lowered to that size and
// on the work area (MinimumOn).
Fitted FitToContent(const QRect& frame, const QSize& wanted, const QSize& minimumFrame, const QRect& workArea,
                    Maximise maximise = Maximise::Offered);
// A browse dialog's Auto Align: the frame's top-right corner at `anchor`
// (beside the control that opened it, Beside's size and monitor), kept on
// `workArea`. With Auto Size down (`autoSize` given) at that size, its
// height cut to the room below the anchor but not below `minimumFrame`, so
// the list starts under the control as long as its minimum fits there;
// otherwise at the frame's own size, cut to the work area.
QRect Aligned(const QRect& frame, const QPoint& anchor, const std::optional<QSize>& autoSize,
              const QSize& minimumFrame, const QRect& workArea);

} // namespace FormPlaceRule
