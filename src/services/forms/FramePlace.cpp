#include "FramePlace.h"

#include "ScreenPixels.h"
#include "WindowOwner.h"
#include "WorkArea.h"
#include "X11Frame.h"
#include "zyWM.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QList>
#include <QMoveEvent>
#include <QtMath>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#ifdef ZOL_FRAME_XCB
#include <xcb/xcb.h>
#endif

namespace {
// The thickness last seen on any form, for a form not yet framed. Taken
// as a form's events show its frame, never by a reader.
QMargins g_lastSeen;

// A frame thicker than the title bars and borders window managers draw at
// the desktop's font.
QMargins cautiousFrame()
{
    const int line = QFontMetrics(QApplication::font()).height();
    return QMargins(line / 2, 3 * line, line / 2, line / 2);
}

// Some monitor has screen pixels smaller than the toolkit's: a window's
// logical geometry there is a rounding, and only the server's report is
// exact. A window on a monitor of scale 1 counts too, as the report of its
// move onto such a monitor comes before the toolkit has it there.
bool anyScaled()
{
    for (const QScreen* s : QGuiApplication::screens())
        if (s->devicePixelRatio() != 1.0)
            return true;
    return false;
}

// Only X11 has a window manager that frames the windows apart from them.
bool managerFrames()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

// The window manager frames a window and reports its frame through window
// properties and configure notifications that Qt takes in without telling the
// widget. Each of them makes the form's thickness be read again, the form
// still settling look again, and a settled form whose frame alone changed fit
// again, once Qt has taken it in.
class FrameWatch : public QAbstractNativeEventFilter {
#ifdef ZOL_FRAME_XCB
    // The toolkit takes a new frame thickness in only at the window's next
    // move: until then every window's frameGeometry() (the fixed forms and
    // message boxes place themselves by it) would keep the old one. An
    // unmoved move has it read the thickness again, once the toolkit has
    // seen the change itself.
    static void refreshToolkitFrame(xcb_window_t window)
    {
        QMetaObject::invokeMethod(
            qApp,
            [window] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!w->testAttribute(Qt::WA_WState_Created) || w->internalWinId() != window
                        || !w->windowHandle())
                        continue;
                    QWindow* handle = w->windowHandle();
                    QMoveEvent still(handle->position(), handle->position());
                    QCoreApplication::sendEvent(handle, &still);
                }
            },
            Qt::QueuedConnection);
    }

    // While the window manager moves or sizes a window for the user (a drag
    // of its title bar or border, or a move or size by the keyboard) it holds
    // the keyboard: the focused window is told when the grab starts and
    // ends. Whatever else may hold the keyboard moves no window meanwhile.
    void inputGrab(const xcb_focus_in_event_t* ev, bool in)
    {
        if (ev->detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        const bool grab = !in && (ev->mode == XCB_NOTIFY_MODE_GRAB || ev->mode == XCB_NOTIFY_MODE_WHILE_GRABBED);
        const bool release = in || ev->mode == XCB_NOTIFY_MODE_NORMAL;
        for (FramePlace* p : std::as_const(places))
            if (p->m_form->internalWinId() == ev->event && (grab || release))
                p->ManagerInput(grab);
    }
#endif

public:
    static FrameWatch& instance()
    {
        static FrameWatch* w = [] {
            auto* f = new FrameWatch;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        return *w;
    }
    QList<FramePlace*> places;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#ifdef ZOL_FRAME_XCB
        if (type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = 0;
        switch (ev->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            window = pn->window;
            if (pn->atom == X11Frame::FrameExtentsAtom())
                refreshToolkitFrame(window);
            if (pn->atom == X11Frame::WmStateAtom())
                for (FramePlace* p : std::as_const(places))
                    if (p->m_form->internalWinId() == window)
                        p->Request(p->m_life.Reported(true, ev->sequence));
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            window = reinterpret_cast<const xcb_configure_notify_event_t*>(ev)->window;
            for (FramePlace* p : std::as_const(places))
                if (p->m_form->internalWinId() == window) {
                    p->ServerConfigured(reinterpret_cast<const xcb_configure_notify_event_t*>(ev));
                    p->Request(p->m_life.Reported(false, ev->sequence));
                }
            break;
        case XCB_REPARENT_NOTIFY:
            window = reinterpret_cast<const xcb_reparent_notify_event_t*>(ev)->window;
            break;
        case XCB_MAP_NOTIFY:
            window = reinterpret_cast<const xcb_map_notify_event_t*>(ev)->window;
            break;
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            inputGrab(reinterpret_cast<const xcb_focus_in_event_t*>(ev), (ev->response_type & ~0x80) == XCB_FOCUS_IN);
            return false;
        default:
            return false;
        }
        for (FramePlace* p : std::as_const(places)) {
            if (p->m_form->internalWinId() != window)
                continue;
            p->m_publishedRead = false;
            if (!p->m_life.IsSettled())
                QMetaObject::invokeMethod(p, [p] { p->check(); }, Qt::QueuedConnection);
            else if (p->m_life.Framed())
                QMetaObject::invokeMethod(p, [p] { p->refit(); }, Qt::QueuedConnection);
        }
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
#endif
        return false;
    }
};

FramePlace::FramePlace(QWidget* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("FramePlace"));
    form->installEventFilter(this);
    if (managerFrames())
        FrameWatch::instance().places << this;
}

FramePlace::~FramePlace()
{
    if (managerFrames())
        FrameWatch::instance().places.removeAll(this);
}

FramePlace& FramePlace::Of(QWidget* form)
{
    if (auto* p = form->findChild<FramePlace*>(QStringLiteral("FramePlace"), Qt::FindDirectChildrenOnly))
        return *p;
    return *new FramePlace(form);
}

