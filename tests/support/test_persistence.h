#pragma once

#include "core/data/persistence/persistence_manager.h"
#include "core/state/background_reload.h"
#include "core/utils/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with its own data root installed as the global persistence manager,
// its database open. Repositories under test reach it as they do in the app.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(m_root);
        auto manager = std::make_unique<PersistenceManager>(m_root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
    }
    void TearDown() override {
        setGlobalPersistenceManager(nullptr);
        Clock::reset();
    }

    SqliteManager& store() const { return globalSqliteManager(); }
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
};
