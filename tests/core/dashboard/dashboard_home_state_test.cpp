/*
 * Drives the state behind the dashboard's home page without its widgets: the banner on a session's
 * age, the count of closed days, and the list of recent operations with its reads, merges and row
 * differences. Readers are lambdas that often wait on a mutex held by the test, which keeps a read
 * in flight while the test looks at the state in between; waitFor then runs until the result has
 * arrived. Tests that depend on time fix the shared Clock and put it back at their end.
 */
#include "support/event_wait.h"
#include "features/dashboard/state/dashboard_counters.h"
#include "features/dashboard/state/recent_operations_cubit.h"
#include "features/dashboard/state/session_age_banner.h"
#include "core/state/background_reload.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"
#include "shared/sale_record/sale.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace std::chrono;

// The ages sit on the edges: nothing at 5m 59s and a banner from 6m, not stale at 23h 59m and
// stale from 24h. Below a day the text has hours and minutes, from a day on days and hours, so 30h
// reads 1d 6h.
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
        {hours(24), true, true, "Current session has been open for 1d 0h — consider closing and opening a new one",
         "اليوم الحالي مفتوح منذ 1 يوم و 0 ساعة — يُنصح بإغلاقه وفتح يوم جديد"},
        {hours(30), true, true, "Current session has been open for 1d 6h — consider closing and opening a new one",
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

// Rounding -0.4 gives a negative zero, which plain formatting would print as "-0"; -100 keeps its
// sign.
TEST(DashboardCountersTest, TheNetIsRoundedToWholeRiyalsWithoutAMinusOnZero) {
    const std::pair<double, const char*> cases[] = {{1400.4, "1400"}, {-100, "-100"}, {-0.4, "0"}, {0, "0"}};
    for (const auto& [net, text] : cases) EXPECT_EQ(DashboardCounters::netText(net), QString::fromUtf8(text));
}

TEST(DashboardCountersTest, ClosedDaysShowZeroUntilCountedAndTheLastCountWhileCountingAgain) {
    std::mutex gate;
    std::atomic<int> stored{12};
    std::atomic<int> reads{0};
    // The constructor starts the first count by itself, so the gate must be closed before it.
    gate.lock();
    DashboardCounters counters({.closedDayCount = [&] {
        // Counted before the wait, so the test can see that a read has begun while it is still
        // held; the stored number is taken only after the gate opens.
        ++reads;
        std::lock_guard hold(gate);
        return stored.load();
    }});
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("0"));
    EXPECT_FALSE(counters.closedDaysAtOpen().has_value());
    // The settings card has no count and gives no text at all, unlike the sessions card, which
    // gives 0 before its first count.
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
    // The second read is now held at the gate, with the second request waiting behind it.
    ASSERT_TRUE(waitFor([&] { return reads.load() == 2; }));
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("12"));
    gate.unlock();
    // One read at construction, one for the first refresh and one for the request that came
    // meanwhile make 3. Both conditions are needed: reads reaches 3 before that read's result is
    // in.
    ASSERT_TRUE(waitFor([&] { return reads.load() == 3 && !counters.isCounting(); }));
    EXPECT_EQ(counters.text(DashboardCardType::sessions), QStringLiteral("13"));
    EXPECT_EQ(counters.closedDaysAtOpen(), 12);
}

