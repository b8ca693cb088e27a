#include "app/setup.h"

#include "app/store_info_language_store.h"
#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/locale/locale_cubit.h"
#include "core/services/activity_logger.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "shared/documents/invoice_pdf_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/store_info_data_source.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"
#include "features/stock/state/stock_cubit.h"
#include "features/stock_summary/state/stock_summary_cubit.h"

namespace {

// The catalogue's state holder, wired to the activity log and the role check.
std::shared_ptr<ProductCubit> makeProductCubit(const std::weak_ptr<UserCubit>& users) {
    auto cubit = std::make_shared<ProductCubit>(std::make_unique<ProductRepositoryImp>(globalStoreAccess()));
    cubit->setCatalogueManagerCheck([users] { return currentUserIsManager(users.lock().get()); });
    cubit->setActivityLogger([users](const ProductActivity& activity) {
        ActivityDetails details;
        for (auto it = activity.details.cbegin(); it != activity.details.cend(); ++it)
            details.insert(it.key(), it.value());
        recordUserActivity(users.lock().get(), activityTypeFromName(activity.kind), activity.description, details);
    });
    QObject::connect(&ActivityLogger::instance(), &ActivityLogger::activityStream, cubit.get(),
                     [cubit = cubit.get()](const QList<ActivityLog>& activities) {
                         if (!activities.isEmpty()) cubit->onActivities(activityTypeName(activities.first().type));
                     });
    return cubit;
}

// The low-stock holder over a repository of its own; restocking asks the
// same role check as the screens and writes the activity log. It holds the
// whole catalogue only while the low-stock page is open.
std::shared_ptr<StockCubit> makeStockCubit(const std::weak_ptr<UserCubit>& users) {
    // At a normal start the store opens after this, on a worker, and its
    // opening steps run the first load.
    const StoreAccess store = globalStoreAccess();
    const auto firstLoad =
        store.available() && store->isOpen() ? StockCubit::FirstLoad::now : StockCubit::FirstLoad::later;
    auto cubit = std::make_shared<StockCubit>(std::make_unique<ProductRepositoryImp>(store),
                                              StockCubit::Holding::shortOnly, nullptr, firstLoad);
    cubit->setRestockPermissionCheck([users] { return currentUserIsManager(users.lock().get()); });
    cubit->setActivityLogger([users](ActivityType type, const QString& description, const ActivityDetails& details) {
        recordUserActivity(users.lock().get(), type, description, details);
    });
    return cubit;
}

// The main window's line to the two stock holders: its reloads and badge
// reach them through the hub, and what they emit goes back through it.
// Every finished stock reload rebuilds the alerts there, and an alert raised
// by a product save becomes its warning toast.
void wireStockAlerts(const std::shared_ptr<StockCubit>& stock, const std::shared_ptr<NotificationsCubit>& alerts) {
    auto& hub = StockAlertsHub::instance();
    std::weak_ptr<StockCubit> weakStock = stock;
    std::weak_ptr<NotificationsCubit> weakAlerts = alerts;
    hub.setHooks({
        .loadStock =
            [weakStock] {
                if (auto cubit = weakStock.lock()) cubit->loadData();
            },
        .loadAlerts =
            [weakAlerts] {
                if (auto cubit = weakAlerts.lock()) cubit->loadData();
            },
        .alertCount =
            [weakAlerts] {
                auto cubit = weakAlerts.lock();
                return cubit ? cubit->totalCount() : 0;
            },
    });
    QObject::connect(stock.get(), &StockCubit::stateChanged, &hub, [](const StockStates& state) {
        if (std::holds_alternative<StockSucssesState>(state)) StockAlertsHub::instance().reportStockReloaded();
    });
    QObject::connect(alerts.get(), &NotificationsCubit::stateChanged, &hub, [](const NotificationsStates& state) {
        if (const auto* raised = std::get_if<NotificationsError>(&state))
            StockAlertsHub::instance().reportAlert({raised->productName, raised->quantity, raised->isOutOfStock});
        StockAlertsHub::instance().reportAlertsChanged();
    });
}

}  // namespace

