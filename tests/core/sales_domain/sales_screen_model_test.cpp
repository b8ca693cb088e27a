/*
 * Drives a SalesScreenModel the way the sales screen does, by keys, Enter, pauses and direct
 * calls, and checks what comes out. Each test gets a fresh model built on a fake repository and a
 * fake timer, so a pause passes when the test calls elapse(). Keys go in through scan() or
 * collectTypedKey(), commitScan() or the timer ends them, and the outcome shows in repo.lookups,
 * the cart lines and the emitted signals. A spy records from its construction on, so it has to be
 * created before the step it watches.
 */
#include "fake_one_shot_timer.h"
#include "fake_sales_repository.h"
#include "features/sales/state/sales_screen_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The model holds a pointer to repo and callbacks that read store and language. It is declared
// last and so destroyed first, while the members it refers to still exist; keep it below them.
class SalesScreenModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Later tests count on these numbers: with a stock of 3 the fourth scan is one too many,
        // and a single line totals 12.5.
        repo.put(sampleProduct(QStringLiteral("6281000000113"), 3, 12.5, QStringLiteral("Water")));
        // A stock of 0 makes this the product that is found but cannot be added.
        repo.put(sampleProduct(QStringLiteral("42"), 0));
        auto timer = std::make_unique<FakeOneShotTimer>();
        // The raw pointer has to be taken before the unique_ptr is moved into the environment, or
        // it would be null. It stays usable as long as the timer it points to, which is handed on
        // to the model.
        scanTimer = timer.get();
        SalesScreenEnvironment env;
        env.repository = &repo;
        // The callbacks read the members when they are called, so a test can assign store after
        // the model exists and the same model sees the new value.
        env.storeInfo = [this] { return store; };
        env.languageCode = [this] { return language; };
        env.now = [] { return QDateTime(QDate(2025, 3, 1), QTime(10, 0)); };
        env.scanTimer = std::move(timer);
        model = std::make_unique<SalesScreenModel>(std::move(env));
    }

    // Sends one key per character, each with its text and no label, and does not end the code: the
    // test decides whether Enter or the pause does that.
    void scan(const QString& code) {
        for (const QChar c : code) model->collectScanKey(QString(c), QString());
    }

    FakeSalesRepository repo;
    FakeOneShotTimer* scanTimer = nullptr;
    std::optional<StoreInfo> store;
    QString language = QStringLiteral("en");
    std::unique_ptr<SalesScreenModel> model;
};

TEST_F(SalesScreenModelTest, AScanAndEnterLooksTheCodeUpOnceAndAddsTheLine) {
    QSignalSpy buffer(model.get(), &SalesScreenModel::scanBufferChanged);
    QSignalSpy reset(model.get(), &SalesScreenModel::searchResetRequested);
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    scan(QStringLiteral("6281000000113"));
    // The buffer signal comes once per key, 13 for 13 digits, and carries the text gathered so
    // far, so the last one holds the whole code.
    EXPECT_EQ(buffer.size(), 13);
    EXPECT_EQ(buffer.last().first().toString(), QStringLiteral("6281000000113"));
    EXPECT_TRUE(repo.lookups.isEmpty()) << "nothing is looked up before the Enter or the pause";

    model->commitScan();
    EXPECT_EQ(repo.lookups, QStringList{QStringLiteral("6281000000113")});
    EXPECT_TRUE(model->scanBuffer().isEmpty());
    ASSERT_EQ(model->cartLines().size(), 1);
    EXPECT_EQ(model->cartLines()[0].value(CartLineKey::name).toString(), QStringLiteral("Water"));
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    // Plays the pause that follows the Enter. Had the Enter left the code or the timer in place,
    // the same product would be looked up and added twice.
    scanTimer->elapse();
    EXPECT_EQ(repo.lookups.size(), 1) << "no second lookup follows";
}

TEST_F(SalesScreenModelTest, WithoutEnterThePauseCommitsTheCode) {
    scan(QStringLiteral("6281000000113"));
    scanTimer->elapse();
    EXPECT_EQ(repo.lookups, QStringList{QStringLiteral("6281000000113")});
    EXPECT_EQ(model->cartLines().size(), 1);
}

TEST_F(SalesScreenModelTest, AnEmptyEnterLooksNothingUp) {
    model->commitScan();
    EXPECT_TRUE(repo.lookups.isEmpty());
    EXPECT_TRUE(model->cart().isEmpty());
}

