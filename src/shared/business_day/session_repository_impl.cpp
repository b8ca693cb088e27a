#include "shared/business_day/session_repository_impl.h"

#include "shared/business_day/sales_figures.h"

#include "core/locale/bilingual.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/utils/clock.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

const QString kSessions = QStringLiteral("sessions");

QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DatabaseException*>(&e)) return db->message();
    return exceptionText(e);
}

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

QString textOr(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? QString() : value.toString();
}

double realOr(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? 0.0 : value.toDouble();
}

int intOr(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? 0 : static_cast<int>(value.toDouble());
}

std::optional<QDateTime> timeOr(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    if (isNull(value)) return std::nullopt;
    const QDateTime parsed = parseIsoTimestamp(value.toString());
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

// Day history and reports grow with the store: they read on a reader.
SqlRows readRows(const SqliteManager& store, const QString& sql, const QVariantList& args = {}) {
    return store.read([&](const SqlOperations& ops) { return ops.select(sql, args); });
}

const QString kNoStore = QStringLiteral("The database is not open");

constexpr qsizetype kTopProducts = 15;

// A read that failed, logged under the method's name, for the caller.
Failure readFailure(const QString& method, const std::exception& e) {
    const QString error = errorText(e);
    FileLogger::error(method + QStringLiteral(" failed"), error, SessionRepositoryImpl::kLogSource);
    return CacheFailure(QStringLiteral("فشل في قراءة أيام العمل: ") + error);
}

// One product's lines of a day, added up as SQL's SUM adds them: in the
// order they are read, skipping a NULL term, NULL when every term was.
struct ProductSums {
    QByteArray id;
    double qty = 0, revenue = 0, cost = 0;
    bool hasQty = false, hasRevenue = false, hasCost = false;
};

// The day's fifteen best sellers by revenue, a refund's lines taking back
// what they returned. A product the day's refunds took back as much of as it
// sold is no best seller, nor is one no longer in the catalogue. The lines are
// added up per product here rather than grouped by the store: sorting the
// day's lines by product was most of the close of a busy day. Of equal
// revenues the greater product id comes first, as the store ranked them.
// The same walk adds the day's sold and refunded costs into `figures`: the
// store walks the day's sales and their lines in the same order as the cost
// query of SalesFigures::read, so the sums come out the same.
QList<ProductPerformanceModel> topProductsOf(const SqlOperations& db, const QVariantList& day, SalesFigures& figures) {
    QList<ProductSums> products;
    QHash<QByteArray, qsizetype> indexOf;
    db.forEach(QStringLiteral("SELECT si.product_id, direction, si.quantity, si.price, si.wholesale_price "
                              "FROM (SELECT id, 1 - 2 * is_refund AS direction FROM sales "
                              "WHERE shift_id = ? AND is_refund IN (0, 1)) s "
                              "JOIN sale_items si ON si.sale_id = s.id"),
               day, [&](const SqliteStatement& line) {
                   const QByteArrayView id = line.text(0);
                   auto found = indexOf.constFind(QByteArray::fromRawData(id.data(), id.size()));
                   if (found == indexOf.cend()) {
                       found = indexOf.insert(id.toByteArray(), products.size());
                       products.append(ProductSums{id.toByteArray()});
                   }
                   ProductSums& sums = products[*found];
                   if (line.isNull(2)) return;
                   const double direction = line.real(1);
                   const double quantity = line.real(2);
                   figures.addLineCost(direction < 0, quantity,
                                       line.isNull(4) ? std::nullopt : std::optional<double>(line.real(4)));
                   // abs() of the store keeps a negative zero, as this does.
                   const double units = quantity < 0 ? -quantity : quantity;
                   sums.qty += direction * units;
                   sums.hasQty = true;
                   if (!line.isNull(3)) {
                       sums.revenue += direction * line.real(3) * units;
                       sums.hasRevenue = true;
                   }
                   if (!line.isNull(4)) {
                       sums.cost += direction * line.real(4) * units;
                       sums.hasCost = true;
                   }
               });

    std::vector<const ProductSums*> sold;
    for (const ProductSums& sums : products)
        if (sums.hasQty && sums.qty > 0) sold.push_back(&sums);
    // A NULL revenue sorts after every number when the order is descending.
    const auto ranksBefore = [](const ProductSums* a, const ProductSums* b) {
        if (a->hasRevenue != b->hasRevenue) return a->hasRevenue;
        if (a->hasRevenue && a->revenue != b->revenue) return a->revenue > b->revenue;
        return b->id < a->id;
    };
    // Only the first few are ranked; the rest only when products gone from
    // the catalogue leave places among them.
    const auto ranked = sold.begin() + std::min<qsizetype>(qsizetype(sold.size()), 2 * kTopProducts);
    std::partial_sort(sold.begin(), ranked, sold.end(), ranksBefore);

    QList<ProductPerformanceModel> top;
    for (auto it = sold.begin(); it != sold.end() && top.size() < kTopProducts; ++it) {
        if (it == ranked) std::sort(it, sold.end(), ranksBefore);
        const ProductSums* sums = *it;
        const SqlRows rows = db.select(QStringLiteral("SELECT id, name_ar, name FROM products WHERE id = ?"),
                                       {QString::fromUtf8(sums->id)});
        if (rows.isEmpty()) continue;
        const SqlRow& row = rows.first();
        ProductPerformanceModel line;
        line.productId = textOr(row, QStringLiteral("id"));
        const QString nameAr = textOr(row, QStringLiteral("name_ar"));
        line.productName = nameAr.isEmpty() ? textOr(row, QStringLiteral("name")) : nameAr;
        line.quantitySold = static_cast<int>(sums->qty);
        line.revenue = sums->hasRevenue ? sums->revenue : 0.0;
        line.profit = line.revenue - (sums->hasCost ? sums->cost : 0.0);
        line.profitMargin = line.revenue > 0 ? line.profit / line.revenue * 100 : 0;
        top.append(line);
    }
    return top;
}

// One of the day's groups (a payment method, an hour, a cashier), added up
// as SQL's SUM adds: in the order the rows are read, skipping NULL terms.
struct GroupSums {
    double total = 0;
    // Rows counted, and the totals among them that were not NULL.
    int count = 0, terms = 0;
};

// A group's key as the store groups and orders them: NULL first, then text
// by its bytes.
struct GroupKey {
    bool null = true;
    QByteArray bytes;
    bool operator<(const GroupKey& other) const {
        if (null != other.null) return null;
        return bytes < other.bytes;
    }
};

GroupKey groupKey(const SqliteStatement& row, int column) {
    if (row.isNull(column)) return {};
    const QByteArrayView bytes = row.text(column);
    return {false, QByteArray(bytes.data(), bytes.size())};
}

// The payment methods, the hours and the cashiers of a day, from one walk
// over its sales: three grouped reads walked and sorted the day's sales
// three times, a fifth of the close of a busy day. The rows come in the
// order the grouped reads met them (the day's index, then the row), and the
// store's sorter keeps that order within a group, so each sum adds the same
// terms in the same order and comes out the same to the last bit.
void addUpSalesOf(const SqlOperations& db, const QVariantList& day, DailyReport& report) {
    enum Column { kMethod, kKind, kTotal, kSigned, kCashier, kHour };
    std::map<GroupKey, GroupSums> methods, cashiers;
    // A time the store cannot read has no hour (NULL); it sorts first.
    std::map<std::optional<qint64>, GroupSums> hours;
    db.forEach(QStringLiteral("SELECT COALESCE(s.payment_method, 'cash'), "
                              "CASE WHEN s.is_refund = 0 THEN 0 WHEN s.is_refund = 1 THEN 1 END, s.total, "
                              "CASE WHEN s.is_refund = 0 THEN s.total ELSE -abs(s.total) END, "
                              "s.cashier_name, CAST(strftime('%H', s.created_at) AS INTEGER) "
                              "FROM sales s WHERE s.shift_id = ?"),
               day, [&](const SqliteStatement& sale) {
                   // Neither a sale nor a refund: no figure counts it.
                   if (sale.isNull(kKind)) return;
                   const bool refund = sale.real(kKind) != 0;
                   GroupSums& method = methods[groupKey(sale, kMethod)];
                   if (!sale.isNull(kSigned)) method.total += sale.real(kSigned);
                   if (refund) return;
                   ++method.count;
                   const std::optional<qint64> hour =
                       sale.isNull(kHour) ? std::nullopt : std::optional<qint64>(qint64(sale.real(kHour)));
                   for (GroupSums* group : {&hours[hour], &cashiers[groupKey(sale, kCashier)]}) {
                       ++group->count;
                       if (sale.isNull(kTotal)) continue;
                       group->total += sale.real(kTotal);
                       ++group->terms;
                   }
               });
    for (const auto& [key, sums] : methods) {
        const QString name = QString::fromUtf8(key.bytes);
        report.paymentTotals.insert(name, sums.total);
        report.paymentCounts.insert(name, sums.count);
    }
    // Unreadable times land in hour 0, next to any real midnight sales.
    for (const auto& [hour, sums] : hours) report.hourlySales[hour ? int(*hour) : 0] += sums.total;
    for (const auto& [name, sums] : cashiers)
        report.cashierPerformance.append({name.null ? QStringLiteral("Unknown") : QString::fromUtf8(name.bytes),
                                          sums.count, sums.total, sums.terms ? sums.total / sums.terms : 0.0});
}

// The figures of one business day, computed from its stored sales, refunds
// and notes. `added` are the day's figures when the caller has just added
// them up in the same transaction: the sales' totals read the same rows the
// same way, so only the notes, whose scope differs, are read again. The
// costs are added up as the best sellers walk the day's lines.
std::optional<DailyReport> dailyReportOf(
    const SqlOperations& db, const QString& sessionId, const std::optional<SalesFigures>& added = std::nullopt,
    SessionRepositoryImpl::SalesList list = SessionRepositoryImpl::SalesList::listed) {
    const QVariantList day{sessionId};
    const FigureScope scope = FigureScope::businessDay(db, sessionId);
    SalesFigures figures;
    if (added) {
        figures = *added;
        figures.addNotes(db, scope);
    } else {
        figures = SalesFigures::read(db, scope, SalesFigures::LineCosts::leftOut);
    }
    if (figures.invoices == 0 && figures.grossSales == 0) return std::nullopt;

    DailyReport report;
    figures.soldCost = figures.refundedCost = 0;
    report.topProducts = topProductsOf(db, day, figures);
    figures.fill(report);

    const SqlRows dayRows = db.select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), day);
    const SqlRow dayRow = dayRows.isEmpty() ? SqlRow() : dayRows.first();
    report.date = timeOr(dayRow, QStringLiteral("open_time")).value_or(Clock::now());
    report.openTime = report.date;
    report.closeTime = timeOr(dayRow, QStringLiteral("close_time"));
    report.userName = textOr(dayRow, QStringLiteral("user_name"));
    report.closedByUserName = textOr(dayRow, QStringLiteral("closed_by_user_name"));
    report.shiftName = textOr(dayRow, QStringLiteral("shift_name"));
    report.terminalName = textOr(dayRow, QStringLiteral("terminal_name"));

    addUpSalesOf(db, day, report);

    if (list == SessionRepositoryImpl::SalesList::leftOut) return report;
    const SqlRows sales = db.select(QStringLiteral("SELECT id, created_at, total, is_refund, cashier_name "
                                                   "FROM sales WHERE shift_id = ? ORDER BY created_at ASC"),
                                    day);
    // The lines of the day's sales, for the transactions' product lists.
    QHash<QString, QList<SaleItem>> lines;
    const SqlRows items = db.select(QStringLiteral("SELECT si.sale_id AS sale_id, si.product_id AS product_id, "
                                                   "si.product_name AS product_name, si.quantity AS quantity, "
                                                   "si.price AS price, si.subtotal AS subtotal "
                                                   "FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                                                   "WHERE s.shift_id = ? ORDER BY si.rowid"),
                                    day);
    for (const auto& row : items) {
        SaleItem item;
        item.productId = textOr(row, QStringLiteral("product_id"));
        item.name = textOr(row, QStringLiteral("product_name"));
        item.quantity = intOr(row, QStringLiteral("quantity"));
        item.price = realOr(row, QStringLiteral("price"));
        item.total = realOr(row, QStringLiteral("subtotal"));
        lines[textOr(row, QStringLiteral("sale_id"))].append(std::move(item));
    }
    report.transactions.reserve(sales.size());
    for (const auto& row : sales) {
        Sale sale;
        sale.id = textOr(row, QStringLiteral("id"));
        sale.total = realOr(row, QStringLiteral("total"));
        sale.date = parseIsoTimestamp(textOr(row, QStringLiteral("created_at")));
        const QVariant cashier = row.value(QStringLiteral("cashier_name"));
        if (!isNull(cashier)) sale.cashierName = cashier.toString();
        sale.invoiceTypeIndex = intOr(row, QStringLiteral("is_refund")) == 1 ? 1 : 0;
        sale.sessionId = sessionId;
        sale.saleItems = lines.take(sale.id);
        report.transactions.append(std::move(sale));
    }
    return report;
}

}  // namespace

