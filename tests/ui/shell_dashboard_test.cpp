#include "app/ui/app_pages.h"
#include "app/ui/app_screens.h"
#include "app/ui/sales_page.h"
#include "core/theme/palette.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/dashboard/ui/idle_detector.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/sessions/ui/session_history_screen.h"
#include "core/ui/components/prompt.h"
#include "shared/catalogue/product.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_screen.h"
#include "shell_environment.h"
#include "support/login_wait.h"
#include "support/modal_helpers.h"
#include "support/app_services_access.h"
#include "support/shell_test_access.h"

#include "core/state/background_reload.h"

#include <QAnimationDriver>
#include <QFrame>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

QStringList rowIds(const CustomSidebar* bar) {
    QStringList ids;
    for (const SidebarRow* row : bar->rows()) ids << row->item().id;
    return ids;
}

// Returns once the window has taken the choice (its page is made on the turn after the tap).
void clickRow(CustomSidebar* bar, const QString& id) {
    SidebarRow* row = bar->row(id);
    QVERIFY2(row, qPrintable(id));
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QTRY_COMPARE(bar->selectedIndex(), row->index());
}

// Animations move only when the test steps them: a check of an animation under
// way cannot miss it on a machine busy enough to let the whole of it pass
// between two turns.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    qint64 elapsed() const override { return m_elapsedMs; }
    void step(int ms) {
        // An animation's start and the last one's end reach the driver through the
        // loop, a few passes later.
        for (int pass = 0; pass < 3 || (pass < 10 && !isRunning()); ++pass) QCoreApplication::processEvents();
        m_elapsedMs += ms;
        advance();
    }

private:
    qint64 m_elapsedMs = 0;
};

// Hears every event `target` receives, before it does.
class EventSpy final : public QObject {
public:
    EventSpy(QObject* target, std::function<void(QEvent*)> heard) : m_heard(std::move(heard)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_heard(event);
        return false;
    }

private:
    std::function<void(QEvent*)> m_heard;
};

}  // namespace

class ShellDashboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void entriesFollowTheRole_data();
    void entriesFollowTheRole();
    void cardTapOpensTheEntryOrWarns();
    void narrowBelowAThousandPixels_data();
    void narrowBelowAThousandPixels();
    void choosingSalesCollapsesTheBarUntilTheButtonExpandsIt();
    void aTapChoosesItsEntryOnTheTurnAfterIt();
    void aTapOrAHoverRedrawsOnlyTheRowsItChanges();
    void userPanelShowsThePhotoOnlyWhileTheFileExists();
    void onlyTheFirstBuildReloadsStockAndTheAlertsFollowIt();
    void stockAlertsBecomeWarningToasts_data();
    void stockAlertsBecomeWarningToasts();
    void pagesComeFromTheirRegisteredFactory();
    void aNewPageTakesTheOldOnesPlaceOnTheTurnAfterItIsMade();
    void aPointerRestingOnThePagePassesStraightToTheNewOne();
    void theFirstPageWaitsForTheWindowsFirstFrame();
    void whatTheMainWindowCoversIsNotDrawnUnderIt();
    void everySidebarPageHasItsFactory();
    void everyPageIsMadeWhereTheWindowShowsIt();
    void idleLockReturnsToLoginWithoutLoggingOut();
    void idleLockWithThePaymentDialogOpenCancelsThePaymentFirst();
    void entriesBelowTheFoldAreShownAndReached();
    void theBarDrawnAheadLeavesNothingBehind();
    void theLogoReadAheadIsTheOneTheBarShows();
    void theBarsEdgeShadeLooksAsIfBlendedOverItsGround_data();
    void theBarsEdgeShadeLooksAsIfBlendedOverItsGround();
    void historyOpenedFromAnalyticsGoesBackToAnalytics_data();
    void historyOpenedFromAnalyticsGoesBackToAnalytics();

private:
    DashboardScreen* open(int width = 1280);
    QList<MotionToast*> toasts() const { return m_host->findChildren<MotionToast*>(); }

    std::unique_ptr<ShellEnvironment> m_env;
    std::unique_ptr<QStackedWidget> m_host;
};

void ShellDashboardTest::init() {
    m_env = std::make_unique<ShellEnvironment>();
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    m_host = std::make_unique<QStackedWidget>();
    AppNavigator::instance().setHost(m_host.get());
}

void ShellDashboardTest::cleanup() {
    m_host.reset();
    m_env.reset();
}

DashboardScreen* ShellDashboardTest::open(int width) {
    auto* dashboard = makeDashboardScreen(appServices());
    AppNavigator::instance().push(dashboard);
    m_host->resize(width, 800);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get())) return nullptr;
    return dashboard;
}

void ShellDashboardTest::entriesFollowTheRole_data() {
    QTest::addColumn<UserType>("role");
    QTest::addColumn<QStringList>("ids");
    QTest::addRow("cashier: seven") << UserType::cashier
                                    << QStringList{"dashboard",    "sales",         "invoices", "products",
                                                   "stock_alerts", "notifications", "settings"};
    QTest::addRow("manager: all ten") << UserType::manager
                                      << QStringList{"dashboard",     "sales",         "invoices", "products",
                                                     "stock_alerts",  "stock_summary", "reports",  "sessions",
                                                     "notifications", "settings"};
}

