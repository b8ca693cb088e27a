/*
 * Builds the Base64 text of an invoice QR code from five values: seller, VAT number, time, total
 * and VAT total. fromInvoice formats the date and amounts and passes them to generate, which
 * strips the VAT number to its digits, validates the values and only then packs them as tag,
 * length and value records. Input that fails a check throws ArgumentError, so no partial code is
 * returned.
 */
#include "core/services/zatca/zatca_qr_generator.h"

#include "core/utils/money.h"

#include <cmath>

QString ZatcaQrGenerator::normalizeVatNumber(const QString& vat) {
    QString digits;
    digits.reserve(vat.size());
    // Only ASCII digits stay: spaces and dashes go, and so do Arabic-Indic digits.
    for (const QChar c : vat)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    return digits;
}

bool ZatcaQrGenerator::isValidVatNumber(const QString& vat) { return normalizeVatNumber(vat).size() == 15; }

QString ZatcaQrGenerator::utcTimestamp(const QDateTime& time) {
    // 15:30 at UTC+3 becomes 12:30:00.000Z; the format writes no zone, so the Z is added by hand.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString ZatcaQrGenerator::amountText(double amount) {
    // Rounded like every other amount the system writes.
    return Money::formatNumber(amount);
}

QString ZatcaQrGenerator::fromInvoice(const QDateTime& invoiceTime, const QString& sellerName, const QString& vatNumber,
                                      double invoiceTotal, double vatTotal) {
    return generate(amountText(invoiceTotal), sellerName, utcTimestamp(invoiceTime), vatNumber, amountText(vatTotal));
}

namespace {

bool isNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace

void ZatcaQrGenerator::_validate(const QString& invoiceTotal, const QString& sellerName, const QString& timestamp,
                                 const QString& vatNumber, const QString& vatTotal) {
    if (sellerName.isEmpty()) throw ArgumentError(QStringLiteral("Seller name cannot be empty."));
    if (!isValidVatNumber(vatNumber))
        throw ArgumentError(QStringLiteral("VAT number must be exactly 15 digits. Got: ") + vatNumber);
    if (!QDateTime::fromString(timestamp, Qt::ISODateWithMs).isValid())
        throw ArgumentError(QStringLiteral("Timestamp must be ISO-8601. Got: ") + timestamp);
    if (!isNumber(invoiceTotal))
        throw ArgumentError(QStringLiteral("Invoice total must be numeric. Got: ") + invoiceTotal);
    if (!isNumber(vatTotal)) throw ArgumentError(QStringLiteral("VAT total must be numeric. Got: ") + vatTotal);
}

QByteArray ZatcaQrGenerator::_tlv(int tag, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    // The length has to fit one byte and counts UTF-8 bytes, not characters: 128 Arabic letters of
    // two bytes each make 256 and are refused.
    if (bytes.size() > 255)
        throw ArgumentError(QStringLiteral("TLV value for tag %1 is %2 bytes (max 255).").arg(tag).arg(bytes.size()));
    QByteArray record;
    record.reserve(bytes.size() + 2);
    record.append(static_cast<char>(tag));
    // For tag 2 and 15 digits the record is 2, 15 and the digits, 17 bytes in all.
    record.append(static_cast<char>(static_cast<unsigned char>(bytes.size())));
    record.append(bytes);
    return record;
}

QString ZatcaQrGenerator::generate(const QString& invoiceTotal, const QString& sellerName, const QString& timestamp,
                                   const QString& vatNumber, const QString& vatTotal) {
    const QString vat = normalizeVatNumber(vatNumber);
    _validate(invoiceTotal, sellerName, timestamp, vat, vatTotal);
    const QByteArray payload =
        _tlv(1, sellerName) + _tlv(2, vat) + _tlv(3, timestamp) + _tlv(4, invoiceTotal) + _tlv(5, vatTotal);
    return QString::fromLatin1(payload.toBase64());
}
