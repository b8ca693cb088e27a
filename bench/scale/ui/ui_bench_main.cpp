// Whole till actions through the application's own window on the scale store.
// Started with --splash-child, the program is instead the application's own
// start, reporting on its standard output when the splash has been drawn.
#include "app/ui/app_start.h"
#include "app/ui/app_window.h"
#include "core/logging/file_logger.h"
#include "core/ui/guarded_application.h"
#include "core/utils/app_paths.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/startup_screen.h"
#include "scale/ui/till_app.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Says "drawn" once the startup screen's first frame is on the screen, then
// ends the process at once: nothing after the splash is measured here.
class SplashReporter final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen) return false;
        for (auto* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
            if (!qobject_cast<StartupScreen*>(w)) continue;
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fputs("drawn\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
            break;
        }
        return false;
    }

private:
    bool m_seen = false;
};

int runApplication(int argc, char** argv) {
    connectSessionBusAhead();
    readFontConfigurationAhead();
    GuardedApplication app(argc, argv);
    FileLogger::instance().initialize(AppPaths::logsDir());
    SplashReporter reporter;
    app.installEventFilter(&reporter);
    AppWindow window;
    startApplication(window);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    tuneAllocator();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--splash-child") == 0) {
        // The parent's home, where it placed the store.
        QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
        QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
        return runApplication(argc, argv);
    }
    TillApp::prepareProcess();
    GuardedApplication app(argc, argv);
    FileLogger::instance().initialize(AppPaths::logsDir());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The application's own objects are left to the end of the process; its
    // temporary home is not.
    TillApp::removeProcessHome();
    std::fflush(stdout);
    std::_Exit(0);
}
