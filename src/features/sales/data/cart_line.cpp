/*
 * Builds cart lines from products and turns lists of them into JSON text and back. The writer
 * walks nested values by recursion, and the reader is a recursive descent parser whose failures
 * travel up as an empty optional until decodeCartLines returns it. Both sides keep whole numbers
 * apart from doubles: the writer gives a finite double a point or an exponent, and the reader goes
 * by just that. Dates are written as text and come back as strings.
 */
#include "features/sales/data/cart_line.h"

#include "core/utils/clock.h"

#include <QLocale>

#include <cctype>
#include <cmath>

// The line is a copy of the product's values at this moment, so later changes to the product don't
// reach it. Two keys are easily mixed up: qty is the count in the cart and starts at 1, while
// quantity is the product's own.
CartLine makeCartLine(const Product& product, const QString& languageCode, const QDateTime& addedAt) {
    CartLine line;
    line.insert(CartLineKey::id, product.barcode);
    line.insert(CartLineKey::name, product.getNameForLocale(languageCode));
    line.insert(CartLineKey::price, product.price);
    line.insert(CartLineKey::qty, 1);
    line.insert(CartLineKey::quantity, product.quantity);
    line.insert(CartLineKey::wholesalePrice, product.wholesalePrice);
    line.insert(CartLineKey::date, addedAt);
    line.insert(CartLineKey::minPrice, product.minPrice);
    // Without a picture the key is still there with an invalid value, which is written as null.
    line.insert(CartLineKey::imagePath, product.imagePath ? QVariant(*product.imagePath) : QVariant());
    return line;
}

double cartLinePrice(const CartLine& line) { return line.value(CartLineKey::price).toDouble(); }
// Read as a double first, so a count held as 2 or as 2.0 both give 2; a fraction is cut off, and a
// missing key gives 0.
int cartLineQty(const CartLine& line) { return static_cast<int>(line.value(CartLineKey::qty).toDouble()); }
double cartLineMinPrice(const CartLine& line) { return line.value(CartLineKey::minPrice).toDouble(); }

namespace {

void writeString(QString& out, const QString& text) {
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
}

void writeValue(QString& out, const QVariant& value);

// JSON has no form for infinity or NaN, so they become null and don't come back as numbers.
void writeDouble(QString& out, double value) {
    if (!std::isfinite(value)) {
        out += QStringLiteral("null");
        return;
    }
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest form of 5.0 is "5", which would be read back as an integer, so it becomes
    // "5.0". A text such as "1e+20" already counts as a double by its exponent.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    out += text;
}

// QVariantMap runs in key order, so the output doesn't depend on the order in which the keys were
// inserted.
void writeMap(QString& out, const QVariantMap& map) {
    out += QLatin1Char('{');
    bool first = true;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!first) out += QLatin1Char(',');
        first = false;
        writeString(out, it.key());
        out += QLatin1Char(':');
        writeValue(out, it.value());
    }
    out += QLatin1Char('}');
}

void writeValue(QString& out, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        out += QStringLiteral("null");
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false"); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: out += QString::number(value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: writeDouble(out, value.toDouble()); return;
    case QMetaType::QDateTime: writeString(out, isoTimestamp(value.toDateTime())); return;
    case QMetaType::QVariantMap: writeMap(out, value.toMap()); return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        out += QLatin1Char('[');
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) out += QLatin1Char(',');
            writeValue(out, list.at(i));
        }
        out += QLatin1Char(']');
        return;
    }
    // Other types go through toString(), which gives an empty string for a type it can't convert.
    default: writeString(out, value.toString()); return;
    }
}

// A small reader that, unlike QJsonDocument, keeps "5.0" a double and "2" an integer.
class Reader {
public:
    explicit Reader(const QString& text) : m_text(text) {}

    // Accepts exactly one value with nothing but space around it, so "[1] x" fails. A JSON null is
    // a filled optional holding an invalid QVariant; only an empty optional means failure.
    std::optional<QVariant> document() {
        auto value = parseValue(0);
        skipSpace();
        if (!value || m_pos != m_text.size()) return std::nullopt;
        return value;
    }

private:
    // Bounds the recursion, so deeply nested text fails instead of using up the stack. The
    // outermost value has depth 0; in a cart the lines are at 1 and their values at 2.
    static constexpr int kMaxDepth = 64;

