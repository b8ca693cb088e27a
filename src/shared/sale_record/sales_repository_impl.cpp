/*
 * Reads, searches, totals, stores and deletes sales and refunds kept in two SQLite tables, `sales`
 * for the document and `sale_items` for its lines. Reads that return sales select header rows
 * first, then pass them to readWithLines, which attaches the lines. Saves, updates and deletes
 * touch both tables inside one transaction, so a document and its lines change together or not at
 * all. Helpers below throw on failure, and the public methods turn those exceptions into failures
 * with a message for the counter. Savings and updates of a sale announce the change only after
 * their transaction has returned.
 */
#include "shared/sale_record/sales_repository_impl.h"

#include "core/data/sqlite/sql_text.h"
#include "core/error/error_handler.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kSales = QStringLiteral("sales");
const QString kSaleItems = QStringLiteral("sale_items");
const QString kSource = QStringLiteral("SalesRepository");

// Gives the marks for an IN list: 3 yields "?,?,?", 0 yields an empty string. The reserve of two
// characters per mark covers the commas.
QString placeholders(qsizetype count) {
    QString marks;
    marks.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return marks;
}

// Runs `statement` once per slice of ids; `sql` holds "%1" where the marks go.
template <class Statement>
void forEachIdSlice(const QStringList& ids, Statement&& statement) {
    // With 500 ids per statement, 1200 ids give three calls of 500, 500 and 200. An empty list
    // gives no call, so no statement with an empty "IN ()" is run.
    for (qsizetype start = 0; start < ids.size(); start += SalesRepositoryImpl::kIdsPerStatement) {
        const QStringList slice = ids.mid(start, SalesRepositoryImpl::kIdsPerStatement);
        QVariantList args;
        args.reserve(slice.size());
        for (const QString& id : slice) args << id;
        statement(placeholders(slice.size()), args);
    }
}

// True for an empty text too, since the loop then finds nothing to object to. "50%" is false
// because of its digits, while " %_" is true. deleteSalesByQuery relies on this to refuse a text
// before it builds a pattern.
bool matchesNothingInParticular(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('%') && c != QLatin1Char('_')) return false;
    }
    return true;
}

// The WHERE clause of a search and its bound values. The dates narrow the
// scan through the index on created_at; the text is only ever bound.
struct Where {
    // Either empty or starting with a space, so it can be put directly after the table name. Its
    // terms use the alias `s`, which the surrounding statement must give to `sales`.
    QString sql;
    // In the order of the question marks in `sql`; a caller with marks of its own further on
    // appends their values after these.
    QVariantList args;
};

Where whereOf(const SaleQuery& query) {
    QStringList terms;
    Where where;
    if (query.kind == SaleQuery::Kind::sales) terms << QStringLiteral("s.is_refund = 0");
    if (query.kind == SaleQuery::Kind::refunds) terms << QStringLiteral("s.is_refund = 1");
    // A date that is set but invalid adds no term, so it leaves that side of the period open.
    if (query.from && query.from->isValid()) {
        terms << QStringLiteral("s.created_at >= ?");
        where.args << isoTimestamp(*query.from);
    }
    if (query.before && query.before->isValid()) {
        terms << QStringLiteral("s.created_at < ?");
        where.args << isoTimestamp(*query.before);
    }
    // The text is bound three times, once per mark. EXISTS is used rather than a join so that a
    // sale with two matching lines still yields one row; a join would repeat it, upsetting both
    // the page limits and the counts.
    if (!query.text.isEmpty()) {
        // instr keeps number and product id matches exact in case, as a
        // scanned code is; LIKE folds Latin case for names.
        terms << QStringLiteral(
            "(instr(s.id, ?) > 0 OR EXISTS (SELECT 1 FROM sale_items si WHERE si.sale_id = s.id AND "
            "(instr(si.product_id, ?) > 0 OR si.product_name LIKE ? ESCAPE '\\')))");
        where.args << query.text << query.text
                   << QString(QStringLiteral("%") + SqlText::escapeLike(query.text) + QStringLiteral("%"));
    }
    if (!terms.isEmpty()) where.sql = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return where;
}

