#include "app/ui/stock_summary_page.h"

#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/auth/state/user_cubit.h"
#include "app/app_services.h"
#include "features/stock_summary/ui/stock_summary_screen.h"

#include <QPointer>

QWidget* makeStockSummaryPage(const AppServices& services, QWidget* parent) {
    // Each visit gets its own holder; without a maker in the set the page
    // makes one with the same manager check.
    std::shared_ptr<StockSummaryCubit> cubit;
    if (services.makeStockSummary) {
        cubit = services.makeStockSummary();
    } else {
        const QPointer<UserCubit> users(services.users.get());
        cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), StockSummaryCubit::AccessCheck([users] {
                                                        return currentUserIsManager(users.data());
                                                    }));
    }
    auto* screen = new StockSummaryScreen(cubit, parent);
    cubit->loadData();
    return screen;
}
