#pragma once

#include <QString>

#include <optional>

// The store settings the documents read (name, contact lines, VAT number
// and rate, logo, languages), kept to the fields of the store settings
// record with the same names, so the documents take that record as it is.
struct InvoiceStoreInfo {
    QString name;
    QString address;
    QString phone;
    QString email;
    QString vat;
    QString logoPath;
    QString language = QStringLiteral("ar");  // the interface language
    double vatRate = 0.15;
    QString invoiceLanguage = QStringLiteral("follow");  // "follow", "ar", "en" or "both"

    bool printInArabic() const {
        if (invoiceLanguage == QLatin1String("en")) return false;
        if (invoiceLanguage == QLatin1String("ar") || invoiceLanguage == QLatin1String("both")) return true;
        return language == QLatin1String("ar");
    }
    bool printBilingual() const { return invoiceLanguage == QLatin1String("both"); }
};

using DocumentStore = InvoiceStoreInfo;

// The logo path whether the record keeps it as text or as optional text.
inline QString logoPathOf(const QString& path) { return path; }
inline QString logoPathOf(const std::optional<QString>& path) { return path.value_or(QString()); }

// What the documents print with when the store settings cannot be read.
inline DocumentStore defaultDocumentStore() {
    DocumentStore store;
    store.name = QStringLiteral("Tallora");
    store.language = QStringLiteral("ar");
    store.vatRate = 0.15;
    store.invoiceLanguage = QStringLiteral("follow");
    return store;
}
