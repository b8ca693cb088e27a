/*
 * Exercises the receipt from its figures to its printed look: the VAT split, the date text, the
 * invoice data made from a sale, and then the laid-out roll. Sample invoices and stores go through
 * InvoicePdfService, and the resulting pdf::Document is examined through its drawing operations,
 * the text and fonts of its PDF, or its rendered pixels. The default logo, the logo cache, the
 * store loader and the file logger are shared by the whole process, so the tests that change them
 * put them back before they end.
 */
#include "core/logging/file_logger.h"
#include "core/utils/money.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/paper_width.h"
#include "document_tools.h"
#include "support/logging_test_access.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

using namespace doctest_tools;

namespace {

// The number in bare digits. The QR test gives the store a dashed spelling and expects this form
// in the code.
const QString kVat = QStringLiteral("300000000000003");

// Prices rise from 10 and quantities cycle through 1, 2, 3, so three lines give 10 + 22 + 36 = 68
// and two give 32. Subtotal and VAT are not filled in, which leaves the split to the document. The
// date carries a fixed offset of +3 hours, so results do not depend on the machine's time zone.
InvoiceData sampleInvoice(int lineCount = 3) {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5), QTimeZone(3 * 3600));
    data.cashierName = QStringLiteral("Sara");
    double total = 0;
    for (int i = 0; i < lineCount; ++i) {
        data.lines.append(InvoiceLine::make(QStringLiteral("Item %1").arg(i + 1), 10 + i, i % 3 + 1));
        total += data.lines.last().total;
    }
    data.total = total;
    return data;
}

// The interface language is set apart from the invoice language because it matters only when the
// latter is "follow".
DocumentStore sampleStore(const QString& invoiceLanguage = QStringLiteral("en")) {
    DocumentStore store;
    store.name = QStringLiteral("Tallora Cafe");
    store.address = QStringLiteral("Olaya Street, Riyadh");
    store.phone = QStringLiteral("0501234567");
    store.vat = kVat;
    store.invoiceLanguage = invoiceLanguage;
    store.language = QStringLiteral("en");
    return store;
}

// Looks at text operations only, so frames and images do not count. A page without text gives 1e9.
double leftmostText(const pdf::Page& page) {
    double x = 1e9;
    for (const pdf::Op& op : page.ops)
        if (const auto* t = std::get_if<pdf::TextOp>(&op)) x = std::min(x, t->topLeft.x());
    return x;
}

}  // namespace

TEST(InvoiceVatSplit, CarriedVatWinsOtherwiseTheStoreRateSplitsTheTotal) {
    // The first four values are the input, the rest the expected split. The rate is a fraction
    // such as 0.15, while the label is the percentage as text without a percent sign.
    struct Case {
        double subtotal, vatAmount, total, rate;
        double net, vat;
        QString label;
    };
    const std::vector<Case> cases{
        // A carried VAT prints with the rate it forms of the subtotal, not the store's.
        {100, 15, 115, 0.20, 100, 15, "15"},
        {100, 12.5, 112.5, 0.15, 100, 12.5, "12.5"},
        // No carried VAT: 115 / 1.15 is not exactly 100 in floating point, yet
        // the rate prints as "15", the same as a carried 15 %.
        {0, 0, 115, 0.15, 115 / 1.15, 115 - 115 / 1.15, "15"},
        {0, 0, 105, 0.05, 105 / 1.05, 105 - 105 / 1.05, "5"},
        {0, 0, 112.5, 0.125, 112.5 / 1.125, 112.5 - 112.5 / 1.125, "12.5"},
        // A real fraction keeps one decimal unless it rounds to a whole number.
        {100, 14.96, 114.96, 0.15, 100, 14.96, "15"},
        {100, 14.94, 114.94, 0.15, 100, 14.94, "14.9"},
        {0, 0, 115, 0, 115, 0, "0"},
        // A carried VAT over a zero subtotal shows the store rate.
        {0, 5, 5, 0.15, 0, 5, "15"},
    };
    for (const Case& c : cases) {
        InvoiceData data;
        data.subtotal = c.subtotal;
        data.vatAmount = c.vatAmount;
        data.total = c.total;
        data.discount = 7;  // takes part in nothing
        // With a carried VAT the split takes subtotal and VAT as they are. Without one it divides
        // the total: 115 / 1.15 gives the net and the remainder is the VAT.
        const auto split = InvoicePdfService::vatSplit(data, c.rate);
        EXPECT_DOUBLE_EQ(split.net, c.net) << c.label.toStdString();
        EXPECT_DOUBLE_EQ(split.vat, c.vat) << c.label.toStdString();
        EXPECT_DOUBLE_EQ(split.total, c.total);
        // The label is rounded to one decimal: 14.96 % becomes 15.0 and prints as "15", while
        // 14.94 % becomes "14.9".
        EXPECT_EQ(split.rateLabel, c.label);
    }
    // The derived net may miss 100 by a floating-point hair, which must not show in the printed
    // amount.
    InvoiceData derived;
    derived.total = 115;
    EXPECT_EQ(Money::format(InvoicePdfService::vatSplit(derived, 0.15).net), Money::format(100));
}

