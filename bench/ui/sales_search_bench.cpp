// A search keystroke on the sales page of a store with 100,000 products:
// from the end of the typing pause to the grid drawn again, through the
// real page with its product holder attached.
#include "core/data/persistence/persistence_manager.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Also the modulus that scatters the names and the value reported in the products counter.
constexpr int kProducts = 100000;

// Strawberry is the word the benchmark types towards: its keys spell "straw" before they are taken
// back.
const QStringList kWords = {QStringLiteral("Cola"),   QStringLiteral("Burger"),     QStringLiteral("Shawarma"),
                            QStringLiteral("Juice"),  QStringLiteral("Fries"),      QStringLiteral("Kabab"),
                            QStringLiteral("Coffee"), QStringLiteral("Cake"),       QStringLiteral("Tea"),
                            QStringLiteral("Water"),  QStringLiteral("Strawberry"), QStringLiteral("Falafel")};
const QStringList kCategories = {QStringLiteral("Drinks"), QStringLiteral("Burger & Sauce"), QStringLiteral("Shawarma"),
                                 QStringLiteral("Desserts"), QStringLiteral("Bakery")};

// A store of 100,000 products written through the catalogue's own insert.
class Store {
public:
    Store() {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        // Only the generation runs without waiting for the disk at each save.
        SqliteConnection& db = globalSqliteManager().database();
        db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        ProductRepositoryImp catalogue(
            globalStoreAccess(), DemoDataLocations{QDir(m_dir.path()).filePath(QStringLiteral("none")), m_dir.path()});
        for (int i = 0; i < kProducts; ++i) {
            // Names in scattered order, so ordering by name is real work.
            const int key = static_cast<int>((qint64(i) * 7919) % kProducts);
            Product product;
            // Eleven padded digits after 62 make a 13-digit code, different for each product
            // because it comes straight from i.
            product.barcode = QStringLiteral("62%1").arg(i, 11, 10, QLatin1Char('0'));
            // 7919 shares no factor with 100,000, so each key comes up exactly once and no two
            // names are equal. Product 1 gets key 7919, whose remainder by 12 is 11, so it is
            // called "Falafel 007919".
            product.name = kWords.at(key % kWords.size()) + QStringLiteral(" %1").arg(key, 6, 10, QLatin1Char('0'));
            product.category = kCategories.at(i % kCategories.size());
            product.price = 5.0 + i % 50;
            product.minPrice = 4.0 + i % 40;
            product.wholesalePrice = 3.0 + i % 30;
            product.quantity = i % 60;
            product.minQuantity = 5;
            // Stops at the first failed insert, so a smaller catalogue is never measured as if it
            // were the full one.
            if (!catalogue.addProduct(product)) throw std::runtime_error("adding a product failed");
        }
        db.execute(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    // The global manager is dropped before m_dir removes the directory its files are in.
    ~Store() { setGlobalPersistenceManager(nullptr); }

private:
    QTemporaryDir m_dir;
};

// Filled on the first call and kept until the process ends, so further calls of the benchmark do
// not pay for 100,000 inserts again.
Store& store() {
    static Store instance;
    return instance;
}

// Times the typing pause's end (the search timer firing) and the end of
// the first paint of the grid after it.
class Stopwatch final : public QObject {
public:
    // A filter on the application sees events for every object in this thread, which reaches the
    // search timer without needing a pointer to it. The clock starts here, so the watch has to be
    // created just before the key is sent.
    explicit Stopwatch(QWidget* gridViewport) : m_viewport(gridViewport) {
        qApp->installEventFilter(this);
        m_clock.start();
    }
    ~Stopwatch() override { qApp->removeEventFilter(this); }

    // Both times are -1 until they are taken; read them only once this is true.
    bool done() const { return m_painted >= 0; }
    qint64 pauseEndedNs() const { return m_pauseEnded; }
    qint64 paintedNs() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the timer handles its own event, so the search that the timer
        // starts falls wholly after this time. Only the first firing counts.
        if (event->type() == QEvent::Timer && m_pauseEnded < 0) {
            // The timer is recognised by its interval alone, so another QTimer with the same
            // interval would be taken for it.
            if (auto* timer = qobject_cast<QTimer*>(watched); timer && timer->interval() == SalesScreen::kSearchPauseMs)
                m_pauseEnded = m_clock.nsecsElapsed();
        }
        // Paints before the pause has ended, such as those from showing the page, are passed over
        // because they cannot hold the new results.
        if (event->type() == QEvent::Paint && watched == m_viewport && m_pauseEnded >= 0 && !m_paintSeen) {
            // Set at once because m_painted is only filled in later by the queued call; without
            // it, a second paint in between would queue another call and move the end time.
            m_paintSeen = true;
            // Runs once this paint (and the window's flush) is over.
            QMetaObject::invokeMethod(
                this, [this] { m_painted = m_clock.nsecsElapsed(); }, Qt::QueuedConnection);
        }
        // Nothing is swallowed: the timer and the viewport still get their events, or neither the
        // search nor the paint would happen.
        return false;
    }

private:
    // Not owned, and only compared with the receiver of a paint event.
    QWidget* m_viewport;
    QElapsedTimer m_clock;
    qint64 m_pauseEnded = -1;
    qint64 m_painted = -1;
    bool m_paintSeen = false;
};

// Delivers the press and the release straight to the widget and returns after both are handled, so
// it does not depend on which window the desktop has made active.
void sendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void BM_SearchKeystrokeToRedrawnGrid(benchmark::State& state) {
    // Called for its effect: the repositories below take globalStoreAccess(), so the global
    // manager has to be in place first.
    store();
    ProductCubit products(std::make_unique<ProductRepositoryImp>(globalStoreAccess()));
    SalesRepositoryImpl sales(globalStoreAccess());
    SavedOrdersRepository savedOrders(globalStoreAccess());
    SalesScreen::Dependencies deps;
    // The screen gets plain pointers to the repository, the product holder and the saved orders,
    // so these are declared before it and destroyed after it. The catalogue is handed over for
    // good.
    deps.repository = &sales;
    deps.products = &products;
    deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
    deps.savedOrders = &savedOrders;
    deps.storeInfo = [] { return std::optional<StoreInfo>(); };
    SalesScreen screen(std::move(deps));
    screen.resize(1440, 900);
    screen.show();
    QLineEdit* search = screen.searchField();
    search->setFocus();
    // Handles the events already waiting from showing the page, so the first keystroke is not
    // charged for them.
    QApplication::processEvents();

    // Typed by hand and taken back: each keystroke is another search.
    struct Keystroke {
        int key;
        QString text;
    };
    // Ten keys return the field to empty, so the round can repeat without the text growing. The
    // searches run s, st, str, stra, straw, then back down to no text. The 40 iterations make four
    // full rounds.
    const std::vector<Keystroke> keys{{Qt::Key_S, QStringLiteral("s")}, {Qt::Key_T, QStringLiteral("t")},
                                      {Qt::Key_R, QStringLiteral("r")}, {Qt::Key_A, QStringLiteral("a")},
                                      {Qt::Key_W, QStringLiteral("w")}, {Qt::Key_Backspace, QString()},
                                      {Qt::Key_Backspace, QString()},   {Qt::Key_Backspace, QString()},
                                      {Qt::Key_Backspace, QString()},   {Qt::Key_Backspace, QString()}};
    std::vector<double> afterPause;
    std::vector<double> wholeKeystroke;
    size_t next = 0;
    for (auto _ : state) {
        Stopwatch watch(screen.productGrid()->viewport());
        const Keystroke& k = keys[next++ % keys.size()];
        sendKey(search, k.key, k.text);
        while (!watch.done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Nanoseconds to milliseconds, leaving out the typing pause; SetIterationTime wants
        // seconds, so 12.5 ms is passed on as 0.0125.
        const double ms = double(watch.paintedNs() - watch.pauseEndedNs()) / 1e6;
        state.SetIterationTime(ms / 1000);
        afterPause.push_back(ms);
        // Counted from the creation of the watch, so this one includes the key handling and the
        // typing pause.
        wholeKeystroke.push_back(double(watch.paintedNs()) / 1e6);
    }
    // Takes a copy because nth_element reorders its input. Of 40 values it returns the 21st
    // smallest, and 0 if there are none.
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["after_pause_median_ms"] = median(afterPause);
    state.counters["keystroke_median_ms"] = median(wholeKeystroke);
    state.counters["products"] = kProducts;
}
// Manual time makes the reported figure the span from the pause's end to the paint, not the whole
// pass through the loop.
BENCHMARK(BM_SearchKeystrokeToRedrawnGrid)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
