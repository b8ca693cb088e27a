/*
 * Follows a business day through the shared SessionManager on a test database: the first action
 * opens it, later ones reuse it, and closing lets the next action open another. Tests on the
 * fixture start from a fixed clock and move it by hand, because day ids, close times and age
 * depend on it. Results are checked both in what the manager returns and in rows read with plain
 * SQL. Failures come from SQL triggers or a renamed table, so the write is refused by the database
 * itself.
 */
#include "shared/business_day/session_manager.h"

#include "core/services/activity_logger.h"
#include "shared/business_day/session_repository_impl.h"
#include "features/sessions/domain/day_history.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

const QDateTime kMorning(QDate(2026, 3, 1), QTime(9, 30));

// Marks the one thread whose opening the concurrency test holds up.
thread_local bool t_stallHere = false;

class SessionManagerTest : public PersistenceTest {
protected:
    // The logger is one instance for the whole process, so its recent list is reloaded here.
    // Otherwise entries from an earlier test could still be in it, and
    // FailedActivityWriteStillGivesTheStoredDay expects it empty.
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(kMorning);
        manager().initialize(m_repository, ActivityLogger::instance());
        ActivityLogger::instance().loadRecentActivities();
    }
    // The manager outlives the fixture but m_repository does not, so the manager is reset while
    // the repository still exists.
    void TearDown() override {
        SessionManagerTestAccess::reset(manager());
        PersistenceTest::TearDown();
    }

    static SessionManager& manager() { return SessionManager::instance(); }
    SessionRepositoryImpl& repository() { return m_repository; }

    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    int openRows() { return count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE is_open = 1")); }
    int rows() { return count(QStringLiteral("SELECT COUNT(*) FROM sessions")); }
    int openingEntries() {
        return count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'sessionOpen'"));
    }

    Result<DailyReport> close(double gross = 0) {
        return manager().closeCurrentSession(QStringLiteral("sara"), QStringLiteral("Sara"), {}, {}, 0, gross, 0, gross,
                                             {});
    }

private:
    SessionRepositoryImpl m_repository{storeAccess()};
};

}  // namespace

// Tests the last minute of a shift and the first minute of the next, where a wrong hour comparison
// would show: 16:59 and 17:00 have different names. The shift from 22:00 to 04:59 crosses
// midnight, so 00:00 is tried as well.
TEST(SessionManagerShifts, ShiftNameFollowsTheLocalHour) {
    const std::vector<std::pair<QTime, QString>> cases{
        {QTime(4, 59), QStringLiteral("وردية آخر الليل")},   {QTime(5, 0), QStringLiteral("الوردية الصباحية")},
        {QTime(11, 59), QStringLiteral("الوردية الصباحية")}, {QTime(12, 0), QStringLiteral("الوردية المسائية")},
        {QTime(16, 59), QStringLiteral("الوردية المسائية")}, {QTime(17, 0), QStringLiteral("الوردية الليلية")},
        {QTime(21, 59), QStringLiteral("الوردية الليلية")},  {QTime(22, 0), QStringLiteral("وردية آخر الليل")},
        {QTime(0, 0), QStringLiteral("وردية آخر الليل")},
    };
    for (const auto& [time, name] : cases)
        EXPECT_EQ(SessionManagerTestAccess::shiftNameFor(QDateTime(QDate(2026, 3, 1), time)), name)
            << time.toString().toStdString();
}