TEST(InvoiceDate, WrittenInTheZoneTheDateCarries) {
    // No zone is given here, so the date is in local time and must come out with the same clock
    // time on any machine.
    EXPECT_EQ(InvoicePdfService::dateText(QDateTime(QDate(2025, 3, 7), QTime(9, 5))),
              QStringLiteral("2025/03/07 09:05"));
    // At +3 hours this is 22:30 on 6 March in UTC. A conversion would change the printed day as
    // well as the hour.
    EXPECT_EQ(InvoicePdfService::dateText(QDateTime(QDate(2025, 3, 7), QTime(1, 30), QTimeZone(3 * 3600))),
              QStringLiteral("2025/03/07 01:30"));
    // The last minute of the year: moving it forward by even one minute would change day, month
    // and year.
    EXPECT_EQ(InvoicePdfService::dateText(QDateTime(QDate(2025, 12, 31), QTime(23, 59))),
              QStringLiteral("2025/12/31 23:59"));
}

TEST(InvoiceDataModel, CheckoutCarriesTheVatTheBrowserLetsTheDocumentSplitIt) {
    Sale sale;
    sale.id = QStringLiteral("SINV-2503-00007");
    sale.date = QDateTime(QDate(2025, 3, 7), QTime(10, 0));
    // The figures fit together as 3 × 40 = 120, less a discount of 5, gives 115. Only the item's
    // stored total breaks the pattern.
    sale.total = 115;
    SaleItem item;
    item.name = QStringLiteral("Latte");
    item.price = 40;
    item.quantity = 3;
    item.total = 110;  // a stored total that disagrees with price × quantity
    sale.saleItems = {item};

    // The discount, the total and the rate are passed in. VAT is worked out at once: 115 / 1.15 =
    // 100 net, which leaves 15.
    const InvoiceData checkout = InvoiceData::forCheckout(sale, QStringLiteral("Sara"), 5, 115, 0.15);
    EXPECT_DOUBLE_EQ(checkout.vatAmount, 15);
    EXPECT_DOUBLE_EQ(checkout.subtotal, 100);
    EXPECT_DOUBLE_EQ(checkout.discount, 5);
    // The line is worked out again from price and quantity, so it shows 120 and not the stored
    // 110.
    EXPECT_DOUBLE_EQ(checkout.lines[0].total, 120);

    // The flag selects the Arabic or the English word that stands in for the cashier's name.
    const InvoiceData stored = InvoiceData::fromStoredSale(sale, false);
    // A VAT of zero tells vatSplit that nothing was carried, so it divides the total by the
    // current store rate.
    EXPECT_DOUBLE_EQ(stored.vatAmount, 0);
    EXPECT_DOUBLE_EQ(stored.discount, 0);
    // The subtotal matches the item's stored total, whereas the line below is price × quantity;
    // the two differ only because this sale contradicts itself.
    EXPECT_DOUBLE_EQ(stored.subtotal, 110);
    EXPECT_DOUBLE_EQ(stored.lines[0].total, 120);
    EXPECT_EQ(stored.cashierName, QStringLiteral("Cashier"));
    EXPECT_EQ(InvoiceData::fromStoredSale(sale, true).cashierName, QStringLiteral("الكاشير"));
    // Same split as at checkout while the rate is unchanged.
    const auto a = InvoicePdfService::vatSplit(checkout, 0.15);
    // The stored subtotal of 110 plays no part, since no VAT is carried: the net is again 115 /
    // 1.15 = 100. Taking the subtotal would have given 110.
    const auto b = InvoicePdfService::vatSplit(stored, 0.15);
    EXPECT_NEAR(a.net, b.net, 1e-9);
    EXPECT_NEAR(a.vat, b.vat, 1e-9);
}