std::optional<Session> SessionRepositoryImpl::getCurrentSession() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

void SessionRepositoryImpl::setCache(std::optional<Session> session) {
    std::lock_guard lock(m_mutex);
    m_current = std::move(session);
}

Result<Session> SessionRepositoryImpl::openSession(const QString& openerUsername, const QString& openerName,
                                                   const QString& shiftName) {
    const QDateTime now = Clock::now();
    Session session;
    session.id = QString::number(now.toMSecsSinceEpoch());
    session.openTime = now;
    session.userId = openerUsername;
    session.userName = openerName;
    session.isOpen = true;
    session.shiftName = shiftName;

    try {
        // One transaction: a day that cannot be stored leaves the previous
        // open day open instead of leaving the store with none.
        m_store.get().transaction([&](SqlOperations& tx) {
            try {
                tx.execute(QStringLiteral("UPDATE sessions SET is_open = 0, close_time = ? WHERE is_open = 1"),
                           {isoTimestamp(now)});
            } catch (const DatabaseException&) {
                // A stale open row does no harm: the newest open row is the open day.
            }
            // Abort rather than replace: a clashing id must not overwrite a stored day.
            tx.insert(kSessions,
                      {{QStringLiteral("id"), session.id},
                       {QStringLiteral("open_time"), isoTimestamp(session.openTime)},
                       {QStringLiteral("user_id"), session.userId},
                       {QStringLiteral("user_name"), session.userName},
                       {QStringLiteral("opening_balance"), 0.0},
                       {QStringLiteral("closing_balance"), 0.0},
                       {QStringLiteral("is_open"), 1},
                       {QStringLiteral("shift_name"), session.shiftName}},
                      ConflictAlgorithm::Abort);
        });
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        FileLogger::error(QStringLiteral("openSession DB write failed"), error, kLogSource);
        return fail(CacheFailure(QStringLiteral("فشل في فتح يوم عمل جديد: ") + error));
    }
    setCache(session);
    return session;
}

