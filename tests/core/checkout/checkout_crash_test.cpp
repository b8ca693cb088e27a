#include "core/data/persistence/persistence_manager.h"
#include "support/test_db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <random>

#ifdef TALLORA_HELPER_DIR

namespace {

constexpr int kInitialStock = 1000000;
constexpr int kProducts = 8;
constexpr int kKills = 24;

class CheckoutCrashTest : public TempDirTest {};

}  // namespace

// A till killed at random moments while it sells: whatever it stored is
// whole, and the stock agrees with the stored sales.
TEST_F(CheckoutCrashTest, StoredSalesStayWholeAndStockTrueWhenTheTillIsKilled) {
    const QString root = path(QStringLiteral("merko_data"));
    QDir().mkpath(root);
    const QString database = QDir(root).filePath(QStringLiteral("database.db"));
    {
        SqliteManager store(database);
        store.initialize();
        for (int i = 0; i < kProducts; ++i)
            store.database().execute(
                QStringLiteral(
                    "INSERT INTO products (id, name, barcode, price, stock, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("P%1").arg(i), QStringLiteral("Product %1").arg(i), QStringLiteral("P%1").arg(i),
                 5.0 + i, kInitialStock, QStringLiteral("2025-06-10T09:00:00.000")});
        store.close();
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 60);
    const QString helper = QStringLiteral(TALLORA_HELPER_DIR "/checkout_crash_helper");

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess till;
        till.start(helper, {root, QString::number(random())});
        ASSERT_TRUE(till.waitForStarted(5000));
        // Kill it only once it is really selling; a loaded machine may take a while to get there.
        QElapsedTimer waited;
        waited.start();
        QByteArray output;
        while (!output.contains("sold ") && waited.elapsed() < 30000 && till.state() == QProcess::Running) {
            till.waitForReadyRead(100);
            output += till.readAllStandardOutput();
        }
        QThread::msleep(static_cast<unsigned long>(pause(random)));
        ASSERT_EQ(till.state(), QProcess::Running) << till.readAllStandardError().toStdString();
        till.kill();  // SIGKILL: no handler, no cleanup
        ASSERT_TRUE(till.waitForFinished(5000));

        SqliteManager store(database);
        store.initialize();
        SqliteConnection& db = store.database();
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Every stored sale has every line it counts (a checkout counts lines).
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sales s WHERE s.items_count <> "
                                           "(SELECT COUNT(*) FROM sale_items i WHERE i.sale_id = s.id)"))
                      .toInt(),
                  0);
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id NOT IN (SELECT id FROM sales)"))
                .toInt(),
            0);
        // Stock is what it was less what the stored sales sold, product by product.
        const SqlRows drift =
            db.select(QStringLiteral("SELECT p.id, p.stock, ? - COALESCE((SELECT SUM(quantity) FROM sale_items i "
                                     "WHERE i.product_id = p.id), 0) AS expected FROM products p "
                                     "WHERE p.stock <> expected"),
                      {kInitialStock});
        for (const SqlRow& row : drift)
            ADD_FAILURE() << row.value(QStringLiteral("id")).toString().toStdString() << " has stock "
                          << row.value(QStringLiteral("stock")).toInt() << ", expected "
                          << row.value(QStringLiteral("expected")).toInt();
        store.close();
        if (HasFailure()) return;
    }

    SqliteManager store(database);
    store.initialize();
    // The till did sell in between the kills.
    EXPECT_GT(store.database().scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), kKills);
}

#endif
