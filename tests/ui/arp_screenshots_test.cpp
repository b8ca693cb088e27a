// Pictures of the analytics page over a month and over a year of a café's
// sales, in Arabic and English, at 1440 and 1024 px, for a person to look at
// (or to compare with the pictures of another build). Runs only when
// TALLORA_SCREENSHOT_DIR names a folder to write them to.
#include "app/ui/app_pages.h"
#include "app/ui/app_screens.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shell_environment.h"
#include "support/analytics_test_access.h"
#include "support/app_services_access.h"

#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>

// Each data row fills the shop's database with made-up sales, opens the analytics page through the
// dashboard and saves two PNGs: the window as it stands and the page at its full height. Qt Test
// runs init() and cleanup() around each row, so every picture gets its own environment. Within a
// row the order matters: seeding, fixed clock, login and language come before the widgets are
// built, and a grab waits for the loaded state. The data follows from loop counters and calendar
// days, with no random values, so two runs seed the same sales.
class ArpScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void page_data();
    void page();

private:
    // Sales on each of the last `days` days, and a refund on some.
    void seedDays(int days);
    // Made in init() and dropped in cleanup(), so it outlives the widgets that page() keeps on its
    // stack.
    std::unique_ptr<ShellEnvironment> m_env;
    QString m_dir;
};

void ArpScreenshotsTest::init() {
    m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // QSKIP returns from here, so without a folder no environment is built and the row's body
    // doesn't run.
    if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
    m_env = std::make_unique<ShellEnvironment>();
    registerAppPages(appServices());
}

void ArpScreenshotsTest::cleanup() {
    // Jobs still in the global pool must end before the environment is destroyed below. The clock
    // reset undoes the fixed time set in page().
    QThreadPool::globalInstance()->waitForDone();
    m_env.reset();
    Clock::reset();
}

// The loop counts from `days` down to 0 inclusive, so 40 gives 41 days, 5 November to 15 December
// 2026.
void ArpScreenshotsTest::seedDays(int days) {
    auto& db = globalSqliteManager().database();
    struct Item {
        const char* barcode;
        const char* name;
        const char* category;
        double price;
        double cost;
        int stock;
        int minStock;
    };
    const QList<Item> items = {
        {"1001", "Latte", "Drinks", 14, 5, 120, 10},       {"1002", "Cappuccino", "Drinks", 13, 4.5, 80, 10},
        {"1003", "Green Tea", "Drinks", 9, 2, 6, 10},      {"1004", "Croissant", "Bakery", 8, 3, 3, 8},
        {"1005", "Cheesecake", "Desserts", 18, 7, 12, 5},  {"1006", "Club Sandwich", "Food", 24, 10, 0, 4},
        {"1007", "Orange Juice", "Drinks", 12, 4, 40, 10}, {"1008", "Brownie", "Desserts", 10, 3.5, 5, 5},
    };
    // The barcode doubles as the product id, which the sale lines use as productId; category_id
    // holds the category's name, so the categories below use their names as ids.
    for (const Item& item : items)
        db.execute(
            QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, stock, "
                           "min_stock, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2026-10-01T09:00:00.000')"),
            {QLatin1String(item.barcode), QLatin1String(item.name), QLatin1String(item.barcode),
             QLatin1String(item.category), item.price, item.cost, item.stock, item.minStock});
    db.execute(
        QStringLiteral("INSERT INTO categories (id, name) VALUES ('Drinks', 'Drinks'), ('Bakery', 'Bakery'), "
                       "('Desserts', 'Desserts'), ('Food', 'Food')"));
    auto& sales = *appServices().sales;
    const QStringList cashiers = {QStringLiteral("Mona Saleh"), QStringLiteral("Omar Haddad"),
                                  QStringLiteral("Sara Ali")};
    const QStringList methods = {QStringLiteral("cash"), QStringLiteral("mada"), QStringLiteral("card")};
    int number = 0;
    for (int back = days; back >= 0; --back) {
        const QDate date = QDate(2026, 12, 15).addDays(-back);
        // The opening time in milliseconds serves as the session id, unique for each day, and ties
        // that day's sales and refund to it.
        const QString dayId = QString::number(QDateTime(date, QTime(7, 0)).toMSecsSinceEpoch());
        db.execute(QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, is_open) "
                                  "VALUES (?, ?, ?, 'boss', 'Mona Saleh', 0)"),
                   {dayId, isoTimestamp(QDateTime(date, QTime(7, 0))), isoTimestamp(QDateTime(date, QTime(23, 0)))});
        // Gives 6 to 14 sales a day, and 9 to 17 on the latest 30 days. 15 December: 6 + 105 % 9 +
        // 3 = 15.
        const int count = 6 + (date.day() * 7) % 9 + (back < 30 ? 3 : 0);
        for (int i = 0; i < count; ++i) {
            Sale sale;
            sale.id = QStringLiteral("SINV-%1").arg(++number, 6, 10, QLatin1Char('0'));
            // Hours fall between 8 and 21, inside the session's 7:00 to 23:00.
            sale.date = QDateTime(date, QTime(8 + (i * 5 + date.day()) % 14, (i * 13) % 60));
            sale.sessionId = dayId;
            sale.cashierName = cashiers[(i + date.day()) % 3];
            sale.paymentMethod = methods[i % 3];
            double total = 0;
            for (int line = 0; line < 1 + i % 3; ++line) {
                const Item& item = items[(i * 3 + line * 5 + date.day()) % items.size() % (line == 0 ? 3 : 8)];
                SaleItem sold;
                sold.productId = QLatin1String(item.barcode);
                sold.name = QLatin1String(item.name);
                sold.price = item.price;
                sold.quantity = 1 + (i + line) % 2;
                sold.total = item.price * sold.quantity;
                sold.wholesalePrice = item.cost;
                total += sold.total;
                sale.saleItems.append(sold);
            }
            sale.items = static_cast<int>(sale.saleItems.size());
            // Hits i = 3 and i = 10, so each day has at least one discount. It comes off the
            // sale's total only; the line totals keep the full price.
            if (i % 7 == 3) {
                sale.discountAmount = 2;
                total -= 2;
            }
            sale.total = total;
            QVERIFY(sales.saveSale(sale).has_value());
        }
        // Refunds fall on the 9th, 18th and 27th. The id borrows the number of the day's last
        // sale, which has grown since the previous refund, so it stays unique.
        if (date.day() % 9 == 0) {
            Sale refund;
            refund.id = QStringLiteral("CN-%1").arg(number);
            refund.invoiceTypeIndex = 1;
            refund.total = 14;
            refund.date = QDateTime(date, QTime(18, 0));
            refund.sessionId = dayId;
            QVERIFY(sales.saveSale(refund).has_value());
        }
    }
}

