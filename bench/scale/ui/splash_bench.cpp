// From launching the program to the splash on the screen, on the scale store:
// each run is a process of its own, started as the till starts.
#include "scale/ui/till_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

void BM_SplashDrawn(benchmark::State& state) {
    TillApp::placeStore();
    for (auto _ : state) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--splash-child")});
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        child.start();
        QByteArray said;
        while (!said.contains("drawn") && child.waitForReadyRead(60000)) said += child.readAllStandardOutput();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        child.kill();
        child.waitForFinished();
        if (!said.contains("drawn")) {
            state.SkipWithError("the splash was not drawn");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SplashDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

}  // namespace
