/*
 * Exercises the SQLite store of debit and credit notes through its repository: numbering, reading
 * back, rollback, the limit on what can be credited, and the search that suggests invoices while a
 * number is typed. Tests put sales in with storeSale, issue notes through repo, and then read back
 * through repo or straight from the tables with db(). issueNote picks the number itself, while
 * saveNote keeps the one it is given. The last fixture fills the sales table with thousands of
 * varied rows and compares the indexed search with a plain LIKE query after several rounds of
 * changes.
 */
#include "features/notes/data/debit_credit_note_repository_impl.h"

#include "core/data/sqlite/sql_text.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "core/locale/localization.h"
#include "support/sqlite_manager_test_access.h"
#include "notes_fixture.h"

#include <random>

using namespace notes_fixture;

namespace {

class NoteRepositoryTest : public PersistenceTest {
protected:
    // Initialised while the fixture object is constructed, which is before SetUp runs. GoogleTest
    // makes a new object for each test, so no repository is shared between tests.
    DebitCreditNoteRepositoryImpl repo{storeAccess()};

    // Reads the table directly, so a test can tell what was stored without relying on the
    // repository's own reading.
    QStringList storedIds() const {
        QStringList ids;
        for (const auto& row : db().select(QStringLiteral("SELECT id FROM debit_credit_notes ORDER BY id")))
            ids << row.at(0).toString();
        return ids;
    }
};

TEST_F(NoteRepositoryTest, IssuedNotesAreNumberedByKindAndReadBackWithTheirLines) {
    // Tea gives 2 × 10 = 20 net and 3 VAT, Cake 1.5 × 4 = 6 net and no VAT; the totals read back
    // below are therefore 26, 3 and 29.
    const DebitCreditNoteItem first = DebitCreditNoteItem::draft(QStringLiteral("Tea"), 2, 10, 0.15);
    const DebitCreditNoteItem second = DebitCreditNoteItem::draft(QStringLiteral("Cake"), 1.5, 4, 0);
    const auto debit =
        repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("SINV-260600001"), {first, second}));
    ASSERT_TRUE(debit) << debit.error().message.toStdString();
    EXPECT_EQ(debit->id, QStringLiteral("DN260600001"));
    // The lines are drafted before the note has a number, so issuing has to write the new number
    // into each of them.
    for (const auto& item : debit->items) EXPECT_EQ(item.noteId, debit->id);

    // Refunds and credit notes count on one sequence; debit notes on their own.
    storeSale(
        sale(QStringLiteral("CN260600007"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 5)}, kSaleTime, true));
    // The refund stored above already holds 7, so this note becomes 8. No sale SINV-260600001 is
    // stored in this test, and the note is accepted all the same: the limit on quantities needs a
    // stored sale to measure against.
    const auto credit = repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"),
                                             {DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15)}));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->id, QStringLiteral("CN260600008"));
    const auto nextDebit = repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("SINV-260600001"),
                                                {DebitCreditNoteItem::draft(QStringLiteral("Cake"), 1, 4, 0)}));
    ASSERT_TRUE(nextDebit);
    // The credit note issued in between did not move the debit sequence.
    EXPECT_EQ(nextDebit->id, QStringLiteral("DN260600002"));

    const auto all = repo.getAllNotes();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3);
    // Looked up by number because the list is ordered by time, not by the order of issue that the
    // test uses.
    const DebitCreditNote& read = *std::find_if(
        all->begin(), all->end(), [](const DebitCreditNote& n) { return n.id == QStringLiteral("DN260600001"); });
    EXPECT_TRUE(read.isDebit());
    // The milliseconds must survive storage, since the whole time is compared.
    EXPECT_EQ(read.createdAt, QDateTime(QDate(2026, 6, 12), QTime(14, 5, 7, 250)));
    EXPECT_EQ(read.originalInvoiceDate, kSaleTime);
    EXPECT_DOUBLE_EQ(read.netChange, 26);
    EXPECT_DOUBLE_EQ(read.vatChange, 3);
    EXPECT_DOUBLE_EQ(read.grandTotalChange, 29);
    ASSERT_EQ(read.items.size(), 2);
    // Lines come back in the order they were given and with the ids they had as drafts.
    EXPECT_EQ(read.items[0].id, first.id);
    EXPECT_EQ(read.items[0].description, QStringLiteral("Tea"));
    EXPECT_DOUBLE_EQ(read.items[1].quantity, 1.5);
    EXPECT_DOUBLE_EQ(read.items[1].lineVat, 0);
}

