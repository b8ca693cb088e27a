#pragma once

#include "core/state/background_reload.h"
#include "scale/ui/till_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <exception>

class DashboardScreen;

// The one till of the program, signed in as the manager, that the page
// benchmarks drive; made at its first use.
TillApp& signedIn();

// A mouse click on the side bar's entry `id`.
void tapEntry(DashboardScreen* window, const QString& id);

// The page of this kind on the screen, if one is.
template <class Page>
Page* shownPage() {
    Page* page = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* shown = qobject_cast<Page*>(widget); shown && shown->isVisible()) page = shown;
    return page;
}

// The longest stall of the window, and the most CPU time of one UI turn,
// over a benchmark's runs.
struct Longest {
    double stallMs = 0;
    double turnCpuMs = 0;
    void add(const StallWatch& stalls);
    void report(benchmark::State& state) const;
};

// The benchmark's runs of one side-bar entry: each taps `entry`, times until
// `drawn` has seen the page drawn with its figures, keeps the longest stall
// meanwhile, and goes back to the home page with the till settled. `drawn`
// throws what it did not see; the benchmark then stops with that.
template <class Drawn>
void timeFromTap(benchmark::State& state, const QString& entry, Drawn drawn) {
    try {
        DashboardScreen* window = signedIn().dashboard();
        Longest longest;
        for (auto _ : state) {
            QElapsedTimer clock;
            StallWatch stalls;
            clock.start();
            stalls.start();
            tapEntry(window, entry);
            drawn();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longest.add(stalls);
            tapEntry(window, QStringLiteral("dashboard"));
            BackgroundWork::settle(60000);
        }
        longest.report(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
