#pragma once

#include "core/auth/permissions.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BackupManager;
enum class RestoreOutcome;

// What the backups page shows.
struct BackupsState {
    bool available = false;  // a backup manager is there to list and make backups
    bool loading = false;
    QStringList backups;  // folders, newest first
    QList<QMap<QString, QString>> checkpoints;
    bool operator==(const BackupsState&) const = default;
};

// A message for the person at the page, told once.
struct BackupsNotice {
    enum class Kind {
        notAllowed,
        loadFailed,  // detail: the error
        created,
        createFailed,
        deleted,
        notABackupFolder,
        deleteFailed,
        corrupt,        // a restore refused before anything changed
        newerVersion,   // the same
        restoreError,   // detail: the error; the live data is as it was
        restored,       // the program starts again shortly
        restoreFailed,  // see `reason`; the live data is as it was
        storeInUse,     // refused: another window has the store open; nothing changed
        restartFailed,  // restored, but the program did not start again: it must be started by hand
    };
    enum class Reason { corrupt, newerVersion, notWritten };

    Kind kind;
    QString detail;
    Reason reason = Reason::notWritten;
};

// The backups page's work: listing the backup folders and checkpoint
// markers, making, deleting and restoring backups. Every action is a
// manager's, checked here whatever the page shows. A restore closes the live
// database, and after a successful one the program starts again.
class BackupsCubit final : public QObject {
    Q_OBJECT
public:
    static constexpr int kExitDelayMs = 2000;

    struct Dependencies {
        // None: backups are not available and the page says so.
        BackupManager* backups = nullptr;
        // The role of the signed-in account, asked at each action.
        std::function<Permissions::Role()> signedInRole;
    };

    explicit BackupsCubit(Dependencies dependencies, QObject* parent = nullptr);

    const BackupsState& state() const { return m_state; }

    // Reads the backup folders and the checkpoints.
    void load();
    void createBackup();
    // Removes the folder, only when it is one of the backups list.
    void deleteBackup(const QString& folderPath);
    // Looks into the backup first: a corrupt one or one of a newer version is
    // refused at once; otherwise `restoreReady` asks for the confirmation.
    void checkRestore(const QString& folderPath);
    // After the confirmation: the live database is closed and replaced.
    void restore(const QString& folderPath);

signals:
    void stateChanged(const BackupsState& state);
    void notice(const BackupsNotice& notice);
    // The backup may be restored; the page asks before `restore`.
    void restoreReady(const QString& folderPath, const std::optional<QDateTime>& modified);
    // After each action has ended, whatever its outcome.
    void actionFinished();

private:
    bool mayManage();
    void setLoading(bool loading);
    void emitState(BackupsState state);
    void tell(BackupsNotice::Kind kind, const QString& detail = {});
    void finishRestoreFailure(RestoreOutcome outcome);

    Dependencies m_deps;
    BackupsState m_state;
};
