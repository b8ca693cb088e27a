// Signing in on the scale store: from Enter in the password dialog to the
// main window on the screen, and how long the window went without drawing
// from that Enter until everything the login set off had settled.
#include "core/state/background_reload.h"
#include "scale/ui/till_app.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>

namespace {

void BM_LoginEnterToMainWindow(benchmark::State& state) {
    try {
        TillApp till;
        till.startAtLoginScreen();
        double longestStall = 0;
        double longestTurnCpu = 0;
        for (auto _ : state) {
            QElapsedTimer clock;
            StallWatch stalls;
            till.signInAsManager(clock, stalls);
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            BackgroundWork::settle(60000);
            longestStall = std::max(longestStall, stalls.longestMs());
            longestTurnCpu = std::max(longestTurnCpu, stalls.longestCpuMs());
            till.signOut();
        }
        state.counters["longest_stall_ms"] = longestStall;
        state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_LoginEnterToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
