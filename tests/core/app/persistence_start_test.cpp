/*
 * Runs PersistenceStart::begin against a store that opens quickly, slowly, not at all, or without
 * its derived tables. The open step is passed in as a function, and the test then spins the Qt
 * event loop until the finish callback sets a flag. Results are read from that flag, the log text
 * and whether the services got a backups object. The logger, app services and persistence manager
 * are shared by the whole process, so the fixture clears them before and after a test.
 */
#include "app/persistence_start.h"

#include "app/app_services.h"
#include "app/setup.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "support/app_services_access.h"
#include "core/logging/file_logger.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "features/stock/state/stock_cubit.h"
#include "support/logging_test_access.h"
#include "support/session_manager_test_access.h"
#include "support/sqlite_manager_test_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

class PersistenceStartTest : public ::testing::Test {
protected:
    // The logger is reset before it is initialized, so that its lines go to this test's own folder
    // and log() finds no text from an earlier test.
    void SetUp() override {
        FileLoggerTestAccess::reset();
        FileLogger::instance().initialize(QDir(m_dir.path()).filePath(QStringLiteral("logs")));
        releaseAppServices();
        setGlobalPersistenceManager(nullptr);
    }
    void TearDown() override {
        releaseAppServices();
        setGlobalPersistenceManager(nullptr);
        SessionManagerTestAccess::reset();
        FileLoggerTestAccess::reset();
    }
    // Flushes first, since lines the logger still holds would be missing from the file. A file
    // that can't be opened reads as empty.
    QString log() {
        FileLogger::instance().flush();
        QFile file(FileLogger::instance().currentFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Opens a real store in the temp folder, after an optional delay.
    std::function<bool()> openAfter(int delayMs) {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        // Captures by value: the function runs on another thread after openAfter() has returned,
        // when a reference to root would dangle.
        return [root, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));  // worker thread, not the UI
            QDir().mkpath(root);
            auto manager = std::make_unique<PersistenceManager>(root);
            manager->initialize();
            setGlobalPersistenceManager(std::move(manager));
            return true;
        };
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(PersistenceStartTest, FastOpenFinishesEveryStepWithinTheLimit) {
    const std::shared_ptr<AppServices> services = setup();
    bool finished = false;
    PersistenceStart::begin(
        services, [&] { finished = true; }, {}, 5000, openAfter(0));
    // The macro keeps the event loop running while it waits; a plain sleep would hold up calls
    // queued for this thread.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] Persistence system initialized successfully")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] Store settings loaded: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] No open session to resume")));
    EXPECT_NE(services->backups, nullptr);
    EXPECT_FALSE(text.contains(QStringLiteral("timed out")));
    // The stock alerts, made before the store opened, waited for it instead of
    // logging a failed read, and loaded once it was open.
    EXPECT_FALSE(text.contains(QStringLiteral("[ERROR"))) << text.toStdString();
    QTRY_VERIFY(std::holds_alternative<StockSucssesState>(services->stock->state()));
}

// The caller is back at once (the window draws its splash meanwhile); a slow
// open is logged as timed out and its steps still run in order.
TEST_F(PersistenceStartTest, SlowOpenReturnsAtOnceTimesOutThenFinishesTheStepsInOrder) {
    auto services = std::make_shared<AppServices>();
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    // The limit is 100 ms and the open takes at least 600 ms, so the warning is due about 500 ms
    // before the store is ready. That gap is what lets the test see the warning while finished is
    // still false.
    PersistenceStart::begin(
        services, [&] { finished = true; }, {}, 100, openAfter(600));
    EXPECT_FALSE(finished);
    EXPECT_EQ(services->backups, nullptr);
    QTRY_VERIFY(log().contains(QStringLiteral("[WARNING ] [Main] Persistence initialization timed out")));
    EXPECT_FALSE(finished);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    EXPECT_NE(services->backups, nullptr);
    const QString text = log();
    const auto timedOut = text.indexOf(QStringLiteral("timed out"));
    const auto initialized = text.indexOf(QStringLiteral("Persistence system initialized successfully"));
    // A missing success line would give -1 and fail here; the wait above has already shown that
    // the warning is present.
    EXPECT_LT(timedOut, initialized);
}

TEST_F(PersistenceStartTest, FailedOpenIsLoggedAsAnErrorAndStillFinishes) {
    auto services = std::make_shared<AppServices>();
    bool finished = false;
    PersistenceStart::begin(
        services, [&] { finished = true; }, {}, 5000, [] { return false; });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("[ERROR   ] [Init] Persistence system initialization failed")));
    // A store that failed to open must not be taken for a new, empty one.
    EXPECT_FALSE(text.contains(QStringLiteral("First launch detected")));
    EXPECT_EQ(services->backups, nullptr);
}

// A file that lacks the derived tables tells the window, on its own thread,
// before the build; one that has them does not.
TEST_F(PersistenceStartTest, TheBuildOfWhatTheFileLacksIsToldOnTheUiThread) {
    // The same folder as in openAfter(), so the manager made there opens the file prepared here.
    const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
    QDir().mkpath(root);
    {
        auto connection = SqliteConnection::open(QDir(root).filePath(QStringLiteral("database.db")));
        SqliteManagerTestAccess::createTables(*connection, 6);
        connection->execute(QStringLiteral("PRAGMA user_version = 6"));
    }
    // The order matters: the first pass builds the missing tables, and the second opens the same
    // file with them in place.
    for (const bool lacking : {true, false}) {
        bool finished = false;
        // Gets one entry per call, so a single true means told exactly once and on the UI thread;
        // a call from a worker would add false.
        QList<bool> told;
        PersistenceStart::begin(
            {}, [&] { finished = true; },
            [&] { told << (QThread::currentThread() == QCoreApplication::instance()->thread()); }, 5000, openAfter(0));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
        EXPECT_EQ(told, lacking ? QList<bool>{true} : QList<bool>{}) << lacking;
        releaseAppServices();
        setGlobalPersistenceManager(nullptr);
    }
}