TEST(InvoiceDataModel, AReprintedDiscountedSaleShowsTheDiscountSoItsLinesAddUpToItsTotal) {
    Sale sale;
    sale.id = QStringLiteral("SINV-2503-00008");
    sale.date = QDateTime(QDate(2025, 3, 7), QTime(10, 0));
    SaleItem latte;
    latte.name = QStringLiteral("Latte");
    latte.price = 40;
    latte.quantity = 3;
    latte.total = 120;
    sale.saleItems = {latte};
    // 120 for the lines less 12.5 is the sale's total of 107.5, so the reprint adds up only if the
    // discount is taken over from the sale.
    sale.discountAmount = 12.5;
    sale.total = 107.5;

    const InvoiceData reprint = InvoiceData::fromStoredSale(sale, false);
    double lines = 0;
    for (const InvoiceLine& line : reprint.lines) lines += line.total;
    EXPECT_DOUBLE_EQ(lines - reprint.discount, reprint.total);

    const QString text =
        pdfToText(InvoicePdfService::receiptDocument(reprint, 80, sampleStore()).toPdf(), 0, true, true).simplified();
    const qsizetype discountAt = text.indexOf(QStringLiteral("Discount - ") + Money::format(12.5));
    EXPECT_GE(discountAt, 0) << text.toStdString();
    // The search starts at the discount row, so the grand total has to be printed after it.
    EXPECT_GT(text.indexOf(Money::format(107.5), discountAt), discountAt) << text.toStdString();
}

TEST(ReceiptGeometry, PageWidthMarginsAndScaleFollowTheRoll) {
    // Expected sizes are in points: 80 mm × 72 / 25.4 = 226.77. The margin is 5 mm on the 80 mm
    // roll (14.17) and 3 mm on the 58 mm one (8.50). The QR code grows with the roll at 1.2 points
    // per millimetre, so 58 mm gives 69.6.
    struct Case {
        double mm;
        double pageWidth;
        double margin;
        double qrSize;
    };
    const std::vector<Case> cases{
        {80, 226.77, 14.17, 96},
        {58, 164.41, 8.50, 69.6},
        {100, 283.46, 14.17, 120},  // any roll of 80 mm or more keeps the 5 mm margin
    };
    for (const Case& c : cases) {
        const pdf::Document doc = InvoicePdfService::receiptDocument(sampleInvoice(), c.mm, sampleStore());
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_NEAR(doc.pageSize.width(), c.pageWidth, 0.005);
        // The sample store prints in English, so its leftmost text starts exactly at the margin.
        EXPECT_NEAR(leftmostText(doc.pages[0]), c.margin, 0.005) << c.mm;
        const auto qr = qrOps(doc);
        ASSERT_EQ(qr.size(), 1u);
        EXPECT_NEAR(qr[0].rect.width(), c.qrSize, 1e-9);
        const auto name = textOps(doc.pages[0], QStringLiteral("Tallora Cafe"));
        ASSERT_EQ(name.size(), 1u);
        // Type is 15 points on an 80 mm roll and scales with the width: 15 × 58 / 80 = 10.875 on
        // the narrow one.
        EXPECT_NEAR(name[0].block->text().style.font.pointSizeF(), 15 * c.mm / 80, 1e-9);
    }
}

// A roll has no page breaks, so more lines must make the single page longer while its width stays
// that of the paper.
TEST(ReceiptGeometry, PdfIsOnePageOfRollWidthGrowingWithTheLines) {
    const QByteArray short80 = InvoicePdfService::receiptDocument(sampleInvoice(3), 80, sampleStore()).toPdf();
    const QByteArray long80 = InvoicePdfService::receiptDocument(sampleInvoice(30), 80, sampleStore()).toPdf();
    const QByteArray short58 = InvoicePdfService::receiptDocument(sampleInvoice(3), 58, sampleStore()).toPdf();
    const PdfInfo a = pdfInfo(short80);
    const PdfInfo b = pdfInfo(long80);
    const PdfInfo c = pdfInfo(short58);
    EXPECT_EQ(a.pages, 1);
    EXPECT_EQ(b.pages, 1);
    EXPECT_EQ(c.pages, 1);
    EXPECT_NEAR(a.width, 226.77, 0.01);
    EXPECT_NEAR(b.width, 226.77, 0.01);
    EXPECT_NEAR(c.width, 164.41, 0.01);
    // 27 more lines of at least one 8-pt text line each.
    EXPECT_GT(b.height, a.height + 27 * 8);
    EXPECT_GT(a.height, 300);
}

