/*
 * Checks SessionRepositoryImpl directly, without the manager, on two states that must agree: the
 * rows of the sessions table and the one current day the repository keeps in memory. Tests put
 * rows in with plain SQL, which leaves that cache alone until loadCurrentSession is called, and so
 * they can set the two apart. Then they run an operation and look at its Result, the stored
 * columns and the cached day. The last test needs no database and covers only how a row becomes a
 * Session.
 */
#include "shared/business_day/session_repository_impl.h"

#include "core/services/activity_logger.h"
#include "support/test_persistence.h"
#include "support/session_repository_test_access.h"

namespace {

// The 250 ms part shows that stored times keep their milliseconds; the same instant also gives the
// new day's id.
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 30, 15, 250));

class SessionRepositoryTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(kNow);
    }

    // Writes past the repository, so its cached current day does not change; a test that needs the
    // day cached calls loadCurrentSession afterwards. The closing columns are not filled.
    void storeDay(const QString& id, const QString& openTime, int open) {
        db().execute(QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                                    "VALUES (?, ?, 'Ali', 'Ali', ?)"),
                     {id, openTime, open});
    }
    SqlRow dayRow(const QString& id) {
        return db().select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {id}).first();
    }
    // Turns a failed Result into a one-item list with its message, so a comparison fails with the
    // reason shown instead of reading an absent value.
    QStringList ids(const Result<QList<Session>>& sessions) {
        if (!sessions) return {QStringLiteral("failed: ") + sessions.error().message};
        QStringList out;
        for (const auto& s : *sessions) out << s.id;
        return out;
    }

    SessionRepositoryImpl repo{storeAccess()};
};

SqlRow rowOf(const SqlValues& values) {
    SqlRow row;
    for (const auto& [column, value] : values) row.append(column, value);
    return row;
}

}  // namespace

TEST_F(SessionRepositoryTest, OpeningClosesEveryOpenDayAndStoresTheNewOne) {
    storeDay(QStringLiteral("1"), QStringLiteral("2026-02-27T08:00:00.000"), 1);
    storeDay(QStringLiteral("2"), QStringLiteral("2026-02-28T08:00:00.000"), 1);

    const auto day = repo.openSession(QStringLiteral("sara"), QStringLiteral("Sara"), QStringLiteral("shift"));
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(repo.getCurrentSession(), *day);

    // Both leftover days get the new day's opening time as their close time, with an empty closer
    // name and a zero balance, since no user closed them.
    for (const char* old : {"1", "2"}) {
        const SqlRow row = dayRow(QLatin1String(old));
        EXPECT_EQ(row.value("is_open").toInt(), 0);
        EXPECT_EQ(row.value("close_time").toString(), QStringLiteral("2026-03-01T09:30:15.250"));
        EXPECT_EQ(row.value("closed_by_user_name").toString(), QString());
        EXPECT_EQ(row.value("closing_balance").toDouble(), 0.0);
    }
    const SqlRow row = dayRow(day->id);
    EXPECT_EQ(row.value("id").toString(), QString::number(kNow.toMSecsSinceEpoch()));
    EXPECT_EQ(row.value("open_time").toString(), QStringLiteral("2026-03-01T09:30:15.250"));
    EXPECT_EQ(row.value("user_id").toString(), QStringLiteral("sara"));
    EXPECT_EQ(row.value("user_name").toString(), QStringLiteral("Sara"));
    EXPECT_EQ(row.value("shift_name").toString(), QStringLiteral("shift"));
    EXPECT_EQ(row.value("is_open").toInt(), 1);
    // Counts closed days only: three rows are stored and one of them is open.
    EXPECT_EQ(repo.getSessionsCount(), 2);
}

TEST_F(SessionRepositoryTest, DayThatCannotBeStoredIsNotCachedAndTheOldDayStaysOpen) {
    storeDay(QStringLiteral("1"), QStringLiteral("2026-02-28T08:00:00.000"), 1);
    // Puts day 1 in the cache, so the checks below can tell whether the failed opening replaced
    // it.
    repo.loadCurrentSession();
    db().execute(
        QStringLiteral("CREATE TRIGGER no_days BEFORE INSERT ON sessions "
                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));

    const auto day = repo.openSession(QStringLiteral("sara"), QStringLiteral("Sara"), QStringLiteral("shift"));
    ASSERT_FALSE(day.has_value());
    EXPECT_TRUE(day.error().message.contains(QStringLiteral("disk is full")));
    ASSERT_TRUE(repo.getCurrentSession().has_value());
    EXPECT_EQ(repo.getCurrentSession()->id, QStringLiteral("1"));
    // Opening closes old days as well as inserting the new one. As the insert is refused, day 1
    // must still be open, so the two changes have to succeed or fail together.
    EXPECT_EQ(dayRow(QStringLiteral("1")).value("is_open").toInt(), 1);
}