QMargins FramePlace::Seen() const
{
    if (!m_form->isVisible())
        return {};
#ifdef ZOL_FRAME_XCB
    if (managerFrames()) {
        if (!m_publishedRead) {
            // Read from the server itself: the toolkit's copy can stay at
            // what it read before the window was framed.
            m_published = m_form->testAttribute(Qt::WA_WState_Created)
                ? X11Frame::PublishedFrame(X11Frame::Window(m_form->internalWinId()))
                : std::nullopt;
            m_publishedRead = m_form->testAttribute(Qt::WA_WState_Created);
        }
        if (m_published)
            return *m_published;
        // Until the manager publishes it the thickness is not known: the
        // toolkit's frame may stand half placed meanwhile.
        if (X11Frame::ManagerPublishesFrames())
            return {};
    }
#endif
    const QRect f = platform::toScreen(m_form->frameGeometry());
    const QRect g = platform::toScreen(m_form->geometry());
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // While a resize is on its way the toolkit may hold the new client size
    // with the old frame: such a frame says nothing of its thickness.
    const bool whole = m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    return whole ? m : QMargins();
}

QMargins FramePlace::Margins() const
{
    const QMargins m = Seen();
    if (!m.isNull())
        return m;
    return m_guessed.isNull() ? g_lastSeen : m_guessed;
}

void FramePlace::NoteSeen()
{
    const QMargins m = Seen();
    if (!m.isNull())
        g_lastSeen = m;
}

void FramePlace::CountOnFrame()
{
#ifdef ZOL_FRAME_XCB
    if (!m_life.Framed() && g_lastSeen.isNull() && managerFrames() && X11Frame::ManagerPublishesFrames()) {
        // The font's height is logical; the frame counted on is in screen pixels.
        const QMargins m = cautiousFrame();
        const qreal r = Ratio();
        m_guessed = QMargins(qCeil(m.left() * r), qCeil(m.top() * r), qCeil(m.right() * r), qCeil(m.bottom() * r));
    }
#endif
}

QMargins FramePlace::FitMargins() const
{
    // The maximised frame's thickness is none of the restored frame's, nor
    // is the one the manager still publishes just after the restore.
    const QMargins m = Margins();
    return !m_normalMargins.isNull() && (m_life.FittingMaximised() || StillMaximisedThickness(m)) ? m_normalMargins : m;
}

QMargins FramePlace::NormalMargins() const
{
    return m_normalMargins.isNull() ? Margins() : m_normalMargins;
}

