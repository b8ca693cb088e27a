/*
 * Turns QVariant trees into JSON text and back, keeping whole and real numbers apart on the way.
 * Writing appends to one string: appendValue picks the form by type and recurses for maps and
 * lists. Reading is a recursive descent that moves one position forward through the text;
 * readValue looks at the next character and hands over to the reader for an object, array, string,
 * word or number. Malformed text ends in std::invalid_argument with the offset, not in a partial
 * return value.
 */
#include "core/utils/typed_json.h"

#include "core/utils/clock.h"
#include "core/utils/variant_kind.h"

#include <QLocale>
#include <QStringView>

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace TypedJson {

// The result has a point or an exponent, so a real 5 is written "5.0" and is read back as a
// double, not as an integer. The number must be finite; appendValue checks that before it calls.
QString realText(double number, RealForm form) {
    bool exponent = true;
    if (form == RealForm::plainDigits) {
        // Plain digits until they stop being readable.
        const double magnitude = std::fabs(number);
        // 1e21 gets an exponent, while 0.000001 is still written out. Zero is tested apart because
        // it would otherwise fall under the lower limit.
        exponent = magnitude != 0 && (magnitude >= 1e21 || magnitude < 1e-6);
    }
    QString text = QString::number(number, exponent ? 'g' : 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

void appendString(QString& out, const QString& text) {
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\b':
                out += QStringLiteral("\\b");
                break;
            case '\f':
                out += QStringLiteral("\\f");
                break;
            default:
                if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else out += c;
        }
    }
    out += QLatin1Char('"');
}

namespace {

template <class Members>
void appendMembers(QString& out, const Members& members, const WriteStyle& style) {
    out += QLatin1Char('{');
    bool first = true;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (!first) out += QLatin1Char(',');
        first = false;
        // The map's iterator offers key() and value(), the list's points to a pair. A map is
        // written in key order; a list keeps its own order and any repeated keys.
        if constexpr (std::is_same_v<Members, QVariantMap>) {
            appendString(out, it.key());
            out += QLatin1Char(':');
            appendValue(out, it.value(), style);
        } else {
            appendString(out, it->first);
            out += QLatin1Char(':');
            appendValue(out, it->second, style);
        }
    }
    out += QLatin1Char('}');
}

}  // namespace

void appendObject(QString& out, const QList<QPair<QString, QVariant>>& members, const WriteStyle& style) {
    appendMembers(out, members, style);
}

void appendObject(QString& out, const QVariantMap& members, const WriteStyle& style) {
    appendMembers(out, members, style);
}

void appendValue(QString& out, const QVariant& value, const WriteStyle& style) {
    if (VariantKind::isNull(value)) {
        out += QStringLiteral("null");
    } else if (value.typeId() == QMetaType::Bool) {
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (VariantKind::isWhole(value)) {
        out += QString::number(value.toLongLong());
    } else if (VariantKind::isReal(value)) {
        const double number = value.toDouble();
        // JSON has no form for infinity or NaN, so they are written as null and the number is lost
        // to whoever reads the text.
        out += std::isfinite(number) ? realText(number, style.reals) : QStringLiteral("null");
    } else if (value.typeId() == QMetaType::QDateTime && style.dateTimes == DateTimeForm::storedStamp) {
        appendString(out, isoTimestamp(value.toDateTime()));
    } else if (value.typeId() == QMetaType::QVariantMap) {
        appendObject(out, value.toMap(), style);
    } else if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        out += QLatin1Char('[');
        // toList also turns a QStringList into variants, so one loop serves both list types.
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) out += QLatin1Char(',');
            appendValue(out, list.at(i), style);
        }
        out += QLatin1Char(']');
    } else {
        // Strings end here, and so do date-times when the style does not ask for the stored stamp.
        // A type that Qt cannot turn into text is written as an empty string.
        appendString(out, value.toString());
    }
}

namespace {

// One pass over one text. The text is held by reference and must outlive the reader, and m_pos
// only moves forward, so a second text needs a second reader.
class Reader {
public:
    Reader(const QString& text, const ReadStyle& style)
        : m_text(text), m_strict(style.grammar == Grammar::strict), m_null(style.null) {}

    // Empty text is refused too: readValue finds no value to start and fails in the number reader.
    QVariant document() {
        QVariant value = readValue(0);
        skipSpace();
        if (m_pos != m_text.size()) fail("unexpected text after the JSON value");
        return value;
    }

    // Hands each top-level member to the sink as soon as it is read, without building a map, so
    // the sink sees the order of the text and any repeated keys.
    template <class Sink>
    void topObject(Sink&& sink) {
        skipSpace();
        if (peek() != QLatin1Char('{')) fail("a JSON object was expected");
        readObjectInto(0, sink);
        skipSpace();
        if (m_pos != m_text.size()) fail("unexpected text after the JSON object");
    }

private:
    // The outermost value has depth 0. In strict reading, 64 arrays around a number put the number
    // at depth 64, which passes; one more array puts it at 65, which fails before the recursion
    // goes deeper.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void fail(const char* what) const {
        // The offset counts UTF-16 units. next() has already stepped over the character it
        // returned, so a failure in expect() reports the place just after the wrong character.
        throw std::invalid_argument(std::string(what) + " at offset " + std::to_string(m_pos));
    }
    // At the end of the text this gives a null character, which matches none of the tokens looked
    // for, so callers need no bounds check of their own.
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

