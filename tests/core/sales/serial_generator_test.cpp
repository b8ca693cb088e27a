/*
 * Stores documents in a test database, draws the next number for a date and compares the text. A
 * number is a prefix, two digits for the year, two for the month and a serial of at least five
 * digits; the serial runs through the year and restarts with the next one. It follows the highest
 * serial found among stored documents of its series, among the numbers that refunds and notes
 * refer to, and in marks that outlive deletion. Sales, credit notes and debit notes count apart,
 * while refunds in the sales table share the series of the credit notes.
 */
#include "shared/sale_record/serial_generator.h"

#include "shared/sale_record/sales_repository_impl.h"
#include "support/test_persistence.h"

namespace {

// The day has a default because the numbers show year and month alone.
QDateTime on(int year, int month, int day = 5) { return QDateTime(QDate(year, month, day), QTime(11, 0)); }

// One row of the numbering table: what is stored, which series is drawn and when, and the number
// that must come out. Ids starting with CN may stand in either list, since refunds live in the
// sales table and credit notes in the notes table.
struct NumberingCase {
    const char* name;
    QStringList sales;  // ids stored in `sales`
    QStringList notes;  // ids stored in `debit_credit_notes`
    enum Kind { Sales, Credit, Debit } kind;
    QDateTime at;
    const char* expected;
};

}  // namespace

class SerialGeneratorTest : public PersistenceTest {
protected:
    // Writes the row directly, so malformed ids can be stored too. The creation date stays at
    // January 2025 whatever the id says, so a test passes only if year and serial are taken from
    // the id.
    void storeSale(const QString& id) {
        db().execute(
            QStringLiteral("INSERT INTO sales (id, total, created_at) VALUES (?, 1.0, '2025-01-01T00:00:00.000')"),
            {id});
    }
    // The type is 'credit' even for DN ids, so the series has to be told by the id. The row also
    // names SINV-250100001 as its invoice, and a named number counts as issued: a sales draw for
    // 2025 that sees such a note starts at 2 or higher.
    void storeNote(const QString& id) {
        db().execute(
            QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                           "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                           "cashier_name, cashier_username) VALUES (?, 'credit', 'SINV-250100001', "
                           "'2025-01-01T00:00:00.000', 1, 1, 0, 1, '2025-01-01T00:00:00.000', 'c', 'c')"),
            {id});
    }
    Result<QString> draw(NumberingCase::Kind kind, const QDateTime& at) {
        switch (kind) {
            case NumberingCase::Sales:
                return SerialGenerator::generateNextSalesInvoiceId(store(), at);
            case NumberingCase::Credit:
                return SerialGenerator::generateNextCreditNoteId(store(), at);
            case NumberingCase::Debit:
                // Debit leaves the switch for the return below it, which gives the function a
                // result on each path.
                break;
        }
        return SerialGenerator::generateNextDebitNoteId(store(), at);
    }
};