QSize FramePlace::FrameExtraScreen() const
{
    const QMargins m = FitMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

qreal FramePlace::Ratio() const
{
    return m_form->devicePixelRatioF();
}

// A size, which has no monitor, by the ratio of the one of `at`, else the
// form's own.
QSize FramePlace::Outer(const QSize& client, const QRect& at) const
{
    return FormPlaceRule::OuterScreen(client, FrameExtraScreen(), at.isNull() ? Ratio() : RatioOf(at));
}

QSize FramePlace::InnerLogical(const QSize& frame, const QRect& at) const
{
    return FormPlaceRule::InnerLogical(frame, FrameExtraScreen(), at.isNull() ? Ratio() : RatioOf(at));
}

namespace {
QList<FormPlaceRule::Screen> screensOf(const QList<platform::MonitorWorkArea>& areas)
{
    QList<FormPlaceRule::Screen> list;
    for (const platform::MonitorWorkArea& a : areas)
        list << FormPlaceRule::Screen{a.screen, qRound(a.ratio * 100), a.monitorScreen};
    return list;
}
} // namespace

QList<FormPlaceRule::Screen> FramePlace::Screens()
{
    return screensOf(platform::monitorWorkAreas());
}

namespace {
// The logical work area of the monitor a frame in screen pixels stands on.
QRect logicalWorkAreaOf(const QRect& frame)
{
    const QList<platform::MonitorWorkArea> areas = platform::monitorWorkAreas();
    const qsizetype i = FormPlaceRule::MonitorOf(frame, screensOf(areas));
    return i < 0 ? QRect() : areas[i].logical;
}
} // namespace

QRect FramePlace::WorkAreaLogicalOf(const QWidget* form)
{
    return logicalWorkAreaOf(platform::toScreen(form->frameGeometry()));
}

QRect FramePlace::OwnerWorkAreaLogical(const QWidget* form)
{
    return logicalWorkAreaOf(OwnerWorkAreaScreen(form));
}

QRect FramePlace::WorkAreaOf(const QRect& frame)
{
    const QList<FormPlaceRule::Screen> screens = Screens();
    const qsizetype i = FormPlaceRule::MonitorOf(frame, screens);
    return i < 0 ? QRect() : screens[i].workAreaScreen;
}

qreal FramePlace::RatioOf(const QRect& frame) const
{
    const QList<FormPlaceRule::Screen> screens = Screens();
    const qsizetype i = FormPlaceRule::MonitorOf(frame, screens);
    return i < 0 ? Ratio() : screens[i].scale / 100.0;
}

FormPlaceRule::Form FramePlace::RuleForm(bool applySize) const
{
    FormPlaceRule::Form f;
    f.minimumLogical = m_form->minimumSize();
    const QMargins seen = Seen();
    if (!seen.isNull())
        f.thickness = seen;
    f.countedOn = Margins();
    const QRect owner = OwnerWorkAreaScreen(m_form);
    if (!owner.isEmpty())
        f.ownerMonitor = FormPlaceRule::MonitorOf(owner, Screens());
    f.applySize = applySize;
    f.clientLogical = m_form->size();
    return f;
}

FormPlaceRule::Decision FramePlace::ApplyRecord(TzyWM& record, bool applySize)
{
    const FormPlaceRule::Decision d = record.ApplyToForm(Screens(), RuleForm(applySize));
    if (!d.isValid())
        return d;
    Set(d.frameScreen);
    if (!applySize)
        return d;
    m_provisional = d.exact ? std::nullopt : std::optional(Provisional{record.Figures(), m_asked});
    if (d.maximised)
        Maximise();
    return d;
}

std::optional<QRect> FramePlace::Redecided(bool fromFit)
{
    const std::optional<Provisional> p = std::exchange(m_provisional, std::nullopt);
    if (!p || (!fromFit && m_asked != p->frame))
        return std::nullopt;
    return FormPlaceRule::Decide(p->record, Screens(), RuleForm()).frameScreen;
}

void FramePlace::StoreRecord(TzyWM& record)
{
    // Closed at once after a drop on a monitor of another scale (Esc right
    // after the release), the form has not yet been fitted there: its normal
    // frame would be recorded on the monitor it left, at its old scale.
    if (m_life.ScalePending())
        ScaleChanged();
    const FormState state = m_form->isMinimized() ? FormState::Minimised
        : m_form->isMaximized()                   ? FormState::Maximised
                                                  : FormState::Normal;
    // The normal frame's thickness where the manager published one.
    const QMargins m = state == FormState::Normal ? Seen() : m_normalMargins;
    record.ReadFromForm(NormalFrame(), state, m.isNull() ? std::nullopt : std::optional<QMargins>(m),
                        m_form->minimumSize(), true, Screens());
}

bool FramePlace::AwayFromOwner() const
{
    const QRect owner = OwnerWorkAreaScreen(m_form);
    return !owner.isEmpty() && owner != WorkArea();
}

QRect FramePlace::OwnerWorkAreaScreen(const QWidget* form)
{
    const QWidget* owner = WindowOwner::OwnerFor(form);
    if (!owner)
        return {};
    // A form kept by its own keeper is where its frame is to the pixel.
    if (const auto* p = owner->findChild<FramePlace*>(QStringLiteral("FramePlace"), Qt::FindDirectChildrenOnly))
        return p->WorkArea();
    return WorkAreaOf(platform::toScreen(owner->frameGeometry()));
}

QRect FramePlace::Client() const
{
    return platform::toScreen(m_form->geometry(), m_client);
}

QRect FramePlace::Frame() const
{
    return Client().marginsAdded(Margins());
}

QRect FramePlace::NormalFrame() const
{
    if (m_form->isMaximized() || m_form->isMinimized()) {
        if (m_normal.isValid())
            return m_normal;
        // The toolkit's normal bounds lie inside the maximised frame's
        // thickness, not the normal one's: only a last resort.
        const QRect n = m_form->normalGeometry();
        if (n.isValid())
            return platform::toScreen(n).marginsAdded(Margins());
        if (m_wanted.isValid())
            return m_wanted;
    }
    return Frame();
}

void FramePlace::RestoreNormal()
{
    if (!m_normal.isValid() || m_form->isMaximized() || m_form->isMinimized())
        return;
    // Restored by the manager as the user's drag of it begins (metacity):
    // the hand places it and the drop fits it. A place asked for now would
    // be held by the manager and taken at the drop, the form back where it
    // stood before.
    if (UnderHand(false))
        return;
    // Where the manager has the window as the program takes the restore in:
    // standing where it is put back, the manager has made its restore.
    std::optional<QRect> before;
#ifdef ZOL_FRAME_XCB
    if (managerFrames() && m_form->testAttribute(Qt::WA_WState_Created))
        before = X11Frame::RootClient(X11Frame::Window(m_form->internalWinId()));
#endif
    // The manager may publish the restored frame's thickness only after the
    // state: the client area goes inside the thickness the frame had when
    // it was last seen in the normal state.
    if (m_normalMargins.isNull()) {
        Set(m_normal);
    } else {
        m_wanted = m_asked = m_normal;
        m_used = m_normalMargins;
        PlaceClient(m_wanted.marginsRemoved(m_used));
    }
    // Not placed where the manager still has it maximised: nothing to keep.
    const QRect put = m_wanted.marginsRemoved(m_used);
    if (managerFrames() && m_client == put)
        m_lateRestore.Restored(put, before);
    else
        m_lateRestore.Over();
}

void FramePlace::Maximise()
{
    bool now = !managerFrames() || Decorated();
#ifdef ZOL_FRAME_XCB
    // A manager that publishes no frame is never seen to frame the window.
    now = now || !X11Frame::ManagerPublishesFrames();
#endif
    Request(m_life.Ask(now));
}

void FramePlace::Request(unsigned r)
{
    if (r & FrameLife::Maximise)
        m_form->setWindowState(m_form->windowState() | Qt::WindowMaximized);
    if (r & FrameLife::Unmaximise)
        m_form->setWindowState(m_form->windowState() & ~Qt::WindowMaximized);
    // Outside the toolkit's handling of the window's events.
    if (const unsigned later = r & (FrameLife::MaximiseLater | FrameLife::DropLater | FrameLife::FollowLater))
        QMetaObject::invokeMethod(this, [this, later] { RequestLater(later); }, Qt::QueuedConnection);
}

void FramePlace::RequestLater(unsigned r)
{
    if (r & FrameLife::MaximiseLater)
        Request(m_life.Due());
    if ((r & FrameLife::DropLater) && !m_life.IsSettled())
        DropUnaskedMaximise();
#ifdef ZOL_FRAME_XCB
    // The toolkit compares the state it reads with the one it last reported,
    // not with the one the program set: the manager's marks tell.
    if (r & FrameLife::FollowLater) {
        const bool maximised = X11Frame::Connection() && m_form->isMaximized() && !m_form->isMinimized();
        const X11Frame::MaximisedMarks marks =
            maximised ? X11Frame::Marks(X11Frame::Window(m_form->internalWinId())) : X11Frame::MaximisedMarks{};
        Request(m_life.Marks(maximised, marks.vertical, marks.horizontal));
    }
#endif
}

// Takes the frame as the normal one once the events now pending have been
// seen: a window manager may move and size a window to its maximised bounds
// before it says that it maximised it.
void FramePlace::NoteNormal()
{
    if (m_noteQueued)
        return;
    m_noteQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_noteQueued = false;
            NormalNow();
        },
        Qt::QueuedConnection);
}

