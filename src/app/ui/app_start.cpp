#include "app/ui/app_start.h"

#include "app/persistence_start.h"
#include "app/ui/app_language.h"
#include "app/ui/app_window.h"
#include "app/ui/my_app.h"
#include "core/di/service_locator.h"
#include "app/setup.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/services/printing/printing_service.h"
#include "core/services/printing/ui/system_print_service.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/startup_screen.h"

#include <QApplication>
#include <QStyle>

void startApplication(AppWindow& window) {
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

void showStartupError(AppWindow& window, const QString& error) {
    qApp->setStyleSheet(QString());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window.setContent(makeStartupErrorPage(error));
    if (!window.isVisible()) window.show();
}