TEST_F(SerialGeneratorTest, NextNumberFollowsTheStoredNumbersOfTheYear) {
    // In the month change case the highest serial is 12, from February, so March continues with
    // 13. Of the malformed ids, 2503000099 has a six-digit serial with a leading zero, 25030099
    // has four digits, and the others hold a letter or a lower-case prefix; SINV-250300003 alone
    // counts and gives 4. The widened case compares 99999, 100000 and 99998 as numbers, so 100001
    // follows. For debit notes, a DN id in the sales table is ignored: 30 stands there, yet the
    // next is 6, after the 5 among the notes.
    const NumberingCase cases[] = {
        {"first sale of the year", {}, {}, NumberingCase::Sales, on(2025, 3), "SINV-250300001"},
        {"month change keeps counting",
         {"SINV-250100007", "SINV-250200012"},
         {},
         NumberingCase::Sales,
         on(2025, 3),
         "SINV-250300013"},
        {"new year restarts in any month", {"SINV-251200044"}, {}, NumberingCase::Sales, on(2026, 1), "SINV-260100001"},
        {"other years are ignored",
         {"SINV-240300090", "SINV-260100004"},
         {},
         NumberingCase::Sales,
         on(2025, 6),
         "SINV-250600001"},
        {"wrong length or non-digit serial does not count",
         {"SINV-250300003", "SINV-2503000099", "SINV-25030099", "SINV-2503000a9", "sinv-250300050"},
         {},
         NumberingCase::Sales,
         on(2025, 3),
         "SINV-250300004"},
        {"sales numbers ignore refunds", {"CN250300040"}, {}, NumberingCase::Sales, on(2025, 3), "SINV-250300001"},
        {"credit notes count over refunds and notes",
         {"CN250300004"},
         {"CN250300009"},
         NumberingCase::Credit,
         on(2025, 3),
         "CN250300010"},
        {"refund sequence led by the sales table",
         {"CN250200011"},
         {"CN250300009"},
         NumberingCase::Credit,
         on(2025, 3),
         "CN250300012"},
        {"debit notes ignore credit numbers",
         {"CN250300004"},
         {"CN250300009"},
         NumberingCase::Debit,
         on(2025, 3),
         "DN250300001"},
        {"debit notes count only debit notes",
         {"DN250300030"},
         {"DN250200005"},
         NumberingCase::Debit,
         on(2025, 3),
         "DN250300006"},
        {"a widened serial counts by its value",
         {"SINV-250299999", "SINV-2503100000", "SINV-250399998"},
         {},
         NumberingCase::Sales,
         on(2025, 3),
         "SINV-2503100001"},
        {"a longer serial with a leading zero is not one of ours",
         {"SINV-250300007", "SINV-25030000099"},
         {},
         NumberingCase::Sales,
         on(2025, 3),
         "SINV-250300008"},
        {"the highest serial may be in an earlier month",
         {"SINV-250500120", "SINV-250600003"},
         {},
         NumberingCase::Sales,
         on(2025, 6),
         "SINV-250600121"},
    };
    // The cases share one database, so both tables and the marks are emptied before each. Clearing
    // the documents alone would not do: the 13 issued in one 2025 case could push up the numbers
    // of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a store that never issued a number.
        db().executeScript(
            QStringLiteral("DELETE FROM sales; DELETE FROM debit_credit_notes; DELETE FROM document_number_marks;"));
        for (const QString& id : c.sales) storeSale(id);
        for (const QString& id : c.notes) storeNote(id);
        const auto number = draw(c.kind, c.at);
        // Stops the test here, because the next line reads the value, which a failed draw doesn't
        // have.
        ASSERT_TRUE(number.has_value()) << number.error().message.toStdString();
        EXPECT_EQ(*number, QString::fromLatin1(c.expected));
    }
}

TEST_F(SerialGeneratorTest, PastTheFiveDigitsTheSerialWidensAndKeepsCounting) {
    struct Step {
        const char* name;
        NumberingCase::Kind kind;
        QString stored;  // the year's highest number so far
        const char* next;
    };
    const Step steps[] = {
        {"sales", NumberingCase::Sales, QStringLiteral("SINV-251299999"), "SINV-2512100000"},
        {"refunds and credit notes", NumberingCase::Credit, QStringLiteral("CN250699999"), "CN2512100000"},
        {"debit notes", NumberingCase::Debit, QStringLiteral("DN250199999"), "DN2512100000"},
    };
    // Nothing is cleared between the steps; they work on separate series and don't disturb each
    // other.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Inside the loop this name hides the fixture's store(). The calls to draw are not
        // affected, since draw is a member and uses the fixture's own.
        const auto store = [&](const QString& id) {
            step.kind == NumberingCase::Sales ? storeSale(id) : storeNote(id);
        };
        store(step.stored);
        const auto widened = draw(step.kind, on(2025, 12));
        ASSERT_TRUE(widened.has_value()) << widened.error().message.toStdString();
        EXPECT_EQ(*widened, QString::fromLatin1(step.next));
        // The widened number has to be stored so that the next draw meets 99999 and 100000 side by
        // side.
        store(*widened);
        // As text the widened number sorts below 99999; by value it is the highest.
        const auto after = draw(step.kind, on(2025, 12));
        ASSERT_TRUE(after.has_value());
        // Swaps the last digit for 1: SINV-2512100000 becomes SINV-2512100001.
        EXPECT_EQ(*after, QString::fromLatin1(step.next).chopped(1) + QLatin1Char('1'));
        // The next year starts again at five digits.
        EXPECT_EQ(draw(step.kind, on(2026, 1))->size(), step.stored.size());
    }
}

TEST_F(SerialGeneratorTest, ClosedStoreFailsInsteadOfHandingOutAFallback) {
    store().close();
    // The draw reports the closed store through its result, so no number reaches the caller.
    const auto number = SerialGenerator::generateNextSalesInvoiceId(store(), on(2025, 3));
    ASSERT_FALSE(number.has_value()) << number->toStdString();
    // The message joins the generator's own Arabic opening to the text of the store's error, which
    // keeps the cause visible.
    EXPECT_EQ(number.error().message,
              QStringLiteral("فشل في إنشاء رقم المستند: Database not initialized. Call initialize() first."));
}

