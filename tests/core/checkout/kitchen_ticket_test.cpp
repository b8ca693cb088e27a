/*
 * Builds kitchen tickets from hand-made saved orders and checks the page description that comes
 * back, its drawing operations and size, more than finished PDF bytes. ticketLine makes the cart
 * lines, order stores them encoded, and KitchenTicketService::buildDocument turns the order into a
 * document or an error. texts and contentBottom then read the first page's operations. Only the
 * page-height test and the failure test also go through build, which gives the bytes.
 */
#include "core/services/pdf/pdf_fonts.h"
#include "shared/documents/kitchen_ticket_service.h"

#include "core/invoice/document_tools.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

// The quantity is a QVariant so that a test can store 2.0 as well as 1. With no note the itemNote
// key is absent, not present and empty.
CartLine ticketLine(const QString& name, const QVariant& qty, const QString& note = {}) {
    CartLine line;
    line.insert(CartLineKey::id, QString(QStringLiteral("P-") + name));
    line.insert(CartLineKey::name, name);
    line.insert(CartLineKey::price, 12.5);
    line.insert(CartLineKey::qty, qty);
    if (!note.isEmpty()) line.insert(CartLineKey::itemNote, note);
    return line;
}

// The tests look for these fixed values: of the 13-character id the last six print as #123456, and
// 09:05:42 prints as 09:05. Table 4 and the three guests stay set when dineIn is false, so a
// take-away order carries them too.
SavedOrder order(const QList<CartLine>& lines, bool dineIn = true) {
    SavedOrder o;
    o.id = QStringLiteral("1718000123456");
    o.linesJson = encodeCartLines(lines);
    o.orderType = dineIn ? QStringLiteral("dine_in") : QStringLiteral("take_away");
    o.tableNumber = 4;
    o.guestsCount = 3;
    o.heldAt = QDateTime(QDate(2025, 6, 10), QTime(9, 5, 42));
    return o;
}

// One entry per text operation, with its direction marks removed, so contains() compares against a
// whole block and not a part of one. at(0) needs a document with at least one page.
QStringList texts(const pdf::Document& document) {
    QStringList all;
    for (const pdf::Op& op : document.pages.at(0).ops)
        if (const auto* t = std::get_if<pdf::TextOp>(&op)) all << withoutBidiControls(t->block->text().text);
    return all;
}

// The lowest edge any text or rule reaches.
double contentBottom(const pdf::Document& document) {
    // y grows downwards, so the lowest edge is the largest value. Drawn paths, such as the note
    // arrows, are not measured, and a page without text or boxes gives 0.
    double bottom = 0;
    for (const pdf::Op& op : document.pages.at(0).ops) {
        if (const auto* t = std::get_if<pdf::TextOp>(&op))
            bottom = std::max(bottom, t->topLeft.y() + t->block->height());
        if (const auto* b = std::get_if<pdf::BoxOp>(&op)) bottom = std::max(bottom, b->rect.bottom());
    }
    return bottom;
}

}  // namespace