void ShellDashboardTest::entriesFollowTheRole() {
    QFETCH(UserType, role);
    QFETCH(QStringList, ids);
    ShellEnvironment::loginAs(QStringLiteral("someone"), role);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QCOMPARE(rowIds(dashboard->sidebar()), ids);
    QCOMPARE(rowIds(dashboard->drawer()->sidebar()), ids);
    QCOMPARE(dashboard->selectedId(), QStringLiteral("dashboard"));
}

void ShellDashboardTest::cardTapOpensTheEntryOrWarns() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);

    // A cashier has no stock summary: a warning, and the dashboard stays selected.
    dashboard->handleCardTap(QStringLiteral("stock_summary"));
    QCOMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->kind(), ToastKind::warning);
    QCOMPARE(toasts().first()->message(), QStringLiteral("Screen not available"));
    QCOMPARE(dashboard->selectedIndex(), 0);
    QCOMPARE(dashboard->selectedId(), QStringLiteral("dashboard"));

    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    dashboard->handleCardTap(QStringLiteral("reports"));
    QCOMPARE(toasts().last()->message(), QStringLiteral("الشاشة غير متاحة"));

    // A card of an entry the user has opens it.
    dashboard->handleCardTap(QStringLiteral("notifications"));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("notifications"));
    QCOMPARE(dashboard->sidebar()->selectedIndex(), 5);
    QCOMPARE(toasts().size(), 2);
}

void ShellDashboardTest::narrowBelowAThousandPixels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::addRow("999: top bar and drawer") << 999 << true;
    QTest::addRow("1000: side bar") << 1000 << false;
}

void ShellDashboardTest::narrowBelowAThousandPixels() {
    QFETCH(int, width);
    QFETCH(bool, narrow);
    ShellEnvironment::changeStoreInfo([](StoreInfo& info) { info.name.clear(); });
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open(width);
    QVERIFY(dashboard);
    QCOMPARE(dashboard->width(), width);
    QCOMPARE(dashboard->isNarrow(), narrow);
    QCOMPARE(dashboard->topBar()->isVisible(), narrow);
    QCOMPARE(dashboard->sidebar()->isVisible(), !narrow);
    // No store name yet: the top bar falls back to the product's name, and
    // the lock is off.
    QCOMPARE(dashboard->topBarTitle(), QStringLiteral("Tallora"));
    QCOMPARE(dashboard->idleDetector()->timeoutMinutes(), 0);

    dashboard->openDrawer();
    QCOMPARE(dashboard->drawer()->isOpen(), narrow);
    if (!narrow) return;
    // The drawer's bar is always expanded, without a collapse button, even
    // after choosing Sales there; the choice closes the drawer.
    CustomSidebar* drawerBar = dashboard->drawer()->sidebar();
    QVERIFY(!drawerBar->hasCollapseButton());
    QTRY_VERIFY(drawerBar->isVisible());
    clickRow(drawerBar, QStringLiteral("sales"));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("sales"));
    QVERIFY(!dashboard->drawer()->isOpen());
    QVERIFY(!drawerBar->isCollapsed());
    QCOMPARE(drawerBar->drawnWidth(), CustomSidebar::kExpandedWidth);

    // Widening the window brings the side bar back, collapsed by the Sales choice.
    m_host->resize(1000, 800);
    QTRY_VERIFY(dashboard->sidebar()->isVisible());
    QVERIFY(!dashboard->topBar()->isVisible());
    QVERIFY(dashboard->isCollapsed());

    // The top bar follows the store settings as they change.
    ShellEnvironment::changeStoreInfo([](StoreInfo& info) { info.name = QStringLiteral("مطعم الواحة"); });
    appServices().settings.get()->loadStoreInfo();
    QCOMPARE(dashboard->topBarTitle(), QStringLiteral("مطعم الواحة"));
}

void ShellDashboardTest::choosingSalesCollapsesTheBarUntilTheButtonExpandsIt() {
    SteppedAnimations animations;
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    CustomSidebar* bar = dashboard->sidebar();
    QCOMPARE(bar->drawnWidth(), CustomSidebar::kExpandedWidth);
    QVERIFY(bar->showsLabels());
    QCOMPARE(bar->collapseTooltip(), QStringLiteral("Collapse menu"));
    QVERIFY(bar->row(QStringLiteral("notifications"))->showsBadge());  // reads 0 without alerts
    // The bar's own logo, not the stand-in emblem.
    auto* header = bar->findChild<_SidebarHeader*>();
    QVERIFY(header);
    QVERIFY(header->showsLogoImage());

    clickRow(bar, QStringLiteral("sales"));
    QVERIFY(dashboard->isCollapsed());
    QVERIFY(bar->isAnimating());
    animations.step(CustomSidebar::kDurationMs / 2);
    QVERIFY(bar->drawnWidth() > CustomSidebar::kCollapsedWidth && bar->drawnWidth() < CustomSidebar::kExpandedWidth);
    animations.step(CustomSidebar::kDurationMs);
    QCOMPARE(bar->drawnWidth(), CustomSidebar::kCollapsedWidth);
    QCOMPARE(bar->width(), 70);
    QVERIFY(bar->isCompact());
    QVERIFY(!bar->showsLabels());
    QCOMPARE(bar->collapseTooltip(), QStringLiteral("Expand menu"));
    QVERIFY(!bar->row(QStringLiteral("notifications"))->showsBadge());  // gone with the labels

    // Another choice leaves it collapsed.
    clickRow(bar, QStringLiteral("products"));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("products"));
    QVERIFY(dashboard->isCollapsed());
    QVERIFY(!bar->isAnimating());

    // Only the collapse button expands it again.
    QWidget* button = bar->collapseButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(!dashboard->isCollapsed());
    animations.step(CustomSidebar::kDurationMs);
    QCOMPARE(bar->drawnWidth(), CustomSidebar::kExpandedWidth);
    QVERIFY(bar->showsLabels());

    // A bar made collapsed heads for 70 px at once.
    CustomSidebar madeCollapsed(
        DashboardScreenTestAccess::buildSidebarItems(*dashboard), 0, [](int) {}, true, [] {});
    QVERIFY(madeCollapsed.isAnimating());
    animations.step(CustomSidebar::kDurationMs);
    QCOMPARE(madeCollapsed.drawnWidth(), CustomSidebar::kCollapsedWidth);
}

