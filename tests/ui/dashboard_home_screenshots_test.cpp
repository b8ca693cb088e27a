// Pictures of the home page for a manager and a cashier, in Arabic and
// English, for a person to look at. Runs only when TALLORA_SCREENSHOT_DIR
// names a folder to write them to.
#include "app/ui/app_screens.h"
#include "app/ui/home_page.h"
#include "core/services/activity_logger.h"
#include "core/state/worker_pools.h"
#include "core/theme/ui/theme_applier.h"
#include "features/dashboard/ui/dashboard_card.h"
#include "features/dashboard/ui/dashboard_home.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/dashboard/ui/recent_operations.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include <QScrollBar>
#include <QStackedWidget>
#include <QThreadPool>

// Each test fills the database and the activity log under a fixed clock, lets showHome() open the
// main window, and saves what it sees as a PNG. The checks only make sure that the page came and
// the file was written; the look is left to whoever opens the pictures.
class DashboardHomeScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void home_data();
    void home();
    void aSaleLandsAndTheListScrolls_data();
    void aSaleLandsAndTheListScrolls();

private:
    // The main window in `host` at `size`, its home page settled: `page` stays
    // empty when it did not come.
    static void showHome(QStackedWidget& host, const QString& language, QSize size, DashboardHome*& page);

    // Made anew for every test, so rows seeded by one test do not appear in the pictures of the
    // next.
    std::unique_ptr<ShellEnvironment> m_env;
    QString m_dir;
};

void DashboardHomeScreenshotsTest::init() {
    m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // A skip in init() also skips the test that would follow, so without the folder no environment
    // is built.
    if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
    m_env = std::make_unique<ShellEnvironment>();
    // The services are looked up when the page is made, not when it is registered, so the page
    // gets those of the current test.
    DashboardPages::registerPage(QStringLiteral("dashboard"), [](const DashboardPageContext& context) {
        return makeHomePage(appServices(), context);
    });
}

void DashboardHomeScreenshotsTest::cleanup() {
    // Reads may still be running on the pool when a test ends. They have to finish before the
    // environment they work on is destroyed.
    readPool().waitForDone();
    m_env.reset();
}

// The waiting macros leave only this function when they fail, and need it to return void. So the
// page is handed out through a reference, set on the last line, and the caller must stop if it is
// still null.
void DashboardHomeScreenshotsTest::showHome(QStackedWidget& host, const QString& language, QSize size,
                                            DashboardHome*& page) {
    // Language and theme come before the window is made, so its widgets are built with them from
    // the start.
    ShellEnvironment::setLanguage(language);
    ThemeApplier::applyCurrentLanguage();
    AppNavigator::instance().setHost(&host);
    auto* window = makeDashboardScreen(appServices());
    host.addWidget(window);
    host.resize(size);
    host.show();
    // The page comes on the turn after the window's first frame.
    DashboardHome* shown = nullptr;
    QTRY_VERIFY((shown = qobject_cast<DashboardHome*>(window->currentPage())) != nullptr);
    // The cards' entry has to be over, or the picture would catch them half way in. The limit is 8
    // seconds, longer than the macro's usual 5.
    QTRY_VERIFY_WITH_TIMEOUT(shown->cards().last()->entry() == 1.0, 8000);
    QTRY_VERIFY(!shown->recentCubit()->isLoading());
    QTest::qWait(300);
    page = shown;
}

// The row names end up in the file names, so these give home_manager_en.png and so on, four
// pictures in all.
void DashboardHomeScreenshotsTest::home_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("manager");
    QTest::newRow("manager_en") << "en" << true;
    QTest::newRow("manager_ar") << "ar" << true;
    QTest::newRow("cashier_en") << "en" << false;
    QTest::newRow("cashier_ar") << "ar" << false;
}

