#pragma once

#include <QString>

// Well-known places of the installation.
namespace AppPaths {
// The application-support directory (Qt's AppDataLocation), created when missing.
QString applicationSupportDir();
QString logsDir();        // <support>/logs
QString crashDumpsDir();  // <support>/crash_dumps
QString dataRoot();       // <support>/merko_data
// A file shipped under assets/ (looked up beside the executable, then in the source tree).
QString assetPath(const QString& relative);
}  // namespace AppPaths
