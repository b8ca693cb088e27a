/*
 * Checks the JSON writer and reader of TypedJson against texts and values worked out by hand. The
 * write tests go through written(), which turns one value into text under one of two fixed styles.
 * The read tests pass a text with a grammar and a chosen null, then look at the value that comes
 * back or expect std::invalid_argument. Numbers get a second check: thousands of tokens are read
 * and compared with Qt's own conversions, down to the bits of each double.
 */
#include "core/utils/typed_json.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace TypedJson;

namespace {

// Starts from an empty string because appendValue adds to what it is given, so the result is the
// text of this one value alone.
QString written(const QVariant& value, const WriteStyle& style) {
    QString out;
    appendValue(out, value, style);
    return out;
}

// The two styles differ in both fields, so a test that writes one value with each sees how its
// reals or its date and time change.
constexpr WriteStyle kPlain{RealForm::plainDigits, DateTimeForm::variantText};
constexpr WriteStyle kShortest{RealForm::shortest, DateTimeForm::storedStamp};

}  // namespace

// A whole real must still show it is a real: 2.0 is written "2.0", since a bare "2" would read
// back as a whole number. JSON has no text for NaN or infinity, hence null.
TEST(TypedJsonWrite, RealsKeepAPointInBothFormsAndNonFiniteBecomesNull) {
    struct Case {
        double number;
        const char* plain;
        const char* shortest;
    };
    // The forms part at 1e6, written "1000000.0" plain but "1e+06" shortest. 1234567.0 is the same
    // in both, and 1e21 takes an exponent even in the plain form.
    const Case cases[] = {
        {2.0, "2.0", "2.0"},
        {1e6, "1000000.0", "1e+06"},
        {1234567.0, "1234567.0", "1234567.0"},
        {0.25, "0.25", "0.25"},
        {1e21, "1e+21", "1e+21"},
        {1e-7, "1e-07", "1e-07"},
        {-0.5, "-0.5", "-0.5"},
        {std::nan(""), "null", "null"},
        {std::numeric_limits<double>::infinity(), "null", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(written(c.number, kPlain), QLatin1String(c.plain));
        EXPECT_EQ(written(c.number, kShortest), QLatin1String(c.shortest));
    }
}

// The same UTC moment differs by its last letter only: the variant text ends in Z, while the
// stored stamp carries no mark of the zone.
TEST(TypedJsonWrite, ADateTimeIsTheStoredStampOnlyWhenAskedFor) {
    const QDateTime utc(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
    EXPECT_EQ(written(utc, kShortest), QStringLiteral("\"2025-03-05T09:00:00.000\""));
    EXPECT_EQ(written(utc, kPlain), QStringLiteral("\"2025-03-05T09:00:00.000Z\""));
}

// The pairs are written b then a, as listed. The inner QVariantMap was given y before x but orders
// itself by key, so x comes out first.
TEST(TypedJsonWrite, PairsKeepTheirOrderWhileMapsAreSorted) {
    QString pairs;
    appendObject(pairs, QList<QPair<QString, QVariant>>{{"b", 1}, {"a", QVariantMap{{"y", 1}, {"x", 2}}}}, kPlain);
    EXPECT_EQ(pairs, QStringLiteral(R"({"b":1,"a":{"x":2,"y":1}})"));
}

// Each loose text must be read by the lenient grammar and refused by the strict one. Nesting
// counts too: strict reads 64 arrays inside each other and refuses 65, while lenient reads both.
TEST(TypedJsonRead, StrictAndLenientGrammarsDifferOnlyOnLooseTexts) {
    const ReadStyle strict{Grammar::strict, QVariant()};
    const ReadStyle lenient{Grammar::lenient, QVariant()};
    struct Case {
        QString text;
        bool strictReads;
    };
    const Case cases[] = {
        {"+5", false},
        {".5", false},
        {"5.", false},
        {QStringLiteral("\"a\tb\""), false},  // a raw control character
        {QString("[").repeated(65) + "1" + QString("]").repeated(65), false},
        {QString("[").repeated(64) + "1" + QString("]").repeated(64), true},
        {"-1.5e2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        EXPECT_NO_THROW(read(c.text, lenient));
        if (c.strictReads) EXPECT_NO_THROW(read(c.text, strict));
        else EXPECT_THROW(read(c.text, strict), std::invalid_argument);
    }
    // Leniency has its limits: neither grammar takes an empty text, a trailing comma, an escape
    // without hex digits, a second value after the first or a literal cut short.
    for (const char* broken : {"", "[1,]", "{\"a\":1,}", "\"\\uzz12\"", "1 2", "tru"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(read(QString::fromLatin1(broken), strict), std::invalid_argument);
        EXPECT_THROW(read(QString::fromLatin1(broken), lenient), std::invalid_argument);
    }
}

// The form of the token decides the type, not its value: 2 is a LongLong, while 2.0 and 1e2 are
// doubles though both are whole.
TEST(TypedJsonRead, NumbersKeepTheirKindAndNullIsWhatTheCallerChose) {
    const QVariant list =
        read(QStringLiteral("[2, 2.0, 1e2, null, 99999999999999999999]"), {Grammar::strict, QVariant()});
    const QVariantList items = list.toList();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(items[1].typeId(), QMetaType::Double);
    EXPECT_EQ(items[2].typeId(), QMetaType::Double);
    EXPECT_FALSE(items[3].isValid());
    EXPECT_EQ(items[4].typeId(), QMetaType::Double);  // too large for a whole number

    // With a nullptr variant as the chosen null, a null in the text is a valid value of type
    // Nullptr, unlike the invalid QVariant in the list above.
    const QVariant null = read(QStringLiteral("null"), {Grammar::lenient, QVariant::fromValue(nullptr)});
    EXPECT_EQ(null.typeId(), QMetaType::Nullptr);
}

// What a number token reads as by the locale's own conversions: a whole
// number when it has no point or exponent and fits, else a double.
static std::optional<QVariant> convertedByLocale(const QString& token) {
    bool ok = false;
    if (!token.contains(QLatin1Char('.')) && !token.contains(QLatin1Char('e')) && !token.contains(QLatin1Char('E'))) {
        // Fails when the token does not fit in 64 bits, and the double conversion below then takes
        // over: eighteen nines stay whole, nineteen exceed 9223372036854775807 and become a
        // double.
        const qlonglong whole = token.toLongLong(&ok);
        if (ok) return QVariant(whole);
    }
    const double number = token.toDouble(&ok);
    return ok ? std::optional<QVariant>(number) : std::nullopt;
}

// The fixed tokens hold the edge cases: signs, leading zeros, missing digits, 2^53 + 1, values
// around the 64-bit limit and digits of another script. The random ones add ordinary decimals of
// many lengths.
TEST(TypedJsonRead, NumbersReadBitForBitAsTheLocaleConvertsThem) {
    QStringList tokens{"0",
                       "-0",
                       "007",
                       "0.00",
                       "-0.00",
                       "50.75",
                       "0.1",
                       "-2.5",
                       "1.",
                       ".5",
                       "-",
                       "1.2.3",
                       "+5",
                       "1e2",
                       "--5",
                       "5-",
                       "9007199254740993",
                       "123456789012345",
                       "12345678901234.5",
                       "1234567890123456.5",
                       "999999999999999999",
                       "9999999999999999999",
                       QStringLiteral("\u0663.\u0665")};
    // A fixed seed gives the same tokens on each run, so a failure can be repeated.
    QRandomGenerator random(45);
    for (int i = 0; i < 4000; ++i) {
        QString token = random.bounded(2) ? QStringLiteral("-") : QString();
        // Gives 1 to 9 digits before the point and, on the next line, 0 to 8 after it, so a token
        // has at most 17 digits.
        const int whole = 1 + random.bounded(9);
        const int fraction = random.bounded(9);
        for (int d = 0; d < whole; ++d) token += QChar(u'0' + random.bounded(10));
        // A fraction needs its point; without one a coin toss decides, so both "12" and "12." turn
        // up.
        if (fraction > 0 || random.bounded(2)) token += QLatin1Char('.');
        for (int d = 0; d < fraction; ++d) token += QChar(u'0' + random.bounded(10));
        tokens << token;
    }
    for (const Grammar grammar : {Grammar::strict, Grammar::lenient}) {
        for (const QString& token : tokens) {
            SCOPED_TRACE(token.toStdString());
            std::optional<QVariant> got;
            try {
                // The token is read as the one item of an array. A refusal throws and leaves `got`
                // empty, which the code below tells apart from a value.
                got = read(QStringLiteral("[%1]").arg(token), {grammar, QVariant()}).toList().value(0);
            } catch (const std::invalid_argument&) {}
            const std::optional<QVariant> expected = convertedByLocale(token);
            if (!got) {
                // The lenient grammar takes the whole token to the conversion;
                // the strict one may turn it away before.
                if (grammar == Grammar::lenient) {
                    EXPECT_FALSE(expected.has_value());
                }
                continue;
            }
            // The other direction holds for both grammars: whatever the reader accepts, the
            // conversion must accept too, and with the same type.
            ASSERT_TRUE(expected.has_value());
            ASSERT_EQ(got->typeId(), expected->typeId());
            if (got->typeId() == QMetaType::Double) {
                const double a = got->toDouble();
                const double b = expected->toDouble();
                // Compares bytes because == holds 0.0 and -0.0 to be equal. "-0.00" tests this;
                // "-0" has no point and is compared as a whole number.
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;  // -0.0 stays negative
            } else {
                EXPECT_EQ(got->toLongLong(), expected->toLongLong());
            }
        }
    }
}

// The callback gets z, a, m as written, where a sorted map would give a, m, z. A text whose top
// value is an array is refused.
TEST(TypedJsonRead, ATopObjectGivesItsMembersInWrittenOrder) {
    QStringList keys;
    readObject(QStringLiteral(R"( {"z":1, "a":[], "m":{}} )"), {Grammar::strict, QVariant()},
               [&](const QString& key, const QVariant&) { keys << key; });
    EXPECT_EQ(keys, (QStringList{"z", "a", "m"}));
    EXPECT_THROW(readObject(QStringLiteral("[1]"), {}, [](const QString&, const QVariant&) {}), std::invalid_argument);
}

TEST(TypedJsonRead, StringsComeWholeAroundTheirEscapes) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {R"("")", ""},
        {R"("plain")", "plain"},
        {R"("\"quoted\"")", "\"quoted\""},
        {R"("a\\b\/c")", "a\\b/c"},
        {R"("line\nnext\ttab\r")", "line\nnext\ttab\r"},
        {R"("\u0041\u00e9z")", QStringLiteral("Aéz")},
        {R"("\ud83d\ude00 smile")", QStringLiteral("😀 smile")},
        {QStringLiteral("\"عملية بيع\\n— نقد\""), QStringLiteral("عملية بيع\n— نقد")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (const Grammar grammar : {Grammar::strict, Grammar::lenient})
            EXPECT_EQ(read(c.text, {grammar, QVariant()}).toString(), c.expected);
    }
    // A key read the same way as a value, and a string cut short still fails.
    QStringList keys;
    readObject(QStringLiteral(R"({"a\"b":1,"c":"d\\"})"), {Grammar::strict, QVariant()},
               [&](const QString& key, const QVariant& value) { keys << key << value.toString(); });
    EXPECT_EQ(keys, (QStringList{"a\"b", "1", "c", "d\\"}));
    // Three ways to be cut short: no closing quote, a lone backslash at the end, and a last quote
    // that is escaped and so closes nothing.
    for (const char* cut : {R"("abc)", R"("abc\)", R"("abc\")"}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(read(QString::fromLatin1(cut), {Grammar::lenient, QVariant()}), std::invalid_argument);
    }
}
