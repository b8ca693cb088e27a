#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

class DashboardScreen;
class StallWatch;
class TillApp;

// One till signed in as the store's manager, shared by the benchmarks of the
// run that open the main window's pages: made at the first call, with its
// start-up reads settled.
TillApp& signedIn();

// A mouse click on the side bar's entry `id`, as the manager taps it.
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
