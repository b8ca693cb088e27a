// What the printed documents look like read back: numbers keep their digit
// groups after Arabic labels, names keep the order they were typed in,
// amounts are never broken inside the number, and a long item never runs
// through the A4 footer.
#include "core/utils/money.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/kitchen_ticket_service.h"
#include "document_tools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

const QString kPhone = QStringLiteral("+966 50 123 4567");
const QString kVatNumber = QStringLiteral("300-000-000-000-003");

InvoiceData invoice() {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    data.cashierName = QStringLiteral("Sara");
    data.lines = {InvoiceLine::make(QStringLiteral("Cola"), 5, 2), InvoiceLine::make(QStringLiteral("شاي"), 3, 1)};
    data.total = 13;
    return data;
}

DocumentStore store(const QString& invoiceLanguage, const QString& name = QStringLiteral("Tallora Cafe")) {
    DocumentStore s;
    s.name = name;
    s.phone = kPhone;
    s.vat = kVatNumber;
    s.invoiceLanguage = invoiceLanguage;
    s.language = QStringLiteral("ar");
    return s;
}

struct Rendered {
    std::string what;
    pdf::Document document;
};

// The roll receipts and the A4 invoice of one invoice for one store.
std::vector<Rendered> salesDocuments(const InvoiceData& data, const DocumentStore& s) {
    const std::string language = s.invoiceLanguage.toStdString();
    return {{"80 mm " + language, InvoicePdfService::receiptDocument(data, 80, s)},
            {"58 mm " + language, InvoicePdfService::receiptDocument(data, 58, s)},
            {"A4 " + language, InvoicePdfService::a4Document(data, QPageSize(QPageSize::A4), s)}};
}

// The text operation of the first page holding `needle`.
std::optional<pdf::TextOp> opContaining(const pdf::Document& document, const QString& needle) {
    for (const pdf::TextOp& op : allTextOps(document.pages.at(0)))
        if (withoutBidiControls(op.block->text().text).contains(needle)) return op;
    return std::nullopt;
}

// Where on the page the character at `index` of the op's text was drawn.
double xOf(const pdf::TextOp& op, qsizetype index) {
    const auto at = op.block->characterPosition(static_cast<int>(index), op.boxWidth);
    return at ? op.topLeft.x() + at->x() : -1;
}

}  // namespace

TEST(DocumentNumbers, PhoneVatNumberAndDateKeepTheirDigitGroupsInEveryLanguage) {
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("both")}) {
        for (const Rendered& r : salesDocuments(invoice(), store(language))) {
            SCOPED_TRACE(r.what);
            const QString text = pdfToText(r.document.toPdf());
            EXPECT_TRUE(text.contains(kPhone)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("4567 123 50 966")));
            EXPECT_TRUE(text.contains(kVatNumber));
            EXPECT_FALSE(text.contains(QStringLiteral("003-000-000-000-300")));
            EXPECT_TRUE(text.contains(QStringLiteral("2025/03/07 09:05")));
            EXPECT_TRUE(text.contains(QStringLiteral("SINV-2503-00042")));
        }
    }
}

TEST(DocumentNumbers, KitchenTicketKeepsOrderNumberTableAndGuestsInOrder) {
    CartLine line;
    line.insert(CartLineKey::id, QStringLiteral("P-1"));
    line.insert(CartLineKey::name, QStringLiteral("برجر"));
    line.insert(CartLineKey::qty, 2);
    SavedOrder order;
    order.id = QStringLiteral("1718000123456");
    order.linesJson = encodeCartLines({line});
    order.orderType = QStringLiteral("dine_in");
    order.tableNumber = 12;
    order.guestsCount = 34;
    order.cashierName = QStringLiteral("Sara K.");
    order.heldAt = QDateTime(QDate(2025, 6, 10), QTime(9, 5));
    const auto bytes = KitchenTicketService::build(order);
    ASSERT_TRUE(bytes);
    const QString text = pdfToText(*bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("Order #"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("# Order")));
    EXPECT_TRUE(text.contains(QStringLiteral("#123456")));

    // Read right to left as it is printed: the table comes before the guests.
    const pdf::Document document = *KitchenTicketService::buildDocument(order);
    const auto kind = opContaining(document, QStringLiteral("ضيف"));
    ASSERT_TRUE(kind);
    const QString raw = kind->block->text().text;
    EXPECT_GT(xOf(*kind, raw.indexOf(QStringLiteral("12"))), xOf(*kind, raw.indexOf(QStringLiteral("34"))));
    // A Latin name after the Arabic label keeps its full stop at its end.
    const auto cashier = opContaining(document, QStringLiteral("Sara K."));
    ASSERT_TRUE(cashier);
    const QString cashierText = cashier->block->text().text;
    EXPECT_GT(xOf(*cashier, cashierText.indexOf(QLatin1Char('.'))),
              xOf(*cashier, cashierText.indexOf(QLatin1Char('S'))));
}

