// The home page inside the main window: the cards of each role, their live
// counters, the recent operations and what is left running after leaving.
#include "app/ui/app_screens.h"
#include "app/ui/home_page.h"
#include "core/services/activity_logger.h"
#include "core/state/worker_pools.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_card.h"
#include "features/dashboard/ui/dashboard_home.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/dashboard/ui/recent_operations.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVariantAnimation>
#include <QtTest>

namespace {

QStringList cardIds(const DashboardHome* home) {
    QStringList ids;
    for (const DashboardCard* card : home->cards()) ids << card->options().id;
    return ids;
}

QString badge(const DashboardHome* home, const QString& id) {
    const DashboardCard* card = home->card(id);
    return card && card->badgeText() ? *card->badgeText() : QStringLiteral("<none>");
}

void clickCard(DashboardHome* home, const QString& id) {
    DashboardCard* card = home->card(id);
    QVERIFY2(card, qPrintable(id));
    QTRY_VERIFY(card->entry() >= 1.0 - 1e-9 && card->entry() <= 1.0 + 1e-9);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
}

SqliteConnection& db() { return globalSqliteManager().database(); }

// A sale of the open business day, now.
Sale saleOfToday(const QString& id, double total) {
    Sale sale;
    sale.id = id;
    sale.total = total;
    sale.date = Clock::now();
    sale.sessionId = *SessionManager::instance().currentSessionId();
    return sale;
}

void addProduct(const QString& code, int stock, int minimum) {
    db().execute(QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, stock, min_stock, "
                                "created_at) VALUES (?, ?, ?, ?, 5, ?, ?, '2026-12-01T09:00:00.000')"),
                 {code, QString(QStringLiteral("Item ") + code), code, QStringLiteral("Drinks"), stock, minimum});
}

QStringList rowKinds(const RecentOperations* panel) {
    static const char* names[] = {"day", "logins", "op", "none", "divider", "more"};
    QStringList kinds;
    for (const RecentOperationsRow& row : panel->model()->rows())
        kinds << QString::fromLatin1(names[static_cast<int>(row.kind)]);
    return kinds;
}

QStringList operationDescriptions(const RecentOperations* panel) {
    QStringList out;
    for (const RecentOperationsRow& row : panel->model()->rows())
        if (row.kind == RecentOperationsRow::Kind::operation) out << row.entry.description;
    return out;
}

}  // namespace

class DashboardHomeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void cardsFollowTheRole_data();
    void cardsFollowTheRole();
    void cashiersStockSummaryCardWarnsAndStaysHome();
    void countersFollowSalesAlertsAndClosedDays();
    void theProductsCardCountsTheStoresActiveProducts();
    void cashierSeesOnlyTheirOwnOperationsNewestFirst();
    void loadMoreAddsFiveOlderDays();
    void leavingWithinTheEntryStopsEveryAnimationAndTimer();
    void hoverLiftsTheCardAndLeavingRestoresIt();
    void aCardDrawnAgainAfterItsTextsOrWidthChangeMatchesAFreshOne();
    void aCardIsDrawnAgainWhenItsBadgeChanges();
    void anEntryPictureDrawnInBandsMatchesOneDrawnWhole_data();
    void anEntryPictureDrawnInBandsMatchesOneDrawnWhole();
    void standalonePageWidthWelcomeBannerAndEmptyPanel();
    void operationsDrawnAgainAtAnotherWidthOrLanguageMatchFreshOnes();
    void operationsTakenOnTopDrawAsAFreshListAndTheListAnswersWheelKeysAndPointer();
    void operationsHiddenBeforeTheyShowWaitAndComeUpWithWhatCameMeanwhile();

private:
    DashboardScreen* open(int width = 1440);
    DashboardHome* home(DashboardScreen* screen) const { return qobject_cast<DashboardHome*>(screen->currentPage()); }
    QList<MotionToast*> toasts() const { return m_host->findChildren<MotionToast*>(); }

    std::unique_ptr<ShellEnvironment> m_env;
    std::unique_ptr<QStackedWidget> m_host;
};

void DashboardHomeTest::init() {
    m_env = std::make_unique<ShellEnvironment>();
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    DashboardPages::registerPage(QStringLiteral("dashboard"), [](const DashboardPageContext& context) {
        return makeHomePage(appServices(), context);
    });
    m_host = std::make_unique<QStackedWidget>();
    AppNavigator::instance().setHost(m_host.get());
}

void DashboardHomeTest::cleanup() {
    m_host.reset();
    // Reads that outlived their page finish before the store goes away.
    readPool().waitForDone();
    m_env.reset();
}