// The figures of every stored document of a kind, from the totals the
// store keeps per kind (0 sales, 1 refunds, 2 anything else) instead of
// counting every row.
SaleTotals totalsOfKind(const SqlOperations& ops, SaleQuery::Kind kind) {
    // Starting from zero lets a kind without a stored row count as nothing. The kinds double as
    // array positions, so the select's limit to 0, 1 and 2 is also what keeps the index within
    // bounds.
    qint64 documents[3] = {0, 0, 0};
    double totals[3] = {0, 0, 0};
    for (const SqlRow& row : ops.select(
             QStringLiteral("SELECT kind, documents, total FROM derived_sales_totals WHERE kind IN (0, 1, 2)"))) {
        const int at = row.value(QStringLiteral("kind")).toInt();
        documents[at] = row.value(QStringLiteral("documents")).toLongLong();
        totals[at] = row.value(QStringLiteral("total")).toDouble();
    }
    SaleTotals figures;
    switch (kind) {
        case SaleQuery::Kind::sales:
            figures = {documents[0], documents[0], totals[0]};
            break;
        case SaleQuery::Kind::refunds:
            // Refund totals are stored positive, so their net is negated: refunds of 150 give a
            // net of -150, with no sales among them.
            figures = {documents[1], 0, -totals[1]};
            break;
        case SaleQuery::Kind::all:
            // Ten sales worth 1000 and two refunds worth 150 give 12 documents, 10 sales and a net
            // of 850. Documents of kind 2 count as documents and add to the net, but are not
            // counted as sales.
            figures = {documents[0] + documents[1] + documents[2], documents[0], totals[0] + totals[2] - totals[1]};
            break;
    }
    return figures;
}

// Midnight in the text form that `created_at` is compared with, such as "2024-03-05T00:00:00.000".
// The day must be valid; deleteSalesInRange checks that before calling.
QString dayStart(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

// Needs the caller's transaction, as each slice takes two statements. Lines go before their sales,
// so no line refers to a sale already removed. Ids that are not stored are passed over.
void deleteSalesWithLines(const SqlOperations& tx, const QStringList& ids) {
    forEachIdSlice(ids, [&](const QString& marks, const QVariantList& args) {
        tx.execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id IN (%1)").arg(marks), args);
        tx.execute(QStringLiteral("DELETE FROM sales WHERE id IN (%1)").arg(marks), args);
    });
}

// Runs the operation and turns a std::exception into a CacheFailure of the prefix followed by the
// exception's text. A failure the operation returns itself passes through unchanged. The return
// type is taken from the operation, which is why the callers spell out the result type of their
// lambdas.
template <class Operation>
auto withMessage(const QString& prefix, Operation&& operation) -> std::invoke_result_t<Operation> {
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::exception& e) {
        return fail(CacheFailure(prefix + exceptionText(e)));
    }
}

}  // namespace

// The row id joins sale, product and time: sale "A1", product "77" and 5001 give "A1_77_5001". The
// item's own lineId is not used, so a line that is written again gets a new id. The product id
// fills both product_id and product_barcode, the columns that the search and the delete by text
// respectively look in.
SqlValues SalesRepositoryImpl::saleItemRow(const QString& saleId, const SaleItem& item, qint64 microseconds) {
    return {{QStringLiteral("id"),
             QString(saleId + QLatin1Char('_') + item.productId + QLatin1Char('_') + QString::number(microseconds))},
            {QStringLiteral("sale_id"), saleId},
            {QStringLiteral("product_id"), item.productId},
            {QStringLiteral("product_barcode"), item.productId},
            {QStringLiteral("product_name"), item.name},
            {QStringLiteral("quantity"), static_cast<double>(item.quantity)},
            {QStringLiteral("price"), item.price},
            {QStringLiteral("subtotal"), item.total},
            {QStringLiteral("wholesale_price"), item.wholesalePrice},
            {QStringLiteral("refunded_quantity"), static_cast<double>(item.refundedQuantity)}};
}

namespace {
// Serves both new and updated sales. For an update, the delete is what removes the previous lines
// before the current ones are written, so the sale passed in must carry its complete list of
// lines.
void insertLines(const SqlOperations& tx, const Sale& sale) {
    // Lines left behind by an older build under this number are not this sale's.
    tx.deleteRows(kSaleItems, QStringLiteral("sale_id = ?"), {sale.id});
    // One time for the whole sale, counted up per line, so two lines of the
    // same product never share an id.
    const qint64 base = Clock::nowMs() * 1000;
    // If the clock reads 5 ms, the base is 5000 and three lines get 5000, 5001 and 5002. Lines are
    // written in list order, which reading by rowid is meant to give back.
    for (qsizetype i = 0; i < sale.saleItems.size(); ++i) {
        tx.insert(kSaleItems, SalesRepositoryImpl::saleItemRow(sale.id, sale.saleItems.at(i), base + i),
                  ConflictAlgorithm::Abort);
    }
}
}  // namespace

