#pragma once

#include "features/stock_summary/data/stock_summary_models.h"

class SqliteConnection;

// Works out the stock valuation from the catalogue and the stored sales.
// Throws DatabaseException when a query fails or a row cannot be read.
StockSummaryFigures computeStockSummary(SqliteConnection& db);