void ShellDashboardTest::aTapChoosesItsEntryOnTheTurnAfterIt() {
    const auto items = [](const QStringList& ids) {
        QList<SidebarItem> list;
        for (const QString& id : ids) list << SidebarItem{id, KitIcon::receipt(), id, {}};
        return list;
    };
    QList<int> chosen;
    auto bar = std::make_unique<CustomSidebar>(
        items({"dashboard", "sales", "invoices"}), 0, [&](int index) { chosen << index; }, false);
    bar->resize(270, 600);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));

    // The tap's own turn draws the press only: the window's page is made after it.
    SidebarRow* invoices = bar->row(QStringLiteral("invoices"));
    QTest::mouseClick(invoices, Qt::LeftButton, {}, invoices->rect().center());
    QVERIFY(chosen.isEmpty());
    QTRY_COMPARE(chosen, QList<int>{2});

    // The entry tapped is the one chosen, wherever a rebuild meanwhile put it;
    // an entry gone meanwhile chooses nothing.
    chosen.clear();
    QTest::mouseClick(invoices, Qt::LeftButton, {}, invoices->rect().center());
    bar->rebuild(items({"invoices", "dashboard", "sales"}), 1, false);
    SidebarRow* sales = bar->row(QStringLiteral("sales"));
    QTest::mouseClick(sales, Qt::LeftButton, {}, sales->rect().center());
    bar->rebuild(items({"invoices", "dashboard"}), 1, false);
    QTest::qWait(50);
    QCOMPARE(chosen, QList<int>{0});

    // A bar taken down before its next turn chooses nothing.
    chosen.clear();
    SidebarRow* first = bar->row(QStringLiteral("invoices"));
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    bar.reset();
    QTest::qWait(50);
    QVERIFY(chosen.isEmpty());
}

void ShellDashboardTest::aTapOrAHoverRedrawsOnlyTheRowsItChanges() {
    const auto items = [](const QStringList& ids) {
        QList<SidebarItem> list;
        for (const QString& id : ids) list << SidebarItem{id, KitIcon::receipt(), id, {}};
        return list;
    };
    const QStringList ids{"dashboard", "sales", "invoices", "products", "settings"};
    auto bar = std::make_unique<CustomSidebar>(
        items(ids), 0, [](int) {}, false);
    bar->resize(270, 600);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    QMap<QString, int> paints;
    std::vector<std::unique_ptr<EventSpy>> spies;
    for (SidebarRow* row : bar->rows())
        spies.push_back(std::make_unique<EventSpy>(row, [&paints, id = row->item().id](QEvent* event) {
            if (event->type() == QEvent::Paint) ++paints[id];
        }));
    const auto drawnAfter = [&](const std::function<void()>& change) {
        QTest::qWait(SidebarRow::kFadeMs + 100);
        paints.clear();
        change();
        QTest::qWait(SidebarRow::kFadeMs + 100);
        QStringList drawn = paints.keys();
        drawn.sort();
        return drawn;
    };

    // The window rebuilds the bar with the same entries and a new choice.
    QCOMPARE(drawnAfter([&] { bar->rebuild(items(ids), 2, false); }), (QStringList{"dashboard", "invoices"}));
    QCOMPARE(bar->row(QStringLiteral("invoices"))->currentBackground(),
             bar->row(QStringLiteral("invoices"))->targetBackground());
    // A title in another language is drawn again, chosen or not.
    QList<SidebarItem> again = items(ids);
    again[3].title = QStringLiteral("المنتجات");
    QCOMPARE(drawnAfter([&] { bar->rebuild(again, 2, false); }), (QStringList{"products"}));

    // The pointer from one entry to the next.
    SidebarRow* sales = bar->row(QStringLiteral("sales"));
    SidebarRow* products = bar->row(QStringLiteral("products"));
    QCOMPARE(drawnAfter([&] { QTest::mouseMove(sales, sales->rect().center()); }), (QStringList{"sales"}));
    QCOMPARE(drawnAfter([&] { QTest::mouseMove(products, products->rect().center()); }),
             (QStringList{"products", "sales"}));
}

void ShellDashboardTest::userPanelShowsThePhotoOnlyWhileTheFileExists() {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("me.png"));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(photo));
    User user;
    user.username = QStringLiteral("sara");
    user.name = QStringLiteral("سارة");
    user.userType = UserType::cashier;
    user.password = ShellEnvironment::kPassword;
    user.photoPath = photo;
    QVERIFY(appServices().userRepository->saveUser(user).has_value());
    appServices().users->login(user.username, user.password);
    QVERIFY(waitForLogin(*appServices().users));
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    SidebarUserPanel* panel = dashboard->sidebar()->userPanel();
    QVERIFY(panel->showsPhoto());
    QCOMPARE(panel->nameText(), QStringLiteral("سارة"));
    QCOMPARE(panel->roleText(), QStringLiteral("Cashier"));

    QVERIFY(QFile::remove(photo));
    panel->reload();
    QVERIFY(!panel->showsPhoto());
}