TEST_F(SalesScreenModelTest, AFailedLookupKeepsTheSearchAndTellsWhy) {
    // Makes the fake repository's lookup fail, which the model must keep apart from a product that
    // was not found: the text stays in the search and the toast is an error.
    repo.lookupFailure = CacheFailure(QStringLiteral("فشل في العثور على المنتج: locked"));
    QSignalSpy reset(model.get(), &SalesScreenModel::searchResetRequested);
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    model->commitBarcode(QStringLiteral("6281000000113"));
    EXPECT_TRUE(reset.isEmpty());
    ASSERT_EQ(toasts.size(), 1);
    const auto t = toasts.first().first().value<SalesToast>();
    EXPECT_EQ(t.kind, SalesToastKind::Error);
    // The failure's own message is appended unchanged behind the translated prefix, hence Arabic
    // inside the English text.
    EXPECT_EQ(t.text.en, QStringLiteral("Search error: فشل في العثور على المنتج: locked"));
    EXPECT_TRUE(model->cart().isEmpty());
}

TEST_F(SalesScreenModelTest, ScanningBeyondTheStockWarnsWithTheStockNow) {
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    // Each commit of the same code raises the one line: 1, 2, 3. The fourth would pass the stock
    // of 3, so the quantity stays and one toast appears.
    for (int i = 0; i < 4; ++i) model->commitBarcode(QStringLiteral("6281000000113"));
    EXPECT_EQ(cartLineQty(model->cartLines()[0]), 3);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().first().value<SalesToast>().text.en,
              QStringLiteral("Reached the maximum available quantity (3)"));

    model->commitBarcode(QStringLiteral("42"));
    EXPECT_EQ(toasts.last().first().value<SalesToast>().text.en, QStringLiteral("This product is out of stock"));
    EXPECT_EQ(model->cartLines().size(), 1);
}

TEST_F(SalesScreenModelTest, RowPlusWarnsWithTheStockTheLineRecorded) {
    model->commitBarcode(QStringLiteral("6281000000113"));
    // From here the repository says 50 while the line still carries the 3 it was added with. The
    // row's plus goes by the line: 1 to 2 to 3, and the third press is refused despite the
    // restock.
    repo.products[QStringLiteral("6281000000113")].quantity = 50;  // restocked after the line was added
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    model->increaseLine(0);
    model->increaseLine(0);
    EXPECT_TRUE(toasts.isEmpty());
    model->increaseLine(0);
    EXPECT_EQ(cartLineQty(model->cartLines()[0]), 3);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().first().value<SalesToast>().text.ar,
              QStringLiteral("لا يمكن إضافة المزيد! الكمية المتاحة في المخزون: 3"));
}

TEST_F(SalesScreenModelTest, APriceThatIsNotAnAmountIsRefusedWithAMessage) {
    model->commitBarcode(QStringLiteral("6281000000113"));
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    QSignalSpy changes(model.get(), &SalesScreenModel::changed);
    // Three ways to miss the range: below 0, not finite, and finite but above 1000000000.00. Each
    // one leaves the price at 12.5, emits no change and raises its own toast.
    model->setLinePrice(0, -10);
    model->setLinePrice(0, std::numeric_limits<double>::infinity());
    model->setLinePrice(0, 1e15);
    EXPECT_DOUBLE_EQ(model->totalAmount(), 12.5);
    EXPECT_TRUE(changes.isEmpty());
    ASSERT_EQ(toasts.size(), 3);
    const SalesToast refused = toasts.first().first().value<SalesToast>();
    EXPECT_EQ(refused.kind, SalesToastKind::Error);
    EXPECT_EQ(refused.text.en, QStringLiteral("the price must be an amount from 0 to \u20C1 1000000000.00"));
    model->setLinePrice(0, 9);
    EXPECT_DOUBLE_EQ(model->totalAmount(), 9);
}

TEST_F(SalesScreenModelTest, ClearCartDropsDiscountAndNoteButKeepsTheOrderSettings) {
    model->commitBarcode(QStringLiteral("6281000000113"));
    model->setDiscount(5);
    model->setNote(QStringLiteral("no ice"));
    model->setDineIn(false);
    // Table 7 and 4 guests differ from the starting values of 1 and 2, so a clearCart() that reset
    // them would be noticed.
    model->setTableNumber(7);
    model->setGuests(4);
    model->clearCart();
    EXPECT_TRUE(model->cart().isEmpty());
    EXPECT_EQ(model->discount(), 0);
    EXPECT_FALSE(model->note().has_value());
    EXPECT_FALSE(model->isDineIn());
    EXPECT_EQ(model->tableNumber(), 7);
    EXPECT_EQ(model->guests(), 4);
}