TEST_F(NoteRepositoryTest, NotesAreListedNewestFirstAndWholeNumbersComeBackAsReals) {
    // No notes at all is a successful empty list, not an error.
    EXPECT_TRUE(repo.getAllNotes()->isEmpty());
    // A function and not a shared value, so that each note gets a freshly drafted line with its
    // own id; a line id stored twice is refused.
    const auto item = [] { return DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15); };
    ASSERT_TRUE(repo.issueNote(
        draft(DebitCreditNote::kDebit, QStringLiteral("S1"), {item()}, QDateTime(QDate(2026, 6, 1), QTime(8, 0)))));
    ASSERT_TRUE(repo.issueNote(
        draft(DebitCreditNote::kCredit, QStringLiteral("S1"), {item()}, QDateTime(QDate(2026, 6, 3), QTime(8, 0)))));
    // Written as integer literals on purpose: the reader must still hand out doubles when an
    // amount was stored without a fraction.
    db().execute(QStringLiteral("UPDATE debit_credit_notes SET net_change = 10, vat_change = 2"));
    const auto all = repo.getAllNotes();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2);
    // The credit note is dated 3 June and the debit note 1 June, so the later one leads.
    EXPECT_EQ(all->at(0).type, DebitCreditNote::kCredit);
    EXPECT_DOUBLE_EQ(all->at(1).netChange, 10.0);
    EXPECT_DOUBLE_EQ(all->at(1).vatChange, 2.0);
}

TEST_F(NoteRepositoryTest, OneUnreadableRowFailsTheWholeList) {
    const auto item = [] { return DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15); };
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("S1"), {item()})));
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("S1"), {item()})));
    // Spoils only the second note's time. The first is still readable, yet the list must fail as a
    // whole, so that a caller cannot take a partial list for a complete one.
    db().execute(QStringLiteral("UPDATE debit_credit_notes SET created_at = 'yesterday' WHERE id = 'DN260600002'"));
    const auto all = repo.getAllNotes();
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error().message, DebitCreditNoteRepositoryImpl::kLoadFailed);
}

TEST_F(NoteRepositoryTest, AStoredNumberIsNeverReplaced) {
    DebitCreditNote stored = draft(DebitCreditNote::kDebit, QStringLiteral("S1"),
                                   {DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15),
                                    DebitCreditNoteItem::draft(QStringLiteral("Cake"), 1, 4, 0.15)});
    // saveNote stores under the number set here, which lets the test force a clash.
    stored.id = QStringLiteral("DN260600001");
    ASSERT_TRUE(repo.saveNote(stored));

    DebitCreditNote clash = draft(DebitCreditNote::kCredit, QStringLiteral("S2"),
                                  {DebitCreditNoteItem::draft(QStringLiteral("Juice"), 9, 1, 0)});
    // Same number, but another kind, sale and set of lines, so any overwriting would show in the
    // checks below.
    clash.id = stored.id;
    const auto saved = repo.saveNote(clash);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, DebitCreditNoteRepositoryImpl::kSaveFailed);
    const auto all = repo.getAllNotes();
    ASSERT_EQ(all->size(), 1);
    EXPECT_EQ(all->at(0).originalInvoiceId, QStringLiteral("S1"));
    // The two first lines are still there: the failed save neither removed them nor added its own.
    EXPECT_EQ(all->at(0).items.size(), 2);
}

TEST_F(NoteRepositoryTest, ALineThatFailsLeavesNoNoteBehind) {
    const auto item = DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15);
    // The same draft twice means the same line id twice, so the write fails at the second line,
    // after the note and its first line have gone in. Only a rollback of the whole transaction
    // leaves both tables empty.
    const auto issued = repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("S1"), {item, item}));
    ASSERT_FALSE(issued);
    EXPECT_EQ(issued.error().message, DebitCreditNoteRepositoryImpl::kSaveFailed);
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM debit_credit_note_items")).toInt(), 0);
    // Nothing was used up: the next note takes the first number.
    EXPECT_EQ(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("S1"), {item}))->id,
              QStringLiteral("CN260600001"));
}