void DashboardHomeScreenshotsTest::home() {
    QFETCH(QString, language);
    QFETCH(bool, manager);
    auto& db = globalSqliteManager().database();
    // The stock runs from 0 to 5 against a minimum of 5, so the items range from sold out to
    // exactly at the limit and none lies above it.
    for (int i = 0; i < 6; ++i) {
        db.execute(QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, stock, min_stock, "
                                  "created_at) VALUES (?, ?, ?, 'Drinks', 5, ?, 5, '2026-12-01T09:00:00.000')"),
                   {QString::number(i), QStringLiteral("Item %1").arg(i), QString::number(i), i});
    }
    db.execute(QStringLiteral("INSERT INTO categories (id, name) VALUES ('Drinks', 'Drinks'), ('Bakery', 'Bakery')"));
    db.execute(
        QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, is_open) VALUES "
                       "('1796000000000', '2026-12-13T08:00:00.000', '2026-12-13T22:00:00.000', 'Mona Saleh', "
                       "'Mona Saleh', 0)"));
    db.execute(
        QStringLiteral("INSERT INTO activity_logs (id, type, description, user_name, session_id, timestamp, "
                       "details, user_id) VALUES "
                       "('a1', 'sessionOpen', 'فتح يوم جديد — Mona Saleh', 'Mona Saleh', '1796000000000', "
                       "'2026-12-13T08:00:00.000', NULL, 'boss'), "
                       "('a2', 'productUpdate', 'تعديل منتج: Brown Bread', 'Mona Saleh', '1796000000000', "
                       "'2026-12-13T10:30:00.000', '{\"name\":\"Brown Bread\",\"oldPrice\":3.5,\"newPrice\":3.75}', "
                       "'boss'), "
                       "('a3', 'sessionClose', 'إغلاق يوم', 'Mona Saleh', '1796000000000', "
                       "'2026-12-13T22:00:00.000', NULL, 'boss')"));

    // Two days after the seeded session. Time now moves only by the steps below: the sales fall at
    // 09:07, 09:14 and 09:21, and the page is opened at 10:01, so the pictures show the same times
    // on every run.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    if (manager) ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona Saleh"));
    else ShellEnvironment::loginAs(QStringLiteral("till1"), UserType::cashier, QStringLiteral("Omar Haddad"));
    // Read after signing in, and used without a check: a session must be open by then.
    const QString day = *SessionManager::instance().currentSessionId();
    auto& sales = *appServices().sales;
    for (int i = 0; i < 3; ++i) {
        Clock::advance(7 * 60'000);
        Sale sale;
        // The number is padded to five digits, so the first id is SINV-261200001. The totals rise
        // with it: 23.50, 47.00, 70.50.
        sale.id = QStringLiteral("SINV-2612%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        sale.total = 23.5 * (i + 1);
        sale.date = Clock::now();
        sale.sessionId = day;
        QVERIFY(sales.saveSale(sale).has_value());
        // The log entry is written here separately and carries the same total and session as the
        // sale just saved.
        ActivityLogger::instance().logActivity(
            QStringLiteral("عملية بيع: \u20C1 %1 — CASH").arg(sale.total, 0, 'f', 2), day, ActivityType::sale,
            appServices().users->user().name,
            ActivityDetails{
                {QStringLiteral("total"), sale.total},
                {QStringLiteral("items"), QStringList{QStringLiteral("Green Tea"), QStringLiteral("Cake")}}});
    }
    Clock::advance(40 * 60'000);

    QStackedWidget host;
    DashboardHome* page = nullptr;
    showHome(host, language, {1440, 900}, page);
    // A wait that failed in showHome() has already been recorded as a failure; this only keeps the
    // test from using a page that never came.
    if (!page) return;
    QVERIFY(host.grab().save(
        QDir(m_dir).filePath(QStringLiteral("home_%1.png").arg(QString::fromUtf8(QTest::currentDataTag())))));
    // The host is a local and dies at the end of this function, so the navigator must let go of it
    // first.
    AppNavigator::instance().setHost(nullptr);
}

void DashboardHomeScreenshotsTest::aSaleLandsAndTheListScrolls_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

// The operations list at the smallest window, after a sale lands while it is
// open and then scrolled down a busy day: long lines cut, both kinds of chip.
void DashboardHomeScreenshotsTest::aSaleLandsAndTheListScrolls() {
    QFETCH(QString, language);
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona Saleh"));
    const QString day = *SessionManager::instance().currentSessionId();
    // Every fifth entry gets a long text, and every entry with i % 7 == 3 is logged as a refund:
    // 3, 10, 17 and 24 of the first thirty. Entry 10 is both, a long line with a refund's chip.
    auto logSale = [&](int i) {
        Clock::advance(3 * 60'000);
        const QString description =
            i % 5 == 0
                ? QStringLiteral("عملية بيع طويلة جداً لعميل دائم مع خصم خاص وملاحظة عن التوصيل: \u20C1 %1 — CARD")
                      .arg(12.25 * i, 0, 'f', 2)
                : QStringLiteral("عملية بيع: \u20C1 %1 — CASH").arg(12.25 * i, 0, 'f', 2);
        ActivityLogger::instance().logActivity(
            description, day, i % 7 == 3 ? ActivityType::refund : ActivityType::sale, appServices().users->user().name,
            ActivityDetails{
                {QStringLiteral("total"), 12.25 * i},
                {QStringLiteral("items"), QStringList{QStringLiteral("Green Tea"), QStringLiteral("Cake")}}});
    };
    for (int i = 1; i <= 30; ++i) logSale(i);

    QStackedWidget host;
    DashboardHome* page = nullptr;
    showHome(host, language, {1024, 768}, page);
    if (!page) return;
    // The first row's count, taken before the new entry so that there is something to compare
    // with. value(0) gives a default row if the list is empty.
    const int before = page->recentCubit()->rows().value(0).count;
    // Entry 31 is logged as a refund too, as 31 = 4 * 7 + 3, with a short text and an amount of
    // 379.75.
    logSale(31);
    // The page is not told to reload: the count has to grow by itself while the page is open.
    QTRY_VERIFY(page->recentCubit()->rows().value(0).count > before);
    QTest::qWait(300);
    const QDir dir(m_dir);
    QVERIFY(host.grab().save(dir.filePath(QStringLiteral("home_sale_%1.png").arg(language))));
    QScrollBar* bar = page->recentOperations()->list()->verticalScrollBar();
    // A maximum above 0 means that the list is longer than its view; before that there is nothing
    // to scroll.
    QTRY_VERIFY(bar->maximum() > 0);
    // Half way down, so there are rows out of sight both above and below.
    bar->setValue(bar->maximum() / 2);
    QTest::qWait(100);
    QVERIFY(host.grab().save(dir.filePath(QStringLiteral("home_scrolled_%1.png").arg(language))));
    AppNavigator::instance().setHost(nullptr);
}

QTEST_MAIN(DashboardHomeScreenshotsTest)
#include "dashboard_home_screenshots_test.moc"
