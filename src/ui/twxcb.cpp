#include "ui/twxcb.h"

#include "ui/threadwindow.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBaseEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint32_t kMouseEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;

int Shift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }
int Bits(uint32_t mask) { return __builtin_popcount(mask); }

template <class R>
struct Reply {
    R *r;
    ~Reply() { free(r); }
    R *operator->() const { return r; }
    explicit operator bool() const { return r != nullptr; }
};

// The connection the last window thread was done with, kept for the next one.
struct Spare {
    std::mutex lock;
    std::string display;
    std::unique_ptr<TXcbWindowSystem> x;
};
Spare &TheSpare()
{
    static Spare s;
    return s;
}

}  // namespace

TXcbWindowSystem::~TXcbWindowSystem()
{
    if (m_conn)
        xcb_disconnect(m_conn);  // the server destroys whatever this connection still owns
}

void TXcbWindowSystem::SwapWith(TXcbWindowSystem &o)
{
    std::swap(m_conn, o.m_conn);
    std::swap(m_screen, o.m_screen);
    std::swap(m_gc, o.m_gc);
    std::swap(m_bitsPerPixel, o.m_bitsPerPixel);
    std::swap(m_scanlinePad, o.m_scanlinePad);
    std::swap(m_lsbFirst, o.m_lsbFirst);
    std::swap(m_masks, o.m_masks);
    std::swap(m_atoms, o.m_atoms);
    std::swap(m_randr, o.m_randr);
    std::swap(m_display, o.m_display);
    std::swap(m_pointerQuery, o.m_pointerQuery);
    std::swap(m_pointerWindow, o.m_pointerWindow);
}

bool TXcbWindowSystem::Open()
{
    Close();
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    {
        Spare &spare = TheSpare();
        std::lock_guard lock(spare.lock);
        if (spare.x && spare.display == display) {
            SwapWith(*spare.x);
            spare.x.reset();
        }
    }
    if (m_conn) {
        // What came for the windows of before is of no interest; a server that has gone in
        // the meantime shows here.
        while (xcb_generic_event_t *ev = xcb_poll_for_event(m_conn))
            free(ev);
        if (IsOpen())
            return true;
        xcb_disconnect(m_conn);
        m_conn = nullptr;
    }
    m_display = display;
    return Connect(display);
}

bool TXcbWindowSystem::Connect(const char *display)
{
    int screenNumber = 0;
    m_conn = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(m_conn)) {
        xcb_disconnect(m_conn);
        m_conn = nullptr;
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_conn);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;
    m_lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == m_screen->root_depth) {
            m_bitsPerPixel = f.data->bits_per_pixel;
            m_scanlinePad = f.data->scanline_pad;
        }
    for (auto d = xcb_screen_allowed_depths_iterator(m_screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == m_screen->root_visual) {
                m_masks[0] = v.data->red_mask;
                m_masks[1] = v.data->green_mask;
                m_masks[2] = v.data->blue_mask;
            }
    m_gc = xcb_generate_id(m_conn);
    xcb_create_gc(m_conn, m_gc, m_screen->root, 0, nullptr);
    // Windows shown or raised by anyone: the notice goes back on top of them.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_conn, m_screen->root, XCB_CW_EVENT_MASK, &rootEvents);
    const auto randr = xcb_randr_query_version(m_conn, 1, 5);
    InternAtoms();
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_conn, &xcb_randr_id);
    Reply<xcb_randr_query_version_reply_t> v{xcb_randr_query_version_reply(m_conn, randr, nullptr)};
    m_randr = ext && ext->present && v && (v->major_version > 1 || v->minor_version >= 5);
    return IsOpen();
}

void TXcbWindowSystem::Close()
{
    if (!m_conn)
        return;
    ForgetPointerQuery();  // its answer belongs to this connection only
    if (!IsOpen()) {
        xcb_disconnect(m_conn);
        m_conn = nullptr;
        m_screen = nullptr;
        return;
    }
    xcb_flush(m_conn);
    auto kept = std::make_unique<TXcbWindowSystem>();
    kept->SwapWith(*this);
    std::unique_ptr<TXcbWindowSystem> older;
    {
        Spare &spare = TheSpare();
        std::lock_guard lock(spare.lock);
        older = std::move(spare.x);
        spare.x = std::move(kept);
        spare.display = spare.x->m_display;
    }
}

