/*
 * Checks the QR payload at two levels: the generator, which validates five strings and packs them
 * as tag-length-value records in Base64, and the invoice service, which decides whether a document
 * gets a code at all. Generator tests decode the Base64 again and compare record bytes, or catch
 * ArgumentError and compare its text. Service tests run in a fixture that points the shared
 * FileLogger at a temporary directory, because there a refused value shows up as an empty result,
 * with or without a log line, instead of an exception.
 */
#include "core/logging/file_logger.h"
#include "core/services/zatca/zatca_qr_generator.h"
#include "shared/documents/invoice_pdf_service.h"
#include "document_tools.h"
#include "support/logging_test_access.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using doctest_tools::parseTlv;

namespace {

const QString kVat = QStringLiteral("300000000000003");

// A payload that does not parse becomes an empty map, so value(tag) yields an empty array and the
// caller's comparison fails without dereferencing an empty optional.
QMap<int, QByteArray> records(const QString& base64) {
    const auto parsed = parseTlv(QByteArray::fromBase64(base64.toLatin1()));
    return parsed.value_or(QMap<int, QByteArray>{});
}

QString arabicName(int letters) { return QString(letters, QChar(0x0628)); }  // ب, two bytes in UTF-8

// Folds both outcomes into one string, so accepted and refused inputs can share a table. An
// exception of another type is not caught here and fails the test.
QString validationError(const QString& total, const QString& seller, const QString& time, const QString& vat,
                        const QString& vatTotal) {
    try {
        ZatcaQrGenerator::generate(total, seller, time, vat, vatTotal);
    } catch (const ArgumentError& e) {
        return e.message();
    }
    return QStringLiteral("<accepted>");
}

}  // namespace

