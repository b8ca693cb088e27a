/*
 * Fixes the small rules behind the sales screen: category chips and icons, stock badges, the age
 * of a held order, reading typed amounts, the lowest price allowed and the wording of messages.
 * Each test hands plain values to functions and compares what comes back, so there is no shared
 * state and no order between the tests. Many use a table of cases and print the input with a
 * failure, which tells the cases of one loop apart.
 */
#include "core/utils/money.h"
#include "features/sales/domain/amount_text.h"
#include "features/sales/domain/price_editor.h"
#include "features/sales/domain/product_browsing.h"
#include "features/sales/domain/sales_messages.h"

#include <gtest/gtest.h>

namespace {

namespace PB = ProductBrowsing;

// Name, stock and minimum are what callers choose; the other values are fillers that the checks
// here don't depend on.
Product item(const QString& name, int stock, int minimum, const QString& category = QStringLiteral("Drinks"),
             const QString& barcode = QStringLiteral("000")) {
    Product p;
    p.name = name;
    p.name_ar = QStringLiteral("عصير");
    p.barcode = barcode;
    p.quantity = stock;
    p.minQuantity = minimum;
    p.category = category;
    return p;
}

TEST(Browsing, CategoriesOnceEachInTextOrderAfterAll) {
    const QStringList names{QStringLiteral("Grill"), QStringLiteral("Drinks"), QStringLiteral("عام"),
                            QStringLiteral("Grill"), QStringLiteral("All")};
    // The category named All merges with the leading chip instead of appearing twice, and so does
    // the second Grill. Arabic names come after Latin ones in text order.
    EXPECT_EQ(PB::categoryChips(names), (QStringList{QStringLiteral("All"), QStringLiteral("Drinks"),
                                                     QStringLiteral("Grill"), QStringLiteral("عام")}));
    EXPECT_EQ(PB::categoryChips({}), QStringList{QStringLiteral("All")});
}

TEST(Browsing, CategoryLabelsAndIcons) {
    // Up to 9 characters stay as they are. Longer labels keep their first 7 and gain three dots,
    // so a cut label is 10 characters long.
    EXPECT_EQ(PB::formatCategoryLabel(QStringLiteral("Beverages")), QStringLiteral("Beverages"));    // 9
    EXPECT_EQ(PB::formatCategoryLabel(QStringLiteral("Appetizers")), QStringLiteral("Appetiz..."));  // 10
    EXPECT_EQ(PB::formatCategoryLabel(QStringLiteral("مشروبات ساخنة")), QStringLiteral("مشروبات..."));

    struct Case {
        const char* name;
        PB::CategoryIcon icon;
    };
    using I = PB::CategoryIcon;
    // Words are found inside the name whatever their case, and the order of the checks matters:
    // Main Grill is a main dish, not a grill, and Sweet drinks is a drink, though Sweets is a
    // dessert. All must be the whole name, so All day falls through to the general icon.
    for (const Case& c : {Case{"ALL", I::All}, Case{"Cold Starters", I::Starter}, Case{"Appetizer", I::Starter},
                          Case{"Green Salad", I::Salad}, Case{"Vegetables", I::Salad}, Case{"Main Grill", I::Main},
                          Case{"Set meals", I::Main}, Case{"Mixed Grill", I::Grill}, Case{"MEAT", I::Grill},
                          Case{"Sweet drinks", I::Drink}, Case{"Fresh Juice", I::Drink}, Case{"Desserts", I::Dessert},
                          Case{"Sweets", I::Dessert}, Case{"Bakery", I::General}, Case{"All day", I::General}})
        EXPECT_EQ(PB::categoryIcon(QString::fromUtf8(c.name)), c.icon) << c.name;
}

TEST(Browsing, StockBadgesAndWhatCanBeTapped) {
    struct Case {
        int stock;
        int minimum;
        PB::StockBadge badge;
        bool sellable;
    };
    using B = PB::StockBadge;
    // A badge needs a stock at or below the minimum; it is then Low above zero and Out otherwise.
    // Selling depends on the stock being above zero, apart from the badge: -2 against a minimum of
    // -3 shows no badge and still can't be sold.
    for (const Case& c : {Case{0, 0, B::Out, false}, Case{5, 5, B::Low, true}, Case{-2, -2, B::Out, false},
                          Case{-2, -3, B::None, false}, Case{6, 5, B::None, true}, Case{1, 3, B::Low, true}}) {
        const Product p = item(QStringLiteral("x"), c.stock, c.minimum);
        EXPECT_EQ(PB::stockBadge(p), c.badge) << c.stock << "/" << c.minimum;
        EXPECT_EQ(PB::isSellable(p), c.sellable) << c.stock << "/" << c.minimum;
    }
    EXPECT_EQ(PB::stockBadgeText(B::Low), (LocalizedText{QStringLiteral("Low Stock"), QStringLiteral("مخزون منخفض")}));
    EXPECT_EQ(PB::stockBadgeText(B::Out),
              (LocalizedText{QStringLiteral("Out of Stock"), QStringLiteral("نفذ من المخزون")}));
}

TEST(Browsing, LayoutBreakpoint) {
    // The limit itself is still narrow: 1000 is not wide, 1001 is.
    EXPECT_FALSE(PB::isWideLayout(1000));
    EXPECT_TRUE(PB::isWideLayout(1001));
}

TEST(Browsing, HeldOrderAge) {
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        const char* en;
        const char* ar;
    };
    // Ages are rounded down: 59 minutes 59 seconds shows 59 m, and 119 minutes shows 1 h. The
    // negative case is an order held 300 seconds in the future, as after a clock change, and shows
    // 0 m rather than a negative age.
    for (const Case& c : {Case{30, "0 m", "0 د"}, Case{59 * 60 + 59, "59 m", "59 د"}, Case{60 * 60, "1 h", "1 س"},
                          Case{119 * 60, "1 h", "1 س"}, Case{120 * 60, "2 h", "2 س"}, Case{-300, "0 m", "0 د"}}) {
        const LocalizedText age = PB::heldOrderAge(now.addSecs(-c.secondsAgo), now);
        EXPECT_EQ(age.en, QString::fromUtf8(c.en)) << c.secondsAgo;
        EXPECT_EQ(age.ar, QString::fromUtf8(c.ar)) << c.secondsAgo;
    }
}