void FramePlace::NormalNow()
{
    // A maximise still waiting for the frame (a form started maximised from
    // its record) has not been asked: the frame is the normal one, and its
    // thickness the normal frame's, unless the manager maximised it itself.
    if (m_life.IsSettled() && m_form->isVisible() && !m_form->isMaximized() && !m_form->isMinimized()
        && !MaximisedOnServer() && !StillMaximisedThickness(Seen())) {
        // A busy program may read the manager's report of the maximised
        // size before the state itself: a new frame filling the work area
        // of a window the server has marked maximised is no normal one, and
        // the restore would give it back. (The mark alone is no sign: a
        // manager marks the window before it sizes it.)
        if (Frame() != m_normal && MaximisedFrameNow())
            return;
        // The last report may be of a step before the manager's last move
        // (openbox, fitting a window onto a monitor of another scale, moves
        // the frame with none): the server's place, where the toolkit has
        // the window too, is the exact one.
        if (const auto client = ServerPlace(); client && platform::toScreen(m_form->geometry(), *client) == *client)
            m_client = *client;
        // While that maximise waits, the normal frame is the one the record
        // put, to the pixel; only its thickness is new.
        if (!m_life.Pending())
            m_normal = Frame();
        // A thickness not read this moment is no thinner frame: the one
        // known is kept, or a maximised form's own would stand for it.
        if (const QMargins seen = Seen(); !seen.isNull())
            m_normalMargins = seen;
    }
}

std::optional<QRect> FramePlace::ServerPlace() const
{
#ifdef ZOL_FRAME_XCB
    if (!m_placing && !m_placedAt && anyScaled() && managerFrames() && m_form->isVisible()
        && m_form->testAttribute(Qt::WA_WState_Created))
        return X11Frame::RootClient(X11Frame::Window(m_form->internalWinId()));
#endif
    return std::nullopt;
}

bool FramePlace::MaximisedOnServer() const
{
    // Asked only while the program's own maximise is still to come: the
    // manager may have maximised the window as it mapped it (mutter does so
    // to one that covers most of the work area).
    return m_life.Pending() && MarkedMaximised();
}

bool FramePlace::MaximisedFrameNow() const
{
    return FormPlaceRule::FillsAWorkArea(Frame(), Screens()) && MarkedMaximised();
}

bool FramePlace::MarkedMaximised() const
{
#ifdef ZOL_FRAME_XCB
    if (managerFrames() && m_form->testAttribute(Qt::WA_WState_Created)) {
        const X11Frame::MaximisedMarks marks = X11Frame::Marks(X11Frame::Window(m_form->internalWinId()));
        return marks.vertical && marks.horizontal;
    }
#endif
    return false;
}

void FramePlace::FitForFrame()
{
    if (m_form->isMinimized())
        return;
    const bool maximised = m_form->isMaximized() || MaximisedOnServer();
    if (maximised && !fitWhileMaximised)
        return;
    m_life.FitMaximised(maximised, [this] { onDecorated ? onDecorated() : apply(); });
}

void FramePlace::Set(const QRect& frame)
{
    // Placed by the program: where the user left it is past.
    m_userPlaces.clear();
    m_asked = frame;
    apply();
    if ((!m_form->isMaximized() || m_life.FittingMaximised()) && !m_form->isMinimized()) {
        m_normal = m_wanted;
        // Put for the real frame, it is the normal frame's thickness too.
        if (!m_life.FittingMaximised() && Decorated())
            m_normalMargins = m_used;
    }
}

void FramePlace::TakeManagersStep()
{
    // The toolkit has the manager size the window in steps of its own
    // pixel: the rule says which size is wanted from then on.
    if (!m_wanted.isValid() || !m_form->isVisible() || m_form->isMaximized()
        || m_form->isMinimized() || !Decorated())
        return;
    m_wanted.setSize(FormPlaceRule::ManagersStep(m_wanted, Frame(), qRound(Ratio() * 100)));
}

void FramePlace::PlaceClient(const QRect& screen)
{
    const QRect logical = platform::fromScreen(screen);
    // The toolkit restores a window it is given a geometry for, as soon as
    // it has read the manager's maximise, maybe before the form has taken
    // that in: a maximised form's frame is only wanted, for the restore.
    if (m_life.FittingMaximised() || MaximisedOnServer())
        return;
    const bool moved = m_form->geometry() != logical || Client() != screen;
    m_client = screen;
    if (m_form->geometry() != logical) {
        const bool was = std::exchange(m_placing, true);
        m_form->setGeometry(logical);
        m_placing = was;
    }
    if (moved)
        PlaceOnServer();
#ifdef ZOL_FRAME_XCB
    // The manager's reports made before the server had these requests are
    // of the old place, however late they come in: a restore's report of
    // the normal place the manager kept may follow the place put back.
    if (moved && managerFrames() && m_form->testAttribute(Qt::WA_WState_Created))
        m_placedAt = X11Frame::SequenceAfterPending();
#endif
}

void FramePlace::PlaceOnServer()
{
#ifdef ZOL_FRAME_XCB
    // The toolkit asked the server for its rounding of the logical geometry;
    // on a scaled screen that may miss the screen pixel wanted by one, also
    // where it held the size to the form's minimum (and Client() then tells
    // the corner asked).
    if (!managerFrames() || !m_client.isValid() || !m_form->testAttribute(Qt::WA_WState_Created))
        return;
    if (const std::optional<QRect> exact =
            platform::exactOnServer(m_client, m_form->geometry(), platform::monitors()))
        X11Frame::Configure(X11Frame::Window(m_form->internalWinId()), *exact);
#endif
}

