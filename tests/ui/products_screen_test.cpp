// The catalogue page as managers and cashiers use it: over a real database,
// with the catalogue's state holder doing the reads and writes.
#include "core/platform/ui/recording_file_dialogs.h"
#include "app/setup.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/locale/localization.h"
#include "core/state/background_reload.h"
#include "core/theme/app_theme.h"
#include "core/theme/font_loader.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/category_tabs.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/subtle_switcher.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_cubit.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/screen/category_dialogs.h"
#include "features/products/ui/screen/drop_down_filter.h"
#include "features/products/ui/screen/products_filter_section.h"
#include "features/products/ui/screen/products_grid_view.h"
#include "app/ui/products_page.h"
#include "features/products/ui/screen/products_screen.h"
#include "features/products/ui/screen/products_table_view.h"
#include "core/ui/components/confirm_dialog.h"
#include "core/ui/components/prompt.h"
#include "shared/business_day/session_manager.h"
#include "support/scoped_home.h"
#include "support/app_services_access.h"
#include "support/session_manager_test_access.h"
#include "support/store_teardown.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// The real catalogue, with the search text of every page read recorded.
class RecordingRepository final : public ProductRepositoryInt {
public:
    // The inner repository works over the global store, so init() installs the persistence manager
    // of the running test before it builds this object.
    explicit RecordingRepository(DemoDataLocations demo) : m_inner(globalStoreAccess(), std::move(demo)) {}

    // Pages are read on a worker: the record is kept under a lock.
    QStringList searches() const {
        // The returned copy is made before the lock is let go, so a caller gets a list that a
        // worker can no longer change.
        const QMutexLocker lock(&m_lock);
        return m_searches;
    }
    // Lets a test forget the reads made while the page opened, so that what follows can be
    // compared as an exact list.
    void clearSearches() {
        const QMutexLocker lock(&m_lock);
        m_searches.clear();
    }

    Result<QList<Product>> getAllProduct() override { return m_inner.getAllProduct(); }
    Result<QList<Product>> getActiveProducts(const QStringList& barcodes) override {
        return m_inner.getActiveProducts(barcodes);
    }
    Result<QList<Product>> getProductsSoldIn(const QStringList& saleIds) override {
        return m_inner.getProductsSoldIn(saleIds);
    }
    Result<QList<Product>> getProductsPaginated(const QString& availability, const QString& category, int page,
                                                int pageSize, const QString& search,
                                                SearchMatch match = SearchMatch::wildcards) override {
        // Only the first page counts as a search: later pages repeat the same text while the list
        // is scrolled. The lock covers the append alone and is released before the slow read, so
        // searches() does not wait for the database.
        if (page == 0) {
            const QMutexLocker lock(&m_lock);
            m_searches << search;
        }
        return m_inner.getProductsPaginated(availability, category, page, pageSize, search, match);
    }
    Result<QStringList> getProductCategories() override { return m_inner.getProductCategories(); }
    Result<ProductSaveKind> saveProduct(const Product& product) override { return m_inner.saveProduct(product); }
    Result<void> addProduct(const Product& product) override { return m_inner.addProduct(product); }
    Result<int> addStock(const QString& barcode, qint64 units) override { return m_inner.addStock(barcode, units); }
    Result<void> deleteProduct(const QString& barcode) override { return m_inner.deleteProduct(barcode); }
    Result<bool> productExists(const QString& barcode) override { return m_inner.productExists(barcode); }
    Result<QStringList> getAllCategory() override { return m_inner.getAllCategory(); }
    Result<CategoryImages> getCategoryImages() override { return m_inner.getCategoryImages(); }
    Result<void> saveCategory(const QString& name, const std::optional<QString>& image) override {
        return m_inner.saveCategory(name, image);
    }
    Result<void> renameCategory(const QString& from, const QString& to, const std::optional<QString>& image) override {
        // Counted before the call is passed on, so an attempt that the store refuses counts too. A
        // count that stays at 0 therefore shows that the request did not reach the repository.
        ++renames;
        return m_inner.renameCategory(from, to, image);
    }
    Result<void> deleteCategory(const QString& category, bool force, const std::optional<QString>& target) override {
        return m_inner.deleteCategory(category, force, target);
    }
    Result<int> importDemoData() override { return m_inner.importDemoData(); }

    int renames = 0;

private:
    ProductRepositoryImp m_inner;
    // Mutable because searches() is const and still has to lock it.
    mutable QMutex m_lock;
    QStringList m_searches;
};

// Collects the message of each toast found below a top-level window, whether or not it is still
// visible. Older toasts may be among them, so tests ask whether a text is contained and do not
// compare the whole list.
QStringList toastTexts() {
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (MotionToast* toast : top->findChildren<MotionToast*>()) texts << toast->message();
    return texts;
}

// Polls for a visible top-level dialog of type T, at 20 ms steps for up to 10 s, which is 500
// rounds. The wait runs the event loop, so a dialog opened by a timer or a finished read can
// appear. It returns null on timeout, hence the QVERIFY at most callers. The dialog is not owned
// by the caller.
template <typename T>
T* openDialog() {
    for (int waited = 0; waited < 10000; waited += 20) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return d;
        QTest::qWait(20);
    }
    return nullptr;
}

// Looks once and does not wait, so a dialog that is just about to open would be missed. Callers
// either pause with qWait first, to show that nothing opens, or wrap it in QTRY_VERIFY, to wait
// for one to close. A hidden dialog counts as closed.
template <typename T>
bool noDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return false;
    return true;
}

// Rejects whatever is open, as if the user had cancelled, and then runs the pending events so that
// handlers of the closed dialogs finish while the page and its state holder still exist.
void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
    QApplication::processEvents();
}

}  // namespace