TEST(ReceiptLogo, MissingFileIsLoggedOnceAndTheDefaultLogoShown) {
    QTemporaryDir dir;
    // The logger is one shared instance. Resetting it and pointing it at the temporary folder
    // leaves only this test's messages in the log that is read below.
    FileLoggerTestAccess::reset();
    FileLogger::instance().initialize(dir.path());
    const QString defaultLogo = QDir(dir.path()).filePath(QStringLiteral("logo.png"));
    // Twice as wide as high, a size that tells this picture apart when the image operations are
    // checked.
    QImage square(120, 60, QImage::Format_RGB32);
    square.fill(Qt::darkGreen);
    ASSERT_TRUE(square.save(defaultLogo));
    // Has to be set before the receipts are built, since it is what they fall back to when the
    // store's own logo cannot be loaded.
    InvoicePdfService::setDefaultLogo(defaultLogo);

    DocumentStore store = sampleStore();
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("gone.png"));
    store.logoPath = missing;
    // Two receipts with the same missing path: the first one logs the failure, the second must
    // find it remembered and stay silent.
    const pdf::Document first = InvoicePdfService::receiptDocument(sampleInvoice(), 58, store);
    const pdf::Document second = InvoicePdfService::receiptDocument(sampleInvoice(), 58, store);

    // Messages have to reach the file before it is opened, or the count could come out too low.
    FileLogger::instance().flush();
    QFile log(FileLogger::instance().currentFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("❌ Error loading logo from ") + missing), 1);
    for (const pdf::Document* doc : {&first, &second}) {
        int images = 0;
        for (const pdf::Op& op : doc->pages[0].ops)
            if (const auto* image = std::get_if<pdf::ImageOp>(&op)) {
                ++images;
                // The factor 0.725 is 58 / 80, so the logo shrinks with the roll as the type does.
                // Only its place on the page is scaled; the picture itself keeps its full pixel
                // size.
                EXPECT_NEAR(image->rect.width(), 33.35, 0.001);  // 46 × 0.725
                EXPECT_EQ(image->image.size(), square.size());
            }
        EXPECT_EQ(images, 1);
    }
    // The default path points into a folder that vanishes with this test, and the cache still
    // holds what was loaded, so both are cleared for the tests that follow.
    InvoicePdfService::setDefaultLogo({});
    InvoicePdfService::clearLogoCache();
    FileLoggerTestAccess::reset();
}

// The QR code as a phone reads it: rendered, scanned, decoded, parsed.
class ReceiptQrTest : public ::testing::TestWithParam<double> {};

TEST_P(ReceiptQrTest, ScannedCodeCarriesTheInvoiceFields) {
    InvoiceData data = sampleInvoice();
    // Shortly after midnight at +3 hours, so the UTC time in the code falls on the day before:
    // 01:30 on 7 March becomes 22:30 on 6 March.
    data.date = QDateTime(QDate(2025, 3, 7), QTime(1, 30), QTimeZone(3 * 3600));
    data.total = 115;
    // The VAT is carried, so the code must hold exactly 15.00 and 115.00, whatever the sample
    // lines add up to.
    data.vatAmount = 15;
    data.subtotal = 100;
    DocumentStore store = sampleStore(QStringLiteral("ar"));
    store.name = QString(127, QChar(0x0645));  // 254 bytes: the longest name that fits
    // The dashes have to be gone in the code, where the number is compared with the bare digits of
    // kVat.
    store.vat = QStringLiteral("300-000-000-000-003");

    const pdf::Document doc = InvoicePdfService::receiptDocument(data, GetParam(), store);
    const QStringList codes = decodeQr(doc.toImage(0, 300));
    // Exactly one code may be found on the page, and the lines below read the first entry.
    ASSERT_EQ(codes.size(), 1);
    // The scanned text is Base64 around a chain of tag, length and value records. Tags 1 to 5 hold
    // the store name, VAT number, time, total and VAT amount.
    const auto tlv = parseTlv(QByteArray::fromBase64(codes[0].toLatin1()));
    ASSERT_TRUE(tlv);
    EXPECT_EQ(QString::fromUtf8(tlv->value(1)), store.name);
    EXPECT_EQ(tlv->value(2), kVat.toLatin1());
    EXPECT_EQ(tlv->value(3), QByteArray("2025-03-06T22:30:00.000Z"));
    EXPECT_EQ(tlv->value(4), QByteArray("115.00"));
    EXPECT_EQ(tlv->value(5), QByteArray("15.00"));
}

