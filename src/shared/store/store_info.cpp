/*
 * Converts the store settings to and from a map of texts and decides whether printing is in
 * Arabic. toMap and fromMap share their key names, so a field added or renamed in one needs the
 * same change in the other. Missing or unreadable entries fall back to defaults instead of
 * failing.
 */
#include "shared/store/store_info.h"

#include <QLocale>

#include <cmath>

bool StoreInfo::printInArabic() const {
    if (invoiceLanguage == QStringLiteral("en")) return false;
    if (invoiceLanguage == QStringLiteral("ar") || invoiceLanguage == QStringLiteral("both")) return true;
    // Reached for "follow" and also for an unknown value, so both take the UI language.
    return language == QStringLiteral("ar");
}

StoreInfo StoreInfo::copyWith(std::optional<QString> newLanguage) const {
    StoreInfo copy = *this;
    if (newLanguage) copy.language = std::move(*newLanguage);
    return copy;
}

QString storeInfoRateText(double rate) {
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    bool plainInteger = !text.isEmpty();
    // A point, an exponent or letters, as in 0.15, 1e+20 or nan, rule out the suffix, which would
    // spoil the text. A rate of 15 passes and becomes 15.0.
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != QLatin1Char('-')) {
            plainInteger = false;
            break;
        }
    }
    if (plainInteger) text += QStringLiteral(".0");
    return text;
}

QMap<QString, QString> StoreInfo::toMap() const {
    QMap<QString, QString> map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("address"), address);
    map.insert(QStringLiteral("phone"), phone);
    map.insert(QStringLiteral("email"), email);
    map.insert(QStringLiteral("vat"), vat);
    // An unset path is written as empty text, which fromMap reads back as a set but empty path.
    // Code that looks for a logo has to test the text too.
    map.insert(QStringLiteral("logoPath"), logoPath.value_or(QString()));
    map.insert(QStringLiteral("language"), language);
    map.insert(QStringLiteral("vatRate"), storeInfoRateText(vatRate));
    map.insert(QStringLiteral("invoiceLanguage"), invoiceLanguage);
    map.insert(QStringLiteral("autoPrintReceipt"), autoPrintReceipt ? QStringLiteral("1") : QStringLiteral("0"));
    map.insert(QStringLiteral("autoLockMinutes"), QString::number(autoLockMinutes));
    map.insert(QStringLiteral("cashierPrinterName"), cashierPrinterName);
    map.insert(QStringLiteral("kitchenPrinterName"), kitchenPrinterName);
    return map;
}

StoreInfo StoreInfo::fromMap(const QMap<QString, QString>& map) {
    StoreInfo info;
    info.name = map.value(QStringLiteral("name"));
    info.address = map.value(QStringLiteral("address"));
    info.phone = map.value(QStringLiteral("phone"));
    info.email = map.value(QStringLiteral("email"));
    info.vat = map.value(QStringLiteral("vat"));
    const auto logo = map.constFind(QStringLiteral("logoPath"));
    if (logo != map.constEnd()) info.logoPath = *logo;
    info.language = map.value(QStringLiteral("language"), QStringLiteral("ar"));

    bool ok = false;
    // Empty text fails the conversion, so a missing rate takes the default, while an entered 0 is
    // kept.
    const double rate = map.value(QStringLiteral("vatRate")).trimmed().toDouble(&ok);
    // A rate that is not a finite number would poison every total; keep the default.
    info.vatRate = ok && std::isfinite(rate) ? rate : kDefaultVatRate;

    const QString invoiceLanguage = map.value(QStringLiteral("invoiceLanguage"));
    info.invoiceLanguage = invoiceLanguage.isEmpty() ? QStringLiteral("follow") : invoiceLanguage;
    // Only the exact text "1" turns printing on; "true" or a missing entry reads as off.
    info.autoPrintReceipt = map.value(QStringLiteral("autoPrintReceipt")) == QStringLiteral("1");
    const int minutes = map.value(QStringLiteral("autoLockMinutes")).trimmed().toInt(&ok);
    // Text such as 5.5, or an empty entry, fails toInt and gives 0.
    info.autoLockMinutes = ok ? minutes : 0;
    info.cashierPrinterName = map.value(QStringLiteral("cashierPrinterName"));
    info.kitchenPrinterName = map.value(QStringLiteral("kitchenPrinterName"));
    return info;
}
