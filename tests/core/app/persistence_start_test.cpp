#include "app/persistence_start.h"

#include "app/setup.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "core/logging/file_logger.h"
#include "features/sessions/data/session_repository_impl.h"
#include "features/sessions/state/session_manager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

class PersistenceStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileLogger::instance().resetForTests();
        FileLogger::instance().initialize(QDir(m_dir.path()).filePath(QStringLiteral("logs")));
        getIt().reset();
        setGlobalPersistenceManager(nullptr);
    }
    void TearDown() override {
        PersistenceStart::setOpenStepForTests({});
        getIt().reset();
        setGlobalPersistenceManager(nullptr);
        SessionManager::instance()._resetForTests();
        FileLogger::instance().resetForTests();
    }
    QString log() {
        FileLogger::instance().flush();
        QFile file(FileLogger::instance().currentFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Opens a real store in the temp folder, after an optional delay.
    std::function<bool()> openAfter(int delayMs) {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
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
    setup();
    PersistenceStart::setOpenStepForTests(openAfter(0));
    EXPECT_TRUE(PersistenceStart::runWithLimit(5000));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] Persistence system initialized successfully")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] Store settings loaded: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Init] No open session to resume")));
    EXPECT_TRUE(getIt().isRegistered<BackupManager>());
    EXPECT_FALSE(text.contains(QStringLiteral("timed out")));
}

TEST_F(PersistenceStartTest, SlowOpenTimesOutThenFinishesTheStepsInOrder) {
    PersistenceStart::setOpenStepForTests(openAfter(600));
    EXPECT_FALSE(PersistenceStart::runWithLimit(100));
    EXPECT_TRUE(log().contains(QStringLiteral("[WARNING ] [Main] Persistence initialization timed out")));
    EXPECT_FALSE(getIt().isRegistered<BackupManager>());
    // The open goes on in the background; its remaining steps run later on this thread.
    QTRY_VERIFY_WITH_TIMEOUT(getIt().isRegistered<BackupManager>(), 10000);
    const QString text = log();
    const auto timedOut = text.indexOf(QStringLiteral("timed out"));
    const auto initialized = text.indexOf(QStringLiteral("Persistence system initialized successfully"));
    EXPECT_LT(timedOut, initialized);
}

TEST_F(PersistenceStartTest, FailedOpenIsLoggedAsAnError) {
    PersistenceStart::setOpenStepForTests([] { return false; });
    EXPECT_TRUE(PersistenceStart::runWithLimit(5000));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("[ERROR   ] [Init] Persistence system initialization failed")));
    EXPECT_FALSE(text.contains(QStringLiteral("First launch detected")));
    EXPECT_FALSE(getIt().isRegistered<BackupManager>());
}
