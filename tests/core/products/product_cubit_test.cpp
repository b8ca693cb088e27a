/*
 * Drives a ProductCubit over an in-memory repository and checks the states it emits, the calls it
 * makes and the activities it logs. The fixture gives the fake to the cubit but keeps a pointer to
 * it, so a test sets data and failures there, calls the cubit and looks at both. Page reads run on
 * another thread, hence settle() before results are checked; categories load after a pause and
 * have their own wait. The records grow during a test, so steps clear m_states or note a count
 * first.
 */
#include "core/state/background_reload.h"
#include "features/products/state/product_cubit.h"
#include "product_test_support.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An in-memory catalogue that records what the state holder asks of it.
class FakeProductRepository final : public ProductRepositoryInt {
public:
    // Tests set and edit this list directly; the write methods below record their calls but leave
    // it unchanged.
    QList<Product> products;
    QStringList categoryNames;
    CategoryImages images;

    struct PageRequest {
        int page;
        QString availability, category, search;
    };
    std::vector<PageRequest> pageRequests;
    // Runs while a page is being fetched, as if the user acted meanwhile.
    std::function<void(int page)> duringPage;
    QSet<int> failingPages;
    bool failNames = false;
    bool failImages = false;
    // Where the category names were last read.
    QThread* categoryThread = nullptr;
    // While set, each write fails with it, and so does productExists.
    std::optional<Failure> writeFailure;
    int writes = 0;
    QStringList calls;

    Result<QList<Product>> getAllProduct() override { return products; }
    Result<QList<Product>> getActiveProducts(const QStringList& barcodes) override {
        QList<Product> found;
        for (const auto& product : products)
            if (barcodes.contains(product.barcode)) found << product;
        return found;
    }
    // The fake keeps no sales: every product counts as sold in any sale.
    Result<QList<Product>> getProductsSoldIn(const QStringList&) override { return products; }

    // Filters by category alone; availability and search text are only recorded, so tests check
    // that they were passed on and not what they match.
    Result<QList<Product>> getProductsPaginated(const QString& availability, const QString& category, int page,
                                                int pageSize, const QString& searchQuery,
                                                SearchMatch = SearchMatch::wildcards) override {
        // Recorded before the hook and the failure, so a page that fails still counts as
        // requested.
        pageRequests.push_back({page, availability, category, searchQuery});
        if (duringPage) duringPage(page);
        if (failingPages.contains(page)) return fail(CacheFailure(QStringLiteral("page failed")));
        QList<Product> matching;
        for (const auto& product : products)
            if (category == ProductFilter::kAll || product.category == category) matching << product;
        // With 120 products and pages of 50, page 2 starts at 100 and holds 20. A start past the
        // end gives an empty list. The cast keeps the product from being computed as int.
        return matching.mid(qsizetype(page) * pageSize, pageSize);
    }

    Result<QStringList> getProductCategories() override { return categoryNames; }

    Result<ProductSaveKind> saveProduct(const Product& product) override {
        if (auto written = write(QStringLiteral("save ") + product.barcode); !written) return fail(written.error());
        // Decided by the catalogue, which is not changed by the save, so saving the same new code
        // twice would report created both times.
        return stored(product.barcode) ? ProductSaveKind::updated : ProductSaveKind::created;
    }
    Result<void> addProduct(const Product& product) override {
        // The call is recorded before the code is looked up, so a refused add is seen in calls
        // too.
        if (auto written = write(QStringLiteral("add ") + product.barcode); !written) return written;
        if (stored(product.barcode)) return fail(CacheFailure(QStringLiteral("taken")));
        return {};
    }
    Result<int> addStock(const QString& barcode, qint64 units) override {
        if (auto written = write(QStringLiteral("addStock ") + barcode); !written) return fail(written.error());
        return int(units);
    }
    Result<void> deleteProduct(const QString& barcode) override { return write(QStringLiteral("delete ") + barcode); }
    Result<bool> productExists(const QString& barcode) override {
        if (writeFailure) return fail(*writeFailure);
        // A fixed answer that does not depend on the catalogue: "taken" exists and other codes do
        // not.
        return barcode == QStringLiteral("taken");
    }
    Result<QStringList> getAllCategory() override {
        categoryThread = QThread::currentThread();
        if (failNames) return fail(CacheFailure(QStringLiteral("names failed")));
        return categoryNames;
    }
    Result<CategoryImages> getCategoryImages() override {
        if (failImages) return fail(CacheFailure(QStringLiteral("images failed")));
        return images;
    }
    Result<void> saveCategory(const QString& name, const std::optional<QString>&) override {
        return write(QStringLiteral("saveCategory ") + name);
    }
    Result<void> renameCategory(const QString& currentName, const QString& newName,
                                const std::optional<QString>&) override {
        return write(QStringLiteral("renameCategory ") + currentName + QStringLiteral(" -> ") + newName);
    }
    Result<void> deleteCategory(const QString& category, bool, const std::optional<QString>&) override {
        return write(QStringLiteral("deleteCategory ") + category);
    }
    Result<int> importDemoData() override {
        auto result = write(QStringLiteral("import"));
        if (!result) return fail(result.error());
        // A fixed number, unrelated to the size of the catalogue.
        return 60;
    }

private:
    bool stored(const QString& barcode) const {
        return std::any_of(products.cbegin(), products.cend(), [&](const Product& p) { return p.barcode == barcode; });
    }
    // The common path of the write methods. It counts and records first and fails afterwards, so a
    // test can tell a write that failed from one that was never tried.
    Result<void> write(const QString& call) {
        ++writes;
        calls << call;
        if (writeFailure) return fail(*writeFailure);
        return {};
    }
};

