/*
 * Checks the laid-out A4 invoice, and in the last test also the receipt roll, by building
 * documents from made-up invoice and store data. Two helpers supply that data, InvoicePdfService
 * turns it into a pdf::Document, and the tests look at the result from two sides. Positions,
 * frames and alignment are read from the drawing operations of the document's pages, while
 * wording, page count and page size are read back from the finished PDF bytes. The QR code is also
 * rendered to an image and decoded.
 */
#include "core/theme/palette.h"
#include "core/utils/money.h"
#include "shared/documents/invoice_pdf_service.h"
#include "document_tools.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

// Each line is 2 × 2.5 = 5, so the total is 5 × count. The discount is stored beside the total and
// not taken off it: two lines with a discount of 3 still total 10, which the totals test relies
// on.
InvoiceData invoiceWithLines(int count, double discount = 0) {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    data.cashierName = QStringLiteral("Sara");
    for (int i = 1; i <= count; ++i) {
        data.lines.append(InvoiceLine::make(QStringLiteral("Line item %1").arg(i), 2.5, 2));
        data.total += 5;
    }
    data.discount = discount;
    return data;
}

// The default VAT number has the 15 digits a QR code needs; passing an empty one makes the
// document print its hint instead.
DocumentStore store(const QString& language = QStringLiteral("en"),
                    const QString& vat = QStringLiteral("300000000000003")) {
    DocumentStore s;
    s.name = QStringLiteral("Tallora Cafe");
    s.address = QStringLiteral("Olaya Street, Riyadh");
    s.phone = QStringLiteral("0501234567");
    s.vat = vat;
    s.invoiceLanguage = language;
    return s;
}

// Returns the zero-based index of the first text line holding the needle, or -1 when there is
// none. Callers compare positions, so a missing needle counts as standing above everything.
int lineOf(const QString& text, const QString& needle) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(needle)) return i;
    return -1;
}

}  // namespace

TEST(A4Invoice, TableFlowsOverPagesUnderARepeatedHeaderWithPageCounts) {
    struct Case {
        int lines;
        int pages;
    };
    // The line counts are chosen to need one and two page breaks, so the 60-line case also has a
    // middle page that is neither first nor last.
    for (const Case& c : {Case{40, 2}, Case{60, 3}}) {
        const QByteArray pdfBytes =
            InvoicePdfService::a4Document(invoiceWithLines(c.lines), QPageSize(QPageSize::A4), store()).toPdf();
        const PdfInfo info = pdfInfo(pdfBytes);
        EXPECT_EQ(info.pages, c.pages);
        // A4 is 210 × 297 mm, which is 595.28 × 841.89 points, so half a point of tolerance covers
        // the rounding.
        EXPECT_NEAR(info.width, 595, 0.5);
        EXPECT_NEAR(info.height, 842, 0.5);
        // Number of the last row found so far, carried from page to page so that each page must
        // continue where the one before stopped.
        int rowsSeen = 0;
        for (int page = 1; page <= c.pages; ++page) {
            const QString text = pdfToText(pdfBytes, page, true, true);
            const std::string where = std::to_string(c.lines) + " lines, page " + std::to_string(page);
            EXPECT_TRUE(text.contains(QStringLiteral("Item")) && text.contains(QStringLiteral("Unit Price"))) << where;
            // The page counter may share the header's text line or come below it. A missing
            // counter gives -1 and fails, because the header was found just above.
            EXPECT_GE(lineOf(text, QStringLiteral("%1/%2").arg(page).arg(c.pages)),
                      lineOf(text, QStringLiteral("Unit Price")))
                << where;
            EXPECT_TRUE(text.contains(QStringLiteral("ZATCA-compliant tax invoice"))) << where;
            // The header row stands above the first line of the page.
            const int header = lineOf(text, QStringLiteral("Unit Price"));
            // The space after the number keeps "Line item 1 " from matching "Line item 10".
            // Looking for rowsSeen + 1 means a row lost at a page break fails here, and so does a
            // last page holding totals but no rows.
            const int firstRow = lineOf(text, QStringLiteral("Line item %1 ").arg(rowsSeen + 1));
            EXPECT_GE(firstRow, 0) << where;
            EXPECT_LT(header, firstRow) << where;
            // Stops at the first number not on this page; the next page then has to start with it.
            // The final comparison with c.lines therefore holds only if the rows run on without a
            // gap.
            for (int i = rowsSeen + 1; i <= c.lines; ++i) {
                if (lineOf(text, QStringLiteral("Line item %1 ").arg(i)) < 0) break;
                rowsSeen = i;
            }
            const bool last = page == c.pages;
            // Comparing with the flag checks both directions: the closing text and totals must be
            // on the last page and absent from the earlier ones.
            EXPECT_EQ(text.contains(QStringLiteral("Thank you for your business")), last) << where;
            EXPECT_EQ(text.contains(QStringLiteral("Taxable Amount")), last) << where;
            EXPECT_EQ(text.contains(QStringLiteral("Tallora Cafe")), page == 1) << where;
        }
        EXPECT_EQ(rowsSeen, c.lines);
    }
}

