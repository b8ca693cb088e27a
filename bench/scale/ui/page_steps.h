#pragma once

#include "scale/ui/till_app.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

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
