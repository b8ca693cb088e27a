#include "core/services/activity_logger.h"

#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"
#include "core/utils/variant_kind.h"

#include <QMutexLocker>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

const QString kTable = QStringLiteral("activity_logs");

QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DatabaseException*>(&e)) return db->message();
    return exceptionText(e);
}

// Opening entries first, closing entries last, everything else by time.
int dayRank(ActivityType type) {
    if (type == ActivityType::sessionOpen) return 0;
    if (type == ActivityType::sessionClose) return 2;
    return 1;
}

bool present(const ActivityDetails& details, const QString& key) {
    const QVariant value = details.value(key);
    return details.contains(key) && value.isValid() && !value.isNull();
}

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

QString joinedList(const QVariant& value) {
    QStringList parts;
    for (const auto& element : value.toList()) parts << activityValueText(element);
    return parts.join(QStringLiteral("، "));
}

}  // namespace

ActivityLogger::ActivityLogger() { qRegisterMetaType<QList<ActivityLog>>(); }

ActivityLogger& ActivityLogger::instance() {
    static ActivityLogger* logger = new ActivityLogger();
    return *logger;
}

void ActivityLogger::setStore(StoreAccess store) { m_store = std::move(store); }

bool ActivityLogger::logActivity(const QString& description, const QString& sessionId, ActivityType type,
                                 const QString& userName, const std::optional<ActivityDetails>& details) {
    const std::optional<ActivityLog> entry = recordActivity(description, sessionId, type, userName, details);
    if (entry) announce(*entry);
    return entry.has_value();
}

std::optional<ActivityLog> ActivityLogger::recordActivity(const QString& description, const QString& sessionId,
                                                          ActivityType type, const QString& userName,
                                                          const std::optional<ActivityDetails>& details) {
    ActivityLog entry = newEntry(description, sessionId, type, userName, details);
    if (!store(entry)) return std::nullopt;
    return entry;
}

ActivityLog ActivityLogger::newEntry(const QString& description, const QString& sessionId, ActivityType type,
                                     const QString& userName, const std::optional<ActivityDetails>& details) const {
    ActivityLog entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.sessionId = sessionId;
    entry.timestamp = Clock::now();
    entry.type = type;
    entry.description = description;
    entry.userName = userName;
    entry.details = details;
    entry.userId = actor();
    return entry;
}

bool ActivityLogger::store(const ActivityLog& entry) {
    try {
        m_store.get().insert(kTable, entry.toMap());
    } catch (const std::exception& e) {
        // Announcing an entry that is not stored would show the staff a
        // record that vanishes on the next reload.
        FileLogger::error(QStringLiteral("Failed to persist activity log: ") + errorText(e));
        return false;
    }
    return true;
}

void ActivityLogger::announce(const ActivityLog& entry) {
    QList<ActivityLog> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        // An entry announced late still takes its place by time, newest first.
        auto at = std::find_if(m_recent.begin(), m_recent.end(),
                               [&](const ActivityLog& recent) { return recent.timestamp <= entry.timestamp; });
        m_recent.insert(at, entry);
        while (m_recent.size() > kRecentLimit) m_recent.removeLast();
        snapshot = m_recent;
    }
    emit activityStream(snapshot);
}

void ActivityLogger::loadRecentActivities() {
    QList<ActivityLog> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        try {
            const SqlRows rows =
                m_store.get().query(kTable, {.limit = kRecentLimit, .orderBy = QStringLiteral("timestamp DESC")});
            m_recent.clear();
            for (const auto& row : rows) m_recent.append(ActivityLog::fromMap(row));
            snapshot = m_recent;
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("Failed to load recent activities: ") + errorText(e));
            return;
        }
    }
    emit activityStream(snapshot);
}

QList<ActivityLog> ActivityLogger::getActivitiesForSession(const QString& sessionId) const {
    try {
        // A day's entries grow with its sales: read on a reader, off the till's connection.
        const SqlRows rows = m_store.get().read([&](const SqlOperations& ops) {
            return ops.query(kTable, {.orderBy = QStringLiteral("timestamp DESC"),
                                      .where = QStringLiteral("session_id = ?"),
                                      .whereArgs = {sessionId}});
        });
        QList<ActivityLog> entries;
        entries.reserve(rows.size());
        for (const auto& row : rows) entries.append(ActivityLog::fromMap(row));
        return entries;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load session activities: ") + errorText(e));
        return {};
    }
}

