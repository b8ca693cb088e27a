/*
 * Checks the activity log from a single record up to the grouped view of whole days. The record
 * and format tests work on values alone; the others run the ActivityLogger singleton on a test
 * database with a fixed clock. An entry written through logActivity() reaches the table, the
 * in-memory recent list and the activityStream signal, whereas rows written straight into the
 * table are seen once something reads them. The singleton outlives each test, so its list has to
 * be reloaded from the new store before a test starts. When stored rows cannot be read, the reads
 * checked here give an empty result and no announcement.
 */
#include "core/services/activity_logger.h"

#include "support/test_persistence.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// The instant at which the clock is fixed. Tests place entries relative to it, so orders and
// expected times do not depend on when they run.
const QDateTime kBase(QDate(2026, 3, 1), QTime(8, 0));

// Turns the columns a record would write into a row as a query would return it, so both directions
// of the conversion can be tested without a database.
SqlRow rowOf(const SqlValues& values) {
    SqlRow row;
    for (const auto& [column, value] : values) row.append(column, value);
    return row;
}

class ActivityLoggerTest : public PersistenceTest {
protected:
    void SetUp() override {
        // Has to come first: the reload below reads the store that the base class prepares.
        PersistenceTest::SetUp();
        Clock::setFixed(kBase);
        logger().loadRecentActivities();  // the singleton starts each test from this empty store
    }

    static ActivityLogger& logger() { return ActivityLogger::instance(); }

    // Writes an entry straight into the table, as an earlier run would have.
    void storeEntry(const QString& id, const QString& sessionId, ActivityType type, const QDateTime& at,
                    const QString& user = QStringLiteral("Huda"), const QString& account = {}) {
        // The id doubles as the description, and no details are written. The logger is bypassed,
        // so its recent list does not contain the entry and no signal is sent.
        store().insert(QStringLiteral("activity_logs"),
                       ActivityLog{id, sessionId, at, type, id, user, std::nullopt, account}.toMap());
    }

    // The user goes into user_id while user_name is always 'x'. A group that shows "Mona"
    // therefore took the name from user_id, not from user_name.
    void storeDay(const QString& id, const QDateTime& openTime, bool open, const QString& userId) {
        db().execute(QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                                    "VALUES (?, ?, ?, 'x', ?)"),
                     {id, isoTimestamp(openTime), userId, open ? 1 : 0});
    }

    QStringList ids(const QList<ActivityLog>& entries) const {
        QStringList out;
        for (const auto& entry : entries) out << entry.id;
        return out;
    }
};

}  // namespace

TEST(ActivityLogRecord, EveryKindIsStoredByItsNameAndUnknownNamesReadAsSale) {
    // Relies on the enum values running from 0 without gaps up to kActivityTypeCount. A name the
    // reader did not know would come back as sale, so the comparison fails for any kind but sale
    // itself.
    for (int i = 0; i < kActivityTypeCount; ++i) {
        const auto type = static_cast<ActivityType>(i);
        EXPECT_EQ(activityTypeFromName(activityTypeName(type)), type) << i;
    }
    EXPECT_EQ(activityTypeName(ActivityType::sessionOpen), QStringLiteral("sessionOpen"));
    EXPECT_EQ(activityTypeName(ActivityType::other), QStringLiteral("other"));
    // A name that is not known, or an empty one, does not fail the read; the entry turns up as a
    // sale.
    EXPECT_EQ(activityTypeFromName(QStringLiteral("shiftOpen")), ActivityType::sale);
    EXPECT_EQ(activityTypeFromName(QString()), ActivityType::sale);
}

