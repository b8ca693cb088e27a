// Pictures of the low-stock page, the restock dialog and the stock alerts
// page inside the main window, for a person to look at. Runs only when
// TALLORA_SCREENSHOT_DIR names a folder to write them to.

#include "app/ui/app_screens.h"
#include "app/ui/sales_page.h"
#include "core/theme/ui/theme_applier.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/notifications/ui/notifications_screen.h"
#include "features/sales/ui/sales_screen.h"
#include "features/stock/state/stock_cubit.h"
#include "features/stock/ui/restock_dialog.h"
#include "features/stock/ui/stock_screen.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

// Walks one dashboard window through the sales, low-stock and alerts pages for each language and
// width row, writing PNG files as it goes. init() sets up a new environment with a signed-in
// manager and seven products, then registers the page factories under the ids that pages() later
// taps. pages() mixes card taps with direct calls on the stock and alerts services, so a picture
// depends on the state left by the steps before it. The host widget is local to pages() and is
// gone before cleanup() drops the environment.
class StockScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pages_data();
    void pages();

private:
    // Handles pending events and then waits 600 ms, so late layout and painting are in the
    // picture. QVERIFY returns only from this helper: a failed write marks the test as failed, but
    // pages() carries on with its next step.
    void save(QWidget* widget, const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(600);
        QVERIFY(widget->grab().save(QDir(m_dir).filePath(name + QStringLiteral(".png"))));
    }

    std::unique_ptr<ShellEnvironment> m_env;
    QString m_dir;
};

