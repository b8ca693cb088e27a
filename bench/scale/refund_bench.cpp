// A refund in a store of a year's sales, the whole way staff run it from
// the invoice list: what is left of each line of the sale, then the refund
// (number, refund sale, refunded quantities and stock in one transaction,
// the notices, the activity entry) with the invoice list listening. The
// sales refunded are the store's oldest, far beyond any newest-first list.
#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "features/invoice/domain/refund_calculation_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"
#include "support/session_manager_test_access.h"

#include <QStringList>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

void BM_RefundOfAnOldSale(benchmark::State& state) {
    SqliteManager& store = ScaleStore::get().install();
    ActivityLogger::instance().setStore(store);
    SessionRepositoryImpl sessions(store);
    SessionManager::instance().initialize(sessions, ActivityLogger::instance());
    SessionManager::instance().loadSession();
    auto sales = std::make_shared<SalesRepositoryImpl>(store);
    const RefundCalculationService refunds(sales);
    InvoiceCubit invoices(InvoiceCubit::Dependencies{
        .repository = sales,
        .signedInUser =
            [] {
                return std::optional<User>(User{QStringLiteral("cashier1"), QStringLiteral("سارة")});
            },
        .ensureBusinessDay = [](const QString& name) { return SessionManager::instance().ensureSessionId(name); },
        .store = store,
        .activityLog = &ActivityLogger::instance(),
    });

    QStringList oldest;
    for (const SqlRow& row : store.database().select(
             QStringLiteral("SELECT id FROM sales s WHERE is_refund = 0 AND EXISTS (SELECT 1 FROM sale_items i "
                            "WHERE i.sale_id = s.id AND i.quantity > COALESCE(i.refunded_quantity, 0)) "
                            "ORDER BY created_at LIMIT 2000")))
        oldest << row.at(0).toString();
    qsizetype next = 0;
    QString number;
    for (auto _ : state) {
        if (next == oldest.size()) {
            state.SkipWithError("ran out of old sales");
            break;
        }
        Sale sale;
        sale.id = oldest.at(next++);
        const auto lines = refunds.getRefundableItems(sale.id);
        if (!lines) {
            state.SkipWithError(lines.error().message.toStdString().c_str());
            break;
        }
        const auto line =
            std::find_if(lines->cbegin(), lines->cend(), [](const RefundableItem& item) { return item.remaining > 0; });
        if (line == lines->cend()) {
            state.SkipWithError("no refundable line");
            break;
        }
        const Result<Sale> refund = invoices.createPartialRefund(
            {{line->lineId, line->productId, line->name, 1, line->price, line->wholesalePrice}}, sale);
        if (!refund) {
            state.SkipWithError(refund.error().message.toStdString().c_str());
            break;
        }
        number = refund->id;
    }
    state.SetLabel(number.toStdString());
    // The list's reload runs on: let it finish before the store goes.
    ScaleFixture::processEventsUntil([&] { return !invoices.state().loading; });
    SessionManagerTestAccess::reset();
}
BENCHMARK(BM_RefundOfAnOldSale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
