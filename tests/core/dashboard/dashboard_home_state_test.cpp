#include "support/event_wait.h"
#include "features/dashboard/state/dashboard_counters.h"
#include "features/dashboard/state/recent_operations_cubit.h"
#include "features/dashboard/state/session_age_banner.h"
#include "core/utils/clock.h"
#include "features/sales/data/sale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace std::chrono;

TEST(SessionAgeBannerTest, AgeTextsAndThresholds) {
    struct Case {
        milliseconds age;
        bool shown;
        bool stale;
        const char* english;
        const char* arabic;
    };
    const Case cases[] = {
        {minutes(5) + seconds(59), false, false, "", ""},
        {minutes(6), true, false, "You are working on a session opened 6m ago",
         "أنت الآن تعمل على يومية مفتوحة مسبقاً منذ 6 دقيقة"},
        {hours(2) + minutes(5), true, false, "You are working on a session opened 2h 5m ago",
         "أنت الآن تعمل على يومية مفتوحة مسبقاً منذ 2 ساعة 5 دقيقة"},
        {hours(23) + minutes(59), true, false, "You are working on a session opened 23h 59m ago",
         "أنت الآن تعمل على يومية مفتوحة مسبقاً منذ 23 ساعة 59 دقيقة"},
        {hours(24), true, true,
         "Current session has been open for 1d 0h — consider closing and opening a new one",
         "اليوم الحالي مفتوح منذ 1 يوم و 0 ساعة — يُنصح بإغلاقه وفتح يوم جديد"},
        {hours(30), true, true,
         "Current session has been open for 1d 6h — consider closing and opening a new one",
         "اليوم الحالي مفتوح منذ 1 يوم و 6 ساعة — يُنصح بإغلاقه وفتح يوم جديد"},
    };
    for (const Case& c : cases) {
        const auto english = SessionAgeBanner::of(c.age, false);
        const auto arabic = SessionAgeBanner::of(c.age, true);
        ASSERT_EQ(english.has_value(), c.shown) << c.age.count();
        ASSERT_EQ(arabic.has_value(), c.shown) << c.age.count();
        if (!c.shown) continue;
        EXPECT_EQ(english->stale, c.stale) << c.age.count();
        EXPECT_EQ(english->text, QString::fromUtf8(c.english));
        EXPECT_EQ(arabic->text, QString::fromUtf8(c.arabic));
    }
    EXPECT_FALSE(SessionAgeBanner::of(std::nullopt, false).has_value());
}

TEST(DashboardCountersTest, TheNetIsRoundedToWholeRiyalsWithoutAMinusOnZero) {
    const std::pair<double, const char*> cases[] = {{1400.4, "1400"}, {-100, "-100"}, {-0.4, "0"}, {0, "0"}};
    for (const auto& [net, text] : cases) EXPECT_EQ(DashboardCounters::netText(net), QString::fromUtf8(text));
}

TEST(DashboardCountersTest, ClosedDaysShowZeroUntilCountedAndTheLastCountWhileCountingAgain) {
    std::mutex gate;
    std::atomic<int> stored{12};
    std::atomic<int> reads{0};
    gate.lock();
    DashboardCounters counters({.closedDayCount = [&] {
        ++reads;
        std::lock_guard hold(gate);
        return stored.load();
    }});
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("0"));
    EXPECT_FALSE(counters.closedDaysAtOpen().has_value());
    EXPECT_FALSE(counters.text(DashboardCardType::settings).has_value());
    gate.unlock();
    ASSERT_TRUE(waitFor([&] { return !counters.isCounting(); }));
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("12"));
    EXPECT_EQ(counters.closedDaysAtOpen(), 12);

    // A day closes; the next count is slow: the card keeps 12 meanwhile,
    // and the card's subtitle keeps the count the page opened with.
    stored = 13;
    gate.lock();
    counters.refreshClosedDays();
    counters.refreshClosedDays();  // folded into one more read
    ASSERT_TRUE(waitFor([&] { return reads.load() == 2; }));
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("12"));
    gate.unlock();
    ASSERT_TRUE(waitFor([&] { return reads.load() == 3 && !counters.isCounting(); }));
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("13"));
    EXPECT_EQ(counters.closedDaysAtOpen(), 12);
}