void FramePlace::apply()
{
    NoteSeen();
    m_used = FitMargins();
    // From the frame asked for, whatever thickness it was last fitted with.
    m_wanted = m_asked;
    const QRect put = m_wanted.marginsRemoved(m_used);
    PlaceClient(put);
    if (m_lateRestore.Armed() && m_client == put)
        m_lateRestore.Placed(put, Screens());
}

bool FramePlace::OwnPosition() const
{
    return !Decorated() || !m_wanted.isValid() || Frame().topLeft() == m_wanted.topLeft();
}

void FramePlace::check()
{
    NoteSeen();
    // On the screen, the window has a frame of none published: what was
    // placed for a frame counted on goes where it was meant to.
    if (!m_guessed.isNull() && m_life.phase() != FrameLife::Phase::Mapping && m_form->isVisible() && !Decorated() && m_published) {
        m_guessed = QMargins();
        if (m_wanted.isValid())
            FitForFrame();
    }
    if (!m_life.Framed() && Decorated()) {
        m_life.Frame();
        m_guessed = QMargins();
        DropUnaskedMaximise();
        // The frame is known now: what was placed with a guessed frame
        // goes where it was meant to, fitted again.
        if (Margins() != m_used && m_wanted.isValid())
            FitForFrame();
    }
    // Without a window manager nobody but the program moves a shown window.
    if (m_life.IsSettled() || !m_form->isVisible()
        || (managerFrames() && (m_life.phase() == FrameLife::Phase::Mapping || !Decorated())))
        return;
    CatchUpWithServer();
    const unsigned settled = m_life.Settle();
    // Its scale and size from now on are where it settled.
    NoteScale(true);
    // Mapped now: a maximise the manager gave it as it mapped it is on the
    // server, whether or not the toolkit has read it yet.
    DropUnaskedMaximise();
    KeepPlace();
    NoteNormal();
    Request(settled);
}

void FramePlace::DropUnaskedMaximise()
{
#ifdef ZOL_FRAME_XCB
    // A manager that frames a window already shown, taller (or wider) than
    // the work area with its frame, may mark it maximised that way and hold
    // it there, its lower edge off the screen; one maximises a window that
    // covers most of the work area as it first maps it (mutter). The program
    // asked for no such state, and the form is fitted again without it,
    // also where the toolkit has already taken the state in.
    if (!managerFrames() || m_form->isMinimized() || m_life.Asked())
        return;
    const X11Frame::Window w = X11Frame::Window(m_form->internalWinId());
    const X11Frame::MaximisedMarks marks = X11Frame::Marks(w);
    if (marks.vertical || marks.horizontal) {
        X11Frame::DropMaximised(w);
        // The manager restores it where it chooses (mutter, at a size of its
        // own): the client area goes back where it was put, after that.
        if (m_client.isValid())
            X11Frame::Configure(w, m_client);
    }
    if (m_form->isMaximized())
        m_form->setWindowState(m_form->windowState() & ~Qt::WindowMaximized);
#endif
}

bool FramePlace::StillMaximisedThickness(const QMargins& seen) const
{
    return m_restored && FormPlaceRule::StillMaximisedThickness(seen, m_normalMargins, m_maximisedMargins);
}

void FramePlace::refit()
{
    NoteSeen();
    const QMargins seen = Seen();
    // Read while the toolkit says maximised, a thickness may still be the
    // normal frame's (the manager not yet there): only a maximised frame's
    // counts as one.
    if (m_form->isMaximized() && FormPlaceRule::MaximisedFrameThickness(seen, m_normalMargins))
        m_maximisedMargins = seen;
    // Restored, the manager publishes a frame of its normal kind: what it
    // publishes from then on is the frame's own.
    if (m_restored && !m_form->isMaximized() && !seen.isNull()
        && !FormPlaceRule::MaximisedFrameThickness(seen, m_normalMargins))
        m_restored = false;
    // The frame's thickness changed round a client area still of the size it
    // was given (a maximised frame has no borders, the restored one has them
    // again): the frame goes back where it was wanted.
    if (!m_life.Framed() || !m_form->isVisible() || m_form->isMaximized() || m_form->isMinimized() || !m_wanted.isValid()
        || Client().size() != m_wanted.marginsRemoved(m_used).size())
        return;
    // Just restored, the manager may still publish the maximised frame's
    // thickness (openbox, on a busy machine): the normal frame's, known, is
    // the one the restored form gets.
    if (StillMaximisedThickness(seen))
        return;
    if (!seen.isNull() && seen != m_used) {
        if (!m_used.isNull())
            m_life.Refitted({m_normal, m_normalMargins});
        if (onDecorated)
            onDecorated();
        else
            apply();
    }
}

bool FramePlace::ByUser() const
{
    // A pointer button held is the user's drag of the frame: the manager
    // holds the pointer then, so only the server can tell.
    return m_life.IsSettled() && (!managerFrames() || m_userPlaces.contains(Client()) || X11Frame::PointerButtonHeld());
}

void FramePlace::NoteUserPlace(const QRect& client)
{
    if (m_userPlaces.isEmpty() || m_userPlaces.last() != client)
        m_userPlaces << client;
}

#ifdef ZOL_FRAME_XCB
// The window manager took hold of the keyboard while the form had the focus
// (true), or let go of it.
void FramePlace::ManagerInput(bool held)
{
    const bool wasHeld = m_life.Held();
    m_life.Grab(held);
    // The user's move or size (by the keyboard, its report maybe read only
    // after the grab ends), never the manager's restore.
    if (held)
        m_lateRestore.Over();
    if (held || !wasHeld || !m_life.IsSettled() || !m_form->isVisible())
        return;
    // Where the window stands now is where the manager's grab left it; the
    // report of it may follow only now.
    if (const auto client = X11Frame::RootClient(X11Frame::Window(m_form->internalWinId()))) {
        if (anyScaled())
            m_client = *client;
        NoteUserPlace(*client);
    }
}