TEST(ActivityLogRecord, RowRoundTripKeepsDetailOrderRealsAndNulls) {
    ActivityLog entry;
    entry.id = QStringLiteral("6f1c2a0e-8d4b-4f3a-9c1e-2b7d5e9a0c11");
    entry.sessionId = QStringLiteral("1772341200000");
    // The 123 ms are there to show that milliseconds survive the way into the text and back.
    entry.timestamp = kBase.addMSecs(123);
    entry.type = ActivityType::productUpdate;
    // Quotes, a line break and Arabic letters must all come back unchanged.
    entry.description = QStringLiteral("تعديل \"منتج\"\n");
    entry.userName = QStringLiteral("Huda");
    // The keys are deliberately out of alphabetical order, so a container that sorts them would be
    // noticed. The values cover a real without a fraction, an integer, a null, a nested list and a
    // flag.
    entry.details = ActivityDetails{{QStringLiteral("zeta"), 15.0},
                                    {QStringLiteral("alpha"), 3},
                                    {QStringLiteral("none"), QVariant::fromValue(nullptr)},
                                    {QStringLiteral("items"), QVariantList{QStringLiteral("A"), 2.5}},
                                    {QStringLiteral("flag"), true}};

    entry.userId = QStringLiteral("huda.k");

    const SqlValues columns = entry.toMap();
    ASSERT_EQ(columns.size(), 8);
    const SqlRow row = rowOf(columns);
    EXPECT_EQ(row.value(QStringLiteral("type")).toString(), QStringLiteral("productUpdate"));
    EXPECT_EQ(row.value(QStringLiteral("timestamp")).toString(), QStringLiteral("2026-03-01T08:00:00.123"));
    // 15.0 keeps its decimal while 3 has none; that is the sole trace in the text of which was a
    // real and which an integer.
    EXPECT_EQ(row.value(QStringLiteral("details")).toString(),
              QStringLiteral(R"({"zeta":15.0,"alpha":3,"none":null,"items":["A",2.5],"flag":true})"));

    const ActivityLog back = ActivityLog::fromMap(row);
    EXPECT_EQ(back.id, entry.id);
    EXPECT_EQ(back.userId, QStringLiteral("huda.k"));
    EXPECT_EQ(back.timestamp, entry.timestamp);
    EXPECT_EQ(back.description, entry.description);
    ASSERT_TRUE(back.details.has_value());
    // Collects the keys in reading order. It also proves that "none" is present, which the null
    // check further down cannot do, as a missing key might look null too.
    QStringList keys;
    for (const auto& [key, value] : *back.details) keys << key;
    EXPECT_EQ(keys, (QStringList{"zeta", "alpha", "none", "items", "flag"}));
    // The read-back values print as "15.0" and "3", so the kind of number survived the trip and
    // not just its amount.
    EXPECT_EQ(activityValueText(back.details->value(QStringLiteral("zeta"))), QStringLiteral("15.0"));
    EXPECT_EQ(activityValueText(back.details->value(QStringLiteral("alpha"))), QStringLiteral("3"));
    EXPECT_TRUE(back.details->value(QStringLiteral("none")).isNull());
}

TEST(ActivityLogRecord, ReadingToleratesMissingDayAndKindButRejectsBrokenRows) {
    // A readable row with nulls where reading is lenient: no day gives an empty session id, no
    // kind gives sale, no details gives an empty optional. It has no user_id column at all and is
    // accepted all the same.
    const SqlValues good{{"id", "a"},
                         {"session_id", QVariant()},
                         {"timestamp", "2026-03-01T08:00:00.000"},
                         {"type", QVariant()},
                         {"description", "d"},
                         {"user_name", "u"},
                         {"details", QVariant()}};
    const ActivityLog read = ActivityLog::fromMap(rowOf(good));
    EXPECT_EQ(read.sessionId, QString());
    EXPECT_EQ(read.type, ActivityType::sale);
    EXPECT_FALSE(read.details.has_value());

    struct Case {
        const char* what;
        QString column;
        QVariant value;
    };
    // Each case spoils one column. A number is not converted into a text id, a missing user is not
    // replaced, and details must be a JSON object: a valid list is refused just like broken JSON.
    const std::vector<Case> broken{
        {"id not text", "id", 42},
        {"user missing", "user_name", QVariant()},
        {"time unparsable", "timestamp", "yesterday"},
        {"details a list", "details", "[1,2]"},
        {"details not JSON", "details", "{oops"},
    };
    for (const auto& c : broken) {
        // Works on a copy, so each case starts from the good row and its single change is what
        // makes the read throw.
        SqlValues values = good;
        for (auto& [column, value] : values)
            if (column == c.column) value = c.value;
        EXPECT_ANY_THROW(ActivityLog::fromMap(rowOf(values))) << c.what;
    }
}

