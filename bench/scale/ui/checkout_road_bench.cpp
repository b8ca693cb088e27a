// A sale on the scale store with the whole application running: its main
// window, its sales page and every listener the application attaches.
//
// BM_ConfirmPaymentToReceiptPreview: a five-product cart scanned in, paid in
// cash through the payment dialog; the time runs from the click on Confirm
// to the receipt preview on the screen. "longest_stall_ms" is the longest
// the window went without drawing from that click until every reload the
// sale set off had been taken in; "settled_ms" is when that was.
//
// BM_CheckoutFiveLineCart: the checkout itself as the sales page runs it
// (the transaction, the change notice, the activity entry, the lists told of
// the sale), the time being how long it holds the UI thread.
#include "app/app_services.h"
#include "support/app_services_access.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/state/background_reload.h"
#include "features/auth/state/user_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "app/checkout_wiring.h"
#include "features/sales/domain/checkout_service.h"
#include "scale/ui/page_steps.h"
#include "scale/ui/till_app.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>

namespace {

constexpr int kLines = 5;

// The program's one till, signed in, on its sales page. Shared with the
// other benchmarks of the run: a second window of the application in the
// same process would have two main windows answering for one.
TillApp& till() {
    TillApp& app = signedIn();
    app.openSales();
    BackgroundWork::settle(60000);
    return app;
}

QStringList cart(const QStringList& codes, int sale) {
    QStringList lines;
    for (int line = 0; line < kLines; ++line) lines << codes.at((sale * kLines + line) % codes.size());
    return lines;
}

void BM_ConfirmPaymentToReceiptPreview(benchmark::State& state) {
    try {
        TillApp& app = till();
        const QStringList codes = TillApp::sellableCodes(500);
        double longestStall = 0;
        double longestTurnCpu = 0;
        double settledMs = 0;
        int sale = 0;
        for (auto _ : state) {
            for (const QString& code : cart(codes, sale++)) app.scan(code);
            QElapsedTimer clock;
            StallWatch stalls;
            app.payCash([&] {
                clock.start();
                stalls.start();
            });
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            BackgroundWork::settle(60000);
            settledMs += double(clock.nsecsElapsed()) / 1e6;
            longestStall = std::max(longestStall, stalls.longestMs());
            longestTurnCpu = std::max(longestTurnCpu, stalls.longestCpuMs());
            app.leavePreview();
            BackgroundWork::settle(60000);
        }
        state.counters["longest_stall_ms"] = longestStall;
        state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
        state.counters["settled_ms"] = sale > 0 ? settledMs / sale : 0;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_ConfirmPaymentToReceiptPreview)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_CheckoutFiveLineCart(benchmark::State& state) {
    try {
        till();
        const QStringList codes = TillApp::sellableCodes(500);
        SalesRepositoryImpl products(globalStoreAccess());
        CheckoutService service(checkoutEnvironment(appServices()));
        double settledMs = 0;
        int sale = 0;
        for (auto _ : state) {
            state.PauseTiming();
            CheckoutRequest request;
            request.cashier = *appServices().users->signedInUser();
            request.paymentMethod = QStringLiteral("cash");
            for (const QString& code : cart(codes, sale++)) {
                const auto product = products.findProductByBarcode(code);
                if (!product || !product->has_value()) throw std::runtime_error("a product of the cart is missing");
                CartLine line;
                line.insert(CartLineKey::id, code);
                line.insert(CartLineKey::name, (*product)->name);
                line.insert(CartLineKey::price, (*product)->price);
                line.insert(CartLineKey::qty, 1);
                line.insert(CartLineKey::wholesalePrice, (*product)->wholesalePrice);
                request.total += (*product)->price;
                request.lines << line;
            }
            state.ResumeTiming();
            QElapsedTimer clock;
            clock.start();
            const CheckoutOutcome outcome = service.checkout(request);
            if (!outcome.completed()) throw std::runtime_error(outcome.toast.en.toStdString());
            state.PauseTiming();
            BackgroundWork::settle(60000);
            settledMs += double(clock.nsecsElapsed()) / 1e6;
            state.ResumeTiming();
        }
        state.counters["settled_ms"] = sale > 0 ? settledMs / sale : 0;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_CheckoutFiveLineCart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
