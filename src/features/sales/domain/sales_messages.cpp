#include "features/sales/domain/sales_messages.h"

namespace SalesMessages {

SalesToast searchError(const QString& failureMessage) {
    return {SalesToastKind::Error,
            {QStringLiteral("Search error: ") + failureMessage, QStringLiteral("خطأ في البحث: ") + failureMessage}};
}

SalesToast productNotFound(const QString& code) {
    return {SalesToastKind::Error,
            {QStringLiteral("Product not found: ") + code, QStringLiteral("المنتج غير موجود: ") + code}};
}

SalesToast outOfStock() {
    return {SalesToastKind::Error,
            {QStringLiteral("This product is out of stock"), QStringLiteral("الكمية نفذت من المخزن لهذا المنتج")}};
}

SalesToast reachedMaximum(int stock) {
    const QString n = QString::number(stock);
    return {SalesToastKind::Warning,
            {QStringLiteral("Reached the maximum available quantity (") + n + QStringLiteral(")"),
             QStringLiteral("لقد وصلت إلى الحد الأقصى للكمية المتاحة (") + n + QStringLiteral(")")}};
}

SalesToast cannotAddMore(int recordedStock) {
    const QString n = QString::number(recordedStock);
    return {SalesToastKind::Warning,
            {QStringLiteral("Cannot add more! Available stock: ") + n,
             QStringLiteral("لا يمكن إضافة المزيد! الكمية المتاحة في المخزون: ") + n}};
}

SalesToast cartEmpty() { return {SalesToastKind::Error, {QStringLiteral("Cart is empty"), QStringLiteral("السلة فارغة")}}; }

SalesToast voiceSearch() {
    return {SalesToastKind::Info, {QStringLiteral("Voice Search Enabled"), QStringLiteral("Voice Search Enabled")}};
}

}  // namespace SalesMessages