TEST_F(SessionRepositoryTest, IdThatClashesWithAStoredDayDoesNotOverwriteIt) {
    // With the clock fixed, the next id is known in advance, so a closed row can take it first. If
    // the insert replaced rows, user_name would change from 'Ali' to 'Sara'.
    storeDay(QString::number(kNow.toMSecsSinceEpoch()), QStringLiteral("2026-02-28T08:00:00.000"), 0);
    EXPECT_FALSE(repo.openSession(QStringLiteral("sara"), QStringLiteral("Sara"), QString()).has_value());
    EXPECT_EQ(dayRow(QString::number(kNow.toMSecsSinceEpoch())).value("user_name").toString(), QStringLiteral("Ali"));
}

TEST_F(SessionRepositoryTest, LoadCachesTheNewestOpenDayOrNothing) {
    repo.loadCurrentSession();
    EXPECT_FALSE(repo.getCurrentSession().has_value());

    storeDay(QStringLiteral("1"), QStringLiteral("2026-02-27T08:00:00.000"), 1);
    storeDay(QStringLiteral("2"), QStringLiteral("2026-02-28T08:00:00.000"), 1);
    // Opened later than day 2 but closed, so it must be passed over although it is the newest row.
    storeDay(QStringLiteral("3"), QStringLiteral("2026-02-28T09:00:00.000"), 0);
    repo.loadCurrentSession();
    ASSERT_TRUE(repo.getCurrentSession().has_value());
    EXPECT_EQ(repo.getCurrentSession()->id, QStringLiteral("2"));

    db().execute(QStringLiteral("UPDATE sessions SET is_open = 0"));
    repo.loadCurrentSession();
    EXPECT_FALSE(repo.getCurrentSession().has_value());
}

TEST_F(SessionRepositoryTest, OpeningBalanceUpdatesTheRowAndOnlyTheMatchingCache) {
    storeDay(QStringLiteral("old"), QStringLiteral("2026-02-27T08:00:00.000"), 0);
    const auto day = repo.openSession(QStringLiteral("sara"), QStringLiteral("Sara"), QString());
    ASSERT_TRUE(day.has_value());

    // This names a day that is not the cached one, so its row gets 50 while the cached day stays
    // at 0. The next call names the cached day and sets both its row and the cache to 200.
    ASSERT_TRUE(repo.setOpeningBalance(QStringLiteral("old"), 50).has_value());
    EXPECT_EQ(dayRow(QStringLiteral("old")).value("opening_balance").toDouble(), 50.0);
    EXPECT_EQ(repo.getCurrentSession()->openingBalance, 0.0);

    ASSERT_TRUE(repo.setOpeningBalance(day->id, 200).has_value());
    EXPECT_EQ(dayRow(day->id).value("opening_balance").toDouble(), 200.0);
    EXPECT_EQ(repo.getCurrentSession()->openingBalance, 200.0);
}

TEST_F(SessionRepositoryTest, CloseWithNothingCachedGivesTheReportOfItsArguments) {
    // The row is open but never loaded, so the repository has no current day. The close then
    // builds its report from the arguments (100 gross less 20 refunds is 80 net), gives no opening
    // time, and leaves the row open.
    storeDay(QStringLiteral("1"), QStringLiteral("2026-02-28T08:00:00.000"), 1);
    const auto report = repo.closeSessionWithReport(QStringLiteral("sara"), QStringLiteral("Sara"), 3, 80, 20, 100);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->date, kNow);
    EXPECT_EQ(report->totalInvoices, 3);
    EXPECT_EQ(report->grossSales, 100.0);
    EXPECT_EQ(report->totalRefunds, 20.0);
    EXPECT_EQ(report->netSales, 80.0);
    EXPECT_EQ(report->userName, QStringLiteral("Sara"));
    EXPECT_FALSE(report->openTime.has_value());
    EXPECT_EQ(report->sessionDuration(), QStringLiteral("--"));
    EXPECT_EQ(dayRow(QStringLiteral("1")).value("is_open").toInt(), 1);
}

