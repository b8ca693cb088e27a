#pragma once

#include "shared/catalogue/product.h"
#include "shared/catalogue/product_repository_int.h"
#include "features/sales/domain/localized_text.h"
#include "core/theme/responsive_helper.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// How the sales screen narrows and labels the product list it shows.
namespace ProductBrowsing {

inline const QString kAll = QStringLiteral("All");

namespace StockFilter {
inline const QString all = QStringLiteral("All");
inline const QString inStock = QStringLiteral("InStock");
inline const QString lowStock = QStringLiteral("LowStock");
inline const QString outOfStock = QStringLiteral("OutOfStock");
}  // namespace StockFilter

struct StockFilterOption {
    QString value;
    LocalizedText label;
};
// The menu entries in order: All, In Stock, Low Stock, Out of Stock.
const QList<StockFilterOption>& stockFilterOptions();

// "All" and then the given category names once each, in text order.
QStringList categoryChips(QStringList names);

// The stored availability word of the catalogue's page query that selects
// what a stock filter keeps.
QString availabilityWord(const QString& stockFilter);

// Fewer than 10 characters whole; a longer label as 7 and "...".
QString formatCategoryLabel(const QString& text);

enum class CategoryIcon { All, Starter, Salad, Main, Grill, Drink, Dessert, General };
CategoryIcon categoryIcon(const QString& name);

// The page body is wide above 1000 pixels: grid and cart side by side.
inline bool isWideLayout(int width) { return width > Breakpoints::kSalesSideBySideAbove; }

// A tile's corner badge.
enum class StockBadge { None, Low, Out };
StockBadge stockBadge(const Product& product);
// A product below one unit is dimmed and cannot be tapped.
inline bool isSellable(const Product& product) { return product.quantity >= 1; }
LocalizedText stockBadgeText(StockBadge badge);

// "12 m" / "12 د", or whole hours from 60 minutes on: "1 h" / "1 س".
LocalizedText heldOrderAge(const QDateTime& heldAt, const QDateTime& now);

}  // namespace ProductBrowsing
