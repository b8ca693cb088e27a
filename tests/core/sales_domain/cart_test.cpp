/*
 * Checks the cart in memory, without a database. A product becomes a line that records its values
 * at that moment, Cart changes quantities and prices under the stock limits, and free functions
 * read a line back or say why it can't be sold. Lines are maps of loosely typed values, possibly
 * restored from JSON, so reading has to cope with missing, fractional and huge entries. The last
 * tests cover the money side: totals after discount, with tax contained in the price, and the tax
 * rate that applies.
 */
#include "core/utils/money.h"
#include "features/sales/domain/cart.h"
#include "features/sales/domain/cart_totals.h"
#include "features/sales/domain/vat.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The lowest price is 80% of the price and the wholesale price half of it, so 12.5 gives 10 and
// 6.25, the figures the first test expects.
Product product(const QString& code, int stock, double price = 10) {
    Product p;
    p.name = QStringLiteral("Latte ") + code;
    p.name_ar = QStringLiteral("لاتيه ") + code;
    p.barcode = code;
    p.price = price;
    p.minPrice = price * 0.8;
    p.wholesalePrice = price / 2;
    p.quantity = stock;
    p.minQuantity = 1;
    p.category = QStringLiteral("Drinks");
    p.imagePath = QStringLiteral("/img/") + code + QStringLiteral(".png");
    return p;
}

// The time is handed in, not read from the clock, so the date of a line can be compared exactly.
const QDateTime kNow(QDate(2025, 3, 1), QTime(9, 30));

TEST(Cart, ANewLineCarriesTheProductAsJustRead) {
    Cart cart;
    EXPECT_EQ(cart.addProduct(product(QStringLiteral("111"), 7, 12.5), QStringLiteral("ar"), kNow),
              Cart::AddResult::Added);
    ASSERT_EQ(cart.size(), 1);
    const CartLine& line = cart.lines().first();
    EXPECT_EQ(line.value(CartLineKey::id).toString(), QStringLiteral("111"));
    // The language given when adding picks the name, and the line keeps that one name.
    EXPECT_EQ(line.value(CartLineKey::name).toString(), QStringLiteral("لاتيه 111"));
    EXPECT_DOUBLE_EQ(cartLinePrice(line), 12.5);
    EXPECT_EQ(cartLineQty(line), 1);
    EXPECT_EQ(cartLineStock(line), 7);
    EXPECT_DOUBLE_EQ(line.value(CartLineKey::wholesalePrice).toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(cartLineMinPrice(line), 10);
    EXPECT_EQ(line.value(CartLineKey::date).toDateTime(), kNow);
    EXPECT_EQ(line.value(CartLineKey::imagePath).toString(), QStringLiteral("/img/111.png"));

    cart.addProduct(product(QStringLiteral("222"), 3), QStringLiteral("en"), kNow);
    EXPECT_EQ(cart.lines().last().value(CartLineKey::name).toString(), QStringLiteral("Latte 222"));
    EXPECT_EQ(cart.indexOf(QStringLiteral("222")), 1) << "new lines go to the end";
}

TEST(Cart, RepeatedAddsStopAtTheStockReadAtThatMoment) {
    Cart cart;
    const QString code = QStringLiteral("111");
    cart.addProduct(product(code, 2), QStringLiteral("en"), kNow);
    EXPECT_EQ(cart.addProduct(product(code, 2), QStringLiteral("en"), kNow), Cart::AddResult::Increased);
    // Adding checks against the stock of the product passed in: with 2 in stock the quantity goes
    // 1, 2 and is then refused.
    EXPECT_EQ(cart.addProduct(product(code, 2), QStringLiteral("en"), kNow), Cart::AddResult::AtMaximum);
    EXPECT_EQ(cartLineQty(cart.lines().first()), 2);

    // Restocked meanwhile: the fresh stock lets the line grow, but the
    // stock the line recorded is not refreshed.
    EXPECT_EQ(cart.addProduct(product(code, 5), QStringLiteral("en"), kNow), Cart::AddResult::Increased);
    EXPECT_EQ(cartLineQty(cart.lines().first()), 3);
    EXPECT_EQ(cartLineStock(cart.lines().first()), 2);

    // Sold elsewhere meanwhile: the line is already above the stock now.
    EXPECT_EQ(cart.addProduct(product(code, 1), QStringLiteral("en"), kNow), Cart::AddResult::AtMaximum);
    EXPECT_EQ(cartLineQty(cart.lines().first()), 3);
    EXPECT_EQ(cart.size(), 1);
}

TEST(Cart, PlusIsBoundedByTheRecordedStockAndMinusRemovesTheLastUnit) {
    Cart cart;
    cart.addProduct(product(QStringLiteral("111"), 2), QStringLiteral("en"), kNow);
    cart.addProduct(product(QStringLiteral("222"), 9), QStringLiteral("en"), kNow);
    // Unlike addProduct, increase gets no fresh product, so the limit is the stock recorded in the
    // line, here 2.
    EXPECT_EQ(cart.increase(0), Cart::IncreaseResult::Increased);
    EXPECT_EQ(cart.increase(0), Cart::IncreaseResult::AtStock);
    EXPECT_EQ(cartLineQty(cart.lines()[0]), 2);

    cart.decrease(0);
    EXPECT_EQ(cartLineQty(cart.lines()[0]), 1);
    // Taking away the last unit removes the line, and the second line moves up to position 0.
    // Positions kept from before such a call may be wrong afterwards.
    cart.decrease(0);
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cart.lines()[0].value(CartLineKey::id).toString(), QStringLiteral("222"));

    cart.remove(0);
    EXPECT_TRUE(cart.isEmpty());
    // Positions that are gone (a double tap on a removed row) change nothing.
    cart.decrease(3);
    cart.remove(-1);
    // A position out of range gives the same answer as a line at its limit, so callers can't tell
    // the two apart.
    EXPECT_EQ(cart.increase(5), Cart::IncreaseResult::AtStock);
}

