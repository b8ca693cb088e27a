#include "core/data/persistence/persistence_manager.h"
#include "support/log_capture.h"
#include "support/scoped_home.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PersistenceInitializerTest : public ::testing::Test {
protected:
    void TearDown() override { setGlobalPersistenceManager(nullptr); }

    static QString expectedRoot() { return QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data")); }
    static QString expectedDatabase() { return QDir(expectedRoot()).filePath(QStringLiteral("database.db")); }

    static void addProduct(const QString& barcode) {
        globalSqliteManager().insert(QStringLiteral("products"), {{QStringLiteral("id"), barcode},
                                                                  {QStringLiteral("barcode"), barcode},
                                                                  {QStringLiteral("name"), QStringLiteral("Tea")},
                                                                  {QStringLiteral("price"), 4.5},
                                                                  {QStringLiteral("created_at"), QStringLiteral("2026-01-01T09:00:00.000")}});
    }
    static QStringList productRows() {
        QStringList rows;
        for (const auto& row : globalSqliteManager().database().select(
                 QStringLiteral("SELECT id, name, price, stock FROM products ORDER BY id")))
            rows << row.value(QStringLiteral("id")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("name")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("price")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("stock")).toString();
        return rows;
    }

    ScopedHome m_home;
};

}  // namespace

TEST_F(PersistenceInitializerTest, FirstStartCreatesTheDataRootAndAVersionSixDatabase) {
    ASSERT_TRUE(ScopedHome::supportDir().startsWith(m_home.path()));
    ASSERT_FALSE(QFileInfo::exists(expectedRoot()));

    ASSERT_TRUE(PersistenceInitializer::initialize());

    EXPECT_TRUE(QFileInfo(expectedRoot()).isDir());
    EXPECT_TRUE(QFileInfo(expectedDatabase()).isFile());
    PersistenceManager* manager = globalPersistenceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->pathResolver().dataRoot, expectedRoot());
    EXPECT_EQ(manager->backupManager().dataRoot(), expectedRoot());
    EXPECT_EQ(manager->sqliteManager().path(), expectedDatabase());
    EXPECT_EQ(globalSqliteManager().database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    EXPECT_EQ(tableNames(globalSqliteManager().database()).size(), 11);
    // Logs and crash reports live beside the data root, not in it.
    EXPECT_FALSE(QFileInfo::exists(QDir(expectedRoot()).filePath(QStringLiteral("logs"))));
}

TEST_F(PersistenceInitializerTest, SecondStartOpensTheSameFileAndChangesNoData) {
    ASSERT_TRUE(PersistenceInitializer::initialize());
    addProduct(QStringLiteral("6281000000011"));
    addProduct(QStringLiteral("6281000000028"));
    const QStringList before = productRows();
    PersistenceInitializer::closeDatabase();

    ASSERT_TRUE(PersistenceInitializer::initialize());

    EXPECT_EQ(globalSqliteManager().path(), expectedDatabase());
    EXPECT_EQ(productRows(), before);
    EXPECT_EQ(globalSqliteManager().database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
}

TEST_F(PersistenceInitializerTest, CloseAndReopenWithoutAManagerDoNothing) {
    ASSERT_EQ(globalPersistenceManager(), nullptr);
    EXPECT_NO_THROW(PersistenceInitializer::closeDatabase());
    EXPECT_NO_THROW(PersistenceInitializer::reopenDatabase());
    EXPECT_EQ(globalPersistenceManager(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(expectedRoot()));
    // Without storage the login screen asks this and goes on at once.
    EXPECT_TRUE(PersistenceInitializer::promptForDataPath());
}

TEST_F(PersistenceInitializerTest, ReopenAfterCloseOpensTheSameFileAgain) {
    ASSERT_TRUE(PersistenceInitializer::initialize());
    addProduct(QStringLiteral("6281000000011"));

    PersistenceInitializer::closeDatabase();
    EXPECT_FALSE(globalSqliteManager().isOpen());
    try {
        globalSqliteManager().query(QStringLiteral("products"));
        ADD_FAILURE() << "a closed store answered a query";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database not initialized. Call initialize() first."));
    }

    PersistenceInitializer::reopenDatabase();
    EXPECT_TRUE(globalSqliteManager().isOpen());
    EXPECT_EQ(globalSqliteManager().path(), expectedDatabase());
    EXPECT_EQ(productRows().size(), 1);
}

TEST_F(PersistenceInitializerTest, DataRootThatCannotBeCreatedLeavesNoManager) {
    LogCapture log;
    QDir().mkpath(ScopedHome::supportDir());
    QFile blocker(expectedRoot());  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(PersistenceInitializer::initialize());

    EXPECT_EQ(globalPersistenceManager(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [PersistenceInitializer] Failed to initialize persistence system")), 1);
}

TEST_F(PersistenceInitializerTest, DatabaseThatCannotBeOpenedLeavesAClosedStore) {
    LogCapture log;
    ASSERT_TRUE(QDir().mkpath(expectedDatabase()));  // a folder where the file should go

    EXPECT_FALSE(PersistenceInitializer::initialize());

    ASSERT_NE(globalPersistenceManager(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [PersistenceInitializer] Failed to initialize persistence system")), 1);
    try {
        globalSqliteManager().query(QStringLiteral("users"));
        ADD_FAILURE() << "a store that never opened answered a query";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database not initialized. Call initialize() first."));
    }
}
