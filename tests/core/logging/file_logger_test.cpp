/*
 * Tests FileLogger from the format of a single line up to rotation, cleanup, threading and a full
 * disk. The format cases call formatEntry directly, while the rest start the shared instance on a
 * temporary folder, log through the static calls and read the current file back. Because that
 * instance outlives a test, the fixture resets it on both sides. Time comes from a fixed Clock, so
 * the day in a file name changes only when a test moves the clock, and rotation happens when a
 * test triggers the check itself.
 */
#include "core/error/storage_failure.h"
#include "core/logging/file_logger.h"
#include "core/utils/clock.h"
#include "support/file_modes.h"
#include "support/logging_test_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class FileLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileLoggerTestAccess::reset();
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9, 42)));
    }
    void TearDown() override {
        FileLoggerTestAccess::reset();
        Clock::reset();
    }
    QString logs() const { return QDir(m_dir.path()).filePath(QStringLiteral("logs")); }
    // Reading without the flush could miss entries that have been logged but not yet written.
    QString logText() {
        FileLogger::instance().flush();
        return readAll(FileLogger::instance().currentFilePath());
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST(FileLoggerFormat, EntryLineMatchesTheHouseFormat) {
    const QDateTime at(QDate(2026, 12, 14), QTime(13, 5, 9, 42));
    struct Case {
        LogLevel level;
        QString source;
        QString expected;
    };
    // The level is padded to eight characters, the length of CRITICAL, so the columns line up. An
    // empty source drops its brackets altogether instead of printing an empty pair. The hour 13
    // becomes 01 PM.
    const std::vector<Case> cases{
        {LogLevel::Info, "Init", "[2026-12-14 01:05:09.042 PM] [INFO    ] [Init] x"},
        {LogLevel::Critical, "Main", "[2026-12-14 01:05:09.042 PM] [CRITICAL] [Main] x"},
        {LogLevel::Debug, "", "[2026-12-14 01:05:09.042 PM] [DEBUG   ] x"},
        {LogLevel::Warning, "", "[2026-12-14 01:05:09.042 PM] [WARNING ] x"},
        {LogLevel::Error, "Repo", "[2026-12-14 01:05:09.042 PM] [ERROR   ] [Repo] x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileLogger::formatEntry(at, c.level, QStringLiteral("x"), c.source), c.expected);
    // Midnight is the edge of the 12-hour clock: hour 0 must print as 12 AM, not 00, and 5
    // milliseconds as 005.
    EXPECT_EQ(FileLogger::formatEntry(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0, 5)), LogLevel::Info, "m", ""),
              QStringLiteral("[2026-01-02 12:00:00.005 AM] [INFO    ] m"));
}

TEST_F(FileLoggerTest, WritesBannerAndLinesToTodaysFile) {
    FileLogger::instance().initialize(logs());
    FileLogger::info(QStringLiteral("x"), QStringLiteral("Init"));
    const QString path = FileLogger::instance().currentFilePath();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("merko_20261214.log"));
    const QString text = logText();
    const QString rule(80, QLatin1Char('='));
    // The banner opens with an empty line, which sets a new session apart from the text of an
    // earlier one in the same file.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n") + rule +
                                QStringLiteral("\nSession started: 2026-12-14T13:05:09.042\n") + rule +
                                QStringLiteral("\n")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("[2026-12-14 01:05:09.042 PM] [INFO    ] FileLogger initialized successfully\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[2026-12-14 01:05:09.042 PM] [INFO    ] [Init] x\n")));
}

TEST_F(FileLoggerTest, ErrorAndStackTraceFollowTheLine) {
    FileLogger::instance().initialize(logs());
    FileLogger::error(QStringLiteral("Save failed"), QStringLiteral("disk full"), QStringLiteral("Repo"),
                      QStringLiteral("#0 a\n#1 b\n#2 c"));
    const QString text = logText();
    // Each line of the trace is indented by four spaces, not just the first, so a multi-line trace
    // stays visibly attached to its entry.
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("[ERROR   ] [Repo] Save failed\n  Error: disk full\n  Stack trace:\n"
                                     "    #0 a\n    #1 b\n    #2 c\n")))
        << text.toStdString();
}