TEST(RecentOperationsCubitTest, LoadMoreAsksForFiveMoreDaysOnceAtATime) {
    std::mutex gate;
    std::mutex seenLock;
    QList<int> asked;
    SessionActivityGroup day;
    day.isOpen = true;
    RecentOperationsCubit cubit({.readGroups =
                                     [&](int days, const std::optional<QString>& account) {
                                         EXPECT_EQ(account, QStringLiteral("sara.a"));
                                         {
                                             std::lock_guard seen(seenLock);
                                             asked << days;
                                         }
                                         std::lock_guard hold(gate);
                                         return QList<SessionActivityGroup>{day};
                                     },
                                 .onlyAccount = QStringLiteral("sara.a")});
    EXPECT_TRUE(cubit.isLoading());
    cubit.start();
    ASSERT_TRUE(waitFor([&] { return !cubit.isLoading(); }));
    EXPECT_EQ(cubit.dayCount(), 1);

    gate.lock();
    cubit.loadMore();
    cubit.loadMore();  // ignored while the first is still reading
    EXPECT_TRUE(cubit.isLoadingMore());
    EXPECT_EQ(cubit.limit(), 10);
    gate.unlock();
    ASSERT_TRUE(waitFor([&] { return !cubit.isLoadingMore(); }));
    // No older days: the same list, and the limit still grew.
    EXPECT_EQ(cubit.dayCount(), 1);
    cubit.loadMore();
    ASSERT_TRUE(waitFor([&] { return !cubit.isLoadingMore(); }));
    std::lock_guard seen(seenLock);
    EXPECT_EQ(asked, (QList<int>{5, 10, 15}));
}

TEST(RecentOperationsCubitTest, NewEntriesOfTheOpenDayGoIntoItsLinesAndAnythingElseReadsAgain) {
    const QDateTime base(QDate(2026, 12, 10), QTime(9, 0));
    Clock::setFixed(base);
    auto entry = [&](const char* id, const char* day, ActivityType type, qint64 secs, const char* account) {
        ActivityLog log;
        log.id = QString::fromLatin1(id);
        log.sessionId = QString::fromLatin1(day);
        log.type = type;
        log.timestamp = base.addSecs(secs);
        log.description = log.id;
        log.userName = QStringLiteral("Sara");
        log.userId = QString::fromLatin1(account);
        return log;
    };
    SessionActivityGroup open;
    open.isOpen = true;
    open.activities = {entry("open", "D", ActivityType::sessionOpen, -60, "sara.a"),
                       entry("s1", "D", ActivityType::sale, -30, "sara.a")};
    std::atomic<int> reads{0};
    RecentOperationsCubit cubit({.readGroups =
                                     [&](int, const std::optional<QString>&) {
                                         ++reads;
                                         return QList<SessionActivityGroup>{open};
                                     },
                                 .onlyAccount = QStringLiteral("sara.a")});
    cubit.reload(false);
    ASSERT_TRUE(waitFor([&] { return !cubit.isReading(); }));
    ASSERT_EQ(cubit.rows().first().count, 1);

    // Theirs and mine, newest first as the broadcast has them; the old sale is known.
    Clock::advance(10'000);
    const QList<ActivityLog> broadcast{entry("s3", "D", ActivityType::sale, 12, "sara.a"),
                                       entry("login", "D", ActivityType::login, 11, "sara.a"),
                                       entry("theirs", "D", ActivityType::sale, 10, "sara.b"),
                                       entry("s1", "D", ActivityType::sale, -30, "sara.a")};
    cubit.onActivities(broadcast);
    EXPECT_EQ(reads.load(), 1);
    QStringList lines;
    for (const RecentOperationsRow& row : cubit.rows()) lines << (row.kind == RecentOperationsRow::Kind::operation
                                                                      ? row.entry.id
                                                                      : QString::number(int(row.kind)));
    // Header, the login line, then the operations newest first, then "Load more".
    EXPECT_EQ(lines, (QStringList{"0", "1", "s3", "login", "s1", "5"}));
    EXPECT_EQ(cubit.rows().first().count, 3);
    cubit.onActivities(broadcast);  // the same broadcast again changes nothing
    EXPECT_EQ(cubit.rows().size(), 6);

    // A day closes: the days are read again.
    Clock::advance(10'000);
    cubit.onActivities({entry("close", "D", ActivityType::sessionClose, 30, "sara.a")});
    ASSERT_TRUE(waitFor([&] { return !cubit.isReading(); }));
    EXPECT_EQ(reads.load(), 2);
    Clock::reset();
}
