#include "core/theme/font_loader.h"

#include "core/logging/file_logger.h"
#include "core/utils/app_paths.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {
QMutex g_mutex;
QSet<QString> g_loadedFiles;
QStringList g_families;
QString g_riyalFamily;
}  // namespace

QStringList FontLoader::fontFiles() {
    return {QStringLiteral("fonts/Almarai-Regular.ttf"), QStringLiteral("fonts/Almarai-Bold.ttf"),
            QStringLiteral("fonts/SaudiRiyal-Regular.ttf"), QStringLiteral("fonts/Manrope-Regular.ttf"),
            QStringLiteral("fonts/Manrope-Bold.ttf")};
}

QStringList FontLoader::ensureLoaded() {
    QMutexLocker lock(&g_mutex);
    if (!QGuiApplication::instance()) return g_families;
    for (const QString& file : fontFiles()) {
        if (g_loadedFiles.contains(file)) continue;
        const QString path = AppPaths::assetPath(file);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            FileLogger::warning(QStringLiteral("Could not load font ") + path, QStringLiteral("FontLoader"));
            continue;
        }
        g_loadedFiles.insert(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        for (const QString& family : families) {
            if (!g_families.contains(family)) g_families << family;
        }
        if (file.contains(QLatin1String("Riyal")) && !families.isEmpty()) g_riyalFamily = families.first();
    }
    // Text set in the Arabic family alone still finds the riyal sign.
    if (!g_riyalFamily.isEmpty()) QFont::insertSubstitution(kArabicFamily, g_riyalFamily);
    return g_families;
}

QString FontLoader::riyalFamily() {
    QMutexLocker lock(&g_mutex);
    return g_riyalFamily.isEmpty() ? kRiyalFamily : g_riyalFamily;
}