TEST(AmountText, InputRulesAndReading) {
    struct Case {
        const char* text;
        bool twoDecimal;
        bool digitsAndPoint;
        double value;
    };
    // The three functions judge apart from each other. 1.234 breaks the two-decimal rule and still
    // reads as 1.234; 1.2.3 has only digits and points but reads as 0; "12 " is refused as input
    // yet reads as 12. The empty text passes both input rules, so a field can be cleared.
    for (const Case& c : {Case{"", true, true, 0}, Case{"12.5", true, true, 12.5}, Case{".", true, true, 0},
                          Case{"8.", true, true, 8}, Case{".25", true, true, 0.25}, Case{"1.234", false, true, 1.234},
                          Case{"1.2.3", false, true, 0}, Case{"-5", false, false, 0}, Case{"1e3", false, false, 0},
                          Case{"١٢", false, false, 0}, Case{"12 ", false, false, 12}, Case{"inf", false, false, 0}}) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AmountText::isTwoDecimalInput(text), c.twoDecimal) << c.text;
        EXPECT_EQ(AmountText::isDigitsAndPointInput(text), c.digitsAndPoint) << c.text;
        EXPECT_DOUBLE_EQ(AmountText::readOrZero(text), c.value) << c.text;
    }
}

TEST(PriceEditor, NeverBelowTheLinesMinimum) {
    // This asks whether a price came back at all. The result can be empty, which differs from a
    // price of 0, as the last check of accept with a minimum of 0 shows.
    EXPECT_FALSE(PriceEditor::accept(QStringLiteral("7.99"), 8));
    EXPECT_EQ(PriceEditor::accept(QStringLiteral("8"), 8), 8.0);
    EXPECT_EQ(PriceEditor::accept(QStringLiteral("8.00"), 8), 8.0);
    EXPECT_FALSE(PriceEditor::accept(QString(), 8));
    EXPECT_FALSE(PriceEditor::accept(QString(), 0)) << "an empty field is no price";
    EXPECT_FALSE(PriceEditor::accept(QStringLiteral("."), 0));
    EXPECT_EQ(PriceEditor::accept(QStringLiteral("0"), 0), 0.0);

    const QString sign = Money::kRiyalSign;
    // The minimum is written with two decimals in both languages, so 8 appears as 8.00.
    EXPECT_EQ(PriceEditor::belowMinimumMessage(8),
              (LocalizedText{QStringLiteral("Price must be ≥ ") + sign + QStringLiteral(" 8.00"),
                             QStringLiteral("السعر يجب أن يكون أكبر من أو يساوي ") + sign + QStringLiteral(" 8.00")}));
    EXPECT_EQ(PriceEditor::minimumLine(0),
              (LocalizedText{QStringLiteral("Min price: ") + sign + QStringLiteral(" 0.00"),
                             QStringLiteral("الحد الأدنى للسعر: ") + sign + QStringLiteral(" 0.00")}));
}

TEST(SalesMessages, RowPlusRefusal) {
    // The stock figure has to appear in the English and the Arabic text alike.
    EXPECT_EQ(SalesMessages::cannotAddMore(2),
              (SalesToast{SalesToastKind::Warning,
                          {QStringLiteral("Cannot add more! Available stock: 2"),
                           QStringLiteral("لا يمكن إضافة المزيد! الكمية المتاحة في المخزون: 2")}}));
}

}  // namespace