TEST_F(NoteRepositoryTest, CreditedQuantitiesCountOnlyCreditNotesOfThatSale) {
    const auto tea = [](double q) { return DebitCreditNoteItem::draft(QStringLiteral("Tea"), q, 10, 0.15); };
    // Two lines of one product within a single note, to show that quantities add up inside a note
    // as well as across notes.
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("S1"), {tea(1), tea(0.5)})));
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("S1"),
                                     {tea(1), DebitCreditNoteItem::draft(QStringLiteral("Cake"), 2, 4, 0.15)})));
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("S1"), {tea(5)})));
    // Neither the debit note's 5 nor the 7 credited on S2 may count: Tea on S1 is 1 + 0.5 + 1 =
    // 2.5.
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("S2"), {tea(7)})));
    const auto credited = repo.creditedQuantities(QStringLiteral("S1"));
    ASSERT_TRUE(credited);
    EXPECT_EQ(credited->size(), 2);
    EXPECT_DOUBLE_EQ(credited->value(QStringLiteral("Tea")), 2.5);
    EXPECT_DOUBLE_EQ(credited->value(QStringLiteral("Cake")), 2);
    // A sale without credit notes gives an empty map and no error.
    EXPECT_TRUE(repo.creditedQuantities(QStringLiteral("S3"))->isEmpty());
}

// The store itself refuses what the form refuses: a note against a refund,
// and a credit note that takes back more of a line than is left of it once
// refunds and earlier credit notes are counted, checked in the write that
// stores the note. Nothing is stored and no number is used up.
TEST_F(NoteRepositoryTest, TheStoreRefusesANoteAgainstARefundOrCreditingWhatIsGone) {
    // The refusals are compared word for word, and their text depends on the language currently
    // set.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    // 3 teas sold, 1 refunded; 2 cakes.
    storeSale(sale(QStringLiteral("SINV-260600001"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 3, 11.5, 1),
                                                      line(QStringLiteral("2"), QStringLiteral("Cake"), 2, 23)}));
    // The refund is stored as a sale of its own, and the original line also carries a refunded
    // quantity of 1. It must be taken off once: 3 - 1 leaves 2 teas, not 1.
    storeSale(sale(QStringLiteral("CN260600001"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 11.5)},
                   kSaleTime.addSecs(60), true));
    const auto tea = [](double q) { return DebitCreditNoteItem::draft(QStringLiteral("Tea"), q, 10, 0.15); };
    const QString refusal = QStringLiteral("A note cannot be issued against a refund");

    struct Case {
        const char* name;
        DebitCreditNote note;
        QString message;
    };
    // In the third case 1.5 and 1 would each fit into the 2 teas left, but together they make 2.5,
    // so lines of one product have to be summed before the comparison. A product missing from the
    // sale counts as having 0 left.
    const Case refused[] = {
        {"credit note against a refund", draft(DebitCreditNote::kCredit, QStringLiteral("CN260600001"), {tea(1)}),
         refusal},
        {"debit note against a refund", draft(DebitCreditNote::kDebit, QStringLiteral("CN260600001"), {tea(1)}),
         refusal},
        {"more than sold less refunded",
         draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"), {tea(1.5), tea(1)}),
         QStringLiteral("Tea: only 2 can still be credited")},
        {"a product the sale does not hold",
         draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"),
               {DebitCreditNoteItem::draft(QStringLiteral("Juice"), 1, 5, 0.15)}),
         QStringLiteral("Juice: only 0 can still be credited")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const auto issued = repo.issueNote(c.note);
        ASSERT_FALSE(issued);
        EXPECT_EQ(issued.error().message, c.message);
        // The same note is tried again through saveNote, as both ways of storing must apply the
        // check. The number is one that no row uses, so the refusal cannot come from a clash of
        // numbers.
        DebitCreditNote numbered = c.note;
        numbered.id = QStringLiteral("CN260600050");
        const auto saved = repo.saveNote(numbered);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().message, c.message);
        EXPECT_TRUE(storedIds().isEmpty());
    }

    // What is left can be credited, once; a debit note raises the bill and is never short.
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"), {tea(1.5)})));
    // Of the 2 teas left, 1.5 were just credited, so 0.5 remains and a whole tea is refused.
    const auto rest = repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"), {tea(1)}));
    ASSERT_FALSE(rest);
    EXPECT_EQ(rest.error().message, QStringLiteral("Tea: only 0.5 can still be credited"));
    // Four teas are more than the three sold, which a debit note is allowed to name.
    EXPECT_TRUE(repo.issueNote(draft(DebitCreditNote::kDebit, QStringLiteral("SINV-260600001"), {tea(4)})));
    // The credit note has number 2 because the refund holds number 1; the refused attempts left no
    // gap in either sequence.
    EXPECT_EQ(storedIds(), (QStringList{"CN260600002", "DN260600001"}));
}