// Reports problems by throwing, not through a Result. The sale row is written before its lines, so
// the caller's transaction must roll back on an exception; otherwise a sale could remain with some
// of its lines absent.
void SalesRepositoryImpl::insertSale(const SqlOperations& tx, const Sale& sale) {
    // The last check before the rows are written, whoever built the sale.
    if (std::optional<Refusal> problem = sale.problem()) throw RefusedValue(std::move(*problem));
    // A plain insert: a number that is already stored fails here instead of
    // replacing a stored tax document.
    tx.insert(kSales, sale.toRow(), ConflictAlgorithm::Abort);
    insertLines(tx, sale);
}

// Overwrites the stock instead of adjusting it, so any subtraction is the caller's job. The number
// of changed rows is not looked at: an unknown product id changes nothing and raises no error.
void SalesRepositoryImpl::writeProductQuantity(const SqlOperations& tx, const QString& productId, int newStock) {
    tx.update(QStringLiteral("products"), {{QStringLiteral("stock"), newStock}}, QStringLiteral("id = ?"), {productId});
}

// Keeps the order of the rows it is given, so sorting is up to the caller. Lines are fetched in
// slices of ids and grouped by sale, which avoids one select per sale: 40 sales need a single
// select for their lines.
QList<Sale> SalesRepositoryImpl::readWithLines(const SqlOperations& ops, const SqlRows& saleRows) {
    QList<Sale> sales;
    if (saleRows.isEmpty()) return sales;
    QStringList ids;
    ids.reserve(saleRows.size());
    sales.reserve(saleRows.size());
    for (const SqlRow& row : saleRows) {
        sales.append(Sale::fromRow(row));
        ids.append(sales.last().id);
    }

    QHash<QString, QList<SaleItem>> lines;
    lines.reserve(ids.size());
    // The lines of one sale come back in one select, so ordering by rowid within a slice is enough
    // to keep each sale's lines in order.
    forEachIdSlice(ids, [&](const QString& marks, const QVariantList& args) {
        const SqlRows rows = ops.select(
            QStringLiteral("SELECT * FROM sale_items WHERE sale_id IN (%1) ORDER BY rowid").arg(marks), args);
        for (const SqlRow& row : rows)
            lines[row.value(QStringLiteral("sale_id")).toString()].append(SaleItem::fromRow(row));
    });
    // A sale without stored lines gets an empty list, because the hash gives a default value for
    // an absent key.
    for (Sale& sale : sales) sale.saleItems = lines.value(sale.id);
    return sales;
}

Result<QList<Sale>> SalesRepositoryImpl::getRecentSales(int limit) {
    return withMessage(QStringLiteral("فشل في جلب آخر المبيعات: "), [&]() -> Result<QList<Sale>> {
        return m_store.get().read([&](const SqlOperations& ops) {
            return readWithLines(
                ops, ops.select(QStringLiteral("SELECT * FROM sales ORDER BY created_at DESC LIMIT ?"), {limit}));
        });
    });
}

Result<QList<Sale>> SalesRepositoryImpl::findSales(const SaleQuery& query, int offset, int limit) {
    return withMessage(QStringLiteral("فشل في جلب آخر المبيعات: "), [&]() -> Result<QList<Sale>> {
        // Limit and offset are the last marks in the statement, so their values must follow those
        // of the clause. An offset of 40 with a limit of 20 reads documents 41 to 60.
        Where where = whereOf(query);
        where.args << limit << offset;
        return m_store.get().read([&](const SqlOperations& ops) {
            return readWithLines(
                ops, ops.select(QStringLiteral("SELECT s.* FROM sales s%1 ORDER BY s.created_at DESC LIMIT ? OFFSET ?")
                                    .arg(where.sql),
                                where.args));
        });
    });
}

