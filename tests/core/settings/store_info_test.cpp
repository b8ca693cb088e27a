/*
 * Checks how store settings travel between a StoreInfo value, a map of texts and the single row of
 * store_settings. The plain tests cover the map with its fallbacks and the choice of print
 * language. The fixture tests run a repository on the test database, from the first read and save
 * through NULL columns and an older table layout to writes that fail. Both groups compare against
 * the one filled value made at the top.
 */
#include "shared/store/store_info.h"
#include "shared/store/store_info_repository.h"

#include "support/test_persistence.h"

namespace {

// The values differ from the defaults the tests expect, so a field lost on the way shows up: the
// rate is 0.05 and not 0.15, the language en and not ar, the lock time 15 and not 0.
StoreInfo fullyFilled() {
    StoreInfo info;
    info.name = QStringLiteral("مطعم الواحة");
    info.address = QStringLiteral("Riyadh, King Fahd Rd");
    info.phone = QStringLiteral("0550000000");
    info.email = QStringLiteral("owner@example.com");
    info.vat = QStringLiteral("300000000000003");
    info.logoPath = QStringLiteral("/home/pos/logo.png");
    info.language = QStringLiteral("en");
    info.vatRate = 0.05;
    info.invoiceLanguage = QStringLiteral("both");
    info.autoPrintReceipt = true;
    info.autoLockMinutes = 15;
    info.cashierPrinterName = QStringLiteral("Receipt-80");
    info.kitchenPrinterName = QStringLiteral("Kitchen");
    return info;
}

}  // namespace

TEST(StoreInfoMap, RoundTripKeepsEveryField) {
    const StoreInfo info = fullyFilled();
    const auto map = info.toMap();
    // Thirteen is the number of fields that fullyFilled() sets, so a key added to the map fails
    // here until this test covers it as well.
    EXPECT_EQ(map.size(), 13);
    EXPECT_EQ(map.value(QStringLiteral("vatRate")), QStringLiteral("0.05"));
    EXPECT_EQ(map.value(QStringLiteral("autoPrintReceipt")), QStringLiteral("1"));
    EXPECT_EQ(map.value(QStringLiteral("autoLockMinutes")), QStringLiteral("15"));
    EXPECT_EQ(StoreInfo::fromMap(map), info);
}

TEST(StoreInfoMap, RateTextIsShortestAndWholeRatesKeepOneDecimal) {
    const std::pair<double, const char*> cases[] = {{0.15, "0.15"}, {1.0, "1.0"}, {0.0, "0.0"}, {0.125, "0.125"}};
    for (const auto& [rate, text] : cases) {
        SCOPED_TRACE(text);
        StoreInfo info;
        info.vatRate = rate;
        EXPECT_EQ(info.toMap().value(QStringLiteral("vatRate")), QString::fromLatin1(text));
        // Exact comparison of doubles is meant: the short text has to lead back to the very same
        // value, so 0.125 may not lose its last digit.
        EXPECT_EQ(StoreInfo::fromMap(info.toMap()).vatRate, rate);
    }
}

TEST(StoreInfoMap, FromMapFallsBackOnMissingOrBadTexts) {
    const StoreInfo empty = StoreInfo::fromMap({});
    EXPECT_EQ(empty.language, QStringLiteral("ar"));
    EXPECT_EQ(empty.vatRate, 0.15);
    EXPECT_EQ(empty.invoiceLanguage, QStringLiteral("follow"));
    // The logo path is optional, so a missing key gives no value at all, while the other texts
    // fall back to a default.
    EXPECT_FALSE(empty.logoPath.has_value());
    EXPECT_FALSE(empty.autoPrintReceipt);
    EXPECT_EQ(empty.autoLockMinutes, 0);

    // These keys are present but their texts are unusable. The flag is written as 1, and the word
    // true reads as off.
    const StoreInfo bad = StoreInfo::fromMap({{QStringLiteral("vatRate"), QStringLiteral("abc")},
                                              {QStringLiteral("autoLockMinutes"), QString()},
                                              {QStringLiteral("autoPrintReceipt"), QStringLiteral("true")},
                                              {QStringLiteral("invoiceLanguage"), QString()},
                                              {QStringLiteral("logoPath"), QString()}});
    EXPECT_EQ(bad.vatRate, 0.15);
    EXPECT_EQ(bad.autoLockMinutes, 0);
    EXPECT_FALSE(bad.autoPrintReceipt);
    EXPECT_EQ(bad.invoiceLanguage, QStringLiteral("follow"));
    EXPECT_EQ(bad.logoPath, QString());  // present but empty stays present

    // Qt converts the text nan to a double without reporting an error, so a check of the
    // conversion alone would let it through as a rate.
    EXPECT_EQ(StoreInfo::fromMap({{QStringLiteral("vatRate"), QStringLiteral("nan")}}).vatRate, 0.15);
}