TEST(A4Invoice, PageFormatGivesTheSizeTheMarginsStay14mm) {
    const QByteArray letter =
        InvoicePdfService::a4Document(invoiceWithLines(3), QPageSize(QPageSize::Letter), store()).toPdf();
    // Letter is 8.5 × 11 inches, at 72 points per inch 612 × 792.
    const PdfInfo info = pdfInfo(letter);
    EXPECT_NEAR(info.width, 612, 0.5);
    EXPECT_NEAR(info.height, 792, 0.5);
    const pdf::Document doc = InvoicePdfService::a4Document(invoiceWithLines(3), QPageSize(QPageSize::Letter), store());
    // Start values that the first box replaces: left can only shrink, right and bottom can only
    // grow.
    double left = 1e9, right = 0, bottom = 0;
    for (const pdf::Op& op : doc.pages[0].ops)
        if (const auto* box = std::get_if<pdf::BoxOp>(&op)) {
            left = std::min(left, box->rect.left());
            right = std::max(right, box->rect.right());
            bottom = std::max(bottom, box->rect.bottom());
        }
    // 14 mm in points is 14 × 72 / 25.4 = 39.69, so the boxes should span from about 39.69 to
    // 572.31 and end above 752.31.
    const double margin = 14 * 72 / 25.4;
    EXPECT_NEAR(left, margin, 0.3);  // table lines are centred on the cell edges
    EXPECT_NEAR(right, 612 - margin, 0.3);
    EXPECT_LT(bottom, 792 - margin);
}

TEST(A4Invoice, TotalsDiscountAndQrBox) {
    const QString withDiscount =
        pdfToText(InvoicePdfService::a4Document(invoiceWithLines(2, 3), QPageSize(QPageSize::A4), store()).toPdf(), 0,
                  true, true);
    EXPECT_TRUE(withDiscount.contains(QStringLiteral("Discount")));
    EXPECT_TRUE(withDiscount.contains("- " + Money::format(3)));
    // simplified() folds the runs of spaces between columns into one, so a label and its amount
    // can be matched as a single string.
    EXPECT_TRUE(withDiscount.simplified().contains(QStringLiteral("VAT (15%)")));
    EXPECT_TRUE(withDiscount.simplified().contains("Total (incl. VAT) " + Money::format(10)));
    // Money in the table, with the riyal sign.
    EXPECT_TRUE(withDiscount.simplified().contains("Line item 1 2 " + Money::format(2.5) + " " + Money::format(5)));

    const pdf::Document noDiscount =
        InvoicePdfService::a4Document(invoiceWithLines(2, 0), QPageSize(QPageSize::A4), store());
    EXPECT_FALSE(pdfToText(noDiscount.toPdf()).contains(QStringLiteral("Discount")));
    // Asserted rather than expected, because the next line indexes the first element.
    ASSERT_EQ(qrOps(noDiscount).size(), 1u);
    EXPECT_DOUBLE_EQ(qrOps(noDiscount)[0].rect.width(), 130);
    // Decoding the rendered page shows that the code can be read at 200 dpi, not only that a box
    // was placed for it.
    EXPECT_EQ(decodeQr(noDiscount.toImage(0, 200)).size(), 1);

    const pdf::Document noVat =
        InvoicePdfService::a4Document(invoiceWithLines(2), QPageSize(QPageSize::A4), store("en", QString()));
    EXPECT_TRUE(qrOps(noVat).empty());
    EXPECT_TRUE(pdfToText(noVat.toPdf()).simplified().contains(QStringLiteral("Set a 15-digit VAT number")));
}