// Both rolls carry the same data, but on 58 mm the code is only 69.6 points wide instead of 96, so
// its modules are finer and harder to scan.
INSTANTIATE_TEST_SUITE_P(Rolls, ReceiptQrTest, ::testing::Values(80.0, 58.0));

TEST(ReceiptQr, NameOverTheLimitPrintsTheHintInsteadOfACode) {
    DocumentStore store = sampleStore();
    // This letter takes two bytes in UTF-8, so one more than in the test above jumps from 254 to
    // 256 bytes. The length of a record is a single byte and ends at 255.
    store.name = QString(128, QChar(0x0645));  // 256 bytes
    const pdf::Document doc = InvoicePdfService::receiptDocument(sampleInvoice(), 80, store);
    EXPECT_TRUE(qrOps(doc).empty());
    // The rendered page is scanned too, so a code drawn by some other kind of operation would also
    // be noticed.
    EXPECT_TRUE(decodeQr(doc.toImage(0, 300)).isEmpty());
    const QString text = pdfToText(doc.toPdf()).simplified();
    // The hint speaks of the VAT number although the name is at fault here; the same text covers
    // both cases.
    EXPECT_TRUE(text.contains(QStringLiteral("Set a 15-digit VAT number in Settings to show the ZATCA QR")))
        << text.toStdString();
}

TEST(ReceiptContent, StoreWithoutDetailsShowsNameAndHintOnly) {
    // Address, phone and VAT number are left at their defaults, and their rows must vanish
    // together with their labels.
    DocumentStore store;
    store.name = QStringLiteral("Corner Shop");
    store.invoiceLanguage = QStringLiteral("en");
    InvoiceData empty;
    empty.invoiceNumber = QStringLiteral("SINV-2503-00001");
    empty.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    empty.total = 0;
    const QString text =
        pdfToText(InvoicePdfService::receiptDocument(empty, 80, store).toPdf(), 0, true, true).simplified();
    EXPECT_FALSE(text.contains(QStringLiteral("Tel:")));
    EXPECT_FALSE(text.contains(QStringLiteral("VAT No:")));
    // The title has to follow the name directly, which shows that no empty address, phone or VAT
    // row left any text between them.
    EXPECT_TRUE(text.contains(QStringLiteral("Corner Shop Simplified Tax Invoice"))) << text.toStdString();
    // No lines: the table header and the totals are still there.
    for (const QString& expected : {QStringLiteral("Item Qty Price Total"), QStringLiteral("Taxable Amount"),
                                    QStringLiteral("Total (incl. VAT)"), QStringLiteral("Set a 15-digit VAT number")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}

TEST(ReceiptContent, BlocksAppearInOrderWithTheirTexts) {
    InvoiceData data = sampleInvoice(2);
    // The discount gets its own row but does not lower the total, which stays 10 + 22 = 32. The
    // split follows from that: 32 / 1.15 = 27.826 net and 4.174 VAT.
    data.discount = 5;
    const QString text =
        pdfToText(InvoicePdfService::receiptDocument(data, 80, sampleStore()).toPdf(), 0, true, true).simplified();
    const QStringList inOrder{"Tallora Cafe",
                              "Olaya Street, Riyadh",
                              "Tel: 0501234567",
                              "VAT No: 300000000000003",
                              "Simplified Tax Invoice",
                              "Invoice No",
                              "SINV-2503-00042",
                              "Date",
                              "2025/03/07 09:05",
                              "Cashier",
                              "Sara",
                              "Item Qty Price Total",
                              "Item 1 1 10.00 10.00",
                              "Item 2 2 11.00 22.00",
                              "Taxable Amount",
                              Money::format(27.826),
                              "VAT (15%)",
                              Money::format(4.17),
                              "Discount",
                              "- " + Money::format(5),
                              "Total (incl. VAT)",
                              Money::format(32),
                              "ZATCA-compliant tax invoice",
                              "Thank you for your visit"};
    // End of the last match. Each piece is searched from there, so short words such as "Date" or
    // "Item" cannot be satisfied by text further up the receipt.
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, 0) << piece.toStdString() << " after position " << at << " in: " << text.toStdString();
        // After a miss the position stays put, so one missing piece is reported alone and does not
        // fail the ones after it.
        if (found >= 0) at = found + piece.size();
    }
}

