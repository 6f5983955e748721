// A request to the wait window while it ticks: how long a caller waits for its answer.
//
// The window fades in all the time and counts down, so every 10 ms tick paints and talks to
// the X server, as it does in the first second of every notice. Besides the wall time (which a
// loaded machine stretches), each request is counted in what does not depend on the load:
// the caller's CPU time and the times the caller had to sleep for it (voluntary context
// switches: 1 is the least a request to another thread can cost). The bare channel, answered
// by a thread that does nothing else, gives the floor the machine itself sets.

#include "core/threadwindow/twchannel.h"
#include "core/threadwindow/twdraw.h"
#include "ui/threadwindow.h"
#include "waitwin_x11/xvfb.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long SleepsOfThisThread()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Times a request per iteration, requests at random moments 1.5-10.5 ms apart, and reports
// the wall-time figures, the caller's CPU time and its sleeps per request.
template <class Request>
void MeasureRequests(benchmark::State &state, Request request)
{
    std::vector<double> wallUs;
    long sleeps = 0, maxSleeps = 0;
    double cpu = 0;
    int i = 0;
    for (auto _ : state) {
        const long s0 = SleepsOfThisThread();
        const double c0 = ThreadCpuUs();
        const auto t0 = Clock::now();
        request(++i);
        wallUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        cpu += ThreadCpuUs() - c0;
        const long s = SleepsOfThisThread() - s0;
        sleeps += s;
        maxSleeps = std::max(maxSleeps, s);
        // Requests arrive at random moments of the tick, as a caller's would.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(1500 + (i * 7919) % 9000));
        state.ResumeTiming();
    }
    std::sort(wallUs.begin(), wallUs.end());
    const double n = double(wallUs.size());
    state.counters["max_ms"] = wallUs.back() / 1000;
    state.counters["p99_ms"] = wallUs[size_t(n * 0.99)] / 1000;
    state.counters["median_ms"] = wallUs[size_t(n / 2)] / 1000;
    state.counters["over_2ms"] = double(std::count_if(wallUs.begin(), wallUs.end(), [](double us) { return us > 2000; }));
    state.counters["cpu_us"] = cpu / n;
    state.counters["sleeps"] = double(sleeps) / n;
    state.counters["max_sleeps"] = double(maxSleeps);
}

void BM_RequestWhileTicking(benchmark::State &state)
{
    std::string display;
    const pid_t xvfb = xtest::StartXvfb(display);
    if (!xvfb) {
        state.SkipWithError("cannot start Xvfb");
        return;
    }
    setenv("DISPLAY", display.c_str(), 1);
    {
        auto w = TThreadWindow::Show(QStringLiteral("Дочекайтеся завершення операції!"));
        w->SetInterval(0);
        w->SetIntervalAlphaShow(3600 * 1000);
        w->SetStartTime(DateTimeNow());
        w->SetTotalTime(100.0 / 86400);
        const auto ready = Clock::now() + std::chrono::seconds(5);
        while (w->WND() == 0 && Clock::now() < ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (w->WND() == 0)
            state.SkipWithError("no window");
        else
            MeasureRequests(state, [&](int i) {
                if (i % 2)
                    benchmark::DoNotOptimize(w->IconIndex());
                else
                    w->SetIconIndex(i & 1023);
            });
    }
    xtest::StopXvfb(xvfb);
}
BENCHMARK(BM_RequestWhileTicking)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same requests through the bare channel to a thread that only answers: what the machine's
// scheduler alone costs a hand-off between two threads, the floor for the figures above.
void BM_ChannelAlone(benchmark::State &state)
{
    TRequestChannel channel;
    std::thread answering([&] {
        for (;;) {
            TQueuedMessage m;
            std::shared_ptr<TChannelRequest> request;
            if (!channel.TryTake(m, request)) {
                channel.WaitForMessage(TRequestChannel::Clock::now() + std::chrono::milliseconds(10));
                continue;
            }
            if (m.message == 1)
                break;
            if (request)
                channel.Answer(*request, intptr_t(m.wParam));
        }
    });
    MeasureRequests(state, [&](int i) {
        intptr_t result = 0;
        channel.Call(std::make_shared<TChannelRequest>(TQueuedMessage{0, 2, uintptr_t(i), 0}),
                     TRequestChannel::Clock::now() + std::chrono::seconds(5), result);
        benchmark::DoNotOptimize(result);
    });
    channel.Post({0, 1, 0, 0});
    answering.join();
}
BENCHMARK(BM_ChannelAlone)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the window's painting
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
