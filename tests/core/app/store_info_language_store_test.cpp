/*
 * Checks that StoreInfoLanguageStore keeps the interface language inside the store settings
 * record. Saving reads the record, changes one field and writes it back, so the tests look at the
 * other fields, at a record that can't be read, and at the LocaleCubit that setup() wires to the
 * same settings.
 */
#include "app/setup.h"
#include "app/store_info_language_store.h"
#include "support/app_services_access.h"
#include "core/locale/locale_cubit.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/store_info_repository.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

namespace {

// A store-settings repository whose reads fail, counting the writes it is asked for.
class UnreadableStoreInfo final : public StoreInfoRepository {
public:
    UnreadableStoreInfo() : StoreInfoRepository(StoreAccess()) {}
    int saves = 0;
    Result<StoreInfo> getStoreInfo() override {
        return fail(CacheFailure(QStringLiteral("فشل في جلب معلومات المتجر")));
    }
    // Would report success, so only the counter can show that a write was attempted.
    Result<void> saveStoreInfo(const StoreInfo&) override {
        ++saves;
        return {};
    }
};

}  // namespace

class StoreInfoLanguageStoreTest : public PersistenceTest {};

TEST_F(StoreInfoLanguageStoreTest, SavingChangesOnlyTheLanguage) {
    auto repository = std::make_shared<StoreInfoRepository>(store());
    StoreInfo info = *repository->getStoreInfo();
    // These fields get values of their own so that a save which rebuilt the record from defaults
    // would show up in the comparison of whole records below.
    info.name = QStringLiteral("مطعم الواحة");
    info.vat = QStringLiteral("300000000000003");
    info.autoLockMinutes = 5;
    info.kitchenPrinterName = QStringLiteral("Kitchen");
    ASSERT_TRUE(repository->saveStoreInfo(info));

    StoreInfoLanguageStore store(repository);
    EXPECT_EQ(store.loadLanguage().value(), QStringLiteral("ar"));
    ASSERT_TRUE(store.saveLanguage(QStringLiteral("en")));
    EXPECT_EQ(store.loadLanguage().value(), QStringLiteral("en"));

    StoreInfo expected = info;
    expected.language = QStringLiteral("en");
    EXPECT_EQ(*repository->getStoreInfo(), expected);
}

TEST_F(StoreInfoLanguageStoreTest, AnUnreadableRowIsNeitherGuessedNorOverwritten) {
    auto repository = std::make_shared<UnreadableStoreInfo>();
    StoreInfoLanguageStore store(repository);
    EXPECT_FALSE(store.loadLanguage().has_value());
    // Without the current record there is nothing to merge the language into, so the read error is
    // handed back and no write follows.
    const Result<void> saved = store.saveLanguage(QStringLiteral("en"));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل في جلب معلومات المتجر"));
    EXPECT_EQ(repository->saves, 0);
}

TEST_F(StoreInfoLanguageStoreTest, TheRegisteredLocaleHolderKeepsItsLanguageInTheStoreSettings) {
    releaseAppServices();
    useAppServices(setup());
    LocaleCubit& locale = *appServices().locale;
    EXPECT_EQ(&locale, appServices().locale.get());
    EXPECT_EQ(locale.state(), QStringLiteral("ar"));  // nothing read at registration

    locale.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(appServices().storeInfo->getStoreInfo()->language, QStringLiteral("en"));

    // A new run starts in Arabic and loads the stored choice.
    releaseAppServices();
    // The session manager outlives the released services, so it is reset before setup() runs
    // again. From here the locale is fetched anew, as the earlier reference belongs to the
    // released set.
    SessionManagerTestAccess::reset();
    useAppServices(setup());
    EXPECT_EQ(appServices().locale->state(), QStringLiteral("ar"));
    appServices().locale->load();
    EXPECT_EQ(appServices().locale->state(), QStringLiteral("en"));
    releaseAppServices();
    SessionManagerTestAccess::reset();
}
