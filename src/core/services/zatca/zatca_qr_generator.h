#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// An invalid value handed to the e-invoice QR builder.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const QString& message) : std::invalid_argument(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text of the e-invoice QR code of a simplified tax invoice: five
// tag-length-value records (seller, VAT number, UTC time stamp, total with
// VAT, VAT total) in Base64.
class ZatcaQrGenerator {
public:
    static QString normalizeVatNumber(const QString& vat);  // ASCII digits only
    static bool isValidVatNumber(const QString& vat);       // exactly 15 of them

    // Writes the time in UTC and the amounts with two decimals, then
    // `generate`. Throws ArgumentError.
    static QString fromInvoice(const QDateTime& invoiceTime, const QString& sellerName, const QString& vatNumber,
                               double invoiceTotal, double vatTotal);
    // Throws ArgumentError when a value is invalid or longer than 255 bytes.
    static QString generate(const QString& invoiceTotal, const QString& sellerName, const QString& timestamp,
                            const QString& vatNumber, const QString& vatTotal);

    // "yyyy-MM-ddTHH:mm:ss.SSSZ" of the time converted to UTC.
    static QString utcTimestamp(const QDateTime& time);
    static QString amountText(double amount);  // "115.00", "-3.50"

private:
    // The steps of a build: refuse missing fields, then one TLV record each.
    static void _validate(const QString& invoiceTotal, const QString& sellerName, const QString& timestamp,
                          const QString& vatNumber, const QString& vatTotal);
    static QByteArray _tlv(int tag, const QString& value);
};