// One object runs all the tests, while init() and cleanup() give each of them a new store, state
// holder and page. The members are declared in order of dependence: the page uses the state
// holder, which owns the repository, which reads files below the temporary folder. Destruction
// runs the other way round.
class ProductsScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedHome> m_home;
    // Holds the database folder and the documents folder of the demo data, so it has to outlive
    // the store that has files open in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProductCubit> m_cubit;
    // Not owned: the state holder took the repository over, so this pointer is good only between
    // init() and the reset of m_cubit in cleanup().
    RecordingRepository* m_repo = nullptr;
    std::unique_ptr<ProductsScreen> m_screen;
    // The role that both the page and the state holder ask for through their callbacks. They share
    // this one flag, so they cannot disagree about who is signed in.
    bool m_manager = true;
    // One entry for each time the page asked for the product form. An entry with a value is the
    // product to edit.
    QList<std::optional<Product>> m_productDialogs;
    int m_categoryDialogs = 0;

    // Statements run here go straight to the store, past the repository and the state holder.
    // Tests that change rows under an open page and want them listed ask for a new read with
    // getAllProducts().
    SqliteConnection& db() { return globalSqliteManager().database(); }

    void addCategory(const QString& name) {
        // The id is the same text as the name, which is why products can be tied to a category by
        // its name and why later checks compare category_id with names.
        db().execute(QStringLiteral("INSERT INTO categories (id, name) VALUES (?, ?)"), {name, name});
    }
    void addProduct(const QString& barcode, const QString& name, const QString& category, int stock, int minStock = 5,
                    double price = 10) {
        // The barcode doubles as the id, so a row can be looked up by the barcode that the page
        // shows. With the default minimum of 5, a stock of 40 is above the minimum, 4 is below it
        // and 0 is sold out. The creation time is the same for all rows and cannot tell them
        // apart.
        db().execute(QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, stock, min_stock, "
                                    "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, '2026-12-01T09:00:00.000')"),
                     {barcode, name, barcode, category, price, stock, minStock});
    }
    // Reads any single whole number, not only a COUNT: the import test fetches the stock of one
    // product through it.
    int count(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toInt(); }

    // Three products in Drinks, one in Desserts and none in Empty Shelf, with one sold out and one
    // below its minimum. Many expected numbers rest on this: 4 in all, 2 names with "Jui", 1 out
    // of stock, 3 moved with Drinks, 1 left after a forced delete. A row added here changes them.
    void seedCafe() {
        addCategory(QStringLiteral("Drinks"));
        addCategory(QStringLiteral("Desserts"));
        addCategory(QStringLiteral("Empty Shelf"));
        addProduct(QStringLiteral("1001"), QStringLiteral("Orange Juice"), QStringLiteral("Drinks"), 40);
        addProduct(QStringLiteral("1002"), QStringLiteral("Lemon Mint"), QStringLiteral("Drinks"), 4);
        addProduct(QStringLiteral("1003"), QStringLiteral("Strawberry Juice"), QStringLiteral("Drinks"), 0);
        addProduct(QStringLiteral("2001"), QStringLiteral("Kunafa"), QStringLiteral("Desserts"), 12);
    }

    // Builds and shows a page with the given role. The product and category forms are replaced by
    // recorders, so a test sees that a form was asked for without having to close one. The new
    // page is built before the old one is destroyed, and references from an earlier call are dead
    // after that.
    ProductsScreen& open(bool manager = true, int width = 1366) {
        m_manager = manager;
        ProductsScreen::Dependencies deps;
        deps.cubit = m_cubit.get();
        // Passed as a function and not as a value: the page gets the role as it stands at the
        // moment it asks.
        deps.isManager = [this] { return m_manager; };
        deps.openProductDialog = [this](QWidget*, const QStringList&, const std::optional<Product>& product) {
            m_productDialogs << product;
        };
        deps.openCategoryDialog = [this](QWidget*) { ++m_categoryDialogs; };
        m_screen = std::make_unique<ProductsScreen>(std::move(deps));
        m_screen->resize(width, 800);
        m_screen->show();
        return *m_screen;
    }

    // The page once its categories have arrived.
    ProductsScreen& openLoaded(bool manager = true, int width = 1366) {
        ProductsScreen& screen = open(manager, width);
        // The macro returns without a value when it fails, which a function returning a reference
        // does not allow, so it sits in a lambda. A timeout is still recorded as a failure, but it
        // leaves only the lambda, and the caller goes on with the page.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!screen.categoryList().isEmpty(), 10000); }();
        return screen;
    }

    // Sets the texts and the theme together, since the theme is chosen by language too. Both
    // belong to the application and not to the page, so they stay in force until the next call.
    static void setLanguage(const QString& code) {
        Localization::instance().setLanguageCode(code);
        ThemeApplier::apply(AppTheme::themeForLocale(code));
    }