DashboardScreen* DashboardHomeTest::open(int width) {
    auto* dashboard = makeDashboardScreen(appServices());
    AppNavigator::instance().push(dashboard);
    m_host->resize(width, 900);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get())) return nullptr;
    // The home page is made once the window's first frame is out.
    if (!QTest::qWaitFor([dashboard] { return dashboard->currentPage() != nullptr; })) return nullptr;
    return dashboard;
}

void DashboardHomeTest::cardsFollowTheRole_data() {
    QTest::addColumn<UserType>("role");
    QTest::addColumn<QStringList>("ids");
    QTest::addRow("manager") << UserType::manager
                             << QStringList{"sales",         "invoices", "products", "stock_alerts",
                                            "stock_summary", "reports",  "sessions"};
    QTest::addRow("cashier") << UserType::cashier
                             << QStringList{"sales",         "invoices", "products",     "stock_alerts",
                                            "stock_summary", "settings", "notifications"};
}

void DashboardHomeTest::cardsFollowTheRole() {
    QFETCH(UserType, role);
    QFETCH(QStringList, ids);
    ShellEnvironment::loginAs(QStringLiteral("someone"), role);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardHome* page = home(dashboard);
    QVERIFY(page);
    QCOMPARE(cardIds(page), ids);
    QCOMPARE(page->header()->titleLabel()->text(), QStringLiteral("Dashboard"));
    QCOMPARE(page->welcomeText(), QStringLiteral("Welcome to Corner Cafe POS system"));
    if (role == UserType::cashier) QCOMPARE(badge(page, QStringLiteral("settings")), QStringLiteral("<none>"));
    if (role == UserType::manager) {
        // The closed-day line fills in once counted; a fresh store has none.
        QTRY_COMPARE(page->card(QStringLiteral("sessions"))->options().subtitle, QStringLiteral("0 closed sessions"));
    }
}

void DashboardHomeTest::cashiersStockSummaryCardWarnsAndStaysHome() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardHome* page = home(dashboard);
    clickCard(page, QStringLiteral("stock_summary"));
    QCOMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->message(), QStringLiteral("Screen not available"));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("dashboard"));
    QCOMPARE(home(dashboard), page);

    // Enter on a focused card opens its entry like a click.
    DashboardCard* alerts = page->card(QStringLiteral("notifications"));
    alerts->setFocus();
    QTRY_VERIFY(alerts->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dashboard->selectedId(), QStringLiteral("notifications"));
}

void DashboardHomeTest::countersFollowSalesAlertsAndClosedDays() {
    // Three low (1 up to the minimum), two out, one well stocked.
    addProduct(QStringLiteral("p1"), 1, 5);
    addProduct(QStringLiteral("p2"), 5, 5);
    addProduct(QStringLiteral("p3"), 3, 4);
    addProduct(QStringLiteral("p4"), 0, 5);
    addProduct(QStringLiteral("p5"), 0, 2);
    addProduct(QStringLiteral("p6"), 50, 5);
    db().execute(QStringLiteral("INSERT INTO categories (id, name) VALUES ('Drinks', 'Drinks')"));
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona"));
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardHome* page = home(dashboard);
    QTRY_COMPARE(badge(page, QStringLiteral("stock_alerts")), QStringLiteral("5"));
    QTRY_COMPARE(badge(page, QStringLiteral("stock_summary")), QStringLiteral("1"));
    QTRY_COMPARE(badge(page, QStringLiteral("sales")), QStringLiteral("0"));
    QTRY_COMPARE(badge(page, QStringLiteral("sessions")), QStringLiteral("0"));

    // A sale and a refund reach the store while the page is open.
    auto& sales = *appServices().sales;
    const QString day = *SessionManager::instance().currentSessionId();
    const Sale sale = saleOfToday(QStringLiteral("SINV-261200001"), 1500.4);
    QVERIFY(sales.saveSale(sale).has_value());
    ActivityLogger::instance().logActivity(QStringLiteral("sale"), day, ActivityType::sale, QStringLiteral("Mona"));
    QTRY_COMPARE(badge(page, QStringLiteral("sales")), QStringLiteral("1"));
    Sale refund = sale;
    refund.id = QStringLiteral("CN261200001");
    refund.total = 100;
    refund.invoiceTypeIndex = 1;
    QVERIFY(sales.saveSale(refund).has_value());
    ActivityLogger::instance().logActivity(QStringLiteral("refund"), day, ActivityType::refund, QStringLiteral("Mona"));
    QTRY_COMPARE(badge(page, QStringLiteral("invoices")), QStringLiteral("2"));
    QCOMPARE(badge(page, QStringLiteral("sales")), QStringLiteral("1"));
    QCOMPARE(badge(page, QStringLiteral("reports")), QStringLiteral("1400"));

    // Two days closed elsewhere: the counter follows the next activity; the
    // subtitle keeps the count the page opened with.
    db().execute(
        QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) VALUES "
                       "('1', '2026-01-01T08:00:00.000', 'x', 'x', 0), "
                       "('2', '2026-01-02T08:00:00.000', 'x', 'x', 0)"));
    ActivityLogger::instance().logActivity(QStringLiteral("backup"), day, ActivityType::backup, QStringLiteral("Mona"));
    QTRY_COMPARE(badge(page, QStringLiteral("sessions")), QStringLiteral("2"));
    QCOMPARE(page->card(QStringLiteral("sessions"))->options().subtitle, QStringLiteral("0 closed sessions"));
}

