/*
 * Drives the state behind the day history screen through loads, selections, filters and deletions
 * against a store held in memory. Reads run on worker threads and their results arrive through the
 * event loop, so the tests start an action, wait until settled() holds and then check the state.
 * FakeStore supplies the callbacks, and its semaphores hold a chosen read back so that a test can
 * fix the order in which results land. Those callbacks point into the store, so the store and its
 * semaphores must outlive the cubit, which is why the order of declaration in each test matters.
 */
#include "features/sessions/state/session_history_cubit.h"

#include "support/event_wait.h"

#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QDateTime at(int day, int h) { return QDateTime(QDate(2026, 3, day), QTime(h, 0)); }

// An open day is made from this one by clearing closeTime and setting isOpen together.
Session closedDay(const QString& id, int day, const QString& opener) {
    Session s;
    s.id = id;
    s.openTime = at(day, 8);
    s.closeTime = at(day, 20);
    s.userId = opener.toLower();
    s.userName = opener;
    return s;
}

// The id joins session and hour, so d1 at 10 becomes d110, and entries of one session need
// different hours to keep their ids apart. The date is 1 March whatever the session's own day.
ActivityLog entry(const QString& sessionId, ActivityType type, int hour, const QString& description) {
    ActivityLog e;
    e.id = sessionId + QString::number(hour);
    e.sessionId = sessionId;
    e.type = type;
    e.timestamp = at(1, hour);
    e.description = description;
    return e;
}

// A store in memory: two closed days and, unless told otherwise, an open one.
struct FakeStore {
    // The plain fields have no lock although worker threads may read them, so change them before a
    // load or once the cubit has settled.
    std::optional<Session> current;
    QList<Session> closed{closedDay(QStringLiteral("d1"), 1, QStringLiteral("Sara")),
                          closedDay(QStringLiteral("d2"), 2, QStringLiteral("Omar"))};
    // Raised on worker threads while a test polls it, hence atomic.
    std::atomic<int> logReads = 0;
    // A semaphore starts without permits, so a read blocks until the test releases one. Each
    // release lets one read through, and it may come before the read does.
    QSemaphore* slowLog = nullptr;   // when set, the log of "d1" waits on it
    QSemaphore* slowDays = nullptr;  // when set, the read of the closed days waits on it
    DayHistory::Viewer viewer{UserType::manager, QStringLiteral("boss"), QStringLiteral("Huda")};
    bool failDelete = false;
    bool failReads = false;
    QList<QString> deleted;

    // The callbacks look at the store when they run, not when deps() is called, so a test can
    // change the viewer, the failures or the days under a cubit that already exists.
    SessionHistoryCubit::Dependencies deps() {
        return {
            .currentDay = [this] { return current; },
            .closedDays = [this]() -> Result<QList<Session>> {
                if (slowDays) slowDays->acquire();
                if (failReads) return fail(Failure(QStringLiteral("disk I/O error")));
                return closed;
            },
            .activities =
                [this](const QString& id) {
                    // Counted before the wait, so a test can see that a read has begun while it is
                    // still held.
                    ++logReads;
                    if (slowLog && id == QStringLiteral("d1")) slowLog->acquire();
                    // The opening entry comes second and carries the later hour, so it heads the
                    // state's log only if the cubit has ordered it.
                    return QList<ActivityLog>{entry(id, ActivityType::sale, 10, QStringLiteral("Sale ") + id),
                                              entry(id, ActivityType::sessionOpen, 12, QStringLiteral("open"))};
                },
            .report = [this](const QString& id) -> Result<std::optional<DailyReport>> {
                // Gives the three outcomes the cubit has to keep apart: a failed read, a read that
                // succeeds without a report (d1), and a report.
                if (failReads) return fail(Failure(QStringLiteral("disk I/O error")));
                if (id == QStringLiteral("d1")) return std::optional<DailyReport>{};  // a day without sales
                DailyReport r;
                r.grossSales = 100;
                return r;
            },
            .deleteDay = [this](const Session& s, Permissions::Role role) -> Result<void> {
                // The role is checked here as well, apart from the cubit's own check, and a
                // refusal leaves both lists as they were.
                if (failDelete || !Permissions::canDeleteDay(role)) return fail(Failure(QStringLiteral("locked")));
                deleted << s.id;
                closed.removeIf([&](const Session& d) { return d.id == s.id; });
                return {};
            },
            .viewer = [this] { return viewer; },
            .now = [] { return at(10, 12); },
        };
    }
};

QStringList ids(const QList<Session>& days) {
    QStringList out;
    for (const auto& d : days) out << d.id;
    return out;
}

