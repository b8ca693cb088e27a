#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The store's settings: the one `store_settings` row, in memory.
struct StoreInfo {
    static constexpr double kDefaultVatRate = 0.15;

    QString name;
    QString address;
    QString phone;
    QString email;
    QString vat;  // the VAT registration number as typed
    std::optional<QString> logoPath;
    QString language = QStringLiteral("ar");
    double vatRate = kDefaultVatRate;
    QString invoiceLanguage = QStringLiteral("follow");  // "follow", "ar", "en" or "both"
    bool autoPrintReceipt = false;
    int autoLockMinutes = 0;  // 0 turns the idle lock off
    QString cashierPrinterName;
    QString kitchenPrinterName;

    // "follow" takes the UI language; "both" prints Arabic with English beside it.
    bool printInArabic() const;
    bool printBilingual() const { return invoiceLanguage == QStringLiteral("both"); }
    bool hasKitchenPrinter() const { return !kitchenPrinterName.isEmpty(); }

    StoreInfo copyWith(std::optional<QString> newLanguage = std::nullopt) const;

    // Text form used by the store card and the settings dialog: every field as text.
    QMap<QString, QString> toMap() const;
    static StoreInfo fromMap(const QMap<QString, QString>& map);

    bool operator==(const StoreInfo&) const = default;
};

// Shortest decimal text that reads back as the same number; whole numbers keep ".0".
QString storeInfoRateText(double rate);