TEST_F(FileLoggerTest, SecondStartOnTheSameDayAppendsABanner) {
    FileLogger::instance().initialize(logs());
    FileLogger::info(QStringLiteral("first"));
    // Returns the shared instance to its unstarted state, so the next initialize behaves like a
    // second program start while the file stays on disk.
    FileLoggerTestAccess::reset();
    FileLogger::instance().initialize(logs());
    FileLogger::info(QStringLiteral("second"));
    const QString text = logText();
    // Two banners in one file show that the second start appended; truncating would have left one.
    EXPECT_EQ(text.count(QStringLiteral("Session started: ")), 2);
    EXPECT_LT(text.indexOf(QStringLiteral("first")), text.indexOf(QStringLiteral("second")));
}

TEST_F(FileLoggerTest, LinesFromManyThreadsArriveWholeAndInOrder) {
    FileLogger::instance().initialize(logs());
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    // The thread number is captured by value, as the loop variable changes and ends while the
    // threads are still running.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                FileLogger::info(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, QLatin1Char('x')),
                                 QStringLiteral("T"));
        });
    // All threads must be done before the log is flushed and read, or late lines would be missing.
    // Destroying an unjoined std::thread would also end the program.
    for (auto& thread : threads) thread.join();
    const QStringList lines = logText().split(QLatin1Char('\n'));
    // next[t] is the line number expected next from thread t. Order is checked within each thread
    // only, because lines of different threads may interleave freely.
    std::vector<int> next(kThreads, 0);
    // Anchored at both ends and requiring exactly 40 x characters, so a line cut short or mixed
    // with another one does not match.
    const QRegularExpression pattern(
        QStringLiteral(R"(^\[[^\]]+\] \[INFO    \] \[T\] thread (\d+) line (\d+) x{40}$)"));
    int matched = 0;
    for (const auto& line : lines) {
        // Skips the banner and the logger's own start message, which carry no [T] source.
        if (!line.contains(QStringLiteral("[T]"))) continue;
        const auto match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int t = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), next[t]++);
        ++matched;
    }
    // Catches lines lost from the end of a thread's run, which the order check alone would not
    // notice: 8 × 500 = 4000 must arrive.
    EXPECT_EQ(matched, kThreads * kLines);
}