Result<std::optional<Session>> SessionRepositoryImpl::loadCurrentSession() {
    if (!m_store.available()) {
        setCache(std::nullopt);
        return fail(CacheFailure(kNoStore));
    }
    try {
        const SqlRows rows = m_store.get().database().select(
            QStringLiteral("SELECT * FROM sessions WHERE is_open = 1 ORDER BY open_time DESC LIMIT 1"));
        if (rows.isEmpty()) {
            setCache(std::nullopt);
            return std::optional<Session>();
        }
        const Session session = _rowToSession(rows.first());
        setCache(session);
        FileLogger::info(QStringLiteral("Resumed session ") + session.id, kLogSource);
        return std::optional<Session>(session);
    } catch (const std::exception& e) {
        setCache(std::nullopt);
        return fail(readFailure(QStringLiteral("loadCurrentSession"), e));
    }
}

Result<void> SessionRepositoryImpl::setOpeningBalance(const QString& sessionId, double amount) {
    try {
        m_store.get().database().execute(QStringLiteral("UPDATE sessions SET opening_balance = ? WHERE id = ?"),
                                         {amount, sessionId});
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        FileLogger::error(QStringLiteral("setOpeningBalance failed"), error, kLogSource);
        return fail(CacheFailure(QStringLiteral("فشل في حفظ رصيد الافتتاح: ") + error));
    }
    std::lock_guard lock(m_mutex);
    if (m_current && m_current->id == sessionId) m_current->openingBalance = amount;
    return {};
}