// A credit note counts against the sale it was issued for alone: not against
// a later sale that an older build gave the same number.
TEST_F(NoteRepositoryTest, CreditedQuantitiesCountOnlyNotesIssuedForThatVerySale) {
    storeSale(sale(QStringLiteral("SINV-260600003"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 3, 11.5)}));
    const auto tea = [](double q) { return DebitCreditNoteItem::draft(QStringLiteral("Tea"), q, 10, 0.15); };
    DebitCreditNote earlier = draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600003"), {tea(3)});
    earlier.id = QStringLiteral("CN260600001");
    // The sale number is the same, so only the sale's date, one day earlier, shows that this note
    // belongs to another sale.
    earlier.originalInvoiceDate = kSaleTime.addDays(-1);
    // Stored as the older build left it, past today's checks.
    store().transaction([&](SqlOperations& tx) { DebitCreditNoteRepositoryImpl::insertNote(tx, earlier); });
    // If the earlier note counted, all 3 teas would be gone and this would be refused. Accepted,
    // it brings the credited quantity to 1, not 4.
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600003"), {tea(1)})));
    const auto credited = repo.creditedQuantities(QStringLiteral("SINV-260600003"));
    ASSERT_TRUE(credited);
    EXPECT_DOUBLE_EQ(credited->value(QStringLiteral("Tea")), 1);
}

TEST_F(NoteRepositoryTest, InvoiceSuggestionsMatchTheTypedTextLiterallyNewestFirst) {
    // Eight sales a minute apart: SINV-260600001 … 08, and a refund that holds 0003 too.
    for (int i = 1; i <= 8; ++i)
        storeSale(sale(QStringLiteral("SINV-2606%1").arg(i, 5, 10, QLatin1Char('0')),
                       {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 5)}, kSaleTime.addSecs(60 * i)));
    // Dated an hour after the first sales, so it would head the lists if refunds were let in.
    storeSale(sale(QStringLiteral("CN260600003"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 5)},
                   kSaleTime.addSecs(3600), true));
    // Holds an underscore, which is a wildcard in LIKE, and is the oldest sale, so it shows up
    // only when the text really matches it.
    storeSale(sale(QStringLiteral("SINV-26_0100001"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 5)},
                   kSaleTime.addSecs(-60)));

    // ASSERT macros return without a value and cannot be used in a lambda that returns a list;
    // hence EXPECT, with a separate test before the result is read.
    const auto idsFor = [&](const QString& text) {
        QStringList ids;
        const auto found = repo.searchInvoices(text);
        EXPECT_TRUE(found) << text.toStdString();
        if (found)
            for (const InvoiceSuggestion& s : *found) ids << s.id;
        return ids;
    };
    // Notes are issued against sales invoices only: the refund, newest of all, is never offered.
    const QStringList latest{"SINV-260600008", "SINV-260600007", "SINV-260600006", "SINV-260600005", "SINV-260600004"};
    EXPECT_EQ(idsFor(QString()), latest);
    // Blanks are trimmed first, so a field holding only spaces acts like an empty one and offers
    // the latest five.
    EXPECT_EQ(idsFor(QStringLiteral("   ")), latest);
    EXPECT_EQ(idsFor(QStringLiteral("0003")), QStringList{"SINV-260600003"});
    EXPECT_EQ(idsFor(QStringLiteral(" SINV-260600003\t")), QStringList{"SINV-260600003"});
    // Only the refund has these letters in its number, so nothing is left to offer.
    EXPECT_EQ(idsFor(QStringLiteral("CN")), QStringList{});
    EXPECT_EQ(idsFor(QStringLiteral("sinv-2606000")).size(), 5);  // LIKE ignores letter case
    // Wildcards and quotes are letters like any other.
    EXPECT_EQ(idsFor(QStringLiteral("%")), QStringList{});
    EXPECT_EQ(idsFor(QStringLiteral("26_01")), QStringList{"SINV-26_0100001"});
    // As a wildcard pattern this would match the "600" in all eight ordinary sales; taken
    // literally it matches one.
    EXPECT_EQ(idsFor(QStringLiteral("6_0")), QStringList{"SINV-26_0100001"});
    // The quotes stay part of the searched text and do not end an SQL string; otherwise the
    // condition would let every sale through.
    EXPECT_EQ(idsFor(QStringLiteral("0003' OR '1'='1")), QStringList{});
    EXPECT_EQ(idsFor(QStringLiteral("\\")), QStringList{});

    const auto rows = repo.searchInvoices(QStringLiteral("0003"));
    EXPECT_FALSE(rows->at(0).isRefund);
    // Sale number 3 was stored three minutes after kSaleTime.
    EXPECT_EQ(rows->at(0).date, kSaleTime.addSecs(180));
    EXPECT_DOUBLE_EQ(rows->at(0).total, 5);
}

