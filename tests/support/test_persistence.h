#pragma once

#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "core/state/background_reload.h"
#include "core/utils/clock.h"
#include "support/store_teardown.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with its own data root, its database open. Repositories under test
// are handed its store; it is also installed as the global persistence
// manager, and the activity log writes to it.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(m_root);
        auto manager = std::make_unique<PersistenceManager>(m_root);
        manager->initialize();
        m_store = &manager->sqliteManager();
        m_manager = manager.get();
        setGlobalPersistenceManager(std::move(manager));
        ActivityLogger::instance().setStore(*m_store);
    }
    void TearDown() override {
        ActivityLogger::instance().setStore({});
        dropTestStore();
        m_store = nullptr;
        m_manager = nullptr;
        Clock::reset();
    }

    SqliteManager& store() const { return storeAccess().get(); }
    // The store, found when asked: for what is made before SetUp opens it.
    // A test that uninstalls the manager (a store that is gone) leaves none.
    StoreAccess storeAccess() const {
        return StoreAccess([this] { return globalPersistenceManager() == m_manager ? m_store : nullptr; });
    }
    SqliteConnection& db() const { return store().database(); }
    const QString& dataRoot() const { return m_root; }
    QString tempPath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Runs queued deliveries (change notices, queued signals) and waits for
    // the background reloads they set off.
    static void processEvents() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(BackgroundWork::settle()) << "background reloads did not settle";
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
    SqliteManager* m_store = nullptr;
    PersistenceManager* m_manager = nullptr;
};
