/*
 * Checks the receipt PDF made for debit and credit notes. The tests build a note with sampleNote
 * and shop details with store, pass both to receiptDocument, and look at the result from different
 * sides: the text extracted from the PDF bytes, the drawing operations on the page, or the QR code
 * read back from a rendered image. The expected figures follow from the quantities, price, rates
 * and times fixed in the two helpers, so a change there has to be carried into the assertions.
 */
#include "features/notes/domain/debit_credit_note_pdf_service.h"

#include "../invoice/document_tools.h"
#include "core/theme/palette.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

// Fifteen digits, the length the QR code needs; store() uses it unless a test passes another
// number.
const QString kVat = QStringLiteral("300000000000003");

// Builds one line per entry in rates, so the list sets both the number of lines and their VAT. It
// may hold at most three entries, because names and quantities have three; an empty list gives a
// note without lines and with zero totals.
DebitCreditNote sampleNote(const QString& type, QList<double> rates = {0.15, 0.15, 0.15}) {
    DebitCreditNote note;
    note.id = type == DebitCreditNote::kDebit ? QStringLiteral("DN260600004") : QStringLiteral("CN260600009");
    note.type = type;
    note.originalInvoiceId = QStringLiteral("SINV-260600123");
    note.originalInvoiceDate = QDateTime(QDate(2026, 6, 10), QTime(9, 30));
    note.originalInvoiceTotal = 80.5;
    // The fixed offset of three hours keeps the moment the same on machines in any time zone:
    // 14:05 here is 11:05 UTC, which the QR test expects.
    note.createdAt = QDateTime(QDate(2026, 6, 12), QTime(14, 5), QTimeZone(3 * 3600));
    note.cashierName = QStringLiteral("Sara");
    const QStringList names{QStringLiteral("Tea"), QStringLiteral("Cake"), QStringLiteral("Juice")};
    const QList<double> quantities{2, 1.5, 1};
    for (int i = 0; i < rates.size(); ++i) {
        note.items.append(DebitCreditNoteItem::draft(names[i], quantities[i], 10, rates[i]));
        // Totals are summed from the drafted lines, so they agree with the rows for whatever rates
        // a test passes.
        note.netChange += note.items.last().lineTotal;
        note.vatChange += note.items.last().lineVat;
    }
    note.grandTotalChange = note.netChange + note.vatChange;
    return note;
}

// Only invoiceLanguage varies by argument; language stays "en", so a change of layout between
// stores can come only from the invoice language.
DocumentStore store(const QString& vat = kVat, const QString& invoiceLanguage = QStringLiteral("en")) {
    DocumentStore s;
    s.name = QStringLiteral("Tallora Cafe");
    s.address = QStringLiteral("Olaya Street, Riyadh");
    s.vat = vat;
    s.invoiceLanguage = invoiceLanguage;
    s.language = QStringLiteral("en");
    s.vatRate = 0.15;
    return s;
}

TEST(NoteDocument, EachKindPrintsItsTitlesLabelsAndPositiveAmounts) {
    struct Case {
        QString type, english, arabic, grandLabel, grandWord;
    };
    const std::vector<Case> cases{
        {DebitCreditNote::kDebit, "Simplified Debit Note", "إشعار مدين مبسط", "Grand Total Change (Increase)", "زيادة"},
        {DebitCreditNote::kCredit, "Simplified Credit Note", "إشعار دائن مبسط", "Grand Total Change (Refund)", "خصم"},
    };
    for (const Case& c : cases) {
        const DebitCreditNote note = sampleNote(c.type);
        const QByteArray pdfBytes = DebitCreditNotePdfService::receiptDocument(note, store()).toPdf();
        const PdfInfo info = pdfInfo(pdfBytes);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, 226.77, 0.01);
        const QString text = pdfToText(pdfBytes);
        for (const QString& expected :
             QStringList{c.english, c.arabic, c.grandLabel, c.grandWord, note.id, QStringLiteral("SINV-260600123"),
                         QStringLiteral("2026-06-10 09:30"), QStringLiteral("VAT Change (15%)"),
                         QStringLiteral("Tallora Cafe"), QString(QStringLiteral("VAT: ") + kVat),
                         QStringLiteral("Simplified ZATCA Document"), QStringLiteral("Sara")})
            EXPECT_TRUE(text.contains(expected)) << c.type.toStdString() << " lacks " << expected.toStdString() << "\n"
                                                 << text.toStdString();
        // 45 net, 6.75 VAT, 51.75 in all; never signed on paper.
        EXPECT_TRUE(text.contains(QStringLiteral("51.75"))) << text.toStdString();
        // "51.75" does not contain "6.75", so this finds the VAT amount itself and not a part of
        // the total.
        EXPECT_TRUE(text.contains(QStringLiteral("6.75")));
        EXPECT_FALSE(text.contains(QStringLiteral("-51.75")));
    }
}

