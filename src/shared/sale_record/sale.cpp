/*
 * Turns sales and their lines into maps and database rows, reads them back from rows, and checks a
 * sale against the rules for payment, order settings, amounts and quantities. Reading fills gaps
 * with defaults and reports nothing, so problem() is the step that judges a sale, and it stops at
 * the first rule broken. Sale::fromRow covers the sale's own row only; its lines come from
 * SaleItem::fromRow and are for the caller to attach.
 */
#include "shared/sale_record/sale.h"

#include "core/utils/clock.h"
#include "core/utils/money.h"

#include <QStringList>
#include <QVariantList>

namespace {
QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
// Keeps "no value" apart from text: toString alone would turn a null column into an empty string,
// which counts as a value.
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}
// The fallback replaces only a missing or null value. One that is present but cannot be converted
// gives T's own default instead: "abc" read as an int is 0, even where the fallback is 1.
template <class T>
T orDefault(const QVariant& value, T fallback) {
    if (!value.isValid() || value.isNull()) return fallback;
    return value.value<T>();
}
}  // namespace

QVariantMap SaleItem::toMap() const {
    QVariantMap map;
    map.insert(QStringLiteral("productId"), productId);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("price"), price);
    map.insert(QStringLiteral("quantity"), quantity);
    map.insert(QStringLiteral("total"), total);
    map.insert(QStringLiteral("wholesalePrice"), wholesalePrice);
    map.insert(QStringLiteral("itemNote"), optionalValue(itemNote));
    map.insert(QStringLiteral("refundedQuantity"), refundedQuantity);
    return map;
}

SaleItem SaleItem::fromRow(const SqlRow& row) {
    SaleItem item;
    item.lineId = row.value(QStringLiteral("id")).toString();
    item.productId = row.value(QStringLiteral("product_id")).toString();
    item.name = row.value(QStringLiteral("product_name")).toString();
    item.price = row.value(QStringLiteral("price")).toDouble();
    // Read as a double and cut toward zero, so a stored 2.0 gives 2 and 2.75 also gives 2. A
    // missing column gives 0, which problem() refuses as a quantity.
    item.quantity = static_cast<int>(row.value(QStringLiteral("quantity")).toDouble());
    item.total = row.value(QStringLiteral("subtotal")).toDouble();
    item.wholesalePrice = row.value(QStringLiteral("wholesale_price")).toDouble();
    item.refundedQuantity = static_cast<int>(row.value(QStringLiteral("refunded_quantity")).toDouble());
    return item;
}

QVariantMap Sale::toMap() const {
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("total"), total);
    // This is the item count, which toRow stores as items_count; the lines themselves go under
    // "saleItems" below.
    map.insert(QStringLiteral("items"), items);
    map.insert(QStringLiteral("date"), isoTimestamp(date));
    map.insert(QStringLiteral("cashierName"), optionalValue(cashierName));
    map.insert(QStringLiteral("cashierUsername"), optionalValue(cashierUsername));
    map.insert(QStringLiteral("sessionId"), optionalValue(sessionId));
    map.insert(QStringLiteral("invoiceTypeIndex"), invoiceTypeIndex);
    map.insert(QStringLiteral("refundOriginalInvoiceId"), optionalValue(refundOriginalInvoiceId));
    map.insert(QStringLiteral("orderType"), orderType);
    map.insert(QStringLiteral("tableNumber"), tableNumber);
    map.insert(QStringLiteral("guestsCount"), guestsCount);
    map.insert(QStringLiteral("paymentMethod"), paymentMethod);
    map.insert(QStringLiteral("discountAmount"), discountAmount);
    // The key is written even for a sale without lines, as an empty list.
    QVariantList lines;
    for (const auto& item : saleItems) lines << item.toMap();
    map.insert(QStringLiteral("saleItems"), lines);
    return map;
}

SqlValues Sale::toRow() const {
    // One text serves both created_at and date, so the two columns cannot differ; fromRow reads
    // only created_at.
    const QString at = isoTimestamp(date);
    // Falls back from username to display name to "unknown", so user_id is never null. As fromRow
    // reads this column into cashierUsername, a sale stored without a username comes back with the
    // substitute in its place.
    const QString userId = cashierUsername.value_or(cashierName.value_or(QStringLiteral("unknown")));
    // sessionId fills both shift_id and session_id, and fromRow reads it from shift_id. The refund
    // flag is narrowed to 0 or 1: an invoiceTypeIndex other than 1 is stored as 0.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("total"), total},
            {QStringLiteral("items_count"), items},
            {QStringLiteral("created_at"), at},
            {QStringLiteral("date"), at},
            {QStringLiteral("cashier_name"), optionalValue(cashierName)},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("shift_id"), optionalValue(sessionId)},
            {QStringLiteral("session_id"), optionalValue(sessionId)},
            {QStringLiteral("is_refund"), invoiceTypeIndex == 1 ? 1 : 0},
            {QStringLiteral("original_sale_id"), optionalValue(refundOriginalInvoiceId)},
            {QStringLiteral("order_type"), orderType},
            {QStringLiteral("table_number"), tableNumber},
            {QStringLiteral("guests_count"), guestsCount},
            {QStringLiteral("payment_method"), paymentMethod},
            {QStringLiteral("discount_amount"), discountAmount}};
}