void ArpScreenshotsTest::page_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("year");
    for (const bool year : {false, true}) {
        const char* period = year ? "_year" : "";
        // The row name becomes part of the file names, so it must be unique or one picture
        // overwrites another: ar_1024_year gives analytics_ar_1024_year_full.png.
        QTest::addRow("en_1440%s", period) << "en" << 1440 << year;
        QTest::addRow("ar_1440%s", period) << "ar" << 1440 << year;
        QTest::addRow("en_1024%s", period) << "en" << 1024 << year;
        QTest::addRow("ar_1024%s", period) << "ar" << 1024 << year;
    }
}

void ArpScreenshotsTest::page() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(bool, year);
    // Forty days back, so the month has a window before it to compare with;
    // a year's chart is drawn past a hundred days.
    seedDays(year ? 370 : 40);
    // The same date as the last day seeded, so "today" on the page has sales whenever the test is
    // run.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(21, 0)));
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona Saleh"));
    ShellEnvironment::setLanguage(language);
    ThemeApplier::applyCurrentLanguage();
    QStackedWidget host;
    // The navigator gets a pointer to a local widget, which is why it is set back to null at the
    // end, before host is destroyed.
    AppNavigator::instance().setHost(&host);
    auto* window = makeDashboardScreen(appServices());
    host.addWidget(window);
    host.resize(width, 900);
    host.show();
    window->handleCardTap(QStringLiteral("reports"));
    ArpScreen* screen = nullptr;
    // The cast is retried while events run, and stays null until the analytics page is the current
    // one.
    QTRY_VERIFY((screen = qobject_cast<ArpScreen*>(window->currentPage())));
    QTRY_VERIFY_WITH_TIMEOUT(screen->body()->property("state").toString() == QStringLiteral("loaded"), 20000);
    if (year) {
        // 16 December 2025 to 15 December 2026 is 365 days, both ends included; the seeding starts
        // on 10 December, a few days earlier.
        const QDate first(2025, 12, 16);
        ArpScreenTestAccess::applyPickedRange(*screen, first, QDate(2026, 12, 15));
        auto* cubit = screen->findChild<ArpCubit*>();
        // The body already reads "loaded" from the month, so that check alone could pass before
        // the year arrives. Waiting for the cubit's new start date first rules out the old result.
        QTRY_VERIFY_WITH_TIMEOUT(
            cubit->startDate() == first.startOfDay() && std::holds_alternative<ArpLoaded>(cubit->state()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->body()->property("state").toString() == QStringLiteral("loaded"), 20000);
    }
    // Keeps the event loop running a little longer, so layout and painting that follow the loaded
    // state can finish before the grab.
    QTest::qWait(400);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    QVERIFY(host.grab().save(QDir(m_dir).filePath(QStringLiteral("analytics_%1_window.png").arg(tag))));
    // The whole length of the page, as the scroll would show it piece by piece.
    QWidget* content = screen->scrollArea()->widget();
    // Grabbing the scroll area's inner widget takes in the parts outside the viewport, whatever
    // the window's 900 px height.
    QVERIFY(content->grab().save(QDir(m_dir).filePath(QStringLiteral("analytics_%1_full.png").arg(tag))));
    AppNavigator::instance().setHost(nullptr);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ArpScreenshotsTest)
#include "arp_screenshots_test.moc"
