// The note form driven as staff use it: clicks and keys into whatever has
// the focus, over a real store in a temporary data root.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/data/persistence/persistence_manager.h"
#include "core/locale/localization.h"
#include "core/state/worker_pools.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "features/notes/ui/debit_credit_note_form_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "support/sale_builders.h"
#include "support/store_teardown.h"

namespace {

using SaleBuilders::line;
using SaleBuilders::sale;

bool takingPictures() { return !qgetenv("TALLORA_SCREENSHOT_DIR").isEmpty(); }

// A picture of the page for a person; only when TALLORA_SCREENSHOT_DIR names a folder.
void screenshot(QWidget* page, const QString& name) {
    // The folder's name arrives as bytes in the system's encoding, hence the conversion from local
    // 8-bit before it is used as a path.
    const QByteArray dir = qgetenv("TALLORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(300);
    page->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// The grand total's colour follows the note's type through the theme.
QString grandTotalTone(QWidget* form) {
    // The label is found by its object name; if it is missing the tone is empty and the comparison
    // fails instead of crashing.
    auto* grand = form->findChild<QLabel*>(QStringLiteral("noteGrandTotal"));
    return grand ? grand->property("tone").toString() : QString();
}

// The sign is put in front of the formatted amount with its own space, as in "- " for credit and
// "+ " for debit.
QString signedAmount(const char* sign, double amount) { return QString::fromLatin1(sign) + Money::format(amount); }

// Lists every toast still present under the window, older ones included, so the tests look for a
// message among them instead of expecting it alone.
QStringList toasts(QWidget* window) {
    QStringList texts;
    for (MotionToast* toast : window->findChildren<MotionToast*>()) texts << toast->message();
    return texts;
}

}  // namespace

// Each test gets a new store from init(), opens the form through open(), and drives it with pick()
// and typeInto(). Results are read from the widgets, from the cubit's state and, for the saved
// note, from the table itself.
class DebitCreditNoteFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void creditNoteFromAnInvoiceCard();
    void debitNoteFoundBySuggestions();
    void theProductListIsSearchedByEitherNameAndTheBarcode();
    void aRefundIsNeitherSuggestedNorTakenAsTheNotesInvoice();
    void arabicPage();

private:
    DebitCreditNoteFormScreen* open(const QString& invoiceId = {}, double vatRate = 0.15);
    // Opens the picker and takes the entry whose text starts with `text` by keys.
    void pick(const QString& text);
    void typeInto(QWidget* field, const QString& text);

    // One temporary folder serves the whole run; init() makes a new data root inside it for each
    // test.
    QTemporaryDir m_dir;
    // The form holds a plain pointer to this cubit. It is declared before the form so that it is
    // destroyed after it, the same order cleanup() uses.
    std::unique_ptr<DebitCreditNoteCubit> m_cubit;
    std::unique_ptr<DebitCreditNoteFormScreen> m_form;
    std::shared_ptr<DebitCreditNoteRepositoryImpl> m_notes;
};

void DebitCreditNoteFormTest::init() {
    // The name comes from the real time, not from the test's clock, which init() sets to the same
    // moment for each test and so could not tell the data roots apart.
    const QString root =
        QDir(m_dir.path()).filePath(QStringLiteral("data_%1").arg(QDateTime::currentMSecsSinceEpoch()));
    QDir().mkpath(root);
    // The store has to be initialized and made global before anything below, since the
    // repositories and the SQL statements all reach it through the global accessors.
    auto manager = std::make_unique<PersistenceManager>(root);
    manager->initialize();
    setGlobalPersistenceManager(std::move(manager));
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Puts today in June 2026, two days after the sales. The number expected for the note saved
    // later, CN260600002, carries that year and month.
    Clock::setFixed(QDateTime(QDate(2026, 6, 12), QTime(15, 0)));

    SalesRepositoryImpl sales(globalStoreAccess());
    const QDateTime first(QDate(2026, 6, 10), QTime(9, 30));
    // Three teas at 11.50, one of them already refunded, and two cakes at 23. The sale's total is
    // 34.50 + 46 = 80.50, the figure the form's summary starts from.
    QVERIFY(sales.saveSale(sale(QStringLiteral("SINV-260600001"),
                                {line(QStringLiteral("111"), QStringLiteral("Tea"), 3, 11.5, 1),
                                 line(QStringLiteral("222"), QStringLiteral("Cake"), 2, 23)},
                                first)));
    // Six more sales, numbered 00002 to 00007, a minute apart from 09:32 to 09:37. With the first
    // that makes seven, more than the five the suggestion list shows, so its limit and order can
    // be seen.
    for (int i = 2; i <= 7; ++i)
        QVERIFY(sales.saveSale(sale(QStringLiteral("SINV-2606%1").arg(i, 5, 10, QLatin1Char('0')),
                                    {line(QStringLiteral("333"), QStringLiteral("Juice"), 1, 5.75)},
                                    first.addSecs(60 * i))));
    // Tea is both in stock and on the first invoice, while Gift Box was never sold and so can be
    // offered only as a new product. Cake is not in the table and reaches the form through the
    // invoice alone.
    globalSqliteManager().database().execute(
        QStringLiteral("INSERT INTO products (id, name, barcode, price, stock, is_active, created_at) VALUES "
                       "('111', 'Tea', '111', 11.5, 9, 1, '2026-01-01T00:00:00.000'), "
                       "('999', 'Gift Box', '999', 21, 9, 1, '2026-01-01T00:00:00.000')"));

    m_notes = std::make_shared<DebitCreditNoteRepositoryImpl>(globalStoreAccess());
    // An earlier credit note took one tea back.
    DebitCreditNote earlier;
    earlier.type = DebitCreditNote::kCredit;
    earlier.originalInvoiceId = QStringLiteral("SINV-260600001");
    earlier.originalInvoiceDate = first;
    earlier.createdAt = first.addDays(1);
    // The line holds the net price: a tea at 11.50 with 15 % VAT is 10.
    earlier.items = {DebitCreditNoteItem::draft(QStringLiteral("Tea"), 1, 10, 0.15)};
    QVERIFY(m_notes->issueNote(earlier));

    // The repositories are real ones on the test store, and the notes repository is the one that
    // already issued the earlier note. The callbacks are stubs: the first answers "day" for any
    // argument and the second does nothing.
    m_cubit = std::make_unique<DebitCreditNoteCubit>(
        DebitCreditNoteCubit::Dependencies{m_notes, std::make_shared<SalesRepositoryImpl>(globalStoreAccess()),
                                           std::make_shared<ProductRepositoryImp>(globalStoreAccess()),
                                           [](const QString&) -> Result<QString> { return QStringLiteral("day"); },
                                           [](const QString&, const QString&, const QString&) {}, nullptr});
}

void DebitCreditNoteFormTest::cleanup() {
    // The form goes before the cubit it points to, and both go before the store is dropped.
    m_form.reset();
    m_cubit.reset();
    dropTestStore();
    Clock::reset();
}

// Builds the form, shows it and keeps it in m_form; the returned pointer is only borrowed. An
// empty invoice id opens the form with no sale chosen. `vatRate` is the store's rate, which the
// form uses to split prices.
DebitCreditNoteFormScreen* DebitCreditNoteFormTest::open(const QString& invoiceId, double vatRate) {
    // The application themes itself before it builds a page; a theme arriving later leaves the fonts of
    // widgets without a sheet of their own as they were, so pictures taken that way would not show the app.
    if (takingPictures()) ThemeApplier::applyCurrentLanguage();
    StoreInfo store;
    store.vatRate = vatRate;
    m_form = std::make_unique<DebitCreditNoteFormScreen>(DebitCreditNoteFormScreen::Dependencies{
        m_cubit.get(), [store] { return std::optional<StoreInfo>(store); },
        [] { return std::pair<QString, QString>(QStringLiteral("Sara Ali"), QStringLiteral("sara")); }, invoiceId});
    m_form->resize(1280, 800);
    m_form->show();
    m_form->activateWindow();
    // Keys reach the form only while its window is active. A failure here is only a warning,
    // because the tests wait for focus themselves where they depend on it.
    if (!QTest::qWaitForWindowActive(m_form.get())) qWarning("window not active");
    return m_form.get();
}

// Typed character by character, Arabic letters too, into whatever has the focus.
void typeText(const QString& text) {
    // QTest::keyClicks() goes through Latin-1 and cannot carry Arabic letters, so each character
    // is sent as the text of an unknown key.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void DebitCreditNoteFormTest::theProductListIsSearchedByEitherNameAndTheBarcode() {
    // The Arabic name and the second product are stored before the form opens, so they are there
    // when it reads the product list.
    globalSqliteManager().database().execute(
        QStringLiteral("UPDATE products SET name_ar = 'صندوق هدايا' WHERE id = '999'"));
    globalSqliteManager().database().execute(
        QStringLiteral("INSERT INTO products (id, name, name_ar, barcode, price, stock, is_active, created_at) VALUES "
                       "('888', 'Mug', 'كوب', '888', 9, 9, 1, '2026-01-01T00:00:00.000')"));
    DebitCreditNoteFormScreen* form = open(QStringLiteral("SINV-260600001"));
    // A debit note may add products the invoice never had, so only after this switch can Gift Box
    // and Mug be offered.
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Debit Note (Increase)")) QTest::mouseClick(b, Qt::LeftButton);
    QTRY_COMPARE(form->picker()->count(), 4);  // the invoice's Tea and Cake, then Gift Box and Mug

    QLineEdit* search = form->productSearchField();
    QTest::mouseClick(search, Qt::LeftButton);
    // typeText() sends its keys to the focused widget, so the search field must have the focus
    // first.
    QTRY_COMPARE(QApplication::focusWidget(), search);
    // The cases cover part of an Arabic name, a Latin name in another case, part of a barcode, and
    // an item of the invoice. "88" finds only Mug, whose barcode is 888.
    const struct {
        QString typed;
        QStringList offered;
    } cases[] = {
        {QStringLiteral("هدايا"), {QStringLiteral("Gift Box (New)")}},
        {QStringLiteral("MUG"), {QStringLiteral("Mug (New)")}},
        {QStringLiteral("88"), {QStringLiteral("Mug (New)")}},
        {QStringLiteral("Te"), {QStringLiteral("Tea (In Invoice)")}},
    };
    for (const auto& c : cases) {
        search->clear();
        typeText(c.typed);
        QTRY_COMPARE(form->picker()->count(), int(c.offered.size()));
        for (int i = 0; i < c.offered.size(); ++i) QCOMPARE(form->picker()->itemText(i), c.offered.at(i));
    }
    search->clear();
    typeText(QStringLiteral("كوب"));
    QTRY_COMPARE(form->picker()->count(), 1);
    // Picking from the narrowed list must give the product that is shown, not the one at that row
    // of the full list; the price below proves it, as 9 / 1.15 is 7.83.
    pick(QStringLiteral("Mug"));
    QCOMPARE(form->priceField()->text(), QStringLiteral("7.83"));  // 9 with 15 % VAT
    // Clearing the search brings back all four entries even after one has been chosen.
    search->clear();
    QTRY_COMPARE(form->picker()->count(), 4);
}

// Clicks the middle of the field, selects what it holds and types over it, so the new text
// replaces the old instead of joining it.
void DebitCreditNoteFormTest::typeInto(QWidget* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    // A popup closed just before may still hold the window's activation for a
    // while on a busy machine: keys sent meanwhile land in another field.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void DebitCreditNoteFormTest::pick(const QString& text) {
    QComboBox* picker = m_form->picker();
    QTest::mouseClick(picker, Qt::LeftButton);
    // The popup has to be open before the keys are sent, because only then does its list have the
    // focus.
    QTRY_VERIFY(picker->view()->isVisible());
    int row = -1;
    // There is no break, so if several entries start with `text` the last one is taken.
    for (int i = 0; i < picker->count(); ++i)
        if (picker->itemText(i).startsWith(text)) row = i;
    QVERIFY2(row >= 0, qPrintable(text));
    QWidget* view = QApplication::focusWidget();
    // The popup may open on any row. Home goes to the first, so the number of Down presses equals
    // the row's index.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!picker->view()->isVisible());
    // Confirms the choice. A failed check in this helper ends only the helper, and the calling
    // test goes on.
    QCOMPARE(picker->currentText().left(text.size()), text);
}

void DebitCreditNoteFormTest::creditNoteFromAnInvoiceCard() {
    DebitCreditNoteFormScreen* form = open(QStringLiteral("SINV-260600001"));
    // Set up before any action, so that the later count of one covers every close request the form
    // makes.
    QSignalSpy closed(form, &DebitCreditNoteFormScreen::closeRequested);
    QCOMPARE(form->invoiceField()->text(), QStringLiteral("SINV-260600001"));
    // The invoice is loaded after the form opens; the lines card appears once it has arrived.
    QTRY_VERIFY(form->linesCard()->isVisible());
    QCOMPARE(form->titleText(), QStringLiteral("Issue Credit Note"));
    QVERIFY(!form->saveButton()->isEnabled());
    // A number filled in by the caller is not a search, so it must not open the suggestions.
    QVERIFY(form->suggestionList()->isHidden());

    // 3 sold, 1 refunded, 1 taken back by the earlier note.
    QTRY_COMPARE(form->picker()->count(), 2);
    QCOMPARE(form->picker()->itemText(0), QStringLiteral("Tea (Remaining: 1.0)"));
    pick(QStringLiteral("Tea"));
    // 11.50 with 15 % VAT is 10.00 net. A credit note gives back what was charged, so the price
    // cannot be edited.
    QCOMPARE(form->priceField()->text(), QStringLiteral("10.00"));
    QVERIFY(form->priceField()->isReadOnly());

    // Two is more than the one tea still open to a credit, so the line is refused with a message
    // and nothing is added.
    typeInto(form->quantityField(), QStringLiteral("2"));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTRY_VERIFY(toasts(form).contains(
        QStringLiteral("Entered quantity (2.0) exceeds remaining allowed (1.0) for this product")));
    QVERIFY(form->lineTexts().isEmpty());

    // Not a number: one.
    typeInto(form->quantityField(), QStringLiteral("x"));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTRY_COMPARE(form->lineTexts().size(), 1);
    // The parts are name, VAT rate, quantity, net price and net total, separated by bars. The
    // total equals the price because the quantity is one.
    QCOMPARE(form->lineTexts().at(0), QString(QStringLiteral("Tea|VAT Rate: 15%|1.0 Qty|") + Money::format(10) +
                                              QLatin1Char('|') + Money::format(10)));
    // Adding a line clears the choice and sets the quantity back to one. The drafted tea already
    // counts, so its remaining quantity falls from 1.0 to 0.0 before anything is saved.
    QCOMPARE(form->picker()->currentIndex(), -1);
    QCOMPARE(form->quantityField()->text(), QStringLiteral("1"));
    QCOMPARE(form->picker()->itemText(0), QStringLiteral("Tea (Remaining: 0.0)"));
    // Net, VAT, total and the invoice's new total: 80.50 − 11.50 = 69. The earlier note is not
    // taken off here; the sum starts from the sale's own total.
    QCOMPARE(form->summaryTexts(), (QStringList{signedAmount("- ", 10), signedAmount("- ", 1.5),
                                                signedAmount("- ", 11.5), Money::format(80.5 - 11.5)}));
    QCOMPARE(grandTotalTone(form), QStringLiteral("credit"));

    // Nothing chosen: refused.
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTRY_VERIFY(toasts(form).contains(QStringLiteral("Please select a product")));

    // The refused click above leaves the drafted line in place, so the note can still be saved.
    QVERIFY(form->saveButton()->isEnabled());
    screenshot(form, QStringLiteral("note_form_en.png"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // A second press cannot store the note twice.
    QVERIFY(!form->saveButton()->isEnabled());
    // The button is disabled at once, before the save has finished, so this click does nothing.
    // The single close request and the row count below show that one note was stored.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(toasts(form).contains(QStringLiteral("Note adjusted and saved successfully!")));
    // The earlier note and this one, newest first. The new note takes the next number after it.
    QTRY_COMPARE(m_cubit->state().notes.size(), 2);
    QCOMPARE(m_cubit->state().notes.at(0).id, QStringLiteral("CN260600002"));
    QCOMPARE(m_cubit->state().notes.at(0).grandTotalChange, 11.5);
    // Counts the rows in the table itself, since the cubit's list alone would not show a note
    // stored twice.
    QCOMPARE(globalSqliteManager().database().scalar(QStringLiteral("SELECT COUNT(*) FROM debit_credit_notes")).toInt(),
             2);
    // Saving also lets go of the chosen invoice, so the cubit does not carry it over to the next
    // form.
    QVERIFY(!m_cubit->state().referencedInvoice);
}

void DebitCreditNoteFormTest::debitNoteFoundBySuggestions() {
    // A rate other than the usual 15 % shows that the form takes the store's own.
    DebitCreditNoteFormScreen* form = open({}, 0.05);
    QVERIFY(form->invoiceField()->text().isEmpty());
    QVERIFY(form->linesCard()->isHidden());
    QVERIFY(!form->saveButton()->isEnabled());

    QTest::mouseClick(form->invoiceField(), Qt::LeftButton);
    // Tapping the empty field offers the five newest of the seven sales, with 00007 from 09:37 at
    // the top.
    QTRY_COMPARE(form->suggestionList()->count(), 5);
    QVERIFY(form->suggestionList()->isVisible());
    QVERIFY(form->suggestionList()->item(0)->text().startsWith(QStringLiteral("SINV-260600007\n2026-06-10 09:37 | ")));

    // The field keeps the focus while the list is open, so typing goes on and narrows it. Only
    // SINV-260600001 contains "0001".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0001"));
    QTRY_COMPARE(form->suggestionList()->count(), 1);
    QListWidget* list = form->suggestionList();
    // The popup may still be placing its rows on a busy machine.
    QTRY_VERIFY(list->isVisible() && list->visualItemRect(list->item(0)).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(form->linesCard()->isVisible());
    QTRY_VERIFY(form->suggestionList()->isHidden());
    // Choosing a suggestion replaces the typed part with the full number.
    QCOMPARE(form->invoiceField()->text(), QStringLiteral("SINV-260600001"));

    // The button is found by its English label and the result is null if no button has it, so this
    // works only while the language is English.
    const auto debitButton = [&] {
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Debit Note (Increase)")) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    QTest::mouseClick(debitButton(), Qt::LeftButton);
    QTRY_COMPARE(form->titleText(), QStringLiteral("Issue Debit Note"));
    // Unlike on a credit note, the price may be changed here.
    QVERIFY(!form->priceField()->isReadOnly());
    // The invoice's Tea and Cake, then Gift Box. Tea is also a stored product but is listed once.
    QTRY_COMPARE(form->picker()->count(), 3);
    QCOMPARE(form->picker()->itemText(2), QStringLiteral("Gift Box (New)"));
    QCOMPARE(form->vatChoice()->itemText(0), QStringLiteral("Standard 5%"));

    // The store's own rate prices the line: 21 with 5 % VAT is 20 net.
    pick(QStringLiteral("Gift Box"));
    QCOMPARE(form->priceField()->text(), QStringLiteral("20.00"));
    typeInto(form->quantityField(), QStringLiteral("2"));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTRY_COMPARE(form->lineTexts().size(), 1);
    // Two at 20 net make 40, VAT of 5 % adds 2, and the total is 42. The fourth text, the
    // invoice's new total, is left out of this check.
    QCOMPARE(form->summaryTexts().mid(0, 3),
             (QStringList{signedAmount("+ ", 40), signedAmount("+ ", 2), signedAmount("+ ", 42)}));
    QCOMPARE(grandTotalTone(form), QStringLiteral("debit"));

    // Another sale: the lines drafted for this one go.
    typeInto(form->invoiceField(), QStringLiteral("0006"));
    // The list still holds the earlier search's one row until the new answer comes. Five searches run here
    // (the tap and four keys); on a loaded or instrumented build the last answer can take seconds.
    const bool found = QTest::qWaitFor(
        [&] { return list->count() == 1 && list->item(0)->text().startsWith(QStringLiteral("SINV-260600006")); },
        20000);
    // The message gives the state of the field and the list, so that a failure on a slow machine
    // can be understood from the log.
    QVERIFY2(found, qPrintable(QStringLiteral("field \"%1\", list %2 of %3 rows, first \"%4\", field focused %5")
                                   .arg(form->invoiceField()->text())
                                   .arg(list->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                                   .arg(list->count())
                                   .arg(list->count() > 0 ? list->item(0)->text() : QString())
                                   .arg(form->invoiceField()->hasFocus())));
    // The popup may still be placing its rows on a busy machine.
    QTRY_VERIFY(list->isVisible() && list->visualItemRect(list->item(0)).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Waits for the new sale itself before looking at the lines, because the old ones go as part
    // of that change.
    QTRY_VERIFY(m_cubit->state().referencedInvoice &&
                m_cubit->state().referencedInvoice->id == QStringLiteral("SINV-260600006"));
    QTRY_VERIFY(form->lineTexts().isEmpty());
    // With the lines gone there is nothing to store, so saving is off again.
    QVERIFY(!form->saveButton()->isEnabled());

    // A quote typed in the field is only text.
    QTest::mouseClick(form->invoiceField(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("' OR 1=1 --"));
    // Nothing visible is expected to change, so there is no condition to wait for; the pause gives
    // a search time to run and report an error.
    QTest::qWait(300);
    QVERIFY(!m_cubit->state().error);
}

// Notes adjust sales invoices: a refund, however new and whatever is typed,
// is not offered, and handed in by its number it is refused with the reason.
void DebitCreditNoteFormTest::aRefundIsNeitherSuggestedNorTakenAsTheNotesInvoice() {
    // The refund is dated 11 June, later than all seven sales, so if refunds were offered it would
    // come first in the list.
    SalesRepositoryImpl sales(globalStoreAccess());
    Sale refund = sale(QStringLiteral("CN260600005"), {line(QStringLiteral("111"), QStringLiteral("Tea"), 1, 11.5)},
                       QDateTime(QDate(2026, 6, 11), QTime(8, 0)), true);
    // The link to the original sale makes this a refund of the same invoice the form could
    // otherwise adjust.
    refund.refundOriginalInvoiceId = QStringLiteral("SINV-260600001");
    QVERIFY(sales.saveSale(refund));

    DebitCreditNoteFormScreen* form = open();
    QTest::mouseClick(form->invoiceField(), Qt::LeftButton);
    QTRY_COMPARE(form->suggestionList()->count(), 5);
    QListWidget* list = form->suggestionList();
    // The newest sale still comes first and the list still holds five entries, so the refund takes
    // up none of the places.
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("SINV-260600007\n")));
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(!list->item(i)->text().startsWith(QStringLiteral("CN")), qPrintable(list->item(i)->text()));
    // Its own number finds nothing.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CN2606"));
    // With no match the list is hidden rather than shown empty.
    QTRY_VERIFY(form->suggestionList()->isHidden());
    QCOMPARE(m_cubit->state().suggestedInvoices.size(), 0);
    // Closes the first form before the second is built, since both would use the same cubit.
    m_form.reset();

    // Handed in by its number, as a card would hand a sale's.
    form = open(QStringLiteral("CN260600005"));
    // The refusal comes after the lookup, so the message is waited for. The checks below then show
    // that the form stays as if no sale had been chosen.
    QTRY_VERIFY(toasts(form).contains(QStringLiteral("A note cannot be issued against a refund")));
    screenshot(form, QStringLiteral("note_form_refund_refused.png"));
    QVERIFY(!m_cubit->state().referencedInvoice);
    QVERIFY(form->linesCard()->isHidden());
    QVERIFY(!form->saveButton()->isEnabled());
}

void DebitCreditNoteFormTest::arabicPage() {
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    // The direction belongs to the whole application and is set apart from the language, so both
    // are changed before the form is built.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    DebitCreditNoteFormScreen* form = open(QStringLiteral("SINV-260600001"));
    QTRY_VERIFY(form->linesCard()->isVisible());
    QCOMPARE(form->titleText(), QStringLiteral("إصدار إشعار دائن"));
    // Neither cake was refunded or credited, so both remain. The entry's text is empty until the
    // invoice has loaded, which is why this check retries.
    QTRY_COMPARE(form->picker()->itemText(1), QStringLiteral("Cake (المتبقي: 2.0)"));
    pick(QStringLiteral("Cake"));
    // The quantity is left at its starting value of one, so the line is accepted as it stands.
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTRY_COMPARE(form->lineTexts().size(), 1);
    screenshot(form, QStringLiteral("note_form_ar.png"));
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QTEST_MAIN(DebitCreditNoteFormTest)
#include "debit_credit_note_form_test.moc"
