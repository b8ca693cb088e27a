/*
 * Tests the low-stock alerts from a single item up to the hub that the main window uses. Most
 * cubit tests feed a fixture's product list to the cubit, ask for a rebuild that a background
 * worker carries out, wait for it to settle, and then compare the recorded states and the four
 * counts. Edits such as filtering, marking or adding an item emit their states within the call, so
 * those are checked without waiting. The last two fixtures use real storage to check which notices
 * cause a rebuild and how the registered holders and the hub pass on each other's news.
 */
#include "../products/product_test_support.h"
#include "app/setup.h"
#include "support/app_services_access.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/notifications/state/notifications_cubit.h"
#include "shared/business_day/session_manager.h"
#include "features/stock/state/stock_cubit.h"
#include "l10n/app_localizations.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Everything an alert holder emits, in order.
class AlertStates {
public:
    explicit AlertStates(NotificationsCubit& cubit) {
        // m_context is the receiver of the connection, so destroying the recorder cuts it and the
        // lambda can't run with a dead this while the cubit lives on. States emitted before the
        // recorder was made are not seen.
        QObject::connect(&cubit, &NotificationsCubit::stateChanged, m_context.get(),
                         [this](const NotificationsStates& state) { m_states.append(state); });
    }
    const QList<NotificationsStates>& all() const { return m_states; }
    QStringList lastIds() const {
        QStringList ids;
        if (m_states.isEmpty() || !std::holds_alternative<NotificationsLoaded>(m_states.last())) {
            // Recorded as a failure because the empty list returned here would otherwise satisfy a
            // test that expects no ids.
            ADD_FAILURE() << "the newest state is not a loaded list";
            return ids;
        }
        for (const auto& item : std::get<NotificationsLoaded>(m_states.last()).items) ids << item.id;
        return ids;
    }
    void clear() { m_states.clear(); }

private:
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QList<NotificationsStates> m_states;
};

struct Counts {
    // unread and read add up to total, while urgent cuts across both: once all three alerts are
    // read the counts are {3, 0, 1, 3}, with the out-of-stock one still urgent.
    int total, unread, urgent, read;
    bool operator==(const Counts&) const = default;
};
Counts countsOf(const NotificationsCubit& c) {
    return {c.totalCount(), c.unreadCount(), c.urgentCount(), c.readCount()};
}
// GoogleTest finds this by argument-dependent lookup and uses it to print readable counts when a
// comparison fails. It must stay in the same namespace as Counts.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{total " << c.total << ", unread " << c.unread << ", urgent " << c.urgent << ", read " << c.read << "}";
}

// Asks for a rebuild and lets it land.
void rebuild(NotificationsCubit& cubit) {
    cubit.loadData();
    // A failed ASSERT leaves only this helper, so the calling test goes on with the old list and
    // reports its own failures too.
    ASSERT_TRUE(BackgroundWork::settle());
}

class NotificationsCubitTest : public ::testing::Test {
protected:
    std::unique_ptr<NotificationsCubit> makeCubit() {
        // The lambda reads m_short anew at each rebuild, so a test can change the list after the
        // cubit exists. It holds the fixture's this, so the cubit must not outlive the test.
        return std::make_unique<NotificationsCubit>([this] { return m_short; });
    }
    // One product of each kind of shortage against a minimum of 5: 0 is out of stock and urgent, 3
    // is low, and -2 counts as low, not as out. Hence the usual counts of 3 total, 3 unread, 1
    // urgent and 0 read.
    QList<Product> m_short{makeProduct(QStringLiteral("out"), QStringLiteral("Milk"), 0, 5),
                           makeProduct(QStringLiteral("low"), QStringLiteral("Bread"), 3, 5),
                           makeProduct(QStringLiteral("neg"), QStringLiteral("Eggs"), -2, 5)};
};