Result<DailyReport> SessionRepositoryImpl::closeSessionWithReport(const QString& closingUsername,
                                                                  const QString& closingDisplayName,
                                                                  const CloseStep& step, SalesList list) {
    const std::optional<Session> current = getCurrentSession();
    const QDateTime closeTime = Clock::now();
    // With nothing cached the id names no row and the update changes nothing.
    const QString id = current ? current->id : QString::number(closeTime.toMSecsSinceEpoch());

    DailyReport report;
    try {
        report = m_store.get().transaction([&](SqlOperations& tx) {
            const ClosingFigures figures = step(tx, id, closeTime);
            tx.execute(QStringLiteral("UPDATE sessions SET is_open = 0, close_time = ?, closing_balance = ?, "
                                      "closed_by_user_name = ?, closed_by_user_id = ? WHERE id = ?"),
                       {isoTimestamp(closeTime), figures.netSales, closingDisplayName, closingUsername, id});
            // Read before the commit: a report that cannot be read keeps the day open.
            if (auto read = dailyReportOf(tx, id, figures.day, list)) return std::move(*read);
            DailyReport nothingSold;
            nothingSold.date = closeTime;
            nothingSold.grossSales = figures.grossSales;
            nothingSold.totalInvoices = figures.invoiceCount;
            nothingSold.totalRefunds = figures.refundsTotal;
            nothingSold.netSales = figures.netSales;
            nothingSold.closedByUserName = closingDisplayName;
            nothingSold.userName = closingDisplayName;
            return nothingSold;
        });
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        FileLogger::error(QStringLiteral("closeSessionWithReport failed"), error, kLogSource);
        return fail(CacheFailure(QStringLiteral("فشل في إغلاق اليوم: ") + error));
    }

    {
        std::lock_guard lock(m_mutex);
        if (!m_current || m_current->id == id) m_current.reset();
    }
    return report;
}