TEST(Cart, TotalsFollowPricesQuantitiesAndNewPrices) {
    Cart cart;
    cart.addProduct(product(QStringLiteral("111"), 9, 12.5), QStringLiteral("en"), kNow);
    cart.increase(0);
    cart.increase(0);
    // One add and two increases make 3 × 12.5 = 37.5. The second line adds 3, and its new price of
    // 8 later raises the sum from 40.5 to 45.5.
    EXPECT_DOUBLE_EQ(cartLineTotal(cart.lines()[0]), 37.5);
    cart.addProduct(product(QStringLiteral("222"), 9, 3), QStringLiteral("en"), kNow);
    EXPECT_DOUBLE_EQ(cart.totalAmount(), 40.5);
    cart.setPrice(1, 8);
    EXPECT_DOUBLE_EQ(cart.totalAmount(), 45.5);
}

TEST(Cart, RestoredLinesWithoutDateCountLikeAnyOther) {
    Cart cart;
    CartLine restored = makeCartLine(product(QStringLiteral("333"), 4, 5), QStringLiteral("en"), kNow);
    // Takes out the date, which held orders drop, and the lowest price, which then reads as 0.
    restored.remove(CartLineKey::date);
    restored.remove(CartLineKey::minPrice);
    restored.insert(CartLineKey::qty, 2);
    cart.replaceLines({restored});
    EXPECT_DOUBLE_EQ(cart.totalAmount(), 10);
    EXPECT_DOUBLE_EQ(cartLineMinPrice(cart.lines()[0]), 0);
    // The restored line is found by its id, so the quantity rises from 2 to 3 instead of a second
    // line appearing. One increase reaches the stock of 4, and the next is refused.
    EXPECT_EQ(cart.addProduct(product(QStringLiteral("333"), 4, 5), QStringLiteral("en"), kNow),
              Cart::AddResult::Increased);
    EXPECT_EQ(cart.increase(0), Cart::IncreaseResult::Increased);
    EXPECT_EQ(cart.increase(0), Cart::IncreaseResult::AtStock);
}

TEST(CartLine, AQuantityReadsAsAWholeNumberWithinIntWhateverTheLineHolds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // Fractions are cut toward zero, values beyond int stop at its limits, and a missing value or
    // NaN gives 0. A plain cast of an out-of-range double to int is undefined behaviour in C++, so
    // the limits must be applied before converting.
    const std::vector<std::pair<QVariant, int>> cases{
        {2, 2},          {2.7, 2},       {-3, -3}, {3e9, most},
        {1e20, most},    {-1e20, least}, {nan, 0}, {std::numeric_limits<double>::infinity(), most},
        {QVariant(), 0},
    };
    for (const auto& [value, expected] : cases) {
        CartLine line;
        // Quantity and stock get the same value, because both follow the same reading rule.
        line.insert(CartLineKey::qty, value);
        line.insert(CartLineKey::quantity, value);
        EXPECT_EQ(cartLineQty(line), expected) << value.toString().toStdString();
        EXPECT_EQ(cartLineStock(line), expected) << value.toString().toStdString();
    }
}

