#include "app/persistence_start.h"
#include "app/ui/app_language.h"
#include "app/ui/app_window.h"
#include "app/ui/my_app.h"
#include "core/di/service_locator.h"
#include "app/setup.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/services/printing/printing_service.h"
#include "core/services/printing/ui/system_print_service.h"
#include "core/ui/guarded_application.h"
#include "core/utils/app_paths.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/startup_screen.h"

#include <QStyle>

#include <exception>

namespace {

// Log files and crash reports under the application-support directory; a
// folder that cannot be prepared leaves the log on the console only.
void startLogging() {
    try {
        FileLogger::instance().initialize(AppPaths::logsDir());
        CrashLogger::instance().initialize(AppPaths::crashDumpsDir());
    } catch (...) {
    }
}

// The start as far as the startup screen. Anything it throws that its
// steps do not handle themselves ends in the bare error page.
void start(AppWindow& window) {
    window._setupWindow();

    setup();
    LocaleCubit& localeCubit = getIt().get<LocaleCubit>();
    Localization::instance().follow(&localeCubit);
    AppLanguage::follow();
    PersistenceStart::setLanguageStep([] { getIt().get<LocaleCubit>().load(); });
    PrintingService::setPrintService(std::make_shared<SystemPrintService>());

    PersistenceStart::runWithLimit();

    FileLogger::info(QStringLiteral("App starting via StartupScreen"), QStringLiteral("Main"));
    auto* startup = new StartupScreen();
    // The root view is made when the splash has had its time, and the screen
    // fades to it.
    QObject::connect(startup, &StartupScreen::splashFinished, startup,
                     [startup] { startup->setRootView(new MyApp()); });
    window.setContent(startup);
}

// The toolkit's default look, English, left to right.
void showStartupError(AppWindow& window, const QString& error) {
    qApp->setStyleSheet(QString());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window.setContent(makeStartupErrorPage(error));
    if (!window.isVisible()) window.show();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
    // Errors escaping the event loop's work are caught, logged critical and
    // written as crash reports by the application object.
    GuardedApplication app(argc, argv);

    startLogging();

    AppWindow window;
    try {
        start(window);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        const QString trace = CrashLogger::currentStackTrace();
        FileLogger::critical(QStringLiteral("Critical startup error"), error, QStringLiteral("Main"), trace);
        CrashLogger::logException(error, QStringLiteral("App startup"), true, trace);
        showStartupError(window, error);
    }

    // A window closed while the storage was still starting leaves nothing to run.
    const int code = window.isVisible() ? app.exec() : 0;
    FileLogger::info(QStringLiteral("Application exiting"), QStringLiteral("Main"));
    FileLogger::instance().shutdown();
    return code;
}
