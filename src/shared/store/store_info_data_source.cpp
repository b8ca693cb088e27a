/*
 * Reads and writes the single settings row, translating between its columns and StoreInfo. A read
 * gives nothing when the row does not exist; getDefaultStoreInfo() is a separate call that touches
 * no storage. A save updates or inserts the row with every column first and, if SQLite answers
 * with its plain error, tries again with the reduced set. Absent columns are tolerated on reading,
 * so rows of both layouts go through the same fromRow. Failures of reads and saves leave as
 * StoreInfoException.
 */
#include "shared/store/store_info_data_source.h"

#include "core/error/exceptions.h"
#include "core/utils/clock.h"

namespace {

// SQLite's generic error code, which an unknown column raises. Extended codes keep the primary
// code in their low byte, hence the 0xff mask in the save: 257 is 0x101 and also counts as 1.
constexpr int kSqliteError = 1;

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }
QString text(const SqlRow& row, const QString& column) { return row.value(column).toString(); }

// updated_at is among the values and so changes with each save, whereas created_at is added by
// writeRow on insert only.
SqlValues fullValues(const StoreInfo& info, const QString& now) {
    return {{QStringLiteral("store_name"), info.name},
            {QStringLiteral("store_address"), info.address},
            {QStringLiteral("store_phone"), info.phone},
            {QStringLiteral("store_email"), info.email},
            {QStringLiteral("tax_number"), info.vat},
            {QStringLiteral("logo_path"), info.logoPath.value_or(QString())},
            {QStringLiteral("language"), info.language},
            {QStringLiteral("vat_rate"), info.vatRate},
            {QStringLiteral("invoice_language"), info.invoiceLanguage},
            {QStringLiteral("auto_print_receipt"), info.autoPrintReceipt ? 1 : 0},
            {QStringLiteral("auto_lock_minutes"), info.autoLockMinutes},
            {QStringLiteral("cashier_printer_name"), info.cashierPrinterName},
            {QStringLiteral("kitchen_printer_name"), info.kitchenPrinterName},
            {QStringLiteral("updated_at"), now}};
}

// The columns the first table layout had; older files still carry only these.
SqlValues reducedValues(const StoreInfo& info, const QString& now) {
    // Settings not listed here, such as the VAT rate and the printers, are not kept by this form;
    // on a table without their columns fromRow gives their defaults.
    return {
        {QStringLiteral("store_name"), info.name},   {QStringLiteral("store_address"), info.address},
        {QStringLiteral("store_phone"), info.phone}, {QStringLiteral("store_email"), info.email},
        {QStringLiteral("tax_number"), info.vat},    {QStringLiteral("logo_path"), info.logoPath.value_or(QString())},
        {QStringLiteral("language"), info.language}, {QStringLiteral("updated_at"), now}};
}

// SQLite counts a matched row as changed even when its values stay the same, so 0 means that the
// row is absent, not that nothing differed.
void writeRow(SqliteManager& store, const SqlValues& values, const QString& now) {
    const int changed =
        store.update(StoreInfoDataSource::kTable, values, QStringLiteral("id = ?"), {StoreInfoDataSource::kRowId});
    if (changed > 0) return;
    // The fixed id is written explicitly because updates and reads look the row up by it.
    SqlValues row{{QStringLiteral("id"), StoreInfoDataSource::kRowId}};
    row += values;
    row.append({QStringLiteral("created_at"), now});
    store.insert(StoreInfoDataSource::kTable, row);
}

}  // namespace

StoreInfo StoreInfoDataSource::fromRow(const SqlRow& row) {
    StoreInfo info;
    info.name = text(row, QStringLiteral("store_name"));
    info.address = text(row, QStringLiteral("store_address"));
    info.phone = text(row, QStringLiteral("store_phone"));
    info.email = text(row, QStringLiteral("store_email"));
    info.vat = text(row, QStringLiteral("tax_number"));
    const QVariant logo = row.value(QStringLiteral("logo_path"));
    // NULL leaves the path unset, while stored empty text becomes a set but empty path.
    info.logoPath = isNull(logo) ? std::nullopt : std::optional<QString>(logo.toString());
    const QVariant language = row.value(QStringLiteral("language"));
    info.language = isNull(language) ? QStringLiteral("ar") : language.toString();
    const QVariant rate = row.value(QStringLiteral("vat_rate"));
    // Only a missing rate takes the default; a stored 0 stays a rate of zero.
    info.vatRate = isNull(rate) ? StoreInfo::kDefaultVatRate : rate.toDouble();
    const QString invoiceLanguage = text(row, QStringLiteral("invoice_language"));
    // NULL and empty text both come out of text() as empty, so either means "follow".
    info.invoiceLanguage = invoiceLanguage.isEmpty() ? QStringLiteral("follow") : invoiceLanguage;
    const QVariant autoPrint = row.value(QStringLiteral("auto_print_receipt"));
    info.autoPrintReceipt = !isNull(autoPrint) && autoPrint.toLongLong() == 1;
    const QVariant lock = row.value(QStringLiteral("auto_lock_minutes"));
    // Read through a double and cut toward zero, so a stored 5.0 gives 5 minutes; a missing value
    // leaves the idle lock off.
    info.autoLockMinutes = isNull(lock) ? 0 : static_cast<int>(lock.toDouble());
    info.cashierPrinterName = text(row, QStringLiteral("cashier_printer_name"));
    info.kitchenPrinterName = text(row, QStringLiteral("kitchen_printer_name"));
    return info;
}

std::optional<StoreInfo> StoreInfoDataSource::getStoreInfo() {
    try {
        const SqlRows rows = m_store.get().query(kTable, {.where = QStringLiteral("id = ?"), .whereArgs = {kRowId}});
        // A missing row is a normal answer and not a failure, so the caller decides what to use
        // instead.
        if (rows.isEmpty()) return std::nullopt;
        return fromRow(rows.first());
    } catch (const std::exception& e) {
        throw StoreInfoException(QStringLiteral("Failed to get store info: ") + exceptionText(e));
    }
}

StoreInfo StoreInfoDataSource::getDefaultStoreInfo() const {
    StoreInfo info;
    // The path is set but empty here, whereas a plain StoreInfo leaves it unset; operator== tells
    // the two apart.
    info.logoPath = QString();
    return info;
}

void StoreInfoDataSource::saveStoreInfo(const StoreInfo& info) {
    // Taken once, so both attempts carry the same time and a new row has equal created_at and
    // updated_at.
    const QString now = isoNow();
    try {
        SqliteManager& store = m_store.get();
        // The inner block only decides whether a second attempt makes sense. What it rethrows, and
        // a failure of the second write, goes on to the outer handler and is wrapped there.
        try {
            writeRow(store, fullValues(info, now), now);
        } catch (const DatabaseException& e) {
            // A table of the first layout lacks the newer columns (SQLite's plain
            // SQLITE_ERROR); keep what it can hold. Any other failure (busy, full
            // disk, I/O) must not turn into a half save reported as done.
            if ((e.code() & 0xff) != kSqliteError) throw;
            // A statement naming an unknown column fails while being prepared, before it changes
            // the row, so this attempt starts from the untouched record.
            writeRow(store, reducedValues(info, now), now);
        }
    } catch (const std::exception& e) {
        throw StoreInfoException(QStringLiteral("Failed to save store info: ") + exceptionText(e));
    }
}