TEST(ActivityLogFormat, DetailsBecomeOneArabicLine) {
    using D = ActivityDetails;
    // An explicit null, as opposed to a key that is absent; the line must leave out both.
    const QVariant null = QVariant::fromValue(nullptr);
    struct Case {
        const char* what;
        ActivityType type;
        std::optional<D> details;
        QString expected;
    };
    // The cases fix the wording. Parts are joined by a bullet, list items by the Arabic comma, and
    // amounts get two decimals. "items" that is not a list gives way to "refundedItems". A change
    // needs both its values: with oldPrice 2.5 and a null newPrice the price part is dropped and
    // the quantity 3 to 5 stays. Kinds with a fixed layout ignore keys they do not know, which can
    // leave the line empty. Kinds without one list key and value as written, skipping nulls and
    // empty texts, so c and b disappear and "a: 1 • z: 2.25" remains.
    const std::vector<Case> cases{
        {"no details", ActivityType::sale, std::nullopt, ""},
        {"empty details", ActivityType::sale, D{}, ""},
        {"sale items and total", ActivityType::sale, D{{"items", QStringList{"A", "B"}}, {"total", 15.5}},
         QStringLiteral("الأصناف: A، B • الإجمالي: \u20C1 15.50")},
        {"refund falls back to refunded items; amounts with two decimals", ActivityType::refund,
         D{{"items", "not a list"}, {"refundedItems", QVariantList{"C"}}, {"total", 15.0}},
         QStringLiteral("الأصناف: C • الإجمالي: \u20C1 15.00")},
        {"quantity and price changes", ActivityType::productUpdate,
         D{{"name", "Tea"}, {"oldQty", 3}, {"newQty", 5}, {"oldPrice", 2.5}, {"newPrice", null}},
         QStringLiteral("المنتج: Tea • الكمية: 3 \u2190 5")},
        {"price change alone", ActivityType::productUpdate, D{{"oldPrice", 2.5}, {"newPrice", 3.0}},
         QStringLiteral("السعر: 2.50 \u2190 3.00")},
        {"quantity update with other keys only", ActivityType::productQuantityUpdate,
         D{{"barcode", "123"}, {"quantityAdded", 4}, {"newTotal", 9}}, ""},
        {"restock", ActivityType::restock, D{{"productName", "Tea"}, {"addedQty", 12}},
         QStringLiteral("المنتج: Tea • الكمية المضافة: 12")},
        {"expense", ActivityType::expense, D{{"category", "Rent"}, {"amount", 100.0}},
         QStringLiteral("الفئة: Rent • المبلغ: \u20C1 100.00")},
        {"user change", ActivityType::userUpdate, D{{"targetUser", "sara"}, {"role", "cashier"}},
         QStringLiteral("المستخدم: sara • الصلاحية: cashier")},
        {"other kinds list non-empty values in the writer's order", ActivityType::login,
         D{{"c", ""}, {"a", 1}, {"b", null}, {"z", 2.25}}, QStringLiteral("a: 1 • z: 2.25")},
    };
    for (const auto& c : cases) EXPECT_EQ(ActivityLogger::formatDetailsArabic(c.type, c.details), c.expected) << c.what;
}

TEST_F(ActivityLoggerTest, LoggedEntryIsStoredAndAnnouncedNewestFirst) {
    QSignalSpy spy(&logger(), &ActivityLogger::activityStream);
    ASSERT_TRUE(logger().logActivity(QStringLiteral("بيع"), QStringLiteral("D1"), ActivityType::sale,
                                     QStringLiteral("Huda"), ActivityDetails{{"total", 10.0}}));
    // Gives the two entries different times, so that newest first has one possible order.
    Clock::advance(1000);
    ASSERT_TRUE(logger().logActivity(QStringLiteral("استرجاع"), QStringLiteral("D1"), ActivityType::refund,
                                     QStringLiteral("Huda")));

    ASSERT_EQ(spy.count(), 2);
    // The signal carries the whole recent list and not just the new entry, so the second one holds
    // both.
    const auto announced = spy.last().at(0).value<QList<ActivityLog>>();
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced.first().type, ActivityType::refund);

    // Requires the shape of a random UUID: the third group starts with the version digit 4, the
    // fourth with 8, 9, a or b.
    static const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV4.match(announced.first().id).hasMatch()) << announced.first().id.toStdString();
    EXPECT_NE(announced.first().id, announced.last().id);

    // Read back from the table and compared with the announced list: the same entries in the same
    // order.
    const auto stored = logger().getActivitiesForSession(QStringLiteral("D1"));
    EXPECT_EQ(ids(stored), ids(announced));
    EXPECT_EQ(stored.last().details, (ActivityDetails{{"total", 10.0}}));
    EXPECT_EQ(stored.first().timestamp, kBase.addMSecs(1000));
}

