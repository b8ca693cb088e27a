/*
 * Checks how applyLookup turns the answer to a barcode look-up into a cart change, an outcome
 * kind, an optional toast and a decision about the search field. The table test gives each row a
 * fresh cart and a single answer, while the last test feeds two answers to one cart. Answers,
 * language and time are passed in directly, so no repository or clock takes part.
 */
#include "features/sales/domain/barcode_lookup.h"

#include <gtest/gtest.h>

namespace {

using Kind = LookupOutcome::Kind;
const QDateTime kNow(QDate(2025, 3, 1), QTime(9, 30));

// The barcode is fixed, so products made with different stocks still belong to the same cart line.
Product stocked(int stock) {
    Product p;
    p.name = QStringLiteral("Water");
    p.barcode = QStringLiteral("6281000000113");
    p.price = 2;
    p.quantity = stock;
    return p;
}

Result<std::optional<Product>> found(int stock) { return std::optional<Product>(stocked(stock)); }
Result<std::optional<Product>> none() { return std::optional<Product>(); }

TEST(Lookup, OutcomesWithTheirToastsAndTheirEffectOnTheSearchField) {
    struct Case {
        const char* name;
        QString code;
        Result<std::optional<Product>> answer;
        int qtyBefore;  // 0: no line yet
        Kind kind;
        std::optional<SalesToast> toast;
        bool resetsSearch;
        int qtyAfter;
    };
    const QString code = QStringLiteral("6281000000113");
    // The empty-code row comes with a product in stock, which shows that the code is judged before
    // the answer. Only the empty code and the failed look-up leave the search field as it was.
    const QList<Case> cases{
        {"empty code", QString(), found(5), 0, Kind::EmptyCode, std::nullopt, false, 0},
        {"failed lookup", code, fail(CacheFailure(QStringLiteral("فشل في العثور على المنتج: disk I/O error"))), 0,
         Kind::SearchError,
         SalesToast{SalesToastKind::Error,
                    {QStringLiteral("Search error: فشل في العثور على المنتج: disk I/O error"),
                     QStringLiteral("خطأ في البحث: فشل في العثور على المنتج: disk I/O error")}},
         false, 0},
        {"unknown code", QStringLiteral("999"), none(), 0, Kind::NotFound,
         SalesToast{SalesToastKind::Error,
                    {QStringLiteral("Product not found: 999"), QStringLiteral("المنتج غير موجود: 999")}},
         true, 0},
        {"no stock", code, found(0), 0, Kind::OutOfStock,
         SalesToast{
             SalesToastKind::Error,
             {QStringLiteral("This product is out of stock"), QStringLiteral("الكمية نفذت من المخزن لهذا المنتج")}},
         true, 0},
        {"negative stock", code, found(-4), 1, Kind::OutOfStock,
         SalesToast{
             SalesToastKind::Error,
             {QStringLiteral("This product is out of stock"), QStringLiteral("الكمية نفذت من المخزن لهذا المنتج")}},
         true, 1},
        {"new line", code, found(5), 0, Kind::Added, std::nullopt, true, 1},
        {"one more", code, found(5), 2, Kind::Increased, std::nullopt, true, 3},
        {"at the stock", code, found(3), 3, Kind::AtMaximum,
         SalesToast{SalesToastKind::Warning,
                    {QStringLiteral("Reached the maximum available quantity (3)"),
                     QStringLiteral("لقد وصلت إلى الحد الأقصى للكمية المتاحة (3)")}},
         true, 3},
    };
    for (const Case& c : cases) {
        Cart cart;
        if (c.qtyBefore > 0) {
            // The line is made with a stock of 99 so that it can reach any qtyBefore. The limit
            // must then come from the new answer: in the "at the stock" row a line of 3 meets an
            // answer of 3 and stops there. Adding already gives one unit, so the loop starts at 1.
            cart.addProduct(stocked(99), QStringLiteral("en"), kNow);
            for (int i = 1; i < c.qtyBefore; ++i) cart.increase(0);
        }
        const LookupOutcome outcome = applyLookup(cart, c.code, c.answer, QStringLiteral("en"), kNow);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.toast, c.toast) << c.name;
        EXPECT_EQ(outcome.resetsSearch, c.resetsSearch) << c.name;
        // An empty cart has no first line to read, so it is counted as 0.
        EXPECT_EQ(cart.isEmpty() ? 0 : cartLineQty(cart.lines().first()), c.qtyAfter) << c.name;
        EXPECT_LE(cart.size(), 1) << c.name;
    }
}

TEST(Lookup, TwoScansOfANewProductGiveOneLineOfTwo) {
    Cart cart;
    applyLookup(cart, QStringLiteral("6281000000113"), found(5), QStringLiteral("en"), kNow);
    applyLookup(cart, QStringLiteral("6281000000113"), found(5), QStringLiteral("en"), kNow);
    // Stops the test here on a wrong size, since the next check reads the first line.
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cartLineQty(cart.lines().first()), 2);
}

}  // namespace
