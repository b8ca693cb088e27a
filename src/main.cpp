#include "app/app_services.h"
#include "app/ui/app_start.h"
#include "app/ui/app_window.h"
#include "core/data/persistence/store_check.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/state/worker_pools.h"
#include "core/ui/guarded_application.h"
#include "core/utils/app_paths.h"

#include <exception>

namespace {

// Log files and crash reports under the application-support directory; a
// folder that cannot be prepared leaves the log on the console only.
void startLogging() {
    try {
        FileLogger::instance().initialize(AppPaths::logsDir());
        CrashLogger::instance().initialize(AppPaths::crashDumpsDir());
    } catch (...) {}
}

}  // namespace

int main(int argc, char** argv) {
    tuneAllocator();
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
    connectSessionBusAhead();
    readFontConfigurationAhead();
    // Errors escaping the event loop's work are caught, logged critical and
    // written as crash reports by the application object.
    GuardedApplication app(argc, argv);

    startLogging();

    // The services live until the process ends: nothing torn down at exit
    // may find one of them gone.
    static auto* services = new std::shared_ptr<AppServices>();
    AppWindow window;
    try {
        *services = startApplication(window);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        const QString trace = CrashLogger::currentStackTrace();
        FileLogger::critical(QStringLiteral("Critical startup error"), error, QStringLiteral("Main"), trace);
        CrashLogger::logException(error, QStringLiteral("App startup"), true, trace);
        showStartupError(window, error);
    }

    // A window closed while the storage was still starting leaves nothing to run.
    const int code = window.isVisible() ? app.exec() : 0;
    // A sale paid just before the window closed may still be on its way to
    // the file: the process ends only once it is written, or it would be lost.
    writePool().waitForDone();
    // Reads still under way use the store's connections, which the process's
    // end frees: they finish first. The page check, seconds long on a large
    // store, gives up instead; it has nothing to say about a closing store.
    StoreCheck::instance().stop();
    storeCheckPool().waitForDone();
    readPool().waitForDone();
    FileLogger::info(QStringLiteral("Application exiting"), QStringLiteral("Main"));
    FileLogger::instance().shutdown();
    return code;
}
