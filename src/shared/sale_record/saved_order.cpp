/*
 * Turns a cart into an order that can be put aside and read back, with its lines kept as JSON text
 * rather than as objects. fromCart encodes the lines, toRow and fromRow carry the order to and
 * from a saved_orders row, and items() decodes the text anew on each call, so the totals follow
 * linesJson. Amounts are worked out in cents where they convert and in doubles otherwise.
 * problem() is the strict check, and neither fromCart nor fromRow calls it.
 */
#include "shared/sale_record/saved_order.h"

#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "shared/sale_record/sale.h"

#include <algorithm>
#include <atomic>

namespace {
// An invalid QVariant and a null one both count as no value, so the readers below need a single
// test.
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }
std::optional<QString> optionalText(const QVariant& value) {
    if (isNull(value)) return std::nullopt;
    return value.toString();
}
// The reverse of optionalText: an unset text becomes an invalid QVariant, which isNull recognises,
// so unset stays distinct from a text that was set.
QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
}  // namespace

QList<CartLine> SavedOrder::items() const { return decodeCartLines(linesJson).value_or(QList<CartLine>()); }

// Text that does not decode counts as 0 units, because items() then yields no lines.
int SavedOrder::itemCount() const {
    int count = 0;
    for (const CartLine& line : items()) count += cartLineQty(line);
    return count;
}

double SavedOrder::subtotal() const {
    const QList<CartLine> lines = items();
    // In cents, as a sale's lines are added up.
    if (const std::optional<qint64> cents = cartLinesCents(lines)) return Money::fromCents(*cents);
    // Reached when no cents total could be formed. The double sum still gives a figure, while
    // problem() refuses such an order.
    double sum = 0;
    for (const CartLine& line : lines) sum += cartLinePrice(line) * cartLineQty(line);
    return sum;
}

double SavedOrder::grandTotal() const {
    const std::optional<qint64> sum = Money::toCents(subtotal());
    // Subtracting whole cents keeps binary rounding out of the result: 10.00 less 2.50 is 1000 -
    // 250 = 750, so 7.50. A discount of 12.00 on the same sum gives -200, which is raised to 0.
    const std::optional<qint64> off = Money::toCents(discountAmount);
    if (sum && off) return Money::fromCents(std::max<qint64>(0, *sum - *off));
    return std::max(0.0, subtotal() - discountAmount);
}

std::optional<Refusal> SavedOrder::problem() const {
    // The order settings are judged first, so an order with both a bad table and a bad line
    // reports the table.
    if (auto problem = orderSettingsProblem(orderType, tableNumber, guestsCount)) return problem;
    const std::optional<QList<CartLine>> lines = decodeCartLines(linesJson);
    // Decoded directly rather than through items(), which would hide unreadable text behind an
    // empty list. The order of the tests matters: cartLinesCents may only dereference lines once
    // they are known to exist.
    if (!Money::isAmount(discountAmount) || !lines || !cartLinesCents(*lines)) return Money::outOfRange();
    for (const CartLine& line : *lines)
        if (cartLineQty(line) < 1)
            return Refusal{line.value(CartLineKey::name).toString() +
                               QStringLiteral(": the quantity must be a whole number of at least 1"),
                           line.value(CartLineKey::name).toString() +
                               QStringLiteral(": الكمية يجب أن تكون عدداً صحيحاً لا يقل عن 1")};
    return std::nullopt;
}

// Neither checks nor stores the order; problem() and toRow() are separate steps for the caller.
SavedOrder SavedOrder::fromCart(const QList<CartLine>& lines, const std::optional<QString>& cashierName,
                                int guestsCount, bool isDineIn, const std::optional<QString>& note,
                                double discountAmount, const std::optional<QString>& sessionId, int tableNumber) {
    QList<CartLine> held;
    held.reserve(lines.size());
    // Each line is taken by value, so dropping its date leaves the caller's cart untouched.
    for (CartLine line : lines) {
        line.remove(CartLineKey::date);
        held.append(std::move(line));
    }
    // One reading of the clock serves both the id and heldAt.
    const QDateTime now = Clock::now();
    // The id is the hold's millisecond, but never one this till gave
    // already: two holds in one millisecond (or under a clock held still)
    // would otherwise share it, and the second would take the first's row.
    static std::atomic<qint64> lastId = 0;
    qint64 previous = lastId.load();
    qint64 id = 0;
    // The last id plus one wins when the clock has not moved past it: with a last id of 1000 and a
    // clock at 1000 or 998, the new id is 1001. When another thread changes lastId first, the
    // exchange fails and reloads previous, and the id is worked out again.
    do {
        id = std::max(now.toMSecsSinceEpoch(), previous + 1);
    } while (!lastId.compare_exchange_weak(previous, id));
    SavedOrder order;
    order.id = QString::number(id);
    order.linesJson = encodeCartLines(held);
    order.orderType = isDineIn ? QStringLiteral("dine_in") : QStringLiteral("take_away");
    order.tableNumber = tableNumber;
    order.guestsCount = guestsCount;
    order.discountAmount = discountAmount;
    order.note = note;
    order.cashierName = cashierName;
    order.sessionId = sessionId;
    order.heldAt = now;
    return order;
}

// Only the id is required. The other columns have fallbacks, so a sparse row still opens as a
// take-away order for one guest with no lines.
SavedOrder SavedOrder::fromRow(const SqlRow& row) {
    const QVariant id = row.value(QStringLiteral("id"));
    if (isNull(id)) throw DatabaseException(QStringLiteral("saved_orders row without id"));
    SavedOrder order;
    order.id = id.toString();
    const QVariant json = row.value(QStringLiteral("items_json"));
    order.linesJson = isNull(json) ? QStringLiteral("[]") : json.toString();
    const QVariant type = row.value(QStringLiteral("order_type"));
    order.orderType = isNull(type) ? QStringLiteral("take_away") : type.toString();
    const QVariant table = row.value(QStringLiteral("table_number"));
    // Read through a double and cut toward zero, so a stored 5.0 gives table 5.
    order.tableNumber = isNull(table) ? 0 : static_cast<int>(table.toDouble());
    const QVariant guests = row.value(QStringLiteral("guests_count"));
    order.guestsCount = isNull(guests) ? 1 : static_cast<int>(guests.toDouble());
    order.discountAmount = row.value(QStringLiteral("discount_amount")).toDouble();
    order.note = optionalText(row.value(QStringLiteral("note")));
    order.cashierName = optionalText(row.value(QStringLiteral("cashier_name")));
    order.sessionId = optionalText(row.value(QStringLiteral("session_id")));
    const QDateTime heldAt = parseIsoTimestamp(row.value(QStringLiteral("created_at")).toString());
    // An absent or unreadable time becomes the moment of reading rather than an invalid date.
    order.heldAt = heldAt.isValid() ? heldAt : Clock::now();
    return order;
}

SqlValues SavedOrder::toRow() const {
    // These names must match the ones fromRow reads. A column renamed on one side only would come
    // back as its fallback without an error, except for the id, which throws.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("items_json"), linesJson},
            {QStringLiteral("order_type"), orderType},
            {QStringLiteral("table_number"), tableNumber},
            {QStringLiteral("guests_count"), guestsCount},
            {QStringLiteral("discount_amount"), discountAmount},
            {QStringLiteral("note"), optionalValue(note)},
            {QStringLiteral("cashier_name"), optionalValue(cashierName)},
            {QStringLiteral("session_id"), optionalValue(sessionId)},
            {QStringLiteral("created_at"), isoTimestamp(heldAt)}};
}
