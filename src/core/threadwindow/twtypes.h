#pragma once

// Plain types shared by the thread window's layout, its painting and its window-system side.

#include <QPoint>
#include <QRect>
#include <QRgb>

#include <cstdint>

// A rectangle as the window code thinks of it: right and bottom are one past the last pixel,
// so a rectangle is empty when right <= left or bottom <= top.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const
    {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr TRect Shrunk(int d) const { return {Left + d, Top + d, Right - d, Bottom - d}; }
    constexpr TRect Moved(int dx, int dy) const
    {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    constexpr TRect AtOrigin() const { return {0, 0, Width(), Height()}; }
    QRect toQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect fromQRect(const QRect &r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend constexpr bool operator==(const TRect &, const TRect &) = default;
};

// The rectangles of the window's parts, in window coordinates. Reserv holds the countdown.
struct TElementPos {
    TRect TextRect;
    TRect IconRect;
    TRect ProgressRect;
    TRect CaptionRect;
    TRect ButtonRect;
    TRect Reserv;
};

enum class TUpdateArea : uint8_t { uaAll, uaWindow, uaIcon, uaProgress, uaButton, uaCaption, uaTimer };

// A set of TUpdateArea: bit n for the area of value n.
class TUpdateAreas {
public:
    constexpr TUpdateAreas() = default;
    constexpr TUpdateAreas(TUpdateArea a) : m_bits(bit(a)) {}
    constexpr bool has(TUpdateArea a) const { return m_bits & bit(a); }
    constexpr TUpdateAreas &operator+=(TUpdateArea a) { m_bits |= bit(a); return *this; }
    constexpr TUpdateAreas &operator+=(TUpdateAreas s) { m_bits |= s.m_bits; return *this; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr uint8_t bits() const { return m_bits; }
    friend constexpr bool operator==(TUpdateAreas, TUpdateAreas) = default;

private:
    static constexpr uint8_t bit(TUpdateArea a) { return uint8_t(1u << unsigned(a)); }
    uint8_t m_bits = 0;
};

enum class TDefaultFont { dCaptionFont, dSmCaptionFont, dMenuFont, dStatusFont, dMessageFont, dTimeFont };

// Colours are opaque RGB values (alpha 0xFF); clNone is the "no colour" (transparent) value.
using TColor = QRgb;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0xFF000000;
constexpr TColor clWhite = 0xFFFFFFFF;
constexpr TColor MakeColor(int r, int g, int b)
{
    return 0xFF000000u | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

// The desktop's system colours this window uses.
enum class TSysColor {
    clWindowText,
    clBtnFace,
    clBtnText,
    clCaptionText,
    clActiveCaption,
    cl3DLight,
    clInactiveCaption,
    clInactiveCaptionText,
    clHotLight,
};

// Sizes the window takes from the desktop, in pixels of the window's layout. The window-system
// side fills in the screen (the monitor the window belongs on); the rest are the desktop's
// standard metrics.
struct TWMetrics {
    int ScreenWidth = 1024;          // the monitor
    int ScreenHeight = 768;
    int WorkLeft = 0;                // where the monitor's area begins on the whole screen
    int WorkTop = 0;
    int WorkWidth = 1024;            // full-screen client area of the monitor
    int WorkHeight = 768;
    int SmallCaptionHeight = 17;     // height of a tool window's caption band
    int IconSize = 32;               // the system icon size
};

// Cancel button state flags.
constexpr uint32_t BST_PUSHED = 0x200;
constexpr uint32_t BST_HOT = 0x4000;