// Asks SQLite how it would run the queries instead of timing them. A covering index means the
// table itself is not visited, and a temporary B-tree would mean the rows are sorted after
// reading. The SQL is written out here, so a change to the repository's queries must be copied in.
TEST_F(NoteRepositoryTest, NewestInvoicesAreReadFromTheDateIndexWithoutSorting) {
    // The field opened empty, and the newest sales read first for one or two typed characters.
    for (const QString& sql :
         {QStringLiteral("EXPLAIN QUERY PLAN SELECT id, date, total, is_refund FROM sales WHERE is_refund IS NOT 1 "
                         "ORDER BY date DESC, id DESC LIMIT 5"),
          QStringLiteral("EXPLAIN QUERY PLAN SELECT id, date, total, is_refund FROM sales "
                         "ORDER BY date DESC, id DESC LIMIT 20000")}) {
        QStringList plan;
        for (const auto& row : db().select(sql)) plan << row.value(QStringLiteral("detail")).toString();
        const QString text = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("COVERING INDEX idx_sales_date_lookup"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << text.toStdString();
    }
}

// The suggestions come from an index of the numbers kept by triggers; they
// must be exactly what a LIKE over every number gives, in the same order,
// for any text, through every way sales are written, changed and removed.
class InvoiceSuggestionIndexTest : public NoteRepositoryTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since everything after it writes to the database.
        NoteRepositoryTest::SetUp();
        // The fixed seed gives a build the same sales on every run, so a mismatch can be
        // reproduced.
        std::mt19937 random(45);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        // A month before, enough sales that one or two typed characters are
        // looked for among the newest first, a refund in eleven.
        db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
            "INSERT INTO sales (id, total, created_at, date, is_refund) SELECT printf('SINV-2605%05d', i * 7), 1, '', "
            "printf('2026-05-%02dT%02d:00:00.000', 1 + i % 28, i % 24), i % 11 = 0 FROM n"));
        // A few hours of two days, so many sales share an hour and some a time.
        for (int i = 1; i <= 400; ++i) {
            // Two days, four hours and six minute values make only 48 different times for 400
            // sales. Ties are certain, and the order within them rests on the number alone.
            const QString at = QStringLiteral("2026-06-%1T%2:%3:00.000")
                                   .arg(10 + pick(2))
                                   .arg(9 + pick(4), 2, 10, QLatin1Char('0'))
                                   .arg(pick(6) * 10, 2, 10, QLatin1Char('0'));
            // About one in nine is a refund. A number drawn twice is skipped by add, so fewer than
            // 400 rows may result.
            add(QStringLiteral("SINV-2606%1").arg(pick(100000), 5, 10, QLatin1Char('0')), at, pick(9) == 0);
        }
        // Refunds hold the same digits.
        add(QStringLiteral("CN260600003"), QStringLiteral("2026-06-12T08:00:00.000"), true);
        // A refund under a sales number: the flag must hide it, not the prefix. The test later
        // clears the flag, and the number must then appear.
        add(QStringLiteral("SINV-260699999"), QStringLiteral("2026-06-12T08:00:00.000"), true);
        // Times of other shapes, each ordered where its text falls.
        add(QStringLiteral("SINV-260600777"), QVariant(), false);
        // A space sorts before "T", so as text this falls ahead of every "T" time on the same day,
        // whatever its hour.
        add(QStringLiteral("SINV-260600778"), QStringLiteral("2026-06-11 10:00:00"), false);
        add(QStringLiteral("SINV-260600779"), QStringLiteral("2026-06-11"), false);
        add(QStringLiteral("SINV-260600780"), QStringLiteral("later"), false);
        add(QStringLiteral("SINV-260600781"), 20260611, false);
        // Cut off inside the hour: as text it comes after the times at 09 and before those at 10,
        // which an index grouping by whole hours could get wrong.
        add(QStringLiteral("SINV-260600782"), QStringLiteral("2026-06-11T1"), false);
        // Numbers of other shapes: lower case, other letters, wildcards, quotes, a digit alone.
        add(QStringLiteral("sinv-260600900"), QStringLiteral("2026-06-11T09:00:00.000"), false);
        // SQLite's built-in LIKE ignores case for ASCII letters only, so É and é are different
        // letters and the search has to keep them apart too.
        add(QStringLiteral("É-0007"), QStringLiteral("2026-06-11T09:00:00.000"), false);
        add(QStringLiteral("é-0008"), QStringLiteral("2026-06-11T09:10:00.000"), false);
        add(QStringLiteral("a%b_c\"d"), QStringLiteral("2026-06-11T09:20:00.000"), false);
        add(QStringLiteral("Q"), QStringLiteral("2026-06-10T09:20:00.000"), false);
        add(QStringLiteral("7"), QStringLiteral("2026-06-10T11:20:00.000"), false);
        // Inserted without add, because the number is an integer and the refund flag is NULL. The
        // condition "IS NOT 1" counts NULL as a sale, where "= 0" would drop the row.
        db().execute(
            QStringLiteral("INSERT INTO sales (id, total, created_at, date, is_refund) "
                           "VALUES (12345, 1, '', '2026-06-10T10:00:00.000', NULL)"));
    }

    // Passes the date on as the variant it was given, so NULL and integer dates reach the table
    // too. OR IGNORE lets randomly drawn numbers repeat without failing the setup.
    void add(const QString& id, const QVariant& date, bool refund) {
        db().execute(QStringLiteral("INSERT OR IGNORE INTO sales (id, total, created_at, date, is_refund) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {id, 5, date.toString(), date, refund ? 1 : 0});
    }

    // Parts of the stored numbers, in both cases, and text no number holds.
    QStringList texts() const {
        // Keep blanks out of these texts: the search trims what is typed, but the LIKE query it is
        // compared with does not, so the two would rightly differ.
        QStringList all{QStringLiteral("X9Z"),  QStringLiteral("99999999"), QStringLiteral("CN"),
                        QStringLiteral("é"),    QStringLiteral("É"),        QStringLiteral("\""),
                        QStringLiteral("%"),    QStringLiteral("_c\"d"),    QStringLiteral("-"),
                        QStringLiteral("Z"),    QStringLiteral("\u0001"),   QStringLiteral("6\u00010"),
                        QStringLiteral("sInV"), QStringLiteral("2606"),     QStringLiteral("SINV-2606")};
        // Takes a sample to keep the run short: every twentieth row written after the first 6000,
        // every 1500th row overall, and the numbers sorting before "S", such as the refunds
        // starting with CN.
        const SqlRows ids = db().select(
            QStringLiteral("SELECT id FROM sales WHERE (rowid > 6000 AND rowid % 20 = 0) OR rowid % 1500 = 0 "
                           "OR id < 'S'"));
        for (const SqlRow& row : ids) {
            const QString id = row.at(0).toString();
            // Cuts pieces of one to four characters, starting at every third position; for
            // SINV-260600003 the pieces of length two begin "SI", "V-". Short pieces matter
            // because they may be answered in a different way from longer ones.
            for (int length = 1; length <= 4; ++length)
                for (int from = 0; from + length <= id.size(); from += 3) {
                    all << id.mid(from, length) << id.mid(from, length).toLower();
                }
            all << id;
        }
        // Pieces such as "26" come from many numbers and would otherwise be compared again and
        // again.
        all.removeDuplicates();
        return all;
    }

    // Compares the search with a plain LIKE over the sales table, which serves as the reference.
    // The label after names the stage in failure messages. The texts are drawn again on each call,
    // so they follow the rows as they are now.
    void expectLikeEveryNumber(const char* after) {
        // This insert is a command to the FTS5 index and adds no row: it raises an error when the
        // index is inconsistent in itself. Whether the index also agrees with the sales is what
        // the loop below finds out.
        db().execute(QStringLiteral(
            "INSERT INTO derived_invoice_search (derived_invoice_search, rank) VALUES ('integrity-check', 0)"));
        int compared = 0;
        for (const QString& text : texts()) {
            // A limit of 1 tests the choice of the very newest, 40 a long run with ties, and 5 is
            // the number offered by default.
            for (const int limit : {1, 5, 40}) {
                QStringList expected;
                // The escaped text is bound as a parameter, so wildcards in it match only
                // themselves, and the second sort key settles equal times.
                for (const SqlRow& row : db().select(
                         QStringLiteral("SELECT id FROM sales WHERE is_refund IS NOT 1 AND id LIKE ? ESCAPE '\\' "
                                        "ORDER BY date DESC, id DESC LIMIT ?"),
                         {QString(QLatin1Char('%') + SqlText::escapeLike(text) + QLatin1Char('%')), limit}))
                    expected << row.at(0).toString();
                const auto found = repo.searchInvoices(text, limit);
                ASSERT_TRUE(found) << found.error().message.toStdString();
                QStringList ids;
                for (const InvoiceSuggestion& s : *found) ids << s.id;
                // Lists are compared in order, so the right numbers in the wrong sequence fail as
                // well.
                EXPECT_EQ(ids, expected) << after << ": \"" << text.toStdString() << "\", " << limit;
                ++compared;
            }
        }
        // Guards against passing on next to nothing: with three limits per text, this needs more
        // than 100 texts.
        EXPECT_GT(compared, 300) << after;
    }
};

TEST_F(InvoiceSuggestionIndexTest, SuggestionsAreWhatEveryNumberReadGivesThroughEveryWrite) {
    // Checks the rows written by SetUp first, so that a later mismatch can be put down to the
    // changes in between.
    expectLikeEveryNumber("stored");

    // The till's own writes: a sale, a refund of it, a note against another.
    storeSale(sale(QStringLiteral("SINV-260612345"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 2, 5)},
                   QDateTime(QDate(2026, 6, 11), QTime(12, 5))));
    storeSale(sale(QStringLiteral("CN260612346"), {line(QStringLiteral("1"), QStringLiteral("Tea"), 1, 5)},
                   QDateTime(QDate(2026, 6, 11), QTime(12, 6)), true));
    // Issuing a note stores nothing in the list of sales to suggest, so the results must stay as
    // they were.
    ASSERT_TRUE(repo.issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260612345"),
                                     {DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 5, 0.15)})));
    // Changes by hand: a time moved to another hour and to another shape, a
    // sale made a refund and back, a number changed, a sale written over,
    // sales deleted.
    const QString some = QStringLiteral(
        "(SELECT id FROM sales WHERE id LIKE 'SINV-2606%' AND is_refund = 0 "
        "ORDER BY id LIMIT 1 OFFSET %1)");
    // The subquery picks a sale by its position in number order and is run afresh by each
    // statement. Rows that drop out, like the one made a refund below, shift the later positions,
    // so the statements depend on their order.
    db().execute(QStringLiteral("UPDATE sales SET date = '2026-06-12T23:59:59.999' WHERE id = ") + some.arg(3));
    db().execute(QStringLiteral("UPDATE sales SET date = 'soon' WHERE id = ") + some.arg(4));
    // Moves the sale onto a time that the generated sales use too, so it has to find its place
    // among them by number.
    db().execute(QStringLiteral("UPDATE sales SET date = '2026-06-10T09:00:00.000' WHERE id = ") + some.arg(5));
    db().execute(QStringLiteral("UPDATE sales SET is_refund = 1 WHERE id = ") + some.arg(6));
    db().execute(QStringLiteral("UPDATE sales SET is_refund = 0 WHERE id = 'SINV-260699999'"));
    // Pieces of the old number must stop matching and letters in the new one must start to.
    db().execute(QStringLiteral("UPDATE sales SET id = 'SINV-2606ABCDE' WHERE id = ") + some.arg(7));
    // Touches neither number, date nor refund flag, so the suggestions must not change.
    db().execute(QStringLiteral("UPDATE sales SET total = 9, shift_id = 'x' WHERE id = ") + some.arg(8));
    // REPLACE removes the old row and inserts a new one, and SQLite fires delete triggers for that
    // removal only when recursive triggers are on. No entry of the old row may linger either way.
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sales (id, total, created_at, date, is_refund) "
                                "SELECT id, 7, '', '2026-06-12T07:00:00.000', 0 FROM sales WHERE id = ") +
                 some.arg(9));
    // Widening the inner limit turns the single pick into a block of 30 sales, deleted by one
    // statement.
    db().execute(QStringLiteral("DELETE FROM sales WHERE id IN ") +
                 some.arg(10).replace(QStringLiteral("LIMIT 1"), QStringLiteral("LIMIT 30")));
    // Removes a number with a letter outside ASCII, one with a date that is plain text, and one of
    // a single character.
    db().execute(QStringLiteral("DELETE FROM sales WHERE id IN ('É-0007', 'SINV-260600780', 'Q')"));
    expectLikeEveryNumber("changed");

    // A file without the index (an older build's) gains it when it opens.
    db().executeScript(
        QStringLiteral("DROP TABLE derived_invoice_search_terms; DROP TABLE derived_invoice_search;"
                       "DROP TABLE derived_invoice_numbers;"));
    EXPECT_TRUE(SqliteManagerTestAccess::lacksDerived(db()));
    // No trigger saw the existing sales this time, so the index has to be filled from the table
    // itself; the comparison below shows whether every sale made it in.
    SqliteManagerTestAccess::ensureInvoiceSearch(db());
    EXPECT_FALSE(SqliteManagerTestAccess::lacksDerived(db()));
    expectLikeEveryNumber("built again");
    // Rebuilding the index must leave the file's schema version at the current value.
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA user_version")).toInt(), SqliteManager::kSchemaVersion);
}

TEST_F(NoteRepositoryTest, ASaleIsFoundByItsExactNumberHoweverOld) {
    storeSale(sale(QStringLiteral("SINV-250100001"), {line(QStringLiteral("7"), QStringLiteral("Tea"), 3, 11.5, 1)},
                   QDateTime(QDate(2025, 1, 2), QTime(10, 0))));
    SalesRepositoryImpl sales(store());
    const auto found = sales.getSaleById(QStringLiteral("SINV-250100001"));
    // Two levels are checked: the read succeeded, and it holds a sale.
    ASSERT_TRUE(found && *found);
    ASSERT_EQ((*found)->saleItems.size(), 1);
    // The refunded quantity given to line() must come back, since it lowers what can still be
    // credited.
    EXPECT_EQ((*found)->saleItems[0].refundedQuantity, 1);
    // Part of a number is no match here, unlike in the suggestions: the read succeeds but holds no
    // sale.
    EXPECT_FALSE(*sales.getSaleById(QStringLiteral("SINV-2501")));
}

}  // namespace