void ShellDashboardTest::onlyTheFirstBuildReloadsStockAndTheAlertsFollowIt() {
    int stockLoads = 0;
    int alertLoads = 0;
    StockAlertsHub::instance().setHooks({[&] { ++stockLoads; }, [&] { ++alertLoads; }, [] { return 4; }});
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QCOMPARE(stockLoads, 1);

    // Later builds leave the stock to its holder, which follows the store's
    // change notices: a tap's page reads alone.
    clickRow(dashboard->sidebar(), QStringLiteral("invoices"));  // a choice
    QWidget* button = dashboard->sidebar()->collapseButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());  // a collapse toggle
    dashboard->handleCardTap(QStringLiteral("products"));                    // a card
    ShellEnvironment::setLanguage(QStringLiteral("ar"));                     // a language change
    QCOMPARE(dashboard->buildCount(), 5);
    QCOMPARE(stockLoads, 1);
    // The alert list is the stock's: it is not rebuilt from the stock a
    // reload is about to replace, only once a reload has landed.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();  // the posted page
    QCOMPARE(alertLoads, 0);
    StockAlertsHub::instance().reportStockReloaded();
    QCOMPARE(alertLoads, 1);
    QCOMPARE(stockLoads, 1);
}

void ShellDashboardTest::stockAlertsBecomeWarningToasts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("text");
    QTest::addRow("out of stock, English") << "en" << 0 << "Product Milk is out of stock";
    QTest::addRow("low, English") << "en" << 3 << "Product Milk stock is low (3)";
    QTest::addRow("out of stock, Arabic") << "ar" << 0 << "المنتج Milk نفد من المخزون";
    QTest::addRow("low, Arabic") << "ar" << 3 << "كمية المنتج Milk في المخزون منخفضة (3)";
}

void ShellDashboardTest::stockAlertsBecomeWarningToasts() {
    QFETCH(QString, language);
    QFETCH(int, quantity);
    QFETCH(QString, text);
    ShellEnvironment::setLanguage(language);
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    QVERIFY(open());
    StockAlertsHub::instance().reportAlert({QStringLiteral("Milk"), quantity, quantity == 0});
    QCOMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->kind(), ToastKind::warning);
    QCOMPARE(toasts().first()->message(), text);
}

void ShellDashboardTest::pagesComeFromTheirRegisteredFactory() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    DashboardPageContext seen;
    int made = 0;
    DashboardPages::registerPage(QStringLiteral("dashboard"), [&](const DashboardPageContext& context) {
        ++made;
        seen = context;
        auto* home = new QLabel(QStringLiteral("home"));
        home->setObjectName(QStringLiteral("homePage"));
        return home;
    });
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QTRY_VERIFY(dashboard->currentPage() && dashboard->currentPage()->isVisible());
    QCOMPARE(dashboard->currentPage()->objectName(), QStringLiteral("homePage"));
    QVERIFY(!seen.isManager);
    QVERIFY(seen.currentUser && seen.currentUser->username == QStringLiteral("till"));
    QVERIFY(seen.salesRepository);
    // Made where it stands, so that it is styled once: a page made in the
    // window is the page shown there.
    QVERIFY(seen.host);
    QCOMPARE(dashboard->currentPage()->parentWidget(), seen.host.data());
    QTRY_VERIFY(dashboard->currentPage()->isVisible());

    // The home page's card action opens an entry; the page of an entry without
    // a registered screen shows only its header.
    QPointer<QWidget> home = dashboard->currentPage();
    seen.onCardTap(QStringLiteral("invoices"));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("invoices"));
    auto* placeholder = qobject_cast<PlaceholderPage*>(dashboard->currentPage());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->parentWidget(), seen.host.data());
    QTRY_VERIFY(placeholder->isVisible());
    QCOMPARE(placeholder->titleText(), QStringLiteral("Invoices"));
    QTRY_VERIFY(home.isNull());  // the page left with its entry

    // A rebuild that keeps the entry keeps its page.
    QPointer<QWidget> invoices = dashboard->currentPage();
    QWidget* button = dashboard->sidebar()->collapseButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(dashboard->currentPage(), invoices.data());
    QCOMPARE(made, 1);
}

