/*
 * Runs the checkpoint service against real folders below a scoped home and checks what it leaves
 * on disk, what it reads back and what it logs. Tests fix the clock before they create
 * checkpoints, because the folder name carries the clock's milliseconds and the metadata carries
 * its timestamp. Expected values are computed from the same times, so names, order and pruning can
 * be compared exactly. Folders written by hand stand in where the service itself would not produce
 * the content under test.
 */
#include "core/services/checkpoint_service.h"
#include "core/utils/clock.h"
#include "support/log_capture.h"
#include "support/scoped_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the home and the service are made anew each
// time.
class CheckpointServiceTest : public ::testing::Test {
protected:
    // The clock is set through static calls and outlives the fixture; without the reset a time
    // fixed here would carry over into the next test.
    void TearDown() override { Clock::reset(); }

    static QString dataRoot() { return QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data")); }
    static QString checkpointsDir() { return QDir(dataRoot()).filePath(QStringLiteral("checkpoints")); }
    // QDir sorts by name by default. The millisecond numbers made by these tests have equal
    // length, so name order is also time order and the last entry is the newest. A folder that
    // does not exist gives an empty list.
    static QStringList folders() { return QDir(checkpointsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // A failed ASSERT leaves just this helper, not the calling test. The file closes when the
    // helper returns, so the bytes are on disk before the service reads them.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared before the service, so the home is in place when the service is constructed and is
    // destroyed after it.
    ScopedHome m_home;
    CheckpointService m_service;
};

}  // namespace

TEST_F(CheckpointServiceTest, CheckpointsComeBackNewestFirstWithAllFourMembers) {
    LogCapture log;
    // The 250 ms make a loss of milliseconds visible, both in the folder name and in the
    // timestamp.
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 15, 30, 250));
    struct Written {
        QString reason, user;
        QDateTime at;
    };
    const std::vector<Written> written{
        {QStringLiteral("startup"), QStringLiteral("system"), start},
        {QStringLiteral("login_cashier1"), QStringLiteral("Sara"), start.addSecs(60)},
        {QStringLiteral("session_close_cashier1"), QStringLiteral("Sara"), start.addSecs(3600)}};
    for (const auto& w : written) {
        Clock::setFixed(w.at);
        ASSERT_TRUE(m_service.createCheckpoint(w.reason, w.user));
    }

    const QString firstName = QStringLiteral("checkpoint_%1_startup").arg(start.toMSecsSinceEpoch());
    EXPECT_TRUE(folders().contains(firstName));
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [CheckpointService] Checkpoint created: ") + firstName), 1);

    const auto all = m_service.getAllCheckpoints();
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Written oldest first but returned newest first: i = 0 is compared with entry 2, the
        // session close, and i = 2 with entry 0, the startup.
        const Written& w = written.at(2 - i);
        SCOPED_TRACE(w.reason.toStdString());
        // With the four values checked below, a size of 4 means that no other member came along.
        EXPECT_EQ(all.at(i).keys().size(), 4);
        EXPECT_EQ(all.at(i).value(QStringLiteral("reason")), w.reason);
        EXPECT_EQ(all.at(i).value(QStringLiteral("user")), w.user);
        // Colons of the time and of the path come back whole.
        EXPECT_EQ(all.at(i).value(QStringLiteral("timestamp")), isoTimestamp(w.at));
        EXPECT_EQ(
            all.at(i).value(QStringLiteral("path")),
            QDir(checkpointsDir()).filePath(QStringLiteral("checkpoint_%1_").arg(w.at.toMSecsSinceEpoch()) + w.reason));
    }
}