// Barcodes are padded to three digits: B000, B001 and so on. Even numbers are drinks and odd ones
// desserts, so catalogue(200) has 100 desserts, which is two full pages.
QList<Product> catalogue(int count) {
    QList<Product> products;
    for (int i = 0; i < count; ++i)
        products << makeProduct(QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')),
                                QStringLiteral("Product %1").arg(i), 10, 5,
                                i % 2 ? QStringLiteral("Desserts") : QStringLiteral("Drinks"));
    return products;
}

// The table follows the order of the alternatives in ProductStates. If a state is added or moved
// there, this list has to change with it, or the names come out wrong or the index runs past the
// end.
std::string stateName(const ProductStates& state) {
    static const char* names[] = {"Initial",       "Loading",         "Loaded",
                                  "Error",         "Success",         "CategoryLoaded",
                                  "CategoryError", "CategorySuccess", "CategoryErrorDelete"};
    return names[state.index()];
}

class ProductCubitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto repository = std::make_unique<FakeProductRepository>();
        // Taken before the unique_ptr moves into the cubit, which owns the fake from then on. The
        // pointer is valid for as long as the cubit lives.
        m_repo = repository.get();
        m_cubit = std::make_unique<ProductCubit>(std::move(repository));
        // Asks m_mayManage at each check, so a test can withdraw the right at any point.
        m_cubit->setCatalogueManagerCheck([this] { return m_mayManage; });
        m_cubit->setActivityLogger([this](const ProductActivity& activity) { m_activities << activity; });
        // Keeps a copy of each emitted state in order; stateNames() turns them into a sequence
        // that is easy to compare.
        QObject::connect(m_cubit.get(), &ProductCubit::stateChanged, m_cubit.get(),
                         [this](const ProductStates& state) { m_states.push_back(state); });
    }

    std::vector<std::string> stateNames() const {
        std::vector<std::string> names;
        for (const auto& state : m_states) names.push_back(stateName(state));
        return names;
    }
    std::vector<int> requestedPages() const {
        std::vector<int> pages;
        for (const auto& request : m_repo->pageRequests) pages.push_back(request.page);
        return pages;
    }
    template <class State>
    const State* last() const {
        // Null when nothing was emitted or the latest state is of another type. The pointer leads
        // into m_states, so it must not be kept across a further state or a clear.
        return m_states.empty() ? nullptr : std::get_if<State>(&m_states.back());
    }
    // Lets the reads asked for run and their pages arrive.
    static void settle() { ASSERT_TRUE(BackgroundWork::settle()); }
    bool waitForCategories() {
        // Looks at the cubit's current state, so it returns at once if categories were already the
        // last thing loaded. A test that loads them again has to wait for a new entry in m_states
        // instead.
        return QTest::qWaitFor(
            [&] {
                return std::holds_alternative<CategoryLoadedState>(cubit().state()) ||
                       std::holds_alternative<CategoryErrorState>(cubit().state());
            },
            3000);
    }

    ProductCubit& cubit() { return *m_cubit; }
    FakeProductRepository& repo() { return *m_repo; }

    bool m_mayManage = true;
    QList<ProductActivity> m_activities;
    std::vector<ProductStates> m_states;

private:
    FakeProductRepository* m_repo = nullptr;
    // Declared last and so destroyed first, while the lists its callbacks write to still exist.
    std::unique_ptr<ProductCubit> m_cubit;
};

// --- paging -----------------------------------------------------------------