Sale Sale::fromRow(const SqlRow& row) {
    Sale sale;
    sale.id = row.value(QStringLiteral("id")).toString();
    sale.total = row.value(QStringLiteral("total")).toDouble();
    sale.items = orDefault<int>(row.value(QStringLiteral("items_count")), 0);
    sale.date = parseIsoTimestamp(row.value(QStringLiteral("created_at")).toString());
    sale.cashierName = optionalText(row.value(QStringLiteral("cashier_name")));
    sale.cashierUsername = optionalText(row.value(QStringLiteral("user_id")));
    sale.sessionId = optionalText(row.value(QStringLiteral("shift_id")));
    sale.invoiceTypeIndex = orDefault<int>(row.value(QStringLiteral("is_refund")), 0) == 1 ? 1 : 0;
    sale.refundOriginalInvoiceId = optionalText(row.value(QStringLiteral("original_sale_id")));
    // The defaults for null columns from here on are ones the checks accept: take-away at table 0
    // with one guest, paid in cash, passes both orderSettingsProblem and isPaymentMethod.
    sale.orderType = orDefault<QString>(row.value(QStringLiteral("order_type")), QStringLiteral("take_away"));
    sale.tableNumber = orDefault<int>(row.value(QStringLiteral("table_number")), 0);
    sale.guestsCount = orDefault<int>(row.value(QStringLiteral("guests_count")), 1);
    sale.paymentMethod = orDefault<QString>(row.value(QStringLiteral("payment_method")), QStringLiteral("cash"));
    sale.discountAmount = orDefault<double>(row.value(QStringLiteral("discount_amount")), 0.0);
    return sale;
}

std::optional<Refusal> orderSettingsProblem(const QString& orderType, int tableNumber, int guestsCount) {
    const bool dineIn = orderType == QStringLiteral("dine_in");
    // The type is settled first because the table rule depends on it. The match is exact, so
    // "Dine_In" is refused.
    if (!dineIn && orderType != QStringLiteral("take_away"))
        return Refusal{QStringLiteral("The order type must be dine-in or take-away"),
                       QStringLiteral("نوع الطلب يجب أن يكون محلي أو سفري")};
    // Table 0 stands for no table and passes for take-away but not for dine-in; a negative number
    // is refused for both.
    if (tableNumber < 0 || (dineIn && tableNumber < 1))
        return Refusal{QStringLiteral("The table number must be 1 or more"),
                       QStringLiteral("رقم الطاولة يجب أن يكون 1 أو أكثر")};
    if (guestsCount < 1)
        return Refusal{QStringLiteral("The number of guests must be 1 or more"),
                       QStringLiteral("عدد الضيوف يجب أن يكون 1 أو أكثر")};
    return std::nullopt;
}

// Compares exactly, so "CASH" is refused. The list is separate from the PaymentMethod table: a
// method newly taken at the till has to be added here as well.
bool Sale::isPaymentMethod(const QString& method) {
    static const QStringList methods = {QStringLiteral("cash"), QStringLiteral("mada"), QStringLiteral("card")};
    return methods.contains(method);
}

std::optional<Refusal> Sale::problem() const {
    if (!isPaymentMethod(paymentMethod))
        return Refusal{QStringLiteral("The payment method must be cash, mada or card"),
                       QStringLiteral("طريقة الدفع يجب أن تكون نقداً أو مدى أو بطاقة")};
    // Order settings share their check with callers that have no Sale at hand, and its refusal is
    // passed on unchanged.
    if (auto problem = orderSettingsProblem(orderType, tableNumber, guestsCount)) return problem;
    if (!Money::isAmount(total) || !Money::isAmount(discountAmount)) return Money::outOfRange();
    for (const SaleItem& item : saleItems) {
        // A line may be refunded in full but no further: with a quantity of 3, a refundedQuantity
        // of 3 passes and 4 is refused.
        if (item.quantity < 1 || item.refundedQuantity < 0 || item.refundedQuantity > item.quantity)
            return Refusal{item.name + QStringLiteral(": the quantity must be a whole number of at least 1"),
                           item.name + QStringLiteral(": الكمية يجب أن تكون عدداً صحيحاً لا يقل عن 1")};
        // Needed only as a range check, since price times quantity can pass the money range while
        // the price alone is within it.
        const std::optional<qint64> cents = Money::lineCents(item.price, item.quantity);
        if (!cents || !Money::isAmount(item.total) || !Money::isAmount(item.wholesalePrice)) {
            // The general message is rebuilt with the item's name in front, so the reader can tell
            // which line is meant.
            const Refusal range = Money::outOfRange();
            return Refusal{item.name + QStringLiteral(": ") + range.en, item.name + QStringLiteral(": ") + range.ar};
        }
    }
    return std::nullopt;
}
