/*
 * Checks how a repository operation's outcome turns into a result for the caller and entries in
 * the log. A returned result passes through as it is, while anything thrown becomes a CacheFailure
 * holding the user's message, with the technical text kept in the log. The critical write helpers
 * put the kind of data in front of an exception's text and let it travel on. The last test joins
 * both: the helper's exception reaches the handler, which logs it and returns the failure.
 */
#include "core/data/sqlite/sqlite_types.h"
#include "core/error/error_handler.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The expected log entries spell this name out, and the entry filter in the first test searches
// for it, so all three must change together.
const QString kSource = QStringLiteral("SalesRepository");
const QString kUserMessage = QStringLiteral("تعذر حفظ الفاتورة");

}  // namespace

TEST(ErrorHandlerTest, LogsAndResultFollowHowTheOperationEnded) {
    struct Case {
        const char* name;
        std::function<Result<int>()> operation;
        Result<int> expected;
        QStringList entries;  // every entry of the wrapper, in order
    };
    // The throwing lambdas need their explicit return type: with only a throw in the body it would
    // be deduced as void, which does not fit std::function<Result<int>()>. The three throwing
    // cases return the same failure and differ only in the log: FileSystemException gives an ERROR
    // entry, while DatabaseException and the thrown int give CRITICAL.
    const std::vector<Case> cases{
        {"success",
         [] { return Result<int>(7); },
         Result<int>(7),
         {QStringLiteral("[DEBUG   ] [SalesRepository] Executing operation: saveSale"),
          QStringLiteral("[DEBUG   ] [SalesRepository] Operation succeeded: saveSale")}},
        {"failure is passed on unchanged",
         [] { return Result<int>(fail(NetworkFailure(QStringLiteral("لا يمكن نقل الفئة إلى نفسها")))); },
         Result<int>(fail(NetworkFailure(QStringLiteral("لا يمكن نقل الفئة إلى نفسها")))),
         {QStringLiteral("[DEBUG   ] [SalesRepository] Executing operation: saveSale"),
          QStringLiteral("[WARNING ] [SalesRepository] Operation failed: saveSale - لا يمكن نقل الفئة إلى نفسها")}},
        {"file-system error",
         []() -> Result<int> { throw FileSystemException(QStringLiteral("Permission denied: /data/logo.png")); },
         Result<int>(fail(CacheFailure(kUserMessage))),
         {QStringLiteral("[DEBUG   ] [SalesRepository] Executing operation: saveSale"),
          QStringLiteral("[ERROR   ] [SalesRepository] FileSystem error in saveSale"),
          QStringLiteral("  Error: Permission denied: /data/logo.png")}},
        {"storage error",
         []() -> Result<int> { throw DatabaseException(QStringLiteral("database is locked")); },
         Result<int>(fail(CacheFailure(kUserMessage))),
         {QStringLiteral("[DEBUG   ] [SalesRepository] Executing operation: saveSale"),
          QStringLiteral("[CRITICAL] [SalesRepository] Unexpected error in saveSale"),
          QStringLiteral("  Error: database is locked")}},
        {"not even a std::exception",
         []() -> Result<int> { throw 42; },
         Result<int>(fail(CacheFailure(kUserMessage))),
         {QStringLiteral("[DEBUG   ] [SalesRepository] Executing operation: saveSale"),
          QStringLiteral("[CRITICAL] [SalesRepository] Unexpected error in saveSale"),
          QStringLiteral("  Error: unknown error")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // No case expects 0, so a call that threw and left this value in place would also fail the
        // comparison below.
        Result<int> result = Result<int>(0);
        EXPECT_NO_THROW(result = ErrorHandler::executeWithErrorHandling(c.operation, QStringLiteral("saveSale"),
                                                                        kSource, kUserMessage));
        EXPECT_EQ(result, c.expected);

        QStringList entries = log.entries();
        // Keeps entries that name the source and the indented error line, which does not name it.
        // Other entries are dropped, so the stack trace is looked up in rawLines() instead.
        entries.removeIf([](const QString& e) {
            return !e.contains(QStringLiteral("SalesRepository")) && !e.startsWith(QStringLiteral("  Error: "));
        });
        EXPECT_EQ(entries, c.entries) << entries.join(QLatin1Char('\n')).toStdString();
        // Thrown errors carry the trace of the call that failed.
        const bool thrown = c.entries.size() == 3;
        // Thrown cases list three entries, the third being the error text; returned results list
        // two and must leave no trace, even when they are failures.
        EXPECT_EQ(log.rawLines().contains(QStringLiteral("  Stack trace:")), thrown);
    }
}

TEST(ErrorHandlerTest, CriticalWritesNameTheDataThatWasNotWritten) {
    // All three helpers fail with the same text, so the expected messages differ only in the verb
    // and the data name.
    const auto failingWrite = [] {
        throw DatabaseException(QStringLiteral("UNIQUE constraint failed: products.barcode"));
    };
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const std::vector<Case> cases{
        {[&] { RepositoryPersistenceMixin::writeCritical(QStringLiteral("product"), failingWrite); },
         QStringLiteral("Failed to write product: UNIQUE constraint failed: products.barcode")},
        {[&] { RepositoryPersistenceMixin::updateCritical(QStringLiteral("product_stock"), failingWrite); },
         QStringLiteral("Failed to update product_stock: UNIQUE constraint failed: products.barcode")},
        {[&] { RepositoryPersistenceMixin::deleteCritical(QStringLiteral("sales_range"), failingWrite); },
         QStringLiteral("Failed to delete sales_range: UNIQUE constraint failed: products.barcode")},
    };
    for (const auto& c : cases) {
        // A plain try block is used because the message is compared, not just the type.
        // ADD_FAILURE does not throw or return, so the remaining cases still run.
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message.toStdString();
        } catch (const std::exception& e) {
            EXPECT_EQ(exceptionText(e), c.message);
        }
    }
    // A write that succeeds hands its value through untouched.
    EXPECT_EQ(RepositoryPersistenceMixin::writeCritical(QStringLiteral("sale"), [] { return 3; }), 3);
}

TEST(ErrorHandlerTest, ACriticalWriteInsideTheHandlerBecomesTheUsersMessage) {
    LogCapture log;
    const Result<QString> result = ErrorHandler::executeWithErrorHandling(
        []() -> Result<QString> {
            // The exception leaves the lambda here, so the invoice number below is never returned.
            RepositoryPersistenceMixin::writeCritical(
                QStringLiteral("sale"), [] { throw DatabaseException(QStringLiteral("disk I/O error")); });
            return QStringLiteral("SINV-260100001");
        },
        QStringLiteral("saveSale"), kSource, kUserMessage);

    // Stops the test if there is a value, since error() may only be read when there is none.
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().isCache());
    EXPECT_EQ(result.error().message, kUserMessage);
    // The helper's prefix shows up in the log only; the result above carries nothing but the
    // user's message.
    EXPECT_EQ(log.errorAfter(QStringLiteral("[CRITICAL] [SalesRepository] Unexpected error in saveSale")),
              QStringLiteral("Failed to write sale: disk I/O error"));
}