bool FramePlace::LateRestore(const QRect& client, bool current)
{
    if (!m_lateRestore.Armed())
        return false;
    // The user's, or no longer in the normal state: the restore is over.
    if (m_life.Held() || !m_form->isVisible() || m_form->isMaximized() || m_form->isMinimized()
        || X11Frame::PointerButtonHeld()) {
        m_lateRestore.Over();
        return false;
    }
    const std::optional<QRect> back = m_lateRestore.Reported(client, m_maximisedMargins, current, Screens());
    if (!back)
        return false;
    // Put back as the restore put it. On the server: the toolkit, which has
    // not read this report yet, still has the window there.
    m_client = *back;
    X11Frame::Configure(X11Frame::Window(m_form->internalWinId()), *back);
    m_placedAt = X11Frame::SequenceAfterPending();
    return true;
}

void FramePlace::ServerConfigured(const xcb_configure_notify_event_t* ev)
{
    // At one logical pixel for one on the screen the toolkit's geometry is
    // exact; with a scaled monitor only the server's report is.
    const bool exact = anyScaled();
    if (!m_life.Held() && !exact)
        return;
    QRect client;
    // The manager's report gives the place on the screen; the server's own
    // one only the place in the frame.
    if (ev->response_type & 0x80) {
        client = QRect(ev->x, ev->y, ev->width, ev->height);
    } else {
        if (const auto at = X11Frame::RootClient(ev->window))
            client = QRect(at->topLeft(), QSize(ev->width, ev->height));
    }
    if (!client.isValid())
        return;
    // Made before the server had the program's last placing: of the old
    // place, but for the restore's end it may tell.
    const bool current = !m_placedAt || qint16(quint16(ev->sequence - *m_placedAt)) >= 0;
    if (LateRestore(client, current) || !current)
        return;
    m_placedAt.reset();
    if (exact)
        m_client = client;
    if (exact && !m_life.Held() && m_life.IsSettled())
        QTimer::singleShot(150, this, [this, client] {
            if (m_client == client)
                FollowReport();
        });
    if (m_life.Held())
        NoteUserPlace(client);
}
#endif

void FramePlace::KeepPlace()
{
    // What the window manager moved on its own (while mapping the window, or
    // applying its hints again) goes back where it was put; a few times a
    // showing, so a manager that insists keeps the last word.
    if (!keepPlace || !m_wanted.isValid() || m_form->isMaximized() || m_form->isMinimized() || Frame() == m_wanted
        || !m_life.KeepAgain())
        return;
    apply();
}

FramePlace::ScalePlace FramePlace::AtServer() const
{
    // While the toolkit takes in the reports of a move across monitors of
    // other scales, its geometry may for a moment be converted by one
    // monitor's ratio for the position and the other's for the size, or
    // stand at the frame's corner: the server's report (kept exact wherever
    // a monitor is scaled) says where the window is, and its monitor how
    // large it is in logical pixels.
    if (!m_form->isVisible() || !m_client.isValid() || !anyScaled())
        return {Ratio(), m_form->size(), Client()};
    const qreal ratio = RatioOf(m_client);
    return {ratio, platform::fromScreen(m_client.size(), ratio), m_client};
}

FramePlace::ScalePlace FramePlace::Placed() const
{
    const QRect client = m_wanted.marginsRemoved(m_used);
    const qreal ratio = RatioOf(client);
    return {ratio, platform::fromScreen(client.size(), ratio), client};
}

void FramePlace::NoteScale(bool shown)
{
    // While hidden only the program moves the form, and the toolkit keeps
    // its logical size across monitors; until it has settled the manager's
    // reports of it are its mapping and framing, not a user's move.
    const ScalePlace at = AtServer();
    if (shown || !m_form->isVisible() || !m_life.IsSettled() || m_life.LastScale().ratio == 0) {
        // As it settles it stands where the program put it; the server may
        // still be reporting where it stood before the last placing.
        const ScalePlace placed = Placed();
        const bool asPlaced = m_wanted.isValid() && placed.ratio == at.ratio;
        return m_life.ScaleTaken({at.ratio, asPlaced ? placed.logical : at.logical});
    }
    // Maximised, the size it keeps across scales is its normal one: the
    // manager may take the maximise off on the way (metacity, as a drag
    // begins), and the report of the new monitor be read before the one of
    // the normal size.
    const bool maximised = m_form->isMaximized() && m_normal.isValid();
    const QSize logical =
        maximised ? FormPlaceRule::ClientSize(m_normal.size(), qRound(RatioOf(m_normal) * 100), NormalMargins())
                  : at.logical;
    const QSize own = Ratio() == at.ratio && !maximised ? m_form->size() : QSize();
    if (m_life.ScaleSeen({at.ratio, logical}, own, m_userSized) & FrameLife::ScaleLater)
        QMetaObject::invokeMethod(this, [this] { ScaleChanged(); }, Qt::QueuedConnection);
}

void FramePlace::ScaleChanged()
{
    const ScalePlace at = AtServer();
    const FrameLife::ScaleMove move =
        m_life.ScaleDue({at.ratio, at.logical}, m_life.IsSettled(), [this] { return UnderHand(true); });
    if (move.kind == FrameLife::ScaleMove::None)
        return NoteScale(false);
    if (move.kind == FrameLife::ScaleMove::Wait) {
        LimitsToMonitor(true);
        return QTimer::singleShot(50, this, [this] { ScaleChanged(); });
    }
    if (!m_form->isVisible() || m_form->isMinimized())
        return;
    // A maximised form is the manager's to size; its normal frame, and the
    // minimum it takes at the restore, go over to the new monitor.
    if (m_form->isMaximized()) {
        NormalToScale(move.from, at.client);
        return LimitsToMonitor(false);
    }
    if (!move.logical.isValid())
        return;
    const QRect frame = FormPlaceRule::AcrossScales(at.client.marginsAdded(Margins()), qRound(move.from * 100),
                                                    move.logical, Screens(), RuleForm())
                            .frameScreen;
    if (onScaleChanged)
        onScaleChanged(frame);
    else
        Set(frame);
    m_life.ScaleFitted(move.logical, AtServer().logical);
    LimitsToMonitor(false);
}