TEST_F(ActivityLoggerTest, RecentListHoldsTheNewestHundred) {
    // 120 entries one second apart, e000 to e119, written in one transaction. The last lies at
    // kBase minus 881 seconds, so all of them are older than anything logged at the fixed clock
    // time.
    store().transaction([&](SqlOperations& tx) {
        for (int i = 0; i < 120; ++i)
            tx.insert(QStringLiteral("activity_logs"),
                      ActivityLog{QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("D1"),
                                  kBase.addSecs(-1000 + i), ActivityType::other, "x", "u", std::nullopt}
                          .toMap());
    });
    QSignalSpy spy(&logger(), &ActivityLogger::activityStream);
    logger().loadRecentActivities();
    ASSERT_EQ(spy.count(), 1);
    auto recent = logger().recentActivities();
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.first().id, QStringLiteral("e119"));
    // Of 120 entries the newest 100 remain, e119 down to e020; the twenty oldest are left out.
    EXPECT_EQ(recent.last().id, QStringLiteral("e020"));

    // The list is full, so the new entry pushes out the oldest one, e020, and the end moves up to
    // e021.
    logger().logActivity(QStringLiteral("new"), QStringLiteral("D1"), ActivityType::sale, QStringLiteral("u"));
    recent = logger().recentActivities();
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.first().description, QStringLiteral("new"));
    EXPECT_EQ(recent.at(1).id, QStringLiteral("e119"));
    EXPECT_EQ(recent.last().id, QStringLiteral("e021"));
}