// A new cubit starts with isLoading set, so this cannot hold before the first load has landed. A
// failed or empty report counts as settled. Only the state is consulted, so a read for a day no
// longer selected may still be running when this returns true.
bool settled(const SessionHistoryCubit& c) {
    const auto& s = c.state();
    return !s.isLoading && !s.isLoadingActivities && s.report != SessionHistoryState::Report::loading;
}

}  // namespace

TEST(SessionHistoryCubit, FirstLoadSelectsTheFirstListedDayWithItsOrderedLogAndReadsAReportOnlyOnceClosed) {
    FakeStore store;
    Session open = closedDay(QStringLiteral("now"), 10, QStringLiteral("Huda"));
    open.closeTime.reset();
    open.isOpen = true;
    store.current = open;
    SessionHistoryCubit cubit(store.deps());
    EXPECT_TRUE(cubit.state().isLoading);
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));

    EXPECT_EQ(ids(cubit.state().filteredSessions), (QStringList{"now", "d2", "d1"}));
    ASSERT_TRUE(cubit.state().selectedSession);
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("now"));
    ASSERT_EQ(cubit.state().activities.size(), 2);
    EXPECT_EQ(cubit.state().activities.first().type, ActivityType::sessionOpen);
    // The open day has no report to show yet, so none is read.
    EXPECT_EQ(cubit.state().report, SessionHistoryState::Report::none);
    EXPECT_FALSE(cubit.state().dailyReport);

    // This is d1, whose report read succeeds with nothing in it. That must show as empty, distinct
    // from a failure and from none, the value for a day whose report was not read.
    cubit.selectSession(store.closed.first());
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().report, SessionHistoryState::Report::empty);
}

// A read that fails ends the wait and leaves what was shown; the report's
// failure is the tab's to show, with its reason.
TEST(SessionHistoryCubit, AFailedReadKeepsWhatWasShownAndSaysWhy) {
    FakeStore store;
    SessionHistoryCubit cubit(store.deps());
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    const QString selected = cubit.state().selectedSession->id;

    // Days and reports fail from here on while logs still read well, so selecting d2 below fails
    // in its report only.
    store.failReads = true;
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().loadError, QStringLiteral("disk I/O error"));
    EXPECT_EQ(ids(cubit.state().filteredSessions), (QStringList{"d2", "d1"}));
    EXPECT_EQ(cubit.state().selectedSession->id, selected);

    cubit.selectSession(store.closed.at(1));
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().report, SessionHistoryState::Report::failed);
    EXPECT_EQ(cubit.state().reportError, QStringLiteral("disk I/O error"));
    // There are two levels here: the outer optional is filled when the callback runs, and the
    // value inside it tells whether the read succeeded.
    std::optional<SessionHistoryCubit::ReportRead> printed;
    cubit.readReport(QStringLiteral("d2"), [&](const SessionHistoryCubit::ReportRead& read) { printed = read; });
    EXPECT_FALSE(printed.has_value()) << "read on a worker, handed back later";
    ASSERT_TRUE(waitFor([&] { return printed.has_value(); }));
    EXPECT_FALSE(printed->has_value());

    // A load that succeeds must clear the error left by the one before.
    store.failReads = false;
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_TRUE(cubit.state().loadError.isEmpty());
}

TEST(SessionHistoryCubit, FilterKeepsOrClearsTheSelectionAndKeepsTheLogOfAKeptDay) {
    FakeStore store;
    SessionHistoryCubit cubit(store.deps());
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    ASSERT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));
    // SALE matches "Sale d2" regardless of case and not the opening entry, so one of the two
    // entries remains.
    cubit.setSearchQuery(QStringLiteral("SALE"));
    ASSERT_EQ(cubit.state().filteredActivities.size(), 1);
    const int reads = store.logReads;

    // Omar opened d2, so it stays selected, and its log must be neither read again nor lose the
    // search already applied.
    cubit.setUserFilter(QStringLiteral("Omar"));
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));
    EXPECT_EQ(store.logReads, reads);
    EXPECT_EQ(cubit.state().filteredActivities.size(), 1);

    // This filter hides d2. The selection is cleared, not moved to d1, the one day left, and that
    // holds at once, without waiting for a read.
    cubit.setUserFilter(QStringLiteral("Sara"));
    EXPECT_FALSE(cubit.state().selectedSession);
    EXPECT_EQ(ids(cubit.state().filteredSessions), QStringList{"d1"});
    // A chip nobody matches stays chosen, with an empty list.
    cubit.setUserFilter(QStringLiteral("Nobody"));
    EXPECT_EQ(cubit.state().userFilter, QStringLiteral("Nobody"));
    EXPECT_TRUE(cubit.state().filteredSessions.isEmpty());
    // The search and kind survive a new selection and apply to its log at once.
    cubit.setUserFilter(DayHistory::kAllUsers);
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().searchQuery, QStringLiteral("SALE"));
    EXPECT_EQ(cubit.state().filteredActivities.size(), 1);
}