TEST_F(ProductCubitTest, PagesAppendUntilAShortPageThenStop) {
    repo().products = catalogue(120);
    EXPECT_TRUE(std::holds_alternative<ProductInitialState>(cubit().state()));

    // The 120 products come as 50, 50 and 20. The last page is short, which tells the cubit that
    // there is no more.
    cubit().getAllProducts();
    settle();
    EXPECT_EQ(cubit().products().size(), 50);
    EXPECT_TRUE(cubit().hasMore());
    cubit().loadMoreProducts();
    settle();
    cubit().loadMoreProducts();
    settle();
    EXPECT_EQ(barcodesOf(cubit().products()), barcodesOf(catalogue(120)));
    EXPECT_FALSE(cubit().hasMore());
    // Pages count from 0, so this is the third one.
    EXPECT_EQ(cubit().currentPage(), 2);
    cubit().loadMoreProducts();  // nothing left to fetch
    settle();
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1, 2}));
    ASSERT_NE(last<ProductLoadedState>(), nullptr);
    EXPECT_EQ(last<ProductLoadedState>()->products.size(), 120);
    // The first page gives Loading and Loaded. Each of the two further pages gives Loaded twice,
    // once with the loading row and once with the new products. The last call adds nothing.
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "Loaded", "Loaded", "Loaded", "Loaded", "Loaded"}));
}

TEST_F(ProductCubitTest, AFullPageExpectsMoreAndAnEmptyNextPageEndsIt) {
    // Exactly one full page: its size cannot show that the list has ended, so hasMore stays true
    // until page 1 comes back empty.
    repo().products = catalogue(50);
    cubit().getAllProducts();
    settle();
    EXPECT_TRUE(cubit().hasMore());
    cubit().loadMoreProducts();
    settle();
    EXPECT_FALSE(cubit().hasMore());
    EXPECT_EQ(cubit().products().size(), 50);
    cubit().loadMoreProducts();
    settle();
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1}));
}

TEST_F(ProductCubitTest, NextPageAskedAgainWhileLoadingIsFetchedOnce) {
    repo().products = catalogue(120);
    cubit().getAllProducts();
    settle();
    // The screen asks on every scroll notification: once when the loading
    // row appears and once more while the page is still on its way.
    QObject::connect(&cubit(), &ProductCubit::stateChanged, &cubit(), [this] {
        // Runs inside the cubit's own signal. The loading mark has to be set before the state is
        // emitted and has to block this call, or the two would call each other without end.
        if (cubit().isLoadingMore()) cubit().loadMoreProducts();
    });
    cubit().loadMoreProducts();
    cubit().loadMoreProducts();
    settle();
    // The two direct calls and those from the signal led to one read of page 1.
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1}));
    EXPECT_EQ(cubit().products().size(), 100);
    EXPECT_FALSE(cubit().isLoadingMore());
}

TEST_F(ProductCubitTest, FailedNextPageKeepsListAndPageForTheNextTry) {
    repo().products = catalogue(120);
    cubit().getAllProducts();
    settle();
    repo().failingPages = {1};
    m_states.clear();
    cubit().loadMoreProducts();
    settle();
    // The page number moves on only when a page has arrived, so the next try asks for page 1 again
    // and skips nothing.
    EXPECT_EQ(cubit().currentPage(), 0);
    EXPECT_FALSE(cubit().isLoadingMore());
    EXPECT_TRUE(cubit().hasMore());
    EXPECT_EQ(cubit().products().size(), 50);
    EXPECT_EQ(stateNames(), std::vector<std::string>{"Loaded"});  // only the loading-row state

    repo().failingPages.clear();
    cubit().loadMoreProducts();
    settle();
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(cubit().products().size(), 100);
}

TEST_F(ProductCubitTest, FailedFirstPageEndsInErrorWithEmptyList) {
    repo().products = catalogue(10);
    // A successful load first, so that the error has a filled list to clear.
    cubit().getAllProducts();
    settle();
    repo().failingPages = {0};
    cubit().getAllProducts();
    settle();
    ASSERT_NE(last<ProductErrorState>(), nullptr);
    EXPECT_EQ(last<ProductErrorState>()->msg, ProductMsg::loadProductsFailed);
    EXPECT_TRUE(cubit().products().isEmpty());
    EXPECT_EQ(cubit().currentPage(), 0);
}

