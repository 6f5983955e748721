#pragma once

// The thread window's window-system side on X11: one connection per window thread, used by
// that thread alone. A connection a thread is done with is kept for the next window thread
// (the pickers show two notices in a row), not closed. The window is override-redirect (never
// focused, never on a task bar), kept above the other windows while it shows, titled
// "WaitNew", and takes its opacity through the compositor's opacity property.

#include "core/threadwindow/twtypes.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <string>

struct xcb_connection_t;
struct xcb_screen_t;

class TXcbWindowSystem {
public:
    TXcbWindowSystem() = default;
    ~TXcbWindowSystem();
    TXcbWindowSystem(const TXcbWindowSystem &) = delete;
    TXcbWindowSystem &operator=(const TXcbWindowSystem &) = delete;

    // Connects to $DISPLAY. False when there is no X server to reach (no DISPLAY, a Wayland
    // session without XWayland, a server that is gone); the window then exists only as state.
    bool Open();
    void Close();
    // False also once the connection has broken.
    bool IsOpen() const;
    // Fills in the monitor the window belongs on, in pixels of the window's layout (device
    // pixels / scale): the RandR monitor under the middle of the main window, else the primary
    // one, else the whole screen.
    void ReadMetrics(TWMetrics &m, uint32_t mainWindow, double scale) const;

    // Makes the window (not yet mapped), filled with the background colour until its picture
    // comes. Throws EThreadWindow with the server's error.
    uint32_t CreateWindow(const TRect &r, bool acceptMouse, TColor background);
    void Map(uint32_t w);
    void Raise(uint32_t w);
    void Destroy(uint32_t w);
    // 0..255. Confirmed: returns once the server has it, so every other client (a
    // compositor, a test) already sees the value; otherwise only sent, as the fade's steps are.
    void SetOpacity(uint32_t w, int alpha, bool confirmed = true);
    void MoveResize(uint32_t w, const TRect &r);
    void SetAcceptMouse(uint32_t w, bool accept);
    // Pointer position relative to the window and on the screen, as the server answered the
    // previous call's question; false while unknown. Never waits for the server: a tick that
    // waited would keep every caller's request waiting as long.
    bool QueryPointer(uint32_t w, QPoint &inWindow, QPoint &onScreen);
    // Copies the region of the image (client coordinates) to the window.
    void PutImage(uint32_t w, const QImage &img, const QRegion &region);
    void Flush();

    struct Event {
        // Covered: another top-level window was shown or restacked (window: that one).
        enum Kind { None, ButtonDown, ButtonUp, Exposed, Hidden, Covered } kind = None;
        uint32_t window = 0;
        QPoint pos;      // button events: window coordinates
        QRect area;      // exposed part
    };
    // The next event of interest, without waiting.
    bool PollEvent(Event &e);

private:
    enum AtomId { aOpacity, aName, aUtf8, aType, aTypeNotification, aState, aStateAbove,
                  aStateSkipTaskbar, aStateSkipPager, aPid, AtomCount };
    // All atoms at once when connecting: one round trip instead of one per atom.
    void InternAtoms();
    bool Connect(const char *display);
    void SwapWith(TXcbWindowSystem &o);
    uint32_t PixelOf(TColor c) const;
    void PutRows(uint32_t w, const QImage &img, const QRect &r);
    void ForgetPointerQuery();

    xcb_connection_t *m_conn = nullptr;
    xcb_screen_t *m_screen = nullptr;
    uint32_t m_gc = 0;
    int m_bitsPerPixel = 0;
    int m_scanlinePad = 32;
    bool m_lsbFirst = true;
    uint32_t m_masks[3] = {0, 0, 0};
    uint32_t m_atoms[AtomCount] = {};
    bool m_randr = false;    // RandR 1.5: monitors
    std::string m_display;   // the DISPLAY it was opened for
    unsigned m_pointerQuery = 0;   // sequence of the pointer question still unanswered; 0: none
    uint32_t m_pointerWindow = 0;  // the window it was asked about
};
