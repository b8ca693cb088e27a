/*
 * Runs DebitCreditNoteCubit against real repositories on a test database, following a note from
 * choosing a sale, through drafting lines, to saving and reloading the list. The day lookup and
 * the activity log are replaced by callbacks that record their arguments, and each emitted state
 * is collected, so a test can check the order of states as well as the final one. Work that
 * returns a future is awaited before the state is read. The last tests feed the cubit's state to
 * NoteLines::pickerEntries to check what the line picker would offer.
 */
#include "features/notes/state/debit_credit_note_cubit.h"

#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "features/notes/domain/note_lines.h"
#include "features/products/data/product_repository_imp.h"
#include "notes_fixture.h"
#include "support/stock_rows.h"

#include <QThreadPool>

using namespace notes_fixture;

namespace {

// One call of the activity callback, kept with its arguments in the order they arrive.
struct Logged {
    QString description, day, user;
};

class NoteCubitTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 6, 12), QTime(15, 0)));
        // This sale totals 3 × 11.5 + 2 × 23 = 80.5. One of the three teas is already refunded,
        // which later limits what a credit note can take back.
        storeSale(
            sale(QStringLiteral("SINV-260600001"), {line(QStringLiteral("111"), QStringLiteral("Tea"), 3, 11.5, 1),
                                                    line(QStringLiteral("222"), QStringLiteral("Cake"), 2, 23)}));
        storeSale(
            sale(QStringLiteral("SINV-260600002"), {line(QStringLiteral("333"), QStringLiteral("Juice"), 1, 5.75)}));
        // The callbacks write into the fixture's lists and the pool is passed as a bare pointer,
        // so the fixture must outlive the cubit.
        cubit = std::make_unique<DebitCreditNoteCubit>(DebitCreditNoteCubit::Dependencies{
            notes, std::make_shared<SalesRepositoryImpl>(store()), std::make_shared<ProductRepositoryImp>(store()),
            [this](const QString& user) -> Result<QString> {
                daysAsked << user;
                return QStringLiteral("day-1");
            },
            [this](const QString& description, const QString& day, const QString& user) {
                logged.append({description, day, user});
            },
            &pool});
        // Stores a copy of each state, because the cubit's current state moves on while earlier
        // steps are still to be compared.
        QObject::connect(cubit.get(), &DebitCreditNoteCubit::stateChanged,
                         [this](const DebitCreditNoteState& s) { states.append(s); });
    }
    void TearDown() override {
        // The cubit goes first, while the database, the pool and the lists its callbacks write to
        // still exist.
        cubit.reset();
        PersistenceTest::TearDown();
    }

    QThreadPool pool;
    // Also held by the fixture, so a test can store a note directly without going through the
    // cubit.
    std::shared_ptr<DebitCreditNoteRepositoryImpl> notes =
        std::make_shared<DebitCreditNoteRepositoryImpl>(storeAccess());
    std::unique_ptr<DebitCreditNoteCubit> cubit;
    QList<DebitCreditNoteState> states;
    QStringList daysAsked;
    QList<Logged> logged;
};

