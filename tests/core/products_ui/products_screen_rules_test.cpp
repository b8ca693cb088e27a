/*
 * Checks the display and decision rules of a product screen as plain function calls, without
 * building a screen or opening a store. Filter words travel two ways: a label picked on screen is
 * mapped to the word kept in the data, and that word is mapped back to a label in the screen's
 * language. The other rules take stock numbers, a scroll position or dialog input and give a text,
 * a colour, a border or a yes or no. The tests share no state, and the table-driven ones print
 * their inputs on failure so the broken row can be found.
 */
#include "shared/catalogue/product_repository_int.h"
#include "features/products/domain/products_screen_rules.h"

#include <gtest/gtest.h>

namespace Rules = ProductsScreenRules;

namespace {
std::string s(const QString& text) { return text.toStdString(); }
std::string s(const std::optional<QString>& text) { return text ? text->toStdString() : std::string("<none>"); }
}  // namespace

TEST(ProductsScreenRules, AvailabilityLabelsRoundTripThroughTheStoredWordsInBothLanguages) {
    // The stored words double as the labels of the non-English screen. The loop below pairs
    // labels[i] with words[i], so both lists must keep this order.
    const QStringList words{ProductFilter::kAll, ProductFilter::kAvailable, ProductFilter::kLow, ProductFilter::kOut};
    EXPECT_EQ(Rules::availabilityOptions(true), (QStringList{"All", "Available", "Low", "Out of Stock"}));
    EXPECT_EQ(Rules::availabilityOptions(false), words);
    for (bool english : {true, false}) {
        const QStringList labels = Rules::availabilityOptions(english);
        for (int i = 0; i < words.size(); ++i) {
            EXPECT_EQ(s(Rules::mapAvailabilityToDb(labels[i], english)), s(words[i]));
            EXPECT_EQ(s(Rules::mapAvailabilityFromDb(words[i], english)), s(labels[i]));
        }
    }
    // An English label on an Arabic screen is no label there, and the reverse.
    EXPECT_EQ(s(Rules::mapAvailabilityToDb("Low", false)), "Low");
    // A word outside the four is handed back unchanged, while an absent one stays absent instead
    // of turning into "All".
    EXPECT_EQ(s(Rules::mapAvailabilityFromDb(QStringLiteral("something"), true)), "something");
    EXPECT_FALSE(Rules::mapAvailabilityFromDb(std::nullopt, true));
}

TEST(ProductsScreenRules, OnlyTheAllLabelStandsForAllCategories) {
    // With the English flag both "All" and the stored word lead to kAll; without it "All" is an
    // ordinary category name.
    EXPECT_EQ(s(Rules::mapCategoryToDb("All", true)), s(ProductFilter::kAll));
    EXPECT_EQ(s(Rules::mapCategoryToDb(ProductFilter::kAll, false)), s(ProductFilter::kAll));
    // On an English screen the Arabic word is just another category name.
    EXPECT_EQ(s(Rules::mapCategoryToDb(ProductFilter::kAll, true)), s(ProductFilter::kAll));
    EXPECT_EQ(s(Rules::mapCategoryToDb("All", false)), "All");
    EXPECT_EQ(s(Rules::mapCategoryToDb("Drinks", true)), "Drinks");
    EXPECT_EQ(s(Rules::mapCategoryFromDb(ProductFilter::kAll, true)), "All");
    EXPECT_EQ(s(Rules::mapCategoryFromDb(QStringLiteral("Drinks"), true)), "Drinks");
    EXPECT_FALSE(Rules::mapCategoryFromDb(std::nullopt, false));

    // The stored word goes in front and nothing is merged, so a real category called "All"
    // survives. On an English screen it then reads the same as the leading entry: "All", "Drinks",
    // "All", "Shawarma".
    const QStringList list = Rules::categoryList({"Drinks", "All", "Shawarma"});
    EXPECT_EQ(list, (QStringList{ProductFilter::kAll, "Drinks", "All", "Shawarma"}));
    EXPECT_EQ(Rules::categoryLabels(list, true), (QStringList{"All", "Drinks", "All", "Shawarma"}));
    EXPECT_EQ(Rules::categoryLabels(list, false), list);
    // An empty list stays empty: the leading entry comes from categoryList, not from the
    // labelling.
    EXPECT_TRUE(Rules::categoryLabels({}, true).isEmpty());
}

