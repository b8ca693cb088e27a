/*
 * Builds the paths of the data folder and finds shipped assets. The data paths go through
 * applicationSupportDir, which makes the base folder on each call; the subfolders are only named
 * here, not created.
 */
#include "core/utils/app_paths.h"

#include "build_settings.h"
#include "core/utils/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString applicationSupportDir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    PrivateFiles::makeFolder(dir);
    return dir;
}

QString logsDir() { return QDir(applicationSupportDir()).filePath(QStringLiteral("logs")); }
QString crashDumpsDir() { return QDir(applicationSupportDir()).filePath(QStringLiteral("crash_dumps")); }
QString dataRoot() { return QDir(applicationSupportDir()).filePath(QStringLiteral("merko_data")); }

QString assetPath(const QString& relative) {
    QStringList roots;
    // applicationDirPath needs a live application object; before there is one, only the source
    // tree is searched.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        roots << appDir + QStringLiteral("/assets") << appDir + QStringLiteral("/../assets");
    }
    roots << QStringLiteral(TALLORA_SOURCE_DIR "/assets");
    for (const auto& root : roots) {
        const QString candidate = QDir(root).filePath(relative);
        if (QFileInfo::exists(candidate)) return QDir::cleanPath(candidate);
    }
    // Nothing was found: the source-tree path is returned all the same, so a result does not prove
    // that the file exists.
    return QDir(QStringLiteral(TALLORA_SOURCE_DIR "/assets")).filePath(relative);
}

}  // namespace AppPaths
