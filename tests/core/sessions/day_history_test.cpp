/*
 * Checks how the day history lists, filters, titles and logs business days by calling its
 * functions directly on values built by hand, with no store behind them. Small builders make the
 * sessions and log entries, and ids() reduces a result to its ids, so one comparison covers both
 * which items came back and in what order. Ordering takes the current time as an argument, which
 * keeps it independent of the real clock. Two fixed viewers, a manager and a cashier, exercise the
 * rules on whose days a person may see.
 */
#include "features/sessions/domain/day_history.h"

#include <gtest/gtest.h>

using namespace DayHistory;

namespace {

QDateTime at(int month, int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, month, day), QTime(h, m, s)); }

// Open or closed follows from the close time alone: without one the day is open. A closed day that
// lacks its close time needs isOpen cleared by the caller.
Session day(const QString& id, const QDateTime& open, std::optional<QDateTime> close = std::nullopt) {
    Session s;
    s.id = id;
    s.openTime = open;
    s.closeTime = close;
    s.isOpen = !close.has_value();
    return s;
}

// The hours are the same for each day built here, so only the stored names can make the user
// filters tell days apart. Without closer arguments both closer fields stay empty.
Session dayBy(const QString& id, const QString& openerId, const QString& opener, const QString& closerId = {},
              const QString& closer = {}) {
    Session s = day(id, at(3, 1, 8, 0), at(3, 1, 20, 0));
    s.userId = openerId;
    s.userName = opener;
    s.closedByUserId = closerId;
    s.closedByUserName = closer;
    return s;
}

QStringList ids(const QList<Session>& days) {
    QStringList out;
    for (const auto& d : days) out << d.id;
    return out;
}

ActivityLog entry(const QString& id, ActivityType type, const QDateTime& when, const QString& description = {},
                  const QString& user = {}) {
    ActivityLog e;
    e.id = id;
    e.type = type;
    e.timestamp = when;
    e.description = description;
    e.userName = user;
    return e;
}

QStringList ids(const QList<ActivityLog>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.id;
    return out;
}

// Account name and display name differ in both viewers, so a rule that compares the wrong one of
// the two shows up in the results.
const Viewer kManager{UserType::manager, QStringLiteral("boss"), QStringLiteral("Huda")};
const Viewer kCashier{UserType::cashier, QStringLiteral("ali2"), QStringLiteral("Ali")};

}  // namespace

// The closed rows go in unsorted. With now at 10 March 12:00, noclose sorts as closed at that
// moment, ahead of new (5 March) and old (1 March).
TEST(DayHistoryList, OpenDayFirstThenNewestCloseWithAMissingCloseCountingAsNow) {
    const QDateTime now = at(3, 10, 12, 0);
    Session unclosed = day(QStringLiteral("noclose"), at(3, 1, 8, 0));
    unclosed.isOpen = false;  // a closed row whose close time was never written
    const QList<Session> closed{day(QStringLiteral("old"), at(3, 1, 8, 0), at(3, 1, 20, 0)), unclosed,
                                day(QStringLiteral("new"), at(3, 5, 8, 0), at(3, 5, 20, 0))};

    // The open day has no close time either, so by time alone it would tie with noclose; being
    // open is what must put it first.
    EXPECT_EQ(ids(orderDays(day(QStringLiteral("open"), at(3, 10, 8, 0)), closed, now)),
              (QStringList{"open", "noclose", "new", "old"}));
    // A cached day that is no longer open is not listed twice, nor first.
    Session stale = day(QStringLiteral("stale"), at(3, 10, 8, 0));
    stale.isOpen = false;
    EXPECT_EQ(ids(orderDays(stale, closed, now)), (QStringList{"noclose", "new", "old"}));
    EXPECT_EQ(ids(orderDays(std::nullopt, {}, now)), QStringList{});
}

