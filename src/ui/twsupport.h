#pragma once

// Small helpers the thread window's files share: the tick count, message coordinates and
// regions in device pixels.

#include <QPoint>
#include <QRegion>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Milliseconds of a monotonic clock, wrapping like the desktop's tick count.
inline uint32_t TickCount()
{
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

inline uint32_t TickDistance(uint32_t a, uint32_t b) { return uint32_t(std::abs(int32_t(a - b))); }

inline intptr_t MakeLParam(const QPoint &p) { return intptr_t(uint16_t(p.x()) | (uint32_t(uint16_t(p.y())) << 16)); }
inline QPoint PointOf(intptr_t l) { return QPoint(int16_t(l & 0xFFFF), int16_t((l >> 16) & 0xFFFF)); }

// The region in device pixels, rounded outwards.
inline QRegion Scaled(const QRegion &r, double s)
{
    if (s == 1.0)
        return r;
    QRegion out;
    for (const QRect &q : r)
        out += QRect(QPoint(int(std::floor(q.left() * s)), int(std::floor(q.top() * s))),
                     QPoint(int(std::ceil((q.right() + 1) * s)) - 1, int(std::ceil((q.bottom() + 1) * s)) - 1));
    return out;
}