// Uses no fixture, as that would initialize the manager; the reset drops what an earlier test may
// have left in the singleton. The first five calls throw, while ensureSessionId and
// closeCurrentSession return the same message as an error.
TEST(SessionManagerSetup, EveryMemberRefusesUntilInitialized) {
    SessionManager& manager = SessionManager::instance();
    SessionManagerTestAccess::reset(manager);
    const std::string message = "SessionManager not initialized. Call initialize() first.";
    auto expectStateError = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no state error";
        } catch (const SessionManagerStateError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectStateError([&] { (void)manager.currentSession(); });
    expectStateError([&] { (void)manager.currentSessionId(); });
    expectStateError([&] { manager.loadSession(); });
    expectStateError([&] { (void)manager.isSessionStale(); });
    expectStateError([&] { (void)manager.sessionAge(); });

    const auto id = manager.ensureSessionId(QStringLiteral("Sara"));
    ASSERT_FALSE(id.has_value());
    EXPECT_EQ(id.error().message.toStdString(), message);
    const auto report = manager.closeCurrentSession("sara", "Sara", {}, {}, 0, 0, 0, 0, {});
    ASSERT_FALSE(report.has_value());
    EXPECT_EQ(report.error().message.toStdString(), message);
}

TEST_F(SessionManagerTest, FirstActionOpensOneStoredDayThatLaterActionsShare) {
    const auto first = manager().getOrCreateSession(QStringLiteral("Sara"));
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    // The id is the opening instant in milliseconds since the epoch, so two days opened at the
    // same instant would clash.
    EXPECT_EQ(first->id, QString::number(kMorning.toMSecsSinceEpoch()));
    EXPECT_EQ(first->shiftName, QStringLiteral("الوردية الصباحية"));
    // The manager is given only a name and stores it as both user id and user name.
    EXPECT_EQ(first->userId, QStringLiteral("Sara"));
    EXPECT_EQ(first->userName, QStringLiteral("Sara"));

    // With the clock 5000 ms on, a second opening would get an id 5000 higher, so equal ids prove
    // that the day was reused.
    Clock::advance(5000);
    EXPECT_EQ(manager().ensureSessionId(QStringLiteral("Omar")), first->id);
    EXPECT_EQ(manager().currentSessionId(), first->id);
    EXPECT_EQ(rows(), 1);

    const auto stored = repository().getClosedSessions();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->isEmpty());
    const auto entries = ActivityLogger::instance().getActivitiesForSession(first->id);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().type, ActivityType::sessionOpen);
    EXPECT_EQ(entries.first().description, QStringLiteral("فتح يوم جديد — Sara"));
    EXPECT_EQ(entries.first().userName, QStringLiteral("Sara"));
}

