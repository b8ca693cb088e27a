/*
 * Checks how a cart turns into a held order and comes back. The first tests need no database:
 * fromCart writes the cart lines as JSON text, and items(), itemCount() and the totals are worked
 * out from that text again. The later tests send such orders through a repository, where saveOrder
 * adds, getPendingOrders lists and completeOrder takes away. Tests that compare hold times or rely
 * on equal ones pin the clock before they build an order, because the hold time is set when
 * fromCart runs, not when the order is saved.
 */
#include "features/sales/data/saved_orders_repository.h"

#include "support/test_persistence.h"

#include <algorithm>

namespace {

// The quotes in the English name and the Arabic text make the JSON writer deal with escapes and
// non-ASCII letters. The stock is 9, so it can't be mistaken for the quantity of the line.
CartLine cartLine(const QString& id, double price, int qty) {
    Product product;
    product.name = QStringLiteral("Latte \"large\"");
    product.name_ar = QStringLiteral("لاتيه كبير");
    product.barcode = id;
    product.price = price;
    product.minPrice = price - 1;
    product.wholesalePrice = 2;
    product.quantity = 9;
    CartLine line = makeCartLine(product, QStringLiteral("ar"), QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    // Insert replaces the quantity that makeCartLine put in, so callers choose how many units the
    // line holds.
    line.insert(CartLineKey::qty, qty);
    return line;
}

}  // namespace

TEST(CartLineJson, HeldLinesKeepEveryEntryButTheDateAndTheirNumberKinds) {
    CartLine noted = cartLine(QStringLiteral("P2"), 12.5, 1);
    noted.insert(CartLineKey::itemNote, QStringLiteral("بدون سكر\nno sugar"));
    const QList<CartLine> cart{cartLine(QStringLiteral("P1"), 5, 2), noted};

    const SavedOrder order =
        SavedOrder::fromCart(cart, QStringLiteral("Sara"), 2, true, std::nullopt, 0, QStringLiteral("day"), 3);
    // The whole price 5 has to be written as 5.0. Written as 5 it would read back as an integer,
    // and the type check on the price further down would fail.
    EXPECT_TRUE(order.linesJson.contains(QStringLiteral("\"price\":5.0"))) << order.linesJson.toStdString();
    EXPECT_FALSE(order.linesJson.contains(QStringLiteral("\"date\"")));

    const QList<CartLine> held = order.items();
    ASSERT_EQ(held.size(), 2);
    for (int i = 0; i < 2; ++i) {
        CartLine expected = cart[i];
        expected.remove(CartLineKey::date);
        // Comparing the key lists catches both a lost entry and an added one; the loop below looks
        // at expected keys alone.
        EXPECT_EQ(held[i].keys(), expected.keys());
        for (const QString& key : expected.keys()) {
            SCOPED_TRACE(key.toStdString());
            // Values are compared as text because the number types may differ after reading: a
            // quantity stored as int returns as a 64-bit integer.
            EXPECT_EQ(held[i].value(key).toString(), expected.value(key).toString());
            // A null value and an empty string both give an empty text, so null needs its own
            // check.
            EXPECT_EQ(held[i].value(key).isNull(), expected.value(key).isNull());
        }
    }
    EXPECT_EQ(held[0].value(CartLineKey::price).typeId(), QMetaType::Double);
    EXPECT_EQ(held[0].value(CartLineKey::price).toDouble(), 5.0);
    EXPECT_EQ(held[0].value(CartLineKey::qty).typeId(), QMetaType::LongLong);
    EXPECT_EQ(held[0].value(CartLineKey::qty).toInt(), 2);
    EXPECT_EQ(held[0].value(CartLineKey::name).toString(), QStringLiteral("لاتيه كبير"));

    // A restored line is held again just the same.
    EXPECT_EQ(SavedOrder::fromCart(held, std::nullopt, 1, false, std::nullopt, 0, std::nullopt, 0).linesJson,
              order.linesJson);
}

TEST(CartLineJson, TextsThatAreNotAListOfLinesGiveNoLines) {
    // One fault spoils the whole text: "[{\"qty\":2}" holds a complete first line but no closing
    // bracket, and still gives no lines rather than one.
    for (const char* json : {"", "not json", "{\"id\":\"P1\"}", "[1,2]", "[{\"qty\":2}", "[{\"qty\":2}] x"}) {
        SCOPED_TRACE(json);
        SavedOrder order;
        order.linesJson = QString::fromUtf8(json);
        EXPECT_TRUE(order.items().isEmpty());
        EXPECT_EQ(order.itemCount(), 0);
        EXPECT_EQ(order.grandTotal(), 0.0);
    }
    EXPECT_EQ(decodeCartLines(QStringLiteral(" [ { \"a\" : -1.5e2 , \"b\" : \"\\u0645\" } ] "))->first(),
              (CartLine{{QStringLiteral("a"), -150.0}, {QStringLiteral("b"), QStringLiteral("م")}}));
}

TEST(SavedOrderTotals, CountsUnitsAndNeverGoesBelowZero) {
    SavedOrder order =
        SavedOrder::fromCart({cartLine(QStringLiteral("A"), 12.5, 2), cartLine(QStringLiteral("B"), 3, 1)},
                             std::nullopt, 1, false, std::nullopt, 5, std::nullopt, 0);
    // Units are counted, not lines: 2 + 1 = 3. The subtotal is 2 × 12.5 + 3 = 28, and the discount
    // of 5 leaves 23.
    EXPECT_EQ(order.itemCount(), 3);
    EXPECT_EQ(order.subtotal(), 28.0);
    EXPECT_EQ(order.grandTotal(), 23.0);
    // The total is worked out at the call, so the changed discount counts at once: 28 - 40 would
    // be -12, which is held at 0.
    order.discountAmount = 40;
    EXPECT_EQ(order.grandTotal(), 0.0);
}

// 0.1 has no exact binary form, so adding it 2000 times as a double drifts. The exact comparisons
// pass because amounts are added as whole cents: 2000 × 10 is 20000 cents, or 200.0.
TEST(SavedOrderTotals, AddUpInCents) {
    QList<CartLine> lines;
    for (int i = 0; i < 2000; ++i) lines << cartLine(QStringLiteral("L%1").arg(i), 0.1, 1);
    SavedOrder order = SavedOrder::fromCart(lines, std::nullopt, 1, false, std::nullopt, 0.3, std::nullopt, 1);
    EXPECT_EQ(order.subtotal(), 200.0);  // not 199.99999999999292
    EXPECT_EQ(order.grandTotal(), 199.7);
}

class SavedOrdersRepositoryTest : public PersistenceTest {
protected:
    // The repository does not hold on to a store that was open when it was built: once the global
    // manager is cleared, as the last test does, its calls fail.
    SavedOrdersRepository repo{storeAccess()};
};

TEST_F(SavedOrdersRepositoryTest, HeldOrdersRoundTripNewestFirst) {
    Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    const SavedOrder takeAway =
        SavedOrder::fromCart({cartLine(QStringLiteral("A"), 12.5, 2)}, QStringLiteral("Sara"), 2, false,
                             QStringLiteral("extra napkins"), 1.5, QStringLiteral("day-1"), 4);
    // Gives the second order a later hold time, so that newest first has one right answer.
    Clock::advance(60'000);
    const SavedOrder dineIn = SavedOrder::fromCart({cartLine(QStringLiteral("B"), 3, 1)}, std::nullopt, 4, true,
                                                   std::nullopt, 0, std::nullopt, 9);
    EXPECT_EQ(repo.saveOrder(takeAway), takeAway.id);
    EXPECT_EQ(repo.saveOrder(dineIn), dineIn.id);

    const QList<SavedOrder> pending = repo.getPendingOrders().value();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].id, dineIn.id);
    EXPECT_TRUE(pending[0].isDineIn());
    EXPECT_EQ(pending[0].tableNumber, 9);
    EXPECT_FALSE(pending[0].note.has_value());

