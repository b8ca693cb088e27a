/*
 * Carries out the backup page's actions and reports them in two ways: lasting facts go through
 * emitState() as a BackupsState, one-time messages through tell() as a notice. Creating, deleting,
 * checking and restoring first pass mayManage(). A restore takes two calls, checkRestore() and,
 * once the person has agreed, restore(), which closes the live database, has the backup swapped
 * in, and then either restarts the program or opens the database again.
 */
#include "features/settings/state/backups_cubit.h"

#include "core/data/persistence/backup_manager.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/platform/app_process.h"
#include "core/services/checkpoint_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// Refusals are logged under the page's name, not this class's.
const QString kSource = QStringLiteral("DataManagementScreen");

// The live database closed or opened again; what went wrong, when it did.
std::optional<QString> attempt(void (*step)()) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        return exceptionText(e);
    }
}

}  // namespace

BackupsCubit::BackupsCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    // Set before any load(), so that a page can choose its layout from the first state.
    m_state.available = m_deps.backups != nullptr;
}

// An equal state is dropped, so listeners are not made to redraw for nothing and a repeated
// setLoading(false) is harmless.
void BackupsCubit::emitState(BackupsState state) {
    if (state == m_state) return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void BackupsCubit::setLoading(bool loading) {
    BackupsState next = m_state;
    next.loading = loading;
    emitState(std::move(next));
}

void BackupsCubit::tell(BackupsNotice::Kind kind, const QString& detail) { emit notice(BackupsNotice{kind, detail}); }

// A missing role callback counts as no manager. Callers test for the backup manager first, so
// without one they return silently and no notice is sent.
bool BackupsCubit::mayManage() {
    if (m_deps.signedInRole && Permissions::isManager(m_deps.signedInRole())) return true;
    FileLogger::warning(QStringLiteral("Backup action refused: no manager signed in"), kSource);
    tell(BackupsNotice::Kind::notAllowed);
    return false;
}

void BackupsCubit::load() {
    BackupsState next = m_state;
    next.available = m_deps.backups != nullptr;
    next.loading = false;
    if (m_deps.backups) {
        try {
            next.backups = m_deps.backups->getAllBackups();
            next.checkpoints = CheckpointService().getAllCheckpoints();
        } catch (const std::exception& e) {
            // What was read before the error is kept: if the checkpoints fail, the new backup list
            // still goes out beside the old checkpoints, and loading is cleared.
            emitState(std::move(next));
            tell(BackupsNotice::Kind::loadFailed, exceptionText(e));
            return;
        }
    }
    emitState(std::move(next));
}

void BackupsCubit::createBackup() {
    if (!m_deps.backups || !mayManage()) return;
    setLoading(true);
    m_deps.backups->createBackupAsync(this, [this](bool created) {
        if (created) {
            tell(BackupsNotice::Kind::created);
            load();
        } else {
            tell(BackupsNotice::Kind::createFailed);
        }
        // load() has already cleared the flag after a success; this line is what clears it after a
        // failure.
        setLoading(false);
        emit actionFinished();
    });
}

void BackupsCubit::deleteBackup(const QString& folderPath) {
    if (!m_deps.backups || !mayManage()) return;
    setLoading(true);
    // absoluteDir() is the folder's parent. For a backups path of /b, /b/x has the parent /b and
    // passes, while /b/x/y has /b/x and is refused.
    const QFileInfo folder(folderPath);
    // Only a folder of the backups list is ever removed.
    const bool inBackups = QDir(m_deps.backups->backupsPath()).absolutePath() == folder.absoluteDir().absolutePath();
    if (!inBackups) {
        tell(BackupsNotice::Kind::notABackupFolder);
    } else if (folder.isDir()) {
        if (QDir(folderPath).removeRecursively()) {
            tell(BackupsNotice::Kind::deleted);
            load();
        } else {
            tell(BackupsNotice::Kind::deleteFailed);
        }
    }
    setLoading(false);
    emit actionFinished();
}

void BackupsCubit::checkRestore(const QString& folderPath) {
    if (!m_deps.backups || !mayManage()) return;
    m_deps.backups->inspectBackupAsync(folderPath, this, [this, folderPath](const BackupInfo& info) {
        if (!info.valid) {
            tell(BackupsNotice::Kind::corrupt);
            emit actionFinished();
            return;
        }
        // Only a higher schema number is refused; an equal or older one goes on to the question.
        if (info.schemaVersion > BackupManager::kAppSchemaVersion) {
            tell(BackupsNotice::Kind::newerVersion);
            emit actionFinished();
            return;
        }
        emit restoreReady(folderPath, info.modified);
    });
}

void BackupsCubit::restore(const QString& folderPath) {
    if (!m_deps.backups || !mayManage()) return;
    setLoading(true);
    // If closing fails, nothing has been swapped yet: the database is opened again and the close
    // error is the one reported.
    if (const auto error = attempt(&PersistenceInitializer::closeDatabase)) {
        (void)attempt(&PersistenceInitializer::reopenDatabase);
        tell(BackupsNotice::Kind::restoreError, *error);
        setLoading(false);
        emit actionFinished();
        return;
    }
    // The answer is awaited on the application object: the program starts
    // again after a successful restore even when the page is gone.
    QPointer<BackupsCubit> self(this);
    m_deps.backups->restoreAsync(folderPath, QCoreApplication::instance(), [self](RestoreOutcome outcome) {
        if (outcome == RestoreOutcome::restored) {
            if (self) self->tell(BackupsNotice::Kind::restored);
            AppProcess::restart(kExitDelayMs, [self] {
                // Nothing else can run on a store that was closed for the swap.
                if (self) self->tell(BackupsNotice::Kind::restartFailed);
                else AppProcess::exit(0);
            });
            // Loading stays on here, so a page still showing keeps its spinner and offers no
            // backup action until the program ends.
            if (self) emit self->actionFinished();
            return;
        }
        if (self) self->finishRestoreFailure(outcome);
        else (void)attempt(&PersistenceInitializer::reopenDatabase);
    });
}

// The live file was left as it was; open it again, then tell why.
void BackupsCubit::finishRestoreFailure(RestoreOutcome outcome) {
    // A failed reopening outranks the outcome, since its error is then the more pressing news.
    if (const auto error = attempt(&PersistenceInitializer::reopenDatabase)) {
        tell(BackupsNotice::Kind::restoreError, *error);
    } else if (outcome == RestoreOutcome::storeInUse) {
        tell(BackupsNotice::Kind::storeInUse);
    } else {
        // The reason starts as notWritten, so an outcome not matched below is reported as a copy
        // that could not be written.
        BackupsNotice failed{BackupsNotice::Kind::restoreFailed, {}};
        // The backup may have changed since it was inspected before the question.
        if (outcome == RestoreOutcome::corrupt) failed.reason = BackupsNotice::Reason::corrupt;
        else if (outcome == RestoreOutcome::newerVersion) failed.reason = BackupsNotice::Reason::newerVersion;
        emit notice(failed);
    }
    setLoading(false);
    emit actionFinished();
}
