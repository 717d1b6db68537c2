/*
 * Computes where a form's frame goes and how large it is, in screen pixels. It works from a saved
 * Record, the list of Screens (each with a work area, a whole-monitor rectangle and a percentage
 * scale) and the Form's logical sizes and frame thickness. Decide is the centre: it picks one
 * monitor, turns logical client sizes into frame sizes at that monitor's scale, rescales a record
 * saved at another scale, then clamps size and position to the work area through fitLength and
 * fitPosition. Capture goes the other way, building a Record from a normal frame, while
 * AcrossScales and NormalAcross build a Record so Decide can place a frame that moves between
 * scales. The other helpers judge maximised frames, a manager's rounding and placement beside an
 * anchor.
 */
#include "FormPlaceRule.h"

#include "ScreenPixels.h"
#include "WorkArea.h"

#include <algorithm>
#include <cmath>

namespace FormPlaceRule {
namespace {

// Raised to the minimum, then cut to the work area.
int fitLength(int length, int minimum, int available)
{
    // e.g. length 300, minimum 400, available 350: raised to 400, then cut to 350, so the work
    // area wins over the minimum.
    return std::min(std::max(length, minimum), available);
}

// Keeps [pos, pos + length) inside [low, low + available): the far edge is
// brought in first, so a form larger than the work area keeps its title bar
// and left edge on the screen.
int fitPosition(int pos, int length, int low, int available)
{
    // e.g. pos 900, length 300, low 0, available 1000: the far edge at 1200 pulls pos to 700; with
    // length 1200, pos would go to -200 and then be raised back to 0.
    if (pos + length > low + available)
        pos = low + available - length;
    return std::max(pos, low);
}

QSize extraOf(const QMargins& m)
{
    return {m.left() + m.right(), m.top() + m.bottom()};
}

qreal ratioOf(int scale)
{
    // A scale of 0 or below is read as 100 percent.
    return scale > 0 ? scale / 100.0 : 1.0;
}

// An older record's length taken at `from`, at `to`: the frame's share off
// (the real thickness, as the manager draws it at every scale), the rest
// scaled.
int acrossScales(int length, int extra, int from, int to)
{
    // e.g. 1016 pixels with 16 of frame, moved from 100 to 150: 1000 × 1.5 gives 1500, plus 16
    // gives 1516; a length below its extra is held at the extra.
    return std::max(0, int(std::lround(double(length - extra) * to / from))) + extra;
}

} // namespace

qsizetype MonitorOf(const QRect& frame, const QList<Screen>& screens)
{
    // The pixel conversion's arithmetic over the same rectangles: one answer.
    QList<QRect> monitors;
    for (const Screen& s : screens)
        monitors << s.monitorScreen;
    return platform::monitorOf(frame, monitors);
}

QSize FrameSize(const QSize& clientLogical, int scale, const QMargins& thickness)
{
    // Negative logical sizes are raised to zero before conversion.
    return OuterScreen(clientLogical.expandedTo(QSize(0, 0)), extraOf(thickness), ratioOf(scale));
}

QSize OuterScreen(const QSize& clientLogical, const QSize& frameExtraScreen, qreal ratio)
{
    return platform::toScreen(clientLogical, ratio) + frameExtraScreen;
}

QSize InnerLogical(const QSize& frameScreen, const QSize& frameExtraScreen, qreal ratio)
{
    const QSize s = frameScreen - frameExtraScreen;
    // The small epsilon keeps a quotient that floating error puts just below a whole number from
    // flooring one pixel short.
    return QSize(int(std::floor(s.width() / ratio + 1e-9)), int(std::floor(s.height() / ratio + 1e-9)));
}

QSize ClientSize(const QSize& frame, int scale, const QMargins& thickness)
{
    return platform::fromScreen((frame - extraOf(thickness)).expandedTo(QSize(0, 0)), ratioOf(scale));
}

QRect KeptOn(const QRect& frame, const QRect& wa)
{
    // The minimum is 0 here, so only the work area bounds the size, and an oversized frame shrinks
    // before it is moved onto the area.
    const QSize size(fitLength(frame.width(), 0, wa.width()), fitLength(frame.height(), 0, wa.height()));
    return QRect(QPoint(fitPosition(frame.left(), size.width(), wa.left(), wa.width()),
                        fitPosition(frame.top(), size.height(), wa.top(), wa.height())),
                 size);
}

QRect CentredOn(const QSize& size, const QRect& wa)
{
    const QSize kept = size.boundedTo(wa.size());
    // Integer halves: an odd difference puts the extra pixel to the right and below; e.g. width
    // 101 and kept 50 leave 25 on the left and 26 on the right.
    const QPoint corner(wa.left() + wa.width() / 2 - kept.width() / 2, wa.top() + wa.height() / 2 - kept.height() / 2);
    return KeptOn(QRect(corner, kept), wa);
}

QRect ResizedAbout(const QRect& frame, const QSize& size, const QRect& wa)
{
    // Keeps the frame's centre while changing its size, then pulls the frame back onto the work
    // area.
    const QSize kept = size.boundedTo(wa.size()).expandedTo(QSize(0, 0));
    const QPoint corner(frame.left() + frame.width() / 2 - kept.width() / 2,
                        frame.top() + frame.height() / 2 - kept.height() / 2);
    return KeptOn(QRect(corner, kept), wa);
}

QSize MinimumOn(const QSize& minimumFrame, const QRect& wa, Maximise maximise)
{
    return minimumFrame.boundedTo(maximise == Maximise::Offered ? wa.size() - QSize(1, 1) : wa.size());
}

Fitted FitToMinimum(const QRect& frame, const QSize& minimumFrame, const QRect& wa)
{
    const QSize lowered = MinimumOn(minimumFrame, wa);
    const QSize need = minimumFrame.boundedTo(wa.size());
    // A side already at or above the lowered minimum keeps its length; a shorter side jumps to the
    // minimum, limited to the work area.
    const QSize size(frame.width() < lowered.width() ? need.width() : frame.width(),
                     frame.height() < lowered.height() ? need.height() : frame.height());
    return {ResizedAbout(frame, size, wa), lowered};
}

Fitted FitToContent(const QRect& frame, const QSize& wanted, const QSize& minimumFrame, const QRect& wa,
                    Maximise maximise)
{
    const QRect kept = KeptOn(QRect(frame.topLeft(), wanted.expandedTo(QSize(0, 0))), wa);
    // The returned minimum is limited to the kept size, so it never exceeds the frame returned
    // with it.
    return {kept, MinimumOn(minimumFrame.boundedTo(kept.size()), wa, maximise)};
}

QRect Aligned(const QRect& frame, const QPoint& anchor, const std::optional<QSize>& autoSize,
              const QSize& minimumFrame, const QRect& wa)
{
    QSize size = autoSize.value_or(frame.size());
    if (autoSize) {
        const int below = wa.top() + wa.height() - anchor.y();
        // With an automatic size the height is cut to what fits below the anchor, but not below
        // the minimum height (itself at most the wanted height); e.g. wanted 400, 250 below,
        // minimum 300: max(250, 300) gives 300, and KeptOn then moves the frame up.
        size.setHeight(std::max(std::min(size.height(), below), std::min(minimumFrame.height(), size.height())));
    }
    // The frame ends just left of the anchor's x, and its top is at the anchor's y.
    return KeptOn(QRect(QPoint(anchor.x() - size.width(), anchor.y()), size), wa);
}

Decision Decide(const Record& record, const QList<Screen>& screens, const Form& form)
{
    Decision d;
    // With no screens a default Decision comes back untouched.
    if (screens.isEmpty())
        return d;
    // The measured thickness wins; otherwise the thickness counted on is used, and exact is left
    // false.
    const QMargins used = form.thickness.value_or(form.countedOn);
    const QRect stored = record.frameScreen;
    // A negative stored length means none was saved, so the default's length takes its place.
    const QSize storedSize(stored.width() < 0 ? record.defaultFrameScreen.width() : stored.width(),
                           stored.height() < 0 ? record.defaultFrameScreen.height() : stored.height());
    // One monitor for the scale, the work area and the owner alike.
    if (record.HasPosition())
        d.monitor = MonitorOf(QRect(stored.topLeft(), storedSize.expandedTo(QSize(1, 1))), screens);
    else
        d.monitor = record.positionReset || form.ownerMonitor < 0 || form.ownerMonitor >= screens.size()
            ? 0
            : form.ownerMonitor;
    // The chosen monitor supplies the scale, the work area and the minimum together; the owner's
    // monitor is used only when its index is in range and the position was not reset.
    const Screen& on = screens[d.monitor];
    const QRect wa = on.workAreaScreen;
    d.scale = on.scale;
    const QSize minimum = FrameSize(form.minimumLogical, on.scale, used);
    d.minimumScreen = MinimumOn(minimum, wa);

    QSize size;
    // Without applySize the form's own client size decides, and only the position is taken from
    // the record.
    if (!form.applySize) {
        size = FrameSize(form.clientLogical, on.scale, used);
        d.exact = form.thickness.has_value();
    } else {
        size = storedSize;
        // Rescaling needs both scales known and different; a saved logical client size is
        // preferred, since it converts with the thickness now in use instead of the frame lengths'
        // guessed share.
        const bool across = record.scale > 0 && on.scale > 0 && record.scale != on.scale;
        if (across) {
            QSize scaled;
            if (record.clientLogical.isValid()) {
                scaled = FrameSize(record.clientLogical, on.scale, used);
            } else {
                const QSize e = extraOf(used);
                scaled = {acrossScales(stored.width(), e.width(), record.scale, on.scale),
                          acrossScales(stored.height(), e.height(), record.scale, on.scale)};
            }
            // A length the record has none of keeps its default.
            if (stored.width() >= 0)
                size.setWidth(scaled.width());
            if (stored.height() >= 0)
                size.setHeight(scaled.height());
            d.exact = form.thickness.has_value();
        }
        // Raised to the minimum before fitting, so the cut to the work area below still has the
        // last word.
        size = size.expandedTo(minimum);
        d.maximised = record.maximised;
    }
    // Only a stored size is cut to the work area; a size from the form's client size is left as it
    // is, while its position is still kept on the area.
    if (form.applySize)
        size = {fitLength(size.width(), minimum.width(), wa.width()),
                fitLength(size.height(), minimum.height(), wa.height())};
    const QPoint centre = CentredOn(size, wa).topLeft();
    // The stored corner is used when there is one, else the centred corner; either is then pulled
    // onto the work area without changing the size.
    const QPoint corner = record.HasPosition() ? stored.topLeft() : centre;
    d.frameScreen = QRect(QPoint(fitPosition(corner.x(), size.width(), wa.left(), wa.width()),
                                 fitPosition(corner.y(), size.height(), wa.top(), wa.height())),
                          size);
    return d;
}

Decision AcrossScales(const QRect& frame, int fromScale, const QSize& clientLogical, const QList<Screen>& screens,
                      const Form& form)
{
    Record r;
    r.frameScreen = frame;
    r.scale = fromScale;
    r.clientLogical = clientLogical;
    return Decide(r, screens, form);
}

Decision NormalAcross(const QRect& normal, const QMargins& thickness, int fromScale, const QRect& now,
                      const QList<Screen>& screens, Form form)
{
    // MonitorOf returns -1 only for an empty list.
    const qsizetype from = MonitorOf(normal, screens), to = MonitorOf(now, screens);
    if (from < 0 || to < 0)
        return {};
    form.thickness = thickness;
    // The frame is shifted by the offset between the two work areas' corners, keeping its place
    // relative to its work area, then decided at its old scale on the monitor now under it.
    const QPoint by = screens[to].workAreaScreen.topLeft() - screens[from].workAreaScreen.topLeft();
    return AcrossScales(normal.translated(by), fromScale, ClientSize(normal.size(), fromScale, thickness), screens,
                        form);
}

QSize ManagersStep(const QRect& asked, const QRect& given, int scale)
{
    // At 100 percent, or when the manager moved the frame, the asked size stands.
    if (scale == 100 || given.topLeft() != asked.topLeft())
        return asked.size();
    const QSize step = platform::toScreen(QSize(1, 1), ratioOf(scale));
    const QSize d = given.size() - asked.size();
    // A difference of at most one logical pixel's worth plus one in each direction is taken as the
    // manager's rounding, and the given size is kept.
    return std::abs(d.width()) <= step.width() + 1 && std::abs(d.height()) <= step.height() + 1 ? given.size()
                                                                                                : asked.size();
}

bool MaximisedFrameThickness(const QMargins& seen, const QMargins& normal)
{
    // A maximised frame shows borders no thicker than the normal ones on each side, yet not equal
    // to them; an all-zero thickness on either side rules it out.
    return !seen.isNull() && !normal.isNull() && seen != normal && seen.left() <= normal.left()
        && seen.top() <= normal.top() && seen.right() <= normal.right() && seen.bottom() <= normal.bottom();
}

bool StillMaximisedThickness(const QMargins& seen, const QMargins& normal, const QMargins& lastMaximised)
{
    // Once a maximised thickness has been recorded, only that same thickness still counts.
    return MaximisedFrameThickness(seen, normal) && (lastMaximised.isNull() || seen == lastMaximised);
}

// The pixels a manager keeps back or lets hang over at a maximised frame's
// edges.
constexpr int kMaximisedSlack = 2;

bool FillsWorkArea(const QRect& frame, const QRect& workArea)
{
    constexpr int kept = kMaximisedSlack;
    // Allows kMaximisedSlack pixels on every side, so a frame hanging 2 pixels over or falling 2
    // short still counts as covering.
    const bool covers = frame.left() <= workArea.left() + kept && frame.top() <= workArea.top() + kept
        && frame.right() >= workArea.right() - kept && frame.bottom() >= workArea.bottom() - kept;
    // A manager sizes the window it maximises, then moves it: read between
    // the two, the maximised size stands at the normal frame's corner.
    const bool sizedNotYetMoved = workArea.adjusted(-kept, -kept, kept, kept).contains(frame.topLeft())
        && frame.width() >= workArea.width() - kept && frame.height() >= workArea.height() - kept;
    return covers || sizedNotYetMoved;
}

bool FillsAWorkArea(const QRect& frame, const QList<Screen>& screens)
{
    // A one-pixel rectangle just inside the frame's top-left corner is tried too, so a frame sized
    // but not yet moved is judged on the monitor under its corner, not only the one holding its
    // centre.
    const QRect corner(frame.topLeft() + QPoint(kMaximisedSlack, kMaximisedSlack), QSize(1, 1));
    for (const QRect& on : {frame, corner}) {
        const qsizetype i = MonitorOf(on, screens);
        if (i >= 0 && FillsWorkArea(frame, screens[i].workAreaScreen))
            return true;
    }
    return false;
}

Decision Beside(const QPoint& anchor, const QList<Screen>& screens, const Form& form)
{
    Decision d;
    if (screens.isEmpty())
        return d;
    // The pixel left of the anchor is the form's.
    d.monitor = MonitorOf(QRect(anchor - QPoint(1, 0), QSize(1, 1)), screens);
    d.scale = screens[d.monitor].scale;
    const QMargins used = form.thickness.value_or(form.countedOn);
    const QSize size = FrameSize(form.clientLogical, d.scale, used);
    d.minimumScreen = FrameSize(form.minimumLogical, d.scale, used);
    // Unlike Aligned, the frame is not kept on the work area here.
    d.frameScreen = QRect(QPoint(anchor.x() - size.width(), anchor.y()), size);
    d.exact = form.thickness.has_value();
    return d;
}

Record Capture(const QRect& normalFrame, const std::optional<QMargins>& thickness, bool maximised,
               const QList<Screen>& screens, const QSize& minimumLogical)
{
    Record r;
    if (screens.isEmpty())
        return r;
    // MonitorOf returns -1 only for an empty list, which was ruled out above.
    const Screen& on = screens[MonitorOf(normalFrame, screens)];
    const QRect wa = on.workAreaScreen;
    const QSize minimum = FrameSize(minimumLogical, on.scale, thickness.value_or(QMargins()));
    // The saved size is raised to the minimum and cut to the work area, so a record holds no frame
    // its monitor cannot show.
    const QSize size(fitLength(normalFrame.width(), minimum.width(), wa.width()),
                     fitLength(normalFrame.height(), minimum.height(), wa.height()));
    // The store reads a corner below 0 as none, as every earlier version
    // did (TzyWM); no work area of the X server lies there.
    r.frameScreen = QRect(std::max(normalFrame.left(), 0), std::max(normalFrame.top(), 0), size.width(), size.height());
    r.scale = on.scale;
    // A logical client size is saved only with a measured thickness; without it, Decide rescales
    // the frame lengths instead.
    if (thickness)
        r.clientLogical = ClientSize(size, on.scale, *thickness);
    r.maximised = maximised;
    return r;
}

} // namespace FormPlaceRule
