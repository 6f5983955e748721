#pragma once

// X server access for the thread-window tests: a server to talk to (the one in DISPLAY, or an
// Xvfb the tests start) and a connection of the test's own to look at what is on it.

#include "core/threadwindow/twtypes.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

struct xcb_connection_t;
struct xcb_screen_t;

namespace xtest {

// An Xvfb of the test's own, on a free display number; DISPLAY points to it while it runs.
class PrivateXvfb {
public:
    // screen: Xvfb's "WxHxD" of screen 0.
    explicit PrivateXvfb(const char *screen = "1280x1024x24");
    ~PrivateXvfb();
    bool Running() const { return m_pid > 0; }
    const std::string &Display() const { return m_display; }
    // Signals the server: SIGSTOP stalls it, SIGCONT lets it go on, SIGKILL ends it.
    void Signal(int sig) const;

private:
    pid_t m_pid = 0;
    std::string m_display;
    std::string m_savedDisplay;
    bool m_hadDisplay = false;
};

// Makes sure DISPLAY names a server for the whole test program: the one already set, or an
// Xvfb started for the program.
void EnsureDisplay();

class XConn {
public:
    XConn();
    ~XConn();
    bool Ok() const;
    xcb_connection_t *Conn() const { return m_conn; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    bool Viewable(uint32_t w);
    QRect Geometry(uint32_t w);           // on the screen
    std::optional<double> Opacity(uint32_t w);  // 0..1; none when the property is not set
    QString Title(uint32_t w);
    QImage Grab(uint32_t w, const QRect &r);    // RGB32, window coordinates
    QRgb Pixel(uint32_t w, int x, int y) { return Grab(w, QRect(x, y, 1, 1)).pixel(0, 0) | 0xFF000000u; }
    void Warp(int rootX, int rootY);
    // A synthetic left-button event at window coordinates, as the server would send it.
    void Button(uint32_t w, bool press, int x, int y);
    void Unmap(uint32_t w);
    // A plain top-level window of the test's own, mapped; override-redirect, so no window
    // manager is needed for it to appear where asked.
    uint32_t MapWindow(const QRect &r);
    // The root's children from the bottom of the stack to the top.
    std::vector<uint32_t> Stack();
    // The part of a resource id that names the client (the connection) that made it.
    uint32_t ClientOf(uint32_t id) const;
    // Windows created on the root since the last call (needs WatchRoot first).
    void WatchRoot();
    std::vector<QRect> CreatedSinceLastCall();
    // Whether a watched window has been destroyed. Window ids come back into use as soon as
    // their client leaves (another test's window may get the same id), so this follows the
    // server's notice about the window itself.
    void Watch(uint32_t w);
    bool Destroyed(uint32_t w);
    void Sync();

private:
    void Pump();
    xcb_connection_t *m_conn = nullptr;
    xcb_screen_t *m_screen = nullptr;
    std::vector<QRect> m_created;
    std::vector<uint32_t> m_destroyed;
};

// Polls until cond holds or the time runs out; returns the last value of cond.
bool WaitUntil(const std::function<bool()> &cond, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace xtest