TEST(StoreInfoLanguage, InvoiceLanguageAgainstUiLanguage) {
    struct Case {
        const char* invoiceLanguage;
        const char* uiLanguage;
        bool arabic;
        bool bilingual;
    };
    // With follow the UI language decides, ar and en override it, and both gives Arabic and
    // bilingual whatever the UI says. So en under an Arabic UI is false, false, and both under an
    // English UI is true, true.
    const Case cases[] = {
        {"follow", "ar", true, false}, {"follow", "en", false, false}, {"ar", "ar", true, false},
        {"ar", "en", true, false},     {"en", "ar", false, false},     {"en", "en", false, false},
        {"both", "ar", true, true},    {"both", "en", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.invoiceLanguage) + "/" + c.uiLanguage);
        StoreInfo info;
        info.invoiceLanguage = QString::fromLatin1(c.invoiceLanguage);
        info.language = QString::fromLatin1(c.uiLanguage);
        EXPECT_EQ(info.printInArabic(), c.arabic);
        EXPECT_EQ(info.printBilingual(), c.bilingual);
    }
}

TEST(StoreInfoLanguage, CopyWithReplacesOnlyTheLanguage) {
    const StoreInfo info = fullyFilled();
    StoreInfo expected = info;
    expected.language = QStringLiteral("ar");
    // Comparing whole values shows that the other fields stay as they were; without an argument
    // the copy equals its source.
    EXPECT_EQ(info.copyWith(QStringLiteral("ar")), expected);
    EXPECT_EQ(info.copyWith(), info);
    EXPECT_TRUE(info.hasKitchenPrinter());
    EXPECT_FALSE(StoreInfo{}.hasKitchenPrinter());
}

class StoreInfoRepositoryTest : public PersistenceTest {
protected:
    // Made before each test body, yet it notices when the global persistence manager is taken away
    // later. The closed-store test depends on that.
    StoreInfoRepository repository{storeAccess()};
};

TEST_F(StoreInfoRepositoryTest, FirstReadCreatesTheRowWithDefaults) {
    // The clock has to be fixed before the read, because this first read inserts the row and
    // stamps created_at from the clock.
    Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
    const auto info = repository.getStoreInfo();
    ASSERT_TRUE(info.has_value()) << info.error().message.toStdString();
    EXPECT_EQ(info->vatRate, 0.15);
    EXPECT_EQ(info->invoiceLanguage, QStringLiteral("follow"));
    EXPECT_EQ(info->language, QStringLiteral("ar"));

    // The query has no filter, so a second row would show up in the count.
    const SqlRows rows = store().query(QStringLiteral("store_settings"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("id")).toString(), QStringLiteral("store_settings_singleton"));
    EXPECT_EQ(rows[0].value(QStringLiteral("created_at")).toString(), QStringLiteral("2025-03-05T09:30:00.000"));
}