void ShellDashboardTest::aNewPageTakesTheOldOnesPlaceOnTheTurnAfterItIsMade() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    int made = 0;
    for (const char* id : {"dashboard", "invoices", "products", "notifications"}) {
        DashboardPages::registerPage(QString::fromLatin1(id), [&made, id](const DashboardPageContext& context) {
            ++made;
            auto* page = new QLabel(QString::fromLatin1(id), context.host);
            page->setObjectName(QString::fromLatin1(id));
            // An entrance under way, as the home page's cards have.
            auto* entrance = new QVariantAnimation(page);
            entrance->setStartValue(0.0);
            entrance->setEndValue(1.0);
            entrance->setDuration(60000);
            entrance->start();
            return page;
        });
    }
    const auto motion = [](QWidget* page) { return page->findChild<QVariantAnimation*>()->state(); };
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QTRY_VERIFY(dashboard->currentPage() && dashboard->currentPage()->isVisible());
    QPointer<QWidget> home = dashboard->currentPage();

    // Made now, on show later: until then the old page stays, whole, and
    // still: its frames would be drawn in the turns that make the new one.
    dashboard->handleCardTap(QStringLiteral("invoices"));
    QPointer<QWidget> invoices = dashboard->currentPage();
    QCOMPARE(invoices->objectName(), QStringLiteral("invoices"));
    QVERIFY(!invoices->isVisible());
    QVERIFY(home->isVisible());
    QCOMPARE(motion(home), QAbstractAnimation::Paused);
    QCOMPARE(motion(invoices), QAbstractAnimation::Running);

    // A second tap meanwhile wins: the page made for the first goes unseen.
    dashboard->handleCardTap(QStringLiteral("products"));
    QPointer<QWidget> products = dashboard->currentPage();
    QCOMPARE(products->objectName(), QStringLiteral("products"));
    QVERIFY(home->isVisible());
    // The old page leaves the screen as the new one arrives, but is destroyed
    // only on a turn after the new one was drawn, not among its first frame's
    // events; the one never seen goes after a frame too.
    bool productsDrawn = false;
    std::optional<bool> drawnWhenHomeWent;
    EventSpy paints(products, [&](QEvent* event) {
        if (event->type() == QEvent::Paint) productsDrawn = true;
    });
    connect(home, &QObject::destroyed, this, [&] { drawnWhenHomeWent = productsDrawn; });
    QTRY_VERIFY(products->isVisible());
    QTRY_VERIFY(home.isNull());
    QVERIFY(invoices.isNull());
    QCOMPARE(drawnWhenHomeWent, std::optional<bool>(true));
    QCOMPARE(made, 3);

    // Back to the page on show before the new one is placed: it stays as it was.
    dashboard->handleCardTap(QStringLiteral("notifications"));
    QPointer<QWidget> notifications = dashboard->currentPage();
    QCOMPARE(motion(products), QAbstractAnimation::Paused);
    dashboard->handleCardTap(QStringLiteral("products"));
    QCOMPARE(dashboard->currentPage(), products.data());
    QCOMPARE(dashboard->selectedId(), QStringLiteral("products"));
    QCOMPARE(motion(products), QAbstractAnimation::Running);
    QTRY_VERIFY(notifications.isNull());
    QTest::qWait(20);
    QVERIFY(products->isVisible());
    QCOMPARE(made, 4);
}

// A page switched with the pointer resting on the old page (a home card's
// tap): the pointer passes from the old page straight to the new one, which
// is on show by the time the old one leaves. Hidden first, the old page left
// the pointer on the bare area for a moment, and each of the two steps asked
// the display server where the pointer was.
void ShellDashboardTest::aPointerRestingOnThePagePassesStraightToTheNewOne() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    for (const char* id : {"dashboard", "invoices"}) {
        DashboardPages::registerPage(QString::fromLatin1(id), [id](const DashboardPageContext& context) {
            auto* page = new QLabel(QString::fromLatin1(id), context.host);
            page->setObjectName(QString::fromLatin1(id));
            return page;
        });
    }
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QTRY_VERIFY(dashboard->currentPage() && dashboard->currentPage()->isVisible());
    QPointer<QWidget> home = dashboard->currentPage();
    const QPoint resting = home->rect().center();
    QCursor::setPos(home->mapToGlobal(resting));
    QTest::mouseMove(home, resting);
    QTRY_VERIFY(home->underMouse());

    dashboard->handleCardTap(QStringLiteral("invoices"));
    QPointer<QWidget> invoices = dashboard->currentPage();
    QCOMPARE(invoices->objectName(), QStringLiteral("invoices"));
    // What was on show as the old page lost the pointer, and as it hid.
    std::optional<bool> newShownAtLeave;
    std::optional<bool> newShownAtHide;
    EventSpy homeSpy(home, [&](QEvent* event) {
        if (event->type() == QEvent::Leave) newShownAtLeave = invoices->isVisible();
        if (event->type() == QEvent::Hide) newShownAtHide = invoices->isVisible();
    });
    QTRY_VERIFY(invoices->isVisible());
    QTRY_VERIFY(invoices->underMouse());
    QVERIFY(home.isNull() || !home->underMouse());
    QCOMPARE(newShownAtLeave, std::optional<bool>(true));
    QCOMPARE(newShownAtHide, std::optional<bool>(true));
    // Shown alone in the area, at its whole size.
    QCOMPARE(invoices->geometry(), dashboard->findChild<QWidget*>(QStringLiteral("dashboardPageArea"))->rect());
}

