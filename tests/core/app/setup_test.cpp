#include "app/setup.h"
#include "app/user_activity.h"
#include "core/di/service_locator.h"
#include "features/analytics/data/arp_repository.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/auth/state/user_cubit.h"
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"
#include "features/stock_summary/state/stock_summary_cubit.h"
#include "support/test_persistence.h"

class SetupTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        getIt().reset();
    }
    void TearDown() override {
        getIt().reset();
        SessionManager::instance()._resetForTests();
        PersistenceTest::TearDown();
    }
};

TEST_F(SetupTest, RegistersEachEntryOfItsKind) {
    const std::shared_ptr<AppServices> services = setup();
    auto& registry = getIt();
    EXPECT_EQ(static_cast<SalesRepository*>(&registry.get<SalesRepositoryImpl>()), &registry.get<SalesRepository>());
    EXPECT_EQ(&registry.get<SavedOrdersRepository>(), &registry.get<SavedOrdersRepository>());
    EXPECT_NE(dynamic_cast<DebitCreditNoteRepositoryImpl*>(&registry.get<DebitCreditNoteRepository>()), nullptr);
    EXPECT_EQ(&registry.get<UserCubit>(), &registry.get<UserCubit>());
    EXPECT_NE(services->storeInfo, nullptr);
    // The settings holder is made on first request, with the registered user holder.
    EXPECT_EQ(&registry.get<SettingsCubit>(), &registry.get<SettingsCubit>());
    EXPECT_FALSE(registry.get<SettingsCubit>().isAdmin());
    EXPECT_FALSE(registry.isRegistered<BackupManager>());
    EXPECT_EQ(services->backups, nullptr);
    // The registry the tests read hands out the set's own objects, the lazy ones included.
    EXPECT_EQ(&registry.get<AppServices>(), services.get());
    EXPECT_EQ(&registry.get<UserCubit>(), services->users.get());
    EXPECT_EQ(&registry.get<SettingsCubit>(), services->settings.get());
    EXPECT_EQ(&registry.get<SavedOrdersRepository>(), services->savedOrders.get());
    EXPECT_EQ(&registry.get<SalesRepositoryImpl>(), services->sales.get());
    // One analytics holder, idle until a page asks it to load.
    EXPECT_EQ(&registry.get<ArpRepository>(), &registry.get<ArpRepository>());
    EXPECT_TRUE(std::holds_alternative<ArpInitial>(registry.get<ArpCubit>().state()));
    // The stock summary is made anew for each visit of its page.
    EXPECT_NE(registry.getShared<StockSummaryCubit>(), registry.getShared<StockSummaryCubit>());
}

TEST(StockSummaryMaker, EveryRequestMakesANewHolderInItsInitialState) {
    const auto make = stockSummaryCubitMaker({});
    auto first = make();
    auto second = make();
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(std::holds_alternative<StockSummaryInitial>(first->state()));
}

// A product, user or settings change that opens the day names its opener as
// every other opening does, by display name, so "My Sessions" finds it.
TEST_F(SetupTest, ADayOpenedByAChangeNamesItsOpenerByDisplayName) {
    const std::shared_ptr<AppServices> services = setup();
    const User& user = services->users->user();
    ASSERT_NE(user.name, user.username);
    ASSERT_TRUE(recordUserActivity(services->users.get(), ActivityType::productAdd, QStringLiteral("منتج جديد")));
    const SqlRow day = db().select(QStringLiteral("SELECT user_id, user_name FROM sessions WHERE is_open = 1")).value(0);
    EXPECT_EQ(day.value(QStringLiteral("user_id")).toString(), user.name);
    EXPECT_EQ(day.value(QStringLiteral("user_name")).toString(), user.name);
}
