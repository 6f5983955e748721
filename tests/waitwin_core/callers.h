#pragma once

// Several threads asking one thread window at once: each request must get its own answer.

#include "ui/threadwindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace waitwin_test {

// Answers the message kEcho with a value made from its argument, so every answer says which
// request it belongs to.
struct EchoWindow : TThreadWindow {
    static constexpr uint32_t kEcho = WM_USER + 10;
    static intptr_t Answer(intptr_t arg) { return arg * 2 + 1; }

    explicit EchoWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<EchoWindow> Show(const QString &m = {}) { return Make<EchoWindow>(m); }
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg == kEcho)
            Msg.Result = Answer(Msg.LParam);
    }
};

// Callers threads, each making requests rounds of requests: an echo, and a read of a property
// that nobody changes meanwhile (text, bounds, picture, picture frame). Returns the wrong answers.
inline int WrongAnswers(EchoWindow &w, int callers, int rounds)
{
    const QString text = QStringLiteral("Дочекайтеся завершення операції!");
    const TRect bounds{40, 50, 325, 108};
    w.SetText(text);
    w.SetBoundsRect(bounds);
    w.SetIconIndex(7);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < callers; ++c)
        threads.emplace_back([&, c] {
            for (int i = 0; i < rounds; ++i) {
                const intptr_t arg = intptr_t(c) * 100000 + i;
                try {
                    wrong += w.Perform(EchoWindow::kEcho, 0, arg) != EchoWindow::Answer(arg);
                    switch (i % 4) {
                    case 0: wrong += w.Text() != text; break;
                    case 1: wrong += w.BoundsRect() != bounds; break;
                    case 2: wrong += w.Icon().isNull(); break;
                    default: wrong += w.IconIndex() != 7; break;
                    }
                } catch (const EThreadWindow &) {
                    ++wrong;
                }
            }
        });
    for (std::thread &t : threads)
        t.join();
    return wrong;
}

}  // namespace waitwin_test