// The limit starts at 5 and grows by 5 with each accepted loadMore: 5, then 10, the second call
// refused while that read runs, then 15. A fourth entry in asked, or a 20, would mean the refused
// call had got through.
TEST(RecentOperationsCubitTest, LoadMoreAsksForFiveMoreDaysOnceAtATime) {
    std::mutex gate;
    std::mutex seenLock;
    // Written by the reader on a worker and read here, hence seenLock; the reader lets go of it
    // before it waits at the gate.
    QList<int> asked;
    SessionActivityGroup day;
    // A day without activities still counts as a day in dayCount().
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
    // The limit moves when the days are asked for, not when they arrive.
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

// The home page's reads count as background work until they end, even when
// the page that started them is gone: whoever waits for the till to settle
// (a benchmark's next tap, a test) would otherwise find the readers still
// taken by them.
TEST(RecentOperationsCubitTest, ItsReadsAndTheDayCountArePendingWorkUntilTheyEndEvenOnceThePageHasGone) {
    // pending() counts work from the whole process, so what earlier tests left has to end first.
    ASSERT_TRUE(BackgroundWork::settle());
    std::mutex gate;
    std::atomic<int> reads{0};
    gate.lock();
    auto cubit = std::make_unique<RecentOperationsCubit>(
        RecentOperationsCubit::Dependencies{.readGroups = [&](int, const std::optional<QString>&) {
            ++reads;
            std::lock_guard hold(gate);
            return QList<SessionActivityGroup>{};
        }});
    // The operations list reads only once started, while the counters read as soon as they are
    // made.
    cubit->start();
    auto counters = std::make_unique<DashboardCounters>(DashboardCounters::Dependencies{.closedDayCount = [&] {
        ++reads;
        std::lock_guard hold(gate);
        return 3;
    }});
    ASSERT_TRUE(waitFor([&] { return reads.load() == 2; }));
    EXPECT_EQ(BackgroundWork::pending(), 2);
    // Destroying the two must neither wait for their reads nor drop them from the count; this
    // thread holds the gate, so a destructor that waited would never return.
    cubit.reset();
    counters.reset();
    EXPECT_FALSE(BackgroundWork::settle(50));
    gate.unlock();
    // This has to come before the end of the test: the reads use the gate and the counter, which
    // are locals here.
    EXPECT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(BackgroundWork::pending(), 0);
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
    // The entry that opened the day is left out of the header's count: of these two only the sale
    // is in it, hence 1 below.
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
    // Of the four, "theirs" belongs to another account and s1 is already listed, which leaves s3
    // and the login: the header's count goes from 1 to 3.
    const QList<ActivityLog> broadcast{
        entry("s3", "D", ActivityType::sale, 12, "sara.a"), entry("login", "D", ActivityType::login, 11, "sara.a"),
        entry("theirs", "D", ActivityType::sale, 10, "sara.b"), entry("s1", "D", ActivityType::sale, -30, "sara.a")};
    cubit.onActivities(broadcast);
    ASSERT_TRUE(waitFor([&] { return !cubit.isMerging(); }));
    EXPECT_EQ(reads.load(), 1);
    QStringList lines;
    for (const RecentOperationsRow& row : cubit.rows())
        lines << (row.kind == RecentOperationsRow::Kind::operation ? row.entry.id : QString::number(int(row.kind)));
    // Header, the login line, then the operations newest first, then "Load more".
    EXPECT_EQ(lines, (QStringList{"0", "1", "s3", "login", "s1", "5"}));
    EXPECT_EQ(cubit.rows().first().count, 3);
    const quint64 version = cubit.version();
    cubit.onActivities(broadcast);  // the same broadcast again changes nothing
    // Decided during the call itself: with nothing new, no merge is begun.
    EXPECT_FALSE(cubit.isMerging());
    EXPECT_EQ(cubit.rows().size(), 6);
    EXPECT_EQ(cubit.version(), version);

    // A day closes: the days are read again.
    Clock::advance(10'000);
    // The closing entry is of the listed day and account, yet its type alone sends the list back
    // to readGroups.
    cubit.onActivities({entry("close", "D", ActivityType::sessionClose, 30, "sara.a")});
    ASSERT_TRUE(waitFor([&] { return !cubit.isReading(); }));
    EXPECT_EQ(reads.load(), 2);
    // The fixed time is shared by the whole process and would reach the next tests.
    Clock::reset();
}

// A read started while the password is checked is taken over by the panel
// made for the same account, which puts in what was logged since before it
// shows any line; another account's panel, a day opened meanwhile, or a read
// begun long before, has the days read afresh.
TEST(RecentOperationsCubitTest, APanelTakesOverTheReadAheadForItsAccountAndCatchesUpWithTheLog) {
    const QDateTime base(QDate(2031, 3, 1), QTime(9, 0));
    Clock::setFixed(base);
    auto entry = [&](const QString& id, ActivityType type, qint64 secs) {
        ActivityLog log;
        log.id = id;
        log.sessionId = QStringLiteral("D");
        log.type = type;
        log.timestamp = base.addSecs(secs);
        log.description = id;
        log.userName = QStringLiteral("Sara");
        log.userId = QStringLiteral("sara.a");
        return log;
    };
    SessionActivityGroup open;
    open.isOpen = true;
    open.activities = {entry(QStringLiteral("ahead-open"), ActivityType::sessionOpen, -60),
                       entry(QStringLiteral("ahead-s1"), ActivityType::sale, -30)};
    std::atomic<int> reads{0};
    QList<ActivityLog> log = open.activities;  // newest first, as the log keeps it
    std::reverse(log.begin(), log.end());
    // recentEntries is what lets a panel catch up: the read ahead took its days earlier, and the
    // log has what came since.
    const RecentOperationsCubit::Dependencies sara{.readGroups =
                                                       [&](int, const std::optional<QString>&) {
                                                           ++reads;
                                                           return QList<SessionActivityGroup>{open};
                                                       },
                                                   .onlyAccount = QStringLiteral("sara.a"),
                                                   .recentEntries = [&] { return log; }};
    auto operations = [](const RecentOperationsCubit& cubit) {
        QStringList ids;
        for (const RecentOperationsRow& row : cubit.rows())
            if (row.kind == RecentOperationsRow::Kind::operation) ids << row.entry.id;
        return ids;
    };

    struct Case {
        const char* what;
        std::optional<QString> panelAccount;
        std::optional<ActivityType> loggedMeanwhile;
        // 1 when the panel took the read over, 2 when it read the days again itself.
        int reads;
        QStringList shown;
        qint64 typingMs = 1000;  // from the read's start to the panel
    };
    const QList<Case> cases{
        {"nothing logged meanwhile", QStringLiteral("sara.a"), std::nullopt, 1, {"ahead-s1"}},
        {"the login's entry", QStringLiteral("sara.a"), ActivityType::login, 1, {"logged-1", "ahead-s1"}},
        {"another account's panel", QStringLiteral("omar.b"), std::nullopt, 2, {"ahead-s1"}},
        {"a day opened meanwhile", QStringLiteral("sara.a"), ActivityType::sessionOpen, 2, {"ahead-s1"}},
        // Other tills' entries since then never reached this till's log.
        {"a read begun long before the panel", QStringLiteral("sara.a"), std::nullopt, 2, {"ahead-s1"}, 45'000},
    };
    // Numbers the logged entries across the cases. The log is not emptied in between, so logged-1
    // is still in it when the later cases expect ahead-s1 alone.
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A minute is longer than the 45 seconds at which the last case already has a read as too
        // old, so no case can take over a read from the one before.
        Clock::advance(60'000);
        reads = 0;
        RecentOperationsCubit::readAhead(sara);
        // The read ahead is finished before the panel exists, so what the panel gets is a kept
        // result and not a read under way.
        ASSERT_TRUE(waitFor([&] { return BackgroundWork::pending() == 0; }));
        Clock::advance(c.typingMs);
        if (c.loggedMeanwhile) {
            const QString id = QStringLiteral("logged-%1").arg(++logged);
            // The offset from base comes out as the current time, which places the entry after the
            // read ahead began.
            log.prepend(entry(id, *c.loggedMeanwhile, base.secsTo(Clock::now())));
        }
        RecentOperationsCubit::Dependencies panel = sara;
        panel.onlyAccount = c.panelAccount;
        RecentOperationsCubit cubit(panel);
        // What the panel has each time it stops loading: the spinner gives
        // way only to lines that have caught up.
        QList<QStringList> settled;
        // Connected before start(), so that a change signalled from within it is recorded too.
        QObject::connect(&cubit, &RecentOperationsCubit::changed, [&] {
            if (!cubit.isLoading()) settled << operations(cubit);
        });
        cubit.start();
        ASSERT_TRUE(waitFor([&] { return !cubit.isLoading() && BackgroundWork::pending() == 0; }));
        EXPECT_EQ(reads.load(), c.reads);
        // value(0) is the first list shown once loading stops, and it must equal the final one: a
        // list without logged-1 that was put right a moment later would fail here.
        EXPECT_EQ(settled.value(0), c.shown);
        EXPECT_EQ(operations(cubit), c.shown);
    }
    Clock::reset();
}

namespace {

// A list of lines written as "D:day:count" (a day's header), "L:day:count"
// (its logins), "o:id" (an operation), "n:day", "-:day" (a divider) and "M".
QList<RecentOperationsRow> lines(const QStringList& written) {
    using Kind = RecentOperationsRow::Kind;
    QList<RecentOperationsRow> rows;
    for (const QString& line : written) {
        const QStringList part = line.split(u':');
        const QString tag = part.first();
        RecentOperationsRow row;
        row.kind = tag == u"D"   ? Kind::dayHeader
                   : tag == u"L" ? Kind::logins
                   : tag == u"o" ? Kind::operation
                   : tag == u"n" ? Kind::noOperations
                   : tag == u"-" ? Kind::divider
                                 : Kind::loadMore;
        // An operation is known by its entry's id, the other lines by their day.
        if (row.kind == Kind::operation) row.entry.id = part.value(1);
        else row.dayId = part.value(1);
        row.count = part.value(2).toInt();
        rows << row;
    }
    return rows;
}

}  // namespace

// A line with the same key and another count is reported as changed, a new key between kept ones
// as inserted. Once a key has gone or the kept ones are out of order, reset is set and both lists
// stay empty.
TEST(RecentOperationsChangeTest, KeptLinesAreFoundByKeyAndALineGoneOrMovedTakesTheListWhole) {
    using Run = std::pair<qsizetype, qsizetype>;
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
        bool reset;
        QList<Run> inserted;
        QList<qsizetype> changed;
    };
    // Insert positions are those of the new list. In "two places at once" s2 goes in at 1, so the
    // three lines of d3 stand at 6 to 8; in the old list their place was 5.
    const Case cases[] = {
        {"a sale on top", {"D:d1:1", "o:s1", "M"}, {"D:d1:2", "o:s2", "o:s1", "M"}, false, {{1, 1}}, {0}},
        {"a first login", {"D:d1:1", "o:s1", "M"}, {"D:d1:2", "L:d1:1", "o:lg", "o:s1", "M"}, false, {{1, 2}}, {0}},
        {"another login",
         {"D:d1:2", "L:d1:1", "o:lg", "M"},
         {"D:d1:3", "L:d1:2", "o:lg2", "o:lg", "M"},
         false,
         {{2, 1}},
         {0, 1}},
        {"older days loaded",
         {"D:d1:1", "o:s1", "M"},
         {"D:d1:1", "o:s1", "-:d2", "D:d2:1", "o:t1", "M"},
         false,
         {{2, 3}},
         {}},
        {"two places at once",
         {"D:d1:1", "o:s1", "-:d2", "D:d2:1", "o:t1", "M"},
         {"D:d1:2", "o:s2", "o:s1", "-:d2", "D:d2:1", "o:t1", "-:d3", "D:d3:1", "o:u1", "M"},
         false,
         {{1, 1}, {6, 3}},
         {0}},
        {"a new day over the last",
         {"D:d1:1", "o:s1", "M"},
         {"D:d2:0", "n:d2", "-:d1", "D:d1:1", "o:s1", "M"},
         false,
         {{0, 3}},
         {}},
        {"nothing new", {"D:d1:1", "o:s1", "M"}, {"D:d1:1", "o:s1", "M"}, false, {}, {}},
        {"a line gone", {"D:d1:2", "o:s2", "o:s1", "M"}, {"D:d1:1", "o:s1", "M"}, true, {}, {}},
        {"lines swapped", {"D:d1:2", "o:a", "o:b", "M"}, {"D:d1:2", "o:b", "o:a", "M"}, true, {}, {}},
        {"nothing shown yet", {}, {"D:d1:1", "o:s1", "M"}, true, {}, {}},
    };
    for (const Case& c : cases) {
        const RecentOperationsChange change = RecentOperationsChange::between(lines(c.before), lines(c.after));
        EXPECT_EQ(change.reset, c.reset) << c.what;
        QList<Run> inserted;
        for (const auto& run : change.inserted) inserted << Run{run.at, run.count};
        EXPECT_EQ(inserted, c.inserted) << c.what;
        EXPECT_EQ(change.changed, c.changed) << c.what;
    }
}

namespace {

// The total gives each line a detail text, whose buffer the merge test below compares.
ActivityLog saleEntry(const QString& id, const QDateTime& at) {
    ActivityLog log;
    log.id = id;
    log.sessionId = QStringLiteral("D");
    log.type = ActivityType::sale;
    log.timestamp = at;
    log.description = id;
    log.userName = QStringLiteral("Sara");
    log.userId = QStringLiteral("sara.a");
    log.details = ActivityDetails{{QStringLiteral("total"), 12.5}};
    return log;
}

QStringList operationIds(const QList<RecentOperationsRow>& rows) {
    QStringList ids;
    for (const RecentOperationsRow& row : rows)
        if (row.kind == RecentOperationsRow::Kind::operation) ids << row.entry.id;
    return ids;
}

}  // namespace

// The first half lets a merge run to its end; the second asks for a read while a merge is still
// queued.
TEST(RecentOperationsCubitTest, ASaleIsMergedOnAWorkerKeepingTheShownLinesAndAReadDropsAMergeStillRunning) {
    const QDateTime base(QDate(2026, 12, 10), QTime(9, 0));
    Clock::setFixed(base);
    std::mutex logLock;
    QList<ActivityLog> logged{saleEntry(QStringLiteral("s1"), base.addSecs(-30)),
                              saleEntry(QStringLiteral("s2"), base.addSecs(-20))};
    std::atomic<int> reads{0};
    RecentOperationsCubit cubit({.readGroups = [&](int, const std::optional<QString>&) {
        ++reads;
        SessionActivityGroup open;
        open.isOpen = true;
        std::lock_guard hold(logLock);
        open.activities = logged;
        return QList<SessionActivityGroup>{open};
    }});
    cubit.reload(false);
    ASSERT_TRUE(waitFor([&] { return !cubit.isReading(); }));
    ASSERT_EQ(operationIds(cubit.rows()), (QStringList{"s2", "s1"}));
    // Copies share their strings' buffers with the cubit's rows, which is what makes the pointer
    // comparison below possible.
    const QList<RecentOperationsRow> before = cubit.rows();

    Clock::advance(1000);
    const ActivityLog s3 = saleEntry(QStringLiteral("s3"), Clock::now());
    {
        std::lock_guard hold(logLock);
        logged << s3;
    }
    // The merge raises the version by one and the read in the second half by one more; both checks
    // count from here.
    const quint64 version = cubit.version();
    cubit.onActivities({s3});
    EXPECT_TRUE(cubit.isMerging());
    EXPECT_EQ(cubit.rows().size(), before.size());  // the UI thread only hands it over
    ASSERT_TRUE(waitFor([&] { return !cubit.isMerging(); }));
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(cubit.version(), version + 1);
    EXPECT_EQ(operationIds(cubit.rows()), (QStringList{"s3", "s2", "s1"}));
    EXPECT_EQ(cubit.rows().first().count, 3);
    // The lines already shown are the same lines, not built again.
    for (qsizetype at = 1; at < before.size(); ++at)
        EXPECT_EQ(cubit.rows().at(at + 1).details.constData(), before.at(at).details.constData()) << at;
    EXPECT_FALSE(cubit.change().reset);
    ASSERT_EQ(cubit.change().inserted.size(), 1);
    EXPECT_EQ(cubit.change().inserted.first().at, 1);
    EXPECT_EQ(cubit.change().inserted.first().count, 1);
    EXPECT_EQ(cubit.change().changed, (QList<qsizetype>{0}));

    // A merge waiting for a worker when a read starts is dropped: the read
    // has the entry, and the lines never show the merge's list.
    QThreadPool& pool = readPool();
    // The pool is shared, so its size is kept here and put back once the read is in.
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    std::mutex gate;
    gate.lock();
    // With one thread, this task occupies the pool until the gate opens, so the merge queued next
    // cannot begin before the read is asked for.
    pool.start([&] { std::lock_guard hold(gate); });
    Clock::advance(1000);
    const ActivityLog s4 = saleEntry(QStringLiteral("s4"), Clock::now());
    {
        std::lock_guard hold(logLock);
        logged << s4;
    }
    // Collects the version at each change signal. A merge that got through would have added an
    // entry of its own; a single version + 2 means only the read was shown.
    QList<quint64> shown;
    QObject::connect(&cubit, &RecentOperationsCubit::changed, [&] { shown << cubit.version(); });
    cubit.onActivities({s4});
    EXPECT_TRUE(cubit.isMerging());
    cubit.reload(true);
    gate.unlock();
    ASSERT_TRUE(waitFor([&] { return !cubit.isMerging() && !cubit.isReading(); }));
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(reads.load(), 2);
    EXPECT_EQ(shown, (QList<quint64>{version + 2}));
    EXPECT_EQ(operationIds(cubit.rows()), (QStringList{"s4", "s3", "s2", "s1"}));
    // The read found only the new line against the shown ones.
    EXPECT_FALSE(cubit.change().reset);
    Clock::reset();
}

// A busy day's detail lines are worked out on several threads: every
// operation line still has its own, newest first, and the day lines none.
TEST(RecentOperationsRowsTest, EveryLineOfABusyDayHasItsOwnDetails) {
    const QDateTime base(QDate(2026, 12, 10), QTime(9, 0));
    SessionActivityGroup day;
    day.isOpen = true;
    day.userName = QStringLiteral("Sara");
    for (int i = 0; i < 2000; ++i) {
        ActivityLog log;
        log.id = QString::number(i);
        log.sessionId = QStringLiteral("D");
        log.timestamp = base.addSecs(i);
        // Entry 0 opens the day, the multiples of 7 from 7 to 1995 are logins, 285 of them, and
        // the rest are sales.
        log.type = i == 0 ? ActivityType::sessionOpen : i % 7 == 0 ? ActivityType::login : ActivityType::sale;
        log.description = log.id;
        log.userName = QStringLiteral("Sara");
        if (log.type == ActivityType::sale) log.details = ActivityDetails{{"total", i}};
        day.activities << log;
    }
    const QList<RecentOperationsRow> rows = RecentOperationsRow::build({day});
    using Kind = RecentOperationsRow::Kind;
    // 2002 lines: of the 2000 entries, the opening one is the one without an operation line.
    ASSERT_EQ(rows.size(), 1 + 1 + 1999 + 1);  // header, logins, operations, "Load more"
    EXPECT_EQ(rows.at(1).count, 285);
    for (qsizetype at = 2; at < rows.size() - 1; ++at) {
        const RecentOperationsRow& row = rows.at(at);
        ASSERT_EQ(row.kind, Kind::operation);
        // Entries went in oldest first and come out newest first: the first operation, at 2, is
        // entry 1999, and the last, at 2000, is entry 1.
        const int i = 2001 - static_cast<int>(at);
        ASSERT_EQ(row.entry.id, QString::number(i));
        // Only the sales were given a total, so a login's details are empty; entry 1999 reads
        // 1999.00, without a thousands separator.
        EXPECT_EQ(row.details, i % 7 == 0 ? QString() : QStringLiteral("الإجمالي: \u20C1 %1.00").arg(i)) << i;
    }
    EXPECT_TRUE(rows.first().details.isEmpty());
    EXPECT_TRUE(rows.last().details.isEmpty());
}