TEST(NotifyItemTest, PriorityAndTextsFollowTheStock) {
    const AppLocalizationsEn en;
    const AppLocalizationsAr ar;
    // High priority depends on the quantity being exactly 0, whatever the minimum, so 0/0 is high
    // as well. Stock equal to the minimum (5/5) is already low, and a negative stock (-2/5) stays
    // medium.
    const struct {
        int quantity, minimum;
        NotifyPriority priority;
        QString titleEn, titleAr, badgeEn, badgeAr;
    } cases[] = {
        {0, 5, NotifyPriority::high, "Out of Stock", "غير متوفر", "Urgent", "عاجلة"},
        {0, 0, NotifyPriority::high, "Out of Stock", "غير متوفر", "Urgent", "عاجلة"},
        {3, 5, NotifyPriority::medium, "Low Stock", "مخزون منخفض", "Medium", "متوسط"},
        {5, 5, NotifyPriority::medium, "Low Stock", "مخزون منخفض", "Medium", "متوسط"},
        {-2, 5, NotifyPriority::medium, "Low Stock", "مخزون منخفض", "Medium", "متوسط"},
    };
    for (const auto& c : cases) {
        Product product = makeProduct(QStringLiteral("6281"), QStringLiteral("Milk"), c.quantity, c.minimum);
        // Set so that the name check below can tell the two names apart: the item must keep Milk
        // although an Arabic name is there.
        product.name_ar = QStringLiteral("حليب");
        const NotifyItem item = NotifyItem::fromProduct(product);
        const std::string where = std::to_string(c.quantity) + "/" + std::to_string(c.minimum);
        EXPECT_EQ(item.id, QStringLiteral("6281")) << where;
        EXPECT_EQ(item.code, QStringLiteral("6281")) << where;
        EXPECT_EQ(item.name, QStringLiteral("Milk")) << where;  // never the localized name
        EXPECT_TRUE(item.text.isEmpty()) << where;
        EXPECT_FALSE(item.isRead) << where;
        EXPECT_EQ(item.priority, c.priority) << where;
        EXPECT_EQ(item.getTitle(en), c.titleEn) << where;
        EXPECT_EQ(item.getTitle(ar), c.titleAr) << where;
        EXPECT_EQ(item.getBadge(en), c.badgeEn) << where;
        EXPECT_EQ(item.getBadge(ar), c.badgeAr) << where;
    }
    const NotifyItem out = NotifyItem::fromProduct(makeProduct(QStringLiteral("1"), QStringLiteral("Milk"), 0, 5));
    EXPECT_EQ(out.getMessage(en), QStringLiteral("Milk - only 0 items remaining"));
    EXPECT_EQ(out.getMessage(ar), QStringLiteral("Milk - باقي 0 قطع فقط"));
    EXPECT_EQ(out.getQuantityHint(en), QStringLiteral("0 pcs"));
    EXPECT_EQ(out.getQuantityHint(ar), QStringLiteral("0 قطع"));
}

TEST_F(NotificationsCubitTest, StartsLoadingAndRebuildsFromTheShortProducts) {
    auto cubit = makeCubit();
    EXPECT_TRUE(std::holds_alternative<NotificationsLoading>(cubit->state()));
    EXPECT_TRUE(cubit->items().isEmpty());  // nothing is read at creation

    AlertStates states(*cubit);
    // The stock holder's list also holds products with stock enough: only
    // the short ones become alerts. The list is made on a worker, so the
    // turn that asked shows nothing new yet.
    m_short.insert(1, makeProduct(QStringLiteral("plenty"), QStringLiteral("Rice"), 40, 5));
    cubit->loadData();
    // Checked before settle() on purpose: the call itself neither emits a state nor touches the
    // items.
    EXPECT_TRUE(states.all().isEmpty());
    EXPECT_TRUE(cubit->items().isEmpty());
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(states.lastIds(), (QStringList{"out", "low", "neg"}));
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 3, 1, 0}));

    const struct {
        NotifyFilter filter;
        QStringList shown;
    } cases[] = {{NotifyFilter::urgent, {"out"}},
                 {NotifyFilter::unread, {"out", "low", "neg"}},
                 {NotifyFilter::all, {"out", "low", "neg"}}};
    for (const auto& c : cases) {
        // Filtering works on the alerts already held and emits within the call, so no settling is
        // needed before the newest state is read.
        cubit->filterData(c.filter);
        EXPECT_EQ(states.lastIds(), c.shown);
    }
}

TEST_F(NotificationsCubitTest, ARebuildClearsReadMarksButKeepsSelectionAndFilter) {
    auto cubit = makeCubit();
    rebuild(*cubit);
    cubit->addSelected(QStringLiteral("low"));
    cubit->filterData(NotifyFilter::unread);
    cubit->markItemAsRead(QStringLiteral("out"));
    // The alert marked as read is the urgent one. It moves from unread to read, 3/0 to 2/1, yet
    // still counts as urgent.
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 2, 1, 1}));

    AlertStates states(*cubit);
    rebuild(*cubit);
    // The products are turned into alerts afresh, so the read mark on out is lost. The selection
    // and the filter belong to the cubit, not to the items, and live through the rebuild.
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 3, 1, 0}));
    EXPECT_EQ(states.lastIds(), (QStringList{"out", "low", "neg"}));
    EXPECT_TRUE(cubit->selectedIds().contains(QStringLiteral("low")));
    EXPECT_EQ(cubit->selectedFilter(), NotifyFilter::unread);
}