void ShellDashboardTest::idleLockReturnsToLoginWithoutLoggingOut() {
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QPointer<DashboardScreen> guard(dashboard);
    QCOMPARE(dashboard->idleDetector()->timeoutMinutes(), 0);

    // A new setting takes effect at the next build of the window.
    ShellEnvironment::changeStoreInfo([](StoreInfo& info) { info.autoLockMinutes = 2; });
    appServices().settings.get()->loadStoreInfo();
    QCOMPARE(dashboard->idleDetector()->timeoutMinutes(), 0);
    clickRow(dashboard->sidebar(), QStringLiteral("products"));
    QCOMPARE(dashboard->idleDetector()->timeoutMinutes(), 2);
    dashboard->idleDetector()->setCheckIntervalMs(10);

    Clock::advance(119'000);
    QTest::qWait(50);
    QCOMPARE(AppNavigator::instance().current(), dashboard);
    Clock::advance(1'000);
    QTRY_VERIFY(AppNavigator::instance().current() != dashboard);
    QCOMPARE(AppNavigator::instance().current()->objectName(), QStringLiteral("loginScreen"));
    QCOMPARE(AppNavigator::instance().depth(), 1);
    QTRY_VERIFY(guard.isNull());
    // Nobody was logged out.
    QVERIFY(appServices().users->isLoggedIn());
    QCOMPARE(appServices().users->user().username, QStringLiteral("till"));
}

void ShellDashboardTest::idleLockWithThePaymentDialogOpenCancelsThePaymentFirst() {
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    SqliteConnection& db = globalSqliteManager().database();
    db.execute(
        QStringLiteral("INSERT INTO products (id, name, barcode, price, wholesale_price, stock, created_at) "
                       "VALUES ('6281000000017', 'Tea', '6281000000017', 12.5, 6, 10, "
                       "'2026-05-01T09:00:00.000')"));
    DashboardPages::registerPage(QStringLiteral("sales"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeSalesPage(appServices()); });
    ShellEnvironment::changeStoreInfo([](StoreInfo& info) {
        info.autoLockMinutes = 1;
        info.autoPrintReceipt = false;
    });
    appServices().settings.get()->loadStoreInfo();
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    const QString day = *SessionManager::instance().currentSessionId();

    DashboardScreen* dashboard = open(1440);
    QVERIFY(dashboard);
    QPointer<DashboardScreen> guard(dashboard);
    dashboard->idleDetector()->setCheckIntervalMs(10);
    clickRow(dashboard->sidebar(), QStringLiteral("sales"));
    auto* sales = qobject_cast<SalesScreen*>(dashboard->currentPage());
    QVERIFY(sales);
    const auto tea =
        Product::fromRow(db.select(QStringLiteral("SELECT * FROM products WHERE id = '6281000000017'"), {}).first());
    sales->addProductFromSearch(tea);
    QCOMPARE(sales->model().cart().size(), 1);

    // The cashier opens the payment and walks away; the lock falls due while
    // the dialog is open.
    bool sawPayment = false;
    bool closedByTheLock = false;
    whenModalOpens([&](QWidget* modal) {
        QPointer<PaymentDialog> payment = qobject_cast<PaymentDialog*>(modal);
        sawPayment = payment != nullptr;
        QVERIFY(payment);
        // Looked at the moment the dialog closes: the lock may follow within
        // the same wait.
        std::optional<bool> windowThereAtClose;
        const QMetaObject::Connection atClose =
            QObject::connect(payment, &QDialog::finished, payment, [&] { windowThereAtClose = !guard.isNull(); });
        // A tap inside the dialog is someone at the till.
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(modal->width() / 2, 8));
        QCOMPARE(dashboard->idleDetector()->lastActivity(), Clock::now());
        Clock::advance(61'000);
        QTRY_VERIFY(!payment || !payment->isVisible());
        closedByTheLock = true;
        // The dialog went first: the window it belongs to was not gone yet.
        QObject::disconnect(atClose);
        QCOMPARE(windowThereAtClose, std::optional<bool>(true));
    });
    GradientIconButton* pay = sales->cartPanel()->payButton();
    // Once the page is laid out, the button is what lies under the cashier's finger.
    QTRY_COMPARE(pay->window()->childAt(pay->mapTo(pay->window(), pay->rect().center())), pay);
    QTest::mouseClick(pay, Qt::LeftButton, {}, pay->rect().center());
    QTRY_VERIFY(sawPayment);
    QTRY_VERIFY(closedByTheLock);

    QTRY_COMPARE(AppNavigator::instance().current()->objectName(), QStringLiteral("loginScreen"));
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(AppNavigator::instance().depth(), 1);
    // Cancelled, not paid: no sale, the stock as it was; the cashier and the
    // business day are still there.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sales"), {}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT stock FROM products WHERE id = '6281000000017'"), {}).toInt(), 10);
    QVERIFY(appServices().users->isLoggedIn());
    QCOMPARE(appServices().users->user().username, QStringLiteral("till"));
    QCOMPARE(SessionManager::instance().currentSessionId(), std::optional<QString>(day));
    QVERIFY(SessionManager::instance().currentSession()->isOpen);
}

void ShellDashboardTest::entriesBelowTheFoldAreShownAndReached() {
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open(1024);
    QVERIFY(dashboard);
    m_host->resize(1024, 768);
    CustomSidebar* bar = dashboard->sidebar();
    QScrollArea* list = bar->entriesArea();
    auto shown = [list](QWidget* row) {
        const QRect inView(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
        return list->viewport()->rect().contains(inView);
    };
    SidebarRow* settings = bar->row(QStringLiteral("settings"));
    SidebarRow* notifications = bar->row(QStringLiteral("notifications"));
    // At 768 px the last entries lie below the fold, and the bar says so.
    QTRY_VERIFY(!shown(settings));
    QVERIFY(bar->moreBelowCue()->isVisible());
    QVERIFY(!bar->moreAboveCue()->isVisible());

    // The keys: Down from an entry walks to the next, the list following.
    notifications->setFocus(Qt::TabFocusReason);
    QTest::keyClick(notifications, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(settings));
    QTRY_VERIFY(shown(settings));
    QTRY_VERIFY(!bar->moreBelowCue()->isVisible());
    QVERIFY(bar->moreAboveCue()->isVisible());

    // A tap on the upper cue goes back up; the wheel, even over the cue, comes down again.
    QTest::mouseClick(bar->moreAboveCue(), Qt::LeftButton);
    QTRY_COMPARE(list->verticalScrollBar()->value(), 0);
    QVERIFY(bar->moreBelowCue()->isVisible());
    QWheelEvent wheel(QPointF(10, 10), bar->moreBelowCue()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar->moreBelowCue(), &wheel);
    QTRY_VERIFY(shown(settings));

    // A window tall enough shows every entry and no cue.
    m_host->resize(1024, 1000);
    QTRY_VERIFY(!bar->moreBelowCue()->isVisible() && !bar->moreAboveCue()->isVisible());
}

// A page added to the side bar's table but not to the window's routing would
// open the placeholder instead of its screen.
// The window's frame with its bars goes out before the page is made: a page
// made on the turn that shows the window held its first frame back.
void ShellDashboardTest::theFirstPageWaitsForTheWindowsFirstFrame() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    int made = 0;
    DashboardPages::registerPage(QStringLiteral("dashboard"), [&made](const DashboardPageContext& context) {
        ++made;
        return new QLabel(QStringLiteral("home"), context.host);
    });
    auto* dashboard = makeDashboardScreen(appServices());
    AppNavigator::instance().push(dashboard);
    // How many pages had been made when the area they stand in was first drawn.
    auto* area = dashboard->findChild<QWidget*>(QStringLiteral("dashboardPageArea"));
    QVERIFY(area);
    std::optional<int> madeAtFirstPaint;
    EventSpy paints(area, [&](QEvent* event) {
        if (event->type() == QEvent::Paint && !madeAtFirstPaint) madeAtFirstPaint = made;
    });
    m_host->resize(1440, 800);
    m_host->show();
    // Whatever the window has already asked of the loop, its repaint included.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(made, 0);
    QVERIFY(!dashboard->currentPage());
    QTRY_VERIFY(dashboard->currentPage() && dashboard->currentPage()->isVisible());
    QCOMPARE(made, 1);
    QCOMPARE(madeAtFirstPaint, std::optional<int>(0));
    QCOMPARE(dashboard->selectedId(), QStringLiteral("dashboard"));
}

// The page area and the status bar fill themselves edge to edge: a frame of
// the main window does not first paint what lies behind it (the start-up
// screen, the window's ground), which nobody sees.
void ShellDashboardTest::whatTheMainWindowCoversIsNotDrawnUnderIt() {
    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    DashboardPages::registerPage(QStringLiteral("dashboard"), [](const DashboardPageContext& context) {
        return new QLabel(QStringLiteral("home"), context.host);
    });
    auto* dashboard = makeDashboardScreen(appServices());
    AppNavigator::instance().push(dashboard);
    m_host->resize(1440, 800);
    m_host->show();
    QTRY_VERIFY(dashboard->currentPage() && dashboard->currentPage()->isVisible());
    // The page is see-through: what shows through it is drawn again with it.
    QWidget* page = dashboard->currentPage();
    int pagePaints = 0;
    EventSpy pageSpy(page, [&](QEvent* event) {
        if (event->type() == QEvent::Paint) ++pagePaints;
    });
    int areaPaints = 0;
    EventSpy areaSpy(page->parentWidget(), [&](QEvent* event) {
        if (event->type() == QEvent::Paint) ++areaPaints;
    });
    int behind = 0;
    EventSpy hostSpy(m_host.get(), [&](QEvent* event) {
        if (event->type() == QEvent::Paint) ++behind;
    });
    page->update();
    QTRY_COMPARE(pagePaints, 1);
    QCOMPARE(areaPaints, 1);
    QCOMPARE(behind, 0);
}

void ShellDashboardTest::everySidebarPageHasItsFactory() {
    registerAppPages(appServices());
    for (const SidebarEntry& entry : sidebarEntries())
        QVERIFY2(DashboardPages::hasPage(entry.id), qPrintable(entry.id));
}

void ShellDashboardTest::everyPageIsMadeWhereTheWindowShowsIt() {
    // A page made apart is styled again, whole, when the window takes it:
    // the tap that opens it pays twice.
    registerAppPages(appServices());
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    QTRY_VERIFY(dashboard->currentPage());
    QWidget* area = dashboard->currentPage()->parentWidget();
    QVERIFY(area);
    DashboardPageContext context;
    context.currentUser = *appServices().users->signedInUser();
    context.isManager = true;
    context.users = appServices().users.get();
    context.host = area;
    for (const char* id : {"dashboard", "sales", "invoices", "products", "stock_alerts", "stock_summary", "reports",
                           "sessions", "notifications", "settings"}) {
        std::unique_ptr<QWidget> page(DashboardPages::make(QString::fromLatin1(id), context));
        QVERIFY2(page, id);
        QVERIFY2(page->parentWidget() == area, id);
    }
}

// Whichever login screen asked first had the bar drawn ahead, once for the
// process: nothing of it stays once its parts are drawn.
void ShellDashboardTest::theBarDrawnAheadLeavesNothingBehind() {
    const auto barsAhead = [] {
        qsizetype bars = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<CustomSidebar*>(widget)) ++bars;
        return bars;
    };
    DashboardScreen::readAhead();
    QVERIFY(BackgroundWork::settle(10000));
    QTest::qWait(300);
    QTRY_COMPARE(barsAhead(), 0);
}

void ShellDashboardTest::theLogoReadAheadIsTheOneTheBarShows() {
    const auto drawn = [] {
        _SidebarHeader header;
        header.resize(270, _SidebarHeader::kHeight);
        return std::pair(header.showsLogoImage(), header.grab().toImage());
    };
    QPixmapCache::clear();
    const auto [readHere, fromTheFile] = drawn();
    QVERIFY(readHere);

    // Read ahead and landed: the header takes it, with the same pixels.
    QPixmapCache::clear();
    DashboardScreen::readAhead();
    QVERIFY(BackgroundWork::settle(10000));
    const auto [readAhead, fromTheRead] = drawn();
    QVERIFY(readAhead);
    QCOMPARE(fromTheRead, fromTheFile);

    // Asked again while the decoded logo is still shared, nothing is read.
    DashboardScreen::readAhead();
    QCOMPARE(BackgroundWork::pending(), 0);

    // A header made while the read still runs reads the file itself; the
    // read's late result goes nowhere.
    QPixmapCache::clear();
    DashboardScreen::readAhead();
    const auto [whileReading, meanwhile] = drawn();
    QVERIFY(whileReading);
    QCOMPARE(meanwhile, fromTheFile);
    QVERIFY(BackgroundWork::settle(10000));
}

void ShellDashboardTest::theBarsEdgeShadeLooksAsIfBlendedOverItsGround_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QImage::Format>("format");
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const qreal ratio : {1.0, 1.5, 2.0})
            for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGB16})
                QTest::addRow("%s, x%.1f, format %d", direction == Qt::LeftToRight ? "ltr" : "rtl", ratio, int(format))
                    << direction << ratio << format;
}