TEST_F(StoreInfoRepositoryTest, SavedSettingsReadBackAndKeepTheirCreationTime) {
    Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
    ASSERT_TRUE(repository.getStoreInfo().has_value());
    // 60,000 milliseconds are one minute, so updated_at moves from 09:30 to 09:31 while created_at
    // has to stay at 09:30.
    Clock::advance(60'000);
    ASSERT_TRUE(repository.saveStoreInfo(fullyFilled()).has_value());

    EXPECT_EQ(repository.getStoreInfo().value(), fullyFilled());
    const SqlRow row = store().query(QStringLiteral("store_settings")).value(0);
    EXPECT_EQ(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2025-03-05T09:30:00.000"));
    EXPECT_EQ(row.value(QStringLiteral("updated_at")).toString(), QStringLiteral("2025-03-05T09:31:00.000"));
}

TEST_F(StoreInfoRepositoryTest, NullColumnsReadAsDefaults) {
    // The insert goes around the repository to plant NULLs, an empty invoice language and a 2 in
    // the flag column. The 2 has to read as off, so the flag is not a plain test for non-zero.
    db().execute(
        QStringLiteral("INSERT INTO store_settings (id, store_name, store_address, logo_path, language, "
                       "vat_rate, invoice_language, auto_print_receipt, auto_lock_minutes) "
                       "VALUES ('store_settings_singleton', 'X', NULL, NULL, NULL, NULL, '', 2, NULL)"));
    const StoreInfo info = repository.getStoreInfo().value();
    EXPECT_EQ(info.address, QString());
    EXPECT_FALSE(info.logoPath.has_value());
    EXPECT_EQ(info.language, QStringLiteral("ar"));
    EXPECT_EQ(info.vatRate, 0.15);
    EXPECT_EQ(info.invoiceLanguage, QStringLiteral("follow"));
    EXPECT_FALSE(info.autoPrintReceipt);
    EXPECT_EQ(info.autoLockMinutes, 0);
}

TEST_F(StoreInfoRepositoryTest, FirstLayoutTableKeepsTheColumnsItHas) {
    // This table has no columns for the VAT rate, invoice language, automatic printing, lock time
    // or printers, so a full save cannot go through as it is.
    db().executeScript(QStringLiteral(
        "DROP TABLE store_settings;"
        "CREATE TABLE store_settings (id TEXT PRIMARY KEY, store_name TEXT NOT NULL DEFAULT '', "
        "store_address TEXT DEFAULT '', store_phone TEXT DEFAULT '', store_email TEXT DEFAULT '', "
        "tax_number TEXT DEFAULT '', logo_path TEXT DEFAULT '', language TEXT DEFAULT 'ar', created_at TEXT, "
        "updated_at TEXT);"));

    // Insert, then update: both go through the retry.
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        StoreInfo info = fullyFilled();
        info.name = name;
        ASSERT_TRUE(repository.saveStoreInfo(info).has_value()) << name.toStdString();
    }

    const StoreInfo read = repository.getStoreInfo().value();
    const StoreInfo saved = fullyFilled();
    EXPECT_EQ(read.name, QStringLiteral("Second"));
    EXPECT_EQ(read.address, saved.address);
    EXPECT_EQ(read.phone, saved.phone);
    EXPECT_EQ(read.email, saved.email);
    EXPECT_EQ(read.vat, saved.vat);
    EXPECT_EQ(read.logoPath, saved.logoPath);
    EXPECT_EQ(read.language, saved.language);
    // From here on the fields have no column. The saves succeeded although they carried 0.05, both
    // and true, and the read gives the defaults instead.
    EXPECT_EQ(read.vatRate, 0.15);
    EXPECT_EQ(read.invoiceLanguage, QStringLiteral("follow"));
    EXPECT_FALSE(read.autoPrintReceipt);
    EXPECT_FALSE(read.hasKitchenPrinter());
    // The second save changed the row of the first one and did not add another.
    EXPECT_EQ(store().query(QStringLiteral("store_settings")).size(), 1);
}

TEST_F(StoreInfoRepositoryTest, OtherWriteErrorsAreNotHiddenByTheReducedSave) {
    // The read creates the row. Without it the save would insert, and a trigger on UPDATE would
    // not fire.
    ASSERT_TRUE(repository.getStoreInfo().has_value());
    // Refuses only writes that touch the newer columns, as a locked or failing
    // write would; the reduced set alone would go through.
    db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF vat_rate ON store_settings "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto saved = repository.saveStoreInfo(fullyFilled());
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().isCache());
    // The message is built in layers: an Arabic prefix, the English text of the store, then the
    // reason raised by the trigger.
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل في حفظ معلومات المتجر: Failed to save store info: refused"));
    // Still the empty default. Had the save fallen back to the reduced columns, the name from
    // fullyFilled() would be stored here.
    EXPECT_EQ(repository.getStoreInfo()->name, QString());
}

TEST_F(StoreInfoRepositoryTest, ClosedStoreGivesTheFailureTexts) {
    // Without a global manager both calls have to return a cache-style failure with its cause as a
    // value, and not let an exception out to the caller.
    setGlobalPersistenceManager(nullptr);
    const QString cause = QStringLiteral("Database not initialized. Call initialize() first.");

    const auto read = repository.getStoreInfo();
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(read.error().isCache());
    EXPECT_EQ(read.error().message, QStringLiteral("فشل في جلب معلومات المتجر: Failed to get store info: ") + cause);

    const auto saved = repository.saveStoreInfo(StoreInfo{});
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل في حفظ معلومات المتجر: Failed to save store info: ") + cause);
}