TEST_F(NoteCubitTest, ADebitNoteOfTwoAtTenIsStoredAsTwentyThreeAndListed) {
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    cubit->setNoteType(DebitCreditNote::kDebit);
    cubit->addDraftItem(QStringLiteral("Tea"), 2, 10, 0.15);
    cubit->addDraftItem(QStringLiteral("Bag"), 1, 4, 0);  // zero-rated: net only
    // Net is 2 × 10 + 1 × 4 = 24. VAT is 20 × 0.15 = 3, with nothing added for the bag, which
    // gives 27 in all.
    EXPECT_DOUBLE_EQ(cubit->totalNet(), 24);
    EXPECT_DOUBLE_EQ(cubit->totalVat(), 3);
    EXPECT_DOUBLE_EQ(cubit->totalGrand(), 27);
    // Lines are removed by their own id, not by name or position. Without the bag, net falls to 20
    // and the total to 23.
    cubit->removeDraftItem(cubit->state().draftItems.last().id);
    EXPECT_DOUBLE_EQ(cubit->totalNet(), 20);
    EXPECT_DOUBLE_EQ(cubit->totalGrand(), 23);

    // Drops the states from selecting and drafting, so index 0 below is the first state of the
    // save.
    states.clear();
    ASSERT_TRUE(finished(cubit->saveNote(QStringLiteral("Sara Ali"), QStringLiteral("sara"))));

    // loading → saved (once) → the reload's loading → the reloaded list.
    ASSERT_GE(states.size(), 4);
    EXPECT_TRUE(states[0].loading && states[0].saving);
    EXPECT_TRUE(states[1].saveSuccess);
    EXPECT_FALSE(states[1].loading || states[1].saving);
    // The success flag is already gone in the next state, so a listener reacting to it acts once,
    // not again on each state of the reload.
    EXPECT_FALSE(states[2].saveSuccess);
    EXPECT_TRUE(states[2].loading);
    const DebitCreditNoteState& last = cubit->state();
    EXPECT_FALSE(last.loading);
    ASSERT_EQ(last.notes.size(), 1);
    const DebitCreditNote& note = last.notes[0];
    // The digits 2606 match the fixed clock, June 2026, and the rest is the running number.
    EXPECT_EQ(note.id, QStringLiteral("DN260600001"));
    EXPECT_TRUE(note.isDebit());
    EXPECT_EQ(note.originalInvoiceId, QStringLiteral("SINV-260600001"));
    // The original total stays at the full 80.5; the refunded tea does not reduce it.
    EXPECT_DOUBLE_EQ(note.originalInvoiceTotal, 80.5);
    EXPECT_DOUBLE_EQ(note.netChange, 20);
    EXPECT_DOUBLE_EQ(note.vatChange, 3);
    EXPECT_DOUBLE_EQ(note.grandTotalChange, 23);
    // The two names passed to saveNote go different ways: the second, "sara", is stored on the
    // note, while the first, "Sara Ali", is used for the day lookup and the activity log.
    EXPECT_EQ(note.cashierUsername, QStringLiteral("sara"));
    EXPECT_EQ(note.shiftId, QStringLiteral("day-1"));  // the day it was issued in, whatever its time
    ASSERT_EQ(note.items.size(), 1);
    // The line total is net; the 3 of VAT appears only in the note's own sums.
    EXPECT_DOUBLE_EQ(note.items[0].lineTotal, 20);

    EXPECT_EQ(daysAsked, QStringList{QStringLiteral("Sara Ali")});
    ASSERT_EQ(logged.size(), 1);
    // The Arabic text reads "Debit note number DN260600001 for invoice SINV-260600001".
    EXPECT_EQ(logged[0].description, QStringLiteral("إشعار مدين رقم DN260600001 للفاتورة SINV-260600001"));
    EXPECT_EQ(logged[0].day, QStringLiteral("day-1"));
    EXPECT_EQ(logged[0].user, QStringLiteral("Sara Ali"));

    // The form resets the draft after it saw the success; the kind stays.
    cubit->resetSuccess();
    EXPECT_FALSE(cubit->state().referencedInvoice);
    EXPECT_TRUE(cubit->state().draftItems.isEmpty());
    EXPECT_TRUE(cubit->state().isDebit());
}

