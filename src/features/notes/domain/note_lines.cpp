/*
 * Supplies the note form with its number texts, its price conversion and the rows of its line
 * picker. The functions keep no state and work from their arguments alone. They meet in
 * pickerEntries: for a credit note it asks remaining about each line it shows and writes the
 * answer into the row through quantityText, while a debit note needs neither.
 */
#include "features/notes/domain/note_lines.h"

#include "core/locale/bilingual.h"

#include <QSet>

#include <cmath>

namespace NoteLines {

QString quantityText(double quantity) {
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads 0.3. A text with
    // an exponent, such as 1e+20, is left without ".0", which would spoil it.
    QString text = QString::number(quantity, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString ratePercentText(double rate) {
    const double percent = std::round(rate * 1000.0) / 10.0;
    return percent == std::round(percent) ? QString::number(percent, 'f', 0) : QString::number(percent, 'f', 1);
}

double netOf(double grossPrice, double rate) { return grossPrice / (1.0 + rate); }

double remaining(const SaleItem& line, const QHash<QString, double>& credited,
                 const QList<DebitCreditNoteItem>& draft) {
    // A name without stored credit notes counts as 0. With 5 sold, 1 refunded, 1 credited and 2 in
    // the draft, 1 is left.
    double left = line.quantity - line.refundedQuantity - credited.value(line.name, 0.0);
    for (const DebitCreditNoteItem& item : draft)
        if (item.description == line.name) left -= item.quantity;
    return left;
}

QList<PickerEntry> pickerEntries(const std::optional<Sale>& sale, bool debit, const QList<Product>& products,
                                 const QHash<QString, double>& credited, const QList<DebitCreditNoteItem>& draft,
                                 bool arabic, const QString& search) {
    QList<PickerEntry> entries;
    if (!sale) return entries;
    QSet<QString> found;
    // Without a search, shown() passes every sale line, so the set would go unused.
    if (!search.isEmpty())
        for (const Product& product : products) found.insert(product.barcode);
    const auto shown = [&](const SaleItem& line) {
        return search.isEmpty() || line.name.contains(search, Qt::CaseInsensitive) ||
               line.productId.contains(search, Qt::CaseInsensitive) || found.contains(line.productId);
    };
    if (!debit) {
        for (const SaleItem& line : sale->saleItems) {
            if (!shown(line)) continue;
            const double left = remaining(line, credited, draft);
            entries.append(
                {line.productId,
                 line.name + Bilingual::pick(arabic, QStringLiteral(" (المتبقي: "), QStringLiteral(" (Remaining: ")) +
                     quantityText(left) + QLatin1Char(')'),
                 left <= 0});
        }
        return entries;
    }
    QSet<QString> onSale;
    const QString inInvoice =
        Bilingual::pick(arabic, QStringLiteral(" (في الفاتورة)"), QStringLiteral(" (In Invoice)"));
    for (const SaleItem& line : sale->saleItems) {
        // Recorded before the search test: a sale line the search hides must still keep its
        // product from being offered as new.
        onSale.insert(line.productId);
        if (shown(line)) entries.append({line.productId, line.name + inInvoice, false});
    }
    const QString added = Bilingual::pick(arabic, QStringLiteral(" (جديد)"), QStringLiteral(" (New)"));
    entries.reserve(entries.size() + products.size());
    for (const Product& product : products)
        if (!onSale.contains(product.barcode))
            entries.append({product.barcode, product.getNameForLocale(arabic) + added, false});
    return entries;
}

}  // namespace NoteLines