// Lists asked for while a page is read: the page on its way belongs to a
// list that is gone, and of the lists asked for meanwhile only the newest is
// read, as a search asks at every keystroke.
TEST_F(ProductCubitTest, ListsAskedForWhileAPageIsReadDropItAndReadOnlyTheNewest) {
    // Enough desserts for two full pages, as the end of the test loads a second one.
    repo().products = catalogue(200);
    cubit().getAllProducts();
    settle();
    // The reading thread releases the first to say that it is inside page 1, then stops at the
    // second until the test lets it go.
    QSemaphore reading, goOn;
    repo().duringPage = [&](int page) {
        // Page 0 passes freely, so the fresh list read later is not held up.
        if (page != 1) return;
        reading.release();
        goOn.acquire();
    };
    cubit().loadMoreProducts();
    // Waits in the event loop instead of blocking on the semaphore, so work queued for this thread
    // still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.tryAcquire(); }, 3000));
    // Both lists are asked for while page 1 is held. The second replaces the first before it could
    // be read.
    cubit().searchProducts(QStringLiteral("Product 1"));
    cubit().filterByCategory(QStringLiteral("Desserts"));
    goOn.release();
    settle();
    // The hook refers to local semaphores, so it is removed once no read is running.
    repo().duringPage = nullptr;

    // Only the fresh first page of desserts, not the old page 1 on top of it,
    // and the search with all categories never read.
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(repo().pageRequests.back().category, QStringLiteral("Desserts"));
    EXPECT_EQ(cubit().products().size(), 50);
    for (const auto& product : cubit().products()) EXPECT_EQ(product.category, QStringLiteral("Desserts"));
    EXPECT_EQ(cubit().currentPage(), 0);
    EXPECT_FALSE(cubit().isLoadingMore());
    ASSERT_NE(last<ProductLoadedState>(), nullptr);
    EXPECT_EQ(last<ProductLoadedState>()->products.size(), 50);
    EXPECT_EQ(
        std::count_if(m_states.cbegin(), m_states.cend(),
                      [](const ProductStates& state) { return std::holds_alternative<ProductLoadedState>(state); }),
        3)
        << "the first page, the loading row and the desserts, nothing in between";

    // The next page belongs to the desserts and follows their page 0; the dropped page has not
    // moved the counter.
    cubit().loadMoreProducts();
    settle();
    EXPECT_EQ(repo().pageRequests.back().page, 1);
    EXPECT_EQ(repo().pageRequests.back().category, QStringLiteral("Desserts"));
    EXPECT_EQ(cubit().products().size(), 100);
}

TEST_F(ProductCubitTest, FiltersStayForLaterReloadsUntilCleared) {
    repo().products = catalogue(120);
    cubit().getAllProducts();
    settle();
    cubit().loadMoreProducts();
    settle();
    cubit().filterByCategory(QStringLiteral("Drinks"));
    settle();
    cubit().filterByAvailability(ProductFilter::kLow);
    settle();
    cubit().searchProducts(QStringLiteral("Product 1"));
    settle();
    cubit().getAllProducts();  // e.g. the main window being built again
    settle();
    const auto& request = repo().pageRequests.back();
    EXPECT_EQ(request.page, 0);
    EXPECT_EQ(request.category, QStringLiteral("Drinks"));
    EXPECT_EQ(request.availability, ProductFilter::kLow);
    EXPECT_EQ(request.search, QStringLiteral("Product 1"));
    // The first load and its next page, then page 0 for each of the three filter changes and for
    // the plain reload.
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 1, 0, 0, 0, 0}));

    const auto fetched = repo().pageRequests.size();
    m_states.clear();
    cubit().clearProducts();
    EXPECT_EQ(repo().pageRequests.size(), fetched);  // clearing reads nothing
    EXPECT_EQ(stateNames(), std::vector<std::string>{"Loaded"});
    EXPECT_TRUE(cubit().products().isEmpty());
    EXPECT_EQ(cubit().selectedCategory(), ProductFilter::kAll);
    EXPECT_EQ(cubit().selectedAvailability(), ProductFilter::kAll);
    EXPECT_TRUE(cubit().searchQuery().isEmpty());
    // An emptied list counts as unfinished, so it can be loaded again.
    EXPECT_TRUE(cubit().hasMore());
}

// --- product changes ----------------------------------------------------------

TEST_F(ProductCubitTest, SaveLogsAddOrUpdateByWhatTheStoreDidThenReloads) {
    repo().products = catalogue(3);
    // Only the desserts are shown: B000 is stored but not on the page.
    cubit().filterByCategory(QStringLiteral("Desserts"));
    settle();
    // Of B000 to B002 only B001 has an odd number and is a dessert.
    ASSERT_EQ(barcodesOf(cubit().products()), QStringList{QStringLiteral("B001")});
    m_states.clear();

    // This product is in the store but not in the shown list. It must be logged as an update,
    // which works only if the cubit goes by the repository's answer and not by the rows it holds.
    Product hidden = repo().products.at(0);
    hidden.price = 9;
    // The minimum has to stay at or below the price, or the cubit would refuse the save.
    hidden.minPrice = 5;
    cubit().saveProduct(hidden);
    settle();
    Product fresh = makeProduct(QStringLiteral("NEW"), QStringLiteral("Karak"));
    fresh.price = 6;
    fresh.minPrice = 5;
    cubit().saveProduct(fresh);
    settle();

    ASSERT_EQ(m_activities.size(), 2);
    EXPECT_EQ(m_activities[0].kind, QStringLiteral("productUpdate"));
    EXPECT_EQ(m_activities[0].description, QStringLiteral("تحديث منتج: Product 0"));
    EXPECT_EQ(m_activities[1].kind, QStringLiteral("productAdd"));
    EXPECT_EQ(m_activities[1].description, QStringLiteral("إضافة منتج: Karak"));
    EXPECT_EQ(m_activities[1].details,
              (QVariantMap{{QStringLiteral("barcode"), QStringLiteral("NEW")}, {QStringLiteral("price"), 6.0}}));
    EXPECT_EQ(repo().calls, (QStringList{QStringLiteral("save B000"), QStringLiteral("save NEW")}));
    // Each save gives Loading and Success, followed by Loading and Loaded from the reload.
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "Success", "Loading", "Loaded", "Loading", "Success",
                                                      "Loading", "Loaded"}));
    // One read for the filter and one for each save.
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 0, 0}));
}

