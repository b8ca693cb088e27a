/*
 * Converts notes and their lines between structs, database rows and text-keyed maps. Each toRow
 * sets the column names, toMap is derived from it, and fromMap looks up the same names, so a
 * column renamed in one has to be renamed in the other. On the way in, amounts and times are
 * checked and throw, while a missing text simply becomes empty. A note's lines travel apart from
 * it: neither its row nor its map holds them, and fromMap takes them as an argument.
 */
#include "shared/sale_record/debit_credit_note.h"

#include "core/locale/bilingual.h"
#include "core/utils/clock.h"

#include <QUuid>

#include <stdexcept>

namespace {

// QVariantMap sorts by key, so the row's column order is lost here; code that depends on the order
// has to use toRow.
QVariantMap mapOf(const SqlValues& values) {
    QVariantMap map;
    for (const auto& [column, value] : values) map.insert(column, value);
    return map;
}

// A missing key gives an invalid QVariant, whose conversion fails, so absence throws just as the
// text "abc" does; the numeric text "12.5" passes.
double amount(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) throw std::invalid_argument(QString(QStringLiteral("not a number: ") + key).toStdString());
    return number;
}

// Throws with the key's name, so no note leaves fromMap with an invalid time.
QDateTime time(const QVariantMap& map, const QString& key) {
    const QDateTime at = parseIsoTimestamp(map.value(key).toString());
    if (!at.isValid()) throw std::invalid_argument(QString(QStringLiteral("not a time: ") + key).toStdString());
    return at;
}

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

DebitCreditNoteItem DebitCreditNoteItem::draft(const QString& description, double quantity, double unitPrice,
                                               double vatRate) {
    DebitCreditNoteItem item;
    item.id = newId();
    // Random for each draft, so lines drafted for the same note do not share it; the real note
    // number has to replace it before they are stored.
    item.noteId = newId();
    item.description = description;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.vatRate = vatRate;
    // For 2.5 units at 4.00 and a rate of 0.15, lineTotal is 10.00 and lineVat 1.50.
    item.lineTotal = quantity * unitPrice;
    item.lineVat = quantity * unitPrice * vatRate;
    return item;
}

SqlValues DebitCreditNoteItem::toRow() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("note_id"), noteId},
            {QStringLiteral("description"), description},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("unit_price"), unitPrice},
            {QStringLiteral("vat_rate"), vatRate},
            {QStringLiteral("line_total"), lineTotal},
            {QStringLiteral("line_vat"), lineVat}};
}

QVariantMap DebitCreditNoteItem::toMap() const { return mapOf(toRow()); }

DebitCreditNoteItem DebitCreditNoteItem::fromMap(const QVariantMap& map) {
    DebitCreditNoteItem item;
    item.id = map.value(QStringLiteral("id")).toString();
    item.noteId = map.value(QStringLiteral("note_id")).toString();
    item.description = map.value(QStringLiteral("description")).toString();
    item.quantity = amount(map, QStringLiteral("quantity"));
    item.unitPrice = amount(map, QStringLiteral("unit_price"));
    item.vatRate = amount(map, QStringLiteral("vat_rate"));
    // Both totals are taken as stored, not worked out again from quantity, price and rate.
    item.lineTotal = amount(map, QStringLiteral("line_total"));
    item.lineVat = amount(map, QStringLiteral("line_vat"));
    return item;
}

SqlValues DebitCreditNote::toRow() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("original_invoice_id"), originalInvoiceId},
            {QStringLiteral("original_invoice_date"), isoTimestamp(originalInvoiceDate)},
            {QStringLiteral("original_invoice_total"), originalInvoiceTotal},
            {QStringLiteral("net_change"), netChange},
            {QStringLiteral("vat_change"), vatChange},
            {QStringLiteral("grand_total_change"), grandTotalChange},
            {QStringLiteral("created_at"), isoTimestamp(createdAt)},
            {QStringLiteral("cashier_name"), cashierName},
            {QStringLiteral("cashier_username"), cashierUsername},
            {QStringLiteral("shift_id"), shiftId.isEmpty() ? QVariant() : QVariant(shiftId)}};
}

QVariantMap DebitCreditNote::toMap() const { return mapOf(toRow()); }

// The lines are not matched against the note's id, so the caller must pass the ones that belong to
// it.
DebitCreditNote DebitCreditNote::fromMap(const QVariantMap& map, QList<DebitCreditNoteItem> items) {
    DebitCreditNote note;
    note.id = map.value(QStringLiteral("id")).toString();
    note.type = map.value(QStringLiteral("type")).toString();
    note.originalInvoiceId = map.value(QStringLiteral("original_invoice_id")).toString();
    note.originalInvoiceDate = time(map, QStringLiteral("original_invoice_date"));
    note.originalInvoiceTotal = amount(map, QStringLiteral("original_invoice_total"));
    note.netChange = amount(map, QStringLiteral("net_change"));
    note.vatChange = amount(map, QStringLiteral("vat_change"));
    note.grandTotalChange = amount(map, QStringLiteral("grand_total_change"));
    note.createdAt = time(map, QStringLiteral("created_at"));
    note.cashierName = map.value(QStringLiteral("cashier_name")).toString();
    note.cashierUsername = map.value(QStringLiteral("cashier_username")).toString();
    // A null reads as empty text, the reverse of toRow, which writes an empty shiftId as null.
    note.shiftId = map.value(QStringLiteral("shift_id")).toString();
    note.items = std::move(items);
    return note;
}

// Supplies the wording only; the caller decides whether the invoice is a refund.
QString DebitCreditNote::refundRefusal() {
    return Bilingual::pick(QStringLiteral("لا يصدر إشعار على فاتورة استرجاع"),
                           QStringLiteral("A note cannot be issued against a refund"));
}
