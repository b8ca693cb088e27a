#pragma once

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/clock.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh temporary folder per test, with a helper to open a store in it.
class TempDirTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    const QTemporaryDir& dir() const { return m_dir; }

    std::unique_ptr<SqliteManager> openStore(const QString& name = QStringLiteral("database.db")) {
        auto store = std::make_unique<SqliteManager>(path(name));
        store->initialize();
        return store;
    }

private:
    QTemporaryDir m_dir;
};

// A list of the columns of one table, in order.
QStringList tableColumns(SqliteConnection& connection, const QString& table);
QStringList tableNames(SqliteConnection& connection);