TEST_F(ActivityLoggerTest, EntryThatCannotBeStoredIsNeitherListedNorAnnounced) {
    logger().logActivity(QStringLiteral("kept"), QStringLiteral("D1"), ActivityType::sale, QStringLiteral("u"));
    // The trigger aborts each further insert, which is how a write that the database refuses is
    // played here.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_logs BEFORE INSERT ON activity_logs "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    // Created after the "kept" entry was announced, so a count of 0 speaks for the failed write
    // alone.
    QSignalSpy spy(&logger(), &ActivityLogger::activityStream);

    // The failure is reported by the return value and not by an exception, so callers have to look
    // at it if the entry matters to them.
    EXPECT_FALSE(
        logger().logActivity(QStringLiteral("lost"), QStringLiteral("D1"), ActivityType::sale, QStringLiteral("u")));

    EXPECT_EQ(spy.count(), 0);
    const auto recent = logger().recentActivities();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.first().description, QStringLiteral("kept"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs")).toInt(), 1);
}

TEST_F(ActivityLoggerTest, FailedReloadAnnouncesNothing) {
    storeEntry(QStringLiteral("good"), QStringLiteral("D1"), ActivityType::sale, kBase);
    // Written as plain SQL because an ActivityLog holds a real date and could not produce this
    // timestamp.
    db().execute(
        QStringLiteral("INSERT INTO activity_logs (id, type, description, user_name, session_id, timestamp) "
                       "VALUES ('bad', 'sale', 'd', 'u', 'D1', 'not a time')"));
    QSignalSpy spy(&logger(), &ActivityLogger::activityStream);
    logger().loadRecentActivities();
    EXPECT_EQ(spy.count(), 0);
    // One row that does not read costs the whole result: the good entry of the same day is not
    // returned either.
    EXPECT_TRUE(logger().getActivitiesForSession(QStringLiteral("D1")).isEmpty());
}

TEST_F(ActivityLoggerTest, GroupsTheMostRecentlyActiveDaysOpenFirst) {
    // Day A: opened first, closed, and busy most recently. Day B: open, quiet.
    // Day C: closed, active long ago. Day D has no sessions row.
    storeDay(QStringLiteral("A"), kBase.addDays(-2), false, QStringLiteral("Ali"));
    storeDay(QStringLiteral("B"), kBase.addDays(-1), true, QStringLiteral("Mona"));
    storeDay(QStringLiteral("C"), kBase.addDays(-5), false, QStringLiteral("Omar"));

    storeEntry("c-open", "C", ActivityType::sessionOpen, kBase.addDays(-5));
    storeEntry("b-sale", "B", ActivityType::sale, kBase.addDays(-1).addSecs(60));
    // Same instant as the sale: the opening still comes first.
    storeEntry("b-open", "B", ActivityType::sessionOpen, kBase.addDays(-1).addSecs(60));
    // The closing is dated before both sales of its day, yet the group must list it last. The kind
    // decides the place of openings and closings, the time that of the entries between them.
    storeEntry("a-close", "A", ActivityType::sessionClose, kBase.addDays(-2).addSecs(10));
    // The sales are stored in reverse, so the expected order has to come from sorting and not from
    // the order of insertion.
    storeEntry("a-sale2", "A", ActivityType::sale, kBase.addSecs(-30));
    storeEntry("a-sale1", "A", ActivityType::sale, kBase.addSecs(-60));
    storeEntry("a-open", "A", ActivityType::sessionOpen, kBase.addDays(-2));
    // The latest entry of all, but without a day. It must neither form a group nor take one of the
    // places under the limit.
    storeEntry("loose", "", ActivityType::login, kBase);

    // The limit goes by the latest entry of each day: A was active 30 seconds before kBase, B
    // almost a day before, C five days before, so C drops out. Ranking comes after that and puts
    // the open B ahead of the busier A.
    const auto groups = logger().getActivitiesGroupedBySession(2);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups[0].isOpen);
    EXPECT_EQ(ids(groups[0].activities), (QStringList{"b-open", "b-sale"}));
    // The entries of this day were written by "Huda", so "Mona" comes from the day's row.
    EXPECT_EQ(groups[0].userName, QStringLiteral("Mona"));
    EXPECT_EQ(groups[0].openTime, kBase.addDays(-1));
    EXPECT_FALSE(groups[1].isOpen);
    EXPECT_EQ(ids(groups[1].activities), (QStringList{"a-open", "a-sale1", "a-sale2", "a-close"}));
    EXPECT_EQ(groups[1].userName, QStringLiteral("Ali"));

    // No sessions row exists for D, so its opening time and its user have to be taken from this
    // entry.
    storeEntry("d-sale", "D", ActivityType::sale, kBase.addDays(-3), QStringLiteral("Zed"));
    const auto all = logger().getActivitiesGroupedBySession(10);
    QStringList order;
    for (const auto& group : all) order << group.activities.first().sessionId;
    // Open days first, newest opening first. A day without a row (deleted
    // since) is never shown as running; its entries date it.
    EXPECT_EQ(order, (QStringList{"B", "A", "D", "C"}));
    EXPECT_FALSE(all[2].isOpen);
    EXPECT_EQ(all[2].openTime, kBase.addDays(-3));
    EXPECT_EQ(all[2].userName, QStringLiteral("Zed"));
}