bool FramePlace::UnderHand(bool button)
{
    const bool shown = managerFrames() && m_form->isVisible();
    const bool focus = shown && m_life.Held() && X11Frame::HoldsFocus(X11Frame::Window(m_form->internalWinId()));
    return shown && m_life.UnderHand(focus, button && X11Frame::PointerButtonHeld());
}

void FramePlace::LimitsToMonitor(bool underHand)
{
#ifdef ZOL_FRAME_XCB
    // The manager keeps the window within the limits in screen pixels it
    // was last sent, the old monitor's: on a monitor of a smaller scale it
    // maximises the window larger than the monitor (metacity, openbox).
    if (!managerFrames() || !m_form->testAttribute(Qt::WA_WState_Created))
        return;
    const qreal ratio = AtServer().ratio;
    const QSize min = m_form->minimumSize(), max = m_form->maximumSize();
    // The server's coordinates end at 32767, as the toolkit's hints do.
    const QSize most(32767, 32767);
    const auto onScreen = [&](const QSize& s) { return platform::toScreen(s.boundedTo(most), ratio).boundedTo(most); };
    X11Frame::SizeLimits wanted;
    if (min.width() > 0 || min.height() > 0)
        wanted.minimum = onScreen(min);
    if (max.width() < QWIDGETSIZE_MAX || max.height() < QWIDGETSIZE_MAX)
        wanted.maximum = onScreen(max);
    const X11Frame::Window w = X11Frame::Window(m_form->internalWinId());
    const X11Frame::SizeLimits sent = X11Frame::Limits(w);
    if (sent == wanted)
        return;
    // Under the hand only limits that hold the window as it is go: others
    // would have the manager size it mid-drag.
    const auto within = [](const std::optional<QSize>& a, const std::optional<QSize>& b) {
        return !a || (b && a->width() <= b->width() && a->height() <= b->height());
    };
    if (underHand && !(within(wanted.minimum, sent.minimum) && within(sent.maximum, wanted.maximum)))
        return;
    X11Frame::SetLimits(w, wanted);
#else
    Q_UNUSED(underHand);
#endif
}

void FramePlace::NormalToScale(qreal from, const QRect& client)
{
    if (!m_normal.isValid())
        return;
    const QMargins thickness = NormalMargins();
    const FormPlaceRule::Decision d =
        FormPlaceRule::NormalAcross(m_normal, thickness, qRound(from * 100), client, Screens(), RuleForm());
    if (!d.isValid())
        return;
    const QRect frame = d.frameScreen;
    // Only wanted for the restore: the maximised window stays.
    m_life.FitMaximised(true, [&] { onScaleChanged ? onScaleChanged(frame) : Set(frame); });
}

void FramePlace::NormalToMonitor()
{
    // A maximised form the manager moved whole onto another monitor of the
    // same scale (one of another scale is ScaleChanged's): it restores on
    // that monitor, and is left there maximised with a normal frame there.
    if (!m_life.IsSettled() || !m_form->isVisible() || !m_form->isMaximized() || m_form->isMinimized()
        || !m_normal.isValid() || RatioOf(Client()) != m_life.LastScale().ratio)
        return;
    const QList<FormPlaceRule::Screen> screens = Screens();
    if (FormPlaceRule::MonitorOf(Client(), screens) != FormPlaceRule::MonitorOf(m_normal, screens))
        NormalToScale(m_life.LastScale().ratio, Client());
}

void FramePlace::FollowWindow()
{
    // A form that places itself, mapped on a monitor of another scale: the
    // toolkit read the manager's first report there at the old monitor's
    // scale, learnt of the monitor just after, and no report follows while
    // the window stands unchanged. The form takes its window's size again,
    // within its own limits, or it is laid out at a size the screen does
    // not show.
    const QWindow* window = m_form->windowHandle();
    if (window && m_form->isVisible() && !m_form->isMaximized() && !m_form->isMinimized()
        && m_form->size() != window->geometry().size())
        m_form->resize(window->geometry().size());
}

bool FramePlace::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_form)
        FormEvent(*e);
    else
        WindowEvent(*e);
    return QObject::eventFilter(o, e);
}

void FramePlace::FormEvent(QEvent& e)
{
    switch (e.type()) {
    case QEvent::Show:
        Shown();
        Settling();
        break;
    case QEvent::Hide:
        Hidden();
        break;
    case QEvent::WindowStateChange:
        StateChanged(static_cast<QWindowStateChangeEvent&>(e));
        break;
    case QEvent::Move:
    case QEvent::Resize:
        GeometryChanged(e.type() == QEvent::Resize, e.spontaneous());
        if (!Settling() && managerFrames() && m_form->isVisible() && !m_userMoved && !m_userSized)
            KeepPlace();
        break;
    case QEvent::ActivationChange:
        Settling();
        break;
    default:
        break;
    }
}

void FramePlace::WindowEvent(QEvent& e)
{
    switch (e.type()) {
    case QEvent::Expose:
        // The window manager's frame shows first when the window is exposed
        // or activated; the widget itself sees no event of it.
        if (m_form->windowHandle() && m_form->windowHandle()->isExposed())
            m_life.Exposed();
        Settling();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ActivationChange:
        Settling();
        break;
    default:
        break;
    }
}

bool FramePlace::Settling()
{
    // Until framed and settled, every sign of the window may be the one
    // that shows it there.
    if (m_life.Framed() && m_life.IsSettled())
        return false;
    check();
    return true;
}