TEST_F(SalesScreenModelTest, TotalsUseTheStoreRateReadAtEachUse) {
    repo.put(sampleProduct(QStringLiteral("115"), 9, 115));
    model->commitBarcode(QStringLiteral("115"));
    EXPECT_DOUBLE_EQ(model->vatRate(), 0.15) << "no store record loaded";
    // The price already contains the tax. At 0.15 the share in 115 is 115 * 0.15 / 1.15 = 15,
    // which leaves a subtotal of 100.
    EXPECT_NEAR(model->totals().taxAmount, 15, 1e-9);
    EXPECT_NEAR(model->totals().subtotalAmount, 100, 1e-9);

    StoreInfo info;
    info.vatRate = 0.05;
    store = info;
    // The cart was not touched since the rate changed, so the new tax of about 5.48 shows that
    // totals() works it out anew from the current store record.
    EXPECT_NEAR(model->totals().taxAmount, 115 * 0.05 / 1.05, 1e-9);

    // A discount of 200 on a cart of 115 would give -85; the total stops at 0, and no tax is left
    // either.
    model->setDiscount(200);
    EXPECT_EQ(model->totals().grandTotal, 0);
    EXPECT_EQ(model->totals().taxAmount, 0);
}

TEST_F(SalesScreenModelTest, OccupiedTablesKeepTheOldestDineInOrderPerTable) {
    auto order = [](const QString& id, const QString& type, int table) {
        SavedOrder o;
        o.id = id;
        o.orderType = type;
        o.tableNumber = table;
        return o;
    };
    // Newest first, as the store lists them.
    model->setPendingOrders({order(QStringLiteral("3"), SalesScreenModel::kDineIn, 3),
                             order(QStringLiteral("2"), SalesScreenModel::kTakeAway, 5),
                             order(QStringLiteral("1"), SalesScreenModel::kDineIn, 3)});
    EXPECT_EQ(model->pendingOrders().size(), 3);
    ASSERT_TRUE(model->isTableOccupied(3));
    // Orders 3 and 1 both sit at table 3. The list runs from newest to oldest, so the later
    // element has to win over the earlier one.
    EXPECT_EQ(model->occupiedTables().value(3).id, QStringLiteral("1"));
    EXPECT_FALSE(model->isTableOccupied(5)) << "a take-away order holds no table";
}

TEST_F(SalesScreenModelTest, ATableGuestsOrDiscountOutOfRangeIsRefusedWithAMessage) {
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    EXPECT_FALSE(model->setTableNumber(-5));
    EXPECT_FALSE(model->setTableNumber(0));
    EXPECT_FALSE(model->setGuests(0));
    EXPECT_FALSE(model->setGuests(-3));
    EXPECT_FALSE(model->setDiscount(1e20));
    EXPECT_FALSE(model->setDiscount(-1));
    EXPECT_EQ(model->tableNumber(), 1);
    EXPECT_EQ(model->guests(), 2);
    EXPECT_EQ(model->discount(), 0.0);
    // One toast per refused call, in call order: index 0 belongs to table -5 and index 2 to the
    // first guests call. The values checked above are still the starting ones.
    ASSERT_EQ(toasts.size(), 6);
    EXPECT_EQ(toasts.at(0).first().value<SalesToast>().text.en, QStringLiteral("The table number must be 1 or more"));
    EXPECT_EQ(toasts.at(2).first().value<SalesToast>().text.ar, QStringLiteral("عدد الضيوف يجب أن يكون 1 أو أكثر"));
    EXPECT_TRUE(model->setTableNumber(7));
    EXPECT_TRUE(model->setGuests(4));
    EXPECT_TRUE(model->setDiscount(2.5));
    EXPECT_EQ(model->tableNumber(), 7);
}