bool TXcbWindowSystem::IsOpen() const { return m_conn && !xcb_connection_has_error(m_conn); }

void TXcbWindowSystem::ReadMetrics(TWMetrics &m, uint32_t mainWindow, double scale) const
{
    if (!m_screen || !IsOpen())
        return;
    QRect area(0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels);
    if (m_randr) {
        const auto monitors = xcb_randr_get_monitors(m_conn, m_screen->root, 1);
        std::optional<QPoint> middle;
        if (mainWindow) {
            const auto g = xcb_get_geometry(m_conn, mainWindow);
            Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(m_conn, g, nullptr)};
            if (geometry) {
                const auto t = xcb_translate_coordinates(m_conn, mainWindow, m_screen->root,
                                                         int16_t(geometry->width / 2), int16_t(geometry->height / 2));
                Reply<xcb_translate_coordinates_reply_t> at{xcb_translate_coordinates_reply(m_conn, t, nullptr)};
                if (at)
                    middle = QPoint(at->dst_x, at->dst_y);
            }
        }
        Reply<xcb_randr_get_monitors_reply_t> r{xcb_randr_get_monitors_reply(m_conn, monitors, nullptr)};
        std::optional<QRect> under, primary, first;
        for (auto it = r ? xcb_randr_get_monitors_monitors_iterator(r.r) : xcb_randr_monitor_info_iterator_t{};
             r && it.rem; xcb_randr_monitor_info_next(&it)) {
            const QRect q(it.data->x, it.data->y, it.data->width, it.data->height);
            if (q.isEmpty())
                continue;
            if (!first)
                first = q;
            if (it.data->primary && !primary)
                primary = q;
            if (middle && q.contains(*middle) && !under)
                under = q;
        }
        if (const auto chosen = under ? under : primary ? primary : first)
            area = *chosen;
    }
    const auto logical = [&](int v) { return int(v / scale); };
    m.WorkLeft = logical(area.x());
    m.WorkTop = logical(area.y());
    m.ScreenWidth = m.WorkWidth = logical(area.width());
    m.ScreenHeight = m.WorkHeight = logical(area.height());
}