    const SavedOrder& read = pending[1];
    // Comparing the rows covers the stored columns at once, with the quotes and Arabic text inside
    // the lines.
    EXPECT_EQ(read.toRow(), takeAway.toRow());
    EXPECT_EQ(read.heldAt, takeAway.heldAt);
    EXPECT_FALSE(read.isDineIn());
    EXPECT_EQ(read.tableNumber, 4);  // kept although take-away

    EXPECT_TRUE(repo.completeOrder(takeAway.id).has_value());
    // Completing an order that isn't held counts as success and removes nothing, so repeating the
    // call does no harm.
    EXPECT_TRUE(repo.completeOrder(QStringLiteral("not-held")).has_value());
    EXPECT_EQ(repo.getPendingOrders()->size(), 1);
}

TEST_F(SavedOrdersRepositoryTest, OrdersHeldInOneMillisecondAreBothKeptAndAHeldIdIsNeverWrittenOver) {
    Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    const SavedOrder first = SavedOrder::fromCart({cartLine(QStringLiteral("A"), 12.5, 2)}, QStringLiteral("Sara"), 1,
                                                  false, std::nullopt, 0, std::nullopt, 0);
    const SavedOrder second = SavedOrder::fromCart({cartLine(QStringLiteral("B"), 3, 1)}, QStringLiteral("Omar"), 1,
                                                   false, std::nullopt, 0, std::nullopt, 0);
    // With the clock pinned both orders have the same hold time, so the id can't rest on the time
    // alone.
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(second.heldAt, first.heldAt);
    ASSERT_TRUE(repo.saveOrder(first).has_value());
    ASSERT_TRUE(repo.saveOrder(second).has_value());
    EXPECT_EQ(repo.getPendingOrders()->size(), 2);

    // Another till's order that came with the same id.
    SavedOrder clash = SavedOrder::fromCart({cartLine(QStringLiteral("C"), 7, 3)}, QStringLiteral("Huda"), 1, false,
                                            std::nullopt, 0, std::nullopt, 0);
    // Forces the collision that fromCart avoids. The save must fail and leave the first row as it
    // was, not replace it.
    clash.id = first.id;
    EXPECT_FALSE(repo.saveOrder(clash).has_value());
    const QList<SavedOrder> pending = repo.getPendingOrders().value();
    ASSERT_EQ(pending.size(), 2);
    // Looked up by id, because two orders with equal hold times have no promised position in the
    // list.
    const auto kept =
        std::find_if(pending.begin(), pending.end(), [&](const SavedOrder& o) { return o.id == first.id; });
    ASSERT_NE(kept, pending.end());
    EXPECT_EQ(kept->toRow(), first.toRow());
}