TEST_F(NoteCubitTest, ASecondSaveWhileOneRunsIsRefused) {
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    cubit->addDraftItem(QStringLiteral("Tea"), 1, 10, 0.15);
    const QFuture<void> first = cubit->saveNote(QStringLiteral("Sara"), QStringLiteral("sara"));
    // Nothing is awaited between the two calls, so this one arrives while the first save is still
    // running. It is turned away with a finished future, not queued behind the first, so a double
    // click cannot issue two notes.
    const QFuture<void> second = cubit->saveNote(QStringLiteral("Sara"), QStringLiteral("sara"));
    EXPECT_TRUE(second.isFinished());
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM debit_credit_notes")).toInt(), 1);
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(NoteCubitTest, SavingWithoutSaleOrLinesOrWithAFailingStoreKeepsTheDraft) {
    // Both the sale and the lines are missing here, and the missing sale is reported first. The
    // future is not awaited, as the error is already in the state when the call returns.
    cubit->saveNote(QStringLiteral("Sara"), QStringLiteral("sara"));
    EXPECT_EQ(cubit->state().error, DebitCreditNoteCubit::kNoInvoice);
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    cubit->saveNote(QStringLiteral("Sara"), QStringLiteral("sara"));
    EXPECT_EQ(cubit->state().error, DebitCreditNoteCubit::kNoLines);

    cubit->addDraftItem(QStringLiteral("Tea"), 1, 10, 0.15);
    // Only the table for the lines goes, so the failure comes from storing the lines while the
    // notes table itself is still usable.
    db().execute(QStringLiteral("DROP TABLE debit_credit_note_items"));
    ASSERT_TRUE(finished(cubit->saveNote(QStringLiteral("Sara"), QStringLiteral("sara"))));
    const DebitCreditNoteState& s = cubit->state();
    EXPECT_EQ(s.error, DebitCreditNoteRepositoryImpl::kSaveFailed);
    EXPECT_FALSE(s.loading || s.saving || s.saveSuccess);
    EXPECT_EQ(s.draftItems.size(), 1);
    EXPECT_TRUE(s.referencedInvoice);
    // No note row may remain without its lines: the save is all or nothing.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM debit_credit_notes")).toInt(), 0);
    // The activity log is written only for a note that was really stored.
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(NoteCubitTest, SelectingAnotherSaleDropsTheDraftAndAnUnknownNumberChangesNothing) {
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    cubit->addDraftItem(QStringLiteral("Tea"), 1, 10, 0.15);
    // The same sale again keeps what was drafted for it.
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    EXPECT_EQ(cubit->state().draftItems.size(), 1);

    // Selecting needs the complete number; this beginning, shared by both sales, counts as
    // unknown, although the suggestion search below accepts fragments.
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-2606"))));
    EXPECT_EQ(cubit->state().error, DebitCreditNoteCubit::kInvoiceNotFound);
    EXPECT_EQ(cubit->state().referencedInvoice->id, QStringLiteral("SINV-260600001"));
    EXPECT_EQ(cubit->state().draftItems.size(), 1);

    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600002"))));
    // A successful selection also clears the error left by the failed one.
    EXPECT_FALSE(cubit->state().error);
    EXPECT_EQ(cubit->state().referencedInvoice->id, QStringLiteral("SINV-260600002"));
    EXPECT_TRUE(cubit->state().draftItems.isEmpty());

    // Switching the kind empties the draft and keeps the sale; clearing drops both.
    cubit->addDraftItem(QStringLiteral("Juice"), 1, 5, 0.15);
    cubit->setNoteType(DebitCreditNote::kDebit);
    EXPECT_TRUE(cubit->state().draftItems.isEmpty());
    EXPECT_TRUE(cubit->state().referencedInvoice);
    cubit->addDraftItem(QStringLiteral("Juice"), 1, 5, 0.15);
    cubit->clearReferencedInvoice();
    EXPECT_FALSE(cubit->state().referencedInvoice);
    EXPECT_TRUE(cubit->state().draftItems.isEmpty());
    EXPECT_TRUE(cubit->state().isDebit());
}

TEST_F(NoteCubitTest, ACreditNoteCannotTakeBackWhatAnEarlierNoteTookBack) {
    // Tea: 3 sold, 1 refunded, 1 taken back by a stored credit note.
    ASSERT_TRUE(notes->issueNote(draft(DebitCreditNote::kCredit, QStringLiteral("SINV-260600001"),
                                       {DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15)})));
    // Selected only after the note above is stored, since the quantities already credited are
    // expected in the state once the selection is done.
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    // Held by reference on purpose: entries() is called again after a line is drafted and has to
    // see the changed state, which a copy would not show.
    const DebitCreditNoteState& s = cubit->state();
    EXPECT_DOUBLE_EQ(s.creditedQuantities.value(QStringLiteral("Tea")), 1);
    const auto entries = [&] {
        return NoteLines::pickerEntries(s.referencedInvoice, false, s.allProducts, s.creditedQuantities, s.draftItems,
                                        false);
    };
    // Of 3 sold, 1 was refunded and 1 credited, so 1.0 remains. The draft line added next uses it
    // up, and with 0.0 left the entry's last field turns true.
    EXPECT_EQ(entries().at(0),
              (NoteLines::PickerEntry{QStringLiteral("111"), QStringLiteral("Tea (Remaining: 1.0)"), false}));
    cubit->addDraftItem(QStringLiteral("Tea"), 1, 10, 0.15);
    EXPECT_EQ(entries().at(0),
              (NoteLines::PickerEntry{QStringLiteral("111"), QStringLiteral("Tea (Remaining: 0.0)"), true}));
    // What is credited or drafted for tea leaves the cake at its full 2.
    EXPECT_EQ(entries().at(1).text, QStringLiteral("Cake (Remaining: 2.0)"));
}

TEST_F(NoteCubitTest, ProductsAndSuggestionsFillTheFormAndTheLatestSearchWins) {
    StockRows::product(db(), {QStringLiteral("111"), QStringLiteral("Tea"), {}, 11.5, 5, 5});
    StockRows::product(db(), {QStringLiteral("444"), QStringLiteral("Mug"), {}, 23, 10, 5});
    StockRows::product(db(), {QStringLiteral("555"), QStringLiteral("Gone"), {}, 1, 1, 5, false});
    ASSERT_TRUE(finished(cubit->loadProducts()));
    // Three products are stored but two are expected: the row stored with the trailing false must
    // not be offered.
    ASSERT_EQ(cubit->state().allProducts.size(), 2);

    // Both searches are started before either is awaited, so their results may arrive in any
    // order. Each fragment fits just one of the sales, which shows whose result was kept.
    const QFuture<void> older = cubit->searchInvoiceSuggestions(QStringLiteral("0001"));
    const QFuture<void> newer = cubit->searchInvoiceSuggestions(QStringLiteral("0002"));
    // Waiting for the older one too matters: its late result could otherwise replace the newer
    // list after the check.
    ASSERT_TRUE(finished(older) && finished(newer));
    ASSERT_EQ(cubit->state().suggestedInvoices.size(), 1);
    EXPECT_EQ(cubit->state().suggestedInvoices[0].id, QStringLiteral("SINV-260600002"));

    // Selecting closes the list.
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    EXPECT_TRUE(cubit->state().suggestedInvoices.isEmpty());
}

// The line picker is narrowed through the catalogue's search: either name
// or the barcode, and the sale's own lines by what they were sold as.
TEST_F(NoteCubitTest, ProductSearchNarrowsThePickerByEitherNameOrBarcode) {
    StockRows::product(db(), {QStringLiteral("111"), QStringLiteral("Tea"), {}, 11.5, 5, 5});
    StockRows::product(db(), {QStringLiteral("444"), QStringLiteral("Strawberry Juice"), {}, 15, 10, 5});
    StockRows::product(db(), {QStringLiteral("555"), QStringLiteral("Beef Shawarma"), {}, 22, 10, 5});
    // The Arabic names must be in place before loadProducts reads the rows.
    db().execute(QStringLiteral("UPDATE products SET name_ar = 'عصير فراولة' WHERE id = '444'"));
    db().execute(QStringLiteral("UPDATE products SET name_ar = 'شاي' WHERE id = '111'"));
    ASSERT_TRUE(finished(cubit->loadProducts()));
    ASSERT_TRUE(finished(cubit->selectInvoice(QStringLiteral("SINV-260600001"))));
    cubit->setNoteType(DebitCreditNote::kDebit);
    // Chooses the picker's input by whether a search is active. foundProducts is optional, so a
    // search without hits stays an empty list and does not fall back to the whole catalogue.
    const auto entries = [&](bool arabic) {
        const DebitCreditNoteState& s = cubit->state();
        QStringList keys;
        for (const auto& entry : NoteLines::pickerEntries(
                 s.referencedInvoice, s.isDebit(), s.foundProducts ? *s.foundProducts : s.allProducts,
                 s.creditedQuantities, s.draftItems, arabic, s.foundProducts ? s.productSearch : QString()))
            keys << entry.key + QLatin1Char('=') + entry.text;
        return keys;
    };
    // " straw " shows that blanks are trimmed and case is ignored, and that an English match is
    // still displayed under its Arabic name. Beef Shawarma was given no Arabic name, so its
    // English one is shown. The suffixes mean "new" for a product outside the sale and "in the
    // invoice" for one of its lines. A sale line keeps the name it was sold under, so "شاي" finds
    // it but "Tea" is displayed.
    const struct {
        QString typed;
        QStringList offered;
    } cases[] = {
        {QStringLiteral("فراولة"), {QStringLiteral("444=عصير فراولة (جديد)")}},
        {QStringLiteral(" straw "), {QStringLiteral("444=عصير فراولة (جديد)")}},
        {QStringLiteral("55"), {QStringLiteral("555=Beef Shawarma (جديد)")}},
        // The sale's line "Tea", by its code and by the product's Arabic name.
        {QStringLiteral("11"), {QStringLiteral("111=Tea (في الفاتورة)")}},
        {QStringLiteral("شاي"), {QStringLiteral("111=Tea (في الفاتورة)")}},
        {QStringLiteral("zzz"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(finished(cubit->searchProducts(c.typed)));
        EXPECT_EQ(entries(true), c.offered);
    }
    // An empty search lifts the filter again.
    ASSERT_TRUE(finished(cubit->searchProducts(QString())));
    // Tea is in both the sale and the catalogue but is listed once: Tea and Cake from the sale,
    // then 444 and 555, make 4.
    EXPECT_EQ(entries(false).size(), 4) << "the sale's two lines, then the catalogue it lacks";
}

}  // namespace