TEST_F(FileLoggerTest, NewDayRotatesToANewFileAtTheHourlyCheck) {
    FileLogger::instance().initialize(logs());
    FileLogger::info(QStringLiteral("before midnight"));
    FileLogger::instance().flush();
    // Taken before the rotation, since currentFilePath names the new day's file afterwards.
    const QString yesterday = FileLogger::instance().currentFilePath();
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 30)));
    // Triggers the check directly, so the test need not wait for the hour to pass.
    FileLoggerTestAccess::checkRotation();
    FileLogger::info(QStringLiteral("after midnight"));
    const QString today = FileLogger::instance().currentFilePath();
    EXPECT_EQ(QFileInfo(today).fileName(), QStringLiteral("merko_20261215.log"));
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("Session started: 2026-12-15T00:30:00.000")));
    EXPECT_TRUE(text.contains(QStringLiteral("] Log file rotated\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("after midnight")));
    EXPECT_FALSE(readAll(yesterday).contains(QStringLiteral("after midnight")));
}

TEST_F(FileLoggerTest, OversizedFileContinuesInANumberedFile) {
    QDir().mkpath(logs());
    {
        // The surrounding block closes the file before the logger examines it.
        QFile big(QDir(logs()).filePath(QStringLiteral("merko_20261214.log")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the content, and one byte over the limit is
        // enough to make the file count as full.
        big.resize(FileLogger::kMaxFileBytes + 1);
    }
    // A start on a day whose file is already full goes straight to the next file.
    FileLogger::instance().initialize(logs());
    EXPECT_EQ(QFileInfo(FileLogger::instance().currentFilePath()).fileName(), QStringLiteral("merko_20261214_1.log"));
    // And the hourly check moves on again when that one fills up.
    FileLogger::instance().flush();
    {
        QFile file(FileLogger::instance().currentFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(FileLogger::kMaxFileBytes + 10);
    }
    FileLoggerTestAccess::checkRotation();
    FileLogger::info(QStringLiteral("still logging"));
    // The suffix counts on from the current file, from _1 to _2, although the day has not changed.
    EXPECT_EQ(QFileInfo(FileLogger::instance().currentFilePath()).fileName(), QStringLiteral("merko_20261214_2.log"));
    EXPECT_TRUE(logText().contains(QStringLiteral("still logging")));
}

TEST_F(FileLoggerTest, OldLogFilesAreRemovedAtStart) {
    QDir().mkpath(logs());
    const QDateTime now = Clock::now();
    struct Case {
        QString name;
        int ageDays;
        bool kept;
    };
    // Counted back from 14 December, 31 days is 13 November and 29 days is 15 November, so name
    // and file time agree in each log case. The cutoff lies between the two, and day 30 itself is
    // not pinned. notes.txt is just as old as the removed log, which shows that age alone does not
    // get a file deleted.
    const std::vector<Case> cases{
        {"merko_20261113.log", 31, false}, {"merko_20261115.log", 29, true}, {"notes.txt", 31, true}};
    for (const auto& c : cases) {
        QFile file(QDir(logs()).filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
        // The bytes must reach the disk before the time is set; a later write on closing would
        // move the modification time back to the present.
        file.flush();
        file.setFileTime(now.addDays(-c.ageDays), QFileDevice::FileModificationTime);
    }
    FileLogger::instance().initialize(logs());
    for (const auto& c : cases) EXPECT_EQ(QFile::exists(QDir(logs()).filePath(c.name)), c.kept) << c.name.toStdString();
}

TEST_F(FileLoggerTest, BeforeInitializeNothingReachesAFile) {
    testing::internal::CaptureStderr();
    FileLogger::info(QStringLiteral("early"), QStringLiteral("Main"));
    // Before the start, an entry takes a shorter form on standard error: no timestamp, no padding
    // and no source.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO] early\n");
    EXPECT_TRUE(FileLogger::instance().currentFilePath().isEmpty());
    EXPECT_FALSE(QDir(logs()).exists());
}

TEST_F(FileLoggerTest, OnAFullDiskTheLinesGoToStandardErrorAndTheDiskIsKnownFull) {
    // Today's file lands on a device that takes no byte: a full disk.
    QDir().mkpath(logs());
    // The link must carry the name the logger picks for the fixed day, or it would open an
    // ordinary file instead. On Linux, writes to /dev/full fail with "No space left on device".
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(logs()).filePath(QStringLiteral("merko_20261214.log"))));
    // The disk state is shared beyond this fixture, so it is set to a known value first; the full
    // state expected below then comes from this test's own writes.
    StorageFailure::noteWriteSucceeded();
    testing::internal::CaptureStderr();

    FileLogger::instance().initialize(logs());
    FileLogger::error(QStringLiteral("Failed to write sale"), QStringLiteral("database or disk is full"),
                      QStringLiteral("Checkout"));
    // The writes must have been attempted before the captured output is collected.
    FileLogger::instance().flush();

    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Several entries fail here, yet the warning appears once, while the entries themselves are
    // still printed below.
    EXPECT_EQ(console.count(QStringLiteral("⚠️ Failed to write to log: No space left on device")), 1)
        << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("[INFO    ] FileLogger initialized successfully\n")));
    EXPECT_TRUE(console.contains(
        QStringLiteral("[ERROR   ] [Checkout] Failed to write sale\n  Error: database or disk is full\n")));
    EXPECT_TRUE(StorageFailure::isDiskFull());
    StorageFailure::noteWriteSucceeded();
}

TEST_F(FileLoggerTest, TheLogFolderAndFilesAreTheOwnersAlone) {
    // Must be in force before the folder is made: with mask 022 a new folder gets 0755 and a new
    // file 0644. The logger therefore has to tighten an existing folder to 0700 and its own file
    // to 0600, not rely on the mask.
    const ScopedUmask everyoneReads(022);
    QDir().mkpath(logs());  // left by an older build, readable by all
    FileLogger::instance().initialize(logs());
    EXPECT_EQ(permissionBits(logs()), 0700u);
    EXPECT_EQ(permissionBits(FileLogger::instance().currentFilePath()), 0600u);
}
