/*
 * Lets page benchmarks share one signed-in till, move through its window by side bar clicks, and
 * report the worst figures of their runs.
 */
#include "scale/ui/manager_pages.h"

#include "core/state/background_reload.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "scale/scale_fixture.h"
#include "scale/ui/till_app.h"

#include <QTest>

#include <stdexcept>

TillApp& signedIn() {
    // Set only once the whole start-up succeeds: a throw leaves it unset, and the next call starts
    // over. The till is never deleted.
    static TillApp* app = [] {
        TillApp::placeStore();
        auto* made = new TillApp;
        made->start();
        made->waitForLoginScreen();
        made->signIn(QStringLiteral("admin"), ScaleFixture::kPassword);
        BackgroundWork::settle(60000);
        return made;
    }();
    return *app;
}

void tapEntry(DashboardScreen* window, const QString& id) {
    QWidget* entry = window->sidebar()->row(id);
    if (!entry) throw std::runtime_error("no side bar entry");
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
}

void Longest::add(const StallWatch& stalls) {
    // Each maximum is kept on its own: stalls of 12 and 30 ms leave 30, and the CPU figure may
    // come from another run.
    stallMs = std::max(stallMs, stalls.longestMs());
    turnCpuMs = std::max(turnCpuMs, stalls.longestCpuMs());
}

void Longest::report(benchmark::State& state) const {
    state.counters["longest_stall_ms"] = stallMs;
    state.counters["longest_turn_cpu_ms"] = turnCpuMs;
}
