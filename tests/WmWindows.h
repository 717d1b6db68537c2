#pragma once
// The X server as a window manager leaves it, read over the program's own
// link (the tests on a WmDisplay): properties, where windows stand, whether
// they are shown and in which order, and the client messages a taskbar or a
// pager sends the manager, and those by which it moves, sizes and maximises
// a window as for the user's hand.
#include <QApplication>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

class WmWindows {
public:
    WmWindows() : m_c(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection()) {}

    xcb_connection_t* connection() const { return m_c; }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // A property of 32-bit items (atoms, cardinals, windows, Motif hints),
    // up to `most` of them.
    QList<uint32_t> words(WId window, const char* property, uint32_t most = 64) const
    {
        QList<uint32_t> out;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, xcb_window_t(window), atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, most),
            nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            out = QList<uint32_t>(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }
    // A property of 8-bit items (WM_CLASS: instance and class, each ended
    // by a nul).
    QByteArray bytes(WId window, const char* property) const
    {
        QByteArray out;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, xcb_window_t(window), atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (r && r->format == 8)
            out = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        return out;
    }
    bool has(WId window, const char* property, const char* value) const
    {
        return words(window, property).contains(atom(value));
    }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    // A window manager holds the screen (owns its WM_S0 selection).
    bool managed() const
    {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, atom("WM_S0")), nullptr);
        const bool held = r && r->owner != XCB_WINDOW_NONE;
        std::free(r);
        return held;
    }

    // Where the server has a window, and the manager's frame around it.
    QRect client(WId window) const
    {
        QRect r;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, xcb_window_t(window)), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, xcb_window_t(window), root(), 0, 0), nullptr);
        if (g && t)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }
    QRect frame(WId window) const
    {
        xcb_window_t w = xcb_window_t(window);
        for (;;) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr);
            if (!t)
                return {};
            const xcb_window_t parent = t->parent;
            std::free(t);
            if (parent == root() || parent == XCB_WINDOW_NONE)
                break;
            w = parent;
        }
        return client(w);
    }
    // The frame's thickness the manager published on the window; none
    // until it did.
    std::optional<QMargins> extents(WId window) const
    {
        const QList<uint32_t> e = words(window, "_NET_FRAME_EXTENTS", 4);
        if (e.size() != 4)
            return std::nullopt;
        return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
    }
    // The frame as the manager published it: the client area with that
    // thickness around it; none until the thickness is published. `client`
    // gets the client area where there is a frame.
    std::optional<QRect> framed(WId window, QRect* client = nullptr) const
    {
        const QRect inner = this->client(window);
        const std::optional<QMargins> m = extents(window);
        if (!inner.isValid() || !m)
            return std::nullopt;
        if (client)
            *client = inner;
        return inner.marginsAdded(*m);
    }
    // The screen's pixels in `area` as the server shows them (one read of
    // the root window, so whatever stands over or under a window is what
    // shows); none where the screen is not of 24-bit colour in 32-bit pixels.
    // Not as xwd -root reads it: that puts the picture together window by
    // window through each one's colormap and may show a window black, or not
    // at all, that the screen shows painted.
    QImage screen(const QRect& area) const
    {
        QImage out;
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr);
        if (r && r->depth == 24 && xcb_get_image_data_length(r) == area.width() * area.height() * 4)
            out = QImage(xcb_get_image_data(r), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
                      .copy();
        std::free(r);
        return out;
    }
    bool iconic(WId window) const
    {
        const QList<uint32_t> state = words(window, "WM_STATE");
        return !state.isEmpty() && state.first() == 3;
    }
    // On the screen: mapped, and so are the frame and all above it.
    bool viewable(WId window) const
    {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, xcb_window_t(window)), nullptr);
        const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return v;
    }
    // The window the manager keeps this one above and minimises it with.
    WId transientFor(WId window) const
    {
        const QList<uint32_t> w = words(window, "WM_TRANSIENT_FOR", 1);
        return w.isEmpty() ? 0 : WId(w.first());
    }
    // The managed windows, bottom to top, and the one with the focus.
    QList<uint32_t> stacking() const { return words(root(), "_NET_CLIENT_LIST_STACKING", 1024); }
    WId topmost() const
    {
        const QList<uint32_t> s = stacking();
        return s.isEmpty() ? 0 : WId(s.last());
    }
    WId active() const
    {
        const QList<uint32_t> a = words(root(), "_NET_ACTIVE_WINDOW", 1);
        return a.isEmpty() ? 0 : WId(a.first());
    }
    // The managed window whose WM_CLASS instance is `instance`.
    WId byInstance(const QByteArray& instance) const
    {
        for (uint32_t w : words(root(), "_NET_CLIENT_LIST", 1024))
            if (bytes(w, "WM_CLASS").split('\0').value(0) == instance)
                return w;
        return 0;
    }
    // A client message to the root window, as a pager or a taskbar sends one.
    void ask(WId window, const char* type, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0,
             uint32_t d4 = 0) const
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = xcb_window_t(window);
        e.type = atom(type);
        e.data.data32[0] = d0;
        e.data.data32[1] = d1;
        e.data.data32[2] = d2;
        e.data.data32[3] = d3;
        e.data.data32[4] = d4;
        xcb_send_event(m_c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }
    // What a taskbar asks when the user picks a window: bring it to the
    // front with the focus (source 2: a pager or taskbar, which managers
    // obey without weighing focus stealing).
    void activate(WId window) const { ask(window, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME); }
    // What a pager or taskbar asks when the user closes a window: the manager
    // asks the program as for a click on the title bar's close button
    // (WM_DELETE_WINDOW).
    void close(WId window) const { ask(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2); }
    // What a program asks when it minimises a window (ICCCM: IconicState).
    void iconify(WId window) const { ask(window, "WM_CHANGE_STATE", 3); }
    // The manager moves and sizes the frame as for the user's drag: the
    // corner is the frame's, the size the frame's (its published thickness
    // taken off for the client area).
    void place(WId window, const QRect& frame) const
    {
        const QMargins m = extents(window).value_or(QMargins());
        constexpr uint32_t northWest = 1, x = 1 << 8, y = 1 << 9, w = 1 << 10, h = 1 << 11, byUser = 2 << 12;
        ask(window, "_NET_MOVERESIZE_WINDOW", northWest | x | y | w | h | byUser, uint32_t(frame.x()),
            uint32_t(frame.y()), uint32_t(frame.width() - m.left() - m.right()),
            uint32_t(frame.height() - m.top() - m.bottom()));
    }
    // The user maximises the window both ways, or restores it (asked as a
    // pager asks, source 2).
    // The window's state says it is maximised no longer, written as the
    // manager writes it (the first step of its restore), the manager asked
    // nothing.
    void markRestored(WId window) const
    {
        QList<uint32_t> state = words(window, "_NET_WM_STATE");
        state.removeAll(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        state.removeAll(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            uint32_t(state.size()), state.constData());
        xcb_flush(m_c);
    }
    void maximise(WId window, bool on) const
    {
        ask(window, "_NET_WM_STATE", on ? 1 : 0, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
            atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2);
    }

private:
    xcb_connection_t* m_c;
};