TEST(A4Invoice, ArabicPagesMirrorTheRowsButNotTheTable) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const bool rtl = language == QLatin1String("ar");
        const pdf::Document doc =
            InvoicePdfService::a4Document(invoiceWithLines(2), QPageSize(QPageSize::A4), store(language));
        const pdf::Page& page = doc.pages[0];
        // The vertical centre line divides the start side from the end side. Each comparison with
        // it is matched against rtl, so one line states the English place and its mirror image.
        const double middle = doc.pageSize.width() / 2;
        const auto name = textOps(page, QStringLiteral("Tallora Cafe"));
        const auto number = textOps(page, QStringLiteral("SINV-2503-00042"));
        const auto hash = textOps(page, QStringLiteral("#"));
        const auto item = textOps(page, QStringLiteral("Line item 1"));
        // Exactly one match is required for each text, which makes the [0] lookups below
        // unambiguous.
        ASSERT_EQ(name.size(), 1u);
        ASSERT_EQ(number.size(), 1u);
        ASSERT_EQ(hash.size(), 1u);
        ASSERT_EQ(item.size(), 1u);
        const std::string what = language.toStdString();
        // Store details and title at the start side, meta box and totals at the end side.
        EXPECT_EQ(inkLeft(name[0]) > middle, rtl) << what;
        EXPECT_EQ(inkLeft(number[0]) < middle, rtl) << what;
        EXPECT_EQ(qrOps(doc)[0].rect.left() > middle, rtl) << what;
        // "#" stays at the left edge; the item names align to the language.
        EXPECT_LT(hash[0].topLeft.x(), 80) << what;
        EXPECT_EQ(item[0].block->text().resolvedAlignment(), rtl ? Qt::AlignRight : Qt::AlignLeft) << what;
    }
    // With "both", the Arabic wording has to come before the English in the extracted text.
    const QString both =
        pdfToText(InvoicePdfService::a4Document(invoiceWithLines(2), QPageSize(QPageSize::A4), store("both")).toPdf());
    EXPECT_LT(both.indexOf(QStringLiteral("سعر الوحدة")), both.indexOf(QStringLiteral("Unit Price")));
    EXPECT_LT(both.indexOf(QStringLiteral("لتعاملكم معنا")),
              both.indexOf(QStringLiteral("Thank you for your business")));
}

// The header, meta, original-reference and QR boxes are framed in light
// grey; only the grand totals carry a strong frame (green on A4, black on
// the roll).
TEST(InvoiceFrames, BoxesAreLightGreyOnlyTheGrandTotalStandsOut) {
    InvoiceData data = invoiceWithLines(3);
    data.refundOf = RefundedInvoice{QStringLiteral("SINV-2503-00041"), data.date, 15.0};
    for (const bool refund : {false, true}) {
        // The reference is removed from a copy, so data still carries it for the refund round that
        // follows.
        InvoiceData shown = data;
        if (!refund) shown.refundOf.reset();
        for (const bool a4 : {true, false}) {
            const pdf::Document doc = a4 ? InvoicePdfService::a4Document(shown, QPageSize(QPageSize::A4), store())
                                         : InvoicePdfService::receiptDocument(shown, 80, store());
            QList<QColor> frames;
            // Boxes without a border width, such as plain fills, are left out of the count.
            for (const pdf::Op& op : doc.pages.front().ops)
                if (const auto* box = std::get_if<pdf::BoxOp>(&op); box && box->borderWidth > 0) frames << box->border;
            const QColor strong = a4 ? QColor::fromRgb(Palette::kDocumentGreen) : QColor(Qt::black);
            EXPECT_EQ(frames.count(strong), 1) << (a4 ? "A4" : "roll") << (refund ? ", refund" : "");
            // This gives 3 grey frames on A4 and 1 on the roll, and one more of each for a refund.
            const int greyFrames =
                (a4 ? 3 : 1) + (refund ? 1 : 0);  // header, meta and QR; the roll's QR; the reference
            EXPECT_EQ(frames.count(QColor::fromRgb(Palette::kBorder)), greyFrames)
                << (a4 ? "A4" : "roll") << (refund ? ", refund" : "");
            // The strong frame is the one extra. An equal size also rules out a frame in some
            // third colour, which the two counts above would not notice.
            EXPECT_EQ(frames.size(), greyFrames + 1);
        }
    }
}
