#pragma once

// A thread window (of any kind) that lets the test see its latest layout.

#include "core/threadwindow/twtypes.h"

#include <mutex>
#include <utility>

template <class Base>
class LayoutProbe : public Base {
public:
    template <class... A>
    explicit LayoutProbe(A &&...args) : Base(std::forward<A>(args)...)
    {
    }
    TElementPos Layout() const
    {
        std::lock_guard lock(m_lock);
        return m_layout;
    }

protected:
    void CalcLayout(const TRect &ClientRect, TElementPos &ElementPos) override
    {
        Base::CalcLayout(ClientRect, ElementPos);
        std::lock_guard lock(m_lock);
        m_layout = ElementPos;
    }

private:
    mutable std::mutex m_lock;
    TElementPos m_layout;
};