TEST(SessionHistoryCubit, ALateLogOfAnEarlierSelectionNeverReplacesTheCurrentOne) {
    FakeStore store;
    QSemaphore gate;
    store.slowLog = &gate;
    SessionHistoryCubit cubit(store.deps());
    // This load selects d2, the newest day, so it passes without touching the gate.
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));

    cubit.selectSession(store.closed.at(0));  // d1: its log read waits
    cubit.selectSession(store.closed.at(1));  // d2
    // Settles while d1's read is still blocked, so the log of d2 must not have to queue behind it.
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    // Only now can d1's log arrive. The pause lets the worker finish and processEvents() delivers
    // what it posted; without them the checks could pass before the late result had a chance to
    // land.
    gate.release();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));
    EXPECT_EQ(cubit.state().activities.last().sessionId, QStringLiteral("d2"));
}

// Closed while a day's log is still read: the history waits for the read,
// which uses the store, and its log lands nowhere.
TEST(SessionHistoryCubit, ALogStillReadWhenTheHistoryClosesLandsNowhere) {
    QSemaphore gate;
    // Store and cubit are held by pointer so that the test picks the moment each one goes: the
    // cubit first, then the store that its read uses.
    auto store = std::make_unique<FakeStore>();
    store->slowLog = &gate;
    auto cubit = std::make_unique<SessionHistoryCubit>(store->deps());
    int changes = 0;
    QObject::connect(cubit.get(), &SessionHistoryCubit::stateChanged, [&changes] { ++changes; });
    cubit->loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(*cubit); }));
    cubit->selectSession(store->closed.at(0));  // d1: its log read waits
    ASSERT_TRUE(cubit->state().isLoadingActivities);
    // Destroying the cubit blocks this thread until the read ends, and the read waits on the gate.
    // The release therefore has to come from another thread; placed after the reset it would never
    // be reached.
    std::thread storeFree([&gate] {
        QThread::msleep(30);
        gate.release();
    });
    cubit.reset();
    // The read has ended: the store it used can go.
    store.reset();
    storeFree.join();
    // Whatever the finished read may have posted is given its chance to be delivered below, and
    // the count must not move.
    const int seen = changes;
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, seen);
}

// The days are filtered with their read; a filter chosen while they are read
// still holds when they land.
TEST(SessionHistoryCubit, AFilterChosenWhileTheDaysAreReadHoldsWhenTheyLand) {
    FakeStore store;
    QSemaphore gate;
    store.slowDays = &gate;
    SessionHistoryCubit cubit(store.deps());
    cubit.loadSessions();
    // The gate has no permit yet, so the read cannot end until both filters are chosen.
    cubit.setUserFilter(QStringLiteral("Omar"));
    cubit.setDateRange(DayHistory::DateRange{QDate(2026, 3, 1), QDate(2026, 3, 9)});
    gate.release();
    ASSERT_TRUE(waitFor([&] { return settled(cubit) && !cubit.state().sessions.isEmpty(); }));
    EXPECT_EQ(ids(cubit.state().sessions), (QStringList{"d2", "d1"}));
    // Both days lie within the range, so it is the opener's name that drops d1. The full list
    // above still holds both.
    EXPECT_EQ(ids(cubit.state().filteredSessions), QStringList{"d2"});
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));

    // Unchanged filters take the days as filtered on the read.
    cubit.setUserFilter(DayHistory::kAllUsers);
    // Released ahead of the load this time: the semaphore keeps the permit and the read takes it
    // without waiting. The date range is still set, and both days pass it.
    gate.release();
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(ids(cubit.state().filteredSessions), (QStringList{"d2", "d1"}));
}