// A day names its opener as it was stored: the display name in both columns
// (older days opened by a product, user or settings change: the account
// name). Its closer carries the account name, which decides where stored.
TEST(DayHistoryFilters, UserRuleMatchesTheOpenerAndCloserAsStored) {
    // For the cashier (account ali2, name Ali) a stored opener id matches as either the account or
    // the name, and the name beside it counts only when the id is empty. So namesakeAccount, with
    // id ali1 and name Ali, is out, while oldOpen, with no id, is in.
    const QList<Session> days{
        dayBy(QStringLiteral("mine"), QStringLiteral("Ali"), QStringLiteral("Ali")),
        dayBy(QStringLiteral("byAccount"), QStringLiteral("ali2"), QStringLiteral("ali2")),
        dayBy(QStringLiteral("otherAccount"), QStringLiteral("ali1"), QStringLiteral("ali1")),
        // The stored opener decides, not a display name beside it.
        dayBy(QStringLiteral("namesakeAccount"), QStringLiteral("ali1"), QStringLiteral("Ali")),
        dayBy(QStringLiteral("oldOpen"), QString(), QStringLiteral("Ali")),
        dayBy(QStringLiteral("closedByMe"), QStringLiteral("Huda"), QStringLiteral("Huda"), QStringLiteral("ali2"),
              QStringLiteral("Ali")),
        // A namesake closed it: the account name tells them apart.
        dayBy(QStringLiteral("closedByNamesake"), QStringLiteral("Huda"), QStringLiteral("Huda"),
              QStringLiteral("ali1"), QStringLiteral("Ali")),
        dayBy(QStringLiteral("oldClose"), QStringLiteral("Huda"), QStringLiteral("Huda"), QString(),
              QStringLiteral("Ali")),
        dayBy(QStringLiteral("huda"), QStringLiteral("Huda"), QStringLiteral("Huda")),
    };
    // Whatever the filter says, a cashier is held to their own days.
    for (const QString& filter : {kAllUsers, kMySessions, QStringLiteral("Huda")})
        EXPECT_EQ(ids(filterDays(days, kCashier, filter, std::nullopt)),
                  (QStringList{"mine", "byAccount", "oldOpen", "closedByMe", "oldClose"}))
            << filter.toStdString();
    // Nobody signed in is held to the same rule, and owns nothing by an empty name.
    EXPECT_EQ(ids(filterDays(days, Viewer{}, kAllUsers, std::nullopt)), QStringList{});

    EXPECT_EQ(ids(filterDays(days, kManager, kAllUsers, std::nullopt)).size(), days.size());
    // The manager is matched here by display name: all four days store Huda as opener in both
    // columns, and none holds the account boss. Three of them were closed under Ali and still
    // count through their opener.
    EXPECT_EQ(ids(filterDays(days, kManager, kMySessions, std::nullopt)),
              (QStringList{"closedByMe", "closedByNamesake", "oldClose", "huda"}));
    // A chip is a display name and keeps days opened or closed under it.
    EXPECT_EQ(ids(filterDays(days, kManager, QStringLiteral("Ali"), std::nullopt)),
              (QStringList{"mine", "namesakeAccount", "oldOpen", "closedByMe", "closedByNamesake", "oldClose"}));
    // Chips match names exactly, case included: Ali and ali2 are stored, ali is not.
    EXPECT_EQ(ids(filterDays(days, kManager, QStringLiteral("ali"), std::nullopt)), QStringList{});
}

// The upper bound is the midnight after the end date, itself included: with an end of 3 March, 4
// March 00:00:00 passes and one second later does not.
TEST(DayHistoryFilters, DateRangeIncludesTheWholeEndDayAndTheNextMidnight) {
    const DateRange range{QDate(2026, 3, 1), QDate(2026, 3, 3)};
    const struct {
        QDateTime open;
        bool passes;
    } cases[] = {
        {at(2, 28, 23, 59), false}, {at(3, 1, 0, 0), true},     {at(3, 3, 23, 59), true},
        {at(3, 4, 0, 0, 0), true},  {at(3, 4, 0, 0, 1), false},
    };
    for (const auto& c : cases) {
        // The close time stays at 1 March 20:00, inside the range, so the cases that fail show
        // that the opening time decides.
        Session d = dayBy(QStringLiteral("d"), QStringLiteral("boss"), QStringLiteral("Huda"));
        d.openTime = c.open;
        EXPECT_EQ(passesFilters(d, kManager, kAllUsers, range), c.passes) << c.open.toString().toStdString();
    }
}

// Day 3 repeats Sara and adds no chip, and day 4 has an empty opener name, which must not become a
// blank chip. Alphabetical order would put Ali first.
TEST(DayHistoryFilters, ChipsAreDistinctOpenerNamesInOrderOfFirstAppearance) {
    const QList<Session> days{
        dayBy(QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("Sara")),
        dayBy(QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("Ali"), QStringLiteral("o"),
              QStringLiteral("Omar")),
        dayBy(QStringLiteral("3"), QStringLiteral("b"), QStringLiteral("Sara")),
        dayBy(QStringLiteral("4"), QString(), QString()),
    };
    // Omar only closed a day: no chip of his own.
    EXPECT_EQ(userChips(days), (QStringList{"Sara", "Ali"}));
}

