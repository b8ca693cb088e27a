#pragma once

#include "core/data/sqlite/sqlite_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One business day (shown to staff as a day or a shift); a row of `sessions`.
struct Session {
    QString id;  // the opening time in milliseconds since the epoch
    QDateTime openTime;
    std::optional<QDateTime> closeTime;
    QString userId;
    QString userName;
    double openingBalance = 0;
    double closingBalance = 0;  // the day's net sales given at the close, not counted cash
    bool isOpen = false;
    std::optional<QString> dailyReportId;
    QString shiftName;
    QString closedByUserName;
    QString closedByUserId;
    QString terminalName;
    QString notes;

    bool operator==(const Session&) const = default;
};