// Adding never goes through the save that overwrites: a code that turned
// out to be taken fails and leaves the stored product alone.
TEST_F(ProductCubitTest, AddingIsInsertOnlyAndATakenCodeFailsWithoutLogOrReload) {
    repo().products = catalogue(3);
    cubit().getAllProducts();
    settle();
    m_states.clear();

    cubit().addProduct(makeProduct(QStringLiteral("NEW"), QStringLiteral("Karak")));
    settle();
    ASSERT_EQ(m_activities.size(), 1);
    EXPECT_EQ(m_activities[0].kind, QStringLiteral("productAdd"));
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "Success", "Loading", "Loaded"}));

    m_states.clear();
    // B002 is in the catalogue, so the fake answers that the code is taken.
    cubit().addProduct(makeProduct(QStringLiteral("B002"), QStringLiteral("Intruder")));
    settle();
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "Error"}));
    EXPECT_EQ(std::get<ProductErrorState>(m_states.back()).msg, ProductMsg::saveProductFailed);
    // Still the one entry of the first add; the failed one is not logged.
    EXPECT_EQ(m_activities.size(), 1);
    // Both went out as "add". A "save" here would mean that the overwriting path was used.
    EXPECT_EQ(repo().calls, (QStringList{QStringLiteral("add NEW"), QStringLiteral("add B002")}));
}

TEST_F(ProductCubitTest, DeleteLogsTheShownNameThenReloads) {
    repo().products = catalogue(3);
    cubit().getAllProducts();
    settle();
    cubit().deleteProduct(QStringLiteral("B002"));
    settle();
    // This barcode is not in the shown list, so there is no name to log and the barcode takes its
    // place. The fake accepts the delete all the same.
    cubit().deleteProduct(QStringLiteral("GONE"));
    settle();
    ASSERT_EQ(m_activities.size(), 2);
    EXPECT_EQ(m_activities[0].kind, QStringLiteral("productDelete"));
    EXPECT_EQ(m_activities[0].description, QStringLiteral("حذف منتج: Product 2"));
    EXPECT_EQ(m_activities[0].details, (QVariantMap{{QStringLiteral("barcode"), QStringLiteral("B002")}}));
    EXPECT_EQ(m_activities[1].description, QStringLiteral("حذف منتج: GONE"));
    ASSERT_NE(last<ProductLoadedState>(), nullptr);
}