// The bar's ground with the three translucent lines of shadow at the edge
// that meets the page, each blended over the dark green: the bar, drawn by
// itself, gives those very pixels on either side and at any pixel ratio.
void ShellDashboardTest::theBarsEdgeShadeLooksAsIfBlendedOverItsGround() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, ratio);
    QFETCH(QImage::Format, format);
    CustomSidebar bar(
        {SidebarItem{"dashboard", KitIcon::receipt(), "dashboard", {}}}, 0, [](int) {}, false);
    bar.setLayoutDirection(direction);
    bar.resize(270, 601);
    const QSize pixels = (QSizeF(bar.size()) * ratio).toSize();
    const auto blank = [&] {
        QImage image(pixels, format);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    };

    QImage expected = blank();
    {
        QPainter p(&expected);
        p.fillRect(bar.rect(), QColor::fromRgba(Palette::kBrand));
        for (int line = 0; line < 3; ++line) {
            const int x = direction == Qt::RightToLeft ? line : bar.width() - 1 - line;
            p.fillRect(QRect(x, 0, 1, bar.height()), Palette::withAlpha(Palette::kBlack, 18 - line * 6));
        }
    }
    // Drawn twice, so that the second drawing is the one with what the first kept.
    for (int pass = 0; pass < 2; ++pass) {
        QImage drawn = blank();
        bar.render(&drawn, QPoint(), QRegion(), {});
        QCOMPARE(drawn, expected);
    }
    // The shade is really there: its lines differ from the ground and from each other.
    const int edge = direction == Qt::RightToLeft ? 0 : pixels.width() - 1;
    const int inward = direction == Qt::RightToLeft ? 1 : -1;
    const int step = qCeil(ratio);
    QCOMPARE_NE(expected.pixel(edge, 10), expected.pixel(pixels.width() / 2, 10));
    QCOMPARE_NE(expected.pixel(edge, 10), expected.pixel(edge + inward * step * 2, 10));
}

