/*
 * Turns a product into a stock alert and words that alert for the screen. The texts are worked out
 * on each call from the stored quantity, name and priority, so they follow the labels passed in.
 */
#include "features/notifications/state/notify_item.h"

namespace {
bool english(const AppLocalizations& loc) { return loc.localeName() == QLatin1String("en"); }
}  // namespace

NotifyItem NotifyItem::fromProduct(const Product& product) {
    NotifyItem item;
    item.id = product.barcode;
    item.code = product.barcode;
    item.name = product.name;
    item.quantity = product.quantity;
    item.isRead = false;
    // Medium takes a nonzero quantity within the minimum: 3 left with a minimum of 5 is medium.
    // Zero is tested first, so 0 left is high although it is within that minimum too.
    item.priority = product.quantity != 0 && product.quantity <= product.minQuantity ? NotifyPriority::medium
                                                                                     : NotifyPriority::high;
    return item;
}

// Goes by the quantity itself, while getBadge goes by the priority set in fromProduct.
QString NotifyItem::getTitle(const AppLocalizations& loc) const {
    if (english(loc)) return quantity == 0 ? QStringLiteral("Out of Stock") : QStringLiteral("Low Stock");
    return quantity == 0 ? QStringLiteral("غير متوفر") : QStringLiteral("مخزون منخفض");
}

QString NotifyItem::getMessage(const AppLocalizations& loc) const {
    const QString count = QString::number(quantity);
    if (english(loc)) return name + QStringLiteral(" - only ") + count + QStringLiteral(" items remaining");
    return name + QStringLiteral(" - باقي ") + count + QStringLiteral(" قطع فقط");
}

QString NotifyItem::getBadge(const AppLocalizations& loc) const {
    const bool urgent = priority == NotifyPriority::high;
    if (english(loc)) return urgent ? QStringLiteral("Urgent") : QStringLiteral("Medium");
    return urgent ? QStringLiteral("عاجلة") : QStringLiteral("متوسط");
}

QString NotifyItem::getQuantityHint(const AppLocalizations& loc) const {
    return QString::number(quantity) + (english(loc) ? QStringLiteral(" pcs") : QStringLiteral(" قطع"));
}
