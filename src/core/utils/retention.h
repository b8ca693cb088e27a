#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Which of a set of dated copies or markers to let go, so that they never
// fill the disk and still reach back a month: the newest `keepNewest` stay,
// and beyond them the newest of each of the last `days` days (today
// included). Each entry is its time in milliseconds since the epoch and its name.
namespace Retention {
QStringList toRemove(QList<std::pair<qint64, QString>> dated, int keepNewest, int days, const QDateTime& now);
}  // namespace Retention
