/*
 * Checks how NoteLines writes quantities and rates, takes the VAT out of a gross amount and builds
 * the entries of a note's item picker. The inputs are plain values built in memory, so no store is
 * involved. The last argument of pickerEntries switches the entry texts from English to Arabic.
 */
#include "features/notes/domain/note_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteLines, QuantitiesAndRatesAreWrittenShort) {
    const std::vector<std::pair<double, QString>> quantities{{2, "2.0"},   {1.5, "1.5"},   {0, "0.0"},
                                                             {-1, "-1.0"}, {0.25, "0.25"}, {1e-7, "1e-07"}};
    for (const auto& [q, text] : quantities) EXPECT_EQ(NoteLines::quantityText(q), text) << q;
    const std::vector<std::pair<double, QString>> rates{{0.15, "15"}, {0, "0"}, {0.05, "5"}, {0.125, "12.5"}};
    for (const auto& [r, text] : rates) EXPECT_EQ(NoteLines::ratePercentText(r), text) << r;
    // The net is the gross divided by one plus the rate: 11.5 / 1.15 = 10 and 10.5 / 1.05 = 10.
    EXPECT_DOUBLE_EQ(NoteLines::netOf(11.5, 0.15), 10);
    EXPECT_DOUBLE_EQ(NoteLines::netOf(10.5, 0.05), 10);
}

TEST(NoteLines, ADebitPickerOffersTheSaleThenTheCatalogueItLacks) {
    Sale sale;
    SaleItem tea;
    tea.productId = QStringLiteral("111");
    tea.name = QStringLiteral("Tea");
    tea.quantity = 1;
    sale.saleItems = {tea};
    Product sold;
    sold.barcode = QStringLiteral("111");
    sold.name = QStringLiteral("Tea");
    Product mug;
    mug.barcode = QStringLiteral("444");
    mug.name = QStringLiteral("Mug");
    mug.name_ar = QStringLiteral("كوب");

    // Without a sale the picker stays empty, even for a debit note with two products in the
    // catalogue.
    EXPECT_TRUE(NoteLines::pickerEntries(std::nullopt, true, {sold, mug}, {}, {}, false).isEmpty());
    const auto english = NoteLines::pickerEntries(sale, true, {sold, mug}, {}, {}, false);
    // Barcode 111 is in both the sale and the catalogue but appears once, as the sale's line.
    ASSERT_EQ(english.size(), 2);
    EXPECT_EQ(english[0], (NoteLines::PickerEntry{"111", "Tea (In Invoice)", false}));
    EXPECT_EQ(english[1], (NoteLines::PickerEntry{"444", "Mug (New)", false}));
    const auto arabic = NoteLines::pickerEntries(sale, true, {sold, mug}, {}, {}, true);
    EXPECT_EQ(arabic[1].text, QStringLiteral("كوب (جديد)"));  // by its name in the screen's language
    // A credit note offers only the sale's lines.
    EXPECT_EQ(NoteLines::pickerEntries(sale, false, {sold, mug}, {}, {}, true).at(0).text,
              QStringLiteral("Tea (المتبقي: 1.0)"));
}

}  // namespace