Result<DailyReport> SessionRepositoryImpl::closeSessionWithReport(const QString& closingUsername,
                                                                  const QString& closingDisplayName, int invoiceCount,
                                                                  double netSales, double refundsTotal,
                                                                  double grossSales) {
    const ClosingFigures given{invoiceCount, netSales, refundsTotal, grossSales, std::nullopt};
    return closeSessionWithReport(
        closingUsername, closingDisplayName, [&](SqlOperations&, const QString&, const QDateTime&) { return given; },
        SalesList::listed);
}

Result<QList<Session>> SessionRepositoryImpl::getClosedSessions() const {
    try {
        const SqlRows rows =
            readRows(m_store.get(), QStringLiteral("SELECT * FROM sessions WHERE is_open = 0 ORDER BY open_time DESC"));
        QList<Session> sessions;
        sessions.reserve(rows.size());
        for (const auto& row : rows) sessions.append(_rowToSession(row));
        return sessions;
    } catch (const std::exception& e) {
        return fail(readFailure(QStringLiteral("getClosedSessions"), e));
    }
}

Result<QList<Session>> SessionRepositoryImpl::getSessionsInRange(const QDateTime& start, const QDateTime& end) const {
    try {
        const SqlRows rows =
            readRows(m_store.get(),
                     QStringLiteral("SELECT * FROM sessions WHERE open_time BETWEEN ? AND ? ORDER BY open_time DESC"),
                     {isoTimestamp(start), isoTimestamp(end)});
        QList<Session> sessions;
        sessions.reserve(rows.size());
        for (const auto& row : rows) sessions.append(_rowToSession(row));
        return sessions;
    } catch (const std::exception& e) {
        return fail(readFailure(QStringLiteral("getSessionsInRange"), e));
    }
}

Result<int> SessionRepositoryImpl::getSessionsCount() const {
    try {
        // Asked from worker threads (the home page's counter): a reader of its own.
        const SqlRows rows = m_store.get().read([](const SqlOperations& store) {
            return store.select(QStringLiteral("SELECT COUNT(*) AS cnt FROM sessions WHERE is_open = 0"));
        });
        return rows.isEmpty() ? 0 : intOr(rows.first(), QStringLiteral("cnt"));
    } catch (const std::exception& e) {
        return fail(readFailure(QStringLiteral("getSessionsCount"), e));
    }
}

