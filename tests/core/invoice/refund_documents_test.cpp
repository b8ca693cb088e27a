// A refund's receipt and A4 page read as what they are: a credit note that
// names the sale it pays back on, with its own QR code.

#include "core/utils/money.h"
#include "shared/documents/invoice_pdf_service.h"
#include "document_tools.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

// Both numbers are used to build the sales and to search the printed text, so a change here
// carries through to the checks.
const QString kOriginalNumber = QStringLiteral("SINV-2503-00042");
const QString kRefundNumber = QStringLiteral("CN250300007");

Sale originalSale() {
    Sale sale;
    sale.id = kOriginalNumber;
    // Has no zone, so it is local time and prints as 09:05 wherever the tests run.
    sale.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    sale.total = 57.5;
    SaleItem a;
    a.productId = QStringLiteral("6281000000011");
    a.name = QStringLiteral("Cappuccino");
    a.price = 11.5;
    a.quantity = 3;
    a.total = 34.5;
    // Starts as a copy of the first line; every field set on that line is set again below, so
    // nothing of the cappuccino remains.
    SaleItem b = a;
    b.productId = QStringLiteral("6281000000028");
    b.name = QStringLiteral("Chocolate Cake");
    b.price = 23;
    b.quantity = 1;
    b.total = 23;
    sale.saleItems = {a, b};
    sale.cashierName = QStringLiteral("Sara Ali");
    return sale;
}

// Two cappuccinos of the sale above given back, two days later.
Sale refundSale() {
    Sale refund;
    refund.id = kRefundNumber;
    // The fixed offset of three hours makes the UTC time in the QR code the same on every machine:
    // 16:40 becomes 13:40.
    refund.date = QDateTime(QDate(2025, 3, 9), QTime(16, 40), QTimeZone(3 * 3600));
    refund.total = 23;
    // Counts units, not lines: one line with a quantity of 2.
    refund.items = 2;
    // Has to be a copy, because the sale it is taken from is a temporary. It keeps the product and
    // the unit price; quantity and total are replaced, 2 x 11.50 = 23.00.
    SaleItem line = originalSale().saleItems.first();
    line.quantity = 2;
    line.total = 23;
    refund.saleItems = {line};
    refund.cashierName = QStringLiteral("Sara Ali");
    // This index and the original's number are what set the sale apart as a refund. Its amounts
    // stay positive.
    refund.invoiceTypeIndex = 1;
    refund.refundOriginalInvoiceId = kOriginalNumber;
    return refund;
}

// The interface language is fixed to English, so an Arabic document can only come from the invoice
// language passed in. The rate of 0.15 is what the "VAT Change (15%)" label and the VAT in the QR
// code are checked against.
DocumentStore store(const QString& invoiceLanguage) {
    DocumentStore s;
    s.name = QStringLiteral("Tallora Cafe");
    s.vat = QStringLiteral("300000000000003");
    s.invoiceLanguage = invoiceLanguage;
    s.language = QStringLiteral("en");
    s.vatRate = 0.15;
    return s;
}

enum class Kind { roll80, roll58, a4 };

// The settings are handed in with the data, so a test can vary the language without saving any.
pdf::Document documentOf(Kind kind, const InvoiceData& data, const DocumentStore& s) {
    switch (kind) {
        case Kind::roll80:
            return InvoicePdfService::receiptDocument(data, 80, s);
        case Kind::roll58:
            return InvoicePdfService::receiptDocument(data, 58, s);
        case Kind::a4:
            return InvoicePdfService::a4Document(data, QPageSize(QPageSize::A4), s);
    }
    // Reached only by a value outside the enum, as the switch returns for each of its members.
    return {};
}

// Used in failure messages, to tell which pass of a loop went wrong.
const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::roll80:
            return "80 mm roll";
        case Kind::roll58:
            return "58 mm roll";
        case Kind::a4:
            return "A4";
    }
    return "";
}

}  // namespace

TEST(RefundDocumentModel, AStoredRefundCitesItsOriginalSale) {
    const InvoiceData cited = InvoiceData::fromStoredSale(refundSale(), false, originalSale());
    ASSERT_TRUE(cited.isRefund());
    EXPECT_EQ(cited.invoiceNumber, kRefundNumber);
    // refundOf may be dereferenced because the assertion on isRefund above ends the test
    // otherwise.
    EXPECT_EQ(cited.refundOf->number, kOriginalNumber);
    EXPECT_EQ(cited.refundOf->date, originalSale().date);
    EXPECT_EQ(cited.refundOf->total, 57.5);
    EXPECT_EQ(cited.total, 23);

    // The original deleted since: still named, its date and total unknown.
    const InvoiceData orphan = InvoiceData::fromStoredSale(refundSale(), false);
    ASSERT_TRUE(orphan.isRefund());
    EXPECT_EQ(orphan.refundOf->number, kOriginalNumber);
    EXPECT_FALSE(orphan.refundOf->date);
    // Another sale handed in by mistake is not cited as the original.
    Sale other = originalSale();
    // Date and total stay those of the true original, so only the comparison of numbers can keep
    // this sale from being cited.
    other.id = QStringLiteral("SINV-2503-00099");
    EXPECT_FALSE(InvoiceData::fromStoredSale(refundSale(), false, other).refundOf->date);

    EXPECT_FALSE(InvoiceData::fromStoredSale(originalSale(), false).isRefund());
}

