/*
 * Reads a form's frame from the X server and sends it requests, through the toolkit's own xcb
 * connection, so these requests share that connection's queue and sequence numbers. Each public
 * call first fetches the connection and gives an empty, false or none answer when there is none;
 * most then make one request and block on its reply. Property reads go through withAtoms and
 * readSizeHints, which accept a reply only of the expected type in 32-bit format. Atoms looked up
 * once stay in function statics for the life of the process.
 */
#include "X11Frame.h"

#include <QGuiApplication>

#include <algorithm>

#ifdef ZOL_FRAME_XCB
#include <xcb/xcb.h>
#endif

namespace X11Frame {

#ifdef ZOL_FRAME_XCB
namespace {
// The root of the setup's first screen, or XCB_WINDOW_NONE when there is no connection, so callers
// test one value for both cases.
xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Hands a window's ATOM[] property to `use`, where it holds one.
template <typename Use>
void withAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, uint32_t longs, Use use)
{
    // The length asked for counts 32-bit units, so `longs` caps how many atoms are seen; a longer
    // property is cut at that count, not refused.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, longs), nullptr);
    // A failed request, a missing property, or one of another type or format skips `use`, so the
    // caller's defaults stand.
    if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        // The value length counts bytes, so dividing by 4 gives the atom count: 12 bytes hold 3
        // atoms.
        use(atoms, atoms + xcb_get_property_value_length(r) / 4);
    }
    free(r);
}

// The atoms of the maximised marks: vertical, horizontal.
std::pair<xcb_atom_t, xcb_atom_t> maximisedAtoms()
{
    // Looked up on the first call only; both callers reach this only after checking for a
    // connection.
    static const std::pair<xcb_atom_t, xcb_atom_t> atoms{Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                         Atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
    return atoms;
}
} // namespace

xcb_connection_t* Connection()
{
    // nativeInterface gives null when the application runs on a platform other than xcb, and qApp
    // is null while no application object exists.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

quint32 Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return XCB_ATOM_NONE;
    // only_if_exists is 0, so the server creates a missing atom; only a failed request yields
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

quint32 FrameExtentsAtom()
{
    static const xcb_atom_t a = Atom("_NET_FRAME_EXTENTS");
    return a;
}

quint32 WmStateAtom()
{
    static const xcb_atom_t a = Atom("_NET_WM_STATE");
    return a;
}

std::optional<QMargins> PublishedFrame(Window w)
{
    xcb_connection_t* c = Connection();
    const xcb_atom_t extents = FrameExtentsAtom();
    if (!c || extents == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> m;
    // The property must hold exactly four CARDINALs, 16 bytes. QMargins takes left, top, right,
    // bottom, so the second and third values swap places: 4, 4, 24, 4 become left 4, top 24, right
    // 4, bottom 4.
    if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        // left, right, top, bottom
        m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    free(r);
    return m;
}

bool ManagerPublishesFrames()
{
    // Only a yes is cached; a no, or a failed read, is asked again on the next call.
    static bool says = false;
    if (says)
        return true;
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    static const xcb_atom_t supported = Atom("_NET_SUPPORTED");
    const xcb_atom_t extents = FrameExtentsAtom();
    const xcb_window_t root = rootOf(c);
    if (root == XCB_WINDOW_NONE || supported == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    // Up to 4096 supported atoms are searched; the lambda runs only when the root carries the
    // property.
    withAtoms(c, root, supported, 4096, [&](const xcb_atom_t* begin, const xcb_atom_t* end) {
        says = std::find(begin, end, extents) != end;
    });
    return says;
}

MaximisedMarks Marks(Window w)
{
    xcb_connection_t* c = Connection();
    MaximisedMarks marks;
    if (!c)
        return marks;
    // Plain locals: clang 14 refuses a structured binding captured by a lambda.
    const xcb_atom_t vert = maximisedAtoms().first;
    const xcb_atom_t horz = maximisedAtoms().second;
    // With no state property on the window, both marks stay false.
    withAtoms(c, w, WmStateAtom(), 64, [&](const xcb_atom_t* begin, const xcb_atom_t* end) {
        marks = {std::find(begin, end, vert) != end, std::find(begin, end, horz) != end};
    });
    return marks;
}

void DropMaximised(Window w)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = rootOf(c);
    // rootOf gives none also without a connection, so this one test covers both.
    if (root == XCB_WINDOW_NONE)
        return;
    const auto [vert, horz] = maximisedAtoms();
    // The _NET_WM_STATE message: action 0 removes, the next two slots name the marks, and source 1
    // stands for a normal application.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = WmStateAtom();
    ev.data.data32[0] = 0; // remove
    ev.data.data32[1] = vert;
    ev.data.data32[2] = horz;
    ev.data.data32[3] = 1; // a normal program
    // Sent to the root with both substructure masks so that the window manager, which selects
    // redirection there, receives it.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    // Flushed at once because no reply is awaited that would push the request out.
    xcb_flush(c);
}

bool PointerButtonHeld()
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = rootOf(c);
    if (root == XCB_WINDOW_NONE)
        return false;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!r)
        return false;
    // Only the first three buttons count.
    const bool held = r->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    free(r);
    return held;
}

