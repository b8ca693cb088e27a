#include "app/ui/stock_summary_page.h"

#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "features/stock_summary/ui/stock_summary_screen.h"

QWidget* makeStockSummaryPage(QWidget* parent) {
    // Registered as a factory, so each visit gets its own holder; without a
    // registration the page makes one with the same manager check.
    std::shared_ptr<StockSummaryCubit> cubit =
        getIt().isRegistered<StockSummaryCubit>()
            ? getIt().getShared<StockSummaryCubit>()
            : std::make_shared<StockSummaryCubit>(globalStoreAccess(),
                                                  StockSummaryCubit::AccessCheck(currentUserIsManager));
    auto* screen = new StockSummaryScreen(cubit, parent);
    cubit->loadData();
    return screen;
}
