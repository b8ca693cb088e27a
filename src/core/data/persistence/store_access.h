#pragma once

#include "core/data/sqlite/sqlite_manager.h"

#include <functional>

// How a repository, a domain transaction or a state holder reaches its store.
// The application's store opens on a worker after those objects are made, so
// the application hands in a way to the store it opens; a test or a bench
// hands in the store it made.
class StoreAccess {
public:
    // Finds the store when asked; null while there is none.
    using Find = std::function<SqliteManager*()>;

    // NOLINTNEXTLINE(google-explicit-constructor): a store is its own access.
    StoreAccess(SqliteManager& store) : m_find([store = &store] { return store; }) {}
    explicit StoreAccess(Find find) : m_find(std::move(find)) {}
    // No store: every use fails as an unopened store does.
    StoreAccess() = default;

    // The store; throws the store's "not initialized" error while there is none.
    SqliteManager& get() const {
        SqliteManager* store = m_find ? m_find() : nullptr;
        if (!store) throw DatabaseException(SqliteManager::kNotInitialized);
        return *store;
    }
    SqliteManager& operator*() const { return get(); }
    SqliteManager* operator->() const { return &get(); }
    // Whether there is a store to ask yet.
    bool available() const { return m_find && m_find() != nullptr; }

private:
    Find m_find;
};