Result<void> SessionRepositoryImpl::deleteSession(const Session& session, Permissions::Role actingRole) {
    if (!Permissions::canDeleteDay(actingRole))
        return fail(Failure(Bilingual::pick("فقط المدير يمكنه حذف الأيام.", "Only the manager can delete days.")));
    bool refusedOpen = false;
    try {
        m_store.get().transaction([&](SqlOperations& tx) {
            // The stored flag decides, not the caller's copy: the day may have
            // been opened again since the list was read.
            if (tx.scalar(QStringLiteral("SELECT is_open FROM sessions WHERE id = ?"), {session.id}).toInt() == 1) {
                refusedOpen = true;
                return;
            }
            tx.execute(QStringLiteral("UPDATE sales SET shift_id = NULL, session_id = NULL WHERE shift_id = ?"),
                       {session.id});
            tx.execute(QStringLiteral("UPDATE debit_credit_notes SET shift_id = NULL WHERE shift_id = ?"),
                       {session.id});
            tx.execute(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {session.id});
        });
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        FileLogger::error(QStringLiteral("deleteSession failed"), error, kLogSource);
        return fail(CacheFailure(QStringLiteral("فشل في حذف اليوم: ") + error));
    }
    if (refusedOpen)
        return fail(Failure(
            Bilingual::pick("لا يمكن حذف اليوم الحالي وهو مفتوح.", "Cannot delete the current day while it is open.")));
    std::lock_guard lock(m_mutex);
    if (m_current && m_current->id == session.id) m_current.reset();
    return {};
}

Result<std::optional<DailyReport>> SessionRepositoryImpl::generateDailyReport(const QString& sessionId) const {
    try {
        // Its queries run on a reader: one snapshot, and the till is never held up.
        return m_store.get().read([&](const SqlOperations& ops) { return dailyReportOf(ops, sessionId); });
    } catch (const std::exception& e) {
        return fail(readFailure(QStringLiteral("generateDailyReport"), e));
    }
}

Result<QMap<QString, QVariantMap>> SessionRepositoryImpl::getPaymentBreakdown(const QString& sessionId) const {
    if (!m_store.available()) return fail(CacheFailure(kNoStore));
    try {
        const QMap<QString, MethodFigures> methods = m_store.get().read([&](const SqlOperations& ops) {
            return SalesFigures::byPaymentMethod(ops, FigureScope::businessDay(ops, sessionId));
        });
        // A day without sales has no breakdown, also when it refunded.
        QMap<QString, QVariantMap> breakdown;
        int sales = 0;
        for (const MethodFigures& method : methods) sales += method.count;
        if (sales == 0) return breakdown;
        for (auto it = methods.cbegin(); it != methods.cend(); ++it) {
            breakdown.insert(it.key(), QVariantMap{{QStringLiteral("total"), it->total},
                                                   {QStringLiteral("count"), it->count},
                                                   {QStringLiteral("discounts"), it->discounts}});
        }
        return breakdown;
    } catch (const std::exception& e) {
        return fail(readFailure(QStringLiteral("getPaymentBreakdown"), e));
    }
}

Session SessionRepositoryImpl::_rowToSession(const SqlRow& row) {
    const QVariant id = row.value(QStringLiteral("id"));
    if (id.typeId() != QMetaType::QString) throw std::runtime_error("sessions.id is not text");
    Session session;
    session.id = id.toString();
    session.openTime = timeOr(row, QStringLiteral("open_time")).value_or(Clock::now());
    session.closeTime = timeOr(row, QStringLiteral("close_time"));
    session.userId = textOr(row, QStringLiteral("user_id"));
    session.userName = textOr(row, QStringLiteral("user_name"));
    session.openingBalance = realOr(row, QStringLiteral("opening_balance"));
    session.closingBalance = realOr(row, QStringLiteral("closing_balance"));
    const QVariant open = row.value(QStringLiteral("is_open"));
    session.isOpen = open.typeId() == QMetaType::LongLong && open.toLongLong() == 1;
    const QVariant reportId = row.value(QStringLiteral("daily_report_id"));
    if (!isNull(reportId)) session.dailyReportId = reportId.toString();
    session.shiftName = textOr(row, QStringLiteral("shift_name"));
    session.closedByUserName = textOr(row, QStringLiteral("closed_by_user_name"));
    session.closedByUserId = textOr(row, QStringLiteral("closed_by_user_id"));
    session.terminalName = textOr(row, QStringLiteral("terminal_name"));
    session.notes = textOr(row, QStringLiteral("notes"));
    return session;
}