TEST(ProductsScreenRules, ChosenFilterFollowsTheStateHolder) {
    const QString all = ProductFilter::kAll;
    struct Case {
        std::optional<QString> chosen;
        QString cubit;
        bool empty;
        std::optional<QString> expected;
    };
    // The result is the second value whatever was chosen before, with one exception: kAll together
    // with an empty page gives no choice. So "Drinks" on an empty page stays "Drinks", but kAll on
    // that page clears the choice.
    const std::vector<Case> cases = {
        {std::nullopt, all, true, std::nullopt},                                   // cleared page, no products yet
        {std::nullopt, all, false, all},                                           // the first products arrive
        {QStringLiteral("Drinks"), all, true, std::nullopt},                       // cleared while something was chosen
        {std::nullopt, QStringLiteral("Drinks"), true, QStringLiteral("Drinks")},  // a filter that found nothing
        {QStringLiteral("Drinks"), QStringLiteral("Drinks"), true, QStringLiteral("Drinks")},
        {all, QStringLiteral("Desserts"), false, QStringLiteral("Desserts")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(Rules::followFilter(c.chosen, c.cubit, c.empty)), s(c.expected))
            << s(c.chosen) << " / " << s(c.cubit) << " / " << c.empty;
}

TEST(ProductsScreenRules, StockStatusAndCardBorder) {
    struct Case {
        int stock, min;
        const char* en;
        const char* ar;
        QRgb color;
        Rules::StockBorder border;
    };
    // The minimum itself still counts as low: with a minimum of 5, a stock of 5 is low and 6 is
    // available. Exactly zero is out of stock, even though it is also below the minimum.
    const std::vector<Case> cases = {
        {0, 5, "Out of Stock", "غير متوفر", 0xFFEF4444, Rules::StockBorder::out},
        {5, 5, "Low", "منخفض", 0xFFF59E0B, Rules::StockBorder::low},
        {1, 5, "Low", "منخفض", 0xFFF59E0B, Rules::StockBorder::low},
        {6, 5, "Available", "متوفر", 0xFF10B981, Rules::StockBorder::plain},
        // Negative stock: an amber chip but no amber border.
        {-2, 5, "Low", "منخفض", 0xFFF59E0B, Rules::StockBorder::plain},
        // A zero minimum: one unit is already plenty.
        {1, 0, "Available", "متوفر", 0xFF10B981, Rules::StockBorder::plain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(Rules::statusText(c.stock, c.min, true)), c.en) << c.stock << "/" << c.min;
        EXPECT_EQ(s(Rules::statusText(c.stock, c.min, false)), c.ar) << c.stock << "/" << c.min;
        // QRgb holds alpha in the top byte, so the expected values start with 0xFF for an opaque
        // colour.
        EXPECT_EQ(Rules::statusColor(c.stock, c.min).rgba(), c.color) << c.stock << "/" << c.min;
        EXPECT_EQ(Rules::cardBorder(c.stock, c.min), c.border) << c.stock << "/" << c.min;
    }
}

TEST(ProductsScreenRules, EveryMessageHasItsTextInBothLanguages) {
    EXPECT_EQ(s(Rules::productMsgText(ProductMsg::productDeleted, true)), "Product deleted successfully");
    EXPECT_EQ(s(Rules::productMsgText(ProductMsg::categoryUpdated, false)), "تم تعديل اسم الفئة بنجاح!");
    EXPECT_EQ(s(Rules::productMsgText(ProductMsg::categoryInUse, true)),
              "Cannot delete category: it contains products");
    EXPECT_EQ(s(Rules::productMsgText(ProductMsg::categoryInUse, false)), "لا يمكن حذف التصنيف لاحتوائه على منتجات");
    // Walks the enum by number, so it relies on values running from 0 without gaps and on
    // categoryInUse being the last. A message added after that one would not be visited until this
    // bound moves.
    for (int i = 0; i <= static_cast<int>(ProductMsg::categoryInUse); ++i) {
        const auto msg = static_cast<ProductMsg>(i);
        EXPECT_FALSE(Rules::productMsgText(msg, true).isEmpty()) << i;
        EXPECT_FALSE(Rules::productMsgText(msg, false).isEmpty()) << i;
        // Equal texts would mean that one language was copied into the other.
        EXPECT_NE(Rules::productMsgText(msg, true), Rules::productMsgText(msg, false)) << i;
    }
}

TEST(ProductsScreenRules, NextPageFromNinetyPercentOfTheRange) {
    // The limit is inclusive: 900 of 1000 loads the next page and 899 does not.
    EXPECT_FALSE(Rules::shouldLoadMore(899, 1000));
    EXPECT_TRUE(Rules::shouldLoadMore(900, 1000));
    EXPECT_TRUE(Rules::shouldLoadMore(1000, 1000));
    EXPECT_FALSE(Rules::shouldLoadMore(0, 1000));
}

TEST(ProductsScreenRules, CategoryDialogDecisions) {
    const QStringList list{ProductFilter::kAll, "Drinks", "Desserts", "Shawarma"};
    // Leaves out both the category in question and the stored "all" word, which is no real
    // category. With only those two in the list, nothing remains.
    EXPECT_EQ(Rules::otherCategories(list, "Desserts"), (QStringList{"Drinks", "Shawarma"}));
    EXPECT_TRUE(Rules::otherCategories({ProductFilter::kAll, "Drinks"}, "Drinks").isEmpty());

    const std::optional<QString> pic = QStringLiteral("/pics/a.png");
    // A different name or a different picture is enough on its own, and two absent pictures count
    // as equal.
    EXPECT_FALSE(Rules::renameChangesSomething("Drinks", "Drinks", pic, pic));
    EXPECT_FALSE(Rules::renameChangesSomething("Drinks", "Drinks", std::nullopt, std::nullopt));
    EXPECT_TRUE(Rules::renameChangesSomething("Drinks", "Juices", pic, pic));
    EXPECT_TRUE(Rules::renameChangesSomething("Drinks", "Drinks", std::nullopt, pic));
    EXPECT_TRUE(Rules::renameChangesSomething("Drinks", "Drinks", QStringLiteral("/pics/b.png"), pic));
}