TEST(DocumentNames, ReceiptStoreNameKeepsItsTypedOrderA4NameTakesThePageDirection) {
    // A Latin-first name with an Arabic word: the receipt line runs right to
    // left, yet the full stop stays at the end of what was typed.
    const QString latinFirst = QStringLiteral("Tallora مقهى.");
    for (double width : {80.0, 58.0}) {
        const pdf::Document receipt = InvoicePdfService::receiptDocument(invoice(), width, store("ar", latinFirst));
        const auto name = opContaining(receipt, QStringLiteral("Tallora"));
        ASSERT_TRUE(name);
        const QString raw = name->block->text().text;
        EXPECT_GT(xOf(*name, raw.indexOf(QLatin1Char('.'))), xOf(*name, raw.indexOf(QLatin1Char('T')))) << width;
    }

    // On the A4 page every text takes the page's direction: an Arabic-first
    // name reads from the left on an English page, from the right on an Arabic one.
    const QString arabicFirst = QStringLiteral("مقهى Tallora");
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const pdf::Document a4 =
            InvoicePdfService::a4Document(invoice(), QPageSize(QPageSize::A4), store(language, arabicFirst));
        const auto name = opContaining(a4, QStringLiteral("Tallora"));
        ASSERT_TRUE(name);
        const QString raw = name->block->text().text;
        const double arabicWord = xOf(*name, raw.indexOf(QStringLiteral("مقهى")));
        const double latinWord = xOf(*name, raw.indexOf(QLatin1Char('T')));
        EXPECT_EQ(arabicWord < latinWord, language == QLatin1String("en")) << language.toStdString();
    }
}

TEST(DocumentAmounts, LargeAmountsShrinkToTheirCellInsteadOfBreaking) {
    InvoiceData data = invoice();
    data.lines = {InvoiceLine::make(QStringLiteral("Gold"), 12333324.33, 300000),
                  InvoiceLine::make(QStringLiteral("Tea"), 2.5, 1)};
    data.total = data.lines[0].total + 2.5;
    for (const Rendered& r : salesDocuments(data, store("en"))) {
        SCOPED_TRACE(r.what);
        const pdf::Page& page = r.document.pages.at(0);
        const bool a4 = r.what.starts_with("A4");
        const QString price = a4 ? Money::format(12333324.33) : Money::formatNumber(12333324.33);
        const double goldTotal = data.lines[0].total;
        const QString lineTotal = a4 ? Money::format(goldTotal) : Money::formatNumber(goldTotal);
        for (const QString& amount : {price, lineTotal}) {
            const auto cells = textOps(page, amount);
            ASSERT_EQ(cells.size(), 1u) << amount.toStdString();
            EXPECT_EQ(cells[0].block->lineCount(), 1) << amount.toStdString();
            EXPECT_LE(cells[0].block->width(), cells[0].boxWidth + 0.01);
            EXPECT_TRUE(pdfToText(r.document.toPdf()).contains(amount)) << amount.toStdString();
        }
        // A small amount keeps the size of the rest of its row.
        const auto small = textOps(page, a4 ? Money::format(2.5) : Money::formatNumber(2.5));
        const auto name = textOps(page, QStringLiteral("Tea"));
        ASSERT_FALSE(small.empty());
        ASSERT_EQ(name.size(), 1u);
        EXPECT_DOUBLE_EQ(small[0].block->text().style.font.pointSizeF(), name[0].block->text().style.font.pointSizeF());
    }
}

TEST(A4Invoice, ARowTallerThanAPageIsCutBetweenLinesWithNoHeaderLeftAlone) {
    // One item whose name fills more than a page, between two short ones.
    QStringList words;
    for (int i = 1; i <= 1400; ++i) words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    InvoiceData data = invoice();
    data.lines = {InvoiceLine::make(QStringLiteral("First"), 1, 1),
                  InvoiceLine::make(words.join(QLatin1Char(' ')), 2, 1),
                  InvoiceLine::make(QStringLiteral("Last"), 3, 1)};
    data.total = 6;
    const pdf::Document doc = InvoicePdfService::a4Document(data, QPageSize(QPageSize::A4), store("en"));
    ASSERT_GE(doc.pages.size(), 3u);

    QStringList printedWords;
    const int pageCount = static_cast<int>(doc.pages.size());
    for (int p = 0; p < pageCount; ++p) {
        SCOPED_TRACE(p + 1);
        const pdf::Page& page = doc.pages[static_cast<size_t>(p)];
        const auto footer = textOps(page, QStringLiteral("%1/%2").arg(p + 1).arg(pageCount));
        ASSERT_EQ(footer.size(), 1u);
        const double footerTop = footer[0].topLeft.y() - 4;
        const auto headers = textOps(page, QStringLiteral("Unit Price"));
        double lowestBodyText = 0;
        for (const pdf::TextOp& op : allTextOps(page)) {
            if (op.topLeft.y() >= footer[0].topLeft.y()) continue;  // the footer itself
            lowestBodyText = std::max(lowestBodyText, op.topLeft.y() + op.block->height());
            for (const QString& word : withoutBidiControls(op.block->text().text)
                                           .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (word.size() == 5 && word.startsWith(QLatin1Char('w'))) printedWords << word;
        }
        // Nothing runs into the footer.
        EXPECT_LE(lowestBodyText, footerTop);
        // A header row on a page always has a row under it.
        for (const pdf::TextOp& header : headers) {
            bool rowBelow = false;
            for (const pdf::TextOp& op : allTextOps(page))
                if (op.topLeft.y() > header.topLeft.y() + header.block->height() && op.topLeft.y() < footerTop &&
                    op.block->text().style.color != Qt::white)
                    rowBelow = true;
            EXPECT_TRUE(rowBelow);
        }
    }
    // Every word of the long name once, in order: cut, not lost or repeated.
    EXPECT_EQ(printedWords, words);
    EXPECT_TRUE(pdfToText(doc.toPdf()).contains(QStringLiteral("Last")));
}