TEST_F(SessionRepositoryTest, ListsAndCountsClosedDaysAndRangesIncludeTheirBounds) {
    storeDay(QStringLiteral("a"), QStringLiteral("2026-02-01T00:00:00.000"), 0);
    storeDay(QStringLiteral("b"), QStringLiteral("2026-02-10T12:00:00.000"), 0);
    storeDay(QStringLiteral("c"), QStringLiteral("2026-02-20T23:59:59.999"), 0);
    storeDay(QStringLiteral("d"), QStringLiteral("2026-02-21T00:00:00.000"), 1);

    EXPECT_EQ(ids(repo.getClosedSessions()), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(repo.getSessionsCount(), 3);
    // Both limits fall exactly on a stored time, 'a' on the start and 'c' on the end, and both
    // days are returned.
    EXPECT_EQ(ids(repo.getSessionsInRange(QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
                                          QDateTime(QDate(2026, 2, 20), QTime(23, 59, 59, 999)))),
              (QStringList{"c", "b", "a"}));
    // Starting 1 ms later drops 'a', and ending on the opening time of 'd' adds that day. 'd' is
    // open, so a range also returns open days, unlike getClosedSessions.
    EXPECT_EQ(ids(repo.getSessionsInRange(QDateTime(QDate(2026, 2, 1), QTime(0, 0, 0, 1)),
                                          QDateTime(QDate(2026, 2, 21), QTime(0, 0)))),
              (QStringList{"d", "c", "b"}));

    // Without the table these calls have to report an error; an empty list or a zero would look
    // like no days.
    db().execute(QStringLiteral("DROP TABLE sessions"));
    EXPECT_FALSE(repo.getClosedSessions().has_value());
    EXPECT_FALSE(repo.getSessionsInRange(QDateTime(), QDateTime()).has_value());
    EXPECT_FALSE(repo.getSessionsCount().has_value());
    EXPECT_FALSE(repo.setOpeningBalance(QStringLiteral("a"), 5).has_value());
}

TEST_F(SessionRepositoryTest, DeleteUnlinksOnlyTheDaysOwnSalesAndKeepsItsEntries) {
    const auto day = repo.openSession(QStringLiteral("sara"), QStringLiteral("Sara"), QString());
    ASSERT_TRUE(day.has_value());
    auto sale = [&](const QString& id, const QVariant& shift, const QVariant& session) {
        db().execute(QStringLiteral("INSERT INTO sales (id, total, created_at, shift_id, session_id) "
                                    "VALUES (?, 10, '2026-03-01T10:00:00.000', ?, ?)"),
                     {id, shift, session});
    };
    // The shift_id decides which day a sale belongs to. S1 has this day in both columns and loses
    // both links; S2 belongs to another shift, so it keeps its session_id even though that names
    // the deleted day.
    sale(QStringLiteral("S1"), day->id, day->id);
    sale(QStringLiteral("S2"), QStringLiteral("other"), day->id);
    for (const auto& [id, shift] : {std::pair{QStringLiteral("CN1"), QVariant(day->id)},
                                    std::pair{QStringLiteral("CN2"), QVariant(QStringLiteral("other"))}})
        db().execute(QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, "
                                    "original_invoice_date, original_invoice_total, net_change, vat_change, "
                                    "grand_total_change, created_at, cashier_name, cashier_username, shift_id) "
                                    "VALUES (?, 'credit', 'S1', '', 10, 1, 0.15, 1.15, '', 'u', 'u', ?)"),
                     {id, shift});
    ActivityLogger::instance().logActivity(QStringLiteral("x"), day->id, ActivityType::sale, QStringLiteral("u"));
    // Closes the row only; the cached day and the copy in day date from when it was open. The
    // delete must go by the row, and clear the cached day as well.
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 0 WHERE id = ?"), {day->id});

    ASSERT_TRUE(repo.deleteSession(*day, UserType::manager).has_value());
    EXPECT_FALSE(repo.getCurrentSession().has_value());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sessions")).toInt(), 0);
    const auto s1 = db().select(QStringLiteral("SELECT shift_id, session_id FROM sales WHERE id = 'S1'")).first();
    EXPECT_TRUE(s1.value("shift_id").isNull());
    EXPECT_TRUE(s1.value("session_id").isNull());
    const auto s2 = db().select(QStringLiteral("SELECT shift_id, session_id FROM sales WHERE id = 'S2'")).first();
    EXPECT_EQ(s2.value("session_id").toString(), day->id);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT shift_id FROM debit_credit_notes WHERE id = 'CN1'")).isNull());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT shift_id FROM debit_credit_notes WHERE id = 'CN2'")).toString(),
              QStringLiteral("other"));
    EXPECT_EQ(ActivityLogger::instance().getActivitiesForSession(day->id).size(), 1);
    // Its entries stay, and the home page's recent operations show the day ended, not running.
    const auto groups = ActivityLogger::instance().getActivitiesGroupedBySession(5);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_FALSE(groups.first().isOpen);

    db().execute(QStringLiteral("DROP TABLE sessions"));
    EXPECT_FALSE(repo.deleteSession(*day, UserType::manager).has_value());
}

