#pragma once

#include "shared/sale_record/sale.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Which stored documents a search of the sales keeps. Every criterion is
// applied by the store, so any stored document can be found, however old.
struct SaleQuery {
    enum class Kind { all, sales, refunds };

    Kind kind = Kind::all;
    std::optional<QDateTime> from;    // made at or after this moment
    std::optional<QDateTime> before;  // made before this moment
    // "" keeps all. Found in the number or a line's product id (as typed,
    // case counts), or in a line's name (Latin letters in either case).
    QString text;
};

// How many documents a search keeps in all, whatever page of them is read.
struct SaleTotals {
    qint64 documents = 0;
    qint64 sales = 0;  // of them, not refunds
    double net = 0;    // sales minus refunds (refunds are stored positive)
};