    // `depth` is that of the object itself; its members sit one deeper.
    template <class Sink>
    void readObjectInto(int depth, Sink&& sink) {
        expect(QLatin1Char('{'));
        skipSpace();
        if (peek() == QLatin1Char('}')) {
            ++m_pos;
            return;
        }
        // A comma must be followed by another member: in {"a":1,} the closing brace meets
        // readString, which expects a quote and fails.
        for (;;) {
            skipSpace();
            const QString key = readString();
            skipSpace();
            expect(QLatin1Char(':'));
            sink(key, readValue(depth + 1));
            skipSpace();
            const QChar c = next();
            if (c == QLatin1Char('}')) return;
            if (c != QLatin1Char(',')) fail("malformed JSON object");
        }
    }

    QVariant readValue(int depth) {
        if (m_strict && depth > kMaxDepth) fail("JSON nested too deeply");
        skipSpace();
        const QChar c = peek();
        if (c == QLatin1Char('{')) {
            QVariantMap map;
            // insert overwrites, so the last of several equal keys wins, unlike in topObject,
            // where the sink gets them all.
            readObjectInto(depth, [&](const QString& key, const QVariant& value) { map.insert(key, value); });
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
                // As with objects, a comma before the closing bracket is refused, here because the
                // bracket is no value.
                list << readValue(depth + 1);
                skipSpace();
                const QChar d = next();
                if (d == QLatin1Char(']')) return list;
                if (d != QLatin1Char(',')) fail("malformed JSON array");
            }
        }
        if (c == QLatin1Char('"')) return readString();
        // Only the beginning is compared. Of "truex" the word is taken and the "x" is left for the
        // caller, which accepts only a separator, a closing bracket or the end there.
        if (readWord(QStringLiteral("true"))) return true;
        if (readWord(QStringLiteral("false"))) return false;
        if (readWord(QStringLiteral("null"))) return m_null;
        // Whatever is left is treated as a number, so a stray character also ends in "malformed
        // JSON value".
        return m_strict ? readStrictNumber() : readLenientNumber();
    }

    bool readWord(const QString& word) {
        // mid stops at the end of the text, so a cut-off "tru" simply compares unequal.
        if (QStringView(m_text).mid(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }

    static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    // Returns how many digits were passed; zero tells the strict reader that a required part is
    // missing.
    qsizetype skipAsciiDigits() {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos))) ++m_pos;
        return m_pos - start;
    }

    // Digits are required before the point, after it and in the exponent, so ".5", "1." and "1e+"
    // fail. A point or an exponent makes the number real, even when its value is whole.
    QVariant readStrictNumber() {
        const qsizetype start = m_pos;
        bool real = false;
        if (peek() == QLatin1Char('-')) ++m_pos;
        if (skipAsciiDigits() == 0) fail("malformed JSON value");
        if (peek() == QLatin1Char('.')) {
            real = true;
            ++m_pos;
            if (skipAsciiDigits() == 0) fail("malformed JSON value");
        }
        if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
            real = true;
            ++m_pos;
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-')) ++m_pos;
            if (skipAsciiDigits() == 0) fail("malformed JSON value");
        }
        return convertNumber(QStringView(m_text).mid(start, m_pos - start), real);
    }

    // Collects a run of digits, signs, points and exponent letters without checking their order.
    // "1-2" is taken as one token and refused only by the conversion.
    QVariant readLenientNumber() {
        const qsizetype start = m_pos;
        bool real = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')) real = true;
            else if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+')) break;
            ++m_pos;
        }
        return convertNumber(QStringView(m_text).mid(start, m_pos - start), real);
    }

    // Tries the quick way, then a 64-bit integer, then a double. 9223372036854775808 is one too
    // large for the integer, so it comes back as a double even without a point.
    QVariant convertNumber(QStringView token, bool real) const {
        if (const std::optional<QVariant> quick = plainNumber(token, real)) return *quick;
        bool ok = false;
        if (!real) {
            const qlonglong whole = token.toLongLong(&ok);
            if (ok) return whole;
        }
        const double number = token.toDouble(&ok);
        if (!ok) fail("malformed JSON value");
        return number;
    }

    // Stored entries hold their totals as short plain decimals ("50.75"), read
    // by the thousand; the locale-aware conversion costs thousands of
    // instructions each. Up to 15 digits the mantissa and the power of ten are
    // both exact doubles, so one division rounds as the full conversion does.
    // Anything else (exponents, signs past the first, other digits) takes the
    // full conversion.
    static std::optional<QVariant> plainNumber(QStringView token, bool real) {
        constexpr int kMaxDigits = 15;
        static constexpr std::array<double, kMaxDigits + 1> kTens{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = !token.isEmpty() && token.front() == QLatin1Char('-');
        qsizetype at = negative ? 1 : 0;
        qint64 mantissa = 0;
        int digits = 0;
        int fraction = -1;  // digits after the point; -1 before one is seen
        for (; at < token.size(); ++at) {
            const char16_t unit = token.at(at).unicode();
            if (unit >= u'0' && unit <= u'9') {
                // Leading zeros count as digits as well, which can only send a number to the full
                // conversion sooner.
                if (++digits > kMaxDigits) return std::nullopt;
                mantissa = mantissa * 10 + (unit - u'0');
                if (fraction >= 0) ++fraction;
            } else if (unit == u'.' && real && fraction < 0 && digits > 0) {
                fraction = 0;
            } else {
                return std::nullopt;
            }
        }
        if (digits == 0) return std::nullopt;
        // An integer has no negative zero, so "-0" gives 0, while "-0.0" goes on to the division
        // below and keeps its sign.
        if (!real) return QVariant(negative ? -mantissa : mantissa);
        if (fraction <= 0) return std::nullopt;
        // "50.75" arrives as mantissa 5075 with fraction 2, and 5075 / 100 gives 50.75. The digit
        // limit keeps fraction within the table.
        const double magnitude = static_cast<double>(mantissa) / kTens[static_cast<std::size_t>(fraction)];
        return QVariant(negative ? -magnitude : magnitude);
    }

    static bool isHex(QStringView text) {
        // The range test has to come before the cast, which would cut U+0141 down to 0x41 and take
        // it for the letter A.
        for (const QChar h : text)
            if (h.unicode() >= 0x80 || !std::isxdigit(static_cast<unsigned char>(h.unicode()))) return false;
        return true;
    }

    QString readString() {
        expect(QLatin1Char('"'));
        QString out;
        for (;;) {
            // Text between escapes goes in as one piece: stored entries are
            // read by the thousand, and most of their strings have no escape.
            const qsizetype start = m_pos;
            while (m_pos < m_text.size()) {
                const char16_t unit = m_text.at(m_pos).unicode();
                // Strict reading stops at a raw control character so that it can be refused below;
                // lenient reading keeps it, a line break for example, as part of the string.
                if (unit == u'"' || unit == u'\\' || (m_strict && unit < 0x20)) break;
                ++m_pos;
            }
            if (m_pos > start) {
                const QStringView run = QStringView(m_text).mid(start, m_pos - start);
                if (out.isEmpty()) out = run.toString();
                else out += run;
            }
            // A string that is never closed fails here, because next() throws at the end of the
            // text.
            const QChar c = next();
            if (c == QLatin1Char('"')) return out;
            if (m_strict && c.unicode() < 0x20) fail("raw control character in a JSON string");
            // Only a backslash can have led here, so the next character names the escape.
            const QChar e = next();
            switch (e.unicode()) {
                case '"':
                    out += QLatin1Char('"');
                    break;
                case '\\':
                    out += QLatin1Char('\\');
                    break;
                case '/':
                    out += QLatin1Char('/');
                    break;
                case 'b':
                    out += QLatin1Char('\b');
                    break;
                case 'f':
                    out += QLatin1Char('\f');
                    break;
                case 'n':
                    out += QLatin1Char('\n');
                    break;
                case 'r':
                    out += QLatin1Char('\r');
                    break;
                case 't':
                    out += QLatin1Char('\t');
                    break;
                case 'u': {
                    const QString hex = m_text.mid(m_pos, 4);
                    bool ok = false;
                    const ushort unit = hex.toUShort(&ok, 16);
                    // Near the end of the text mid returns fewer than four characters, and "41"
                    // alone would convert; the length test refuses it. Strict reading checks each
                    // digit as well, since toUShort also accepts a prefixed form such as "0x1f".
                    if (!ok || m_pos + 4 > m_text.size() || (m_strict && !isHex(hex))) fail("malformed \\u escape");
                    m_pos += 4;
                    out += QChar(unit);  // surrogate pairs arrive as two escapes and join up in UTF-16
                    break;
                }
                default:
                    fail("malformed escape");
            }
        }
    }

    const QString& m_text;
    const bool m_strict;
    const QVariant m_null;
    qsizetype m_pos = 0;
};

}  // namespace

QVariant read(const QString& text, const ReadStyle& style) { return Reader(text, style).document(); }

// The callback runs while the text is still being read. If a later part is malformed, the
// exception comes after earlier members were delivered, so a caller that needs all or nothing must
// collect them first. An exception from the callback itself passes through and ends the reading.
void readObject(const QString& text, const ReadStyle& style,
                const std::function<void(const QString& key, const QVariant& value)>& member) {
    Reader(text, style).topObject(member);
}

}  // namespace TypedJson
