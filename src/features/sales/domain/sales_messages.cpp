/*
 * Builds the sales screen's toasts and dialog texts as plain values, without keeping state or
 * showing anything itself. Each text pairs an English string with an Arabic one, in that order,
 * and a toast adds the kind that sets its severity. Where a message carries a value, the same
 * piece goes into both strings, so the two languages can't disagree about it.
 */
#include "features/sales/domain/sales_messages.h"

#include "core/utils/money.h"

namespace SalesMessages {

// The failure text is appended as it came, so it stays in its own language even after the Arabic
// prefix.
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
    // QString::number ignores the locale: a stock of 5 reads "(5)" in both languages, and 1500
    // gets no thousands separator.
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

SalesToast cartEmpty() {
    return {SalesToastKind::Error, {QStringLiteral("Cart is empty"), QStringLiteral("السلة فارغة")}};
}

SalesToast voiceSearch() {
    return {SalesToastKind::Info, {QStringLiteral("Voice Search Enabled"), QStringLiteral("Voice Search Enabled")}};
}

SalesToast orderResumed() {
    return {SalesToastKind::Success, {QStringLiteral("Order resumed"), QStringLiteral("تم استئناف الطلب")}};
}

LocalizedText resumeOrderTitle() { return {QStringLiteral("Resume Order"), QStringLiteral("استئناف الطلب")}; }

// SaleFlow::resume replaces the cart's lines, discount, note, table and guests without asking, so
// this question has to be answered before it is called.
LocalizedText resumeOrderQuestion() {
    return {QStringLiteral("The current cart will be cleared when resuming this order. Continue?"),
            QStringLiteral("سيتم مسح السلة الحالية عند استئناف هذا الطلب. هل تريد المتابعة؟")};
}

LocalizedText deleteOrderTitle() { return {QStringLiteral("Delete Order"), QStringLiteral("حذف الطلب")}; }

LocalizedText deleteOrderQuestion() {
    return {QStringLiteral("Are you sure you want to delete this order?"),
            QStringLiteral("هل أنت متأكد من حذف هذا الطلب؟")};
}

LocalizedText deleteLabel() { return {QStringLiteral("Delete"), QStringLiteral("حذف")}; }

LocalizedText processAllTitle() { return {QStringLiteral("Process All Orders"), QStringLiteral("تسوية كل الطلبات")}; }

// The sum is formatted once and the currency sign put before it here, with a space between. The
// count goes in as a plain number: 3 orders give "You have 3 pending orders".
LocalizedText processAllQuestion(qsizetype orderCount, double sum) {
    const QString count = QString::number(orderCount);
    const QString amount = Money::formatNumber(sum);
    return {QStringLiteral("You have ") + count + QStringLiteral(" pending orders totalling ") + Money::kRiyalSign +
                QStringLiteral(" ") + amount + QStringLiteral(". Each will be processed individually."),
            QStringLiteral("لديك ") + count + QStringLiteral(" طلب بإجمالي ") + Money::kRiyalSign +
                QStringLiteral(" ") + amount + QStringLiteral(". سيتم معالجة كل طلب على حدة.")};
}

// Matches SaleFlow::settleNext, which asks for the next payment only when the one before was
// declined or its sale has been processed.
LocalizedText processAllNote() {
    return {QStringLiteral("A payment dialog will appear for each order in sequence"),
            QStringLiteral("ستظهر نافذة الدفع لكل طلب بالترتيب")};
}

}  // namespace SalesMessages
