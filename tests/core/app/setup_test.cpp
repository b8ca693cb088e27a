#include "app/setup.h"
#include "app/user_activity.h"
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
#include "support/session_manager_test_access.h"

class SetupTest : public PersistenceTest {
protected:
    void TearDown() override {
        SessionManagerTestAccess::reset();
        PersistenceTest::TearDown();
    }
};

TEST_F(SetupTest, MakesEachServiceOfItsKind) {
    const std::shared_ptr<AppServices> services = setup();
    // The settings holder reads the store when made, and the store opens after
    // this: it and the held orders wait for their first use.
    EXPECT_FALSE(services->settings.made());
    EXPECT_FALSE(services->savedOrders.made());
    EXPECT_NE(services->sales, nullptr);
    EXPECT_NE(services->savedOrders.get(), nullptr);
    EXPECT_EQ(services->savedOrders.get(), services->savedOrders.get());
    EXPECT_NE(dynamic_cast<DebitCreditNoteRepositoryImpl*>(services->notes.get()), nullptr);
    EXPECT_NE(services->users, nullptr);
    EXPECT_NE(services->storeInfo, nullptr);
    // Made on first request, once, with the set's user holder.
    EXPECT_EQ(services->settings.get(), services->settings.get());
    EXPECT_FALSE(services->settings.get()->isAdmin());
    EXPECT_EQ(services->backups, nullptr);
    // One analytics holder, idle until a page asks it to load.
    EXPECT_NE(services->analytics, nullptr);
    EXPECT_TRUE(std::holds_alternative<ArpInitial>(services->analyticsCubit->state()));
    // The stock summary is made anew for each visit of its page.
    EXPECT_NE(services->makeStockSummary(), services->makeStockSummary());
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
    const SqlRow day =
        db().select(QStringLiteral("SELECT user_id, user_name FROM sessions WHERE is_open = 1")).value(0);
    EXPECT_EQ(day.value(QStringLiteral("user_id")).toString(), user.name);
    EXPECT_EQ(day.value(QStringLiteral("user_name")).toString(), user.name);
}