InvoiceCubit::Dependencies invoiceCubitDependencies(const AppServices& services,
                                                    std::shared_ptr<SalesRepository> sales) {
    SessionManager* days = services.days;
    std::weak_ptr<UserCubit> users = services.users;
    return {.repository = std::move(sales),
            .signedInUser = [users] { return signedInUser(users.lock().get()); },
            .ensureBusinessDay = [days](const QString& userName) { return days->ensureSessionId(userName); },
            .store = services.store,
            .activityLog = services.activityLog};
}

std::function<std::shared_ptr<StockSummaryCubit>()> stockSummaryCubitMaker(std::weak_ptr<UserCubit> users) {
    return [users] {
        return std::make_shared<StockSummaryCubit>(globalStoreAccess(), StockSummaryCubit::AccessCheck([users] {
                                                       return currentUserIsManager(users.lock().get());
                                                   }));
    };
}

std::shared_ptr<AppServices> setup() {
    auto services = std::make_shared<AppServices>();

    // The repositories are made before the storage start opens the store:
    // each reaches it through this when it needs it.
    const StoreAccess store = globalStoreAccess();
    services->store = store;

    ActivityLogger& activityLog = ActivityLogger::instance();  // 1
    activityLog.setStore(store);
    services->activityLog = &activityLog;

    auto sessions = std::make_shared<SessionRepositoryImpl>(store);  // 2
    services->sessions = sessions;
    SessionManager::instance().initialize(*sessions, activityLog);  // 3
    services->days = &SessionManager::instance();

    auto users = std::make_shared<UserRepositoryImp>(store);  // 4
    services->userRepository = users;
    services->users = std::make_shared<UserCubit>(UserCubit::Dependencies{
        // 5
        .sessionRepository = *sessions,
        .repository = users,
        .sessions = *services->days,
        .activityLog = activityLog,
        .store = store,
    });
    const std::weak_ptr<UserCubit> signedIn = services->users;

    services->products = makeProductCubit(signedIn);  // 6

    auto sales = std::make_shared<SalesRepositoryImpl>(store);  // 7, 8
    services->sales = sales;

    services->savedOrders = LazyService<SavedOrdersRepository>(  // 10
        [store] { return std::make_shared<SavedOrdersRepository>(store); });

    services->notes = std::make_shared<DebitCreditNoteRepositoryImpl>(store);  // 9

    auto stock = makeStockCubit(signedIn);  // 11
    services->stock = stock;

    services->invoices = std::make_shared<InvoiceCubit>(invoiceCubitDependencies(*services, sales));  // 12

    // The alerts are the low-stock holder's short products, picked from its
    // list on the alerts' worker.
    auto alerts = std::make_shared<NotificationsCubit>([weakStock = std::weak_ptr<StockCubit>(stock)] {  // 13
        auto cubit = weakStock.lock();
        return cubit ? cubit->allProducts() : QList<Product>();
    });
    services->alerts = alerts;
    wireStockAlerts(stock, alerts);

    auto analytics = std::make_shared<ArpRepositoryImpl>(store);  // 14
    services->analytics = analytics;
    services->analyticsCubit = std::make_shared<ArpCubit>(ArpCubit::Dependencies{analytics});  // 15

    services->makeStockSummary = stockSummaryCubitMaker(signedIn);  // 16

    auto storeInfo = std::make_shared<StoreInfoRepository>(std::make_shared<StoreInfoDataSource>(store));  // 17
    services->storeInfo = storeInfo;
    // Documents read the store settings at each build; once the set lets go
    // of them, they print with the defaults.
    InvoicePdfService::setStoreLoader(
        [weak = std::weak_ptr<StoreInfoRepository>(storeInfo)]() -> Result<DocumentStore> {
            if (auto repository = weak.lock()) return repository->getStoreInfo();
            return fail(Failure(QStringLiteral("The store settings are not available")));
        });

    services->locale = std::make_shared<LocaleCubit>(std::make_shared<StoreInfoLanguageStore>(storeInfo));  // 18

    // The user holder is kept alive by the set that owns this maker.
    services->settings = LazyService<SettingsCubit>([storeInfo, users = services->users.get()] {  // 19
        auto cubit = std::make_shared<SettingsCubit>(storeInfo, *users);
        // A new logo must show on the next printed document.
        QObject::connect(cubit.get(), &SettingsCubit::storeInfoSaved, [] { InvoicePdfService::clearLogoCache(); });
        return cubit;
    });

    return services;
}
