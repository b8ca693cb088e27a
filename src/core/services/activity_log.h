#pragma once

#include "core/data/sqlite/sqlite_types.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <stdexcept>

// The kind of an activity entry; stored by name, so the order only matters
// to code that counts on the indexes.
enum class ActivityType {
    sale,
    refund,
    productAdd,
    productUpdate,
    productDelete,
    productQuantityUpdate,
    restock,
    expense,
    userAdd,
    userUpdate,
    userDelete,
    login,
    logout,
    sessionOpen,
    sessionClose,
    settingsChange,
    backup,
    invoiceDelete,
    printReport,
    other,
};

inline constexpr int kActivityTypeCount = 20;

QString activityTypeName(ActivityType type);
// The kind whose name is `name`; `sale` when none is.
ActivityType activityTypeFromName(const QString& name);

// The details of an entry: key → value pairs kept in the order the writer
// gave them, because the one-line summary lists them in that order.
class ActivityDetails {
public:
    using Entry = QPair<QString, QVariant>;

    ActivityDetails() = default;
    ActivityDetails(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place, else appends.
    void insert(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry>& entries() const { return m_entries; }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    // JSON object text; reals keep their decimal point ("15.0").
    QString toJson() const;
    // Throws std::invalid_argument when the text is not one JSON object.
    static ActivityDetails fromJson(const QString& text);

    bool operator==(const ActivityDetails&) const = default;

private:
    QList<Entry> m_entries;
};

// A value written the way the summary line and the fallback text show it:
// reals always with a decimal point (15.0), whole numbers without (3),
// lists as [a, b] and maps as {k: v}.
QString activityValueText(const QVariant& value);

// One entry of the activity log; a row of `activity_logs`.
struct ActivityLog {
    QString id;
    QString sessionId;
    QDateTime timestamp;
    ActivityType type = ActivityType::sale;
    QString description;
    QString userName;
    std::optional<ActivityDetails> details;
    // The account that acted (its user name); empty on entries written
    // before it was kept.
    QString userId;

    // The eight columns of the row.
    SqlValues toMap() const;
    // Throws std::runtime_error when a required text is missing, the time
    // does not parse, or the details are not a JSON object.
    static ActivityLog fromMap(const SqlRow& row);

    bool operator==(const ActivityLog&) const = default;
};

Q_DECLARE_METATYPE(ActivityLog)