// The refusals live in the operation itself, so no screen can skip them, and
// the open flag is read from the stored row, not from the caller's copy.
TEST_F(SessionRepositoryTest, DeleteRefusesNonManagersAndTheOpenDayAndTouchesNothing) {
    storeDay(QStringLiteral("closed"), QStringLiteral("2026-02-27T08:00:00.000"), 0);
    storeDay(QStringLiteral("open"), QStringLiteral("2026-02-28T08:00:00.000"), 1);
    for (const char* raw : {"closed", "open"}) {
        const QString id = QString::fromLatin1(raw);
        db().execute(QStringLiteral("INSERT INTO sales (id, total, created_at, shift_id, session_id) "
                                    "VALUES (?, 10, '2026-02-28T10:00:00.000', ?, ?)"),
                     {QVariant(QStringLiteral("S-") + id), QVariant(id), QVariant(id)});
    }
    Session closed = SessionRepositoryTestAccess::rowToSession(dayRow(QStringLiteral("closed")));
    Session open = SessionRepositoryTestAccess::rowToSession(dayRow(QStringLiteral("open")));
    open.isOpen = false;  // a stale copy must not get the open day deleted

    // A cashier and an empty role are both refused. The day is closed, so its state cannot be the
    // reason, and the message must mention the manager.
    for (const Permissions::Role role : {Permissions::Role(UserType::cashier), Permissions::Role()}) {
        const auto refused = repo.deleteSession(closed, role);
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(refused.error().message.contains(QStringLiteral("المدير")));
    }
    // The role is allowed here and the caller's copy says closed, so only the stored is_open flag
    // can cause this refusal.
    const auto refusedOpen = repo.deleteSession(open, UserType::manager);
    ASSERT_FALSE(refusedOpen.has_value());
    EXPECT_TRUE(refusedOpen.error().message.contains(QStringLiteral("مفتوح")));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sessions")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE shift_id IS NOT NULL")).toInt(), 2);
}

TEST(SessionRecord, RowReadingFillsGapsAndRejectsANonTextId) {
    // No fixture here, so the test fixes the clock itself and resets it at the end.
    Clock::setFixed(kNow);
    const Session sparse = SessionRepositoryTestAccess::rowToSession(
        rowOf({{"id", "7"}, {"open_time", QVariant()}, {"close_time", "garbage"}, {"is_open", QVariant()}}));
    // A missing or unreadable opening time falls back to the clock, while an unreadable closing
    // time becomes no value.
    EXPECT_EQ(sparse.openTime, kNow);
    EXPECT_FALSE(sparse.closeTime.has_value());
    EXPECT_FALSE(sparse.isOpen);
    EXPECT_EQ(sparse.userName, QString());
    EXPECT_EQ(sparse.closingBalance, 0.0);
    EXPECT_FALSE(sparse.dailyReportId.has_value());

    EXPECT_EQ(SessionRepositoryTestAccess::rowToSession(rowOf({{"id", "7"}, {"open_time", "nonsense"}})).openTime,
              kNow);
    // The type counts, not just the value: the text "1" reads as closed and the integer 1 as open.
    EXPECT_FALSE(SessionRepositoryTestAccess::rowToSession(rowOf({{"id", "7"}, {"is_open", "1"}})).isOpen);
    EXPECT_TRUE(SessionRepositoryTestAccess::rowToSession(rowOf({{"id", "7"}, {"is_open", qint64(1)}})).isOpen);
    // An id must be text; an integer 7 throws instead of being converted.
    EXPECT_ANY_THROW(SessionRepositoryTestAccess::rowToSession(rowOf({{"id", qint64(7)}})));
    Clock::reset();
}
