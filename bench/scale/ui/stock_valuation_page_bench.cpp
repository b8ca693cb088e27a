// The stock valuation page opened from the side bar by the manager, on a
// supermarket's year (100,000 products, 3,000,000 sold lines): from the tap
// until the page is drawn with its figures, with the longest UI turn
// meanwhile.
#include "core/state/background_reload.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/stock_summary/ui/stock_summary_screen.h"
#include "scale/ui/page_steps.h"
#include "scale/ui/till_app.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <exception>
#include <stdexcept>

namespace {

void BM_StockValuationFromSideBar(benchmark::State& state) {
    timeFromTap(state, QStringLiteral("stock_summary"), [&] {
        // The figures are in once the table is the view on show. Found by
        // the names the page gives its parts, the same in any build of it.
        QTableWidget* table = nullptr;
        if (!TillApp::waitFor(
                [&] {
                    auto* page = shownPage<StockSummaryScreen>();
                    table = page ? page->findChild<QTableWidget*>(QStringLiteral("stockTable")) : nullptr;
                    return table && table->isVisible();
                },
                60000))
            throw std::runtime_error("the stock valuation did not show its figures");
        if (!TillApp::waitForPaint(table->viewport())) throw std::runtime_error("the table was not drawn");
        state.counters["rows"] = double(table->rowCount());
    });
}
BENCHMARK(BM_StockValuationFromSideBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