private slots:
    // Runs once, before the first init(). Test mode makes the standard locations point to separate
    // test folders, so that the settings and data of the person running the tests are left alone.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        FontLoader::ensureLoaded();
    }

    // Builds the surroundings from the bottom up: home folder, temporary folder, initialised
    // store, repository, state holder. The store has to be made global before the repository is
    // built, because the repository gets at it through the global access. No page is opened yet,
    // so a test can seed rows first.
    void init() {
        setLanguage(QStringLiteral("en"));
        m_home = std::make_unique<ScopedHome>();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = QDir(m_dir->path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        auto repo = std::make_unique<RecordingRepository>(
            DemoDataLocations{QString(), QDir(m_dir->path()).filePath(QStringLiteral("documents"))});
        // Taken before the move below, after which the local pointer is empty.
        m_repo = repo.get();
        m_cubit = std::make_unique<ProductCubit>(std::move(repo));
        // The state holder checks the role on its own, apart from the page. It gets the same flag,
        // so that a change made by open() reaches both.
        m_cubit->setCatalogueManagerCheck([this] { return m_manager; });
        // The test object lives on from one test to the next, so what the last one recorded has to
        // be dropped.
        m_productDialogs.clear();
        m_categoryDialogs = 0;
    }

    // Runs after a failed test too, which may have left dialogs open or the language switched.
    // Things go in reverse order of use: dialogs, the page with its plain pointer to the state
    // holder, the state holder with the repository, the store, and only then the folder that holds
    // the files of the store.
    void cleanup() {
        closeDialogs();
        m_screen.reset();
        m_cubit.reset();
        dropTestStore();
        m_dir.reset();
        m_home.reset();
        setLanguage(QStringLiteral("en"));
    }

    // --- Opening, roles --------------------------------------------------

    void openingStartsFromTheWholeCatalogue() {
        seedCafe();
        // Filters and search left behind by an earlier visit.
        m_cubit->filterByCategory(QStringLiteral("Desserts"));
        // Category and search together would leave only Kunafa on the list. The 4 products
        // expected further down therefore show that opening dropped both.
        m_cubit->searchProducts(QStringLiteral("Kun"));
        ProductsScreen& screen = open();
        // The tabs come with the categories, after the state holder's pause: not yet at
        // opening (asked here, since a slow run may reach the pause while the list fills).
        QVERIFY(!screen.filterSection()->tabs()->isVisible());
        // Asked without waiting: the filters have to be back at their defaults as soon as the page
        // is open, and not only when the list arrives.
        QCOMPARE(m_cubit->selectedCategory(), ProductFilter::kAll);
        QCOMPARE(m_cubit->searchQuery(), QString());
        QTRY_COMPARE(screen.productList().size(), 4);
        QCOMPARE(screen.chosenCategory(), std::optional<QString>(ProductFilter::kAll));
        QCOMPARE(screen.filterSection()->countBadge()->text(), QStringLiteral("4"));
        QTRY_VERIFY_WITH_TIMEOUT(screen.filterSection()->tabs()->isVisible(), 10000);
        QStringList tabs;
        for (CategoryChip* chip : screen.filterSection()->tabs()->chips()) tabs << chip->name();
        // "All" comes first and the rest follow in the order they were added; by alphabet,
        // Desserts would stand before Drinks. A category without products gets its tab as well.
        QCOMPARE(tabs, (QStringList{"All", "Drinks", "Desserts", "Empty Shelf"}));
        QCOMPARE(screen.filterSection()->categoryFilter()->entries(), tabs);
        QCOMPARE(screen.filterSection()->categoryFilter()->currentValue(), std::optional<QString>("All"));
    }

    void managerAndCashierControls_data() {
        QTest::addColumn<bool>("manager");
        QTest::newRow("manager") << true;
        QTest::newRow("cashier") << false;
    }
    // Walks through the controls that differ by role. The expected value is often the role flag
    // itself, so the same line demands the control for a manager and its absence for a cashier.
    void managerAndCashierControls() {
        QFETCH(bool, manager);
        seedCafe();
        ProductsScreen& screen = openLoaded(manager);
        ProductsFilterSection* header = screen.filterSection();
        QCOMPARE(header->addProductButton() != nullptr, manager);
        QCOMPARE(header->addCategoryButton() != nullptr, manager);
        // Deletable category entries, never the current one or "All".
        DropDownFilter* categories = header->categoryFilter();
        QCOMPARE(categories->showsDeleteButton(QStringLiteral("Drinks")), manager);
        QVERIFY(!categories->showsDeleteButton(QStringLiteral("All")));
        QVERIFY(!header->availabilityFilter()->showsDeleteButton(QStringLiteral("Low")));

        ProductListView* grid = screen.listView();
        QVERIFY(qobject_cast<ProductsGridView*>(grid));
        QCOMPARE(grid->showsActions(), manager);
        // An empty rectangle leaves no area to click, so for a cashier the button is absent and
        // not merely unpainted.
        QCOMPARE(grid->actionRect(0, ProductListView::Action::remove).isEmpty(), !manager);
        // The table is a different object from the grid, so listView() has to be asked again after
        // the mode changes.
        screen.onViewMode(true);
        auto* table = qobject_cast<ProductsTableView*>(screen.listView());
        QVERIFY(table);
        QCOMPARE(table->headings().contains(QStringLiteral("Actions")), manager);
        // Six headings describe the product, and managers get "Actions" as the seventh.
        QCOMPARE(table->headings().size(), manager ? 7 : 6);

        // A double tap on a tab asks for a new name only for managers.
        CategoryChip* drinks = header->tabs()->chip(QStringLiteral("Drinks"));
        QTest::mouseDClick(drinks, Qt::LeftButton);
        if (manager) {
            // The dialog is left open here; cleanup() closes it.
            RenameCategoryDialog* dialog = openDialog<RenameCategoryDialog>();
            QVERIFY(dialog);
            QCOMPARE(dialog->nameField()->text(), QStringLiteral("Drinks"));
        } else {
            // Gives a dialog that should not come the time to appear, since noDialog() looks only
            // once.
            QTest::qWait(100);
            QVERIFY(noDialog<RenameCategoryDialog>());
        }
        // Cashiers cannot get at the forms through the handlers either.
        screen.showAddEditDialog();
        screen.showAddCategoryDialog();
        // The handlers were called directly, past the buttons a cashier does not have. Each form
        // is asked for exactly once by a manager, and not at all by a cashier.
        QCOMPARE(m_productDialogs.size(), manager ? 1 : 0);
        QCOMPARE(m_categoryDialogs, manager ? 1 : 0);
    }

    // Opens two pages in turn over the same empty store. The second open() destroys the first page
    // together with its empty state, so the pointer is fetched anew before it is used again.
    void emptyStateByRole() {
        // Nothing in the catalogue yet.
        ProductsScreen& cashierPage = open(false);
        EmptyState* empty = cashierPage.emptyState();
        QVERIFY(empty);
        QCOMPARE(empty->titleText(), QStringLiteral("No products available"));
        QCOMPARE(empty->subtitleText(), QStringLiteral("Add new products to view them here"));
        QVERIFY(!empty->actionButton());

        ProductsScreen& page = open(true);
        empty = page.emptyState();
        QVERIFY(empty && empty->actionButton());
        QVERIFY(empty->subtitleText().startsWith(QStringLiteral("You need to add Product categories")));
        QCOMPARE(empty->actionButton()->label(), QStringLiteral("Import Demo Data"));
        QVERIFY2(empty->actionButton()->iconFollowsReadingDirection(), "its arrow points left in Arabic");
        QTest::mouseClick(empty->actionButton(), Qt::LeftButton, {}, empty->actionButton()->rect().center());
        // The import fills the store in the background and the page follows, so the wait is longer
        // than elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(!page.productList().isEmpty(), 20000);
        QVERIFY(page.listView());
        QVERIFY(toastTexts().contains(QStringLiteral("The missing sample products were added")));
        // Counted in the store, because the page lists only the first 50 products until someone
        // scrolls.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM products")) > 50);
    }

    // A search that finds nothing shows the import button over a store full
    // of products: it asks first, and adds only what is missing; every
    // product the store holds keeps its stock.
    void importingOverASearchThatFoundNothingAsksAndKeepsEveryStock() {
        // Answers the questions the page would put to the user and records them. It is in place
        // before the first click, so that a question asked of an empty store would be noticed.
        PromptScript prompts;
        ProductsScreen& page = open(true);
        // Looks the button up at each click, because the empty state goes and comes back as the
        // list fills and empties. The text typed in the search field brings it back later in this
        // test.
        const auto clickImport = [&] {
            QTRY_VERIFY(page.emptyState() && page.emptyState()->actionButton());
            GradientIconButton* button = page.emptyState()->actionButton();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        };
        clickImport();  // an empty store: nothing to ask about
        QTRY_VERIFY_WITH_TIMEOUT(!page.productList().isEmpty(), 20000);
        QVERIFY(prompts.asked().isEmpty());
        // Taken from the store and not written as a number, so the test holds when samples are
        // added or removed.
        const int sampleCount = count(QStringLiteral("SELECT COUNT(*) FROM products"));
        // Sold down since; one sample product deleted.
        db().execute(QStringLiteral("UPDATE products SET stock = 46"));
        // Remembered before it is deleted, so that the end of the test can look at this very row
        // once it has been added again.
        const QString gone = db().scalar(QStringLiteral("SELECT id FROM products ORDER BY rowid LIMIT 1")).toString();
        db().execute(QStringLiteral("DELETE FROM products WHERE id = ?"), {gone});

        // No sample product matches this text, so the page shows its empty state although the
        // store is nearly full.
        QTest::keyClicks(page.filterSection()->searchField(), QStringLiteral("zzq"));
        // The answer has to be ready before the click that brings the question up. This one
        // declines, so the count must stay one short of the full set.
        prompts.answerNext(false);
        clickImport();
        QTRY_COMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, Prompt::Kind::question);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products")), sampleCount - 1);

        prompts.answerNext(true);
        clickImport();
        QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products")), sampleCount);
        // After the import only the product added again has a stock other than 46, namely the 50
        // it comes with. An import that wrote over existing rows would give more than one such
        // row, and the stock of the others would be lost.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE stock <> 46")), 1);
        QCOMPARE(count(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {gone}), 50);
    }

    // --- Search and filters ------------------------------------------------

    void searchRunsOnEachEditAndOnceMoreAfterThePause() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        // The opening read pages of its own with an empty search, which would spoil the exact
        // comparison below.
        m_repo->clearSearches();
        QLineEdit* field = screen.filterSection()->searchField();
        // Every edit asks; keys faster than a read are read as the newest text.
        QTest::keyClicks(field, QStringLiteral("Jui"));
        // The text reaches the state holder with the key press itself, with no wait; only the read
        // behind it takes time.
        QCOMPARE(m_cubit->searchQuery(), QStringLiteral("Jui"));
        QVERIFY(screen.searchTimer()->isActive());
        QTRY_COMPARE(screen.productList().size(), 2);
        // The first entry is the read started by the typing, the second the one after the pause.
        // "J" and "Ju" do not appear, because newer text overtook them before they were read. An
        // extra read for either of them would make the lists differ.
        QTRY_COMPARE_WITH_TIMEOUT(m_repo->searches(), (QStringList{"Jui", "Jui"}), 5000);

        // Nothing found: the empty state; clearing the field: everything again.
        QTest::keyClicks(field, QStringLiteral("zz"));
        QTRY_VERIFY(screen.emptyState());
        // Selecting all first makes the clearing a single edit from "Juizz" to an empty field.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(m_cubit->searchQuery(), QString());
        QTRY_COMPARE(screen.productList().size(), 4);
    }

    // The state holder has the new filter as soon as a value is chosen, so that is compared at
    // once, while the list comes from a read and has to be waited for.
    void filtersReachTheStateHolder() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        ProductsFilterSection* header = screen.filterSection();

        // The choice is made by the label on show, while the state holder keeps a constant of its
        // own that does not depend on the language.
        header->availabilityFilter()->choose(QStringLiteral("Out of Stock"));
        QCOMPARE(m_cubit->selectedAvailability(), ProductFilter::kOut);
        QTRY_COMPARE(screen.productList().size(), 1);
        // Only the product with a stock of 0 is out. Lemon Mint, with 4 left and a minimum of 5,
        // is not.
        QCOMPARE(screen.productList().first().barcode, QStringLiteral("1003"));
        header->availabilityFilter()->choose(QStringLiteral("Low"));
        QCOMPARE(m_cubit->selectedAvailability(), ProductFilter::kLow);
        header->availabilityFilter()->choose(QStringLiteral("All"));
        QCOMPARE(m_cubit->selectedAvailability(), ProductFilter::kAll);

        // A tab, then the dropdown: both set the filter, and both show it.
        QTest::mouseClick(header->tabs()->chip(QStringLiteral("Desserts")), Qt::LeftButton);
        QCOMPARE(m_cubit->selectedCategory(), QStringLiteral("Desserts"));
        QTRY_COMPARE(screen.productList().size(), 1);
        QCOMPARE(header->categoryFilter()->currentValue(), std::optional<QString>("Desserts"));
        QVERIFY(header->tabs()->chip(QStringLiteral("Desserts"))->isSelected());
        // Chosen in the dropdown, and the tab has to follow; just before, a tab was clicked and
        // the dropdown had to follow.
        header->categoryFilter()->choose(QStringLiteral("All"));
        QCOMPARE(m_cubit->selectedCategory(), ProductFilter::kAll);
        QVERIFY(header->tabs()->chip(QStringLiteral("All"))->isSelected());
        QTRY_COMPARE(screen.productList().size(), 4);

        // A filter that finds nothing keeps its value on show.
        header->categoryFilter()->choose(QStringLiteral("Empty Shelf"));
        QTRY_VERIFY(screen.emptyState());
        QCOMPARE(screen.chosenCategory(), std::optional<QString>("Empty Shelf"));
        QCOMPARE(header->categoryFilter()->currentValue(), std::optional<QString>("Empty Shelf"));
    }

    // In English the entry for the whole catalogue and a category of that name are the same text.
    // The page takes it for the whole catalogue, so choosing it sets no category filter and
    // renaming it opens no dialog.
    void englishCategoryNamedAllIsTakenForAll() {
        addCategory(QStringLiteral("All"));
        addProduct(QStringLiteral("1"), QStringLiteral("Tea"), QStringLiteral("All"), 3);
        ProductsScreen& screen = openLoaded();
        screen.onCategoryChosen(QStringLiteral("All"));
        QCOMPARE(m_cubit->selectedCategory(), ProductFilter::kAll);
        screen.onRenameCategory(QStringLiteral("All"));
        QTest::qWait(50);
        QVERIFY(noDialog<RenameCategoryDialog>());
    }

    // --- Views ---------------------------------------------------------------

    void gridAndTableShowTheSameList() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        QToolButton* gridButton = screen.filterSection()->gridButton();
        QToolButton* tableButton = screen.filterSection()->tableButton();
        QCOMPARE(gridButton->toolTip(), QStringLiteral("Grid View"));
        QCOMPARE(tableButton->toolTip(), QStringLiteral("Table View"));
        QCOMPARE(gridButton->property("activeColor").value<QColor>(), QColor(0x0E, 0x4D, 0x3A));
        // The second half of the key follows the table mode, so it turns to "4_true" below and the
        // switcher sees a different view to change to.
        QCOMPARE(screen.viewSwitcher()->currentKey(), QStringLiteral("4_false"));

        QTest::mouseClick(tableButton, Qt::LeftButton);
        QVERIFY(screen.tableMode());
        QCOMPARE(screen.viewSwitcher()->currentKey(), QStringLiteral("4_true"));
        auto* table = qobject_cast<ProductsTableView*>(screen.listView());
        QVERIFY(table);
        QCOMPARE(table->headings(),
                 (QStringList{"Product Name", "Barcode", "Category", "Price", "Quantity", "Status", "Actions"}));
        QCOMPARE(tableButton->property("activeColor").value<QColor>(), QColor(0x0E, 0x4D, 0x3A));
        // The two buttons trade colours: the one in use gets the green that the grid button had at
        // first, the other one turns grey.
        QCOMPARE(gridButton->property("activeColor").value<QColor>(), QColor(0x77, 0x77, 0x77));
        QCOMPARE(table->inputs().products.size(), screen.productList().size());
        // Pressed again for the mode in use: the same view stays.
        QTest::mouseClick(tableButton, Qt::LeftButton);
        // Compares the pointers: the view must be the same object, not a new one with the same
        // content. The cast is there because QCOMPARE wants both sides to be of one type.
        QCOMPARE(screen.listView(), static_cast<ProductListView*>(table));

        // Products without a picture file show the fallback.
        db().execute(QStringLiteral("UPDATE products SET image_path = '/no/such/file.png' WHERE id = '1001'"));
        m_cubit->getAllProducts();
        QVERIFY(!screen.listView()->showsPicture(0));
    }

    void scrollingNearTheEndLoadsTheNextPage() {
        // The numbers are padded to three digits, so sorting by text gives the order of the
        // numbers: "Item 009" comes before "Item 010". With 120 products there are two full pages
        // of 50 and a last one of 20.
        for (int i = 0; i < 120; ++i)
            addProduct(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Bulk"), 10);
        ProductsScreen& screen = openLoaded();
        QCOMPARE(screen.productList().size(), 50);
        // Both modes run on the same page, so the table starts from the 100 products that the grid
        // has loaded.
        for (bool table : {false, true}) {
            screen.onViewMode(table);
            ProductListView* view = screen.listView();
            QScrollBar* bar = view->verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            const int before = static_cast<int>(screen.productList().size());
            // 80 % of the way down, short of the point where the next page is asked for. The
            // events are run afterwards, so that a load started too early would have its chance to
            // show.
            bar->setValue(bar->maximum() * 8 / 10);
            QApplication::processEvents();
            QCOMPARE(screen.productList().size(), before);  // not yet at 90 %
            bar->setValue(bar->maximum());
            // The grid goes from 50 to 100, and the table from 100 to 120, where the last page has
            // only 20.
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(screen.productList().size()), before + (table ? 20 : 50), 5000);
            QCOMPARE(screen.filterSection()->countBadge()->text(), QString::number(screen.productList().size()));
            // The shared position survives the rebuild of the view.
            QVERIFY(screen.listView()->verticalScrollBar()->value() > 0);
        }
        QVERIFY(!m_cubit->hasMore());
    }

    // The spinner row is there only while a page is being fetched, and is gone by the time a wait
    // for the result ends. It is therefore looked for from within the state holder's own signal.
    void loadingRowWhileTheNextPageIsFetched() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        // Seen from inside the state holder's fetch: the spinner row is there.
        bool spinnerDuringFetch = false;
        QMetaObject::Connection watch = connect(m_cubit.get(), &ProductCubit::stateChanged, this, [&] {
            if (m_cubit->isLoadingMore() && screen.listView()) spinnerDuringFetch = screen.listView()->showsSpinner();
        });
        // A full first page so the state holder asks for another.
        for (int i = 0; i < 60; ++i)
            addProduct(QStringLiteral("Q%1").arg(i), QStringLiteral("Zed %1").arg(i), QStringLiteral("Drinks"), 9);
        m_cubit->getAllProducts();
        // With the four seeded products the store now holds 64, more than one page. The wait makes
        // sure the new first page has arrived, since loading more needs a page to follow.
        QTRY_VERIFY(m_cubit->hasMore() && m_cubit->products().size() == ProductCubit::kPageSize);
        m_cubit->loadMoreProducts();
        QTRY_VERIFY(!m_cubit->isLoadingMore());
        // The lambda writes to a local variable of this test, so it must not be called once the
        // test is over.
        disconnect(watch);
        QVERIFY(spinnerDuringFetch);
        QVERIFY(!screen.listView()->showsSpinner());
    }

    // --- Deleting a product ----------------------------------------------------

    void deletingAProductAsksFirst() {
        // Goes through the question twice, first declining and then agreeing, so that the row is
        // shown to survive a cancelled deletion.
        seedCafe();
        ProductsScreen& screen = openLoaded();
        ProductListView* view = screen.listView();
        // The buttons are areas of the list and not widgets of their own, so a click has to be
        // sent to the viewport at this place. The rectangle is used again for the second click:
        // cancelling leaves the rows as they were.
        const QRect button = view->actionRect(0, ProductListView::Action::remove);
        // Kept as a copy, because the row it is read from is gone from the list at the end.
        const QString barcode = screen.productList().first().barcode;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
        ConfirmDialog* question = openDialog<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->titleText(), QStringLiteral("Delete Product"));
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id = ?"), {barcode}), 1);
        QCOMPARE(screen.productList().size(), 4);

        // Row 0 is still the same product after the cancelled question, so the click hits the same
        // button.
        QTest::mouseClick(screen.listView()->viewport(), Qt::LeftButton, {}, button.center());
        question = openDialog<ConfirmDialog>();
        QVERIFY(question);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen.productList().size(), 3, 5000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id = ?"), {barcode}), 0);
        QVERIFY(toastTexts().contains(QStringLiteral("Product deleted successfully")));
    }

    // Uses the second row, so that a page which handed over the first product whatever was clicked
    // would fail.
    void editOpensTheFormWithTheProduct() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        screen.onViewMode(true);
        ProductListView* view = screen.listView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->actionRect(1, ProductListView::Action::edit).center());
        QTRY_COMPARE(m_productDialogs.size(), 1);
        QVERIFY(m_productDialogs.first().has_value());
        QCOMPARE(m_productDialogs.first()->barcode, screen.productList().at(1).barcode);
    }

    // --- Categories ------------------------------------------------------------

    void deletingAnEmptyCategoryAfterConfirmation() {
        seedCafe();
        ProductsScreen& screen = openLoaded();
        DropDownFilter* filter = screen.filterSection()->categoryFilter();
        // Called on the dropdown itself, without opening its popup and finding the entry first.
        filter->showDeleteCategoryConfirmation(QStringLiteral("Empty Shelf"));
        ConfirmDialog* question = openDialog<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->titleText(), QStringLiteral("Confirm Delete Category"));
        QCOMPARE(question->confirmButton()->text(), QStringLiteral("DELETE"));
        QCOMPARE(question->cancelButton()->text(), QStringLiteral("CANCEL"));
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), 3);

        filter->showDeleteCategoryConfirmation(QStringLiteral("Empty Shelf"));
        question = openDialog<ConfirmDialog>();
        QVERIFY(question);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        // The store drops the row before the page shows it, because the list of categories has to
        // be read again; the count in the store is checked after that.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.categoryList().contains(QStringLiteral("Empty Shelf")), 10000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), 2);
        QVERIFY(toastTexts().contains(QStringLiteral("Category deleted successfully")));
    }

    void categoryInUseOffersMoveOrForceDelete_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("move") << QStringLiteral("move");
        QTest::newRow("force") << QStringLiteral("force");
        QTest::newRow("cancel") << QStringLiteral("cancel");
    }
    // Asks for a plain deletion of a category with three products, which is refused and leads to
    // the dialog. One of its buttons is then pressed for each data row, and the outcome is read
    // from the store.
    void categoryInUseOffersMoveOrForceDelete() {
        QFETCH(QString, choice);
        seedCafe();
        openLoaded();
        m_cubit->deleteCategory(QStringLiteral("Drinks"));
        QVERIFY(toastTexts().contains(QStringLiteral("Cannot delete category: it contains products")));
        CategoryActionDialog* dialog = openDialog<CategoryActionDialog>();
        QVERIFY(dialog);
        // The first other category is the target to begin with.
        QCOMPARE(dialog->targetFilter()->entries(), (QStringList{"Desserts", "Empty Shelf"}));
        QCOMPARE(dialog->chosenTarget(), QStringLiteral("Desserts"));
        // Moves the target away from the preselected one. The check for products in Empty Shelf
        // then proves that the choice is used and not the default.
        dialog->targetFilter()->choose(QStringLiteral("Empty Shelf"));
        QCOMPARE(dialog->chosenTarget(), QStringLiteral("Empty Shelf"));

        QPushButton* button = choice == QLatin1String("move")    ? dialog->moveButton()
                              : choice == QLatin1String("force") ? dialog->forceDeleteButton()
                                                                 : dialog->cancelButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(noDialog<CategoryActionDialog>());
        const int drinksRows = count(QStringLiteral("SELECT COUNT(*) FROM categories WHERE name = 'Drinks'"));
        const int moved = count(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = 'Empty Shelf'"));
        const int total = count(QStringLiteral("SELECT COUNT(*) FROM products"));
        if (choice == QLatin1String("move")) {
            QCOMPARE(drinksRows, 0);
            // All three drinks now belong to the chosen category, which had none before, and no
            // product was lost.
            QCOMPARE(moved, 3);
            QCOMPARE(total, 4);
        } else if (choice == QLatin1String("force")) {
            QCOMPARE(drinksRows, 0);
            QCOMPARE(moved, 0);
            // A forced deletion takes the products along: of the four, only the one in Desserts is
            // left.
            QCOMPARE(total, 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), 2);  // the others stay
        } else {
            QCOMPARE(drinksRows, 1);
            QCOMPARE(total, 4);
        }
    }

    void actionDialogInsistsOnATarget() {
        seedCafe();
        addCategory(QString());  // a nameless row: a target that is no target
        openLoaded();
        m_cubit->deleteCategory(QStringLiteral("Drinks"));
        CategoryActionDialog* dialog = openDialog<CategoryActionDialog>();
        QVERIFY(dialog);
        dialog->chooseTarget(QString());
        // Deleting by force moves nothing, yet it is held to the same rule as moving: without a
        // target both buttons leave the dialog open with a message.
        for (QPushButton* button : {dialog->moveButton(), dialog->forceDeleteButton()}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->errorText(), QStringLiteral("A category must be selected before proceeding"));
        }
        dialog->chooseTarget(QStringLiteral("Desserts"));
        // Choosing a real target takes the message away at once, without another click.
        QCOMPARE(dialog->errorText(), QString());
        // The three drinks are where they were, so neither of the refused clicks changed the
        // store.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = 'Drinks'")), 3);
    }

    // With a single category there is nowhere to move its products, so the dialog would have no
    // target to offer. The user gets two messages instead, the refusal and its reason, and the
    // category stays.
    void onlyCategoryInUseGivesAnInfoInsteadOfTheDialog() {
        addCategory(QStringLiteral("Drinks"));
        addProduct(QStringLiteral("1"), QStringLiteral("Tea"), QStringLiteral("Drinks"), 3);
        openLoaded();
        m_cubit->deleteCategory(QStringLiteral("Drinks"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("There are no other categories to move products to.")));
        QVERIFY(toastTexts().contains(QStringLiteral("Cannot delete category: it contains products")));
        QTest::qWait(50);
        QVERIFY(noDialog<CategoryActionDialog>());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), 1);
    }

    void renamingACategory() {
        seedCafe();
        QTemporaryDir pics;
        const QString picture = QDir(pics.path()).filePath(QStringLiteral("drinks.png"));
        // A real picture file is written, so that the dialog has something to load.
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        // Answers the file dialog with this path, so that a click on the picture tile opens no
        // window. The path is captured by value and does not depend on this scope.
        answerOpenDialogs([picture]() -> std::optional<QString> { return picture; });
        ProductsScreen& screen = openLoaded();

        // Unchanged name and picture: nothing is stored.
        screen.onRenameCategory(QStringLiteral("Drinks"));
        RenameCategoryDialog* dialog = openDialog<RenameCategoryDialog>();
        QVERIFY(dialog);
        QVERIFY(!dialog->showsImage());
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("CONFIRM"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(noDialog<RenameCategoryDialog>());
        // Confirming closes the dialog, but a form without changes is not passed on to the
        // repository.
        QCOMPARE(m_repo->renames, 0);

        // A blank name is refused and the dialog stays.
        screen.onRenameCategory(QStringLiteral("Drinks"));
        dialog = openDialog<RenameCategoryDialog>();
        QVERIFY(dialog);
        // The text is not empty, only blank, so this covers the case that a plain test for an
        // empty field would let through.
        dialog->nameField()->setText(QStringLiteral("   "));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->errorText(), QStringLiteral("This field is required"));

        // Only a new picture: the category keeps its name and gets it.
        dialog->nameField()->setText(QStringLiteral(" Drinks "));
        // The blanks around the name are dropped before it is stored: the query below finds the
        // picture under plain "Drinks".
        QTest::mouseClick(dialog->imageTile(), Qt::LeftButton);
        QVERIFY(dialog->showsImage());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_repo->renames, 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT image_path FROM categories WHERE name = 'Drinks'"), {}).toString(),
                 picture);

        // A new name moves the products with it.
        QTRY_VERIFY(m_cubit->categoryImages().value(QStringLiteral("Drinks")).has_value());
        // Opened only after the state holder knows the picture, because the dialog is expected to
        // show it from the start.
        screen.onRenameCategory(QStringLiteral("Drinks"));
        dialog = openDialog<RenameCategoryDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->showsImage());
        dialog->nameField()->setText(QStringLiteral("Juices"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_repo->renames, 2);
        // The products refer to their category by an id that is the same text as its name, so a
        // rename has to change them too. All three have followed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = 'Juices'")), 3);
        QTRY_VERIFY_WITH_TIMEOUT(screen.categoryList().contains(QStringLiteral("Juices")), 10000);
        QVERIFY(toastTexts().contains(QStringLiteral("Category updated successfully")));
        // Takes the scripted answer away again, since it would otherwise stay in place after this
        // test.
        answerOpenDialogs({});
    }

    // --- Language and direction ---------------------------------------------

    void arabicPageIsMirrored() {
        seedCafe();
        setLanguage(QStringLiteral("ar"));
        ProductsScreen& screen = openLoaded();
        QCOMPARE(screen.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(screen.screenHeader()->titleLabel()->text(), QStringLiteral("المنتجات"));
        QCOMPARE(screen.filterSection()->searchField()->placeholderText(),
                 QStringLiteral("ابحث عن منتج بالاسم، الكود، الباركود أو السعر..."));
        QCOMPARE(screen.filterSection()->availabilityFilter()->entries(),
                 (QStringList{"الكل", "متوفر", "منخفض", "غير متوفر"}));
        screen.filterSection()->availabilityFilter()->choose(QStringLiteral("منخفض"));
        // The Arabic label leads to the same constant as "Low" in English, so what is filtered
        // does not change with the language.
        QCOMPARE(m_cubit->selectedAvailability(), ProductFilter::kLow);
        screen.filterSection()->availabilityFilter()->choose(QStringLiteral("الكل"));

        // Cards: the picture at the right, the buttons at the left.
        ProductListView* grid = screen.listView();
        const QRect card = grid->rowRect(0);
        // In a mirrored card the buttons lie left of the middle, and their order is turned round
        // as well: delete is further left than edit.
        QVERIFY(grid->actionRect(0, ProductListView::Action::remove).right() < card.center().x());
        QVERIFY(grid->actionRect(0, ProductListView::Action::remove).left() <
                grid->actionRect(0, ProductListView::Action::edit).left());
        // Table: the first column at the right.
        screen.onViewMode(true);
        auto* table = qobject_cast<ProductsTableView*>(screen.listView());
        QVERIFY(table);
        QCOMPARE(table->headings().first(), QStringLiteral("اسم المنتج"));
        QVERIFY(table->columnRect(0).left() > table->columnRect(1).left());
        // QRect::right() is the last column inside the rectangle, left + width - 1. In a viewport
        // 1000 wide, a column flush with the right edge therefore ends at 999.
        QCOMPARE(table->columnRect(0).right(), table->viewport()->width() - 1);

        // Switching language retranslates the page in place.
        setLanguage(QStringLiteral("en"));
        QTRY_COMPARE(screen.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(screen.screenHeader()->titleLabel()->text(), QStringLiteral("Products"));
        // The choice survives the switch as a meaning and not as text: the entry for everything
        // now goes by its English name.
        QCOMPARE(screen.filterSection()->categoryFilter()->currentValue(), std::optional<QString>("All"));
        // Fetched again, as the page may have put a new view in place when the language changed.
        table = qobject_cast<ProductsTableView*>(screen.listView());
        QVERIFY(table && table->columnRect(0).left() == 0);
    }

    // --- Pictures for a person to look at --------------------------------------

    // Runs only when TALLORA_SCREENSHOT_DIR names a folder to write them to.
    void screenshots() {
        const QString dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR not set");
        QDir().mkpath(dir);
        // The pause lets animations and reads come to rest before the picture is taken. A failed
        // save is recorded, but leaves only this lambda, so the remaining pictures are still made.
        auto save = [&](QWidget* widget, const QString& name) {
            QTest::qWait(700);
            QVERIFY(widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
        };
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
            setLanguage(language);
            ProductsScreen& empty = open(true);
            save(&empty, QStringLiteral("products_empty_") + language);
            m_cubit->importDemoData();
            QTRY_VERIFY_WITH_TIMEOUT(!m_cubit->products().isEmpty(), 20000);
            ProductsScreen& screen = openLoaded(true);
            // Spreads the stocks over the rows so that the pictures show more than one status:
            // rows 1, 8 and 15 have nothing left, and rows 3, 10 and 17 get three units from the
            // next statement.
            db().execute(QStringLiteral("UPDATE products SET stock = 0 WHERE rowid % 7 = 1"));
            db().execute(QStringLiteral("UPDATE products SET stock = 3 WHERE rowid % 7 = 3"));
            m_cubit->getAllProducts();
            save(&screen, QStringLiteral("products_grid_") + language);
            screen.onViewMode(true);
            save(&screen, QStringLiteral("products_table_") + language);
            ProductsScreen& cashier = openLoaded(false);
            cashier.onViewMode(true);
            save(&cashier, QStringLiteral("products_table_cashier_") + language);
            ProductsScreen& again = openLoaded(true);
            again.filterSection()->categoryFilter()->openPopup();
            QTest::qWait(300);
            // The popup is grabbed by itself, because a picture of the page would not contain it.
            QVERIFY(again.filterSection()->categoryFilter()->popup()->grab().save(
                QDir(dir).filePath(QStringLiteral("products_category_popup_") + language + QStringLiteral(".png"))));
            again.filterSection()->categoryFilter()->popup()->close();
            m_cubit->deleteCategory(m_cubit->categories().first());
            // If no dialog comes within the wait, for instance because the category has no
            // products, this picture is left out and the rest go on.
            if (auto* dialog = openDialog<CategoryActionDialog>())
                save(dialog, QStringLiteral("products_action_") + language);
            closeDialogs();
            again.onRenameCategory(m_cubit->categories().first());
            if (auto* dialog = openDialog<RenameCategoryDialog>())
                save(dialog, QStringLiteral("products_rename_") + language);
            closeDialogs();
            again.onDelete(again.productList().first());
            if (auto* dialog = openDialog<ConfirmDialog>()) save(dialog, QStringLiteral("products_delete_") + language);
            closeDialogs();
            // The page goes first, and then the store and the list in the state holder are
            // emptied, so that the next language starts with the empty page again.
            m_screen.reset();
            db().execute(QStringLiteral("DELETE FROM products"));
            db().execute(QStringLiteral("DELETE FROM categories"));
            m_cubit->clearProducts();
        }
    }

    // --- The page from the registry ------------------------------------------

    void pageFromTheRegistryFollowsTheSignedInRole() {
        seedCafe();
        // Starts from a clean session and new services, so the accounts and the sign-in below are
        // not mixed with those of another test. The services read the store that init() made
        // global, which is how the seeded products reach their pages.
        SessionManagerTestAccess::reset();
        releaseAppServices();
        useAppServices(setup());
        for (auto [name, role] : {std::pair{QStringLiteral("boss"), UserType::manager},
                                  std::pair{QStringLiteral("till"), UserType::cashier}}) {
            User user;
            user.username = name;
            user.name = name;
            user.userType = role;
            user.password = QStringLiteral("s3cret-Pin");
            QVERIFY(appServices().userRepository->addUser(user).has_value());
        }
        // The cashier comes first, and the manager signs in without a sign-out in between. The
        // wait therefore compares the user name: asking only whether someone is signed in would
        // pass at once with the earlier user.
        for (auto [name, manager] :
             {std::pair{QStringLiteral("till"), false}, std::pair{QStringLiteral("boss"), true}}) {
            appServices().users->login(name, QStringLiteral("s3cret-Pin"));
            QTRY_VERIFY_WITH_TIMEOUT(
                appServices().users->signedInUser() && appServices().users->signedInUser()->username == name, 10000);
            std::unique_ptr<QWidget> page(makeProductsPage(appServices()));
            auto* screen = qobject_cast<ProductsScreen*>(page.get());
            QVERIFY(screen);
            // Here the role comes from the signed-in user and not from m_manager, which this page
            // knows nothing about.
            QCOMPARE(screen->isManager(), manager);
            QTRY_COMPARE(screen->productList().size(), 4);
            QCOMPARE(screen->filterSection()->addProductButton() != nullptr, manager);
        }

        // Each opening reads the first page again: a name changed where no
        // notice tells of it is listed by the next page.
        QVERIFY(BackgroundWork::settle());
        // Written straight to the store once the background work has come to rest, so that a read
        // still under way cannot pick the new name up by chance.
        db().execute(QStringLiteral("UPDATE products SET name = ? WHERE id = ?"),
                     {QStringLiteral("Kunafa Cream"), QStringLiteral("2001")});
        std::unique_ptr<QWidget> page(makeProductsPage(appServices()));
        auto* screen = qobject_cast<ProductsScreen*>(page.get());
        // Waits for the name and not for the number of products, which is 4 both before and after
        // the change.
        QTRY_VERIFY(std::any_of(screen->productList().cbegin(), screen->productList().cend(),
                                [](const Product& p) { return p.name == QStringLiteral("Kunafa Cream"); }));
        // The page uses the services, so it has to go before they are released; the session is
        // reset last.
        page.reset();
        releaseAppServices();
        SessionManagerTestAccess::reset();
    }
};

QTEST_MAIN(ProductsScreenTest)
#include "products_screen_test.moc"