Result<SaleTotals> SalesRepositoryImpl::countSales(const SaleQuery& query) {
    return withMessage(QStringLiteral("فشل في جلب آخر المبيعات: "), [&]() -> Result<SaleTotals> {
        const Where where = whereOf(query);
        // The kept totals are split by kind only, so they can answer a query that has no dates and
        // no text. Any other criterion needs the rows themselves to be counted.
        const bool wholeStore = !query.from && !query.before && query.text.isEmpty();
        return m_store.get().read([&](const SqlOperations& ops) {
            if (wholeStore) return totalsOfKind(ops, query.kind);
            // TOTAL gives 0.0 where SUM would give NULL when no row matches. Summing the
            // comparison `is_refund = 0` adds 1 per sale and so counts them. The net follows the
            // same rule as totalsOfKind: refunds are subtracted, everything else is added.
            const SqlRows rows = ops.select(
                QStringLiteral("SELECT COUNT(*) AS documents, TOTAL(s.is_refund = 0) AS sales, "
                               "TOTAL(CASE WHEN s.is_refund = 1 THEN -s.total ELSE s.total END) AS net FROM sales s%1")
                    .arg(where.sql),
                where.args);
            SaleTotals totals;
            if (rows.isEmpty()) return totals;
            totals.documents = rows.first().value(QStringLiteral("documents")).toLongLong();
            // TOTAL returns a floating-point number even for whole counts, hence the conversion.
            totals.sales = qint64(rows.first().value(QStringLiteral("sales")).toDouble());
            totals.net = rows.first().value(QStringLiteral("net")).toDouble();
            return totals;
        });
    });
}

Result<QList<Sale>> SalesRepositoryImpl::getSalesByIds(const QStringList& ids) {
    return withMessage(QStringLiteral("فشل في جلب آخر المبيعات: "), [&]() -> Result<QList<Sale>> {
        SqliteManager& store = m_store.get();
        const SqlOperations ops(store.database());
        SqlRows rows;
        forEachIdSlice(ids, [&](const QString& marks, const QVariantList& args) {
            rows.append(ops.select(QStringLiteral("SELECT * FROM sales WHERE id IN (%1)").arg(marks), args));
        });
        // Sorting waits until all slices are read, as ordering each select would only sort within
        // its slice. Comparing the timestamps as text puts the newest first because the ISO form
        // runs from year down to fraction of a second.
        std::stable_sort(rows.begin(), rows.end(), [](const SqlRow& a, const SqlRow& b) {
            return a.value(QStringLiteral("created_at")).toString() > b.value(QStringLiteral("created_at")).toString();
        });
        return readWithLines(ops, rows);
    });
}

// Takes the caller's `ops`, so it can also run within a transaction that is already open. The id
// is the key, so at most one sale is found.
std::optional<Sale> SalesRepositoryImpl::readSale(const SqlOperations& ops, const QString& id) {
    const QList<Sale> found = readWithLines(ops, ops.select(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {id}));
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

Result<std::optional<Sale>> SalesRepositoryImpl::getSaleById(const QString& id) {
    return withMessage(QStringLiteral("فشل في جلب الفاتورة: "), [&]() -> Result<std::optional<Sale>> {
        return m_store.get().read([&](const SqlOperations& ops) { return readSale(ops, id); });
    });
}

Result<QList<Sale>> SalesRepositoryImpl::getSalesForSession(const QString& sessionId, std::optional<QDateTime> openedAt,
                                                            std::optional<QDateTime> until) {
    return withMessage(QStringLiteral("فشل في جلب مبيعات الجلسة: "), [&]() -> Result<QList<Sale>> {
        return m_store.get().read([&](const SqlOperations& ops) {
            SqlRows rows;
            // One condition with OR returns a sale once even if it is both stamped and within the
            // period. Both time bounds are exclusive: for 08:00 to 20:00, an unstamped sale at
            // 12:00 is kept and one at exactly 20:00 is not. Without `openedAt`, `until` has no
            // effect.
            if (openedAt) {
                rows = ops.select(
                    QStringLiteral("SELECT * FROM sales WHERE shift_id = ? OR (created_at > ? AND created_at < ?) "
                                   "ORDER BY created_at DESC"),
                    {sessionId, isoTimestamp(*openedAt), isoTimestamp(until.value_or(Clock::now()))});
            } else {
                rows = ops.select(QStringLiteral("SELECT * FROM sales WHERE shift_id = ? ORDER BY created_at DESC"),
                                  {sessionId});
            }
            return readWithLines(ops, rows);
        });
    });
}

Result<std::optional<Product>> SalesRepositoryImpl::findProductByBarcode(const QString& code) {
    return withMessage(QStringLiteral("فشل في العثور على المنتج: "), [&]() -> Result<std::optional<Product>> {
        const SqlRows rows = m_store.get().query(QStringLiteral("products"),
                                                 {.limit = 1, .where = QStringLiteral("id = ?"), .whereArgs = {code}});
        // Finding no product is a success holding an empty optional; a failure is reported only
        // when the query throws.
        if (rows.isEmpty()) return std::optional<Product>();
        return std::optional<Product>(Product::fromRow(rows.first()));
    });
}

Result<void> SalesRepositoryImpl::saveSale(const Sale& sale) {
    // Checked before any transaction is opened, so the refusal's own Arabic text reaches the
    // counter. insertSale checks again for callers that use it directly.
    if (const std::optional<Refusal> problem = sale.problem())
        return fail(CacheFailure(QStringLiteral("فشل في حفظ البيع: ") + problem->ar));
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<void> {
            RepositoryPersistenceMixin::writeCritical(QStringLiteral("sale"), [&] {
                m_store.get().transaction([&](SqlOperations& tx) { insertSale(tx, sale); });
            });
            // Sent after the transaction has returned. If the save throws, this line is skipped
            // and nobody is told of a sale that was not stored.
            StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), sale.id);
            return {};
        },
        QStringLiteral("saveSale"), kSource, QStringLiteral("فشل في حفظ البيع"));
}

