/*
 * Drives the payment model as a cashier would, by typing received and discount texts, choosing
 * methods and tapping quick amounts, then checks the totals and whether the sale can be confirmed.
 * Parameterised suites cover the number rules: the quick amounts, cash against a fixed total and
 * the tax percentage. Several cases use values that binary floating point can't hold exactly,
 * because an exact amount must neither be refused nor shown twice.
 */
#include "core/utils/money.h"
#include "features/sales/domain/payment_model.h"
#include "features/sales/domain/vat.h"

#include <gtest/gtest.h>

namespace {

struct QuickCase {
    double grandTotal;
    QList<double> chips;
};

class QuickAmounts : public ::testing::TestWithParam<QuickCase> {};

// The lists are compared exactly and in order, so a chip that is off by a tiny fraction fails too.
TEST_P(QuickAmounts, RoundsUpWithoutRepeatsAscending) {
    EXPECT_EQ(quickAmounts(GetParam().grandTotal), GetParam().chips);
}

// The expected chips are the total, then the next multiples of 5, 10, 50 and 100. For 23.5 these
// are 25, 30, 50 and 100; for 45 both 10 and 50 lead to 50, which appears once; for 100 they all
// coincide with the total.
INSTANTIATE_TEST_SUITE_P(Totals, QuickAmounts,
                         ::testing::Values(QuickCase{23.5, {23.5, 25, 30, 50, 100}}, QuickCase{45, {45, 50, 100}},
                                           QuickCase{100, {100}}, QuickCase{0, {0}},
                                           QuickCase{101, {101, 105, 110, 150, 200}},
                                           // A cent total with binary noise must not give two "45.00" chips.
                                           QuickCase{44.99999999999999, {45, 50, 100}}));

TEST(PaymentModel, ChipsAreWrittenWithTwoDecimalsAndCountAsReceived) {
    PaymentModel model(23.5, 0, 0.15);
    const QList<double> chips = model.quickAmounts();
    // Guards the indexed reads below.
    ASSERT_EQ(chips.size(), 5);
    EXPECT_EQ(Money::format(chips[0]), Money::kRiyalSign + QStringLiteral(" 23.50"));
    model.applyQuickAmount(chips[1]);
    EXPECT_EQ(model.receivedText(), QStringLiteral("25.00"));
    EXPECT_TRUE(model.canConfirm());
    EXPECT_DOUBLE_EQ(model.change(), 1.5);
}

struct CashCase {
    const char* received;
    bool canConfirm;
    // Kept apart from canConfirm because an empty field blocks confirming without showing a
    // warning.
    bool insufficient;
    double change;
};

class CashAgainstSixty : public ::testing::TestWithParam<CashCase> {};

TEST_P(CashAgainstSixty, ConfirmOnlyWhenReceivedCoversTheTotal) {
    const CashCase c = GetParam();
    PaymentModel model(60, 0, 0.15);
    model.setReceivedText(QString::fromUtf8(c.received));
    EXPECT_EQ(model.canConfirm(), c.canConfirm) << c.received;
    EXPECT_EQ(model.showsInsufficient(), c.insufficient) << c.received;
    // Change stays at 0 while the cash is short: 50 against 60 gives 0, not -10.
    EXPECT_DOUBLE_EQ(model.change(), c.change) << c.received;
}

INSTANTIATE_TEST_SUITE_P(Received, CashAgainstSixty,
                         ::testing::Values(CashCase{"", false, false, 0}, CashCase{"50", false, true, 0},
                                           CashCase{"59.99", false, true, 0}, CashCase{"60", true, false, 0},
                                           CashCase{" 60.00 ", true, false, 0}, CashCase{"100", true, false, 40},
                                           // Not a number: counts as nothing received, so no warning.
                                           CashCase{"1.2.3", false, false, 0}, CashCase{".", false, false, 0}));

TEST(PaymentModel, DiscountIsLimitedToTheOrderTotal) {
    PaymentModel model(100, 0, 0.15);
    model.setDiscountText(QStringLiteral("150"));
    // The typed 150 is cut to the order total of 100, so the grand total stops at 0 instead of
    // going to -50.
    EXPECT_DOUBLE_EQ(model.discount(), 100);
    EXPECT_DOUBLE_EQ(model.grandTotal(), 0);
    EXPECT_TRUE(model.canConfirm()) << "nothing to collect";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(model.result(), (PaymentResult{PaymentMethod::cash, 100, 0}));

    model.setDiscountText(QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(model.grandTotal(), 87.5);
    // Text that isn't a number counts as no discount; the 12.5 entered before it must not linger.
    model.setDiscountText(QStringLiteral("1.2.3"));
    EXPECT_DOUBLE_EQ(model.discount(), 0);
    EXPECT_FALSE(model.showsSummary());
}

TEST(PaymentModel, CardMethodsConfirmWithoutCashAndHideTheCashBlock) {
    for (const QString& method : {PaymentMethod::mada, PaymentMethod::card}) {
        PaymentModel model(60, 0, 0.15);
        model.setReceivedText(QStringLiteral("70"));
        model.selectMethod(method);
        EXPECT_FALSE(model.showsCashBlock());
        EXPECT_TRUE(model.canConfirm());
        EXPECT_FALSE(model.showsInsufficient());
        EXPECT_EQ(model.receivedText(), QStringLiteral("70")) << "only choosing cash empties it";
        // 5 is less than the total of 60, yet confirming stays possible because the received
        // amount doesn't count for these methods.
        model.setReceivedText(QStringLiteral("5"));
        EXPECT_TRUE(model.canConfirm());
        EXPECT_EQ(model.result().method, method);
    }
}

TEST(PaymentModel, ChoosingCashEmptiesTheReceivedField) {
    PaymentModel model(60, 0, 0.15);
    model.setReceivedText(QStringLiteral("70"));
    model.selectMethod(PaymentMethod::card);
    model.selectMethod(PaymentMethod::cash);
    EXPECT_TRUE(model.receivedText().isEmpty());

    model.setReceivedText(QStringLiteral("70"));
    // Choosing the current method again still empties the field, so selectMethod can't simply
    // return when nothing changes.
    model.selectMethod(PaymentMethod::cash);  // already cash
    EXPECT_TRUE(model.receivedText().isEmpty());
}

TEST(PaymentModel, InitialDiscountFillsTheFieldAndTheSummary) {
    PaymentModel withDiscount(100, 5, 0.15);
    EXPECT_EQ(withDiscount.discountText(), QStringLiteral("5.00"));
    EXPECT_TRUE(withDiscount.showsSummary());
    EXPECT_DOUBLE_EQ(withDiscount.grandTotal(), 95);

    PaymentModel without(100, 0, 0.15);
    // A discount of zero leaves the field empty rather than showing "0.00".
    EXPECT_TRUE(without.discountText().isEmpty());
    EXPECT_FALSE(without.showsSummary());
}

// The discount comes off first, 125 - 10 = 115, and the tax is then taken out of that sum: 115 ×
// 0.15 / 1.15 = 15, leaving 100 net. The division isn't exact in binary, hence the tolerance.
TEST(PaymentModel, TaxIsTheVatInsideTheGrandTotal) {
    PaymentModel model(125, 10, 0.15);
    EXPECT_DOUBLE_EQ(model.grandTotal(), 115);
    EXPECT_NEAR(model.taxAmount(), 15, 1e-9);
    EXPECT_NEAR(model.netSubtotal(), 100, 1e-9);
}

TEST(PaymentModel, AnExactCashAmountIsEnoughDespiteBinaryNoise) {
    // 0.1 + 0.2 is 0.30000000000000004: typing 0.30 must still be enough.
    PaymentModel model(0.1 + 0.2, 0, 0.15);
    // The typed 0.30 is slightly below the stored total as a double, so a plain comparison would
    // refuse it.
    model.setReceivedText(QStringLiteral("0.30"));
    EXPECT_TRUE(model.canConfirm());
    EXPECT_FALSE(model.hasChange());
    // The first chip is the total itself, and tapping it must be enough to pay.
    model.applyQuickAmount(model.quickAmounts().first());
    EXPECT_TRUE(model.canConfirm());
}

TEST(PaymentModel, MethodTilesInOrderWithTheirLabels) {
    // The values are checked against literal strings, so a changed constant or a new order of the
    // tiles shows up here.
    const auto& options = paymentMethodOptions();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].value, QStringLiteral("cash"));
    EXPECT_EQ(options[0].label, (LocalizedText{QStringLiteral("Cash"), QStringLiteral("نقدي")}));
    EXPECT_EQ(options[1].value, QStringLiteral("mada"));
    EXPECT_EQ(options[1].label, (LocalizedText{QStringLiteral("MADA"), QStringLiteral("MADA")}));
    EXPECT_EQ(options[2].value, QStringLiteral("card"));
    EXPECT_EQ(options[2].label, (LocalizedText{QStringLiteral("Card"), QStringLiteral("بطاقة")}));
}

struct RateCase {
    double rate;
    int percent;
};

class TaxLabel : public ::testing::TestWithParam<RateCase> {};

// Merely cutting off the decimals would turn 0.29 into 28, while 0.145 must still give 14 and not
// 15.
TEST_P(TaxLabel, ShowsTheRateAsAWholePercentage) {
    const RateCase c = GetParam();
    EXPECT_EQ(Vat::percent(c.rate), c.percent);
    const QString p = QString::number(c.percent);
    EXPECT_EQ(Vat::taxLabel(c.rate).en, QStringLiteral("Tax (") + p + QStringLiteral("%)"));
    EXPECT_EQ(Vat::taxLabel(c.rate).ar, QStringLiteral("الضريبة (") + p + QStringLiteral("%)"));
}

INSTANTIATE_TEST_SUITE_P(Rates, TaxLabel,
                         ::testing::Values(RateCase{0.15, 15}, RateCase{0.145, 14}, RateCase{0, 0},
                                           // 0.29 × 100 is 28.999999999999996 in binary.
                                           RateCase{0.29, 29}, RateCase{0.57, 57}, RateCase{0.05, 5}));

}  // namespace