    void skipSpace() {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c != QLatin1Char(' ') && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t')) break;
            ++m_pos;
        }
    }
    // Leading space is skipped even when the character doesn't match, so a failed call can still
    // move m_pos, though only past space.
    bool consume(QChar c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // What follows the word isn't looked at: "truex" gives true here, and the caller then fails on
    // the x.
    bool literal(const QString& word) {
        if (m_text.mid(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }

    // The first character decides the kind of value. Whatever is no bracket, quote or known word
    // is tried as a number, which also turns down stray characters.
    std::optional<QVariant> parseValue(int depth) {
        if (depth > kMaxDepth) return std::nullopt;
        skipSpace();
        if (m_pos >= m_text.size()) return std::nullopt;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('{')) return parseObject(depth);
        if (c == QLatin1Char('[')) return parseArray(depth);
        if (c == QLatin1Char('"')) {
            auto text = parseString();
            return text ? std::optional<QVariant>(*text) : std::nullopt;
        }
        if (literal(QStringLiteral("true"))) return QVariant(true);
        if (literal(QStringLiteral("false"))) return QVariant(false);
        if (literal(QStringLiteral("null"))) return QVariant();
        return parseNumber();
    }

    std::optional<QVariant> parseObject(int depth) {
        ++m_pos;  // {
        QVariantMap map;
        // The empty object is settled before the loop, because the loop demands a key on each
        // round. For the same reason a comma before the closing brace fails.
        if (consume(QLatin1Char('}'))) return QVariant(map);
        do {
            skipSpace();
            if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char('"')) return std::nullopt;
            auto key = parseString();
            if (!key || !consume(QLatin1Char(':'))) return std::nullopt;
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            // When a key is repeated, the last value wins.
            map.insert(*key, *value);
        } while (consume(QLatin1Char(',')));
        if (!consume(QLatin1Char('}'))) return std::nullopt;
        return QVariant(map);
    }

    std::optional<QVariant> parseArray(int depth) {
        ++m_pos;  // [
        QVariantList list;
        if (consume(QLatin1Char(']'))) return QVariant(list);
        do {
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            list.append(*value);
        } while (consume(QLatin1Char(',')));
        if (!consume(QLatin1Char(']'))) return std::nullopt;
        return QVariant(list);
    }

    // Expects m_pos on the opening quote, which the callers have checked. Text that ends before
    // the closing quote fails.
    std::optional<QString> parseString() {
        ++m_pos;  // opening quote
        QString out;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"')) return out;
            if (c.unicode() < 0x20) return std::nullopt;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return std::nullopt;
            const QChar e = m_text.at(m_pos++);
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
                if (m_pos + 4 > m_text.size()) return std::nullopt;
                const QString hex = m_text.mid(m_pos, 4);
                for (const QChar h : hex) {
                    // The digits are checked first because toUShort would give 0 for bad ones
                    // without a sign here. Characters beyond ASCII are replaced by 0, since
                    // isxdigit is only defined for unsigned char values, and so they fail.
                    if (!std::isxdigit(static_cast<unsigned char>(h.unicode() < 0x80 ? h.unicode() : 0))) return std::nullopt;
                }
                const ushort code = hex.toUShort(nullptr, 16);
                m_pos += 4;
                // Each escape adds one UTF-16 unit; a character above U+FFFF comes from two
                // escapes in a row.
                out += QChar(code);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // "-5" becomes an integer, "5.0" and "1e3" become doubles, and "1." or "1e" fail because
    // digits must follow.
    std::optional<QVariant> parseNumber() {
        const qsizetype start = m_pos;
        bool fractional = false;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('-')) ++m_pos;
        // isDigit() also accepts the digits of other scripts, such as the Arabic-Indic ones, so
        // the loops add the limit of 0x80 to take only 0 to 9.
        const qsizetype digitsStart = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit() && m_text.at(m_pos).unicode() < 0x80) ++m_pos;
        if (m_pos == digitsStart) return std::nullopt;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
            fractional = true;
            ++m_pos;
            const qsizetype fractionStart = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit() && m_text.at(m_pos).unicode() < 0x80) ++m_pos;
            if (m_pos == fractionStart) return std::nullopt;
        }
        if (m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('e') || m_text.at(m_pos) == QLatin1Char('E'))) {
            fractional = true;
            ++m_pos;
            if (m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('+') || m_text.at(m_pos) == QLatin1Char('-')))
                ++m_pos;
            const qsizetype exponentStart = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit() && m_text.at(m_pos).unicode() < 0x80) ++m_pos;
            if (m_pos == exponentStart) return std::nullopt;
        }
        const QString number = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!fractional) {
            // A whole number too large for 64 bits falls through and is read as a double, losing
            // precision rather than failing.
            const qlonglong whole = number.toLongLong(&ok);
            if (ok) return QVariant(whole);
        }
        const double real = number.toDouble(&ok);
        if (!ok) return std::nullopt;
        return QVariant(real);
    }

    // Only a reference: the text must outlive the reader, so a temporary must not be passed in.
    const QString& m_text;
    qsizetype m_pos = 0;
};

}  // namespace

QString encodeCartLines(const QList<CartLine>& lines) {
    QString out;
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        writeMap(out, lines.at(i));
    }
    out += QLatin1Char(']');
    return out;
}

// All or nothing: one entry that is no object makes the whole result empty. "[]" is a success with
// no lines, so callers can tell an empty cart from unreadable text.
std::optional<QList<CartLine>> decodeCartLines(const QString& json) {
    Reader reader(json);
    const auto document = reader.document();
    if (!document || document->typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<CartLine> lines;
    const QVariantList list = document->toList();
    lines.reserve(list.size());
    for (const QVariant& entry : list) {
        if (entry.typeId() != QMetaType::QVariantMap) return std::nullopt;
        lines.append(entry.toMap());
    }
    return lines;
}