// Not the page of products the products page read, nor what a search left
// there: every active product of the store.
void DashboardHomeTest::theProductsCardCountsTheStoresActiveProducts() {
    for (int i = 0; i < 62; ++i) addProduct(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), 20, 5);
    db().execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE id = 'c61'"));
    auto& products = *appServices().products;
    products.searchProducts(QStringLiteral("Item c0"));  // ten products: c00 to c09
    QTRY_COMPARE(products.products().size(), 10);
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona"));
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardHome* page = home(dashboard);
    QTRY_COMPARE(badge(page, QStringLiteral("products")), QStringLiteral("61"));
}

void DashboardHomeTest::cashierSeesOnlyTheirOwnOperationsNewestFirst() {
    // Another cashier with the same display name sells first.
    ShellEnvironment::loginAs(QStringLiteral("sara.b"), UserType::cashier, QStringLiteral("Sara"));
    const QString day = *SessionManager::instance().currentSessionId();
    Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    ActivityLogger::instance().logActivity(QStringLiteral("their sale"), day, ActivityType::sale,
                                           QStringLiteral("Sara"));
    appServices().users->logout();
    Clock::advance(60'000);
    ShellEnvironment::loginAs(QStringLiteral("sara.a"), UserType::cashier, QStringLiteral("Sara"));
    Clock::advance(60'000);
    ActivityLogger::instance().logActivity(QStringLiteral("my first sale"), day, ActivityType::sale,
                                           QStringLiteral("Sara"));
    Clock::advance(60'000);
    ActivityLogger::instance().logActivity(QStringLiteral("my restock"), day, ActivityType::restock,
                                           QStringLiteral("Sara"));

    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    RecentOperations* panel = home(dashboard)->recentOperations();
    QTRY_VERIFY(!panel->showsSpinner());
    QCOMPARE(rowKinds(panel), (QStringList{"day", "logins", "op", "op", "more"}));
    QCOMPARE(operationDescriptions(panel), (QStringList{"my first sale", QStringLiteral("تسجيل دخول")}));
    QCOMPARE(panel->model()->rows().first().count, 2);

    // A sale recorded while the page is open goes on top, without the spinner;
    // the lines already shown stay where the list laid them out.
    const QPersistentModelIndex firstSale = panel->model()->index(2);
    QSignalSpy resets(panel->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(panel->model(), &QAbstractItemModel::rowsInserted);
    Clock::advance(60'000);
    ActivityLogger::instance().logActivity(QStringLiteral("my second sale"), day, ActivityType::sale,
                                           QStringLiteral("Sara"));
    QTRY_COMPARE(operationDescriptions(panel).value(0), QStringLiteral("my second sale"));
    QVERIFY(!panel->showsSpinner());
    QCOMPARE(rowKinds(panel), (QStringList{"day", "logins", "op", "op", "op", "more"}));
    QCOMPARE(operationDescriptions(panel),
             (QStringList{"my second sale", "my first sale", QStringLiteral("تسجيل دخول")}));
    QCOMPARE(panel->model()->rows().first().count, 3);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(inserts.first().at(1).toInt(), 2);
    QCOMPARE(inserts.first().at(2).toInt(), 2);
    QVERIFY(firstSale.isValid());
    QCOMPARE(firstSale.row(), 3);
    QCOMPARE(panel->model()->row(firstSale.row()).entry.description, QStringLiteral("my first sale"));
}

void DashboardHomeTest::loadMoreAddsFiveOlderDays() {
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona"));
    // Seven closed days before today's, one sale each.
    for (int i = 1; i <= 7; ++i) {
        const QString id = QStringLiteral("day%1").arg(i);
        const QString at = isoTimestamp(QDateTime(QDate(2026, 11, i), QTime(9, 0)));
        db().execute(QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                                    "VALUES (?, ?, 'Mona', 'Mona', 0)"),
                     {id, at});
        db().execute(QStringLiteral("INSERT INTO activity_logs (id, type, description, user_name, session_id, "
                                    "timestamp) VALUES (?, 'sale', 'old sale', 'Mona', ?, ?)"),
                     {id, id, at});
    }
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    RecentOperations* panel = home(dashboard)->recentOperations();
    QTRY_VERIFY(!panel->showsSpinner());
    QCOMPARE(rowKinds(panel).count(QStringLiteral("day")), 5);

    auto clickLoadMore = [panel] {
        panel->list()->scrollToBottom();
        const QRect target = panel->loadMoreRect();
        QVERIFY(target.isValid());
        QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, target.center());
    };
    clickLoadMore();
    QTRY_COMPARE(rowKinds(panel).count(QStringLiteral("day")), 8);
    QTRY_VERIFY(!home(dashboard)->recentCubit()->isLoadingMore());
    clickLoadMore();
    QTRY_COMPARE(home(dashboard)->recentCubit()->limit(), 15);
    QTRY_VERIFY(!home(dashboard)->recentCubit()->isLoadingMore());
    QCOMPARE(rowKinds(panel).count(QStringLiteral("day")), 8);
}

void DashboardHomeTest::leavingWithinTheEntryStopsEveryAnimationAndTimer() {
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QPointer<DashboardHome> page = home(dashboard);
    QVERIFY(page);
    QList<QPointer<QObject>> moving;
    for (QObject* part : page->movingParts()) moving << part;
    for (auto* animation : page->findChildren<QAbstractAnimation*>()) moving << animation;
    QVERIFY(moving.size() >= 8);
    // Card 4 starts at 1.5 s: leave long before the last one would.
    QVERIFY(!page->cards().last()->entry());

    SidebarRow* row = dashboard->sidebar()->row(QStringLiteral("products"));
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QTRY_COMPARE(dashboard->selectedId(), QStringLiteral("products"));
    QTRY_VERIFY(page.isNull());
    for (const auto& part : moving) QVERIFY(part.isNull());
    // The broadcast after leaving finds nobody from the page.
    ActivityLogger::instance().logActivity(QStringLiteral("x"), *SessionManager::instance().currentSessionId(),
                                           ActivityType::other, QStringLiteral("x"));
    QTest::qWait(50);
}

void DashboardHomeTest::hoverLiftsTheCardAndLeavingRestoresIt() {
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardCard* card = home(dashboard)->card(QStringLiteral("invoices"));
    QTRY_COMPARE(card->entry(), 1.0);
    QCOMPARE(card->borderColor().rgba(), DashboardCard::kRestBorder);

    QTest::mouseMove(card, card->rect().center());
    QTRY_VERIFY(card->isHovered());
    QTRY_COMPARE(card->lift(), DashboardCard::kLift);
    QColor accent = card->options().accent;
    accent.setAlphaF(0.3);
    QCOMPARE(card->borderColor().rgba(), accent.rgba());

    QTest::mouseMove(home(dashboard)->header(), QPoint(5, 5));
    QTRY_VERIFY(!card->isHovered());
    QTRY_COMPARE(card->lift(), 0.0);
    QCOMPARE(card->borderColor().rgba(), DashboardCard::kRestBorder);
}

// The subtitle's lines are kept between drawings: a card whose texts or
// width changed must wrap them anew, as a card made with them does.
void DashboardHomeTest::aCardDrawnAgainAfterItsTextsOrWidthChangeMatchesAFreshOne() {
    auto make = [](const QString& subtitle, int width) {
        auto card = std::make_unique<DashboardCard>(DashboardCard::Options{.id = QStringLiteral("stock_alerts"),
                                                                           .icon = KitIcon::trendDown(),
                                                                           .title = QStringLiteral("Low stock"),
                                                                           .subtitle = subtitle,
                                                                           .accent = QColor::fromRgba(Palette::kAmber)},
                                                    nullptr);
        card->resize(width, 200);
        card->setEntry(1.0);
        return card;
    };
    // Mid-entry the card is drawn from a picture of it: a picture kept from
    // before a change would show the old texts or size.
    const QString longer = QStringLiteral("Monitor products needing restock before the shelves run out of them");
    const QString other = QStringLiteral("Keep an eye on every product whose stock falls to its minimum");
    auto reused = make(longer, 240);
    reused->grab();  // wraps `longer` at 240
    reused->setEntry(0.6);
    reused->grab();
    struct Step {
        QString subtitle;
        int width;
    };
    for (const Step& step :
         {Step{other, 240}, Step{other, 330}, Step{longer, 200}, Step{QStringLiteral("Short"), 200}}) {
        reused->setTexts(QStringLiteral("Low stock"), step.subtitle);
        reused->resize(step.width, 200);
        for (const double entry : {0.6, 1.0}) {
            reused->setEntry(entry);
            auto fresh = make(step.subtitle, step.width);
            fresh->setEntry(entry);
            QCOMPARE(reused->grab().toImage(), fresh->grab().toImage());
        }
        reused->setEntry(0.6);
    }
}

void DashboardHomeTest::anEntryPictureDrawnInBandsMatchesOneDrawnWhole_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("screenRatio");
    // Growing in, overshooting, a tall picture on a fine screen, at odd
    // fractions whose band edges fall between pixels.
    QTest::addRow("growing") << 0.37 << 1.0;
    QTest::addRow("half way") << 0.6131 << 1.0;
    QTest::addRow("overshoot") << 1.083 << 1.0;
    QTest::addRow("fine screen") << 0.7771 << 2.0;
}

// The entry draws its picture of the card a band at a time: a line missed
// or drawn twice at the entry's opacity would show as a stripe across the
// card, and the picture must look as it did drawn whole, antialiased.
void DashboardHomeTest::anEntryPictureDrawnInBandsMatchesOneDrawnWhole() {
    QFETCH(double, scale);
    QFETCH(double, screenRatio);
    const qreal pictureRatio = screenRatio * DashboardCard::kEntryPictureScale;
    const QSize size(300, 470);  // a few hundred lines, as a tall card's
    QPixmap picture(size * pictureRatio);
    picture.setDevicePixelRatio(pictureRatio);
    picture.fill(Qt::transparent);
    {
        // Every line different, inside a clear margin as the card's face.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ramp(0, 6, 0, size.height() - 6);
        ramp.setColorAt(0, QColor::fromRgba(Palette::kBrand));
        ramp.setColorAt(1, QColor::fromRgba(Palette::kAmber));
        p.setBrush(ramp);
        p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
        p.drawRoundedRect(QRectF(6, 6, size.width() - 12, size.height() - 12), 16, 16);
        for (int y = 20; y < size.height() - 20; y += 7) p.drawLine(QPointF(20, y), QPointF(size.width() - 20, y + 3));
    }
    auto draw = [&](bool inBands) {
        QImage target(size * screenRatio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(screenRatio);
        target.fill(QColor::fromRgba(Palette::kPageGround));
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(std::min(scale, 1.0));
        const QPointF centre = QRectF(QPointF(0, 0), QSizeF(size)).center();
        p.translate(centre);
        p.scale(scale, scale);
        p.translate(-centre);
        if (inBands) {
            DashboardCard::drawScaledPicture(p, picture);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QPointF(0, 0), picture);
        }
        p.end();
        return target;
    };
    QCOMPARE(draw(true), draw(false));
}

void DashboardHomeTest::aCardIsDrawnAgainWhenItsBadgeChanges() {
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona"));
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    DashboardHome* page = home(dashboard);
    DashboardCard* card = page->card(QStringLiteral("sales"));
    QTRY_COMPARE(card->entry(), 1.0);
    QTRY_VERIFY(!appServices().invoices->state().loading);
    QTRY_COMPARE(badge(page, QStringLiteral("sales")), QStringLiteral("0"));

    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    card->installEventFilter(&counter);
    QTest::qWait(50);
    const int before = counter.paints;

    const Sale sale = saleOfToday(QStringLiteral("SINV-261200001"), 12);
    QVERIFY(appServices().sales->saveSale(sale).has_value());
    ActivityLogger::instance().logActivity(QStringLiteral("sale"), *sale.sessionId, ActivityType::sale,
                                           QStringLiteral("Mona"));
    QTRY_COMPARE(badge(page, QStringLiteral("sales")), QStringLiteral("1"));
    // The count on the screen is the new one: the card was drawn after it came.
    QTRY_VERIFY(counter.paints > before);
}

void DashboardHomeTest::standalonePageWidthWelcomeBannerAndEmptyPanel() {
    using namespace std::chrono;
    std::optional<milliseconds> age;
    DashboardHome::Dependencies deps;
    deps.sessionAge = [&age] { return age; };
    deps.recent.readGroups = [](int, const std::optional<QString>&) { return QList<SessionActivityGroup>{}; };
    auto page = std::make_unique<DashboardHome>(std::move(deps));
    // No store settings held: the welcome line names the product.
    QCOMPARE(page->welcomeText(), QStringLiteral("Welcome to Tallora POS system"));
    QCOMPARE(page->bannerText(), QString());  // no open day

    struct Case {
        int width;
        int columns;
    };
    for (const Case c : {Case{799, 1}, Case{800, 2}, Case{1199, 2}, Case{1200, 3}}) {
        page->resize(c.width, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(page->grid()->columns(), c.columns);
        const QList<DashboardCard*> cards = page->cards();
        QTRY_VERIFY(cards.at(c.columns - 1)->geometry().top() == cards.at(0)->geometry().top());
        QVERIFY(cards.at(c.columns)->geometry().top() > cards.at(0)->geometry().top());
    }

    RecentOperations* panel = page->recentOperations();
    QTRY_VERIFY(panel->showsEmptyState());
    QCOMPARE(panel->emptyText(), QStringLiteral("No recent operations"));
    QCOMPARE(panel->model()->rowCount(), 0);  // and no load-more line

    // The banner is read when the page is built again (a language change),
    // and its colours follow its kind on a page already styled.
    // The application's own style sheet, as the window has it.
    ThemeApplier::applyCurrentLanguage();
    const auto* bannerText = page->findChild<QLabel*>(QStringLiteral("sessionAgeBannerText"));
    QVERIFY(bannerText);
    age = minutes(90);
    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    QVERIFY(!page->bannerIsWarning());
    QCOMPARE(bannerText->palette().color(QPalette::WindowText).rgba(), Palette::kBlue);
    age = hours(30);
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    QVERIFY(page->bannerIsWarning());
    QCOMPARE(bannerText->palette().color(QPalette::WindowText).rgba(), Palette::kAmberText);
    QCOMPARE(page->bannerText(), QStringLiteral("اليوم الحالي مفتوح منذ 1 يوم و 6 ساعة — يُنصح بإغلاقه وفتح يوم جديد"));
    QCOMPARE(page->card(QStringLiteral("sales"))->options().title, QStringLiteral("المبيعات"));
}

// The list keeps each line's cut text between repaints: a line drawn again
// at another width or in the other language must be cut anew, as a list
// drawn there for the first time cuts it.
void DashboardHomeTest::operationsDrawnAgainAtAnotherWidthOrLanguageMatchFreshOnes() {
    const QDateTime at(QDate(2026, 12, 15), QTime(9, 30));
    SessionActivityGroup day{.openTime = at.addSecs(-3600), .userName = QStringLiteral("Mona Saleh"), .isOpen = true};
    const QStringList descriptions{
        QStringLiteral("عملية بيع: \u20C1 23.50 — CASH"),
        QStringLiteral("عملية بيع طويلة جداً لعميل دائم مع خصم خاص وملاحظة عن التوصيل: \u20C1 61.25 — CARD"),
        QStringLiteral("Product updated: Brown Bread, large family loaf with seeds and a very long name")};
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        ActivityLog entry;
        entry.id = QString::number(i);
        entry.sessionId = QStringLiteral("day");
        entry.timestamp = at.addSecs(60 * i);
        entry.type = i == 2 ? ActivityType::productUpdate : ActivityType::sale;
        entry.description = descriptions.at(i);
        entry.userName = QStringLiteral("Mona Saleh with a long family name");
        day.activities << entry;
    }
    std::vector<std::unique_ptr<RecentOperationsCubit>> cubits;
    auto panel = [&](int width) {
        cubits.push_back(std::make_unique<RecentOperationsCubit>(RecentOperationsCubit::Dependencies{
            .readGroups = [day](int, const std::optional<QString>&) { return QList<SessionActivityGroup>{day}; }}));
        auto made = std::make_unique<RecentOperations>(cubits.back().get());
        made->resize(width, 600);
        cubits.back()->reload(false);
        made->show();
        return made;
    };
    // The lines appear once the list has laid them all out.
    auto drawn = [](RecentOperations* shown) {
        return !shown->showsSpinner() && shown->model()->rowCount() > 0 &&
               shown->list()->indexAt(QPoint(10, 10)).isValid();
    };
    // As the screen gets it: after the turn that brought the lines has laid the panel out.
    auto picture = [](RecentOperations* shown) {
        QCoreApplication::sendPostedEvents();
        return shown->list()->viewport()->grab().toImage();
    };

    auto kept = panel(420);
    QTRY_VERIFY(drawn(kept.get()));
    const QImage wide = picture(kept.get());
    kept->resize(300, 600);
    QTRY_VERIFY(drawn(kept.get()));
    const QImage narrow = picture(kept.get());
    QVERIFY(narrow.size() != wide.size());
    auto freshNarrow = panel(300);
    QTRY_VERIFY(drawn(freshNarrow.get()));
    QCOMPARE(narrow, picture(freshNarrow.get()));

    // As in the application: the theme follows the language first, then the
    // pages hear of it.
    ThemeApplier::apply(AppTheme::themeForLocale(QStringLiteral("ar")));
    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    auto freshArabic = panel(300);
    QTRY_VERIFY(drawn(kept.get()) && drawn(freshArabic.get()));
    const auto title = [](RecentOperations* shown) {
        return shown->findChild<QLabel*>(QStringLiteral("recentOperationsTitle"))->font();
    };
    QCOMPARE(title(kept.get()), title(freshArabic.get()));
    QCOMPARE(picture(kept.get()), picture(freshArabic.get()));
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    ThemeApplier::applyCurrentLanguage();
}

// The list places each line by its kind: lines put on top while the page is
// open must move every line below them, on screen and under the pointer,
// as a list made with all of them places it.
void DashboardHomeTest::operationsTakenOnTopDrawAsAFreshListAndTheListAnswersWheelKeysAndPointer() {
    const QDateTime opened = Clock::now().addSecs(-4 * 3600);
    auto entry = [](int i, const QDateTime& at, const QString& day) {
        ActivityLog made;
        made.id = QStringLiteral("e%1").arg(i);
        made.sessionId = day;
        made.timestamp = at;
        made.type = i % 4 == 1 ? ActivityType::refund : ActivityType::sale;
        made.description = QStringLiteral("عملية بيع: \u20C1 %1 — CASH").arg(i);
        made.userName = QStringLiteral("Mona Saleh");
        // Lines with details are taller than those without.
        if (i % 3 == 0) made.details = ActivityDetails{{QStringLiteral("total"), 2.5 * i}};
        return made;
    };
    SessionActivityGroup today{.openTime = opened, .userName = QStringLiteral("Mona"), .isOpen = true};
    for (int i = 0; i < 30; ++i) today.activities << entry(i, opened.addSecs(60 * i), QStringLiteral("today"));
    SessionActivityGroup before{.openTime = opened.addDays(-1), .userName = QStringLiteral("Omar")};
    for (int i = 30; i < 34; ++i)
        before.activities << entry(i, opened.addDays(-1).addSecs(60 * i), QStringLiteral("before"));

    std::vector<std::unique_ptr<RecentOperationsCubit>> cubits;
    auto panel = [&](const SessionActivityGroup& day) {
        cubits.push_back(std::make_unique<RecentOperationsCubit>(
            RecentOperationsCubit::Dependencies{.readGroups = [day, before](int, const std::optional<QString>&) {
                return QList<SessionActivityGroup>{day, before};
            }}));
        auto made = std::make_unique<RecentOperations>(cubits.back().get());
        made->resize(360, 520);
        cubits.back()->reload(false);
        made->show();
        return made;
    };
    auto settled = [](RecentOperations* shown) { return !shown->showsSpinner() && shown->model()->rowCount() > 0; };
    // As the screen gets it: after the turn that brought the lines has laid the panel out.
    auto picture = [](RecentOperations* shown) {
        QCoreApplication::sendPostedEvents();
        return shown->list()->viewport()->grab().toImage();
    };

    auto kept = panel(today);
    QTRY_VERIFY(settled(kept.get()));
    QVERIFY(QTest::qWaitForWindowExposed(kept.get()));
    QAbstractItemView* list = kept->list();
    // The last line ends at the bottom of a list scrolled to its end.
    list->scrollToBottom();
    QCOMPARE(kept->loadMoreRect().bottom(), list->viewport()->height() - 1);
    list->verticalScrollBar()->setValue(0);

    // Three sales while the page is open go on top, merged without a new read.
    QList<ActivityLog> recent;
    SessionActivityGroup later = today;
    for (int i = 40; i < 43; ++i) {
        const ActivityLog added = entry(i, Clock::now().addSecs(i), QStringLiteral("today"));
        recent.prepend(added);
        later.activities << added;
    }
    const int reads = cubits.front()->readCount();
    cubits.front()->onActivities(recent);
    QTRY_COMPARE(operationDescriptions(kept.get()).value(0), recent.first().description);
    QCOMPARE(cubits.front()->readCount(), reads);
    auto fresh = panel(later);
    QTRY_VERIFY(settled(fresh.get()));
    QCOMPARE(kept->model()->rowCount(), fresh->model()->rowCount());
    for (const int scrolled : {0, 700, 100000}) {
        kept->list()->verticalScrollBar()->setValue(scrolled);
        fresh->list()->verticalScrollBar()->setValue(scrolled);
        QCOMPARE(kept->list()->verticalScrollBar()->value(), fresh->list()->verticalScrollBar()->value());
        QCOMPARE(picture(kept.get()), picture(fresh.get()));
        for (const int y : {5, 200, kept->list()->viewport()->height() - 1}) {
            const QModelIndex under = kept->list()->indexAt(QPoint(20, y));
            QVERIFY(under.isValid());
            QVERIFY(kept->model()
                        ->row(under.row())
                        .sameLine(fresh->model()->row(fresh->list()->indexAt(QPoint(20, y)).row())));
        }
    }

    // A wheel's notch moves three steps of the first line's height.
    list->verticalScrollBar()->setValue(0);
    const QPoint middle = list->viewport()->rect().center();
    QWheelEvent notch(middle, list->viewport()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &notch);
    QCOMPARE(list->verticalScrollBar()->value(), 3 * list->visualRect(kept->model()->index(0)).height());

    // The keys: End goes to the load-more line, Home back to the top, and
    // Enter on the load-more line asks for five more days.
    // Without a current line any key makes the first one current.
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);

    // The load-more line lights up under the pointer and goes back when it leaves.
    list->scrollToBottom();
    const QImage resting = picture(kept.get());
    QTest::mouseMove(list->viewport(), kept->loadMoreRect().center());
    QTRY_VERIFY(picture(kept.get()) != resting);
    QTest::mouseMove(list->viewport(), kept->loadMoreRect().center() - QPoint(0, 80));
    QTRY_COMPARE(picture(kept.get()), resting);

    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(cubits.front()->isLoadingMore());
    QTRY_VERIFY(!cubits.front()->isLoadingMore());
}

// A panel hidden before its lines show (its page left, its window put away)
// does not get them ready off the screen; shown again, it shows them, with
// what was logged while it was away on top.
void DashboardHomeTest::operationsHiddenBeforeTheyShowWaitAndComeUpWithWhatCameMeanwhile() {
    const QDateTime opened = Clock::now().addSecs(-3600);
    auto entry = [opened](int i) {
        ActivityLog made;
        made.id = QStringLiteral("e%1").arg(i);
        made.sessionId = QStringLiteral("today");
        made.timestamp = opened.addSecs(60 * i);
        made.type = ActivityType::sale;
        made.description = QStringLiteral("sale %1").arg(i);
        made.userName = QStringLiteral("Mona");
        return made;
    };
    SessionActivityGroup today{.openTime = opened, .userName = QStringLiteral("Mona"), .isOpen = true};
    for (int i = 0; i < 40; ++i) today.activities << entry(i);
    RecentOperationsCubit cubit(RecentOperationsCubit::Dependencies{
        .readGroups = [today](int, const std::optional<QString>&) { return QList<SessionActivityGroup>{today}; }});
    RecentOperations panel(&cubit);
    panel.resize(360, 520);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    cubit.reload(false);
    panel.hide();
    QTRY_VERIFY(!cubit.isLoading());
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    QVERIFY(panel.showsSpinner());

    ActivityLog meanwhile = entry(50);
    meanwhile.timestamp = Clock::now();  // logged after the read began
    cubit.onActivities({meanwhile});
    panel.show();
    QTRY_VERIFY(!panel.showsSpinner());
    // The entry logged meanwhile goes in off the window's thread.
    QTRY_COMPARE(operationDescriptions(&panel).value(0), QStringLiteral("sale 50"));
    QCOMPARE(operationDescriptions(&panel).size(), 41);
    QVERIFY(panel.list()->indexAt(QPoint(10, 10)).isValid());

    // Hidden and shown again once the lines are up, it keeps them as they are.
    panel.hide();
    panel.show();
    QVERIFY(!panel.showsSpinner());
    QCOMPARE(operationDescriptions(&panel).value(0), QStringLiteral("sale 50"));
}

QTEST_MAIN(DashboardHomeTest)
#include "dashboard_home_test.moc"
