/*
 * Drives CrashLogger through its shared instance and checks both things it leaves behind: report
 * files in a crash folder and entries in the FileLogger log. Both loggers outlive a single test,
 * so the fixture resets them before and after each one and gives them a fresh temporary folder.
 * The clock is fixed, which is why file names and timestamps can be compared as literal text.
 * FileLogger is started by the fixture, while each test decides whether and when CrashLogger is
 * initialized.
 */
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/utils/clock.h"
#include "support/logging_test_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CrashLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrashLoggerTestAccess::reset();
        FileLoggerTestAccess::reset();
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 8, 7, 6)));
        FileLogger::instance().initialize(QDir(m_dir.path()).filePath(QStringLiteral("logs")));
    }
    // Runs before m_dir is destroyed, so both loggers are reset while their folder still exists.
    void TearDown() override {
        CrashLoggerTestAccess::reset();
        FileLoggerTestAccess::reset();
        Clock::reset();
    }
    QString crashDir() const { return QDir(m_dir.path()).filePath(QStringLiteral("crash_dumps")); }
    QStringList reports() const { return QDir(crashDir()).entryList(QDir::Files, QDir::Name); }
    // Flushes first so that the entries logged so far are in the file when it is read. An
    // unopenable file yields an empty string, which makes the caller's check fail rather than
    // crash.
    QString logText() {
        FileLogger::instance().flush();
        QFile file(FileLogger::instance().currentFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir m_dir;
};

QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST_F(CrashLoggerTest, ReportWithoutContextOrTraceEndsWithTheErrorBlock) {
    CrashLogger::instance().initialize(crashDir());
    const QString path = CrashLogger::instance().createCrashDump({}, QStringLiteral("boom"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("crash_20261214_090807.txt")));
    const QStringList lines = read(path).split(QLatin1Char('\n'));
    const QString rule(80, QLatin1Char('='));
    // Must be fatal: a missing report reads as empty text, which splits into one line, and
    // lines[1] would then be out of range.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], QStringLiteral("TALLORA POS - CRASH REPORT"));
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines[3], QStringLiteral("Timestamp: 2026-12-14T09:08:07.006"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Platform: ")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Runtime: Qt ")));
    // Comparing the whole tail, not just parts of it, shows that no CONTEXT or STACK TRACE heading
    // is left behind. The last empty entry comes from splitting after the final newline.
    EXPECT_EQ(lines.mid(6), (QStringList{"", "ERROR:", QString(80, QLatin1Char('-')), "boom", "", rule, ""}));
}

TEST_F(CrashLoggerTest, OptionalBlocksAppearOnlyWhenGiven) {
    CrashLogger::instance().initialize(crashDir());
    const QString text = read(CrashLogger::instance().createCrashDump(
        QStringLiteral("App startup"), QStringLiteral("boom"), QStringLiteral("#0 main"), QStringLiteral("widgets")));
    const QString dashes(80, QLatin1Char('-'));
    EXPECT_TRUE(text.contains(QStringLiteral("\nLibrary: widgets\n\nERROR:\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR:\n") + dashes + QStringLiteral("\nboom\n\nCONTEXT:\n") + dashes +
                              QStringLiteral("\nApp startup\n\nSTACK TRACE:\n") + dashes +
                              QStringLiteral("\n#0 main\n\n") + QString(80, QLatin1Char('=')) + QStringLiteral("\n")));
}

TEST_F(CrashLoggerTest, TwoReportsInOneSecondAreBothKept) {
    CrashLogger::instance().initialize(crashDir());
    CrashLogger::instance().createCrashDump({}, QStringLiteral("one"));
    CrashLogger::instance().createCrashDump({}, QStringLiteral("two"));
    // The second report gets the suffix _1 instead of overwriting the first. The list is sorted by
    // name and '.' sorts before '_', so the unsuffixed file comes first.
    EXPECT_EQ(reports(), (QStringList{"crash_20261214_090807.txt", "crash_20261214_090807_1.txt"}));
}

TEST_F(CrashLoggerTest, LogExceptionWithoutDumpOnlyLogs) {
    CrashLogger::instance().initialize(crashDir());
    CrashLogger::logException(QStringLiteral("bad thing"), QStringLiteral("Saving sale"), false);
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("[ERROR   ] [Exception] Saving sale\n  Error: bad thing\n")));
    CrashLogger::logException(QStringLiteral("worse"), QStringLiteral("Saving sale"), true);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(CrashLoggerTest, InitializeTwiceLogsOnce) {
    CrashLogger::instance().initialize(crashDir());
    CrashLogger::instance().initialize(crashDir());
    EXPECT_EQ(logText().count(QStringLiteral("[CrashLogger] CrashLogger initialized")), 1);
}

TEST_F(CrashLoggerTest, QtCriticalMessageIsLoggedAndReported) {
    CrashLogger::instance().initialize(crashDir());
    qCritical("widget exploded");
    // The message was raised through Qt's own logging, not through a CrashLogger call, so a report
    // here shows that initialize also covers Qt's critical messages.
    EXPECT_EQ(reports().size(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("[CRITICAL] [Qt] Qt framework error: widget exploded")));
    EXPECT_TRUE(read(QDir(crashDir()).filePath(reports().first())).contains(QStringLiteral("\nwidget exploded\n")));
}

TEST_F(CrashLoggerTest, BeforeInitializeNoReportIsWritten) {
    // An empty path is how a caller learns that no report was written.
    EXPECT_TRUE(CrashLogger::instance().createCrashDump({}, QStringLiteral("boom")).isEmpty());
    EXPECT_FALSE(QDir(crashDir()).exists());
}
