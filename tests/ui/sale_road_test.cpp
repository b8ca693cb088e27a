// One sale along the whole road a till takes: a manager signs in, two
// products are scanned, the cart is paid in cash, and the sale, the stock,
// the activity log and the receipt preview all show it.
#include "app/setup.h"
#include "app/ui/sales_page.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/data/sqlite/sqlite_connection.h"
#include "core/locale/localization.h"
#include "core/state/background_reload.h"
#include "core/theme/font_loader.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_cubit.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/products/state/product_cubit.h"
#include "features/sales/domain/payment_model.h"
#include "features/sales/state/sale_flow.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/pending_orders_panel.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_screen.h"
#include "features/sales/ui/table_status_grid.h"
#include "core/ui/components/confirm_dialog.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"
#include "support/modal_helpers.h"
#include "support/scoped_home.h"
#include "support/shown_toasts.h"
#include "support/app_services_access.h"
#include "support/gated_orders.h"
#include "support/invoice_preview_test_access.h"
#include "support/session_manager_test_access.h"
#include "support/store_teardown.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

const QString kTea = QStringLiteral("6281000000017");
const QString kCake = QStringLiteral("6281000000024");

}  // namespace

class SaleRoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;
    QStackedWidget* m_stack = nullptr;

    SqliteConnection& db() { return globalSqliteManager().database(); }

    // A product's id is its code: the till looks it up by id.
    void addProduct(const QString& barcode, const QString& name, double price, int stock) {
        db().execute(
            QStringLiteral("INSERT INTO products (id, name, barcode, price, wholesale_price, stock, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {barcode, name, barcode, price, price / 2, stock, QStringLiteral("2026-12-01T09:00:00.000")});
    }
    int stockOf(const QString& id) {
        return db().scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {id}).toInt();
    }

    // Keys as a keyboard-wedge scanner sends them, a code and Enter, to
    // whatever has the focus: after the first product that is where the
    // screen put it, its search field.
    void scan(const QString& code) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus ? focus : m_window.get();
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The page on show in the window, signed in as nobody in particular.
    SalesScreen* openSalesPage() {
        SalesScreen* screen = makeSalesPage(appServices());
        AppNavigator::instance().push(screen);
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get())) return nullptr;
        return screen;
    }

    // Holds a cart of `qty` teas for `table` through the screen.
    void holdTeas(SalesScreen* screen, int qty, int table) {
        for (int i = 0; i < qty; ++i) screen->addProductFromSearch(*productById(kTea));
        screen->model().setTableNumber(table);
        screen->onSaveOrder();
        // Written off the window's thread: the next cart waits for this one.
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().cart().isEmpty(), 5000);
    }

    std::optional<Product> productById(const QString& id) {
        const SqlRows rows = db().select(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id});
        if (rows.isEmpty()) return std::nullopt;
        return Product::fromRow(rows.first());
    }

    // The held-orders list of the cart panel, opened, and its row `index` (newest first).
    static PendingOrderRow* heldRow(SalesScreen* screen, int index) {
        PendingOrdersPanel* panel = screen->cartPanel()->pendingOrders();
        if (!panel->isExpanded()) panel->toggle();
        return panel->row(index);
    }

    int heldCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM saved_orders"), {}).toInt(); }

    // The question open over the window, if any.
    static ConfirmDialog* visibleQuestion() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ConfirmDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    // The question open over the window, once it is there.
    static ConfirmDialog* openQuestion() {
        for (int waited = 0; waited < 10000; waited += 20) {
            if (ConfirmDialog* found = visibleQuestion()) return found;
            QTest::qWait(20);
        }
        return nullptr;
    }

