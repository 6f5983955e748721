#include "xserver.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

extern char **environ;

namespace xtest {

namespace {

// A server for the program. One connection stays open throughout: an X server resets itself
// when its last client leaves, and refuses connections meanwhile.
class ProgramDisplay : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char *d = std::getenv("DISPLAY");
        if (!d || !*d) {
            std::string display;
            m_pid = StartXvfb(display);
            if (m_pid)
                setenv("DISPLAY", display.c_str(), 1);
        }
        m_keeper = xcb_connect(nullptr, nullptr);
    }
    void TearDown() override
    {
        xcb_disconnect(m_keeper);
        StopXvfb(m_pid);
    }

private:
    pid_t m_pid = 0;
    xcb_connection_t *m_keeper = nullptr;
};

template <class R>
struct Reply {
    R *r;
    ~Reply() { free(r); }
    R *operator->() const { return r; }
    explicit operator bool() const { return r != nullptr; }
};

uint32_t InternAtom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr)};
    return r ? r->atom : 0;
}

}  // namespace

void EnsureDisplay()
{
    static ProgramDisplay *env = static_cast<ProgramDisplay *>(::testing::AddGlobalTestEnvironment(new ProgramDisplay));
    (void)env;
}

namespace {
// Registered before main runs, so the server is there before the first test.
const bool kRegistered = (EnsureDisplay(), true);
}  // namespace

PrivateXvfb::PrivateXvfb(const char *screen)
{
    if (const char *d = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_savedDisplay = d;
    }
    m_pid = StartXvfb(m_display, screen);
    if (m_pid)
        setenv("DISPLAY", m_display.c_str(), 1);
}

void PrivateXvfb::Signal(int sig) const
{
    if (m_pid > 0)
        kill(m_pid, sig);
}

PrivateXvfb::~PrivateXvfb()
{
    StopXvfb(m_pid);
    if (m_hadDisplay)
        setenv("DISPLAY", m_savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

XConn::XConn()
{
    int screen = 0;
    m_conn = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(m_conn))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;
}

XConn::~XConn() { xcb_disconnect(m_conn); }

bool XConn::Ok() const { return m_screen && !xcb_connection_has_error(m_conn); }
int XConn::ScreenWidth() const { return m_screen->width_in_pixels; }
int XConn::ScreenHeight() const { return m_screen->height_in_pixels; }

bool XConn::Viewable(uint32_t w)
{
    if (!w)
        return false;
    Reply<xcb_get_window_attributes_reply_t> r{
        xcb_get_window_attributes_reply(m_conn, xcb_get_window_attributes(m_conn, w), nullptr)};
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect XConn::Geometry(uint32_t w)
{
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, w), nullptr)};
    if (!g)
        return {};
    Reply<xcb_translate_coordinates_reply_t> t{xcb_translate_coordinates_reply(
        m_conn, xcb_translate_coordinates(m_conn, w, m_screen->root, 0, 0), nullptr)};
    if (!t)
        return {};
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

std::optional<double> XConn::Opacity(uint32_t w)
{
    const uint32_t atom = InternAtom(m_conn, "_NET_WM_WINDOW_OPACITY");
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, w, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!r || xcb_get_property_value_length(r.r) != 4)
        return std::nullopt;
    const uint32_t v = *static_cast<const uint32_t *>(xcb_get_property_value(r.r));
    return double(v) / 0xFFFFFFFFu;
}

QString XConn::Title(uint32_t w)
{
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr)};
    if (!r)
        return {};
    return QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(r.r)),
                               xcb_get_property_value_length(r.r));
}

QImage XConn::Grab(uint32_t w, const QRect &rect)
{
    Reply<xcb_get_image_reply_t> r{xcb_get_image_reply(
        m_conn,
        xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(rect.x()), int16_t(rect.y()),
                      uint16_t(rect.width()), uint16_t(rect.height()), ~0u),
        nullptr)};
    if (!r)
        return {};
    // Xvfb at 24 bits: 32 bits a pixel, blue first, as QImage::Format_RGB32 on this machine.
    QImage img(rect.width(), rect.height(), QImage::Format_RGB32);
    const uint8_t *data = xcb_get_image_data(r.r);
    const int stride = xcb_get_image_data_length(r.r) / rect.height();
    for (int y = 0; y < rect.height(); ++y)
        memcpy(img.scanLine(y), data + y * stride, size_t(rect.width()) * 4);
    return img;
}

void XConn::Warp(int rootX, int rootY)
{
    xcb_warp_pointer(m_conn, XCB_NONE, m_screen->root, 0, 0, 0, 0, int16_t(rootX), int16_t(rootY));
    Sync();
}

void XConn::Button(uint32_t w, bool press, int x, int y)
{
    const QRect g = Geometry(w);
    xcb_button_press_event_t e;
    memset(&e, 0, sizeof e);
    e.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    e.detail = XCB_BUTTON_INDEX_1;
    e.root = m_screen->root;
    e.event = w;
    e.child = XCB_NONE;
    e.event_x = int16_t(x);
    e.event_y = int16_t(y);
    e.root_x = int16_t(g.x() + x);
    e.root_y = int16_t(g.y() + y);
    e.same_screen = 1;
    xcb_send_event(m_conn, 0, w, press ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                   reinterpret_cast<const char *>(&e));
    Sync();
}

void XConn::Unmap(uint32_t w)
{
    xcb_unmap_window(m_conn, w);
    Sync();
}

uint32_t XConn::MapWindow(const QRect &r)
{
    const uint32_t w = xcb_generate_id(m_conn);
    const uint32_t values[] = {m_screen->black_pixel, 1};
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, w, m_screen->root, int16_t(r.x()), int16_t(r.y()),
                      uint16_t(r.width()), uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(m_conn, w);
    Sync();
    return w;
}

std::vector<uint32_t> XConn::Stack()
{
    Reply<xcb_query_tree_reply_t> r{xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_screen->root), nullptr)};
    if (!r)
        return {};
    const xcb_window_t *c = xcb_query_tree_children(r.r);
    return std::vector<uint32_t>(c, c + xcb_query_tree_children_length(r.r));
}

uint32_t XConn::ClientOf(uint32_t id) const { return id & ~xcb_get_setup(m_conn)->resource_id_mask; }

void XConn::WatchRoot()
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_conn, m_screen->root, XCB_CW_EVENT_MASK, &mask);
    Sync();
}

void XConn::Pump()
{
    Sync();
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn)) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
            m_created.emplace_back(c->x, c->y, c->width, c->height);
        } else if (type == XCB_DESTROY_NOTIFY) {
            m_destroyed.push_back(reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window);
        }
        free(e);
    }
}

std::vector<QRect> XConn::CreatedSinceLastCall()
{
    Pump();
    return std::exchange(m_created, {});
}

void XConn::Watch(uint32_t w)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_conn, w, XCB_CW_EVENT_MASK, &mask);
    Sync();
}

bool XConn::Destroyed(uint32_t w)
{
    Pump();
    return std::find(m_destroyed.begin(), m_destroyed.end(), w) != m_destroyed.end();
}

void XConn::Sync()
{
    // A round trip: everything sent before has been handled by the server.
    free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

bool WaitUntil(const std::function<bool()> &cond, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace xtest
