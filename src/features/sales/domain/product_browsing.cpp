/*
 * Turns category, stock and held-order data into the chips, labels, icons, badges and ages to be
 * shown. The functions do not call one another and keep no state besides the fixed list of filter
 * options. The current time comes in as an argument, so an age depends on its two inputs alone.
 */
#include "features/sales/domain/product_browsing.h"

#include <algorithm>

namespace ProductBrowsing {

const QList<StockFilterOption>& stockFilterOptions() {
    static const QList<StockFilterOption> options{
        {StockFilter::all, {QStringLiteral("All"), QStringLiteral("الكل")}},
        {StockFilter::inStock, {QStringLiteral("In Stock"), QStringLiteral("متوفر")}},
        {StockFilter::lowStock, {QStringLiteral("Low Stock"), QStringLiteral("مخزون منخفض")}},
        {StockFilter::outOfStock, {QStringLiteral("Out of Stock"), QStringLiteral("نفذ من المخزون")}},
    };
    return options;
}

QStringList categoryChips(QStringList names) {
    // Any kAll among the names is taken out first, so the one prepended after sorting leads the
    // list and is not repeated.
    names.removeAll(kAll);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    names.prepend(kAll);
    return names;
}

QString availabilityWord(const QString& stockFilter) {
    // In stock: above the minimum; low: 1 up to the minimum; out: none left.
    if (stockFilter == StockFilter::inStock) return ProductFilter::kAvailable;
    if (stockFilter == StockFilter::lowStock) return ProductFilter::kLow;
    if (stockFilter == StockFilter::outOfStock) return ProductFilter::kOut;
    // The "all" filter and any unknown value end here, so neither narrows the list.
    return ProductFilter::kAll;
}

QString formatCategoryLabel(const QString& text) {
    if (text.size() < 10) return text;
    // A shortened label is ten characters long: nine stay whole, while "Appetizers" becomes
    // "Appetiz...".
    return text.left(7) + QStringLiteral("...");
}

CategoryIcon categoryIcon(const QString& name) {
    const QString n = name.toLower();
    const auto any = [&n](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&n](const char* w) { return n.contains(QLatin1String(w)); });
    };
    // "all" must be the whole name, so "Small plates" falls through to General. The words below
    // match anywhere in the name and the first hit wins: "Main salad" gets Salad, not Main.
    if (n == QLatin1String("all")) return CategoryIcon::All;
    if (any({"starter", "appetizer"})) return CategoryIcon::Starter;
    if (any({"salad", "vegetable"})) return CategoryIcon::Salad;
    if (any({"main", "meal"})) return CategoryIcon::Main;
    if (any({"grill", "meat"})) return CategoryIcon::Grill;
    if (any({"drink", "beverage", "juice"})) return CategoryIcon::Drink;
    if (any({"dessert", "sweet"})) return CategoryIcon::Dessert;
    return CategoryIcon::General;
}

StockBadge stockBadge(const Product& product) {
    // With a minimum of 5, 6 left shows no badge, 5 shows Low and 0 shows Out.
    if (product.quantity > product.minQuantity) return StockBadge::None;
    return product.quantity > 0 ? StockBadge::Low : StockBadge::Out;
}

LocalizedText stockBadgeText(StockBadge badge) {
    switch (badge) {
        case StockBadge::Low:
            return {QStringLiteral("Low Stock"), QStringLiteral("مخزون منخفض")};
        case StockBadge::Out:
            return {QStringLiteral("Out of Stock"), QStringLiteral("نفذ من المخزون")};
        case StockBadge::None:
            break;
    }
    return {};
}

LocalizedText heldOrderAge(const QDateTime& heldAt, const QDateTime& now) {
    // A clock set back must not show a negative age.
    const qint64 minutes = std::max<qint64>(0, heldAt.msecsTo(now) / 60000);
    if (minutes > 59) {
        // Whole hours, rounded down: 125 minutes read as 2 h.
        const QString h = QString::number(minutes / 60);
        return {h + QStringLiteral(" h"), h + QStringLiteral(" س")};
    }
    const QString m = QString::number(minutes);
    return {m + QStringLiteral(" m"), m + QStringLiteral(" د")};
}

}  // namespace ProductBrowsing
