/*
 * Holds the payment methods in one static table and answers lookups and ordered lists from it.
 * Both lists and find walk all(), so a method added to the table reaches them without further
 * change, and its takenAtTill flag decides whether tillMethods and isKnown admit it.
 */
#include "shared/sale_record/payment_methods.h"

#include "core/theme/palette.h"

#include <algorithm>

namespace PaymentMethod {

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }

// Filters before sorting: online has a tillOrder of -1 and would otherwise come first among the
// till's methods.
QList<Info> ordered(bool till) {
    QList<Info> out;
    for (const Info& info : all())
        if (!till || info.takenAtTill) out.append(info);
    std::stable_sort(out.begin(), out.end(), [till](const Info& a, const Info& b) {
        return till ? a.tillOrder < b.tillOrder : a.reportOrder < b.reportOrder;
    });
    return out;
}
}  // namespace

const QList<Info>& all() {
    // Built on the first call and kept until the program ends, which keeps the pointers from find
    // valid. Values are matched to Info's fields by position, so reordering those fields means
    // reordering every entry. The placeholder shares add up to 100: 45 + 15 + 35 + 5.
    static const QList<Info> table{
        {cash,
         true,
         0,
         0,
         {u("نقدي"), u("Cash")},
         {u("نقداً"), u("Cash")},
         {u("نقداً (Cash)"), u("Cash")},
         u("CASH"),
         u("نقداً"),
         Icon::cash,
         Palette::kBrand,
         Palette::kBrand,
         45},
        {mada,
         true,
         1,
         2,
         {u("MADA"), u("MADA")},
         {u("مدى"), u("Mada")},
         {u("مدى (Mada)"), u("Mada")},
         u("MADA"),
         u("مدى"),
         Icon::creditCard,
         Palette::kBlue,
         Palette::kAmber,
         15},
        {card,
         true,
         2,
         1,
         {u("بطاقة"), u("Card")},
         {u("بطاقة"), u("Card")},
         {u("بطاقة (Card)"), u("Card")},
         u("CARD"),
         u("بطاقة"),
         Icon::card,
         Palette::kViolet,
         Palette::kGlowBlue,
         35},
        {online,
         false,
         -1,
         3,
         {u("أونلاين"), u("Online")},
         {u("أونلاين"), u("Online")},
         {u("أونلاين (Online)"), u("Online")},
         u("ONLINE"),
         u("أونلاين"),
         Icon::none,
         Palette::kPink,
         Palette::kPink,
         5},
    };
    return table;
}

QList<Info> tillMethods() { return ordered(true); }

QList<Info> reportMethods() { return ordered(false); }

const Info* find(const QString& key) {
    for (const Info& info : all())
        if (info.key == key) return &info;
    return nullptr;
}

// Being in the table is not enough: find succeeds for "online", yet the answer is false.
bool isKnown(const QString& key) {
    const Info* info = find(key);
    return info && info->takenAtTill;
}

QString shortLabel(const QString& key) {
    const Info* info = find(key);
    return info ? info->shortLabel : key.toUpper();
}

}  // namespace PaymentMethod