TEST(ZatcaVatNumber, FifteenAsciiDigitsAfterRemovingEverythingElse) {
    struct Case {
        QString vat;
        bool valid;
    };
    // Separators and letters are dropped before counting: "VAT: 3000000000000 03." leaves 13 + 2 =
    // 15 digits and passes. QChar::isDigit is true for Arabic-Indic digits, so the last row would
    // catch a switch to that test.
    const std::vector<Case> cases{
        {kVat, true},
        {QStringLiteral("300 000-000 000 003"), true},
        {QStringLiteral("VAT: 3000000000000 03."), true},
        {QStringLiteral("30000000000000"), false},    // 14
        {QStringLiteral("3000000000000031"), false},  // 16
        {QString(), false},
        {QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣"), false},  // Arabic-Indic digits are not ASCII digits
    };
    for (const Case& c : cases) EXPECT_EQ(ZatcaQrGenerator::isValidVatNumber(c.vat), c.valid) << c.vat.toStdString();
    EXPECT_EQ(ZatcaQrGenerator::normalizeVatNumber(QStringLiteral("300 000-000 000 003")), kVat);
}

TEST(ZatcaPayload, FiveRecordsInTagOrderWithUtf8LengthsAndUtcTime) {
    // 01:30 at UTC+3 is still the previous day in UTC.
    const QDateTime time(QDate(2025, 3, 7), QTime(1, 30, 0, 250), QTimeZone(3 * 3600));
    // Four Arabic letters take two bytes each, and the blank with seven Latin letters takes eight,
    // so this name is 12 characters but 16 bytes. A length counted in characters would fail the
    // check on payload[1].
    const QString seller = QStringLiteral("مقهى Tallora");
    const QString base64 = ZatcaQrGenerator::fromInvoice(time, seller, QStringLiteral("300-000-000-000-003"), 115, 15);

    const QByteArray payload = QByteArray::fromBase64(base64.toLatin1());
    // fromBase64 skips characters outside its alphabet by default, so decoding alone would not
    // reveal a wrong alphabet or absent padding. Encoding the bytes again and comparing with the
    // original text does.
    ASSERT_EQ(QByteArray::fromBase64(base64.toLatin1()).toBase64(), base64.toLatin1());  // standard alphabet, padded
    // Byte 0 is the tag and byte 1 the length, read here without the parser's help. The casts
    // matter because plain char may be signed, which would turn lengths above 127 negative.
    EXPECT_EQ(static_cast<unsigned char>(payload[0]), 1);
    EXPECT_EQ(static_cast<unsigned char>(payload[1]), seller.toUtf8().size());
    const auto tlv = parseTlv(payload);
    ASSERT_TRUE(tlv);
    EXPECT_EQ(tlv->keys(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(QString::fromUtf8(tlv->value(1)), seller);
    EXPECT_EQ(tlv->value(2), QByteArray("300000000000003"));
    // 01:30:00.250 minus three hours is 22:30:00.250 on 6 March. Milliseconds are kept, and Z
    // marks the value as UTC.
    EXPECT_EQ(tlv->value(3), QByteArray("2025-03-06T22:30:00.250Z"));
    EXPECT_EQ(tlv->value(4), QByteArray("115.00"));
    EXPECT_EQ(tlv->value(5), QByteArray("15.00"));
}

TEST(ZatcaPayload, AmountsKeepTwoDecimalsAndTheirSign) {
    const QDateTime time(QDate(2025, 1, 1), QTime(12, 0), QTimeZone::utc());
    const auto tlv = records(ZatcaQrGenerator::fromInvoice(time, "S", kVat, -3.5, 0.125));
    EXPECT_EQ(tlv.value(4), QByteArray("-3.50"));
    // 0.125 is exact in binary and so a real tie. Rounding goes away from zero to 0.13, where
    // half-to-even would give 0.12.
    EXPECT_EQ(tlv.value(5), QByteArray("0.13"));
    EXPECT_EQ(tlv.value(3), QByteArray("2025-01-01T12:00:00.000Z"));
}

TEST(ZatcaPayload, ValidationStopsAtTheFirstBadValueWithItsMessage) {
    const QString time = QStringLiteral("2025-03-06T22:30:00.000Z");
    struct Case {
        QString total, seller, time, vat, vatTotal, message;
    };
    // Each refused row repairs one more value than the row before, which pins the order of checks:
    // seller, VAT number, timestamp, total, VAT total. That is not the parameter order, where the
    // total comes first. The VAT message quotes the number after clean-up, so "12-34" is reported
    // as 1234, while the timestamp and amounts are quoted as given.
    const std::vector<Case> cases{
        {"abc", "", "bad", "1", "x", "Seller name cannot be empty."},
        {"abc", "S", "bad", "12-34", "x", "VAT number must be exactly 15 digits. Got: 1234"},
        {"abc", "S", "07/03/2025", kVat, "x", "Timestamp must be ISO-8601. Got: 07/03/2025"},
        {"abc", "S", time, kVat, "x", "Invoice total must be numeric. Got: abc"},
        {"115.00", "S", time, kVat, "15,00", "VAT total must be numeric. Got: 15,00"},
        {"-115.00", " ", time, kVat, "-15.00", "<accepted>"},  // blanks are a name; minus signs are numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(validationError(c.total, c.seller, c.time, c.vat, c.vatTotal), c.message) << c.message.toStdString();
}

// The length field is a single byte, so 255 is the largest size it can express. The limit applies
// after UTF-8 encoding: 128 Arabic letters are refused just like 256 ASCII letters.
TEST(ZatcaPayload, ValuesUpTo255BytesAreWrittenLongerOnesRefused) {
    const QString time = QStringLiteral("2025-03-06T22:30:00.000Z");
    // 127 Arabic letters are 254 bytes; 255 ASCII bytes fit exactly.
    EXPECT_EQ(records(ZatcaQrGenerator::generate("1.00", arabicName(127), time, kVat, "0.13")).value(1).size(), 254);
    EXPECT_EQ(records(ZatcaQrGenerator::generate("1.00", QString(255, 'a'), time, kVat, "0.13")).value(1).size(), 255);
    EXPECT_EQ(validationError("1.00", arabicName(128), time, kVat, "0.13"),
              QStringLiteral("TLV value for tag 1 is 256 bytes (max 255)."));
    EXPECT_EQ(validationError("1.00", QString(256, 'a'), time, kVat, "0.13"),
              QStringLiteral("TLV value for tag 1 is 256 bytes (max 255)."));
}

class InvoiceQrTest : public ::testing::Test {
protected:
    // The logger is a singleton, so state from an earlier test has to go before it is pointed at
    // this test's directory.
    void SetUp() override {
        FileLoggerTestAccess::reset();
        FileLogger::instance().initialize(m_dir.path());
    }
    // TearDown runs before the fixture's members are destroyed, so this reset happens while the
    // temporary directory still exists.
    void TearDown() override { FileLoggerTestAccess::reset(); }

    // Entries written after the logger's own start line (no session banner).
    QStringList logLines() {
        // The file is read through a separate handle, so pending entries have to be written out
        // first.
        FileLogger::instance().flush();
        QFile file(FileLogger::instance().currentFilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) {
            return !line.startsWith(QLatin1Char('[')) || line.contains(QStringLiteral("FileLogger initialized"));
        });
        return lines;
    }

    // With VAT included at 15%, 115 splits into 100 net and 15 tax, so no rounding blurs the
    // expected amounts. The fixed UTC+3 offset keeps the date independent of the machine's time
    // zone.
    static InvoiceData invoice() {
        InvoiceData data;
        data.invoiceNumber = QStringLiteral("SINV-2503-00001");
        data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5), QTimeZone(3 * 3600));
        data.total = 115;
        return data;
    }

    QTemporaryDir m_dir;
};

TEST_F(InvoiceQrTest, OnlyAValidVatNumberGivesAQrAndNothingIsLoggedOtherwise) {
    DocumentStore store;
    store.name = QStringLiteral("Store");
    const auto split = InvoicePdfService::vatSplit(invoice(), 0.15);
    for (const QString& vat : {QString(), QStringLiteral("30000000000000"), QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣")}) {
        store.vat = vat;
        EXPECT_FALSE(InvoicePdfService::zatcaQr(store, invoice(), split)) << vat.toStdString();
    }
    // Checked before the valid number is tried, so it covers just the three refused ones. A store
    // without a usable VAT number is a normal case, not an error.
    EXPECT_TRUE(logLines().isEmpty());

    store.vat = QStringLiteral("300 000 000 000 003");
    const auto qr = InvoicePdfService::zatcaQr(store, invoice(), split);
    ASSERT_TRUE(qr);
    const auto tlv = records(*qr);
    EXPECT_EQ(tlv.value(2), kVat.toLatin1());
    EXPECT_EQ(tlv.value(4), QByteArray("115.00"));
    EXPECT_EQ(tlv.value(5), QByteArray("15.00"));
}

TEST_F(InvoiceQrTest, SellerNameFallsBackOnlyWhenEmpty) {
    DocumentStore store;
    store.vat = kVat;
    const auto split = InvoicePdfService::vatSplit(invoice(), 0.15);
    EXPECT_EQ(records(*InvoicePdfService::zatcaQr(store, invoice(), split)).value(1), QByteArray("Tallora"));
    // The fallback tests for emptiness without trimming, so two blanks are kept as the name. The
    // generator accepts blanks as well.
    store.name = QStringLiteral("  ");
    EXPECT_EQ(records(*InvoicePdfService::zatcaQr(store, invoice(), split)).value(1), QByteArray("  "));
}

TEST_F(InvoiceQrTest, OverlongSellerNameDropsTheQrAndLogsOneError) {
    DocumentStore store;
    // The VAT number must be valid here, otherwise the service would return without a code before
    // the name's length mattered.
    store.vat = kVat;
    store.name = arabicName(128);
    EXPECT_FALSE(InvoicePdfService::zatcaQr(store, invoice(), InvoicePdfService::vatSplit(invoice(), 0.15)));
    const QStringList lines = logLines();
    // ASSERT ends the test on a wrong count, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[ERROR   ]")));
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral("❌ ZATCA QR generation failed: TLV value for tag 1 is 256 bytes (max 255).")))
        << lines[0].toStdString();
}