TEST_F(SavedOrdersRepositoryTest, RowsWithMissingValuesReadWithDefaults) {
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0));
    Clock::setFixed(now);
    // Loosen the NOT NULL of items_json as an older or damaged file may have it.
    db().executeScript(QStringLiteral(
        "DROP TABLE saved_orders;"
        "CREATE TABLE saved_orders (id TEXT PRIMARY KEY, items_json TEXT, order_type TEXT, table_number INTEGER, "
        "guests_count INTEGER, discount_amount REAL, note TEXT, cashier_name TEXT, session_id TEXT, created_at TEXT);"
        "INSERT INTO saved_orders (id, created_at) VALUES ('1741165200000', 'yesterday');"));
    // The row gives just an id and a creation text, so the other columns are NULL. It must still
    // be listed, with a default in each gap, instead of failing the list.
    const QList<SavedOrder> pending = repo.getPendingOrders().value();
    ASSERT_EQ(pending.size(), 1);
    const SavedOrder& order = pending.first();
    EXPECT_EQ(order.linesJson, QStringLiteral("[]"));
    EXPECT_EQ(order.itemCount(), 0);
    EXPECT_EQ(order.orderType, QStringLiteral("take_away"));
    EXPECT_EQ(order.tableNumber, 0);
    EXPECT_EQ(order.guestsCount, 1);
    EXPECT_EQ(order.discountAmount, 0.0);
    // 'yesterday' can't be read as a time, and the order then shows the pinned current time.
    EXPECT_EQ(order.heldAt, now);
}

TEST_F(SavedOrdersRepositoryTest, AnOrderWithATableGuestsOrDiscountOutOfRangeIsNotHeld) {
    const auto held = [](bool dineIn, int table, int guests, double discount) {
        return SavedOrder::fromCart({cartLine(QStringLiteral("A"), 10, 1)}, std::nullopt, guests, dineIn, std::nullopt,
                                    discount, std::nullopt, table);
    };
    // Building these orders succeeds; the range check sits in saveOrder. The common start of the
    // message shows that the refusal came from there.
    const struct {
        const char* name;
        SavedOrder order;
    } cases[] = {
        {"table -5", held(true, -5, 2, 0)},
        {"no table for a dine-in order", held(true, 0, 2, 0)},
        {"no guests", held(false, 1, 0, 0)},
        {"-3 guests", held(true, 2, -3, 0)},
        {"a discount of 1e20", held(false, 1, 1, 1e20)},
        {"a negative discount", held(false, 1, 1, -1)},
    };
    for (const auto& c : cases) {
        const Result<QString> saved = repo.saveOrder(c.order);
        ASSERT_FALSE(saved) << c.name;
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("Failed to hold the order: "))) << c.name;
    }
    // A refused order must leave no row behind.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM saved_orders")).toInt(), 0);
    EXPECT_TRUE(repo.saveOrder(held(false, 0, 1, 10)));  // a take-away order needs no table
}

TEST_F(SavedOrdersRepositoryTest, FailuresAreGivenToTheCaller) {
    // SQLite lets a TEXT primary key be NULL, so this insert works and leaves a row without a
    // usable id.
    db().execute(QStringLiteral("INSERT INTO saved_orders (id, items_json, created_at) VALUES (NULL, '[]', 'x')"));
    EXPECT_FALSE(repo.getPendingOrders().has_value());  // one unreadable row fails the list

    // With the manager gone, reading, saving and completing must each return an error instead of
    // crashing.
    setGlobalPersistenceManager(nullptr);
    EXPECT_FALSE(repo.getPendingOrders().has_value());
    EXPECT_FALSE(repo.saveOrder(SavedOrder{}).has_value());
    EXPECT_FALSE(repo.completeOrder(QStringLiteral("1")).has_value());
}