TEST_F(ActivityLoggerTest, EntriesNameTheSignedInAccount) {
    // The account stays set on the singleton until it is replaced; it is cleared below so that the
    // next entry is written with nobody signed in.
    logger().setActor(QStringLiteral("sara.a"));
    ASSERT_TRUE(
        logger().logActivity(QStringLiteral("بيع"), QStringLiteral("D1"), ActivityType::sale, QStringLiteral("Sara")));
    logger().setActor({});
    // Makes the backup the newer entry, which is why it is first in the list and the sale last.
    Clock::advance(1000);
    ASSERT_TRUE(logger().logActivity(QStringLiteral("نسخ"), QStringLiteral("D1"), ActivityType::backup,
                                     QStringLiteral("System")));

    const auto stored = logger().getActivitiesForSession(QStringLiteral("D1"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.last().userId, QStringLiteral("sara.a"));
    EXPECT_TRUE(stored.first().userId.isEmpty());
    // No account is stored as a null and not as an empty text, though reading it back gives an
    // empty userId.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT user_id FROM activity_logs WHERE type = 'backup'")).isNull());
}

TEST_F(ActivityLoggerTest, ACashiersDaysKeepTheirOwnSalesRefundsLoginsAndDayMarksByAccount) {
    // Two cashiers share the display name "Sara"; only the account tells them apart.
    storeDay(QStringLiteral("X"), kBase.addDays(-1), false, QStringLiteral("Sara"));
    storeDay(QStringLiteral("Y"), kBase, true, QStringLiteral("Sara"));
    const QString mine = QStringLiteral("sara.a");
    const QString theirs = QStringLiteral("sara.b");
    const QString sara = QStringLiteral("Sara");
    // Day X mixes what the filter has to tell apart: own entries of several kinds, one by the
    // other account, one without an account, and a product edit of their own.
    storeEntry("x-open", "X", ActivityType::sessionOpen, kBase.addDays(-1), sara, mine);
    storeEntry("x-login", "X", ActivityType::login, kBase.addDays(-1).addSecs(1), sara, mine);
    storeEntry("x-sale", "X", ActivityType::sale, kBase.addDays(-1).addSecs(2), sara, mine);
    storeEntry("x-other-sale", "X", ActivityType::sale, kBase.addDays(-1).addSecs(3), sara, theirs);
    storeEntry("x-edit", "X", ActivityType::productUpdate, kBase.addDays(-1).addSecs(4), sara, mine);
    storeEntry("x-refund", "X", ActivityType::refund, kBase.addDays(-1).addSecs(5), sara, mine);
    storeEntry("x-old-sale", "X", ActivityType::sale, kBase.addDays(-1).addSecs(6), sara);  // no account kept
    storeEntry("x-close", "X", ActivityType::sessionClose, kBase.addDays(-1).addSecs(7), sara, mine);
    storeEntry("y-open", "Y", ActivityType::sessionOpen, kBase, sara, theirs);
    storeEntry("y-sale", "Y", ActivityType::sale, kBase.addSecs(1), sara, theirs);

    const auto everybody = logger().getActivitiesGroupedBySession(5);
    ASSERT_EQ(everybody.size(), 2);
    // Without an account the view is unfiltered, so all eight entries of X are there.
    EXPECT_EQ(everybody[1].activities.size(), 8);

    const auto own = logger().getActivitiesGroupedBySession(5, mine);
    ASSERT_EQ(own.size(), 2);  // the days are chosen over everybody's entries
    EXPECT_TRUE(own[0].isOpen);
    // The entries of Y belong to the other account. The day keeps its place in the result with an
    // empty list, so callers must not assume a group has a first entry.
    EXPECT_TRUE(own[0].activities.isEmpty());
    // Three of the eight are gone: x-other-sale for its account, x-old-sale because the shared
    // display name is no proof of ownership, and x-edit because a product update is not among the
    // kinds kept in this view.
    EXPECT_EQ(ids(own[1].activities), (QStringList{"x-open", "x-login", "x-sale", "x-refund", "x-close"}));
    EXPECT_EQ(own[1].userName, sara);

    // The newest day alone, with nothing of theirs: still one (empty) day.
    const auto newest = logger().getActivitiesGroupedBySession(1, mine);
    ASSERT_EQ(newest.size(), 1);
    EXPECT_TRUE(newest[0].activities.isEmpty());
}

// A busy day is read in pieces on several threads: the entries still come
// in their order with their details, and one row that does not read fails
// the whole read as before, wherever it lies.
TEST_F(ActivityLoggerTest, ABusyDayComesWholeInOrderAndOneBrokenRowFailsTheRead) {
    storeDay(QStringLiteral("D"), kBase, true, QStringLiteral("Huda"));
    QStringList expected;
    store().transaction([&](SqlOperations& tx) {
        // The padded number in the id, the second offset and the details all come from i, so an
        // entry that landed in the wrong place or got another one's details would show.
        for (int i = 0; i < 1500; ++i) {
            const QString id = QStringLiteral("e%1").arg(i, 4, 10, QLatin1Char('0'));
            expected << id;
            tx.insert(QStringLiteral("activity_logs"),
                      ActivityLog{id, QStringLiteral("D"), kBase.addSecs(i), ActivityType::sale, id, "u",
                                  ActivityDetails{{"total", i + 0.5}, {"items", QStringList{id}}}}
                          .toMap());
        }
    });
    const auto groups = logger().getActivitiesGroupedBySession(1);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(ids(groups[0].activities), expected);
    // Entry 1234 was written with a total of 1234 + 0.5 and its own id as the item; finding both
    // here shows that the details stayed with their entry.
    const ActivityLog& one = groups[0].activities.at(1234);
    EXPECT_EQ(ActivityLogger::formatDetailsArabic(one.type, one.details),
              QStringLiteral("الأصناف: e1234 • الإجمالي: \u20C1 1234.50"));

    // Breaks one row far into the 1500. The result must then be empty, not the day with that entry
    // missing.
    db().execute(QStringLiteral("UPDATE activity_logs SET details = '[not an object]' WHERE id = 'e1300'"));
    EXPECT_TRUE(logger().getActivitiesGroupedBySession(1).isEmpty());
}

// More days than read threads, each read on a reader of its own: every day
// still gets its own entries in its own order, the days rank as one read
// ranked them, and a broken row in any one day fails the whole read.
TEST_F(ActivityLoggerTest, DaysReadSideBySideKeepTheirOwnEntriesAndOneBrokenRowFailsThemAll) {
    constexpr int kDays = 9;
    constexpr int kEntries = 300;
    // One list per day, so an entry that slipped into a neighbouring day fails the comparison for
    // both.
    QList<QStringList> expected(kDays);
    store().transaction([&](SqlOperations& tx) {
        for (int day = 0; day < kDays; ++day) {
            const QString id = QStringLiteral("D%1").arg(day);
            // Day 2 alone is open, and each day has its own user and opening time. Being neither
            // the first nor the last, it has to be moved to the front by its state.
            tx.execute(QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                                      "VALUES (?, ?, ?, 'x', ?)"),
                       {id, isoTimestamp(kBase.addDays(day)), QStringLiteral("u%1").arg(day), day == 2 ? 1 : 0});
            // Stored newest first: the read puts them in time order.
            for (int i = kEntries - 1; i >= 0; --i) {
                const QString entry = id + QStringLiteral("-%1").arg(i, 3, 10, QLatin1Char('0'));
                // The loop counts down from 299, so prepending leaves the expected ids in rising
                // time order.
                expected[day].prepend(entry);
                tx.insert(QStringLiteral("activity_logs"),
                          ActivityLog{entry, id, kBase.addDays(day).addSecs(i), ActivityType::sale, entry, "u",
                                      ActivityDetails{{"total", i}}}
                              .toMap());
            }
        }
    });
    const auto groups = logger().getActivitiesGroupedBySession(kDays);
    ASSERT_EQ(groups.size(), kDays);
    // The open day first, then the others by their opening, newest first.
    QList<int> order{2};
    for (int day = kDays - 1; day >= 0; --day)
        if (day != 2) order << day;
    for (int at = 0; at < kDays; ++at) {
        const int day = order.at(at);
        EXPECT_EQ(groups[at].isOpen, day == 2) << at;
        EXPECT_EQ(groups[at].userName, QStringLiteral("u%1").arg(day)) << at;
        EXPECT_EQ(groups[at].openTime, kBase.addDays(day)) << at;
        EXPECT_EQ(ids(groups[at].activities), expected[day]) << at;
    }
    // Only the five latest active days are asked for.
    ASSERT_EQ(logger().getActivitiesGroupedBySession(5).size(), 5);

    // The broken row sits in the middle of one day out of nine. The eight days that read well must
    // not be returned without it.
    db().execute(QStringLiteral("UPDATE activity_logs SET details = '[not an object]' WHERE id = 'D6-150'"));
    EXPECT_TRUE(logger().getActivitiesGroupedBySession(kDays).isEmpty());
}