// Refused before the store is asked, with the reason in the user's words.
TEST_F(ProductCubitTest, ValuesTheStoreWouldRefuseAreTurnedAwayWithTheirReason) {
    repo().products = catalogue(3);
    cubit().getAllProducts();
    settle();
    // Starts from a valid product and breaks one value, so the reason given can only come from
    // that value.
    const auto spoiled = [](std::function<void(Product&)> spoil) {
        Product product = makeProduct(QStringLiteral("X1"), QStringLiteral("Karak"));
        spoil(product);
        return product;
    };
    const struct {
        const char* name;
        std::function<void()> run;
        QString reason;
    } cases[] = {
        {"blank barcode", [&] { cubit().addProduct(spoiled([](Product& p) { p.barcode = QStringLiteral(" "); })); },
         QStringLiteral("A product needs a barcode")},
        {"price 1e15", [&] { cubit().saveProduct(spoiled([](Product& p) { p.price = 1e15; })); },
         QStringLiteral("An amount must be from 0 to \u20C1 1000000000.00")},
        {"minimum above the price", [&] { cubit().saveProduct(spoiled([](Product& p) { p.minPrice = 99; })); },
         QStringLiteral("The minimum selling price cannot be above the price")},
        {"blank category", [&] { cubit().saveCategory(QStringLiteral("  "), std::nullopt); },
         QStringLiteral("A category needs a name")},
        {"renamed to nothing", [&] { cubit().renameCategory(QStringLiteral("Drinks"), QString(), std::nullopt); },
         QStringLiteral("A category needs a name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_states.clear();
        c.run();
        settle();
        // A single state, without a Loading before it, shows that the value was turned away before
        // any work began.
        ASSERT_EQ(m_states.size(), 1u);
        // The reason is read from whichever state was emitted, as products and categories use
        // different types. A state without such a member gives nullopt and fails the check below.
        const auto reason = std::visit(
            [](const auto& s) -> std::optional<Refusal> {
                if constexpr (requires { s.reason; }) return s.reason;
                return std::nullopt;
            },
            m_states.back());
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(reason->en, c.reason);
        // The English text is compared word for word; the Arabic one only has to be there.
        EXPECT_FALSE(reason->ar.isEmpty());
    }
    EXPECT_EQ(repo().writes, 0);
    EXPECT_TRUE(m_activities.isEmpty());
}

TEST_F(ProductCubitTest, FailedWritesEndInTheirErrorStatesWithoutLogOrReload) {
    repo().products = catalogue(3);
    cubit().getAllProducts();
    settle();
    repo().writeFailure = CacheFailure(QStringLiteral("disk full"));
    // Compared at the end to show that no failed write started a reload.
    const auto fetched = repo().pageRequests.size();

    const struct {
        const char* name;
        std::function<void()> run;
        std::string state;
        ProductMsg msg;
    } cases[] = {
        {"save", [&] { cubit().saveProduct(makeProduct(QStringLiteral("X"), QStringLiteral("X"))); }, "Error",
         ProductMsg::saveProductFailed},
        {"add", [&] { cubit().addProduct(makeProduct(QStringLiteral("X"), QStringLiteral("X"))); }, "Error",
         ProductMsg::saveProductFailed},
        {"delete", [&] { cubit().deleteProduct(QStringLiteral("B000")); }, "Error", ProductMsg::deleteProductFailed},
        {"import", [&] { cubit().importDemoData(); }, "Error", ProductMsg::saveProductFailed},
        {"add category", [&] { cubit().saveCategory(QStringLiteral("Tea"), std::nullopt); }, "CategoryError",
         ProductMsg::saveCategoryFailed},
        {"rename category",
         [&] { cubit().renameCategory(QStringLiteral("Tea"), QStringLiteral("Teas"), std::nullopt); }, "CategoryError",
         ProductMsg::saveCategoryFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_states.clear();
        c.run();
        settle();
        // These requests are valid, so Loading comes first and the failure is reported by the
        // store. A refused request gives the error alone.
        EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", c.state}));
        // Product and category errors are separate types, so the message is taken from any state
        // that has one.
        const auto msg = std::visit(
            [](const auto& s) -> std::optional<ProductMsg> {
                if constexpr (requires { s.msg; }) return s.msg;
                return std::nullopt;
            },
            m_states.back());
        EXPECT_EQ(msg, c.msg);
    }
    EXPECT_TRUE(m_activities.isEmpty());
    EXPECT_EQ(repo().pageRequests.size(), fetched);
    // A failed lookup answers neither "taken" nor "free".
    EXPECT_EQ(cubit().checkProductExists(QStringLiteral("taken")), std::nullopt);
}

TEST_F(ProductCubitTest, ImportReportsSuccessAndReloadsProductsAndCategories) {
    repo().products = catalogue(60);
    repo().categoryNames = {QStringLiteral("Drinks"), QStringLiteral("Desserts")};
    cubit().importDemoData();
    settle();
    // The category reload is not in this list yet, because it starts after a pause.
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "Success", "Loading", "Loaded"}));
    EXPECT_EQ(std::get<ProductSuccessState>(m_states[1]).msg, ProductMsg::demoProductsAdded);
    // Waited for on its own, since settle() above covers the product reload but not the paused
    // category read.
    ASSERT_TRUE(waitForCategories());
    EXPECT_EQ(cubit().categories(), repo().categoryNames);
    // The import itself writes no activity, unlike adding a single product.
    EXPECT_TRUE(m_activities.isEmpty());
}

// --- categories -------------------------------------------------------------