void TXcbWindowSystem::InternAtoms()
{
    static const char *const names[AtomCount] = {
        "_NET_WM_WINDOW_OPACITY", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_PID"};
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(m_conn, 0, uint16_t(strlen(names[i])), names[i]);
    for (int i = 0; i < AtomCount; ++i) {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(m_conn, cookies[i], nullptr);
        m_atoms[i] = r ? r->atom : 0;
        free(r);
    }
}

uint32_t TXcbWindowSystem::PixelOf(TColor c) const
{
    uint32_t v = 0;
    const int ch[3] = {qRed(c), qGreen(c), qBlue(c)};
    for (int k = 0; k < 3; ++k)
        v |= (uint32_t(ch[k]) >> (8 - std::min(8, Bits(m_masks[k])))) << Shift(m_masks[k]);
    return v;
}

uint32_t TXcbWindowSystem::CreateWindow(const TRect &r, bool acceptMouse, TColor background)
{
    if (!IsOpen())
        throw EThreadWindow(QStringLiteral("X: немає з’єднання з сервером"));
    const uint32_t w = xcb_generate_id(m_conn);
    // The server fills a newly shown window with its background colour until the first
    // picture is put, instead of showing what lay beneath.
    const uint32_t values[] = {PixelOf(background), 1, 1, kBaseEvents | (acceptMouse ? kMouseEvents : 0)};
    xcb_void_cookie_t c = xcb_create_window_checked(
        m_conn, XCB_COPY_FROM_PARENT, w, m_screen->root, int16_t(r.Left), int16_t(r.Top),
        uint16_t(std::max(1, r.Width())), uint16_t(std::max(1, r.Height())), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER | XCB_CW_EVENT_MASK, values);
    if (xcb_generic_error_t *e = xcb_request_check(m_conn, c)) {
        const int code = e->error_code;
        free(e);
        throw EThreadWindow(QStringLiteral("X: помилка %1 під час створення вікна").arg(code));
    }
    const auto setProp = [&](uint32_t prop, uint32_t type, int format, uint32_t n, const void *data) {
        xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, prop, type, uint8_t(format), n, data);
    };
    static const char title[] = "WaitNew";
    setProp(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
    setProp(m_atoms[aName], m_atoms[aUtf8], 8, sizeof title - 1, title);
    static const char wmClass[] = "WaitNew\0Class Window of TThreadWindow (new)";
    setProp(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
    // Input hint false: the window never asks for the keyboard focus.
    const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    setProp(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    setProp(m_atoms[aType], XCB_ATOM_ATOM, 32, 1, &m_atoms[aTypeNotification]);
    static_assert(aStateSkipTaskbar == aStateAbove + 1 && aStateSkipPager == aStateAbove + 2);
    setProp(m_atoms[aState], XCB_ATOM_ATOM, 32, 3, &m_atoms[aStateAbove]);
    const uint32_t pid = uint32_t(getpid());
    setProp(m_atoms[aPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    return w;
}

void TXcbWindowSystem::Map(uint32_t w)
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_conn, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(m_conn, w);
    xcb_flush(m_conn);
}

void TXcbWindowSystem::Raise(uint32_t w)
{
    if (!IsOpen() || !w)
        return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_conn, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_conn);
}

void TXcbWindowSystem::Destroy(uint32_t w)
{
    if (!IsOpen() || !w)
        return;
    if (w == m_pointerWindow)
        ForgetPointerQuery();
    xcb_destroy_window(m_conn, w);
    xcb_flush(m_conn);
}

void TXcbWindowSystem::SetOpacity(uint32_t w, int alpha, bool confirmed)
{
    if (!IsOpen() || !w)
        return;
    const uint32_t v = uint32_t(uint64_t(std::clamp(alpha, 0, 255)) * 0xFFFFFFFFull / 255);
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, m_atoms[aOpacity], XCB_ATOM_CARDINAL, 32, 1, &v);
    if (confirmed)
        free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    else
        xcb_flush(m_conn);
}

void TXcbWindowSystem::MoveResize(uint32_t w, const TRect &r)
{
    if (!IsOpen() || !w)
        return;
    const uint32_t v[] = {uint32_t(int32_t(r.Left)), uint32_t(int32_t(r.Top)),
                          uint32_t(std::max(1, r.Width())), uint32_t(std::max(1, r.Height()))};
    xcb_configure_window(m_conn, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         v);
    xcb_flush(m_conn);
}

void TXcbWindowSystem::SetAcceptMouse(uint32_t w, bool accept)
{
    if (!IsOpen() || !w)
        return;
    const uint32_t mask = kBaseEvents | (accept ? kMouseEvents : 0);
    xcb_change_window_attributes(m_conn, w, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_conn);
}

bool TXcbWindowSystem::QueryPointer(uint32_t w, QPoint &inWindow, QPoint &onScreen)
{
    if (!IsOpen() || !w)
        return false;
    bool ok = false;
    if (m_pointerQuery && m_pointerWindow == w) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (!xcb_poll_for_reply(m_conn, m_pointerQuery, &reply, &error))
            return false;  // not answered yet: asked again once it is
        free(error);
        m_pointerQuery = 0;
        if (auto *r = static_cast<xcb_query_pointer_reply_t *>(reply)) {
            ok = r->same_screen;
            inWindow = QPoint(r->win_x, r->win_y);
            onScreen = QPoint(r->root_x, r->root_y);
            free(r);
        }
    } else {
        ForgetPointerQuery();
    }
    m_pointerQuery = xcb_query_pointer(m_conn, w).sequence;
    m_pointerWindow = w;
    xcb_flush(m_conn);
    return ok;
}

void TXcbWindowSystem::ForgetPointerQuery()
{
    if (m_pointerQuery && m_conn)
        xcb_discard_reply(m_conn, m_pointerQuery);
    m_pointerQuery = 0;
    m_pointerWindow = 0;
}

void TXcbWindowSystem::PutImage(uint32_t w, const QImage &img, const QRegion &region)
{
    if (!IsOpen() || !w || m_bitsPerPixel == 0)
        return;
    for (const QRect &r : region.intersected(img.rect()))
        PutRows(w, img, r);
    xcb_flush(m_conn);
}

void TXcbWindowSystem::PutRows(uint32_t w, const QImage &img, const QRect &r)
{
    const int bpp = m_bitsPerPixel;
    if (bpp != 16 && bpp != 24 && bpp != 32)
        return;  // no such visual on any server still in use
    const int stride = (r.width() * bpp + m_scanlinePad - 1) / m_scanlinePad * m_scanlinePad / 8;
    const int maxBytes = int(std::min<uint64_t>(xcb_get_maximum_request_length(m_conn) * 4ull, 1u << 22)) - 64;
    const int rowsPerRequest = std::max(1, maxBytes / stride);
    const bool plain = bpp == 32 && m_lsbFirst && m_masks[0] == 0xFF0000 && m_masks[1] == 0xFF00 &&
                       m_masks[2] == 0xFF;
    const int bytes = bpp / 8;
    std::vector<uint8_t> buf;
    for (int y0 = r.top(); y0 <= r.bottom(); y0 += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, r.bottom() + 1 - y0);
        buf.assign(size_t(stride) * rows, 0);
        for (int row = 0; row < rows; ++row) {
            const auto *src = reinterpret_cast<const QRgb *>(img.constScanLine(y0 + row)) + r.left();
            uint8_t *dst = buf.data() + size_t(row) * stride;
            if (plain) {
                memcpy(dst, src, size_t(r.width()) * 4);
                continue;
            }
            for (int x = 0; x < r.width(); ++x) {
                const QRgb p = src[x];
                uint32_t v = 0;
                const int ch[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int k = 0; k < 3; ++k)
                    v |= (uint32_t(ch[k]) >> (8 - std::min(8, Bits(m_masks[k])))) << Shift(m_masks[k]);
                for (int b = 0; b < bytes; ++b)
                    dst[x * bytes + b] = uint8_t(v >> (8 * (m_lsbFirst ? b : bytes - 1 - b)));
            }
        }
        xcb_put_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, w, m_gc, uint16_t(r.width()), uint16_t(rows),
                      int16_t(r.left()), int16_t(y0), 0, m_screen->root_depth, uint32_t(buf.size()),
                      buf.data());
    }
}

