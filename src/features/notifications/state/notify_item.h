#pragma once

#include "shared/catalogue/product.h"
#include "l10n/app_localizations.h"

#include <QString>

enum class NotifyPriority { high, medium };
enum class NotifyFilter { all, unread, urgent };

// One stock alert, made in memory from a product at or below its minimum
// stock; never stored. The card draws its inventory icon itself.
struct NotifyItem {
    QString id;  // the product's barcode
    NotifyPriority priority = NotifyPriority::medium;
    QString text;  // always empty
    QString code;  // the product's barcode, shown on the card
    QString name;
    int quantity = 0;
    bool isRead = false;

    static NotifyItem fromProduct(const Product& product);

    // Each gives the English text under the English labels, the Arabic one otherwise.
    QString getTitle(const AppLocalizations& loc) const;
    QString getMessage(const AppLocalizations& loc) const;
    QString getBadge(const AppLocalizations& loc) const;
    QString getQuantityHint(const AppLocalizations& loc) const;
};