void StockScreenshotsTest::init() {
    m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // The skip comes before the folder and the environment are made, so a run without the variable
    // leaves nothing behind.
    if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
    m_env = std::make_unique<ShellEnvironment>();
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona Saleh"));
    struct Row {
        const char* code;
        const char* name;
        int stock, minimum;
        double price;
    };
    // The rows cover the cases around the minimum: none left (0 of 8), below it (4 of 6), exactly
    // at it (5 of 5) and well above it (40 of 10).
    const Row rows[] = {
        {"6281000000011", "Fresh Milk 1L", 0, 8, 6.5},       {"6281000000028", "Arabic Coffee Beans 500g", 2, 10, 42.0},
        {"6281000000035", "Brown Bread", 4, 6, 3.75},        {"6281000000042", "Orange Juice", 5, 5, 8.0},
        {"6281000000059", "Basmati Rice 5kg", 40, 10, 55.0}, {"6281000000066", "Green Tea", 0, 4, 12.25},
        {"6281000000073", "Mineral Water", 120, 24, 1.5}};
    globalSqliteManager().transaction([&](SqlOperations& tx) {
        for (const Row& r : rows) {
            // The code serves as both id and barcode, which is why pages() can name an alert by
            // its product's code. The wholesale price is half the retail price, so 42.0 gives
            // 21.0.
            tx.insert(QStringLiteral("products"),
                      {{QStringLiteral("id"), QString::fromUtf8(r.code)},
                       {QStringLiteral("name"), QString::fromUtf8(r.name)},
                       {QStringLiteral("barcode"), QString::fromUtf8(r.code)},
                       {QStringLiteral("category_id"), QStringLiteral("Drinks")},
                       {QStringLiteral("price"), r.price},
                       {QStringLiteral("wholesale_price"), r.price / 2},
                       {QStringLiteral("min_price"), r.price},
                       {QStringLiteral("stock"), r.stock},
                       {QStringLiteral("min_stock"), r.minimum},
                       {QStringLiteral("is_active"), 1},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-01T08:00:00.000")}});
        }
    });
    // The factories call appServices() when a page is asked for, not when it is registered.
    DashboardPages::registerPage(QStringLiteral("stock_alerts"),
                                 [](const DashboardPageContext&) { return makeLowStockPage(appServices()); });
    DashboardPages::registerPage(QStringLiteral("notifications"),
                                 [](const DashboardPageContext&) { return makeNotificationsPage(appServices()); });
    DashboardPages::registerPage(QStringLiteral("sales"),
                                 [](const DashboardPageContext&) { return makeSalesScreen(appServices()); });
}

// Resetting an empty pointer does nothing, so this also holds when no environment was made.
void StockScreenshotsTest::cleanup() { m_env.reset(); }

void StockScreenshotsTest::pages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("en") << "en" << 1440;
    QTest::newRow("ar") << "ar" << 1440;
    QTest::newRow("en-narrow") << "en" << 900;
}

void StockScreenshotsTest::pages() {
    QFETCH(QString, language);
    QFETCH(int, width);
    // Language, theme and direction are set before the window is built, so its widgets start out
    // with them.
    ShellEnvironment::setLanguage(language);
    // The application's theme and direction follow the language in the real start.
    ThemeApplier::applyCurrentLanguage();
    QStackedWidget host;
    // The navigator is given the address of a local widget, so the last line of this test takes it
    // back before the host is destroyed.
    AppNavigator::instance().setHost(&host);
    auto* window = makeDashboardScreen(appServices());
    host.addWidget(window);
    host.resize(width, 900);
    host.show();
    QCoreApplication::processEvents();
    // The row's tag ends each file name, which keeps "sales_en.png" and "sales_en-narrow.png"
    // apart.
    const QString tag = QString::fromUtf8(QTest::currentDataTag());

    window->handleCardTap(QStringLiteral("sales"));
    save(&host, QStringLiteral("sales_") + tag);

    window->handleCardTap(QStringLiteral("stock_alerts"));
    save(&host, QStringLiteral("low_stock_") + tag);
    auto& stock = *appServices().stock;
    stock.setSelectedFilter(QStringLiteral("low"));
    stock.filterProducts();
    save(&host, QStringLiteral("low_stock_filter_low_") + tag);
    // The filter is put back so that the restock step below works on the full list.
    stock.setSelectedFilter(QStringLiteral("all"));
    stock.filterProducts();

    // The restock dialog opens without blocking: its pictures are taken
    // before the page is left, which deletes it.
    if (auto* page = host.findChild<StockScreen*>()) {
        page->restockAt(1);
        QTRY_VERIFY(qobject_cast<RestockDialog*>(QApplication::activeModalWidget()));
        // QPointer turns null if the dialog is deleted. save() runs the event loop, so the dialog
        // is checked again after each picture before it is used.
        QPointer<RestockDialog> dialog = qobject_cast<RestockDialog*>(QApplication::activeModalWidget());
        // A quantity of 0 is confirmed on purpose, to bring up the error for the first picture;
        // the dialog has to stay open after it.
        dialog->quantityField()->setText(QStringLiteral("0"));
        dialog->confirm();
        save(dialog, QStringLiteral("restock_dialog_error_") + tag);
        QVERIFY(dialog);
        dialog->quantityField()->setText(QStringLiteral("12"));
        save(dialog, QStringLiteral("restock_dialog_") + tag);
        QVERIFY(dialog);
        // The 12 is only typed for the picture; rejecting the dialog closes it without confirming
        // that amount.
        dialog->reject();
    }

    window->handleCardTap(QStringLiteral("notifications"));
    auto& alerts = *appServices().alerts;
    // One alert is read and another selected, Brown Bread and Green Tea, so a single picture shows
    // both row states.
    alerts.markItemAsRead(QStringLiteral("6281000000035"));
    alerts.addSelected(QStringLiteral("6281000000066"));
    save(&host, QStringLiteral("alerts_") + tag);
    alerts.filterData(NotifyFilter::urgent);
    save(&host, QStringLiteral("alerts_urgent_") + tag);
    // With every alert read, the unread filter has nothing left to list, which gives the empty
    // view for the picture.
    alerts.markAllAsRead();
    alerts.filterData(NotifyFilter::unread);
    save(&host, QStringLiteral("alerts_empty_") + tag);
    alerts.filterData(NotifyFilter::all);
    AppNavigator::instance().setHost(nullptr);
}

QTEST_MAIN(StockScreenshotsTest)
#include "stock_screenshots_test.moc"