namespace {

// The entries of `rows`, in their order. A busy day is thousands of them,
// their details JSON to take apart: the rows are shared with the read
// threads that are free. The first row that does not read fails the whole,
// as reading them one by one would.
QList<ActivityLog> entriesOf(const SqlRows& rows) {
    constexpr qsizetype kPiece = 256;
    QList<ActivityLog> entries(rows.size());
    ActivityLog* const out = entries.data();  // detached once, here, not by every thread
    std::vector<std::exception_ptr> failures((rows.size() + kPiece - 1) / kPiece);
    spreadOverFreeReaders(rows.size(), kPiece, [&](qsizetype begin, qsizetype end) {
        try {
            for (qsizetype at = begin; at < end; ++at) out[at] = ActivityLog::fromMap(rows.at(at));
        } catch (...) {
            failures[static_cast<std::size_t>(begin / kPiece)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return entries;
}

// The ids of the latest `days` business days, the latest active first.
QStringList latestDays(const SqlOperations& store, int days) {
    // Days ranked by their latest entry. The distinct day ids are walked down
    // the (session_id, timestamp) index one step each, and each day's latest
    // entry is one more step: the cost follows the number of days, never the
    // number of entries.
    const SqlRows idRows = store.select(
        QStringLiteral("WITH RECURSIVE day(id) AS ("
                       "SELECT (SELECT MIN(session_id) FROM activity_logs WHERE session_id > '') "
                       "UNION ALL SELECT (SELECT MIN(session_id) FROM activity_logs WHERE session_id > day.id) "
                       "FROM day WHERE day.id IS NOT NULL) "
                       "SELECT id AS session_id, "
                       "(SELECT MAX(timestamp) FROM activity_logs WHERE session_id = day.id) AS last_activity "
                       "FROM day WHERE id IS NOT NULL ORDER BY last_activity DESC LIMIT ?"),
        {days});
    QStringList ids;
    for (const auto& row : idRows) ids << row.value(QStringLiteral("session_id")).toString();
    return ids;
}

// One day with its entries; nothing for a day without entries (an account's
// day is kept: its opening tells whose day it was).
std::optional<SessionActivityGroup> dayOf(const SqlOperations& store, const QString& id,
                                          const std::optional<QString>& onlyAccount) {
    // A cashier's own entries, found by the account that acted: two people
    // may carry the same display name.
    const SqlRows rows =
        onlyAccount
            ? store.select(QStringLiteral("SELECT * FROM activity_logs WHERE session_id = ? AND user_id = ? "
                                          "AND type IN ('sale', 'refund', 'login', 'sessionOpen', "
                                          "'sessionClose') ORDER BY timestamp ASC"),
                           {id, *onlyAccount})
            : store.select(QStringLiteral("SELECT * FROM activity_logs WHERE session_id = ? ORDER BY timestamp ASC"),
                           {id});
    if (rows.isEmpty() && !onlyAccount) return std::nullopt;
    SessionActivityGroup group;
    group.activities = entriesOf(rows);
    std::stable_sort(group.activities.begin(), group.activities.end(), [](const ActivityLog& a, const ActivityLog& b) {
        const int ra = dayRank(a.type);
        const int rb = dayRank(b.type);
        if (ra != rb) return ra < rb;
        return ra == 1 && a.timestamp < b.timestamp;
    });

    if (!group.activities.isEmpty()) {
        const ActivityLog& first = group.activities.first();
        group.openTime = first.timestamp;
        group.userName = first.userName;
    }
    // Only a stored open day is open: a deleted day keeps its entries,
    // and they must not show it as running.
    group.isOpen = false;
    try {
        const SqlRows dayRows =
            store.select(QStringLiteral("SELECT open_time, user_id, is_open FROM sessions WHERE id = ?"), {id});
        if (!dayRows.isEmpty()) {
            const SqlRow& day = dayRows.first();
            const QDateTime openTime = parseIsoTimestamp(day.value(QStringLiteral("open_time")).toString());
            if (openTime.isValid()) group.openTime = openTime;
            const QVariant user = day.value(QStringLiteral("user_id"));
            if (user.isValid() && !user.isNull()) group.userName = user.toString();
            const QVariant open = day.value(QStringLiteral("is_open"));
            group.isOpen = open.typeId() == QMetaType::LongLong && open.toLongLong() == 1;
        }
    } catch (const std::exception&) {
        // The entries still tell the day's story; keep the fallbacks.
    }
    return group;
}

}  // namespace

QList<SessionActivityGroup> ActivityLogger::getActivitiesGroupedBySession(
    int days, const std::optional<QString>& onlyAccount) const {
    if (days <= 0) return {};
    try {
        SqliteManager& store = m_store.get();
        const QStringList ids = store.read([&](const SqlOperations& ops) { return latestDays(ops, days); });
        // Each day on a reader of its own, side by side: one busy day's rows
        // take as long to step through and copy as the other four together.
        // Each sees its entries and its day's row in one snapshot; a day
        // opened or closed between them sends its entry, which reads again.
        std::vector<std::optional<SessionActivityGroup>> read(static_cast<std::size_t>(ids.size()));
        std::vector<std::exception_ptr> failures(read.size());
        spreadOverFreeReaders(ids.size(), 1, [&](qsizetype begin, qsizetype end) {
            for (qsizetype at = begin; at < end; ++at) {
                const auto slot = static_cast<std::size_t>(at);
                try {
                    read[slot] =
                        store.read([&](const SqlOperations& ops) { return dayOf(ops, ids.at(at), onlyAccount); });
                } catch (...) {
                    failures[slot] = std::current_exception();
                }
            }
        });
        for (const std::exception_ptr& failure : failures)
            if (failure) std::rethrow_exception(failure);
        QList<SessionActivityGroup> groups;
        for (std::optional<SessionActivityGroup>& group : read)
            if (group) groups.append(std::move(*group));
        std::stable_sort(groups.begin(), groups.end(),
                         [](const SessionActivityGroup& a, const SessionActivityGroup& b) {
                             if (a.isOpen != b.isOpen) return a.isOpen;
                             return a.openTime > b.openTime;
                         });
        return groups;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to get grouped activities: ") + errorText(e));
        return {};
    }
}

QString ActivityLogger::formatDetailsArabic(ActivityType type, const std::optional<ActivityDetails>& details) {
    if (!details || details->isEmpty()) return {};
    const ActivityDetails& d = *details;
    auto has = [&](const char* key) { return present(d, QLatin1String(key)); };
    auto text = [&](const char* key) { return activityValueText(d.value(QLatin1String(key))); };
    // Amounts of money read as money everywhere else does: two decimals.
    auto money = [&](const char* key) {
        const QVariant value = d.value(QLatin1String(key));
        if (VariantKind::isWhole(value) || VariantKind::isReal(value)) return QString::number(value.toDouble(), 'f', 2);
        return activityValueText(value);
    };

    QStringList parts;
    switch (type) {
        case ActivityType::sale:
        case ActivityType::refund: {
            const QVariant items = d.value(QStringLiteral("items"));
            const QVariant refunded = d.value(QStringLiteral("refundedItems"));
            if (has("items") && isList(items)) parts << QString(QStringLiteral("الأصناف: ") + joinedList(items));
            else if (has("refundedItems") && isList(refunded))
                parts << QString(QStringLiteral("الأصناف: ") + joinedList(refunded));
            if (has("total")) parts << QString(QStringLiteral("الإجمالي: \u20C1 ") + money("total"));
            break;
        }
        case ActivityType::productUpdate:
        case ActivityType::productQuantityUpdate:
            if (has("name")) parts << QString(QStringLiteral("المنتج: ") + text("name"));
            if (has("oldQty") && has("newQty"))
                parts << QString(QStringLiteral("الكمية: ") + text("oldQty") + QStringLiteral(" \u2190 ") +
                                 text("newQty"));
            if (has("oldPrice") && has("newPrice"))
                parts << QString(QStringLiteral("السعر: ") + money("oldPrice") + QStringLiteral(" \u2190 ") +
                                 money("newPrice"));
            break;
        case ActivityType::restock:
            if (has("productName")) parts << QString(QStringLiteral("المنتج: ") + text("productName"));
            if (has("addedQty")) parts << QString(QStringLiteral("الكمية المضافة: ") + text("addedQty"));
            break;
        case ActivityType::expense:
            if (has("category")) parts << QString(QStringLiteral("الفئة: ") + text("category"));
            if (has("amount")) parts << QString(QStringLiteral("المبلغ: \u20C1 ") + money("amount"));
            break;
        case ActivityType::userAdd:
        case ActivityType::userUpdate:
        case ActivityType::userDelete:
            if (has("targetUser")) parts << QString(QStringLiteral("المستخدم: ") + text("targetUser"));
            if (has("role")) parts << QString(QStringLiteral("الصلاحية: ") + text("role"));
            break;
        default:
            for (const auto& [key, value] : d) {
                if (!value.isValid() || value.isNull()) continue;
                const QString shown = activityValueText(value);
                if (shown.isEmpty()) continue;
                parts << QString(key + QStringLiteral(": ") + shown);
            }
            break;
    }
    return parts.join(QStringLiteral(" \u2022 "));
}

void ActivityLogger::setActor(const QString& userId) {
    QMutexLocker lock(&m_mutex);
    m_actor = userId;
}

QString ActivityLogger::actor() const {
    QMutexLocker lock(&m_mutex);
    return m_actor;
}

QList<ActivityLog> ActivityLogger::recentActivities() const {
    QMutexLocker lock(&m_mutex);
    return m_recent;
}

QMetaObject::Connection ActivityLogger::listen(QObject* context,
                                               std::function<void(const QList<ActivityLog>&)> handler) {
    return QObject::connect(&instance(), &ActivityLogger::activityStream, context, std::move(handler),
                            Qt::QueuedConnection);
}
