#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QMap>
#include <QPair>
#include <QString>

// Markers of important moments (start, login, close of a business day): one
// folder "checkpoint_<ms>_<reason>" per marker under <data root>/checkpoints,
// holding a "metadata.json". They hold no data and restore nothing.
//
// A till that starts and is logged into several times a day would gather
// them for ever: the newest kKept stay, and beyond them the newest of each of
// the last kDailyKeptDays days.
class CheckpointService {
public:
    static constexpr int kKept = 50;
    static constexpr int kDailyKeptDays = 30;

    using Entries = QList<QPair<QString, QString>>;  // written in this order
    using Metadata = QMap<QString, QString>;         // as read back

    // True when the folder and its metadata were written; false and an error
    // line otherwise (a reason that is not a plain folder-name part included).
    bool createCheckpoint(const QString& reason, const QString& user) const;
    // The metadata of every checkpoint folder that has it, newest first; an
    // empty list (and an error line) on any error.
    QList<Metadata> getAllCheckpoints() const;
    // Removes the checkpoints that retention drops now; each removal is
    // logged. Slow the first time on a folder of years: run it off the UI thread.
    void pruneOldCheckpoints() const;
    // Of the checkpoint folders (names), those that retention drops at `now`.
    static QStringList checkpointsToPrune(const QStringList& names, const QDateTime& now);

private:
    friend class CheckpointServiceTestAccess;
    // One line of JSON, the members in the given order.
    static QString _mapToJson(const Entries& entries);
    // Reads what _mapToJson wrote, and also the older hand-written form whose
    // values were not escaped.
    static Metadata _jsonToMap(const QString& text);
    // <application support>/merko_data/checkpoints, created when missing.
    static QString _getCheckpointsPath();
};