// Every document of a refund, in every invoice language: the credit note's
// title and labels, the original's number and date, the amounts labelled as
// paid back, and none of a sales invoice's wording.
TEST(RefundDocuments, ReadAsACreditNoteNamingTheOriginalInvoice) {
    struct Language {
        QString code;
        QStringList says;
    };
    const QList<Language> languages{
        {QStringLiteral("en"),
         {QStringLiteral("Simplified Credit Note"), QStringLiteral("Note No"), QStringLiteral("Original Reference"),
          QStringLiteral("Invoice ID"), QStringLiteral("Invoice Date"), QStringLiteral("Net Change"),
          QStringLiteral("VAT Change (15%)"), QStringLiteral("Grand Total Change (Refund)"),
          QStringLiteral("Simplified ZATCA Document")}},
        {QStringLiteral("ar"),
         {QStringLiteral("إشعار دائن مبسط"), QStringLiteral("رقم الإشعار"), QStringLiteral("مرجع الفاتورة الأصلية"),
          QStringLiteral("تاريخ الفاتورة"), QStringLiteral("التغير الخاضع للضريبة"), QStringLiteral("خصم")}},
        {QStringLiteral("both"),
         {QStringLiteral("إشعار دائن مبسط"), QStringLiteral("Simplified Credit Note"),
          QStringLiteral("Grand Total Change (Refund)"), QStringLiteral("خصم")}},
    };
    // The search is case sensitive, so "tax invoice" catches wording in running text that the
    // capitalised title would miss. Every phrase is looked for in every language, Arabic ones on
    // English documents included.
    const QStringList salesWording{QStringLiteral("Simplified Tax Invoice"),
                                   QStringLiteral("فاتورة ضريبية مبسطة"),
                                   QStringLiteral("Taxable Amount"),
                                   QStringLiteral("Total (incl. VAT)"),
                                   QStringLiteral("tax invoice"),
                                   QStringLiteral("Invoice No")};
    const InvoiceData data = InvoiceData::fromStoredSale(refundSale(), false, originalSale());
    for (const Kind kind : {Kind::roll80, Kind::roll58, Kind::a4}) {
        for (const Language& language : languages) {
            const std::string where = std::string(nameOf(kind)) + ", " + language.code.toStdString();
            // Whitespace folded: a long label wraps on the narrow roll.
            const QString text = pdfToText(documentOf(kind, data, store(language.code)).toPdf()).simplified();
            // The numbers, the date and the amounts are expected in the same form in all three
            // languages: 57.50 is the original's total and 23.00 the refund's. An Arabic document
            // therefore prints them with Western digits too.
            for (const QString& expected :
                 language.says + QStringList{kRefundNumber, kOriginalNumber, QStringLiteral("2025/03/07 09:05"),
                                             QStringLiteral("57.50"), QStringLiteral("23.00")})
                EXPECT_TRUE(text.contains(expected)) << where << " lacks " << expected.toStdString() << "\n"
                                                     << text.toStdString();
            for (const QString& wrong : salesWording)
                EXPECT_FALSE(text.contains(wrong)) << where << " says " << wrong.toStdString();
            // Labelled as paid back, never signed: the credit note's form.
            EXPECT_FALSE(text.contains(QStringLiteral("-23.00")) || text.contains(QStringLiteral("- 23.00"))) << where;
        }
    }
}

TEST(RefundDocuments, AnOriginalNoLongerStoredIsNamedWithoutItsDateOrTotal) {
    // No original is passed in, so its number comes from the refund's own record and there is no
    // source for the date and total.
    const InvoiceData data = InvoiceData::fromStoredSale(refundSale(), false);
    for (const Kind kind : {Kind::roll80, Kind::a4}) {
        // The line breaks are kept here, so a title that wrapped would not be found.
        const QString text = pdfToText(documentOf(kind, data, store(QStringLiteral("en"))).toPdf());
        EXPECT_TRUE(text.contains(kOriginalNumber)) << nameOf(kind) << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Simplified Credit Note"))) << nameOf(kind);
        // The label has to go along with its value: without a date there is no "Invoice Date" line
        // at all.
        EXPECT_FALSE(text.contains(QStringLiteral("Invoice Date"))) << nameOf(kind);
        EXPECT_FALSE(text.contains(QStringLiteral("57.50"))) << nameOf(kind);
    }
}

// The code a phone scans on a refund carries the refund itself: its time,
// what was paid back and the VAT in it, as a credit note's code does.
TEST(RefundDocuments, TheQrCarriesTheRefundsOwnTimeTotalAndVat) {
    const InvoiceData data = InvoiceData::fromStoredSale(refundSale(), false, originalSale());
    for (const Kind kind : {Kind::roll80, Kind::roll58, Kind::a4}) {
        const pdf::Document doc = documentOf(kind, data, store(QStringLiteral("both")));
        const QStringList codes = decodeQr(doc.toImage(0, 300));
        // Exactly one code is expected on the page, and the assertion also guards codes[0] below.
        ASSERT_EQ(codes.size(), 1) << nameOf(kind);
        // The code holds Base64 text, and under it a list of tagged fields: 3 is the time, 4 the
        // total and 5 the VAT.
        const auto tlv = parseTlv(QByteArray::fromBase64(codes[0].toLatin1()));
        ASSERT_TRUE(tlv) << nameOf(kind);
        // 16:40 at three hours ahead of UTC is 13:40, on the day of the refund and not that of the
        // sale.
        EXPECT_EQ(tlv->value(3), QByteArray("2025-03-09T13:40:00.000Z")) << nameOf(kind);
        EXPECT_EQ(tlv->value(4), QByteArray("23.00")) << nameOf(kind);
        // The VAT is contained in the total: 23.00 / 1.15 = 20.00, which leaves 3.00.
        EXPECT_EQ(tlv->value(5), QByteArray("3.00")) << nameOf(kind);
    }
}