// Durations are cut to whole minutes, not rounded: 3599 seconds give 59m and 7530 give 2h 5m. From
// one hour on both parts are shown, even a zero, and hours run on past 24 instead of turning into
// days.
TEST(DayHistoryText, DurationsAndTitlesInBothLanguages) {
    const QDateTime open = at(3, 1, 8, 0);
    const struct {
        qint64 seconds;
        const char* en;
        const char* ar;
    } cases[] = {
        {45 * 60, "45m", "45د"},
        {59 * 60 + 59, "59m", "59د"},
        {3600, "1h 0m", "1س 0د"},
        {2 * 3600 + 5 * 60 + 30, "2h 5m", "2س 5د"},
        {25 * 3600 + 3 * 60, "25h 3m", "25س 3د"},
    };
    for (const auto& c : cases) {
        const Session d = day(QStringLiteral("1"), open, open.addSecs(c.seconds));
        EXPECT_EQ(formatDuration(d, false), QString::fromUtf8(c.en));
        EXPECT_EQ(formatDuration(d, true), QString::fromUtf8(c.ar));
    }
    EXPECT_EQ(formatDuration(day(QStringLiteral("1"), open), false), QStringLiteral("Active now"));
    EXPECT_EQ(formatDuration(day(QStringLiteral("1"), open), true), QStringLiteral("نشط الآن"));

    // Without a shift name the title takes the leading characters of the id, 8 by default:
    // 1772352000000 gives 17723520, and 177235200000 when 12 are asked for. A shift name replaces
    // the number altogether.
    Session d = day(QStringLiteral("1772352000000"), open);
    EXPECT_EQ(dayTitle(d, false), QStringLiteral("Day #17723520"));
    EXPECT_EQ(dayTitle(d, true, 12), QStringLiteral("يوم #177235200000"));
    d.shiftName = QStringLiteral("Morning");
    EXPECT_EQ(dayTitle(d, false), QStringLiteral("Morning"));
}

// By time alone the order would be close, sale1, sale2, open. The kind of entry outranks its time
// for the opening and the closing; only the entries between them are sorted by time.
TEST(DayHistoryLog, OpeningFirstClosingLastTheRestOldestFirst) {
    const QList<ActivityLog> stored{
        entry(QStringLiteral("close"), ActivityType::sessionClose, at(3, 1, 9, 0)),
        entry(QStringLiteral("sale2"), ActivityType::sale, at(3, 1, 11, 0)),
        entry(QStringLiteral("open"), ActivityType::sessionOpen, at(3, 1, 12, 0)),  // stamped after the sales
        entry(QStringLiteral("sale1"), ActivityType::sale, at(3, 1, 10, 0)),
    };
    EXPECT_EQ(ids(orderActivities(stored)), (QStringList{"open", "sale1", "sale2", "close"}));
}

TEST(DayHistoryLog, SearchIgnoresCaseOverDescriptionAndUserAndCombinesWithTheKind) {
    const QList<ActivityLog> log{
        entry(QStringLiteral("s1"), ActivityType::sale, at(3, 1, 10, 0), QStringLiteral("Sale INV-7"),
              QStringLiteral("Sara")),
        entry(QStringLiteral("r1"), ActivityType::refund, at(3, 1, 11, 0), QStringLiteral("Refund INV-7"),
              QStringLiteral("Omar")),
        entry(QStringLiteral("s2"), ActivityType::sale, at(3, 1, 12, 0), QStringLiteral("Sale INV-8"),
              QStringLiteral("OMAR")),
    };
    EXPECT_EQ(ids(filterActivities(log, QStringLiteral("inv-7"), std::nullopt)), (QStringList{"s1", "r1"}));
    EXPECT_EQ(ids(filterActivities(log, QStringLiteral("omar"), std::nullopt)), (QStringList{"r1", "s2"}));
    // An empty query leaves the text unfiltered, so the kind alone narrows the log.
    EXPECT_EQ(ids(filterActivities(log, QString(), ActivityType::sale)), (QStringList{"s1", "s2"}));
    // Both conditions must hold: Sara's one entry is a sale, so asking for her refunds finds
    // nothing.
    EXPECT_EQ(ids(filterActivities(log, QStringLiteral("sara"), ActivityType::refund)), QStringList{});
    EXPECT_EQ(ids(filterActivities(log, QString(), std::nullopt)).size(), 3);
}