TEST_F(SerialGeneratorTest, NumbersDrawnInsideATransactionSeeItsOwnInserts) {
    const QStringList drawn = store().transaction([&](SqlOperations& tx) {
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            // The draw goes through tx, not store(), so it reads the rows this unfinished
            // transaction has added. Without seeing them, it could give 1 again in the second and
            // third rounds.
            const QString id = SerialGenerator::generateNextSalesInvoiceId(tx, on(2025, 3)).value();
            tx.insert(QStringLiteral("sales"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("total"), 1.0},
                       {QStringLiteral("created_at"), QStringLiteral("2025-03-05T11:00:00.000")}},
                      ConflictAlgorithm::Abort);
            ids << id;
        }
        return ids;
    });
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("SINV-250300001"), QStringLiteral("SINV-250300002"),
                                  QStringLiteral("SINV-250300003")}));
}

// Deleting the newest documents of a year frees none of their numbers:
// every way the till deletes sales, and notes removed by hand.
TEST_F(SerialGeneratorTest, ANumberOnceIssuedIsNeverIssuedAgainWhateverIsDeleted) {
    // Works on the fixture's store, so its deletions and the draws below meet the same rows.
    SalesRepositoryImpl sales(storeAccess());
    const QDateTime at = on(2025, 3);
    // A failed draw becomes an empty text, which then fails the comparison with the expected
    // number. Credit numbers go into the sales table here, as refunds do, so the deletion by date
    // takes them too.
    const auto drawAndStore = [&](NumberingCase::Kind kind) {
        const QString id = draw(kind, at).value_or(QString());
        if (kind == NumberingCase::Debit) storeNote(id);
        else storeSale(id);
        return id;
    };
    for (int i = 0; i < 3; ++i) drawAndStore(NumberingCase::Sales);
    drawAndStore(NumberingCase::Credit);
    drawAndStore(NumberingCase::Debit);

    // Serials 1 and 2 remain. The highest stored serial plus one would give 3 again; the mark
    // makes it 4.
    ASSERT_TRUE(sales.deleteSale(QStringLiteral("SINV-250300003")));
    EXPECT_EQ(drawAndStore(NumberingCase::Sales), QStringLiteral("SINV-250300004"));
    ASSERT_TRUE(sales.deleteSalesByQuery(QStringLiteral("250300004")));
    EXPECT_EQ(drawAndStore(NumberingCase::Sales), QStringLiteral("SINV-250300005"));
    // The whole day, refunds too: nothing of the year is left in the store.
    ASSERT_TRUE(
        sales.deleteSalesInRange(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime(QDate(2025, 12, 31), QTime())));
    // The repository call removed sales and refunds; the debit note sits in another table and
    // needs its own statement.
    db().execute(QStringLiteral("DELETE FROM debit_credit_notes"));
    // The rows carry midnight of 1 January, exactly the start of the range, so the start has to be
    // included for the count to reach 0.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 0);
    // With both tables empty, the marks alone decide: sales had reached 5, credit and debit 1
    // each, so 6, 2 and 2 follow.
    EXPECT_EQ(draw(NumberingCase::Sales, at).value_or(QString()), QStringLiteral("SINV-250300006"));
    EXPECT_EQ(draw(NumberingCase::Credit, at).value_or(QString()), QStringLiteral("CN250300002"));
    EXPECT_EQ(draw(NumberingCase::Debit, at).value_or(QString()), QStringLiteral("DN250300002"));
    // Each year keeps its own mark.
    EXPECT_EQ(draw(NumberingCase::Sales, on(2026, 1)).value_or(QString()), QStringLiteral("SINV-260100001"));
}

// A number that only a refund or a note still names was issued: a sale
// deleted after its refund or its note keeps its number to itself.
TEST_F(SerialGeneratorTest, NumbersNamedByRefundsAndNotesAreNotIssuedAgain) {
    // Sale 7 itself is not stored; the refund's original_sale_id is the one trace of it, and the
    // next number has to be 8.
    db().execute(
        QStringLiteral("INSERT INTO sales (id, total, created_at, is_refund, original_sale_id) "
                       "VALUES ('CN250300001', 5.0, '2025-03-05T11:00:00.000', 1, 'SINV-250300007')"));
    EXPECT_EQ(draw(NumberingCase::Sales, on(2025, 3)).value_or(QString()), QStringLiteral("SINV-250300008"));
    db().execute(
        QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                       "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                       "cashier_name, cashier_username) VALUES ('DN250300001', 'debit', 'SINV-250300012', "
                       "'2025-03-01T00:00:00.000', 1, 1, 0, 1, '2025-03-05T00:00:00.000', 'c', 'c')"));
    // The note names invoice 12, which is above the 7 named by the refund, so the serial moves on
    // to 13.
    EXPECT_EQ(draw(NumberingCase::Sales, on(2025, 3)).value_or(QString()), QStringLiteral("SINV-250300013"));
}
