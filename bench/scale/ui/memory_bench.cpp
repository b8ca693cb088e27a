// Resident memory of the application on the scale store: once the login
// screen shows, once the sales page shows, and along 100 sales paid through
// the payment dialog. Each figure is taken with the till at rest, as a
// cashier's pause leaves it: its work settled and the memory it freed given
// back. Run it in a process of its own: "start" means nothing after other
// benchmarks.
#include "app/ui/app_start.h"
#include "core/state/background_reload.h"
#include "scale/scale_fixture.h"
#include "scale/ui/till_app.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <exception>
#include <stdexcept>

namespace {

// Where the resident memory is: anonymous pages (the heap, thread stacks)
// against mapped files (libraries, fonts), and of the heap what malloc holds
// for live blocks against what it holds free without handing it back.
void notePartsOfMemory(benchmark::State& state, const std::string& when) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            for (const char* key : {"RssAnon:", "RssFile:"}) {
                if (!line.startsWith(key)) continue;
                const std::string name = std::string(key).substr(3, 4) == "Anon" ? "anon" : "file";
                state.counters[when + "_" + name + "_MiB"] =
                    line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
            }
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    state.counters[when + "_heap_used_MiB"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    state.counters[when + "_heap_free_MiB"] = double(heap.fordblks) / (1024.0 * 1024.0);
}

constexpr int kSales = 100;
constexpr int kLines = 5;

// Settled, then idle until the freed memory has gone back to the system.
void rest() {
    BackgroundWork::settle(60000);
    const int released = freedMemoryReleases();
    if (!TillApp::waitFor([&] { return freedMemoryReleases() > released; }, 10000))
        throw std::runtime_error("the freed memory was not given back once the till was idle");
}

void BM_ResidentMemory(benchmark::State& state) {
    try {
        for (auto _ : state) {
            TillApp::placeStore();
            TillApp till;
            till.start();
            till.waitForLoginScreen();
            rest();
            state.counters["start_MiB"] = TillApp::residentMiB();

            till.signIn(QStringLiteral("admin"), ScaleFixture::kPassword);
            till.openSales();
            rest();
            state.counters["sales_page_MiB"] = TillApp::residentMiB();
            notePartsOfMemory(state, "sales_page");

            const QStringList codes = TillApp::sellableCodes(kSales * kLines);
            double afterTen = 0;
            for (int sale = 0; sale < kSales; ++sale) {
                till.sell(codes.mid(sale * kLines, kLines));
                const bool measured = sale + 1 == 1 || sale + 1 == 10 || sale + 1 == kSales;
                BackgroundWork::settle(60000);
                // Also the figure the till holds before its pause gives memory back.
                if (sale + 1 == kSales) state.counters["after_100_sales_busy_MiB"] = TillApp::residentMiB();
                if (measured) rest();
                if (sale + 1 == 1) state.counters["after_1_sale_MiB"] = TillApp::residentMiB();
                if (sale + 1 == 10) afterTen = TillApp::residentMiB();
            }
            const double afterAll = TillApp::residentMiB();
            notePartsOfMemory(state, "after_100_sales");
            state.counters["after_10_sales_MiB"] = afterTen;
            state.counters["after_100_sales_MiB"] = afterAll;
            // Growth per sale over the last 90, in KiB: flat is about 0.
            state.counters["per_sale_KiB"] = (afterAll - afterTen) * 1024.0 / (kSales - 10);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