TEST(NoteDocument, LinesShowRealQuantitiesAndEveryOtherRowIsShaded) {
    const pdf::Document doc = DebitCreditNotePdfService::receiptDocument(sampleNote(DebitCreditNote::kCredit), store());
    // The drawing operations are read here instead of extracted text, since positions and fills
    // are needed.
    const pdf::Page& page = doc.pages[0];
    for (const QString& quantity : {QStringLiteral("2.0"), QStringLiteral("1.5"), QStringLiteral("1.0")})
        EXPECT_EQ(textOps(page, quantity).size(), 1u) << quantity.toStdString();
    // Shaded boxes of the row height, between the header bar and the totals.
    const auto rowTop = [&](const QString& item) { return textOps(page, item).at(0).topLeft.y(); };
    int shadedRows = 0;
    for (const pdf::Op& op : page.ops) {
        const auto* box = std::get_if<pdf::BoxOp>(&op);
        // Other kinds of operation give a null box and are passed over before any field is read.
        // The height limit leaves out larger grey areas that could span several rows.
        if (!box || box->fill != QColor::fromRgb(Palette::kPaleGrey) || box->rect.height() > 30) continue;
        // A box lies behind a row when the top of the row's text falls between the box's top and
        // bottom. Cake is the second line, so it alone should be shaded.
        if (box->rect.top() < rowTop(QStringLiteral("Cake")) && box->rect.bottom() > rowTop(QStringLiteral("Cake")))
            ++shadedRows;
        EXPECT_FALSE(box->rect.top() < rowTop(QStringLiteral("Tea")) &&
                     box->rect.bottom() > rowTop(QStringLiteral("Tea")));
        EXPECT_FALSE(box->rect.top() < rowTop(QStringLiteral("Juice")) &&
                     box->rect.bottom() > rowTop(QStringLiteral("Juice")));
    }
    EXPECT_EQ(shadedRows, 1);
}

// The label takes the rate of the taxed lines, not VAT divided by net: for 5%, 5% and 0% that
// division gives 1.75 / 45, about 3.9%, yet 5% is printed. Lines that are all at zero print 0%
// although the store charges 15%, and the store's rate is used only when there are no lines.
TEST(NoteDocument, TheVatLabelShowsTheRateTheNoteWasWorkedOutAt) {
    struct Case {
        QList<double> rates;
        double storeRate;
        QString label;
    };
    const std::vector<Case> cases{
        {{0.05, 0.05, 0}, 0.15, "VAT Change (5%)"},
        {{0, 0, 0}, 0.15, "VAT Change (0%)"},
        {{}, 0.125, "VAT Change (12.5%)"},
    };
    for (const Case& c : cases) {
        DocumentStore s = store();
        s.vatRate = c.storeRate;
        const QString text = pdfToText(
            DebitCreditNotePdfService::receiptDocument(sampleNote(DebitCreditNote::kDebit, c.rates), s).toPdf());
        EXPECT_TRUE(text.contains(c.label)) << c.label.toStdString() << "\n" << text.toStdString();
    }
}

