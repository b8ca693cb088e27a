#include "core/data/sqlite/sqlite_manager.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/ui/guarded_application.h"
#include "core/utils/app_paths.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
    GuardedApplication app(argc, argv);

    FileLogger::instance().initialize(AppPaths::logsDir());
    CrashLogger::instance().initialize(AppPaths::crashDumpsDir());
    FileLogger::info(QStringLiteral("Application starting"), QStringLiteral("Main"));

    const QString dataRoot = AppPaths::dataRoot();
    QDir().mkpath(dataRoot);
    SqliteManager database(QDir(dataRoot).filePath(QStringLiteral("database.db")));
    QString status;
    try {
        database.initialize();
        FileLogger::info(QStringLiteral("Database opened: ") + database.path(), QStringLiteral("Main"));
        status = QStringLiteral("Database ready: ") + database.path();
    } catch (const DatabaseException& e) {
        FileLogger::critical(QStringLiteral("Critical startup error"), e.message(), QStringLiteral("Main"));
        CrashLogger::instance()._createCrashDump(QStringLiteral("App startup"), e.message());
        status = QStringLiteral("Failed to start application: ") + e.message();
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tallora POS"));
    auto* label = new QLabel(status, &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();

    const int code = app.exec();
    FileLogger::info(QStringLiteral("Application exiting"), QStringLiteral("Main"));
    FileLogger::instance().shutdown();
    return code;
}
