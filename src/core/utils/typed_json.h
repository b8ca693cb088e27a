#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// JSON text that keeps number kinds apart, which QJsonDocument does not: a
// double is always written with a decimal point or an exponent ("5.0") and
// reads back as a double; a whole number reads back as a qlonglong. Objects
// given as pairs are written in that order; nested objects read back as
// QVariantMap.
namespace TypedJson {

enum class RealForm {
    // Plain digits ("1000000.0"); an exponent only from 1e21 up or below 1e-6.
    plainDigits,
    // Digits, or an exponent once trailing zeros would have to be spelled
    // out ("1e+06").
    shortest,
};

enum class DateTimeForm {
    // QVariant's own text of the value.
    variantText,
    // The stored time text ("yyyy-MM-ddTHH:mm:ss.zzz").
    storedStamp,
};

struct WriteStyle {
    RealForm reals = RealForm::shortest;
    DateTimeForm dateTimes = DateTimeForm::variantText;
};

// The shortest text that reads back to the same finite `number`, always with
// a decimal point or an exponent.
QString realText(double number, RealForm form);

void appendString(QString& out, const QString& text);
// Null, true/false, numbers, lists and maps as JSON; a double that is not
// finite as null; any other value as the string of its text.
void appendValue(QString& out, const QVariant& value, const WriteStyle& style);
void appendObject(QString& out, const QList<QPair<QString, QVariant>>& members, const WriteStyle& style);
void appendObject(QString& out, const QVariantMap& members, const WriteStyle& style);

enum class Grammar {
    // The JSON grammar, nested at most 64 deep.
    strict,
    // Also takes what older stored texts may hold: a number is any run of
    // digits, signs, points and exponents that converts, a string may hold
    // raw control characters, and nesting has no limit.
    lenient,
};

struct ReadStyle {
    Grammar grammar = Grammar::strict;
    // What a JSON null reads as.
    QVariant null;
};

// The one value the text holds. Throws std::invalid_argument saying what is
// wrong and at which offset.
QVariant read(const QString& text, const ReadStyle& style);
// The members of the one object the text holds, in their written order.
// Throws std::invalid_argument like read(), also when the text holds no object.
void readObject(const QString& text, const ReadStyle& style,
                const std::function<void(const QString& key, const QVariant& value)>& member);

}  // namespace TypedJson