TEST_F(ProductCubitTest, CategoriesLoadAfterAPauseAndSurviveFailedReads) {
    repo().categoryNames = {QStringLiteral("Drinks"), QStringLiteral("Shawarma")};
    repo().images = {{QStringLiteral("Drinks"), QStringLiteral("/img/drinks.webp")},
                     {QStringLiteral("Shawarma"), std::nullopt}};
    cubit().getAllCategories();
    EXPECT_TRUE(m_states.empty());  // nothing before the pause
    ASSERT_TRUE(waitForCategories());
    ASSERT_NE(last<CategoryLoadedState>(), nullptr);
    EXPECT_EQ(last<CategoryLoadedState>()->categories, repo().categoryNames);
    EXPECT_EQ(cubit().categoryImages(), repo().images);
    // Read at every visit of the home page: never on the window's thread.
    EXPECT_NE(repo().categoryThread, nullptr);
    EXPECT_NE(repo().categoryThread, QThread::currentThread());

    // Names and images are read separately. If only the images fail, the new names are still taken
    // and the images are emptied, not kept from before.
    repo().failImages = true;
    repo().categoryNames << QStringLiteral("Desserts");
    m_states.clear();
    cubit().getAllCategories();
    // waitForCategories() would return at once here, since the state is still the loaded one of
    // the first read. The cleared list shows when the new state has come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_states.empty(); }, 3000));
    EXPECT_EQ(cubit().categories().size(), 3);
    EXPECT_TRUE(cubit().categoryImages().isEmpty());

    repo().failNames = true;
    m_states.clear();
    cubit().getAllCategories();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_states.empty(); }, 3000));
    ASSERT_NE(last<CategoryErrorState>(), nullptr);
    EXPECT_EQ(last<CategoryErrorState>()->msg, ProductMsg::loadCategoriesFailed);
    // A failed read of the names reports an error but keeps the three names from the last good
    // one.
    EXPECT_EQ(cubit().categories().size(), 3);
}

TEST_F(ProductCubitTest, CategoryChangesReportAndReload) {
    repo().products = catalogue(5);
    repo().categoryNames = {QStringLiteral("Drinks")};

    cubit().saveCategory(QStringLiteral("Tea"), QStringLiteral("/img/tea.png"));
    settle();
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "CategorySuccess"}));
    EXPECT_EQ(std::get<CategorySuccessState>(m_states.back()).msg, ProductMsg::categoryAdded);
    EXPECT_TRUE(repo().pageRequests.empty());  // adding a category shows no new product

    m_states.clear();
    cubit().renameCategory(QStringLiteral("Tea"), QStringLiteral("Teas"), std::nullopt);
    settle();
    // Products carry their category's name, so a rename reloads the list, while adding a category
    // above did not.
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "CategorySuccess", "Loading", "Loaded"}));
    EXPECT_EQ(std::get<CategorySuccessState>(m_states[1]).msg, ProductMsg::categoryUpdated);

    m_states.clear();
    cubit().deleteCategory(QStringLiteral("Teas"));
    settle();
    EXPECT_EQ(std::get<CategorySuccessState>(m_states[1]).msg, ProductMsg::categoryDeleted);
    // One read for the rename and one for the delete; the added category caused none.
    EXPECT_EQ(requestedPages(), (std::vector<int>{0, 0}));
    ASSERT_TRUE(waitForCategories());
    EXPECT_TRUE(m_activities.isEmpty());  // category changes are not logged
}

TEST_F(ProductCubitTest, DeletingACategoryInUseOffersMoveOrForce) {
    // On a delete this kind of failure is taken to mean that the category still has products. The
    // state names the category, so the screen knows which one to ask about.
    repo().writeFailure = CacheFailure(QStringLiteral("has products"));
    cubit().deleteCategory(QStringLiteral("Juice"));
    settle();
    ASSERT_NE(last<CategoryErrorDeleteState>(), nullptr);
    EXPECT_EQ(last<CategoryErrorDeleteState>()->category, QStringLiteral("Juice"));
    EXPECT_EQ(last<CategoryErrorDeleteState>()->msg, ProductMsg::categoryInUse);

    // Another kind of failure, with the second argument set to true, ends in the plain category
    // error and offers no choice.
    repo().writeFailure = NetworkFailure(QStringLiteral("storage"));
    cubit().deleteCategory(QStringLiteral("Juice"), true);
    settle();
    ASSERT_NE(last<CategoryErrorState>(), nullptr);
    EXPECT_EQ(last<CategoryErrorState>()->msg, ProductMsg::deleteCategoryFailed);
    EXPECT_TRUE(repo().pageRequests.empty());
}

// --- activities and rights ----------------------------------------------------