TEST_F(NotificationsCubitTest, SavedShortProductRaisesOneAlertAheadOfTheList) {
    auto cubit = makeCubit();
    rebuild(*cubit);
    AlertStates states(*cubit);

    cubit->addItem(makeProduct(QStringLiteral("juice"), QStringLiteral("Juice"), 0, 5));
    // Two states for one save: first the error state that names the product for the toast, then
    // the loaded list with the new alert in front. A listener that looked at the newest state
    // alone would miss the toast.
    ASSERT_EQ(states.all().size(), 2);
    const auto* raised = std::get_if<NotificationsError>(&states.all().first());
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->productName, QStringLiteral("Juice"));
    EXPECT_EQ(raised->quantity, 0);
    EXPECT_TRUE(raised->isOutOfStock);
    EXPECT_EQ(states.lastIds(), (QStringList{"juice", "out", "low", "neg"}));
    EXPECT_EQ(countsOf(*cubit), (Counts{4, 4, 2, 0}));

    // Saved again above its minimum: the alert goes, without another toast.
    states.clear();
    cubit->addItem(makeProduct(QStringLiteral("juice"), QStringLiteral("Juice"), 8, 5));
    // A single state, the list: a product with 8 in stock and a minimum of 5 raises nothing, it
    // only takes its old alert away.
    ASSERT_EQ(states.all().size(), 1);
    EXPECT_EQ(states.lastIds(), (QStringList{"out", "low", "neg"}));
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 3, 1, 0}));

    // A product that never had an alert and is not short changes nothing.
    states.clear();
    cubit->addItem(makeProduct(QStringLiteral("water"), QStringLiteral("Water"), 8, 5));
    EXPECT_TRUE(states.all().isEmpty());

    // A low one replaces its old alert at the front, with the low flag.
    cubit->addItem(makeProduct(QStringLiteral("low"), QStringLiteral("Bread"), 4, 5));
    // The list was cleared above and the water product emitted nothing, so the first state here
    // belongs to this save. With 4 of 5 left it is low but not out of stock.
    const auto* low = std::get_if<NotificationsError>(&states.all().first());
    ASSERT_NE(low, nullptr);
    EXPECT_FALSE(low->isOutOfStock);
    EXPECT_EQ(low->quantity, 4);
    EXPECT_EQ(states.lastIds(), (QStringList{"low", "out", "neg"}));
}

TEST_F(NotificationsCubitTest, AnAlertHiddenByTheFilterStillCounts) {
    auto cubit = makeCubit();
    rebuild(*cubit);
    cubit->filterData(NotifyFilter::urgent);
    AlertStates states(*cubit);
    cubit->addItem(makeProduct(QStringLiteral("juice"), QStringLiteral("Juice"), 2, 5));
    // Juice has 2 left, so its alert is of medium priority and the urgent filter hides it. The
    // counts are taken over all alerts, which is why the total still goes from 3 to 4.
    EXPECT_EQ(states.lastIds(), QStringList{"out"});
    EXPECT_EQ(cubit->totalCount(), 4);
}

TEST_F(NotificationsCubitTest, ReadMarksAndSelection) {
    auto cubit = makeCubit();
    rebuild(*cubit);
    AlertStates states(*cubit);

    // Marking twice flips back.
    cubit->markItemAsRead(QStringLiteral("low"));
    cubit->markItemAsRead(QStringLiteral("low"));
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 3, 1, 0}));

    // Flipping a selected alert unselects it.
    cubit->addSelected(QStringLiteral("neg"));
    cubit->markItemAsRead(QStringLiteral("neg"));
    EXPECT_FALSE(cubit->selectedIds().contains(QStringLiteral("neg")));
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 2, 1, 1}));

    // Ids that are gone change nothing but still redraw.
    states.clear();
    cubit->markItemAsRead(QStringLiteral("gone"));
    cubit->removeItem(QStringLiteral("gone"));
    // One state for each of the two calls, though neither id exists.
    EXPECT_EQ(states.all().size(), 2);
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 2, 1, 1}));

    // Unread filter: marking all read empties the shown list and the selection.
    cubit->filterData(NotifyFilter::unread);
    cubit->addSelected(QStringLiteral("out"));
    cubit->markAllAsRead();
    // Under the unread filter no alert is left to show once all are read, so the newest state is a
    // loaded but empty list. The alerts themselves remain: total is still 3, all of them read.
    EXPECT_TRUE(states.lastIds().isEmpty());
    EXPECT_TRUE(cubit->selectedIds().isEmpty());
    EXPECT_EQ(countsOf(*cubit), (Counts{3, 0, 1, 3}));
}