Result<void> SalesRepositoryImpl::updateSale(const Sale& sale) {
    return withMessage(QStringLiteral("فشل في تحديث البيع: "), [&]() -> Result<void> {
        RepositoryPersistenceMixin::updateCritical(QStringLiteral("sale"), [&] {
            m_store.get().transaction([&](SqlOperations& tx) {
                SqlValues values = sale.toRow();
                // Depends on Sale::toRow listing the id first. With another column in front, that
                // column would silently be left out of the update.
                values.removeFirst();  // the id stays
                // Comes before the lines are written, so an unknown number cannot leave lines
                // without a sale. The exception ends the transaction and becomes the returned
                // failure.
                if (tx.update(kSales, values, QStringLiteral("id = ?"), {sale.id}) == 0)
                    throw DatabaseException(QStringLiteral("no stored sale ") + sale.id);
                insertLines(tx, sale);
            });
        });
        StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("update"), sale.id);
        return {};
    });
}

Result<void> SalesRepositoryImpl::updateProductQuantity(const QString& productId, int newStock) {
    return withMessage(QStringLiteral("فشل في تحديث الكمية: "), [&]() -> Result<void> {
        RepositoryPersistenceMixin::updateCritical(QStringLiteral("product_stock"), [&] {
            // A single UPDATE is atomic in SQLite by itself, so no explicit transaction is opened
            // here.
            writeProductQuantity(SqlOperations(m_store.get().database()), productId, newStock);
        });
        return {};
    });
}

Result<void> SalesRepositoryImpl::deleteSale(const QString& saleId) {
    return withMessage(QStringLiteral("فشل في حذف البيع: "), [&]() -> Result<void> {
        RepositoryPersistenceMixin::deleteCritical(QStringLiteral("sale"), [&] {
            // An id that is not stored deletes nothing and still counts as success.
            m_store.get().transaction([&](SqlOperations& tx) { deleteSalesWithLines(tx, {saleId}); });
        });
        return {};
    });
}