TEST_F(ProductCubitTest, StockActivitiesReloadOthersDoNot) {
    repo().products = catalogue(5);
    // Kinds that change stock reload the list. Product changes do not, as the cubit already
    // reloads after its own save, add or delete and would read the page twice. An empty kind is
    // ignored.
    const struct {
        QString kind;
        bool reloads;
    } cases[] = {
        {QStringLiteral("sale"), true},
        {QStringLiteral("refund"), true},
        {QStringLiteral("restock"), true},
        {QStringLiteral("productQuantityUpdate"), true},
        {QStringLiteral("login"), false},
        {QStringLiteral("productAdd"), false},
        {QStringLiteral("productUpdate"), false},
        {QStringLiteral("productDelete"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        const auto before = repo().pageRequests.size();
        cubit().onActivities(c.kind);
        settle();  // the reload follows once the turn has ended
        // Exactly one read for a stock activity, not merely at least one.
        EXPECT_EQ(repo().pageRequests.size(), before + (c.reloads ? 1 : 0)) << c.kind.toStdString();
    }
    // A closed cubit no longer reacts, even to a kind that reloaded it above.
    cubit().close();
    const auto before = repo().pageRequests.size();
    cubit().onActivities(QStringLiteral("sale"));
    settle();
    EXPECT_EQ(repo().pageRequests.size(), before);
}

// After a sale the rows on show take the stored stock of what was sold; the
// pages already fetched stay, so the list does not jump back to its start.
TEST_F(ProductCubitTest, ASaleRefreshesTheSoldRowsOnShowWithoutFetchingPagesAgain) {
    repo().products = catalogue(120);
    cubit().getAllProducts();
    settle();
    cubit().loadMoreProducts();
    settle();
    ASSERT_EQ(cubit().products().size(), 100);
    const auto fetched = repo().pageRequests.size();
    m_states.clear();

    // Changes the stock behind the cubit's back, as a sale does in the store. Row 1 is on the
    // first page and row 70 on the second, so both fetched pages have to be refreshed.
    repo().products[1].quantity = 0;
    repo().products[70].quantity = 2;
    // As checkout sends them: the sale's notice, then the lists are told.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-260100001"));
    cubit().productsSold();
    ASSERT_TRUE(BackgroundWork::settle());

    EXPECT_EQ(repo().pageRequests.size(), fetched);
    // The fake returns all 120 products as sold, but only the 100 rows on show are updated and
    // none are added.
    EXPECT_EQ(cubit().products().size(), 100);
    EXPECT_EQ(cubit().products().at(1).quantity, 0);
    EXPECT_EQ(cubit().products().at(70).quantity, 2);
    // One new state and no Loading, so the list does not blink or lose its place.
    EXPECT_EQ(stateNames(), std::vector<std::string>{"Loaded"});

    // Under an availability filter the stock decides which rows the pages
    // hold, so a sale reloads them.
    cubit().filterByAvailability(ProductFilter::kAvailable);
    settle();
    const auto filtered = repo().pageRequests.size();
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-260100002"));
    settle();
    EXPECT_EQ(repo().pageRequests.size(), filtered + 1);
    // The reload starts again from the first page, since rows may have moved in or out of the
    // filter.
    EXPECT_EQ(repo().pageRequests.back().page, 0);
}

TEST_F(ProductCubitTest, RefusedCatalogueChangesTouchNothing) {
    repo().products = catalogue(3);
    cubit().getAllProducts();
    settle();
    const auto fetched = repo().pageRequests.size();

    const struct {
        const char* name;
        std::function<void()> run;
        std::string state;
    } cases[] = {
        {"save", [&] { cubit().saveProduct(cubit().products().first()); }, "Error"},
        {"add", [&] { cubit().addProduct(makeProduct(QStringLiteral("X"), QStringLiteral("X"))); }, "Error"},
        {"delete", [&] { cubit().deleteProduct(QStringLiteral("B000")); }, "Error"},
        {"import", [&] { cubit().importDemoData(); }, "Error"},
        {"add category", [&] { cubit().saveCategory(QStringLiteral("Tea"), std::nullopt); }, "CategoryError"},
        {"rename category",
         [&] { cubit().renameCategory(QStringLiteral("Drinks"), QStringLiteral("X"), std::nullopt); }, "CategoryError"},
        {"delete category", [&] { cubit().deleteCategory(QStringLiteral("Drinks"), true); }, "CategoryError"},
    };
    // The first round has a check that says no, the second has no check at all. The order matters,
    // because the check is removed and not set again.
    for (const bool checkSet : {true, false}) {
        m_mayManage = false;
        if (!checkSet) cubit().setCatalogueManagerCheck(nullptr);  // not wired: refuse as well
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (checkSet ? "" : " (no check)"));
            m_states.clear();
            c.run();
            settle();
            // The error comes alone: the right is checked before Loading is emitted and before the
            // store is asked.
            EXPECT_EQ(stateNames(), std::vector<std::string>{c.state});
        }
    }
    EXPECT_EQ(repo().writes, 0);
    EXPECT_TRUE(m_activities.isEmpty());
    EXPECT_EQ(repo().pageRequests.size(), fetched);
    // The shown list survives the refusals, which also lets the "save" case take its first product
    // in both rounds.
    EXPECT_EQ(cubit().products().size(), 3);
    // Reading stays open to everyone.
    EXPECT_EQ(cubit().checkProductExists(QStringLiteral("taken")), true);
    EXPECT_EQ(cubit().checkProductExists(QStringLiteral("free")), false);
}

}  // namespace
