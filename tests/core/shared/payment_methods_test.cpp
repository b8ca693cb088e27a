/*
 * Checks the payment method table through its queries: the order in which the till and the reports
 * list their methods, which keys a sale accepts, and that table entries carry a unique key, Arabic
 * and English labels and a chart colour. A small helper reduces a method list to its keys, so the
 * order checks compare plain strings.
 */
#include "shared/sale_record/payment_methods.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
QStringList keys(const QList<PaymentMethod::Info>& methods) {
    QStringList out;
    for (const PaymentMethod::Info& method : methods) out << method.key;
    return out;
}
}  // namespace

TEST(PaymentMethods, TillAndReportsListTheirMethodsInTheirOwnOrder) {
    EXPECT_EQ(keys(PaymentMethod::tillMethods()), (QStringList{"cash", "mada", "card"}));
    EXPECT_EQ(keys(PaymentMethod::reportMethods()), (QStringList{"cash", "card", "mada", "online"}));
}

TEST(PaymentMethods, OnlyWhatTheTillTakesIsKnownForASale) {
    const struct {
        const char* key;
        bool known;
    } cases[] = {{"cash", true},  {"mada", true}, {"card", true},  {"online", false},
                 {"CASH", false}, {"", false},    {"visa", false}, {"نقداً", false}};
    // The match is exact: capitals, an empty key and the Arabic word for cash are refused, and so
    // is online, which the reports list. fromUtf8 keeps the Arabic key intact.
    for (const auto& c : cases) EXPECT_EQ(PaymentMethod::isKnown(QString::fromUtf8(c.key)), c.known) << c.key;
}

TEST(PaymentMethods, EveryMethodHasOneKeyAndWordsInBothLanguages) {
    QSet<QString> seen;
    for (const PaymentMethod::Info& method : PaymentMethod::all()) {
        EXPECT_FALSE(seen.contains(method.key)) << method.key.toStdString();
        seen.insert(method.key);
        for (const PaymentMethod::Text& text : {method.tileLabel, method.filterLabel, method.legendLabel}) {
            EXPECT_FALSE(text.ar.isEmpty()) << method.key.toStdString();
            EXPECT_FALSE(text.en.isEmpty()) << method.key.toStdString();
        }
        EXPECT_NE(method.chartColour, 0u) << method.key.toStdString();
    }
}

TEST(PaymentMethods, ShortLabelFallsBackToTheKeyInUpperCase) {
    EXPECT_EQ(PaymentMethod::shortLabel("mada"), "MADA");
    EXPECT_EQ(PaymentMethod::shortLabel("voucher"), "VOUCHER");
}
