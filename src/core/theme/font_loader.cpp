#include "core/theme/font_loader.h"

#include "core/logging/file_logger.h"
#include "core/utils/app_paths.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <future>

namespace {
QMutex g_mutex;
QSet<QString> g_loadedFiles;
QStringList g_families;
QString g_riyalFamily;
// The load started ahead. It holds g_mutex while it registers, so an
// ensureLoaded() meanwhile waits for it.
std::future<void> g_ahead;

// Registers the files not yet registered; with g_mutex held. Only the font
// database is touched here, whose functions may be called from any thread.
void registerFiles() {
    for (const QString& file : FontLoader::fontFiles()) {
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
}
}  // namespace

QStringList FontLoader::fontFiles() {
    return {QStringLiteral("fonts/Almarai-Regular.ttf"), QStringLiteral("fonts/Almarai-Bold.ttf"),
            QStringLiteral("fonts/SaudiRiyal-Regular.ttf"), QStringLiteral("fonts/Manrope-Regular.ttf"),
            QStringLiteral("fonts/Manrope-Bold.ttf")};
}

void FontLoader::loadAhead() {
    QMutexLocker lock(&g_mutex);
    if (!QGuiApplication::instance() || g_ahead.valid()) return;
    g_ahead = std::async(std::launch::async, [] {
        QMutexLocker lock(&g_mutex);
        registerFiles();
    });
}

QStringList FontLoader::ensureLoaded() {
    QMutexLocker lock(&g_mutex);
    if (!QGuiApplication::instance()) return g_families;
    registerFiles();
    // Text set in the Arabic family alone still finds the riyal sign. The
    // substitution table is not safe from other threads, so it is set here.
    if (!g_riyalFamily.isEmpty()) QFont::insertSubstitution(kArabicFamily, g_riyalFamily);
    return g_families;
}

QString FontLoader::riyalFamily() {
    QMutexLocker lock(&g_mutex);
    return g_riyalFamily.isEmpty() ? kRiyalFamily : g_riyalFamily;
}