TEST(NoteDocument, TheQrCodeCarriesTheNoteAndNeedsFifteenDigits) {
    const DebitCreditNote note = sampleNote(DebitCreditNote::kCredit);
    // Spaces and dashes around 15 digits still make a valid number.
    const pdf::Document doc =
        DebitCreditNotePdfService::receiptDocument(note, store(QStringLiteral("300-000 000 000 003")));
    // Reading the code from the rendered page proves that it can be scanned as drawn, not merely
    // that its payload was built.
    const QStringList codes = decodeQr(doc.toImage(0, 300));
    ASSERT_EQ(codes.size(), 1);
    // The payload is Base64 over tag-length-value records: 1 is the seller's name, 2 the VAT
    // number, 3 the time, 4 the total with VAT and 5 the VAT.
    const auto tlv = parseTlv(QByteArray::fromBase64(codes[0].toLatin1()));
    ASSERT_TRUE(tlv);
    EXPECT_EQ(QString::fromUtf8(tlv->value(1)), QStringLiteral("Tallora Cafe"));
    // The separators are gone from the payload; only the digits are carried.
    EXPECT_EQ(tlv->value(2), kVat.toLatin1());
    EXPECT_EQ(tlv->value(3), QByteArray("2026-06-12T11:05:00.000Z"));
    EXPECT_EQ(tlv->value(4), QByteArray("51.75"));
    EXPECT_EQ(tlv->value(5), QByteArray("6.75"));

    // Fourteen digits and no number at all both leave the code out, while the receipt is still
    // produced.
    for (const QString& vat : {QStringLiteral("30000000000000"), QString()}) {
        const pdf::Document without = DebitCreditNotePdfService::receiptDocument(note, store(vat));
        EXPECT_TRUE(qrOps(without).empty()) << vat.toStdString();
        EXPECT_TRUE(decodeQr(without.toImage(0, 200)).isEmpty());
    }
    // An empty store name is printed as it is, and signed as the product.
    DocumentStore unnamed = store();
    unnamed.name.clear();
    EXPECT_EQ(
        QString::fromUtf8(
            parseTlv(QByteArray::fromBase64(DebitCreditNotePdfService::zatcaQr(unnamed, note)->toLatin1()))->value(1)),
        QStringLiteral("Tallora"));
}

TEST(NoteDocument, ArabicStoresReadRightToLeft) {
    // Gives the left edge of the ink of the first item's name, which shows the side of the page
    // its column is on.
    const auto itemX = [](const QString& language) {
        const pdf::Document doc =
            DebitCreditNotePdfService::receiptDocument(sampleNote(DebitCreditNote::kDebit), store(kVat, language));
        return inkLeft(textOps(doc.pages[0], QStringLiteral("Tea")).at(0));
    };
    const double english = itemX(QStringLiteral("en"));
    EXPECT_LT(english, 40);
    // A receipt in both languages is laid out like an Arabic one, with the item names on the
    // right.
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("both")})
        EXPECT_GT(itemX(language), 120) << language.toStdString();
}

// The notes as a person looks at them; only when TALLORA_SCREENSHOT_DIR names a folder.
TEST(NoteDocument, PicturesForAPerson) {
    const QByteArray dir = qgetenv("TALLORA_SCREENSHOT_DIR");
    // An unset variable reads as empty, so ordinary runs skip this test and write no files.
    if (dir.isEmpty()) GTEST_SKIP();
    for (const QString& type : {DebitCreditNote::kDebit, DebitCreditNote::kCredit})
        for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            // Names such as the type, an underscore and "ar.pdf" keep the four combinations apart.
            // The folder must exist already, as opening a file does not create it.
            QFile file(QDir(QString::fromLocal8Bit(dir))
                           .filePath(type + QLatin1Char('_') + language + QStringLiteral(".pdf")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(
                DebitCreditNotePdfService::receiptDocument(sampleNote(type, {0.15, 0.15, 0}), store(kVat, language))
                    .toPdf());
        }
}

}  // namespace