// The open day shown first has its log read beside the closed days, once,
// whether that read ends before the days land or after.
TEST(SessionHistoryCubit, TheOpenDaysLogIsReadBesideTheClosedDaysAndNotAgain) {
    for (const bool logLandsFirst : {true, false}) {
        SCOPED_TRACE(logLandsFirst ? "log first" : "days first");
        FakeStore store;
        // With one semaphore for each read, and the open day given the id whose log waits, the two
        // reads can be let go in either order.
        QSemaphore days, log;
        store.slowDays = &days;
        store.slowLog = &log;
        Session open = closedDay(QStringLiteral("d1"), 10, QStringLiteral("Huda"));  // the log that waits
        open.closeTime.reset();
        open.isOpen = true;
        store.current = open;
        store.closed = {closedDay(QStringLiteral("d2"), 2, QStringLiteral("Omar"))};
        SessionHistoryCubit cubit(store.deps());
        cubit.loadSessions();
        // The count rises while the closed days are still held back, which shows that the log read
        // does not wait for them.
        ASSERT_TRUE(waitFor([&] { return store.logReads == 1; }));
        EXPECT_TRUE(cubit.state().isLoading);
        if (logLandsFirst) {
            log.release();
            QThread::msleep(30);
            QCoreApplication::processEvents();
            EXPECT_TRUE(cubit.state().activities.isEmpty());  // kept until the day is shown
            days.release();
        } else {
            // The day appears as soon as the days land, with its log still marked as loading.
            days.release();
            ASSERT_TRUE(waitFor([&] { return !cubit.state().isLoading; }));
            EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d1"));
            EXPECT_TRUE(cubit.state().isLoadingActivities);
            log.release();
        }
        ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
        EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d1"));
        ASSERT_EQ(cubit.state().activities.size(), 2);
        EXPECT_EQ(cubit.state().activities.last().sessionId, QStringLiteral("d1"));
        // In both orders, showing the day has to take up the read already begun instead of
        // starting a second one.
        EXPECT_EQ(store.logReads, 1);
    }
}

// Filtered out when the days land, the open day's log read early never
// takes the place of the day shown, even when it ends after that day's.
TEST(SessionHistoryCubit, AnOpenDaysLogReadEarlyIsDroppedWhenAnotherDayIsShown) {
    FakeStore store;
    QSemaphore log;
    store.slowLog = &log;
    Session open = closedDay(QStringLiteral("d1"), 10, QStringLiteral("Huda"));
    open.closeTime.reset();
    open.isOpen = true;
    store.current = open;
    store.closed = {closedDay(QStringLiteral("d2"), 2, QStringLiteral("Omar"))};
    SessionHistoryCubit cubit(store.deps());
    // The range lets days through up to the midnight that ends 9 March. The open day began on 10
    // March at 08:00, so it is filtered out and d2 is shown.
    cubit.setDateRange(DayHistory::DateRange{QDate(2026, 3, 1), QDate(2026, 3, 9)});
    cubit.loadSessions();
    // Settles with d1's log still held: a read for a day that is not shown does not count as
    // loading.
    ASSERT_TRUE(waitFor([&] { return settled(cubit) && cubit.state().selectedSession; }));
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));
    log.release();
    QThread::msleep(30);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    // One read for the open day, begun early, and one for d2.
    EXPECT_EQ(store.logReads, 2);
    ASSERT_FALSE(cubit.state().activities.isEmpty());
    EXPECT_EQ(cubit.state().activities.last().sessionId, QStringLiteral("d2"));
}

TEST(SessionHistoryCubit, DeletionRulesAndWhatADeletionLeaves) {
    FakeStore store;
    SessionHistoryCubit cubit(store.deps());
    cubit.loadSessions();
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    // The close time stays set on this copy, so the refusal below rests on isOpen.
    Session open = store.closed.first();
    open.isOpen = true;

    EXPECT_EQ(cubit.checkDelete(store.closed.first()), SessionHistoryCubit::DeleteCheck::allowed);
    EXPECT_EQ(cubit.checkDelete(open), SessionHistoryCubit::DeleteCheck::dayOpen);
    // The viewer is asked for again at each check, so the new role counts without a reload.
    store.viewer.role = UserType::cashier;
    EXPECT_EQ(cubit.checkDelete(store.closed.first()), SessionHistoryCubit::DeleteCheck::notManager);
    // Past the screen's check, the operation itself still refuses a cashier.
    EXPECT_FALSE(cubit.deleteSession(store.closed.at(1)).has_value());
    EXPECT_TRUE(store.deleted.isEmpty());
    store.viewer.role = UserType::manager;

    // A deletion that fails must leave the selected day selected.
    store.failDelete = true;
    EXPECT_FALSE(cubit.deleteSession(store.closed.at(1)).has_value());
    EXPECT_EQ(cubit.state().selectedSession->id, QStringLiteral("d2"));
    store.failDelete = false;

    // The day deleted is the selected one, so the selection ends up empty; d1 stays in the list
    // but is not picked in its place.
    ASSERT_TRUE(cubit.deleteSession(store.closed.at(1)).has_value());
    ASSERT_TRUE(waitFor([&] { return settled(cubit); }));
    EXPECT_EQ(ids(cubit.state().filteredSessions), QStringList{"d1"});
    EXPECT_FALSE(cubit.state().selectedSession);
}
