/*
 * Converts activity entries to database rows and back, and renders detail values as display text.
 * On the way out, toMap turns the kind into its stored name and the details into JSON. On the way
 * in, fromMap checks the required columns first, then resolves the kind and parses the details,
 * which are filled member by member through insert. Both directions share one name table, so its
 * order and spelling decide how stored rows read. The display text is separate from the JSON and
 * is not parsed back here.
 */
#include "core/services/activity_log.h"

#include "core/utils/clock.h"
#include "core/utils/typed_json.h"
#include "core/utils/variant_kind.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cmath>

namespace {

// Indexed by the enum's numeric value, so the order must match the declaration: restock is 6 and
// finds the seventh name. These spellings are stored in rows; changing one makes older entries of
// that kind read back as sales.
const std::array<const char*, kActivityTypeCount> kTypeNames{
    "sale",        "refund",      "productAdd",   "productUpdate",  "productDelete", "productQuantityUpdate",
    "restock",     "expense",     "userAdd",      "userUpdate",     "userDelete",    "login",
    "logout",      "sessionOpen", "sessionClose", "settingsChange", "backup",        "invoiceDelete",
    "printReport", "other"};

using VariantKind::isNull;

constexpr TypedJson::WriteStyle kWriteStyle{TypedJson::RealForm::plainDigits, TypedJson::DateTimeForm::variantText};

// Stored details have always been read loosely; reading them strictly now
// could leave an existing entry unreadable.
TypedJson::ReadStyle readStyle() { return {TypedJson::Grammar::lenient, QVariant::fromValue(nullptr)}; }

// Non-finite numbers are spelled out here, before the shared formatter handles ordinary ones.
QString realText(double number) {
    if (std::isnan(number)) return QStringLiteral("NaN");
    if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return TypedJson::realText(number, TypedJson::RealForm::plainDigits);
}

QString requiredText(const SqlRow& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    // Checks the type instead of converting, so a number is refused while an empty string still
    // passes.
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(std::string("activity_logs.") + column + " is not text");
    return value.toString();
}

}  // namespace

QString activityTypeName(ActivityType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative value becomes a huge unsigned index, so this single upper bound covers both ends.
    return index < kTypeNames.size() ? QLatin1String(kTypeNames[index]) : QStringLiteral("other");
}

ActivityType activityTypeFromName(const QString& name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == QLatin1String(kTypeNames[i])) return static_cast<ActivityType>(i);
    return ActivityType::sale;
}

ActivityDetails::ActivityDetails(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
}

// A replaced key keeps its first position: inserting a=1, b=2, a=3 leaves a=3, b=2.
void ActivityDetails::insert(const QString& key, const QVariant& value) {
    for (auto& entry : m_entries) {
        // Every member read back passes here: the length check spares most
        // of the comparisons.
        if (entry.first.size() == key.size() && entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

bool ActivityDetails::contains(const QString& key) const {
    for (const auto& entry : m_entries)
        if (entry.first == key) return true;
    return false;
}

QVariant ActivityDetails::value(const QString& key) const {
    for (const auto& entry : m_entries)
        if (entry.first == key) return entry.second;
    // An absent key gives an invalid QVariant, the same as a key stored with one; contains tells
    // the two apart.
    return {};
}

QString ActivityDetails::toJson() const {
    QString out;
    TypedJson::appendObject(out, m_entries, kWriteStyle);
    return out;
}

ActivityDetails ActivityDetails::fromJson(const QString& text) {
    ActivityDetails details;
    details.m_entries.reserve(8);  // what a sale writes, so its members go in without regrowing
    // Going through insert rather than appending keeps keys unique even if a member is reported
    // twice.
    TypedJson::readObject(text, readStyle(),
                          [&](const QString& key, const QVariant& value) { details.insert(key, value); });
    return details;
}

// Calls itself for list elements and map values, so nesting works at any depth: a list of 3 and
// 15.0 gives [3, 15.0].
QString activityValueText(const QVariant& value) {
    if (isNull(value)) return QStringLiteral("null");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (VariantKind::isWhole(value)) return QString::number(value.toLongLong());
    if (VariantKind::isReal(value)) return realText(value.toDouble());
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const auto& element : value.toList()) parts << activityValueText(element);
        return QString(QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList parts;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so a nested map loses the writer's order: b=2, a=1
        // shows as {a: 1, b: 2}.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << QString(it.key() + QStringLiteral(": ") + activityValueText(it.value()));
        return QString(QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}'));
    }
    // Strings end up here and appear without quotes; a type with no string conversion gives empty
    // text.
    return value.toString();
}

SqlValues ActivityLog::toMap() const {
    // An empty account and absent details are written as null, which fromMap turns back into an
    // empty string and unset details. The session id is written as it is, even when empty.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("session_id"), sessionId},
            {QStringLiteral("timestamp"), isoTimestamp(timestamp)},
            {QStringLiteral("type"), activityTypeName(type)},
            {QStringLiteral("description"), description},
            {QStringLiteral("user_name"), userName},
            {QStringLiteral("user_id"), userId.isEmpty() ? QVariant() : QVariant(userId)},
            {QStringLiteral("details"), details ? QVariant(details->toJson()) : QVariant()}};
}

ActivityLog ActivityLog::fromMap(const SqlRow& row) {
    ActivityLog log;
    log.id = requiredText(row, "id");
    const QString at = requiredText(row, "timestamp");
    log.description = requiredText(row, "description");
    log.userName = requiredText(row, "user_name");
    const QVariant session = row.value(QStringLiteral("session_id"));
    log.sessionId = isNull(session) ? QString() : session.toString();
    const QVariant account = row.value(QStringLiteral("user_id"));
    log.userId = isNull(account) ? QString() : account.toString();
    log.timestamp = parseIsoTimestampAtOffset(at);
    // Stops a row with an unreadable time from becoming an entry, since an invalid date could not
    // be ordered meaningfully; the original text goes into the message.
    if (!log.timestamp.isValid())
        throw std::runtime_error("activity_logs.timestamp does not parse: " + at.toStdString());
    const QVariant type = row.value(QStringLiteral("type"));
    // A null kind gets the same fallback as an unknown name.
    log.type = isNull(type) ? ActivityType::sale : activityTypeFromName(type.toString());
    const QVariant details = row.value(QStringLiteral("details"));
    // Null leaves the details unset, which stays distinct from an empty object.
    if (!isNull(details)) log.details = ActivityDetails::fromJson(details.toString());
    return log;
}