private slots:
    void init() {
        QStandardPaths::setTestModeEnabled(true);
        FontLoader::ensureLoaded();
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        m_home = std::make_unique<ScopedHome>();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = QDir(m_dir->path()).filePath(QStringLiteral("data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        SessionManagerTestAccess::reset();
        releaseAppServices();
        useAppServices(setup());

        m_window = std::make_unique<QWidget>();
        m_window->resize(1440, 900);
        m_stack = new QStackedWidget(m_window.get());
        m_stack->setGeometry(0, 0, 1440, 900);
        AppNavigator::instance().setHost(m_stack);
    }

    void cleanup() {
        // A sale still being written finishes before its store goes.
        QVERIFY(BackgroundWork::settle());
        AppNavigator::instance().setHost(nullptr);
        m_window.reset();
        releaseAppServices();
        SessionManagerTestAccess::reset();
        dropTestStore();
        m_dir.reset();
        m_home.reset();
    }

    void aManagerSellsTwoScannedProductsForCash() {
        // The manager's account and the store's settings, automatic printing off.
        User boss;
        boss.username = QStringLiteral("hala");
        boss.name = QStringLiteral("Hala");
        boss.userType = UserType::manager;
        boss.password = QStringLiteral("s3cret-Pin");
        QVERIFY(appServices().userRepository->addUser(boss).has_value());
        StoreInfo store;
        store.name = QStringLiteral("Corner Cafe");
        store.autoPrintReceipt = false;
        QVERIFY(appServices().storeInfo->saveStoreInfo(store));
        appServices().settings.get()->loadStoreInfo();
        QTRY_VERIFY_WITH_TIMEOUT(appServices().settings.get()->storeInfo().has_value(), 10000);

        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        addProduct(kCake, QStringLiteral("Cake"), 20, 3);

        appServices().users->login(QStringLiteral("hala"), QStringLiteral("s3cret-Pin"));
        QTRY_VERIFY_WITH_TIMEOUT(appServices().users->signedInUser() != nullptr, 10000);
        QCOMPARE(appServices().users->signedInUser()->userType, UserType::manager);

        SalesScreen* screen = makeSalesPage(appServices());
        AppNavigator::instance().push(screen);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().current(), static_cast<QWidget*>(screen), 5000);

        scan(kTea);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        // The focus moves to the search field once the scan is taken in.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(screen->searchField()), 5000);
        scan(kCake);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 2, 5000);
        QCOMPARE(screen->model().totalAmount(), 32.5);

        // The cashier picks cash, a quick amount, and confirms with the mouse.
        bool confirmed = false;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<PaymentDialog*>(modal);
            QVERIFY2(dialog, "the payment dialog opens");
            dialog->chooseMethod(PaymentMethod::cash);
            QVERIFY(!dialog->quickAmountChips().isEmpty());
            dialog->tapQuickAmount(0);
            QVERIFY(dialog->confirmButton()->isEnabled());
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            confirmed = dialog->result().has_value();
        });
        screen->onCheckout();
        QTRY_VERIFY2(confirmed, "the dialog confirmed a cash payment");
        // The sale is written off the UI thread; the preview opens once it is stored.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InvoicePreviewScreen*>(AppNavigator::instance().current()), 5000);

        // The stored sale with its two lines.
        const SqlRows sales = db().select(QStringLiteral("SELECT id, total, payment_method FROM sales"), {});
        QCOMPARE(sales.size(), qsizetype(1));
        const QString saleId = sales.first().value(QStringLiteral("id")).toString();
        QVERIFY2(saleId.startsWith(QStringLiteral("SINV-")), qPrintable(saleId));
        QCOMPARE(sales.first().value(QStringLiteral("total")).toDouble(), 32.5);
        QCOMPARE(sales.first().value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));
        const int lines =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id = ?"), {saleId}).toInt();
        QCOMPARE(lines, 2);

        // Stock lowered by one each, in the store and on the product tiles.
        QCOMPARE(stockOf(kTea), 9);
        QCOMPARE(stockOf(kCake), 2);
        const auto tileStock = [screen](const QString& id) {
            for (const Product& p : screen->productGrid()->products())
                if (p.barcode == id) return p.quantity;
            return -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(tileStock(kTea), 9, 5000);
        QCOMPARE(tileStock(kCake), 2);

        // The sale's activity entry, by the signed-in manager.
        QTRY_VERIFY_WITH_TIMEOUT(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'sale'"), {}).toInt() == 1,
            5000);
        const SqlRows entry =
            db().select(QStringLiteral("SELECT user_name, description FROM activity_logs WHERE type = 'sale'"), {});
        QVERIFY2(entry.first().value(QStringLiteral("description")).toString().contains(QStringLiteral("32.50")),
                 qPrintable(entry.first().value(QStringLiteral("description")).toString()));

        // The cart is empty and the screen free for the next customer.
        QVERIFY(screen->model().cart().isEmpty());
        QVERIFY(!screen->model().isProcessing());

        // Printing is off: the receipt preview is on top, and its PDF is real.
        auto* preview = qobject_cast<InvoicePreviewScreen*>(AppNavigator::instance().current());
        QVERIFY2(preview, "the receipt preview is pushed");
        QVERIFY(preview->receiptMode());
        QCOMPARE(preview->data().invoiceNumber, saleId);
        const QByteArray pdf = InvoicePreviewTestAccess::buildBytes(*preview);
        QVERIFY(pdf.startsWith("%PDF"));

        // Back from the preview lands on the sales page again.
        preview->goBack();
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().current(), static_cast<QWidget*>(screen), 5000);
    }

    void theCartEmptiesUnderTheReceiptOnceItIsShown() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        scan(kTea);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        // The receipt's page is made while the sales page is on show, out of
        // sight, ahead of the sale it will show.
        QPointer<InvoicePreviewScreen> ahead;
        QTRY_VERIFY_WITH_TIMEOUT((ahead = m_stack->findChild<InvoicePreviewScreen*>()), 5000);
        QVERIFY(!ahead->isVisible());
        QVERIFY(ahead->data().invoiceNumber.isEmpty());

        // What the window holds at the moment the cart empties: the receipt
        // already over it, so no frame shows the cart emptied without it.
        bool emptied = false;
        QPointer<InvoicePreviewScreen> madeWhenEmptied;
        bool currentWhenEmptied = false;
        bool shownWhenEmptied = false;
        connect(&screen->model(), &SalesScreenModel::changed, this, [&] {
            if (!screen->model().cart().isEmpty() || emptied) return;
            emptied = true;
            madeWhenEmptied = m_stack->findChild<InvoicePreviewScreen*>();
            if (!madeWhenEmptied) return;
            currentWhenEmptied = AppNavigator::instance().current() == madeWhenEmptied;
            shownWhenEmptied = madeWhenEmptied->isVisible();
        });
        whenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<PaymentDialog*>(modal);
            QVERIFY2(dialog, "the payment dialog opens");
            dialog->chooseMethod(PaymentMethod::cash);
            dialog->tapQuickAmount(0);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        screen->onCheckout();
        // Waiting for the till to settle waits for the receipt on screen.
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().cart().isEmpty(), 5000);
        QVERIFY(BackgroundWork::settle());
        auto* preview = qobject_cast<InvoicePreviewScreen*>(AppNavigator::instance().current());
        QVERIFY2(preview, "the receipt is on show once the till settles");
        QVERIFY2(madeWhenEmptied, "the receipt was made before the cart emptied");
        QCOMPARE(preview, madeWhenEmptied.data());
        QVERIFY(currentWhenEmptied);
        QVERIFY(shownWhenEmptied);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview, ahead.data());
        QCOMPARE(m_stack->findChildren<InvoicePreviewScreen*>().size(), qsizetype(1));

        // Back on the sales page, the next sale's page is made ahead again.
        preview->goBack();
        QTRY_VERIFY_WITH_TIMEOUT(!ahead, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_stack->findChildren<InvoicePreviewScreen*>().size(), qsizetype(1), 5000);
        QVERIFY(m_stack->findChild<InvoicePreviewScreen*>()->data().invoiceNumber.isEmpty());
    }

    void f5HoldsTheCartAndTheHeldListShowsIt() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        SalesScreen* screen = makeSalesPage(appServices());
        AppNavigator::instance().push(screen);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        scan(kTea);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        screen->model().setTableNumber(4);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_F5);

        // Written off the window's thread: the emptied cart and the listed
        // order come with the hold's outcome.
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().cart().isEmpty(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);
        QCOMPARE(screen->model().pendingOrders().first().tableNumber, 4);
        QVERIFY(screen->model().isTableOccupied(4));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM saved_orders"), {}).toInt(), 1);
        // Holding is no sale: the stock stays.
        QCOMPARE(stockOf(kTea), 10);
    }

    // A read of the held list that comes back after the hold's commit but
    // before its outcome already holds the new order: shown then, the list
    // would offer the order while the cart still holds it. The list and the
    // cart change together, on the outcome's turn.
    void aHeldOrderIsListedOnTheTurnTheCartEmpties() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        auto orders = std::make_shared<GatedOrders>(globalStoreAccess());
        appServices().savedOrders = LazyService<SavedOrdersRepository>([orders] { return orders; });
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        scan(kTea);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        QVERIFY(BackgroundWork::settle());
        // Looked at once the turn of each change has ended, as it is drawn.
        bool listedWithTheCartFull = false;
        connect(&screen->model(), &SalesScreenModel::changed, screen, [&] {
            QTimer::singleShot(0, screen, [&] {
                if (!screen->model().cart().isEmpty() && !screen->model().pendingOrders().isEmpty())
                    listedWithTheCartFull = true;
            });
        });

        // The hold's own read after its commit waits; a read of the list
        // runs meanwhile and finds the order stored.
        orders->holdNextRead();
        bool letGo = false;
        const auto release = qScopeGuard([&] {
            if (!letGo) orders->letGo();
        });
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_F5);
        QVERIFY(orders->waitUntilRead());
        auto* flow = screen->findChild<SaleFlow*>();
        QVERIFY(flow);
        flow->heldOrders().loadPendingOrders();
        // Until only the hold is left to come back.
        QTRY_COMPARE_WITH_TIMEOUT(BackgroundWork::pending(), 1, 5000);
        QVERIFY(!listedWithTheCartFull);
        QCOMPARE(screen->model().cart().size(), 1);

        letGo = true;
        orders->letGo();
        QVERIFY(BackgroundWork::settle());
        QVERIFY(!listedWithTheCartFull);
        QVERIFY(screen->model().cart().isEmpty());
        QCOMPARE(screen->model().pendingOrders().size(), qsizetype(1));
    }

    // The order is written while the window goes on: a second tap on Save
    // Order holds nothing more, and a code scanned meanwhile waits for the
    // emptied cart instead of going with the held one.
    void aSecondTapWhileTheOrderIsWrittenHoldsItOnceAndAScanWaitsForTheNextCart() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        addProduct(kCake, QStringLiteral("Cake"), 20, 3);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        scan(kTea);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);

        auto other = SqliteConnection::open(globalSqliteManager().path());
        auto busy = std::make_unique<SqliteTransaction>(*other);
        QWidget* save = screen->cartPanel()->saveOrderButton();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        scan(kCake);
        QTest::qWait(100);
        QCOMPARE(screen->model().cart().lines().first().value(QStringLiteral("id")).toString(), kTea);
        QCOMPARE(screen->model().cart().size(), 1);

        busy.reset();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().pendingOrders().size() == 1, 5000);
        QVERIFY(BackgroundWork::settle());
        QCOMPARE(heldCount(), 1);
        QCOMPARE(screen->model().pendingOrders().first().items().size(), qsizetype(1));
        QCOMPARE(screen->model().pendingOrders().first().items().first().value(QStringLiteral("id")).toString(), kTea);
        QCOMPARE(screen->model().cart().size(), 1);
        QCOMPARE(screen->model().cart().lines().first().value(QStringLiteral("id")).toString(), kCake);
    }

    void resumingOverACartAsksFirstAndCancelChangesNothing() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        addProduct(kCake, QStringLiteral("Cake"), 20, 3);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 2, 4);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);

        // Another customer's cart is on the counter.
        screen->addProductFromSearch(*productById(kCake));
        screen->model().setDineIn(false);

        // Cancel: the cake stays, the held order stays held.
        QTest::mouseClick(heldRow(screen, 0)->resumeButton(), Qt::LeftButton);
        ConfirmDialog* question = openQuestion();
        QVERIFY2(question, "resuming over a cart asks first");
        QCOMPARE(question->titleText(), QStringLiteral("Resume Order"));
        QCOMPARE(question->messageText(),
                 QStringLiteral("The current cart will be cleared when resuming this order. Continue?"));
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(visibleQuestion() == nullptr, 5000);
        QCOMPARE(screen->model().cart().size(), 1);
        QCOMPARE(screen->model().cart().lines().first().value(QStringLiteral("id")).toString(), kCake);
        QVERIFY(!screen->model().isDineIn());
        QCOMPARE(heldCount(), 1);

        // Resume: the held lines and the table come back; the held row stays
        // until the cart is paid or held again.
        QTest::mouseClick(heldRow(screen, 0)->resumeButton(), Qt::LeftButton);
        question = openQuestion();
        QVERIFY(question);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().lines().first().value(QStringLiteral("id")).toString(), kTea,
                                  5000);
        QVERIFY(screen->model().isDineIn());
        QCOMPARE(screen->model().tableNumber(), 4);
        QCOMPARE(heldCount(), 1);
        // In the cart, the order leaves the held list; it is still stored.
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().pendingOrders().isEmpty(), 5000);
    }

    void theTableButtonPicksTablesGuestsAndResumesAnOccupiedTable() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 3, 4);
        QTRY_VERIFY_WITH_TIMEOUT(screen->model().isTableOccupied(4), 5000);
        const auto picker = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TableStatusGrid*>(w); d && d->isVisible()) return d;
            return static_cast<TableStatusGrid*>(nullptr);
        };
        const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };

        // Table 7 and one more guest reach the cart at once, and stay after the close icon.
        click(screen->cartPanel()->tableSelector());
        QTRY_VERIFY_WITH_TIMEOUT(picker() != nullptr, 5000);
        TableStatusGrid* dialog = picker();
        QVERIFY(dialog->cell(4)->isOccupied());
        dialog->tapTable(7);
        QCOMPARE(screen->model().tableNumber(), 7);
        click(dialog->plusButton());
        QCOMPARE(screen->model().guests(), 3);
        click(dialog->closeButton());
        QTRY_VERIFY_WITH_TIMEOUT(picker() == nullptr, 5000);
        QCOMPARE(screen->model().tableNumber(), 7);
        QCOMPARE(screen->model().guests(), 3);

        // Occupied table 4: its sheet resumes the held order into the empty cart.
        click(screen->cartPanel()->tableSelector());
        QTRY_VERIFY_WITH_TIMEOUT(picker() != nullptr, 5000);
        dialog = picker();
        dialog->tapTable(4);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->occupiedSheet() != nullptr, 5000);
        click(dialog->occupiedSheet()->resumeButton());
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);
        QCOMPARE(screen->model().cart().lines().first().value(QStringLiteral("qty")).toInt(), 3);
        QCOMPARE(screen->model().tableNumber(), 4);
        click(dialog->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(picker() == nullptr, 5000);
    }

    void aSaleAfterClearingAResumedCartLeavesTheHeldOrderAlone() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        addProduct(kCake, QStringLiteral("Cake"), 20, 3);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 2, 4);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);
        const QString heldId = screen->model().pendingOrders().first().id;
        QTest::mouseClick(heldRow(screen, 0)->resumeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().cart().size(), 1, 5000);

        // The cashier changes their mind, clears the cart and sells a cake instead.
        screen->model().clearCart();
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);
        screen->addProductFromSearch(*productById(kCake));
        whenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<PaymentDialog*>(modal);
            QVERIFY(dialog);
            dialog->chooseMethod(PaymentMethod::card);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        screen->onCheckout();
        QTRY_COMPARE_WITH_TIMEOUT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales"), {}).toInt(), 1, 5000);

        // The held order is untouched and still listed.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM saved_orders WHERE id = ?"), {heldId}).toInt(), 1);
        QCOMPARE(stockOf(kTea), 10);
        QCOMPARE(stockOf(kCake), 2);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);
    }

    void deletingAHeldOrderAsksAndOnlyDeleteRemovesIt() {
        addProduct(kTea, QStringLiteral("Tea"), 12.5, 10);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);

        for (const bool confirm : {false, true}) {
            QTest::mouseClick(heldRow(screen, 0)->deleteButton(), Qt::LeftButton);
            ConfirmDialog* question = openQuestion();
            QVERIFY2(question, "deleting asks first");
            QCOMPARE(question->titleText(), QStringLiteral("Delete Order"));
            QCOMPARE(question->messageText(), QStringLiteral("Are you sure you want to delete this order?"));
            QCOMPARE(question->confirmButton()->text(), QStringLiteral("Delete"));
            QTest::mouseClick(confirm ? question->confirmButton() : question->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(visibleQuestion() == nullptr, 5000);
            // Removed off the window's thread: the list follows once it is.
            QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(confirm ? 0 : 1), 5000);
            QVERIFY(BackgroundWork::settle());
            QCOMPARE(heldCount(), confirm ? 0 : 1);
            QCOMPARE(screen->model().pendingOrders().size(), qsizetype(confirm ? 0 : 1));
        }
        // Holding and deleting never touch the stock.
        QCOMPARE(stockOf(kTea), 10);
    }

    void processAllSaysHowManyAndHowMuchBeforeAnyPayment() {
        addProduct(kTea, QStringLiteral("Tea"), 11.5, 10);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 2, 1);
        Clock::advance(1);  // held orders are keyed by the millisecond
        holdTeas(screen, 1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(2), 5000);

        bool paymentAsked = false;
        if (!screen->cartPanel()->pendingOrders()->isExpanded()) screen->cartPanel()->pendingOrders()->toggle();
        QTest::mouseClick(screen->cartPanel()->pendingOrders()->processAllButton(), Qt::LeftButton);
        ConfirmDialog* question = openQuestion();
        QVERIFY2(question, "settling all asks first");
        QCOMPARE(question->titleText(), QStringLiteral("Process All Orders"));
        QCOMPARE(question->messageText(), QStringLiteral("You have 2 pending orders totalling ") + Money::kRiyalSign +
                                              QStringLiteral(" 34.50. Each will be processed individually."));
        QCOMPARE(question->noteText(), QStringLiteral("A payment dialog will appear for each order in sequence"));
        QObject watch;
        whenModalOpens([&](QWidget* modal) { paymentAsked = qobject_cast<PaymentDialog*>(modal) != nullptr; }, &watch);
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY2(!paymentAsked, "Cancel settles nothing");
        QCOMPARE(heldCount(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales"), {}).toInt(), 0);
    }

    // Each order's payment opens once the last one closed; a cancelled one
    // stays held and the summary says so.
    void processAllAsksEachPaymentInTurnAndKeepsACancelledOrderHeld() {
        addProduct(kTea, QStringLiteral("Tea"), 11.5, 10);
        SalesScreen* screen = openSalesPage();
        QVERIFY(screen);
        holdTeas(screen, 2, 1);
        Clock::advance(1);
        holdTeas(screen, 1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(2), 5000);

        if (!screen->cartPanel()->pendingOrders()->isExpanded()) screen->cartPanel()->pendingOrders()->toggle();
        QTest::mouseClick(screen->cartPanel()->pendingOrders()->processAllButton(), Qt::LeftButton);
        ConfirmDialog* question = openQuestion();
        QVERIFY2(question, "settling all asks first");
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);

        QPointer<PaymentDialog> first;
        QTRY_VERIFY((first = qobject_cast<PaymentDialog*>(QApplication::activeModalWidget())) != nullptr);
        const double firstTotal = first->model().orderTotal();
        first->chooseMethod(PaymentMethod::card);
        QTest::mouseClick(first->confirmButton(), Qt::LeftButton);
        // The next order's payment, once the first has closed.
        QPointer<PaymentDialog> second;
        QTRY_VERIFY((second = qobject_cast<PaymentDialog*>(QApplication::activeModalWidget())) != nullptr &&
                    second->model().orderTotal() != firstTotal);
        const double secondTotal = second->model().orderTotal();
        QVERIFY(second->tile(PaymentMethod::cash)->isSelected());
        QTest::mouseClick(second->cancelButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(shownToasts(screen->window())
                                     .contains(QStringLiteral("warning: Settled 1 of 2 orders: 1 skipped, 0 failed")),
                                 5000);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales"), {}).toInt(), 1);
        QCOMPARE(heldCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().pendingOrders().size(), qsizetype(1), 5000);
        QCOMPARE(screen->model().pendingOrders().first().subtotal(), secondTotal);
    }
};

QTEST_MAIN(SaleRoadTest)
#include "sale_road_test.moc"