void TXcbWindowSystem::Flush()
{
    if (IsOpen())
        xcb_flush(m_conn);
}

bool TXcbWindowSystem::PollEvent(Event &e)
{
    if (!IsOpen())
        return false;
    while (xcb_generic_event_t *ev = xcb_poll_for_event(m_conn)) {
        const uint8_t type = ev->response_type & 0x7F;
        e = Event();
        switch (type) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            auto *b = reinterpret_cast<xcb_button_press_event_t *>(ev);
            if (b->detail == XCB_BUTTON_INDEX_1) {
                e.kind = type == XCB_BUTTON_PRESS ? Event::ButtonDown : Event::ButtonUp;
                e.window = b->event;
                e.pos = QPoint(b->event_x, b->event_y);
                // A pointer answer still awaited may tell where the pointer was before this
                // click: it would undo what the click did. The next tick asks afresh.
                ForgetPointerQuery();
            }
            break;
        }
        case XCB_EXPOSE: {
            auto *x = reinterpret_cast<xcb_expose_event_t *>(ev);
            e.kind = Event::Exposed;
            e.window = x->window;
            e.area = QRect(x->x, x->y, x->width, x->height);
            break;
        }
        case XCB_UNMAP_NOTIFY:
            e.kind = Event::Hidden;
            e.window = reinterpret_cast<xcb_unmap_notify_event_t *>(ev)->window;
            break;
        case XCB_MAP_NOTIFY: {
            auto *m = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            if (m_screen && m->event == m_screen->root) {
                e.kind = Event::Covered;
                e.window = m->window;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto *c = reinterpret_cast<xcb_configure_notify_event_t *>(ev);
            if (m_screen && c->event == m_screen->root) {
                e.kind = Event::Covered;
                e.window = c->window;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            e.kind = Event::Hidden;
            e.window = reinterpret_cast<xcb_destroy_notify_event_t *>(ev)->window;
            break;
        default:
            break;
        }
        free(ev);
        if (e.kind != Event::None)
            return true;
    }
    return false;
}