// A fast run typed into the search field that names no product: the text
// stays as the search it may well be. Ended by Enter, it was a scan, and
// the cashier is told nothing was found.
TEST_F(SalesScreenModelTest, AnUnknownRunTypedIntoTheSearchFieldStaysThere) {
    // Types the text 5 ms per key from the given time on. The times are passed in, so the speed of
    // the test machine plays no part.
    const auto typeFast = [this](const QString& text, qint64 from) {
        for (qsizetype i = 0; i < text.size(); ++i)
            model->collectTypedKey(QString(text.at(i)), QString(), from + i * 5);
    };
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "ended by Enter" : "ended by the pause");
        QSignalSpy reset(model.get(), &SalesScreenModel::searchResetRequested);
        QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
        // The second round starts at 10,000 ms, long after the first round's last key at 25 ms, so
        // its keys form a run of their own and do not continue the earlier one.
        typeFast(QStringLiteral("burger"), byEnter ? 10'000 : 0);
        if (byEnter) model->commitScan();
        else scanTimer->elapse();
        EXPECT_EQ(repo.lookups.last(), QStringLiteral("burger"));
        EXPECT_TRUE(reset.isEmpty()) << "the search text is kept";
        EXPECT_EQ(toasts.size(), byEnter ? 1 : 0);
    }
    // A code found is no search: the field is cleared as ever.
    QSignalSpy reset(model.get(), &SalesScreenModel::searchResetRequested);
    typeFast(QStringLiteral("6281000000113"), 20'000);
    model->commitScan();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model->cartLines().size(), 1);
    // Outside the field an unknown code still says so and clears the field.
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    scan(QStringLiteral("99999"));
    scanTimer->elapse();
    EXPECT_EQ(reset.size(), 2);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().first().value<SalesToast>().text.en, QStringLiteral("Product not found: 99999"));
}

// A busy machine held a scan's key back past the pause: the pause looked up
// the first part, which names nothing; the rest goes on from it, and the
// Enter finds the whole code.
TEST_F(SalesScreenModelTest, ACodeThePauseCutShortIsFoundWholeAtItsEnter) {
    repo.put(sampleProduct(QStringLiteral("6281852005455"), 5, 9, QStringLiteral("Dates")));
    QSignalSpy toasts(model.get(), &SalesScreenModel::toastRequested);
    const QString code = QStringLiteral("6281852005455");
    // Six keys 19 ms apart, the last at 1095 ms.
    for (int i = 0; i < 6; ++i) model->collectTypedKey(QString(code.at(i)), QString(), 1000 + i * 19);
    scanTimer->elapse();
    EXPECT_EQ(repo.lookups, QStringList{QStringLiteral("628185")});
    // The pause has looked up the first part, yet the scan still counts as pending, which is what
    // lets the late keys join it and the Enter end it.
    EXPECT_TRUE(model->isScanPending());
    // The seventh key comes at 1228 ms, 133 ms after the sixth and so past the pause; the others
    // follow at 19 ms again.
    for (int i = 6; i < 13; ++i)
        model->collectTypedKey(QString(code.at(i)), QString(), 1000 + 5 * 19 + 133 + (i - 6) * 19);
    model->commitScan();
    EXPECT_EQ(repo.lookups.last(), code);
    ASSERT_EQ(model->cartLines().size(), 1);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(model->isScanPending());
}

}  // namespace

// While a paid cart is being written the next customer's scan waits: the
// written cart is emptied when the sale is stored, and the waiting code then
// starts the new cart instead of going with the old one.
TEST_F(SalesScreenModelTest, ACodeScannedWhileTheSaleIsWrittenStartsTheNextCart) {
    model->commitBarcode(QStringLiteral("6281000000113"));
    model->setProcessing(true);
    scan(QStringLiteral("6281000000113"));
    model->commitScan();
    // The one lookup is that of the first commitBarcode(); the scanned code is held back even
    // though its Enter has come.
    EXPECT_EQ(repo.lookups.size(), 1) << "not looked up while the sale is written";
    EXPECT_EQ(model->cartLines().size(), 1);
    EXPECT_EQ(model->cartLines()[0].value(CartLineKey::qty).toInt(), 1);

    // The cart is emptied before processing ends. In the other order the waiting code's line could
    // be wiped together with the paid ones.
    model->clearCart();
    model->setProcessing(false);
    EXPECT_EQ(repo.lookups.size(), 2);
    ASSERT_EQ(model->cartLines().size(), 1);
    // A quantity of 1 shows the waiting code opened a new line; joined to the old one it would
    // read 2.
    EXPECT_EQ(model->cartLines()[0].value(CartLineKey::qty).toInt(), 1);
}