bool HoldsFocus(Window w)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!f)
        return false;
    const xcb_window_t focus = f->focus;
    free(f);
    // No focus, and focus that follows the pointer, both count as not held.
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return false;
    // The window, or one of the frames the manager put round it.
    for (xcb_window_t at = w; at != XCB_WINDOW_NONE;) {
        if (at == focus)
            return true;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        if (!t)
            return false;
        const xcb_window_t parent = t->parent == t->root ? xcb_window_t(XCB_WINDOW_NONE) : t->parent;
        free(t);
        at = parent;
    }
    return false;
}

std::optional<QRect> RootClient(Window w)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = rootOf(c);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    // Both asked at once: one round trip.
    const xcb_translate_coordinates_cookie_t at = xcb_translate_coordinates(c, w, root, 0, 0);
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(c, w);
    xcb_translate_coordinates_reply_t* a = xcb_translate_coordinates_reply(c, at, nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, size, nullptr);
    std::optional<QRect> client;
    // same_screen is false when the window is not on the root's screen; no rectangle then.
    if (a && g && a->same_screen)
        client = QRect(a->dst_x, a->dst_y, g->width, g->height);
    free(a);
    free(g);
    return client;
}

void Configure(Window w, const QRect& r)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // The values follow the order of the mask's bits, as the request requires.
    const uint32_t values[] = {uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height())};
    xcb_configure_window(c, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

namespace {
// WM_NORMAL_HINTS: 18 longs, the flags first, the minimum's width and
// height at 5 and 6, the maximum's at 7 and 8; flags 16 and 32 say they
// are given.
constexpr uint32_t kHintLongs = 18, kMinimumGiven = 16, kMaximumGiven = 32, kMin = 5, kMax = 7;

// The window's WM_NORMAL_HINTS into `v`, where it has them.
bool readSizeHints(xcb_connection_t* c, xcb_window_t w, uint32_t (&v)[kHintLongs])
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kHintLongs), nullptr);
    // The reply must hold at least 72 bytes; shorter hints count as absent, leaving `v` untouched.
    const bool has = r && r->type == XCB_ATOM_WM_SIZE_HINTS && r->format == 32
        && uint32_t(xcb_get_property_value_length(r)) >= kHintLongs * 4;
    if (has)
        std::copy_n(static_cast<const uint32_t*>(xcb_get_property_value(r)), kHintLongs, v);
    free(r);
    return has;
}
} // namespace

SizeLimits Limits(Window w)
{
    xcb_connection_t* c = Connection();
    uint32_t v[kHintLongs] = {};
    SizeLimits limits;
    if (!c || !readSizeHints(c, w, v))
        return limits;
    // Flags 48 give both sizes, flags 16 the minimum only; a size without its flag is ignored.
    if (v[0] & kMinimumGiven)
        limits.minimum = QSize(int(v[kMin]), int(v[kMin + 1]));
    if (v[0] & kMaximumGiven)
        limits.maximum = QSize(int(v[kMax]), int(v[kMax + 1]));
    return limits;
}

void SetLimits(Window w, const SizeLimits& limits)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    uint32_t v[kHintLongs] = {};
    // Hints that cannot be read leave `v` all zero, so the written property then carries only the
    // limits.
    readSizeHints(c, w, v);
    // Sets or clears the flag and writes the size or zeros: a minimum of 300 by 200 sets 16 and
    // puts 300 and 200 in longs 5 and 6; no maximum clears 32 and zeroes longs 7 and 8.
    const auto put = [&v](const std::optional<QSize>& size, uint32_t given, uint32_t at) {
        v[0] = size ? v[0] | given : v[0] & ~given;
        v[at] = size ? uint32_t(size->width()) : 0;
        v[at + 1] = size ? uint32_t(size->height()) : 0;
    };
    put(limits.minimum, kMinimumGiven, kMin);
    put(limits.maximum, kMaximumGiven, kMax);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, kHintLongs, v);
    xcb_flush(c);
}

quint16 SequenceAfterPending()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;
    const xcb_get_input_focus_cookie_t after = xcb_get_input_focus(c);
    // The reply is discarded so that it is never waited on; the flush sends this request with all
    // queued before it.
    xcb_discard_reply(c, after.sequence);
    xcb_flush(c);
    // Events carry only the low 16 bits of a sequence number, so the value is cut to that width.
    return quint16(after.sequence);
}

#else

xcb_connection_t* Connection() { return nullptr; }
quint32 Atom(const char*) { return 0; }
quint32 FrameExtentsAtom() { return 0; }
quint32 WmStateAtom() { return 0; }
std::optional<QMargins> PublishedFrame(Window) { return std::nullopt; }
bool ManagerPublishesFrames() { return false; }
MaximisedMarks Marks(Window) { return {}; }
void DropMaximised(Window) {}
bool PointerButtonHeld() { return false; }
bool HoldsFocus(Window) { return false; }
std::optional<QRect> RootClient(Window) { return std::nullopt; }
void Configure(Window, const QRect&) {}
SizeLimits Limits(Window) { return {}; }
void SetLimits(Window, const SizeLimits&) {}
quint16 SequenceAfterPending() { return 0; }

#endif

} // namespace X11Frame