Result<void> SalesRepositoryImpl::deleteSalesByQuery(const QString& query) {
    const QString prefix = QStringLiteral("فشل في حذف الفواتير المطابقة: ");
    // A blank or wildcard-only text would match every invoice of the till.
    if (matchesNothingInParticular(query))
        return fail(CacheFailure(prefix + QStringLiteral("enter part of an invoice number, barcode or product name")));
    // LIKE reads its pattern only up to a NUL: "ab\0cd" would delete every "ab".
    if (query.contains(QChar(u'\0')))
        return fail(CacheFailure(prefix + QStringLiteral("the text holds a NUL character, which no invoice contains")));
    return withMessage(prefix, [&]() -> Result<void> {
        // Escaping makes % and _ in the text match literally: "5%" finds names containing "5%",
        // not everything with a 5. LIKE is used for number and barcode as well, so Latin case is
        // ignored there too, unlike in findSales, where those two must match in case.
        const QString pattern = QLatin1Char('%') + SqlText::escapeLike(query) + QLatin1Char('%');
        RepositoryPersistenceMixin::deleteCritical(QStringLiteral("sale"), [&] {
            m_store.get().transaction([&](SqlOperations& tx) {
                // The numbered mark ?1 lets one bound pattern serve all three comparisons. The
                // LEFT JOIN keeps sales without lines in reach of a match on their number, and
                // DISTINCT reduces several matching lines to one id.
                const SqlRows rows = tx.select(
                    QStringLiteral("SELECT DISTINCT s.id FROM sales s LEFT JOIN sale_items si ON si.sale_id = s.id "
                                   "WHERE s.id LIKE ?1 ESCAPE '\\' OR si.product_barcode LIKE ?1 ESCAPE '\\' "
                                   "OR si.product_name LIKE ?1 ESCAPE '\\'"),
                    {pattern});
                // The ids are collected before anything is deleted, since the match depends on
                // lines that the delete removes.
                QStringList ids;
                ids.reserve(rows.size());
                for (const SqlRow& row : rows) ids << row.at(0).toString();
                deleteSalesWithLines(tx, ids);
            });
        });
        return {};
    });
}

Result<void> SalesRepositoryImpl::deleteSalesInRange(const QDateTime& firstDay, const QDateTime& lastDay) {
    const QString prefix = QStringLiteral("فشل في حذف الفواتير خلال الفترة: ");
    // A missing bound would turn the range open-ended.
    if (!firstDay.date().isValid() || !lastDay.date().isValid())
        return fail(CacheFailure(prefix + QStringLiteral("both the first and the last day are needed")));
    // A range that runs backwards holds no day: refused rather than reported as done.
    if (firstDay.date() > lastDay.date())
        return fail(CacheFailure(prefix + QStringLiteral("the first day is later than the last")));
    // The times of day passed in play no part. From 1 to 3 March 2024, the bounds are
    // "2024-03-01T00:00:00.000" and "2024-03-04T00:00:00.000", the second one excluded; the same
    // day given twice covers that one day.
    return withMessage(prefix, [&]() -> Result<void> {
        // Up to the start of the next day, so a time stored with microseconds
        // in the last millisecond of the day is still inside.
        const QVariantList bounds{dayStart(firstDay.date()), dayStart(lastDay.date().addDays(1))};
        RepositoryPersistenceMixin::deleteCritical(QStringLiteral("sales_range"), [&] {
            m_store.get().transaction([&](SqlOperations& tx) {
                // Must run before the sales are deleted, because the subquery finds the lines
                // through them; in the other order it would find no ids and leave the lines
                // behind.
                tx.execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id IN "
                                          "(SELECT id FROM sales WHERE created_at >= ? AND created_at < ?)"),
                           bounds);
                tx.execute(QStringLiteral("DELETE FROM sales WHERE created_at >= ? AND created_at < ?"), bounds);
            });
        });
        return {};
    });
}

Result<void> SalesRepositoryImpl::linkSalesToSession(const QStringList& saleIds, const QString& sessionId) {
    // Nothing to stamp is a success, reached without opening a transaction.
    if (saleIds.isEmpty()) return {};
    return withMessage(QStringLiteral("فشل في ربط الفواتير بالجلسة: "), [&]() -> Result<void> {
        RepositoryPersistenceMixin::updateCritical(QStringLiteral("session_sales_link"), [&] {
            m_store.get().transaction([&](SqlOperations& tx) {
                // The values are taken by copy so that the session id can be put in front, where
                // the mark in SET comes before those of the IN list. A full slice thus binds 501
                // values. One transaction spans all slices, so a failure in a later slice also
                // undoes the earlier ones.
                forEachIdSlice(saleIds, [&](const QString& marks, QVariantList args) {
                    args.prepend(sessionId);
                    tx.execute(QStringLiteral("UPDATE sales SET shift_id = ? WHERE id IN (%1)").arg(marks), args);
                });
            });
        });
        return {};
    });
}
