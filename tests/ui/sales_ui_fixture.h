/*
 * Installs a process-wide persistence manager over a temporary folder, sets language and theme,
 * and only then builds the product cubit on that store. Tests write rows straight into the
 * products table and then call makeScreen, which gives the screen raw pointers to the repositories
 * and cubit held here, so the fixture has to outlive the screen. The barcode doubles as the
 * product id, which ties seeding and stock changes together. Teardown runs the other way: screen,
 * cubit, then the store.
 */
#pragma once

// A sales screen over a real database in a temporary data root, with the
// handed-in services it needs.

#include "core/data/persistence/persistence_manager.h"
#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"
#include "core/utils/app_paths.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/sales_screen.h"
#include "support/store_teardown.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

struct SeedProduct {
    QString barcode;
    QString name;
    QString nameAr;
    QString category;
    double price;
    int stock;
    int minStock = 5;
    QString image;  // a file under the sample photos, or empty
};

inline QString samplePhoto(const QString& file) {
    return AppPaths::assetPath(QStringLiteral("Uploads/Photos/") + file);
}

// The real store, with every look-up by code counted.
class CountingSalesRepository final : public SalesRepositoryImpl {
public:
    // Look-ups still run against the real store: the override notes the code first and then
    // delegates, so a code that finds nothing is counted too.
    CountingSalesRepository() : SalesRepositoryImpl(globalStoreAccess()) {}
    Result<std::optional<Product>> findProductByBarcode(const QString& code) override {
        lookups.append(code);
        return SalesRepositoryImpl::findProductByBarcode(code);
    }
    // Codes in the order they were asked for, repeats kept, so a test can check both how often and
    // for what the store was searched.
    QStringList lookups;
};

class SalesUiFixture {
public:
    explicit SalesUiFixture(const QString& language = QStringLiteral("en")) {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        // The folder is made before the manager is given its path, since the temporary directory
        // itself starts out empty.
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        setLanguage(language);
        products = std::make_unique<ProductCubit>(std::make_unique<ProductRepositoryImp>(globalStoreAccess()));
    }
    ~SalesUiFixture() {
        // Members are destroyed only after this body ends, which would be after dropTestStore().
        // Resetting the screen and then the cubit by hand lets both go while the store they use is
        // still there, the screen first because it points at the cubit.
        screen.reset();
        products.reset();
        dropTestStore();
    }

    static void setLanguage(const QString& language) {
        Localization::instance().setLanguageCode(language);
        ThemeApplier::apply(AppTheme::themeForLocale(language));
    }

    // Values are bound by position, so their order must match the column list. The barcode fills
    // both id and barcode, and the two lower prices are derived: a price of 12 gives a wholesale
    // price of 6 and a minimum price of 9.6. An empty image name is bound as NULL, not as a path.
    void seed(const QList<SeedProduct>& seeds) {
        auto& db = globalSqliteManager().database();
        for (const SeedProduct& s : seeds)
            db.execute(
                QStringLiteral("INSERT INTO products (id, name, name_ar, barcode, category_id, price, "
                               "wholesale_price, min_price, stock, min_stock, is_active, image_path, created_at) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, '2025-01-01T00:00:00.000')"),
                {s.barcode, s.name, s.nameAr, s.barcode, s.category, s.price, s.price / 2, s.price * 0.8, s.stock,
                 s.minStock, s.image.isEmpty() ? QVariant() : QVariant(samplePhoto(s.image))});
    }

    // Finds the row by id, which works because seed() stores the barcode there. The write goes
    // directly to the database, past the product cubit and the screen.
    void setStock(const QString& barcode, int stock) {
        globalSqliteManager().database().execute(QStringLiteral("UPDATE products SET stock = ? WHERE id = ?"),
                                                 {stock, barcode});
    }

    // Keeps the screen in the fixture and returns a reference to it. A second call replaces the
    // screen, after which the reference from the first call dangles.
    SalesScreen& makeScreen(std::optional<StoreInfo> store = std::nullopt) {
        SalesScreen::Dependencies deps;
        deps.repository = &sales;
        deps.products = products.get();
        deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
        deps.savedOrders = &savedOrders;
        // The store details are captured by value because the function is called after this
        // parameter has gone.
        deps.storeInfo = [store] { return store; };
        screen = std::make_unique<SalesScreen>(std::move(deps));
        return *screen;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ProductCubit> products;
    CountingSalesRepository sales;
    // Like sales, this is constructed before the constructor body installs the manager, so what
    // globalStoreAccess() returns has to find the store when it is used, not when it is handed
    // over.
    SavedOrdersRepository savedOrders{globalStoreAccess()};
    std::unique_ptr<SalesScreen> screen;
};

// The stock figures cover the cases a tile can show: Lemon Mint has 4 against a minimum of 5,
// Strawberry Juice has none, Beef Shawarma sits exactly on its minimum of 3, and Kunafa has no
// photo.
inline QList<SeedProduct> cafeMenu() {
    return {
        {QStringLiteral("2001000010011"), QStringLiteral("Orange Juice"), QStringLiteral("عصير برتقال"),
         QStringLiteral("Drinks"), 12, 40, 5, QStringLiteral("orange_juice.png")},
        {QStringLiteral("2001000010028"), QStringLiteral("Lemon Mint"), QStringLiteral("ليمون بالنعناع"),
         QStringLiteral("Drinks"), 14, 4, 5, QStringLiteral("lemon_mint.png")},
        {QStringLiteral("2001000010035"), QStringLiteral("Strawberry Juice"), QStringLiteral("عصير فراولة"),
         QStringLiteral("Drinks"), 15, 0, 5, QStringLiteral("strawberry_juice.png")},
        {QStringLiteral("2001000020010"), QStringLiteral("Americano"), QStringLiteral("أمريكانو"),
         QStringLiteral("Hot Beverages"), 11.5, 25, 5, QStringLiteral("americano.png")},
        {QStringLiteral("2001000020027"), QStringLiteral("Cappuccino"), QStringLiteral("كابتشينو"),
         QStringLiteral("Hot Beverages"), 16, 18, 5, QStringLiteral("cappuccino.png")},
        {QStringLiteral("2001000030019"), QStringLiteral("Beef Shawarma"), QStringLiteral("شاورما لحم"),
         QStringLiteral("Main Meals"), 22, 3, 3, QStringLiteral("beef_shawarma.png")},
        {QStringLiteral("2001000030026"), QStringLiteral("Broast 4 Pieces"), QStringLiteral("بروستد 4 قطع"),
         QStringLiteral("Main Meals"), 28, 12, 5, QStringLiteral("broast_4_pieces.png")},
        {QStringLiteral("2001000040018"), QStringLiteral("Basbousa"), QStringLiteral("بسبوسة"),
         QStringLiteral("Desserts"), 9, 30, 5, QStringLiteral("basbousa.png")},
        {QStringLiteral("2001000040025"), QStringLiteral("Kunafa"), QStringLiteral("كنافة"), QStringLiteral("Desserts"),
         18, 9, 5, QString()},
        {QStringLiteral("2001000050017"), QStringLiteral("Arabic Coffee"), QStringLiteral("قهوة عربية"),
         QStringLiteral("Hot Beverages"), 8, 50, 5, QStringLiteral("arabic_coffee.png")},
    };
}