TEST_F(CheckpointServiceTest, MetadataIsOneLineOfJsonWhateverTheUserIsCalled) {
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    const QStringList users{QStringLiteral("O\"Brien, \"the boss\""), QStringLiteral("محمد العتيبي"),
                            QStringLiteral("back\\slash: {braces}")};
    for (const auto& user : users) {
        // The reason is the same for all three users, so only the time can keep the folder names
        // apart.
        Clock::advance(1000);
        ASSERT_TRUE(m_service.createCheckpoint(QStringLiteral("login_a,b"), user));
    }

    // The last name belongs to the third user, whose backslash, colon and braces all have to
    // survive in the file read here.
    const QString newest = QDir(checkpointsDir()).filePath(folders().last());
    QFile file(QDir(newest).filePath(QStringLiteral("metadata.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains('\n'));
    // The raw bytes are checked because a parsed QJsonObject sorts its keys and would hide the
    // order in the file: reason, user, timestamp, path.
    EXPECT_TRUE(text.startsWith("{\"reason\":\"login_a,b\",\"user\":")) << text.toStdString();
    EXPECT_LT(text.indexOf("\"timestamp\":"), text.indexOf("\"path\":"));
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(object.value(QStringLiteral("user")).toString(), users.last());

    const auto all = m_service.getAllCheckpoints();
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all.at(i).value(QStringLiteral("user")), users.at(2 - i));
        EXPECT_EQ(all.at(i).value(QStringLiteral("reason")), QStringLiteral("login_a,b"));
    }
}

TEST_F(CheckpointServiceTest, ReasonsThatAreNotAPlainNameWriteNothing) {
    // Covers both kinds of slash, parent references and control characters. The null character is
    // appended as a QChar and becomes part of the string.
    const QStringList reasons{
        QStringLiteral("a/b"),           QStringLiteral("../../escape"), QStringLiteral(".."),
        QStringLiteral("x\\y"),          QStringLiteral("tab\there"),    QStringLiteral("new\nline"),
        QStringLiteral("nul") + QChar(0)};
    for (const auto& reason : reasons) {
        SCOPED_TRACE(reason.toStdString());
        // A capture for each reason keeps the expected count at one instead of letting it grow
        // through the loop.
        LogCapture log;
        EXPECT_FALSE(m_service.createCheckpoint(reason, QStringLiteral("system")));
        EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [CheckpointService] Failed to create checkpoint")), 1);
        EXPECT_TRUE(folders().isEmpty());
    }
    // Nothing landed beside the checkpoints folder either.
    QStringList beside = QDir(dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The checkpoints folder may exist or not after a refusal; anything else in the data root is
    // an error.
    beside.removeAll(QStringLiteral("checkpoints"));
    EXPECT_TRUE(beside.isEmpty()) << beside.join(QLatin1Char(' ')).toStdString();
    // Resolved from the checkpoints folder, "../../escape" climbs past merko_data and lands in the
    // support directory.
    EXPECT_FALSE(QFileInfo::exists(QDir(ScopedHome::supportDir()).filePath(QStringLiteral("escape"))));
}

TEST_F(CheckpointServiceTest, MissingFolderGivesAnEmptyListAndIsCreated) {
    LogCapture log;
    // The service is already constructed here, so the folder found afterwards was made by the
    // listing.
    ASSERT_FALSE(QFileInfo::exists(checkpointsDir()));
    EXPECT_TRUE(m_service.getAllCheckpoints().isEmpty());
    EXPECT_TRUE(QFileInfo(checkpointsDir()).isDir());
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ]")), 0);
}

TEST_F(CheckpointServiceTest, FilesOfTheOlderWriterAreStillRead) {
    // The older writer did not escape values: a Windows path kept its single
    // backslashes, and a quote inside a value made the file no longer JSON.
    writeFile(QDir(checkpointsDir()).filePath(QStringLiteral("checkpoint_1000_startup/metadata.json")),
              "{\"reason\":\"startup\",\"user\":\"system\",\"timestamp\":\"2026-01-05T10:00:00.000\","
              "\"path\":\"C:\\Users\\pos\\merko_data\\checkpoints\\checkpoint_1000_startup\"}");
    // This entry also lacks a timestamp and a path, yet it has to be listed.
    writeFile(QDir(checkpointsDir()).filePath(QStringLiteral("checkpoint_2000_login_a,b/metadata.json")),
              "{\"reason\":\"login_a,b\",\"user\":\"Sara \"the boss\"\"}");
    // A folder without metadata.json is skipped, which is why two entries come back from three
    // folders.
    QDir().mkpath(QDir(checkpointsDir()).filePath(QStringLiteral("checkpoint_3000_no_metadata")));

    // The entry of folder 2000 comes before that of 1000 although its metadata holds no timestamp.
    const auto all = m_service.getAllCheckpoints();
    ASSERT_EQ(all.size(), 2);
    // Read piece by piece: quotes dropped, a comma cuts the value.
    EXPECT_EQ(all.at(0).value(QStringLiteral("reason")), QStringLiteral("login_a"));
    EXPECT_EQ(all.at(0).value(QStringLiteral("user")), QStringLiteral("Sara the boss"));
    EXPECT_EQ(all.at(1).value(QStringLiteral("timestamp")), QStringLiteral("2026-01-05T10:00:00.000"));
    EXPECT_EQ(all.at(1).value(QStringLiteral("path")),
              QStringLiteral("C:\\Users\\pos\\merko_data\\checkpoints\\checkpoint_1000_startup"));
}

// A till started, logged into and closed every day gathers three checkpoints
// a day: the newest fifty stay, and beyond them the last of each day for a month.
TEST_F(CheckpointServiceTest, OldCheckpointsArePrunedToTheNewestFiftyAndOnePerDayForThirtyDays) {
    const QDate today(2026, 3, 31);
    const auto at = [&today](int daysBack, int hour, int minute) {
        return QDateTime(today.addDays(-daysBack), QTime(hour, minute));
    };
    const struct {
        const char* reason;
        int hour, minute;
    } day[] = {{"startup", 8, 0}, {"login_cashier1", 8, 5}, {"session_close_cashier1", 22, 0}};
    // Runs from the oldest day to today, so checkpoints are made in time order: 45 days of three
    // make 135.
    for (int back = 44; back >= 0; --back) {
        for (const auto& moment : day) {
            Clock::setFixed(at(back, moment.hour, moment.minute));
            ASSERT_TRUE(m_service.createCheckpoint(QString::fromLatin1(moment.reason), QStringLiteral("system")));
        }
    }
    // A folder with a foreign name must outlive pruning; it is the extra one in the folder count
    // below.
    writeFile(QDir(checkpointsDir()).filePath(QStringLiteral("notes/readme.txt")), "not a checkpoint");
    Clock::setFixed(at(0, 23, 0));
    // Started after the checkpoints are made, so the capture covers the pruning.
    LogCapture log;

    m_service.pruneOldCheckpoints();

    // 135 made: sixteen days and two of the seventeenth are the newest fifty;
    // the thirteen days after them within the month keep their last.
    const QStringList kept = folders();
    EXPECT_EQ(kept.size(), 50 + 13 + 1);
    EXPECT_TRUE(kept.contains(QStringLiteral("notes")));
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [CheckpointService] Removed old checkpoint: ")), 135 - 63);
    // Sits on both limits. Sixteen days back, 08:05 is the 50th newest and stays, while 08:00 is
    // the 51st and its day already has later ones. Day 29 is the last of the thirty counted from
    // today as day 0 and keeps its 22:00; day 30 loses even that.
    const struct {
        int daysBack, hour, minute;
        const char* reason;
        bool kept;
    } cases[] = {
        {0, 8, 0, "startup", true},          {16, 8, 5, "login_cashier1", true},
        {16, 8, 0, "startup", false},        {29, 22, 0, "session_close_cashier1", true},
        {29, 8, 5, "login_cashier1", false}, {30, 22, 0, "session_close_cashier1", false},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("checkpoint_%1_%2")
                                 .arg(at(c.daysBack, c.hour, c.minute).toMSecsSinceEpoch())
                                 .arg(QString::fromLatin1(c.reason));
        EXPECT_EQ(kept.contains(name), c.kept) << name.toStdString();
    }
    // One less than the folders kept, since notes is not a checkpoint.
    EXPECT_EQ(m_service.getAllCheckpoints().size(), 63);
}