void FramePlace::Shown()
{
    Hidden();
    if (m_form->isMaximized())
        m_life.ShownMaximised();
    if (QWindow* window = m_form->windowHandle()) {
        window->installEventFilter(this);
        connect(window, &QWindow::screenChanged, this, &FramePlace::ScreenChanged, Qt::UniqueConnection);
        // Created and not yet mapped: the manager frames the window where
        // the server has it then.
        PlaceOnServer();
    }
    NoteScale(true);
}

void FramePlace::Hidden()
{
    m_publishedRead = false;
    m_life.ShownOrHidden();
    m_lateRestore.Over();
    m_userPlaces.clear();
}

void FramePlace::StateChanged(const QWindowStateChangeEvent& e)
{
    const bool wasMaximised = e.oldState() & Qt::WindowMaximized;
    std::optional<uint16_t> watch;
#ifdef ZOL_FRAME_XCB
    // A request after the toolkit's: a report stamped with it or later
    // was made once the server had passed the toolkit's on.
    if (X11Frame::Connection() && managerFrames() && !e.spontaneous() && m_form->isMaximized() && !wasMaximised)
        watch = X11Frame::SequenceAfterPending();
#endif
    Request(m_life.StateChanged(e.spontaneous(), m_form->isMaximized(), wasMaximised,
                                m_life.Framed() && !m_life.IsSettled(), watch));
    if (wasMaximised && !m_form->isMaximized())
        m_restored = true;
    // The size kept across scales, maximised or not, whichever came first.
    if (m_life.IsSettled() && m_form->isVisible())
        NoteScale(false);
    // A manager may publish the maximised frame's thickness before it
    // sizes and marks the window (xfwm4): read alone, it was taken for
    // the normal frame's, and the form fitted to it moved. The normal
    // frame is the one before, with the thickness it had.
    const auto n =
        m_life.RefitUndone(m_form->isMaximized() && !wasMaximised && m_life.Refitting() && Seen() == m_used);
    if (n) {
        m_normal = n->frame;
        if (!n->thickness.isNull())
            m_normalMargins = n->thickness;
    }
}

void FramePlace::GeometryChanged(bool resized, bool spontaneous)
{
    m_userMoved = m_userSized = false;
    const bool byUser = m_life.IsSettled() && m_form->isVisible() && m_wanted.isValid() && ByUser();
    if (byUser) {
        const QRect f = Frame();
        m_userMoved = f.topLeft() != m_wanted.topLeft();
        m_userSized = f.size() != m_wanted.size();
        // The last place the user left it has been taken in.
        if (!m_life.Held() && !m_userPlaces.isEmpty() && m_userPlaces.last() == Client())
            m_userPlaces.clear();
        if (m_userMoved || m_userSized)
            m_life.ForgetRefit();
        // Kept in place, the frame stays where the user left it.
        if (keepPlace && (m_userMoved || m_userSized))
            m_wanted = m_asked = f;
    } else if (resized) {
        TakeManagersStep();
    }
    if (resized)
        NoteScale(false);
    NormalToMonitor();
    refit();
    // The program's own change is taken at once; the window manager's
    // once its state has been seen too.
    if (m_life.IsSettled() && spontaneous)
        NoteNormal();
    else if (m_life.IsSettled())
        NormalNow();
}

void FramePlace::ScreenChanged()
{
    // The place read with the manager's last report may be the old one: a
    // manager may size the window and only then move its frame, with no
    // report of the move (openbox, a maximised window dropped on another
    // monitor). The toolkit has it on the new monitor now, as the server has;
    // but where the program's own placing took it there (or the manager has
    // not yet answered the last one), the server still has the old place,
    // and the place put is the one to keep to the pixel.
    if (const auto client = ServerPlace())
        m_client = *client;
    NoteScale(false);
    if (!m_life.IsSettled())
        QTimer::singleShot(0, this, [this] { CatchUpWithServer(); });
    if (!m_wanted.isValid())
        QTimer::singleShot(0, this, [this] { FollowWindow(); });
}

bool FramePlace::SizeTakenIn(const ScalePlace& at) const
{
    // A screen pixel count odd on a monitor of scale 2 has two roundings.
    const qreal ratio = at.ratio;
    const auto near = [ratio](int logical, int screen) { return std::abs(logical * ratio - screen) < ratio; };
    return near(m_form->width(), at.client.width()) && near(m_form->height(), at.client.height());
}

void FramePlace::FollowReport()
{
#ifdef ZOL_FRAME_XCB
    if (!m_life.IsSettled() || !m_form->isVisible() || m_form->isMaximized() || m_form->isMinimized()
        || m_life.FittingMaximised() || m_life.Held() || !m_form->testAttribute(Qt::WA_WState_Created))
        return;
    const ScalePlace at = AtServer();
    if (at.ratio != Ratio())
        return;
    if (!SizeTakenIn(at))
        PlaceClient(at.client);
#endif
}

void FramePlace::CatchUpWithServer()
{
#ifdef ZOL_FRAME_XCB
    // The toolkit may take a window still mapping onto the other monitor
    // from a report of its place read before the manager moved its frame
    // where the program put it, and back: it then keeps the logical size it
    // took on the other scale, the form laid out at half or twice the size
    // the server has, for good, as nothing moves it again. Standing where
    // it was put, it is put there again for the toolkit.
    if (m_life.IsSettled() || !anyScaled() || !managerFrames() || !m_wanted.isValid() || !m_form->isVisible()
        || m_form->isMaximized() || m_form->isMinimized() || !m_form->testAttribute(Qt::WA_WState_Created))
        return;
    const ScalePlace placed = Placed();
    // Elsewhere on the server, the manager still places it; on another
    // monitor for the toolkit, its report of this one is to come.
    if (placed.ratio != Ratio() || X11Frame::RootClient(X11Frame::Window(m_form->internalWinId())) != placed.client)
        return;
    if (SizeTakenIn(placed))
        return;
    m_client = QRect();
    PlaceClient(placed.client);
#endif
}