TEST_F(NotificationsCubitTest, DeletingTheSelectionRecountsEverything) {
    auto cubit = makeCubit();
    rebuild(*cubit);
    cubit->markItemAsRead(QStringLiteral("neg"));
    cubit->filterData(NotifyFilter::unread);
    cubit->addSelected(QStringLiteral("out"));
    cubit->addSelected(QStringLiteral("neg"));
    // Taking neg out of the selection and adding it again must leave it selected, or it would
    // survive the removal below.
    cubit->removeSelectedId(QStringLiteral("neg"));
    cubit->addSelected(QStringLiteral("neg"));
    AlertStates states(*cubit);

    // neg was marked as read, so the unread filter hides it, yet it goes with the rest: the
    // removal follows the selected ids and not the shown list. From out, low and neg only low is
    // left, unread and not urgent, which gives {1, 1, 0, 0}.
    cubit->removeSelected();
    EXPECT_TRUE(cubit->selectedIds().isEmpty());
    EXPECT_EQ(states.lastIds(), QStringList{"low"});
    EXPECT_EQ(countsOf(*cubit), (Counts{1, 1, 0, 0}));

    cubit->removeItem(QStringLiteral("low"));
    EXPECT_EQ(countsOf(*cubit), (Counts{0, 0, 0, 0}));
}

class NotificationsRefreshTest : public PersistenceTest {};

TEST_F(NotificationsRefreshTest, RebuildsOnProductNoticesOnly) {
    int reads = 0;
    // The product list is empty every time, so the number of reads is the only sign that a rebuild
    // took place.
    NotificationsCubit cubit([&] {
        ++reads;
        return QList<Product>{};
    });
    const struct {
        QString entity;
        bool rebuilds;
    } cases[] = {{QStringLiteral("product"), true},
                 {QStringLiteral("product_stock"), true},
                 {QStringLiteral("sale"), false},
                 {QStringLiteral("category"), false}};
    for (const auto& c : cases) {
        const int before = reads;
        StateSynchronizer::notify(c.entity, QStringLiteral("update"));
        processEvents();
        EXPECT_EQ(reads != before, c.rebuilds) << c.entity.toStdString();
    }
    // The cubit object is still alive when the next notice comes, so the unchanged count shows
    // that close() ended the listening, not the destructor.
    cubit.close();
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("update"));
    const int before = reads;
    processEvents();
    EXPECT_EQ(reads, before);
}

// The registry's two holders, as the main window reaches them through the hub.
class StockRegistryTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        releaseAppServices();
    }
    void TearDown() override {
        // The hub is a single instance that outlives the test. Its hooks are emptied before the
        // services are released, and the base class takes down the storage last, after its users
        // are gone.
        StockAlertsHub::instance().setHooks({});
        releaseAppServices();
        SessionManagerTestAccess::reset();
        PersistenceTest::TearDown();
    }
};

TEST_F(StockRegistryTest, HubReloadsTheHoldersAndCarriesTheirNews) {
    store().transaction([](SqlOperations& tx) {
        insertProductRow(tx, makeProduct(QStringLiteral("out"), QStringLiteral("Milk"), 0, 5));
        insertProductRow(tx, makeProduct(QStringLiteral("ok"), QStringLiteral("Rice"), 9, 5));
    });
    useAppServices(setup());
    processEvents();
    auto& stock = *appServices().stock;
    auto& alerts = *appServices().alerts;
    EXPECT_EQ(&stock, appServices().stock.get());
    EXPECT_EQ(&alerts, appServices().alerts.get());
    // Both rows count here, the well-stocked one too; the alert count further down covers the
    // short one alone.
    EXPECT_EQ(stock.totalCount(), 2);  // the first load ran when it was registered

    auto& hub = StockAlertsHub::instance();
    // The spies are attached after the start-up events have run, so the counts below leave out
    // whatever the first loads signalled.
    QSignalSpy reloaded(&hub, &StockAlertsHub::stockReloaded);
    QSignalSpy changed(&hub, &StockAlertsHub::alertsChanged);
    QSignalSpy raised(&hub, &StockAlertsHub::alertRaised);

    hub.loadStock();
    processEvents();
    EXPECT_EQ(reloaded.count(), 1);
    hub.loadAlerts();  // what the window does on that signal
    ASSERT_TRUE(BackgroundWork::settle());
    // Only the product with 0 of 5 is short; the one with 9 of 5 raises no alert until it is saved
    // with 2 below.
    EXPECT_EQ(hub.alertCount(), 1);
    // At least one: the test needs the news to arrive and does not fix how often it is repeated.
    EXPECT_GE(changed.count(), 1);

    alerts.addItem(makeProduct(QStringLiteral("ok"), QStringLiteral("Rice"), 2, 5));
    ASSERT_EQ(raised.count(), 1);
    // The spy stores each emission as a list of variants; the alert is the first argument of the
    // first emission.
    const auto alert = raised.first().first().value<StockAlert>();
    EXPECT_EQ(alert.productName, QStringLiteral("Rice"));
    EXPECT_EQ(alert.quantity, 2);
    EXPECT_FALSE(alert.outOfStock);
    EXPECT_EQ(hub.alertCount(), 2);
}

}  // namespace