// ensureSessionId is called without loadSession, so it must find the stored open row itself. No
// opening entry is written, because the day was continued and not opened.
TEST_F(SessionManagerTest, OpenRowLeftByAnEarlierRunIsContinued) {
    db().execute(
        QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                       "VALUES ('1000', '2026-02-28T22:00:00.000', 'Ali', 'Ali', 1)"));
    EXPECT_EQ(manager().ensureSessionId(QStringLiteral("Sara")), QStringLiteral("1000"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(openingEntries(), 0);
}

TEST_F(SessionManagerTest, CallersArrivingDuringAnOpeningShareIt) {
    // The first caller's opening stalls on the clock until the second caller
    // has arrived; a second opening would show up as a second row.
    std::mutex mutex;
    std::condition_variable changed;
    bool secondStarted = false;
    std::atomic<bool> stalled = false;
    std::atomic<qint64> tick = kMorning.toMSecsSinceEpoch();
    // Each reading moves time on by 7 ms, so a second opening would get its own id and add a row
    // instead of clashing.
    Clock::setSource([&]() {
        // The thread flag is tested first, so only the first caller can set stalled; exchange then
        // makes just one of its clock readings wait.
        if (t_stallHere && !stalled.exchange(true)) {
            std::unique_lock lock(mutex);
            // The predicate covers a notify that comes before the wait, and the time limit keeps
            // the test from hanging if no signal arrives.
            changed.wait_for(lock, std::chrono::seconds(5), [&] { return secondStarted; });
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return QDateTime::fromMSecsSinceEpoch(tick += 7);
    });

    // Both start as failures, so the has_value check proves that each thread stored a result.
    Result<QString> a = fail(Failure());
    Result<QString> b = fail(Failure());
    std::thread first([&] {
        t_stallHere = true;
        a = manager().ensureSessionId(QStringLiteral("Sara"));
    });
    while (!stalled) std::this_thread::yield();
    // Started only after the loop above has seen the first caller stalled, so an opening is
    // already under way when this thread begins.
    std::thread second([&] {
        {
            std::lock_guard lock(mutex);
            secondStarted = true;
        }
        changed.notify_all();
        b = manager().ensureSessionId(QStringLiteral("Omar"));
    });
    first.join();
    second.join();

    ASSERT_TRUE(a.has_value() && b.has_value());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(openingEntries(), 1);
}

TEST_F(SessionManagerTest, DayThatCannotBeStoredGivesAnErrorNotAnId) {
    struct Injection {
        const char* what;
        QString breakIt;
        QString mendIt;
    };
    // The trigger refuses only the insert, so lookups still work; renaming the table makes reading
    // fail as well. Both must give the same prefixed error and leave no current day.
    const std::vector<Injection> injections{
        {"insert refused",
         "CREATE TRIGGER no_days BEFORE INSERT ON sessions BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
         "DROP TRIGGER no_days"},
        {"table missing", "ALTER TABLE sessions RENAME TO sessions_gone",
         "ALTER TABLE sessions_gone RENAME TO sessions"},
    };
    for (const auto& injection : injections) {
        SCOPED_TRACE(injection.what);
        // Counted anew in each pass because the retry logs an opening: the first pass starts from
        // 0 and the second from 1.
        const int entriesBefore = openingEntries();
        db().execute(injection.breakIt);

        const auto id = manager().ensureSessionId(QStringLiteral("Sara"));
        ASSERT_FALSE(id.has_value());
        EXPECT_TRUE(id.error().message.startsWith(QStringLiteral("فشل في فتح يوم عمل جديد: ")))
            << id.error().message.toStdString();
        EXPECT_FALSE(manager().currentSession().has_value());
        EXPECT_EQ(openingEntries(), entriesBefore);

        // The failed opening is forgotten: the next action tries again.
        db().execute(injection.mendIt);
        // Keeps the ids of the two passes apart: the first retry stores its day at start + 1000
        // and the second at start + 2000. Without this step the second insert would clash with the
        // first day.
        Clock::advance(1000);
        const auto retry = manager().ensureSessionId(QStringLiteral("Sara"));
        ASSERT_TRUE(retry.has_value());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = '%1'").arg(*retry)), 1);
        // Leaves no open day behind; otherwise the next pass would get this day back and never
        // reach the failing insert.
        ASSERT_TRUE(close().has_value());
    }
}

// The day counts as opened once its row is stored; a refused log write neither undoes it nor
// leaves an entry in the logger's recent list.
TEST_F(SessionManagerTest, FailedActivityWriteStillGivesTheStoredDay) {
    db().execute(
        QStringLiteral("CREATE TRIGGER no_logs BEFORE INSERT ON activity_logs "
                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const auto day = manager().getOrCreateSession(QStringLiteral("Sara"));
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(openRows(), 1);
    EXPECT_TRUE(ActivityLogger::instance().recentActivities().isEmpty());
}

TEST_F(SessionManagerTest, CloseEndsTheDayAndTheNextActionOpensANewOne) {
    const auto first = manager().ensureSessionId(QStringLiteral("Sara"));
    ASSERT_TRUE(first.has_value());
    // 3 h 5 min is 11,100,000 ms, which takes 09:30 to the 12:35 expected in close_time.
    Clock::advance(3 * 3600 * 1000 + 5 * 60 * 1000);

    const auto report = close(0);
    ASSERT_TRUE(report.has_value());
    // A day without sales gets the report built from the close figures.
    EXPECT_EQ(report->totalInvoices, 0);
    EXPECT_EQ(report->closedByUserName, QStringLiteral("Sara"));
    EXPECT_FALSE(manager().currentSession().has_value());

    const auto row = db().select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {*first}).first();
    EXPECT_EQ(row.value("is_open").toInt(), 0);
    EXPECT_EQ(row.value("close_time").toString(), QStringLiteral("2026-03-01T12:35:00.000"));
    EXPECT_EQ(row.value("closed_by_user_name").toString(), QStringLiteral("Sara"));
    // Closing stores the user's id and name separately, unlike opening, where both columns hold
    // the name.
    EXPECT_EQ(row.value("closed_by_user_id").toString(), QStringLiteral("sara"));

    Clock::advance(1000);
    const auto next = manager().ensureSessionId(QStringLiteral("Omar"));
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, *first);
    EXPECT_EQ(openRows(), 1);
}

// The trigger refuses updates, so the row stays open. The manager must keep the day current too,
// or memory and table would disagree.
TEST_F(SessionManagerTest, CloseThatCannotBeWrittenLeavesTheDayOpen) {
    const auto day = manager().ensureSessionId(QStringLiteral("Sara"));
    ASSERT_TRUE(day.has_value());
    db().execute(
        QStringLiteral("CREATE TRIGGER no_close BEFORE UPDATE ON sessions "
                       "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));

    const auto report = close(100);
    ASSERT_FALSE(report.has_value());
    EXPECT_TRUE(report.error().message.contains(QStringLiteral("database is locked")));
    EXPECT_EQ(manager().currentSessionId(), *day);
    EXPECT_EQ(openRows(), 1);
    EXPECT_EQ(manager().ensureSessionId(QStringLiteral("Sara")), *day);
}

TEST_F(SessionManagerTest, StaleAfterTwentyFourHoursOpen) {
    EXPECT_FALSE(manager().isSessionStale());
    EXPECT_FALSE(manager().sessionAge().has_value());

    ASSERT_TRUE(manager().ensureSessionId(QStringLiteral("Sara")).has_value());
    Clock::advance((23 * 60 + 59) * 60 * 1000LL);
    EXPECT_FALSE(manager().isSessionStale());
    EXPECT_EQ(manager().sessionAge(), std::chrono::minutes(23 * 60 + 59));
    // 23 h 59 min plus this minute makes exactly 24 h, so the limit itself already counts as
    // stale.
    Clock::advance(60 * 1000);
    EXPECT_TRUE(manager().isSessionStale());

    ASSERT_TRUE(close().has_value());
    EXPECT_FALSE(manager().isSessionStale());
    EXPECT_FALSE(manager().sessionAge().has_value());
}

// A day names its opener as the manager stores it; "My Sessions" finds the
// days a user opened and closed, on the open day and once closed, and not
// another user's.
TEST_F(SessionManagerTest, MySessionsFindsTheDaysAUserOpenedAndClosedAsStored) {
    const DayHistory::Viewer sara{UserType::cashier, QStringLiteral("sara"), QStringLiteral("Sara")};
    const DayHistory::Viewer omar{UserType::manager, QStringLiteral("omar"), QStringLiteral("Omar")};
    ASSERT_TRUE(manager().ensureSessionId(QStringLiteral("Sara")).has_value());
    ASSERT_TRUE(manager().loadSession().has_value());
    const auto open = repository().getCurrentSession();
    ASSERT_TRUE(open.has_value());
    EXPECT_TRUE(DayHistory::passesFilters(*open, sara, DayHistory::kMySessions, std::nullopt));
    EXPECT_FALSE(DayHistory::passesFilters(*open, omar, DayHistory::kMySessions, std::nullopt));

    // Closed by the other user, so in the loop below one viewer matches as opener and the other as
    // closer.
    ASSERT_TRUE(manager()
                    .closeCurrentSession(QStringLiteral("omar"), QStringLiteral("Omar"), {}, {}, 0, 0, 0, 0, {})
                    .has_value());
    const auto closed = repository().getClosedSessions();
    ASSERT_TRUE(closed.has_value());
    ASSERT_EQ(closed->size(), 1);
    for (const auto& viewer : {sara, omar})
        EXPECT_EQ(DayHistory::filterDays(*closed, viewer, DayHistory::kMySessions, std::nullopt).size(), 1)
            << viewer.username.toStdString();
}