TEST(KitchenTicket, PrintsWhatToPrepareForWhichTableWithNotesAndTheShortNumber) {
    // The quantity 2.0 is a double and must still print as "× 2", without decimals.
    SavedOrder dineIn = order({ticketLine(QStringLiteral("برجر لحم"), 2.0, QStringLiteral("بدون بصل")),
                               ticketLine(QStringLiteral("Cola"), 1)});
    dineIn.cashierName = QStringLiteral("Sara");
    dineIn.note = QStringLiteral("بسرعة");
    const auto document = KitchenTicketService::buildDocument(dineIn);
    ASSERT_TRUE(document);
    const QStringList shown = texts(*document);
    for (const char* expected :
         {"تذكرة مطبخ", "Kitchen Order", "طاولة: 4  |  3 ضيف", "09:05", "كاشير: Sara", "برجر لحم", "× 2", "بدون بصل",
          "Cola", "× 1", "ملاحظة الطلب:", "بسرعة", "رقم الطلب  /  Order #", "#123456"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;
    // Two separators here, but one in the take-away order below, which has neither cashier nor
    // order note.
    EXPECT_EQ(shown.count(QStringLiteral("- - - - - - - - - - - - - - - - - - - -")), 2);
    EXPECT_EQ(document->pageSize.width(), KitchenTicketService::kPageWidth);

    // Take-away, no cashier, no note, a short id: no cashier line and no note
    // block, but still the separator, the label and the whole id.
    SavedOrder takeAway = order({ticketLine(QStringLiteral("Tea"), 1)}, false);
    // Exactly six characters, so there is nothing to cut: the whole id follows the #.
    takeAway.id = QStringLiteral("123456");
    takeAway.cashierName = QString();
    const QStringList plain = texts(*KitchenTicketService::buildDocument(takeAway));
    EXPECT_TRUE(plain.contains(QStringLiteral("طلب سفري / Take-Away")));
    EXPECT_TRUE(plain.contains(QStringLiteral("#123456")));
    EXPECT_EQ(plain.count(QStringLiteral("- - - - - - - - - - - - - - - - - - - -")), 1);
    EXPECT_FALSE(plain.contains(QStringLiteral("ملاحظة الطلب:")));
    for (const QString& t : plain) EXPECT_FALSE(t.startsWith(QStringLiteral("كاشير"))) << t.toStdString();
}

TEST(KitchenTicket, EveryMarkComesFromTheBundledFontsOrIsDrawn) {
    SavedOrder noted = order({ticketLine(QStringLiteral("برجر لحم"), 2, QStringLiteral("بدون بصل")),
                              ticketLine(QStringLiteral("Cola"), 1, QStringLiteral("no ice"))});
    noted.cashierName = QStringLiteral("Sara");
    noted.note = QStringLiteral("بسرعة");
    const auto document = KitchenTicketService::buildDocument(noted);
    ASSERT_TRUE(document);
    // No glyph from whatever fonts the till happens to have, and no box.
    const QStringList bundled{PdfFonts::regularFamily(), PdfFonts::boldFamily()};
    for (const pdf::Op& op : document->pages.at(0).ops) {
        const auto* t = std::get_if<pdf::TextOp>(&op);
        if (!t) continue;
        // Families are asked per block, so one character borrowed from another font fails the test
        // even when the rest of its block is right.
        for (const QString& family : t->block->glyphFamilies())
            EXPECT_TRUE(bundled.contains(family))
                << family.toStdString() << " in " << t->block->text().text.toStdString();
    }
    // The "↳" before each item note is drawn, at the note's right (where this
    // right-to-left line starts), on the note's line.
    std::vector<pdf::PathOp> arrows;
    for (const pdf::Op& op : document->pages.at(0).ops)
        if (const auto* p = std::get_if<pdf::PathOp>(&op)) arrows.push_back(*p);
    // One arrow per noted line. The test must stop here on another count, since the loop below
    // indexes arrows[0] and arrows[1]; it pairs them with the notes in drawing order.
    ASSERT_EQ(arrows.size(), 2u);
    for (const auto& [arrow, note] :
         {std::pair{arrows[0], QStringLiteral("بدون بصل")}, std::pair{arrows[1], QStringLiteral("no ice")}}) {
        const auto ops = textOps(document->pages.at(0), note);
        ASSERT_EQ(ops.size(), 1u);
        const QRectF box = arrow.path.boundingRect();
        // The arrow begins no further left than the note's right end and stays inside the page's
        // right padding; the last check allows one unit below the text block.
        EXPECT_GE(box.left(), inkLeft(ops[0]) + ops[0].block->width());
        EXPECT_LE(box.right(), KitchenTicketService::kPageWidth - KitchenTicketService::kPadding);
        EXPECT_GE(box.top(), ops[0].topLeft.y());
        EXPECT_LE(box.bottom(), ops[0].topLeft.y() + ops[0].block->height() + 1);
    }
}

TEST(KitchenTicket, ThePageIsAsTallAsItsContentWhateverNotesAndLongNamesAdd) {
    const QString longName = QStringLiteral("شاورما دجاج عربي كبير مع بطاطس وثومية إضافية ومخلل وصوص حار جداً");
    SavedOrder busy = order({ticketLine(longName, 1, QStringLiteral("بدون مخلل، ثومية إضافية، صوص على الجانب")),
                             ticketLine(QStringLiteral("Cheese Burger"), 3, QStringLiteral("well done")),
                             ticketLine(QStringLiteral("Cola"), 2)});
    busy.note = QStringLiteral("الطاولة بجانب النافذة، العميل لديه حساسية من المكسرات، يرجى الانتباه");
    SavedOrder unreadable = order({});
    // Lines that cannot be parsed still give a ticket, as an order without lines does; a line that
    // lacks its quantity is what fails one, in the last test.
    unreadable.linesJson = QStringLiteral("not json");

    const std::vector<std::pair<const char*, SavedOrder>> cases{
        {"no lines", order({})},
        {"unreadable lines", unreadable},
        {"three short lines", order({ticketLine("A", 1), ticketLine("B", 2), ticketLine("C", 3)})},
        {"notes and a wrapped name", busy},
    };
    // Filled by the third case and read by the fourth, so the order of the cases matters.
    double plainHeight = 0;
    for (const auto& [name, o] : cases) {
        SCOPED_TRACE(name);
        const auto document = KitchenTicketService::buildDocument(o);
        ASSERT_TRUE(document);
        const double height = document->pageSize.height();
        const double bottom = contentBottom(*document);
        // Everything on the page, and no more than the padding and the
        // closing gap left below it.
        EXPECT_LE(bottom, height - KitchenTicketService::kPadding);
        // The strip below the content is thus between kPadding and kPadding + 5: 4 for the closing
        // gap and 1 of slack.
        EXPECT_LE(height - bottom, KitchenTicketService::kPadding + 4 + 1);
        if (std::string(name) == "three short lines") plainHeight = height;
        if (std::string(name) == "notes and a wrapped name") {
            // Both orders have three lines, so the extra height comes from notes and wrapping, not
            // from more lines.
            EXPECT_GT(height, plainHeight + 60);
        }
    }

    // The bytes are that one page.
    const std::optional<QByteArray> bytes = KitchenTicketService::build(busy);
    ASSERT_TRUE(bytes);
    const PdfInfo info = pdfInfo(*bytes);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 226.77, 0.01);
    EXPECT_NEAR(info.height, KitchenTicketService::buildDocument(busy)->pageSize.height(), 0.01);
    EXPECT_TRUE(pdfToText(*bytes).contains(QStringLiteral("Cheese Burger")));
}

TEST(KitchenTicket, ALineWithoutAQuantityFailsTheTicketWithAReasonAndALogEntry) {
    LogCapture log;
    CartLine noQty = ticketLine(QStringLiteral("Tea"), 1);
    noQty.remove(CartLineKey::qty);
    // The first line is complete: one bad line fails the whole ticket instead of being left out of
    // it.
    const SavedOrder broken = order({ticketLine(QStringLiteral("Cola"), 1), noQty});

    const auto document = KitchenTicketService::buildDocument(broken);
    ASSERT_FALSE(document);
    EXPECT_FALSE(document.error().message.isEmpty());
    EXPECT_FALSE(KitchenTicketService::build(broken).has_value());
    // One entry from buildDocument and one from build, both under the name build.
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [KitchenTicketService] KitchenTicketService.build failed")), 2);
}