TEST(CartLine, OnlyWholeUnitsFromOneAndAmountsOfZeroOrMoreMaySell) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QVariant qty;
        QVariant price;
        bool sells;
    };
    // This check is stricter than reading: 2.7 reads as 2 but may not be sold, and the text "2" is
    // refused although it looks like a number. The largest int passes with a stock of 5, so the
    // stock plays no part here.
    const std::vector<Case> cases{
        {1, 10.0, true},
        {qint64(std::numeric_limits<int>::max()), 0.0, true},
        {3.0, 12, true},  // whole doubles and whole-number prices, as JSON gives them back
        {qint64(std::numeric_limits<int>::max()) + 1, 10.0, false},
        {0, 10.0, false},
        {-3, 10.0, false},
        {2.7, 10.0, false},
        {3e9, 10.0, false},
        {nan, 10.0, false},
        {QStringLiteral("2"), 10.0, false},
        {QVariant(), 10.0, false},
        {1, -10.0, false},
        {1, std::numeric_limits<double>::infinity(), false},
        {1, nan, false},
        {1, QVariant(), false},
    };
    // Each line starts out sellable and has just its quantity and price replaced, so a problem
    // must come from those two.
    for (const Case& c : cases) {
        CartLine line = makeCartLine(product(QStringLiteral("111"), 5), QStringLiteral("en"), kNow);
        line.insert(CartLineKey::qty, c.qty);
        line.insert(CartLineKey::price, c.price);
        // A result means a problem was found, hence the negation.
        EXPECT_EQ(!cartLineProblem(line), c.sells)
            << c.qty.toString().toStdString() << " × " << c.price.toString().toStdString();
    }
    // An empty code leaves the line without an id, while its name still holds text; the missing id
    // is enough to refuse it.
    CartLine nameless = makeCartLine(product(QString(), 5), QStringLiteral("en"), kNow);
    EXPECT_TRUE(cartLineProblem(nameless));

    // The list names the first line that cannot be sold.
    CartLine bad = makeCartLine(product(QStringLiteral("222"), 5), QStringLiteral("en"), kNow);
    bad.insert(CartLineKey::qty, 0);
    // The faulty line comes second, so the check has to look past the good one, and the message
    // must name the line at fault.
    const auto problem =
        cartLinesProblem({makeCartLine(product(QStringLiteral("111"), 5), QStringLiteral("en"), kNow), bad});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->en, QStringLiteral("Latte 222: the quantity must be a whole number of at least 1"));
}

TEST(Cart, APriceThatIsNotAnAmountOfZeroOrMoreIsRefused) {
    Cart cart;
    cart.addProduct(product(QStringLiteral("111"), 5, 12), QStringLiteral("en"), kNow);
    for (const double price :
         {-10.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(cart.setPrice(0, price));
    EXPECT_DOUBLE_EQ(cartLinePrice(cart.lines()[0]), 12);
    // Zero is accepted although the lowest price of this line is 9.6: setPrice checks that the
    // price is a real amount, not that it keeps to the minimum.
    EXPECT_TRUE(cart.setPrice(0, 0));
    EXPECT_DOUBLE_EQ(cart.totalAmount(), 0);
}

// The first three fields go into the calculation; the last three are the results expected from it.
struct TotalsCase {
    double total;
    double discount;
    double rate;
    double grand;
    double tax;
    double subtotal;
};

class CartTotalsTable : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(CartTotalsTable, GrandTotalTaxAndSubtotal) {
    const TotalsCase c = GetParam();
    const CartTotals t = CartTotals::compute(c.total, c.discount, c.rate);
    // Rates such as 0.15 have no exact binary form, so the results are compared with a tiny
    // tolerance.
    EXPECT_NEAR(t.grandTotal, c.grand, 1e-9);
    EXPECT_NEAR(t.taxAmount, c.tax, 1e-9);
    EXPECT_NEAR(t.subtotalAmount, c.subtotal, 1e-9);
}

// The discount comes off first and the tax is then taken out of what is left: 127.5 - 12.5 = 115,
// 115 / 1.15 = 100 before tax, and the tax is 15. With a rate of 0 the whole amount is the
// subtotal.
INSTANTIATE_TEST_SUITE_P(Cases, CartTotalsTable,
                         ::testing::Values(TotalsCase{115, 0, 0.15, 115, 15, 100},
                                           TotalsCase{127.5, 12.5, 0.15, 115, 15, 100},
                                           // A discount above the total gives 0, never a negative total.
                                           TotalsCase{150, 200, 0.15, 0, 0, 0}, TotalsCase{100, 0, 0, 100, 0, 100},
                                           TotalsCase{105, 0, 0.05, 105, 5, 100}));

TEST(Vat, TheStoreRateOrFifteenPercentWithoutAStoreRecord) {
    EXPECT_DOUBLE_EQ(Vat::rateOf(std::nullopt), 0.15);
    StoreInfo store;
    store.vatRate = 0.05;
    EXPECT_DOUBLE_EQ(Vat::rateOf(store), 0.05);
    // A stored rate of 0 is a real rate and must not fall back to 15 percent; that default is for
    // a missing store record.
    store.vatRate = 0;
    EXPECT_DOUBLE_EQ(Vat::rateOf(store), 0);
}

}  // namespace
