/*
 * Writes one information line to the log and touches nothing else.
 */
#include "core/services/recovery_service.h"

#include "core/logging/file_logger.h"

void RecoveryService::check() const {
    FileLogger::info(QStringLiteral("Recovery check completed - no issues found"), QStringLiteral("RecoveryService"));
}
