#pragma once

#include "shared/store/store_info.h"

#include <QString>

#include <optional>

// The store settings the documents read.
using DocumentStore = StoreInfo;

// The logo path whether the record keeps it as text or as optional text.
inline QString logoPathOf(const QString& path) { return path; }
inline QString logoPathOf(const std::optional<QString>& path) { return path.value_or(QString()); }

// What the documents print with when the store settings cannot be read:
// unlike the settings' own defaults it carries a store name.
inline DocumentStore defaultDocumentStore() {
    DocumentStore store;
    store.name = QStringLiteral("Tallora");
    store.language = QStringLiteral("ar");
    store.vatRate = 0.15;
    store.invoiceLanguage = QStringLiteral("follow");
    return store;
}
