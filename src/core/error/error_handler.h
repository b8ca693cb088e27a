#pragma once

#include "core/error/exceptions.h"
#include "core/error/failure.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"

#include <type_traits>

// Runs one repository operation, logs its start and outcome, and turns any
// exception that escapes it into a CacheFailure with the caller's message.
class ErrorHandler {
public:
    template <class Operation>
    static auto executeWithErrorHandling(Operation&& operation, const QString& operationName, const QString& source,
                                         const QString& userMessage) -> std::invoke_result_t<Operation> {
        using R = std::invoke_result_t<Operation>;
        FileLogger::debug(QStringLiteral("Executing operation: ") + operationName, source);
        try {
            R result = std::forward<Operation>(operation)();
            if (!result) {
                FileLogger::warning(QStringLiteral("Operation failed: ") + operationName + QStringLiteral(" - ") +
                                        result.error().message,
                                    source);
                return result;
            }
            FileLogger::debug(QStringLiteral("Operation succeeded: ") + operationName, source);
            return result;
        } catch (const FileSystemException& e) {
            // C++ keeps no trace of where an exception was thrown; the handler's
            // own trace still names the repository call that failed.
            FileLogger::error(QStringLiteral("FileSystem error in ") + operationName, exceptionText(e), source,
                              CrashLogger::currentStackTrace());
        } catch (const std::exception& e) {
            FileLogger::critical(QStringLiteral("Unexpected error in ") + operationName, exceptionText(e), source,
                                 CrashLogger::currentStackTrace());
        } catch (...) {
            FileLogger::critical(QStringLiteral("Unexpected error in ") + operationName,
                                 QStringLiteral("unknown error"), source, CrashLogger::currentStackTrace());
        }
        return R(std::unexpect, CacheFailure(userMessage));
    }

    // The second form of the wrapper; with one result type both behave alike.
    template <class Operation>
    static auto executeWithErrorHandlingV2(Operation&& operation, const QString& operationName, const QString& source,
                                           const QString& userMessage) {
        return executeWithErrorHandling(std::forward<Operation>(operation), operationName, source, userMessage);
    }
};

// Restates a storage error of a critical write as one that names the data.
class RepositoryPersistenceMixin {
public:
    template <class Operation>
    static auto writeCritical(const QString& entity, Operation&& operation) {
        return restate(QStringLiteral("Failed to write "), entity, std::forward<Operation>(operation));
    }
    template <class Operation>
    static auto updateCritical(const QString& entity, Operation&& operation) {
        return restate(QStringLiteral("Failed to update "), entity, std::forward<Operation>(operation));
    }
    template <class Operation>
    static auto deleteCritical(const QString& entity, Operation&& operation) {
        return restate(QStringLiteral("Failed to delete "), entity, std::forward<Operation>(operation));
    }

    class CriticalWriteError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    template <class Operation>
    static auto restate(const QString& verb, const QString& entity, Operation&& operation) {
        try {
            return std::forward<Operation>(operation)();
        } catch (const std::exception& e) {
            throw CriticalWriteError(QString(verb + entity + QStringLiteral(": ") + exceptionText(e)).toStdString());
        }
    }
};
