#pragma once

#include "core/data/sqlite/sqlite_manager.h"

// The schema routines one by one, so a test (or the scale fixture, after its
// bulk load) can run them on a file of its own.
class SqliteManagerTestAccess {
public:
    static void ensureSchema(SqliteConnection& c) { SqliteManager::_ensureSchema(c); }
    static void createTables(SqliteConnection& c, int version) { SqliteManager::_createTables(c, version); }
    static void ensureIndexes(SqliteConnection& c) { SqliteManager::_ensureIndexes(c); }
    static void ensureProductSearch(SqliteConnection& c) { SqliteManager::_ensureProductSearch(c); }
    static void ensureProductSales(SqliteConnection& c) { SqliteManager::_ensureProductSales(c); }
    static void ensureSalesTotals(SqliteConnection& c) { SqliteManager::_ensureSalesTotals(c); }
    static void ensureDocumentNumberMarks(SqliteConnection& c) { SqliteManager::_ensureDocumentNumberMarks(c); }
    static void ensureSalesDays(SqliteConnection& c) { SqliteManager::_ensureSalesDays(c); }
    static void ensureInvoiceSearch(SqliteConnection& c) { SqliteManager::_ensureInvoiceSearch(c); }
    static bool lacksDerived(SqliteConnection& c) { return SqliteManager::_lacksDerived(c); }
};