void ShellDashboardTest::historyOpenedFromAnalyticsGoesBackToAnalytics_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("back arrow") << false;
    QTest::addRow("Escape") << true;
}

void ShellDashboardTest::historyOpenedFromAnalyticsGoesBackToAnalytics() {
    QFETCH(bool, byEscape);
    PromptScript prompts;  // a logout question would be recorded here
    registerAppPages(appServices());
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    DashboardScreen* dashboard = open();
    QVERIFY(dashboard);
    clickRow(dashboard->sidebar(), QStringLiteral("reports"));
    auto* analytics = qobject_cast<ArpScreen*>(dashboard->currentPage());
    QVERIFY(analytics);
    QTest::mouseClick(analytics->historyButton(), Qt::LeftButton, {}, analytics->historyButton()->rect().center());
    auto* history = qobject_cast<SessionHistoryScreen*>(AppNavigator::instance().current());
    QVERIFY(history);
    QVERIFY(!history->embedded());
    QTRY_VERIFY(history->isVisible());

    if (byEscape) {
        QTRY_VERIFY(history->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == history);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QAbstractButton* back = history->backAction();
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    }
    // The analytics page as it was, still signed in, nothing asked.
    QTRY_COMPARE(AppNavigator::instance().current(), static_cast<QWidget*>(dashboard));
    QCOMPARE(AppNavigator::instance().depth(), 1);
    QCOMPARE(dashboard->selectedId(), QStringLiteral("reports"));
    QCOMPARE(dashboard->currentPage(), static_cast<QWidget*>(analytics));
    QVERIFY(appServices().users->isLoggedIn());
    QVERIFY(prompts.asked().isEmpty());
    QVERIFY(m_host->isVisible());
}

QTEST_MAIN(ShellDashboardTest)
#include "shell_dashboard_test.moc"
