/*
 * Opens the database, then runs the start-up steps that need it open. begin sends the open to a
 * worker of readPool and gets the outcome back through a QFutureWatcher, while
 * initializePersistenceSystem opens in the calling thread. Both end in afterOpen, which takes a
 * success flag and goes on to settings, language, session, stock, backups and the store check.
 */
#include "app/persistence_start.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/data/persistence/store_check.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "app/app_services.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/services/checkpoint_service.h"
#include "core/services/recovery_service.h"
#include "core/state/worker_pools.h"
#include "shared/business_day/session_repository_impl.h"
#include "features/stock/state/stock_cubit.h"
#include "shared/store/store_info_repository.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

namespace {

// Has to be set before afterOpen reaches it; while it is empty the step is skipped.
std::function<void()> g_languageStep;

}  // namespace

void PersistenceStart::setLanguageStep(std::function<void()> step) { g_languageStep = std::move(step); }

void initializePersistenceSystem(AppServices* services) {
    // Stays false when the open throws, so afterOpen still runs, but only to log the failure.
    bool opened = false;
    try {
        opened = PersistenceInitializer::initialize();
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Persistence initialization error"), QString::fromUtf8(e.what()),
                          QStringLiteral("Main"));
    }
    PersistenceStart::afterOpen(services, opened);
}

void PersistenceStart::begin(std::shared_ptr<AppServices> services, std::function<void()> finished,
                             std::function<void()> building, int limitMs, std::function<bool()> open) {
    // Has no parent and lives on the thread that calls begin; the finished handler deletes it. The
    // timer, the queued building calls and the quit connection use it as their context, so they
    // end with it.
    auto* watcher = new QFutureWatcher<bool>();
    // The timer and the finished handler both run on the watcher's thread, so a plain bool is
    // enough. With the default 5000 ms, an open of 8 s is warned about at 5 s and still finishes;
    // one of 3 s gets no warning.
    auto done = std::make_shared<bool>(false);
    // The warning only: the start goes on in the background and the window
    // waits for it, telling what it does.
    QTimer::singleShot(limitMs, watcher, [done] {
        if (!*done) FileLogger::warning(QStringLiteral("Persistence initialization timed out"), QStringLiteral("Main"));
    });
    // Connected before setFuture, so even an open that ends at once is reported.
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, watcher,
                     [watcher, done, services = std::move(services), finished = std::move(finished)] {
                         bool opened = false;
                         try {
                             // Throws again here what the open threw on the worker; opened then
                             // stays false.
                             opened = watcher->result();
                         } catch (const std::exception& e) {
                             FileLogger::error(QStringLiteral("Persistence initialization error"),
                                               QString::fromUtf8(e.what()), QStringLiteral("Main"));
                         }
                         *done = true;
                         // The notice holds the bare watcher pointer, so it is cleared before the
                         // watcher is given up for deletion.
                         SqliteManager::setBuildNotice({});
                         watcher->deleteLater();
                         // The steps after the open touch objects of the UI
                         // thread, so they run here, in order.
                         PersistenceStart::afterOpen(services.get(), opened);
                         // Runs after a failed open too, and is not told which it was.
                         if (finished) finished();
                     });
    // Queued, so building runs on the watcher's thread whichever thread calls the notice. It is
    // set before the worker starts, so the open finds it in place.
    SqliteManager::setBuildNotice([watcher, building = std::move(building)] {
        if (building) QMetaObject::invokeMethod(watcher, building, Qt::QueuedConnection);
    });
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, watcher, [] { SqliteManager::interruptOpening(); });
    if (!open) open = [] { return PersistenceInitializer::initialize(); };
    watcher->setFuture(QtConcurrent::run(&readPool(), std::move(open)));
}

void PersistenceStart::afterOpen(AppServices* services, bool opened) {
    try {
        if (!opened) {
            // The open failed and logged its reason; say so plainly rather
            // than pretend this is a first launch.
            FileLogger::error(QStringLiteral("Persistence system initialization failed"),
                              QStringLiteral("the database could not be opened; see the lines above"),
                              QStringLiteral("Init"));
            return;
        }
        PersistenceManager* manager = globalPersistenceManager();
        FileLogger::debug(QStringLiteral("📁 Data root: ") + manager->pathResolver().dataRoot);
        FileLogger::info(QStringLiteral("Persistence system initialized successfully"), QStringLiteral("Init"));

        // A null set, or one without this member, skips just the steps that need it; recovery,
        // checkpoint and backups still run.
        if (StoreInfoRepository* storeInfo = services ? services->storeInfo.get() : nullptr) {
            // A throw in here costs a warning; left to the outer catch it would drop the steps
            // that follow.
            try {
                const auto info = storeInfo->getStoreInfo();
                if (info)
                    FileLogger::info(QStringLiteral("Store settings loaded: ") + info->name, QStringLiteral("Init"));
                else
                    FileLogger::warning(QStringLiteral("Store settings error: ") + info.error().message,
                                        QStringLiteral("Init"));
            } catch (const std::exception& e) {
                FileLogger::warning(QStringLiteral("Store settings error"), QStringLiteral("Init"),
                                    QString::fromUtf8(e.what()));
            }
        }

        // The interface language follows the stored one.
        if (g_languageStep) g_languageStep();

        if (services && services->sessions) {
            SessionRepositoryImpl& sessions = *services->sessions;
            // A failed read is logged by the repository and resumes nothing.
            (void)sessions.loadCurrentSession();
            if (const auto current = sessions.getCurrentSession())
                FileLogger::info(QStringLiteral("Resumed open session: ") + current->id, QStringLiteral("Init"));
            else FileLogger::info(QStringLiteral("No open session to resume"), QStringLiteral("Init"));
        }

        RecoveryService().check();
        ActivityLogger::instance().loadRecentActivities();
        // The stock alerts were made before the store opened and wait for it.
        if (services && services->stock) services->stock->loadData();
        CheckpointService().createCheckpoint(QStringLiteral("startup"), QStringLiteral("system"));

        BackupManager& backups = manager->backupManager();
        // A backup manager already in the set is kept; the set does not own the one it is given.
        if (services && !services->backups) services->backups = &backups;
        // Off the UI thread: a large folder of old backups takes a while to remove.
        backups.tidyUpAsync();
        backups.startPeriodicBackup();
        (void)QtConcurrent::run([] { CheckpointService().pruneOldCheckpoints(); });
        // Every page read once, beside the till's work; a manager hears of damage.
        StoreCheck::instance().start(manager->databasePath(), manager->backupManager().backupsPath());
    } catch (const std::exception& e) {
        // Steps done before the throw stay done and later ones are skipped: if createCheckpoint
        // throws, the activities are loaded but periodic backup does not start.
        const QString error = QString::fromUtf8(e.what());
        const QString trace = CrashLogger::currentStackTrace();
        FileLogger::critical(QStringLiteral("Persistence system initialization failed"), error, QStringLiteral("Init"),
                             trace);
        CrashLogger::logException(error, QStringLiteral("Persistence initialization"), false, trace);
    }
}
