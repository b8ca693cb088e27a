#include "core/services/activity_log.h"

#include "core/utils/clock.h"

#include <QLocale>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cmath>

namespace {

const std::array<const char*, kActivityTypeCount> kTypeNames{
    "sale",        "refund",   "productAdd", "productUpdate",  "productDelete", "productQuantityUpdate", "restock",
    "expense",     "userAdd",  "userUpdate", "userDelete",     "login",         "logout",                "sessionOpen",
    "sessionClose", "settingsChange", "backup", "invoiceDelete", "printReport", "other"};

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool isReal(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isWhole(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString realText(double number) {
    if (std::isnan(number)) return QStringLiteral("NaN");
    if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Shortest form that reads back to the same number; exponent only for
    // magnitudes where plain digits stop being readable.
    const double magnitude = std::fabs(number);
    const bool exponent = magnitude != 0 && (magnitude >= 1e21 || magnitude < 1e-6);
    QString text = QString::number(number, exponent ? 'g' : 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

// ---- JSON with ordered keys and with reals told apart from whole numbers ----

QString jsonString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsonValue(const QVariant& value);

template <class Pairs>
QString jsonObject(const Pairs& pairs) {
    QStringList parts;
    for (const auto& [key, value] : pairs) parts << QString(jsonString(key) + QLatin1Char(':') + jsonValue(value));
    return QString(QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}'));
}

QString jsonValue(const QVariant& value) {
    if (isNull(value)) return QStringLiteral("null");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isWhole(value)) return QString::number(value.toLongLong());
    if (isReal(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? realText(number) : QStringLiteral("null");
    }
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const auto& element : value.toList()) parts << jsonValue(element);
        return QString(QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QList<QPair<QString, QVariant>> pairs;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) pairs.append({it.key(), it.value()});
        return jsonObject(pairs);
    }
    return jsonString(value.toString());
}

class JsonReader {
public:
    explicit JsonReader(const QString& text) : m_text(text) {}

    ActivityDetails readTopObject() {
        skipSpace();
        if (peek() != QLatin1Char('{')) fail("a JSON object was expected");
        ActivityDetails details;
        readObjectInto([&](const QString& key, const QVariant& value) { details.insert(key, value); });
        skipSpace();
        if (m_pos != m_text.size()) fail("unexpected text after the JSON object");
        return details;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::invalid_argument(std::string(what) + " at offset " + std::to_string(m_pos));
    }
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    QChar next() {
        if (m_pos >= m_text.size()) fail("unexpected end of JSON text");
        return m_text.at(m_pos++);
    }
    void expect(QChar c) {
        if (next() != c) fail("malformed JSON");
    }
    void skipSpace() {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c != QLatin1Char(' ') && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
                break;
            ++m_pos;
        }
    }

    template <class Sink>
    void readObjectInto(Sink&& sink) {
        expect(QLatin1Char('{'));
        skipSpace();
        if (peek() == QLatin1Char('}')) {
            ++m_pos;
            return;
        }
        for (;;) {
            skipSpace();
            const QString key = readString();
            skipSpace();
            expect(QLatin1Char(':'));
            sink(key, readValue());
            skipSpace();
            const QChar c = next();
            if (c == QLatin1Char('}')) return;
            if (c != QLatin1Char(',')) fail("malformed JSON object");
        }
    }

    QVariant readValue() {
        skipSpace();
        const QChar c = peek();
        if (c == QLatin1Char('{')) {
            QVariantMap map;
            readObjectInto([&](const QString& key, const QVariant& value) { map.insert(key, value); });
            return map;
        }
        if (c == QLatin1Char('[')) {
            ++m_pos;
            QVariantList list;
            skipSpace();
            if (peek() == QLatin1Char(']')) {
                ++m_pos;
                return list;
            }
            for (;;) {
                list << readValue();
                skipSpace();
                const QChar d = next();
                if (d == QLatin1Char(']')) return list;
                if (d != QLatin1Char(',')) fail("malformed JSON array");
            }
        }
        if (c == QLatin1Char('"')) return readString();
        if (readWord(QStringLiteral("true"))) return true;
        if (readWord(QStringLiteral("false"))) return false;
        if (readWord(QStringLiteral("null"))) return QVariant::fromValue(nullptr);
        return readNumber();
    }

    bool readWord(const QString& word) {
        if (QStringView(m_text).mid(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }

    QVariant readNumber() {
        const qsizetype start = m_pos;
        bool real = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')) real = true;
            else if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+')) break;
            ++m_pos;
        }
        const QString token = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!real) {
            const qlonglong whole = token.toLongLong(&ok);
            if (ok) return whole;
        }
        const double number = token.toDouble(&ok);
        if (!ok) fail("malformed JSON value");
        return number;
    }

    QString readString() {
        expect(QLatin1Char('"'));
        QString out;
        for (;;) {
            const QChar c = next();
            if (c == QLatin1Char('"')) return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            const QChar e = next();
            switch (e.unicode()) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                bool ok = false;
                const ushort unit = m_text.mid(m_pos, 4).toUShort(&ok, 16);
                if (!ok || m_pos + 4 > m_text.size()) fail("malformed \\u escape");
                m_pos += 4;
                out += QChar(unit);  // surrogate pairs arrive as two escapes and join up in UTF-16
                break;
            }
            default: fail("malformed escape");
            }
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

QString requiredText(const SqlRow& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(std::string("activity_logs.") + column + " is not text");
    return value.toString();
}

}  // namespace

QString activityTypeName(ActivityType type) {
    const auto index = static_cast<std::size_t>(type);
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

void ActivityDetails::insert(const QString& key, const QVariant& value) {
    for (auto& entry : m_entries) {
        if (entry.first == key) {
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
    return {};
}

QString ActivityDetails::toJson() const { return jsonObject(m_entries); }

ActivityDetails ActivityDetails::fromJson(const QString& text) { return JsonReader(text).readTopObject(); }

QString activityValueText(const QVariant& value) {
    if (isNull(value)) return QStringLiteral("null");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isWhole(value)) return QString::number(value.toLongLong());
    if (isReal(value)) return realText(value.toDouble());
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const auto& element : value.toList()) parts << activityValueText(element);
        return QString(QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << QString(it.key() + QStringLiteral(": ") + activityValueText(it.value()));
        return QString(QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}'));
    }
    return value.toString();
}

SqlValues ActivityLog::toMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("session_id"), sessionId},
            {QStringLiteral("timestamp"), isoTimestamp(timestamp)},
            {QStringLiteral("type"), activityTypeName(type)},
            {QStringLiteral("description"), description},
            {QStringLiteral("user_name"), userName},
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
    log.timestamp = parseIsoTimestamp(at);
    if (!log.timestamp.isValid()) throw std::runtime_error("activity_logs.timestamp does not parse: " + at.toStdString());
    const QVariant type = row.value(QStringLiteral("type"));
    log.type = isNull(type) ? ActivityType::sale : activityTypeFromName(type.toString());
    const QVariant details = row.value(QStringLiteral("details"));
    if (!isNull(details)) log.details = ActivityDetails::fromJson(details.toString());
    return log;
}
