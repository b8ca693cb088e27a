#pragma once

#include <QDateTime>
#include <QString>

// A supermarket's year in the application's own database file: 100,000
// products, 1,000,000 sales and refunds (about 3,000,000 lines) over 365
// days, one activity entry per sale and refund plus each day's openings,
// logins and closes, and an open business day of 5,000 sales. Every row is
// a function of its position, so two runs write the same data.
namespace ScaleFixture {

// Raise it whenever the data written changes: cached files of an older
// version are then written again instead of being reused.
inline constexpr int kVersion = 1;

struct Size {
    int products = 100'000;
    int days = 365;
    // Over every day, the open one included; one in 200 is a refund.
    int sales = 1'000'000;
    int openDaySales = 5'000;
};

struct Summary {
    qint64 products = 0;
    qint64 sales = 0;
    qint64 lines = 0;
    qint64 activities = 0;
    qint64 milliseconds = 0;
};

// The password of every account of the store ("admin" and the cashiers
// "cashier1" to "cashier4").
inline const QString kPassword = QStringLiteral("scale-2025");

// The moment the store is looked at: the evening of its last, still open, day.
QDateTime now();
// The id (`sessions.id`) of the open business day.
QString openDayId();
// The barcode (and id) of product `index`, 0 ≤ index < products.
QString barcode(int index);

// Writes the store into a new database file at `databasePath`, opened and
// upgraded by the application's own storage, all rows in one transaction;
// the tables and the index the store derives from them are then built by
// its own routines from the full tables. Throws std::exception when the
// file exists or a write fails.
Summary generate(const QString& databasePath, const Size& size = {});

// The folder of cached stores: $TALLORA_SCALE_CACHE, else the build's own.
QString cacheFolder();
// The cached store of this version and the default size, written first when
// it is missing. Safe to call from several processes at once.
QString cachedDatabase();

}  // namespace ScaleFixture