TEST(ReceiptContent, DiscountRowOnlyAboveZero) {
    // Zero and a negative value must both hide the row; 0.5 shows that even a discount below one
    // unit prints it.
    for (const double discount : {0.0, -1.0, 0.5}) {
        InvoiceData data = sampleInvoice();
        data.discount = discount;
        const QString text = pdfToText(InvoicePdfService::receiptDocument(data, 80, sampleStore()).toPdf());
        EXPECT_EQ(text.contains(QStringLiteral("Discount")), discount > 0) << discount;
        // The grand total is the invoice's total whatever the discount.
        EXPECT_TRUE(text.contains(Money::format(data.total))) << discount;
    }
}

TEST(ReceiptLanguage, EnglishArabicBothAndFollowingTheInterface) {
    struct Case {
        QString invoiceLanguage;
        QString uiLanguage;
        bool arabic;
        bool english;
    };
    // The first two rows set the interface to the opposite language to show that a fixed invoice
    // language ignores it. Only "follow" takes the language from the interface.
    const std::vector<Case> cases{
        {"en", "ar", false, true},     {"ar", "en", true, false},     {"both", "en", true, true},
        {"follow", "ar", true, false}, {"follow", "en", false, true},
    };
    const QString arabicTitle = QStringLiteral("فاتورة ضريبية مبسطة");
    for (const Case& c : cases) {
        DocumentStore store = sampleStore(c.invoiceLanguage);
        // Replaces the "en" that sampleStore sets, which is what makes the "follow" rows differ.
        store.language = c.uiLanguage;
        const QString text = pdfToText(InvoicePdfService::receiptDocument(sampleInvoice(), 80, store).toPdf());
        const std::string name = QString(c.invoiceLanguage + "/" + c.uiLanguage).toStdString();
        EXPECT_EQ(text.contains(arabicTitle), c.arabic) << name;
        EXPECT_EQ(text.contains(QStringLiteral("لزيارتكم")), c.arabic) << name;
        EXPECT_EQ(text.contains(QStringLiteral("Simplified Tax Invoice")), c.english) << name;
        EXPECT_EQ(text.contains(QStringLiteral("Thank you for your visit")), c.english) << name;
        if (c.arabic && c.english) {
            // Two-line labels, the Arabic line first.
            EXPECT_LT(text.indexOf(arabicTitle), text.indexOf(QStringLiteral("Simplified Tax Invoice"))) << name;
            EXPECT_LT(text.indexOf(QStringLiteral("الكاشير")), text.indexOf(QStringLiteral("Cashier"))) << name;
        }
    }
}

TEST(ReceiptLanguage, ArabicReceiptsRunRightToLeftEnglishOnesLeftToRight) {
    struct Case {
        QString invoiceLanguage;
        QString cashierLabel;
        bool rtl;
    };
    // A bilingual label is one text operation with a line break inside, so the lookup needs both
    // lines in one string.
    const std::vector<Case> cases{
        {"en", "Cashier", false}, {"ar", "الكاشير", true}, {"both", "الكاشير\nCashier", true}};
    // Supplies the same margin and content width in points for the expected label edges, so they
    // need no numbers of their own.
    const PaperWidth paper{80};
    for (const Case& c : cases) {
        const pdf::Document doc =
            InvoicePdfService::receiptDocument(sampleInvoice(), 80, sampleStore(c.invoiceLanguage));
        const auto label = textOps(doc.pages[0], c.cashierLabel);
        const auto value = textOps(doc.pages[0], QStringLiteral("Sara"));
        ASSERT_EQ(label.size(), 1u) << c.invoiceLanguage.toStdString();
        ASSERT_EQ(value.size(), 1u);
        const double labelLeft = label[0].topLeft.x();
        // The box width is added because a right-to-left label is anchored by its right edge,
        // which must sit at the end of the content area.
        const double labelRight = labelLeft + label[0].boxWidth;
        if (c.rtl) {
            EXPECT_NEAR(labelRight, paper.margin() + paper.contentWidth(), 0.01);
            // The value moves to the other side of its label when the row is mirrored.
            EXPECT_LT(value[0].topLeft.x(), labelLeft);
        } else {
            EXPECT_NEAR(labelLeft, paper.margin(), 0.01);
            EXPECT_GT(value[0].topLeft.x(), labelLeft);
        }
        EXPECT_EQ(label[0].block->text().direction, c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The item table keeps its column order; only the item column's alignment follows the language.
        const auto item = textOps(doc.pages[0], QStringLiteral("Item 1"));
        // Item 1 costs 10.00 and is sold once, so the same text stands in the price and the total
        // column. The last match is the one compared below.
        const auto total = textOps(doc.pages[0], QStringLiteral("10.00"));
        ASSERT_EQ(item.size(), 1u);
        ASSERT_FALSE(total.empty());
        EXPECT_LT(item[0].topLeft.x(), total.back().topLeft.x());
        EXPECT_EQ(item[0].block->text().resolvedAlignment(), c.rtl ? Qt::AlignRight : Qt::AlignLeft);
    }
}

namespace {

// One text of a document drawn alone at 200 dpi, the way a till's printer
// or a preview sees it, on a page `height` points high; a margin around it
// keeps every glyph inside.
QImage drawnAt200Dpi(const pdf::TextBlock& block, double boxWidth, double height) {
    // Pixels per point: 200 / 72 is about 2.78. The painter is scaled by it, so drawing goes on in
    // points.
    constexpr double kScale = 200.0 / 72;
    // The extra 20 and 40 points are the margin, half on each side, which is why the block is
    // drawn at (10, 20). Rounding up keeps a fraction of a pixel from being cut off.
    QImage image(static_cast<int>(std::ceil((boxWidth + 20) * kScale)),
                 static_cast<int>(std::ceil((height + 40) * kScale)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and leftovers would be taken for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kScale, kScale);
    block.draw(painter, QPointF(10, 20), boxWidth);
    return image;
}

// The limit of 200 out of 255 also counts the grey edges that antialiasing leaves, so a faint
// contact between two lines is seen. The coordinates must lie inside the image.
bool inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 200; }

}  // namespace

TEST(ReceiptText, TheTwoLinesOfABilingualLabelNeverTouch) {
    for (const double mm : {80.0, 58.0}) {
        InvoiceData data = sampleInvoice(1);
        // Adds the discount row, and with it one more bilingual label to check.
        data.discount = 1;
        const pdf::Document document =
            InvoicePdfService::receiptDocument(data, mm, sampleStore(QStringLiteral("both")));
        int labels = 0;
        for (const pdf::Op& op : document.pages.front().ops) {
            const auto* text = std::get_if<pdf::TextOp>(&op);
            // Only texts with a line break are two-line labels; names, numbers and amounts are
            // skipped.
            if (!text || !text->block->text().text.contains(QLatin1Char('\n'))) continue;
            ++labels;
            // A copy that keeps the style and loses the English line, so drawing it shows where
            // the Arabic ink alone falls.
            pdf::PdfText arabicLine = text->block->text();
            arabicLine.text = arabicLine.text.section(QLatin1Char('\n'), 0, 0);
            const double height = text->block->height();
            const QImage label = drawnAt200Dpi(*text->block, text->boxWidth, height);
            // Drawn with the same box width and height as the full label, so both images have the
            // same size and a pixel means the same place in each.
            const QImage upper = drawnAt200Dpi(pdf::TextBlock(arabicLine, text->boxWidth + 1), text->boxWidth, height);
            // The lowest ink of the Arabic line, and the highest ink that only the English line put there.
            int upperBottom = -1;
            // Starts below the last row, as upperBottom starts above the first, so the first inked
            // pixel of either kind replaces it.
            int lowerTop = label.height();
            for (int y = 0; y < label.height(); ++y)
                for (int x = 0; x < label.width(); ++x) {
                    // Ink found in the Arabic-only image is credited to the Arabic line. What
                    // remains in the full label must come from the English one.
                    if (inked(upper, x, y)) upperBottom = std::max(upperBottom, y);
                    else if (inked(label, x, y)) lowerTop = std::min(lowerTop, y);
                }
            // A difference of 2 leaves one blank pixel row: Arabic ink ending at row 50 and
            // English starting at 52 keeps row 51 free. A difference of 1 would mean touching
            // lines.
            EXPECT_GE(lowerTop - upperBottom, 2) << mm << " mm: " << text->block->text().text.toStdString();
        }
        // Without this the test would pass on a receipt that has no two-line labels, because the
        // loop would compare nothing.
        EXPECT_GE(labels, 12) << mm;
    }
}

TEST(ReceiptText, ArabicIsShapedRealTextAndTheRiyalSignHasItsGlyph) {
    const pdf::Document doc =
        InvoicePdfService::receiptDocument(sampleInvoice(), 80, sampleStore(QStringLiteral("ar")));
    const QByteArray pdfBytes = doc.toPdf();

    // Shaped: the letters come out of the PDF in their joined forms, and
    // fold back to the words.
    const QString raw = pdfToText(pdfBytes, 0, false);
    // This range holds the Arabic presentation forms, the joined shapes of the letters. Plain
    // unshaped Arabic text lies outside it.
    EXPECT_TRUE(
        std::any_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF; }));
    const QString text = pdfToText(pdfBytes);
    for (const QString& word : {QStringLiteral("فاتورة ضريبية مبسطة"), QStringLiteral("المبلغ الخاضع للضريبة"),
                                QStringLiteral("رقم الفاتورة")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    EXPECT_TRUE(text.contains(Money::kRiyalSign));

    // The font list shows which fonts the PDF really uses, so a silent fallback to a system font
    // fails here.
    const QString fonts = pdfFonts(pdfBytes);
    EXPECT_TRUE(fonts.contains(QStringLiteral("Almarai"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("saudi_riyal"))) << fonts.toStdString();

    // The grand total's sign comes from the riyal font and leaves ink where it stands.
    const auto grand = textOps(doc.pages[0], Money::format(doc.pages.empty() ? 0 : sampleInvoice().total));
    ASSERT_FALSE(grand.empty());
    // The last match is taken because the same amount could also appear higher up the receipt.
    const pdf::TextOp& op = grand.back();
    EXPECT_TRUE(op.block->glyphFamilies().contains(QStringLiteral("saudi_riyal")));
    // The positions of characters 0 and 1 enclose the first character, which is the riyal sign.
    const auto at = op.block->characterPosition(0, op.boxWidth);
    const auto next = op.block->characterPosition(1, op.boxWidth);
    ASSERT_TRUE(at && next);
    const double dpi = 600;
    // Pixels per point, 600 / 72 = 8.33. The high resolution gives the small sign enough pixels to
    // count.
    const double k = dpi / 72;
    const QImage image = doc.toImage(0, dpi);
    // Positions inside the block are relative to its corner, so the block's place on the page is
    // added. Minimum and maximum are used because in right-to-left text the next character can lie
    // to the left.
    const double left = op.topLeft.x() + std::min(at->x(), next->x());
    const double right = op.topLeft.x() + std::max(at->x(), next->x());
    const double top = op.topLeft.y() + at->y();
    int ink = 0;
    // Counts the dark pixels in the sign's column over the full height of the block. A missing
    // glyph that leaves the place blank would count none.
    for (int y = static_cast<int>(top * k); y < static_cast<int>((top + op.block->height()) * k); ++y)
        for (int x = static_cast<int>(left * k); x < static_cast<int>(right * k); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    EXPECT_GT(ink, 50);
}

TEST(ReceiptLanguage, StoreSettingsAreReadAnewForEveryDocument) {
    DocumentStore current = sampleStore(QStringLiteral("follow"));
    // The loader reads current by reference, so a change made between two builds is visible to the
    // next one, provided the service asks again each time.
    InvoicePdfService::setStoreLoader([&current]() -> Result<DocumentStore> { return current; });
    current.language = QStringLiteral("en");
    const QString english = pdfToText(InvoicePdfService::buildReceipt(sampleInvoice(), 80));
    current.language = QStringLiteral("ar");
    // Also covers the 80 mm shortcut, which takes no width and must use the same loader.
    const QString arabic = pdfToText(InvoicePdfService::buildReceipt80mm(sampleInvoice()));
    // The loader refers to a local variable and has to be removed before that variable goes out of
    // scope.
    InvoicePdfService::setStoreLoader({});
    EXPECT_TRUE(english.contains(QStringLiteral("Simplified Tax Invoice")));
    EXPECT_FALSE(english.contains(QStringLiteral("فاتورة ضريبية مبسطة")));
    EXPECT_TRUE(arabic.contains(QStringLiteral("فاتورة ضريبية مبسطة")));
    EXPECT_FALSE(arabic.contains(QStringLiteral("Simplified Tax Invoice")));
}
