// The invoices page over the application's own registry and store, driven
// as staff drive it: taps on cards and chips, a scanner's burst of keys
// wherever the focus is, typing in the search field, the date popup.

#include "app/checkout_wiring.h"
#include "app/ui/invoices_page.h"
#include "core/state/background_reload.h"
#include "core/locale/bilingual.h"
#include "core/invoice/document_tools.h"
#include "core/printing/fake_print_service.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/palette.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/prompt.h"
#include "core/utils/money.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/date_popup.h"
#include "features/invoice/ui/invoice_filter_section.h"
#include "features/invoice/ui/invoice_list_section.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/invoice/ui/notes_tab.h"
#include "features/invoice/ui/partial_refund_dialog.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/notes/ui/debit_credit_note_form_screen.h"
#include "shared/sale_record/sales_repository.h"
#include "features/sales/domain/checkout_service.h"
#include "shell_environment.h"
#include "support/shown_toasts.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "support/app_services_access.h"
#include "support/invoice_preview_test_access.h"
#include "support/ground_host.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QImage>
#include <QScrollBar>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// The clock is fixed to this moment before each test, so the dates tests store and the day the
// application takes for today agree. June 2025 is also what the 2506 in the invoice numbers below
// stands beside. At 18:00 there is room to step back an hour or two for older sales without
// leaving the day, which the tests that filter on a single day rely on.
const QDateTime kNow(QDate(2025, 6, 12), QTime(18, 0));

// The total is what was paid after the discount, while the line keeps the amount before it. With
// total 18 and discount 2 the line is 2 units at 10, line total 20, and the sale's total is 18. A
// refund names SINV-2506-00001 as its original whatever its own id is, so a test that reads the
// original back must store a sale under that number too.
Sale storedSale(const QString& id, const QDateTime& at, double total, bool refund = false, double discount = 0) {
    SaleItem item;
    item.lineId = id + QStringLiteral("-1");
    item.productId = QStringLiteral("6281000000011");
    item.name = QStringLiteral("Cappuccino");
    item.price = (total + discount) / 2;
    item.quantity = 2;
    item.total = total + discount;
    Sale sale;
    sale.id = id;
    sale.date = at;
    sale.total = total;
    sale.discountAmount = discount;
    sale.items = 1;
    sale.saleItems = {item};
    sale.cashierName = QStringLiteral("Sara Ali");
    sale.invoiceTypeIndex = refund ? 1 : 0;
    if (refund) sale.refundOriginalInvoiceId = QStringLiteral("SINV-2506-00001");
    return sale;
}

// Saves straight through the repository under the numbers the test chose, with no checkout
// involved. A QVERIFY that fails here returns from this helper only: the failure is recorded, but
// the calling test runs on.
void store(const QList<Sale>& sales) {
    auto& repository = *appServices().sales;
    for (const Sale& sale : sales) QVERIFY(repository.saveSale(sale).has_value());
}

// A note of Sara's against the first sale, issued now.
void storeNote(const char* id, const QString& type, double amount) {
    DebitCreditNote note;
    note.id = QString::fromLatin1(id);
    note.type = type;
    note.originalInvoiceId = QStringLiteral("SINV-2506-00001");
    note.originalInvoiceDate = kNow.addDays(-1);
    note.originalInvoiceTotal = 100;
    note.grandTotalChange = amount;
    // The amount includes 15% VAT, so dividing by 1.15 gives the net: 11.5 becomes 10 net and 1.5
    // VAT, 23 becomes 20 and 3. The VAT is taken by subtraction rather than by a second rate, so
    // the two parts add up to the grand total.
    note.netChange = amount / 1.15;
    note.vatChange = amount - note.netChange;
    note.createdAt = kNow;
    note.cashierName = QStringLiteral("Sara Ali");
    QVERIFY(appServices().notes->saveNote(note).has_value());
}

// What the list's viewport was asked to draw.
struct PaintedRegion : QObject {
    // The union of the regions of the paint events seen so far, in the watched widget's own
    // coordinates. It only grows, so a test clears it, and the count with it, right before the
    // step it wants to measure.
    QRegion painted;
    int paints = 0;
    // Returning false lets the event go on to the widget, which therefore still draws as usual;
    // the filter only takes notes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// Sale i is numbered i, padded to five digits, dated i minutes before kNow and worth i, so the
// lowest number is the newest and the list is already newest first. Two calls from the same start
// share their beginning: (1, 40) opens with exactly the sales of (1, 20), which is how tests
// imitate a further page arriving.
QList<Sale> numberedSales(int from, int count) {
    QList<Sale> sales;
    for (int i = from; i < from + count; ++i)
        sales << storedSale(QStringLiteral("SINV-2506-%1").arg(i, 5, 10, QLatin1Char('0')), kNow.addSecs(-60 * i), i);
    return sales;
}

// Reads the list view rather than the cubit's state, so a comparison covers what the cards are
// made from, in their order from top to bottom.
QStringList listedIds(const InvoiceScreen& screen) {
    QStringList ids;
    for (const Sale& sale : screen.listSection()->listView()->sales()) ids << sale.id;
    return ids;
}

// The page shown on the navigator's stack, as the main window shows it, once its first read is in.
struct Page {
    // Declared as a member so that it outlives the destructor's body, where the navigator lets go
    // of it. The screen is a plain pointer which this struct does not delete itself.
    QStackedWidget host;
    InvoiceScreen* screen = nullptr;
    bool read = false;  // the first read is in

    // The signed-in user is read here, so a test logs in before it makes a Page. Sales are stored
    // before it as well, so that the first read finds them.
    explicit Page(bool manager, int width = 1280) {
        DashboardPageContext context;
        context.isManager = manager;
        context.currentUser = appServices().users->user();
        screen = makeInvoicesPage(appServices(), context);
        // Connected before the page is pushed and shown, so the end of the first read cannot be
        // missed. The flag latches: once a state with loading off has come, later reads do not
        // take it back. The host is the connection's context, which ends the connection when the
        // host goes.
        QObject::connect(&screen->invoices(), &InvoiceCubit::stateChanged, &host,
                         [this](const InvoiceState& state) { read = read || !state.loading; });
        host.resize(width, 860);
        // The host has to be in place before the push, since the page is pushed onto it.
        AppNavigator::instance().setHost(&host);
        AppNavigator::instance().push(screen);
        host.show();
        // Key clicks are sent to the application's focus widget, and there is none while no window
        // is active. A window that stays inactive gives only a warning here, as tests that merely
        // tap may still do.
        if (!QTest::qWaitForWindowActive(&host)) qWarning("the page's window did not become active");
    }
    // The navigator is a singleton that outlives this struct, so it must forget the host before
    // the member is destroyed.
    ~Page() { AppNavigator::instance().setHost(nullptr); }

    // Before the first read neither loading flag is up, so without the latch this would return at
    // once over an empty list. After that read the two flags alone decide: the cubit must be done
    // and the list must have stopped showing its busy bar. It gives up after five seconds and
    // returns false, which is why callers wrap it in QVERIFY.
    bool settled() const {
        return QTest::qWaitFor(
            [this] { return read && !screen->invoices().state().loading && !screen->listSection()->showsLoading(); },
            5000);
    }
    InvoiceListView* list() const { return screen->listSection()->listView(); }
    // Without an action the tap is meant for the card itself, so its rectangle is cut by 80 on the
    // left and 400 on the right to keep clear of the buttons. On a card 1200 wide starting at 0
    // the tap lands at about 440 instead of 600. The click goes to the viewport at that point, so
    // the row has to be in view.
    void tapCard(int row, std::optional<InvoiceCard::Action> action = std::nullopt) const {
        const QRect at = action ? list()->actionRect(row, *action) : list()->cardRect(row).adjusted(80, 10, -400, -10);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    }
    // Five pixels above the viewport's bottom edge. This is blank only while the cards are too few
    // to reach down there, as with the three sales of the test that uses it.
    void tapBlankBelowCards() const {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(list()->viewport()->width() / 2, list()->viewport()->height() - 5));
    }
};

// The one product the refund walks sell: the cappuccino the stored sales hold.
void addCappuccino(double price, int stock) {
    // The id is the product id that storedSale puts on its lines, so a refund of a stored sale
    // meets a product that exists. The creation time comes from the application's clock, which the
    // tests hold fixed.
    globalSqliteManager().transaction([&](SqlOperations& tx) {
        tx.insert(QStringLiteral("products"), {{QStringLiteral("id"), QStringLiteral("6281000000011")},
                                               {QStringLiteral("barcode"), QStringLiteral("6281000000011")},
                                               {QStringLiteral("name"), QStringLiteral("Cappuccino")},
                                               {QStringLiteral("price"), price},
                                               {QStringLiteral("stock"), stock},
                                               {QStringLiteral("created_at"), isoTimestamp(Clock::now())}});
    });
}

// What the refund dialog shows in one cell of its table (row 0 is the first line).
QString refundCell(PartialRefundDialog* dialog, int row, int column) {
    auto* rows = dialog->findChild<QWidget*>(QStringLiteral("refundRows"));
    auto* grid = rows ? qobject_cast<QGridLayout*>(rows->layout()) : nullptr;
    QLayoutItem* item = grid ? grid->itemAtPosition(row + 1, column) : nullptr;
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<no cell>");
}

// With TALLORA_SCREENSHOT_DIR set, a picture of `widget` for a person to look at.
void picture(QWidget* widget, const QString& name) {
    const QString shots = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // Without the variable an ordinary run spends neither the wait nor the grab, so walks can call
    // this freely in their middle.
    if (shots.isEmpty()) return;
    QDir().mkpath(shots);
    // Runs the event loop for a moment, so that pending layouts and paints are done before the
    // widget is grabbed.
    QTest::qWait(300);
    widget->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

// A row for each interface language, by its code.
void languageRows() {
    // The column's name is what the tests fetch, so renaming it here means renaming it in each
    // QFETCH that reads these rows.
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
}

// The focus widget is asked for again at each key, because a key may itself move the focus. No
// delay is put between the keys, which makes them a burst as from a scanner. A character outside
// Latin-1 would turn into a zero, so the texts given here are plain ASCII.
void typeKeys(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

}  // namespace

// Each slot starts from a fresh environment, an English interface, a fixed clock and a printer
// that only records. Tests of the whole page mostly follow one order: log in, store the sales,
// make a Page, wait until it has settled, then act and wait again after each change that starts a
// read. Tests of a single widget build it alone and feed it state by hand, with no cubit behind
// it.
class InvoiceScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard writable locations to Qt's test directories, so that a run does not touch
    // the settings and data of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // The environment comes first, as the language is set within it. The clock is fixed anew
        // for each test because one of them advances it, and the new fake printer starts with no
        // dialogs and no jobs, so tests can compare counts from zero.
        m_env = std::make_unique<ShellEnvironment>();
        ShellEnvironment::setLanguage(QStringLiteral("en"));
        Clock::setFixed(kNow);
        m_printer = std::make_shared<FakePrintService>();
        PrintingService::setPrintService(m_printer);
    }
    void cleanup() {
        // The printing service is static and outlives the test, so it lets go of the fake before
        // the environment is taken down.
        PrintingService::setPrintService(nullptr);
        m_env.reset();
    }

    void aScanAfterATapOnTheListFindsTheInvoiceByItsWholeNumber();
    void theEnterOfAScanDoesNotPressTheButtonATapLeftFocused();
    void typingInTheSearchFieldWaitsForAPauseAndClearingAppliesAtOnce();
    void theListSaysNothingOfTheStoreBeforeItsFirstRead();
    void chipsAndDatesNarrowTheListAndACancelledPopupChangesNothing();
    void cardsAndTheFilterBarOfferDeleteToAManagerOnly_data();
    void cardsAndTheFilterBarOfferDeleteToAManagerOnly();
    void aManagerClearsADayIncludingWhatTheSearchHidesAndDeletesOneCard();
    void aRefundAndANoteAreReachedFromASaleCard();
    void aBulkDeleteFreesNoNumberAndARefundGoesBackByTheSalesMethod();
    void aBulkDeleteFromLaterThanToIsRefusedWithoutAQuestion();
    void aReprintGoesThroughTheDialogOnTheRollAndOnlyAPrintClaimsSo();
    void aRefundReprintsAndOpensAsACreditNoteNamingItsSale();
    void theNotesTabListsSignedAmountsAndItsOwnIssueButton();
    void theNotesTabChosenBeforeThePageFirstShowsListsItsNotes();
    void theNotesListStandsOnThePageGroundBetweenItsCards();
    void aFurtherPageDrawsOnlyTheCardsItBringsIntoView();
    void theFilterBarIsLeftAsItIsWhileOnlyTheCardsChange();
    void theSearchBadgeSitsBesideOrUnderTheFieldFromTheFirstSearch_data();
    void theSearchBadgeSitsBesideOrUnderTheFieldFromTheFirstSearch();
    void aRestingCardOverAKnownGroundLooksAsIfDrawnInPlace_data();
    void aRestingCardOverAKnownGroundLooksAsIfDrawnInPlace();
    void drawingThePageAheadSettlesAndLeavesNothingBehind();
    void whileAReadRunsTheCardsGiveWayToTheBusyBarAndComeBack();
    void theBusyListLooksAsTheLoadingViewDid_data();
    void theBusyListLooksAsTheLoadingViewDid();
    void theFirstReadShowsItsBusyBarWithoutShowingOrHidingAWidget();
    // With TALLORA_SCREENSHOT_DIR set: pictures of both tabs, wide and
    // narrow, and of the refund dialog, in Arabic and English.
    void pictures_data();
    void pictures();

private:
    std::unique_ptr<ShellEnvironment> m_env;
    // Shared with the printing service, so a test can set how the next dialog ends and afterwards
    // read which dialogs, jobs and documents reached it.
    std::shared_ptr<FakePrintService> m_printer;
};

// Four scans on one page: one ended by Enter, one ended by silence, one with nothing in it, and
// one key under a dialog. What each leaves behind is the start of the next, so their order
// matters; the field still shows the second scan's number at the end.
void InvoiceScreenTest::aScanAfterATapOnTheListFindsTheInvoiceByItsWholeNumber() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // One month's numbers share their first eight characters.
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-3600), 10),
           storedSale(QStringLiteral("SINV-2506-00002"), kNow.addSecs(-1800), 20),
           storedSale(QStringLiteral("SINV-2506-00003"), kNow.addSecs(-600), 30)});
    Page page(false);
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen).size(), 3);
    QLineEdit* field = page.screen->searchField();

    // The cashier was in the search field, then tapped the list: the scanner's keys land there.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), field);
    page.tapBlankBelowCards();
    // Without this the keys below could simply be typed into the field, and the page's handling of
    // a scan that lands elsewhere would go untested.
    QVERIFY(QApplication::focusWidget() != field);
    typeKeys(QStringLiteral("SINV-2506-00002"));
    QCOMPARE(field->text(), QStringLiteral("SINV-2506-00002"));
    QCOMPARE(page.screen->invoices().state().searchQuery, QString());  // shown, not yet applied
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(page.screen->invoices().state().searchQuery, QStringLiteral("SINV-2506-00002"));
    QVERIFY(page.settled());
    // The first eight characters, SINV-250, fit all three stored sales, so only a search by the
    // whole number leaves this one.
    QCOMPARE(listedIds(*page.screen), QStringList{QStringLiteral("SINV-2506-00002")});
    QCOMPARE(page.screen->filterSection()->searchBadgeLabel()->text(), QStringLiteral("Search: SINV-2506-00002"));
    QVERIFY(page.screen->filterSection()->searchBadge()->isVisible());

    // A burst without Enter is applied after the scanner's pause; a control
    // key or a modifier in it types nothing and does not end it.
    typeKeys(QStringLiteral("SINV-2506"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    typeKeys(QStringLiteral("-00003"));
    QCOMPARE(field->text(), QStringLiteral("SINV-2506-00003"));
    QTRY_COMPARE(page.screen->invoices().state().searchQuery, QStringLiteral("SINV-2506-00003"));
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen), QStringList{QStringLiteral("SINV-2506-00003")});

    // Enter with nothing scanned applies the empty search; the field keeps what it showed.
    page.tapBlankBelowCards();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(page.screen->invoices().state().searchQuery, QString());
    QCOMPARE(field->text(), QStringLiteral("SINV-2506-00003"));
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen).size(), 3);

    // While a question lies over the page the keys are the question's.
    PromptScript noDialogs;
    // Opened rather than executed, so the call returns and the test can go on sending keys while
    // the dialog is up.
    ConfirmDialog over({.title = QStringLiteral("Busy")}, &page.host);
    over.open();
    QVERIFY(QTest::qWaitForWindowActive(&over));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    // To show that nothing happens there is no change to wait for. Twice the silence is long
    // enough for the page to have applied the 7, had it reached the page.
    QTest::qWait(InvoiceScreen::kScanSilenceMs * 2);
    QCOMPARE(field->text(), QStringLiteral("SINV-2506-00003"));
    QCOMPARE(page.screen->invoices().state().searchQuery, QString());
}

// A tap on "Clear Filters" leaves it with the keyboard focus; the scan that
// follows is found, and its Enter does not clear it again.
void InvoiceScreenTest::theEnterOfAScanDoesNotPressTheButtonATapLeftFocused() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-3600), 10),
           storedSale(QStringLiteral("SINV-2506-00002"), kNow.addSecs(-1800), 20)});
    Page page(false);
    QVERIFY(page.settled());
    GradientIconButton* clear = page.screen->filterSection()->clearFiltersButton();
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    QVERIFY(page.settled());
    QTRY_COMPARE(QApplication::focusWidget(), clear);
    int pressesOnTheButton = 0;
    // Connected after the first tap, so that tap is not counted: a count above zero can only come
    // from the scan's own keys.
    QObject::connect(clear, &QAbstractButton::clicked, [&] { ++pressesOnTheButton; });

    typeKeys(QStringLiteral("SINV-2506-00002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(page.settled());
    QCOMPARE(pressesOnTheButton, 0);
    // A press of the button by the scan's Enter would also have emptied the search, so the query
    // that stayed and the single card below confirm the count from the page's side.
    QCOMPARE(page.screen->invoices().state().searchQuery, QStringLiteral("SINV-2506-00002"));
    QCOMPARE(listedIds(*page.screen), QStringList{QStringLiteral("SINV-2506-00002")});
}

// The page's first frame comes before its first read: "No recent invoices"
// there flashed over a store full of them.
void InvoiceScreenTest::theListSaysNothingOfTheStoreBeforeItsFirstRead() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-60), 10)});
    DashboardPageContext context;
    context.currentUser = appServices().users->user();
    // Made by hand instead of through Page, which would already have shown the page and waited for
    // its read. The page has no parent here, so the test owns it.
    std::unique_ptr<InvoiceScreen> screen(makeInvoicesPage(appServices(), context));
    // In this state the list claims neither that the store is empty nor that a read is running,
    // although one sale is stored.
    QVERIFY(!screen->listSection()->showsEmpty());
    QVERIFY(!screen->listSection()->showsLoading());

    // Once read, an empty period says so.
    screen->resize(1280, 860);
    screen->show();
    QTRY_COMPARE(listedIds(*screen), QStringList{QStringLiteral("SINV-2506-00001")});
    // A period about a month before the only sale. Here the list may call itself empty, since a
    // read has looked, and its title speaks of the period rather than of the store.
    screen->invoices().setDate(kNow.addDays(-30), kNow.addDays(-29));
    QTRY_VERIFY(screen->listSection()->showsEmpty());
    QCOMPARE(screen->listSection()->emptyTitle(), QStringLiteral("No invoices in the selected period"));
}

void InvoiceScreenTest::typingInTheSearchFieldWaitsForAPauseAndClearingAppliesAtOnce() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // The first sale gets another product name and barcode than storedSale's own, so that a search
    // by either one separates the two sales.
    Sale named = storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-60), 10);
    named.saleItems[0].name = QStringLiteral("Chocolate Cake");
    named.saleItems[0].productId = QStringLiteral("6281000000028");
    store({named, storedSale(QStringLiteral("SINV-2506-00002"), kNow.addSecs(-30), 20)});
    Page page(false);
    QVERIFY(page.settled());
    QLineEdit* field = page.screen->searchField();
    QTest::mouseClick(field, Qt::LeftButton);

    // A product's name, a product's barcode, an invoice number: each typed, each found after the pause.
    struct Case {
        QString typed;
        QStringList found;
    };
    for (const Case& c : {Case{QStringLiteral("Chocolate"), {QStringLiteral("SINV-2506-00001")}},
                          Case{QStringLiteral("6281000000011"), {QStringLiteral("SINV-2506-00002")}},
                          Case{QStringLiteral("-00002"), {QStringLiteral("SINV-2506-00002")}}}) {
        // Emptying the field applies at once, which puts the query back to empty before the next
        // case is typed. Without it the check below that nothing is applied while typing would
        // meet the query of the case before.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeKeys(c.typed);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(page.screen->invoices().state().searchQuery, QString());  // not while typing
        QTRY_COMPARE(page.screen->invoices().state().searchQuery, c.typed);
        QVERIFY(page.settled());
        QVERIFY2(listedIds(*page.screen) == c.found,
                 qPrintable(c.typed + QStringLiteral(": ") + listedIds(*page.screen).join(QLatin1Char(','))));
    }
    // Enter applies at once; emptying the field shows everything at once.
    typeKeys(QStringLiteral("9"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(page.screen->invoices().state().searchQuery, QStringLiteral("-000029"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(page.screen->invoices().state().searchQuery, QString());
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen).size(), 2);
}

void InvoiceScreenTest::chipsAndDatesNarrowTheListAndACancelledPopupChangesNothing() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // The times sit on the edges of their days: midnight at the start of the 10th and of the 12th,
    // and the last second of the 11th. A day filter that is off by a second at either end would
    // let a neighbour in or lose a sale of its own.
    store({storedSale(QStringLiteral("SINV-2506-00001"), QDateTime(QDate(2025, 6, 10), QTime(0, 0)), 10),
           storedSale(QStringLiteral("SINV-2506-00002"), QDateTime(QDate(2025, 6, 11), QTime(23, 59, 59)), 20),
           storedSale(QStringLiteral("CN-2506-00001"), QDateTime(QDate(2025, 6, 11), QTime(12, 0)), 5, true),
           storedSale(QStringLiteral("SINV-2506-00003"), QDateTime(QDate(2025, 6, 12), QTime(0, 0)), 30)});
    Page page(false);
    QVERIFY(page.settled());
    InvoiceFilterSection* bar = page.screen->filterSection();

    struct Chip {
        InvoiceFilterType type;
        QStringList listed;
    };
    // The full list comes last on purpose: the date steps below need the type filter back on all,
    // and their expected lists include the credit note.
    for (const Chip& c : {Chip{InvoiceFilterType::refunded, {QStringLiteral("CN-2506-00001")}},
                          Chip{InvoiceFilterType::sales,
                               {QStringLiteral("SINV-2506-00003"), QStringLiteral("SINV-2506-00002"),
                                QStringLiteral("SINV-2506-00001")}},
                          Chip{InvoiceFilterType::all,
                               {QStringLiteral("SINV-2506-00003"), QStringLiteral("SINV-2506-00002"),
                                QStringLiteral("CN-2506-00001"), QStringLiteral("SINV-2506-00001")}}}) {
        QTest::mouseClick(bar->typeChip(c.type), Qt::LeftButton);
        QVERIFY(page.settled());
        QCOMPARE(listedIds(*page.screen), c.listed);
        QVERIFY(bar->typeChip(c.type)->isSelected());
    }

    // Opens the popup from a button, picks a day and confirms it with Return. The popup starts on
    // today even when the button already has a day, as the third use shows, and offers no day
    // after today or before 2020. A failed check leaves only this lambda, not the test.
    const auto pickDay = [&](FilterBarButton* button, const QDate& day) {
        QTest::mouseClick(button, Qt::LeftButton);
        auto* popup = page.screen->findChild<DatePopup*>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->calendar()->selectedDate(), kNow.date());
        QCOMPARE(popup->calendar()->maximumDate(), kNow.date());
        QCOMPARE(popup->calendar()->minimumDate(), QDate(2020, 1, 1));
        popup->calendar()->setSelectedDate(day);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits until the popup is really gone; otherwise the next search by type could find the
        // old one.
        QTRY_VERIFY(!page.screen->findChild<DatePopup*>());
    };
    // Both days count whole: 00:00 of the first to 23:59:59 of the last.
    pickDay(bar->fromButton(), QDate(2025, 6, 11));
    pickDay(bar->toButton(), QDate(2025, 6, 11));
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen),
             (QStringList{QStringLiteral("SINV-2506-00002"), QStringLiteral("CN-2506-00001")}));
    QCOMPARE(bar->fromButton()->text(), QStringLiteral("2025-06-11"));

    // Escape closes the popup without a day.
    QTest::mouseClick(bar->toButton(), Qt::LeftButton);
    QTRY_VERIFY(page.screen->findChild<DatePopup*>() && page.screen->findChild<DatePopup*>()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!page.screen->findChild<DatePopup*>());
    // The day chosen before is still there, so Escape neither cleared it nor took the popup's
    // preselected today.
    QCOMPARE(page.screen->invoices().state().endDate->date(), QDate(2025, 6, 11));

    // An end before the start is taken as given: nothing in the period.
    pickDay(bar->toButton(), QDate(2025, 6, 10));
    QVERIFY(page.settled());
    QVERIFY(page.screen->listSection()->showsEmpty());
    QCOMPARE(page.screen->listSection()->emptyTitle(), QStringLiteral("No invoices in the selected period"));

    QTest::mouseClick(bar->clearFiltersButton(), Qt::LeftButton);
    QVERIFY(page.settled());
    const InvoiceState& state = page.screen->invoices().state();
    QVERIFY(!state.startDate && !state.endDate);
    QCOMPARE(state.filterType, InvoiceFilterType::all);
    QCOMPARE(listedIds(*page.screen).size(), 4);
    QCOMPARE(bar->fromButton()->text(), QStringLiteral("Choose Date"));
}

void InvoiceScreenTest::cardsAndTheFilterBarOfferDeleteToAManagerOnly_data() {
    QTest::addColumn<bool>("manager");
    QTest::newRow("cashier") << false;
    QTest::newRow("manager") << true;
}

void InvoiceScreenTest::cardsAndTheFilterBarOfferDeleteToAManagerOnly() {
    QFETCH(bool, manager);
    ShellEnvironment::loginAs(QStringLiteral("ali"), manager ? UserType::manager : UserType::cashier);
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-60), 10),
           storedSale(QStringLiteral("CN-2506-00001"), kNow.addSecs(-30), 5, true)});
    // The credit note is thirty seconds newer than the sale, so it is row 0 and the sale is row 1
    // in all checks below.
    Page page(manager);
    QVERIFY(page.settled());
    using A = InvoiceCard::Action;
    // A sale can be refunded and have a note issued against it by anyone; a refund offers neither.
    // Deleting is added for a manager on both kinds, and printing is on each of the four
    // combinations.
    const QList<A> sale =
        manager ? QList<A>{A::refund, A::remove, A::issueNote, A::print} : QList<A>{A::refund, A::issueNote, A::print};
    const QList<A> refund = manager ? QList<A>{A::remove, A::print} : QList<A>{A::print};
    QCOMPARE(listedIds(*page.screen),
             (QStringList{QStringLiteral("CN-2506-00001"), QStringLiteral("SINV-2506-00001")}));
    // An empty rectangle means the card does not offer the action. Going through all four actions
    // also catches a button that should not be there, not just one that is lacking.
    for (const A action : {A::refund, A::remove, A::issueNote, A::print}) {
        QCOMPARE(!page.list()->actionRect(1, action).isEmpty(), sale.contains(action));
        QCOMPARE(!page.list()->actionRect(0, action).isEmpty(), refund.contains(action));
    }
    // The loop above compares only which actions exist; this compares their order as well.
    QCOMPARE(InvoiceCard::actions(page.list()->sales().at(1), manager), sale);
    // The whole number: a month's numbers share their first eight characters.
    QCOMPARE(InvoiceCard::title(page.list()->sales().at(1), false), QStringLiteral("Invoice #SINV-2506-00001"));

    GradientIconButton* clear = page.screen->filterSection()->deleteButton();
    // A cashier's bar has no delete button at all, so the pointer is null and the rest of the test
    // is for the manager.
    QCOMPARE(clear != nullptr, manager);
    if (!manager) return;
    // Grey and inert until both days are chosen.
    QVERIFY(clear->isVisible());
    QVERIFY(!clear->isActionEnabled());
    QCOMPARE(clear->toolTip(), QStringLiteral("Please select a date range first"));
    // One day alone is not yet a range, so the button must stay inert, and a tap on it must not
    // even raise the question.
    page.screen->invoices().setDate(QDateTime(kNow.date(), QTime(0, 0)), std::nullopt);
    QVERIFY(page.settled());
    QVERIFY(!clear->isActionEnabled());
    PromptScript script;
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(script.asked().isEmpty());
    // The same midnight twice is a valid range: it stands for that whole day.
    page.screen->invoices().setDate(QDateTime(kNow.date(), QTime(0, 0)), QDateTime(kNow.date(), QTime(0, 0)));
    QVERIFY(page.settled());
    QVERIFY(clear->isActionEnabled());
    QCOMPARE(clear->toolTip(), QStringLiteral("Delete Invoices"));
}

void InvoiceScreenTest::aManagerClearsADayIncludingWhatTheSearchHidesAndDeletesOneCard() {
    ShellEnvironment::loginAs(QStringLiteral("mona"), UserType::manager, QStringLiteral("Mona"));
    store({storedSale(QStringLiteral("SINV-2506-00001"), QDateTime(QDate(2025, 6, 10), QTime(9, 0)), 10),
           storedSale(QStringLiteral("SINV-2506-00002"), QDateTime(QDate(2025, 6, 11), QTime(9, 0)), 20),
           storedSale(QStringLiteral("CN-2506-00001"), QDateTime(QDate(2025, 6, 11), QTime(10, 0)), 5, true),
           storedSale(QStringLiteral("SINV-2506-00003"), QDateTime(QDate(2025, 6, 12), QTime(9, 0)), 30)});
    Page page(true);
    QVERIFY(page.settled());
    InvoiceCubit& invoices = page.screen->invoices();

    // One card: asked first, with its whole number; No keeps it, Yes deletes it.
    PromptScript script;
    // The answer is queued before the tap because the question is asked and answered within it;
    // the count is checked directly afterwards. The list of questions keeps growing through the
    // test, so the No, the Yes and the later bulk delete are entries 0, 1 and 2.
    script.answerNext(false);
    page.tapCard(0, InvoiceCard::Action::remove);
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(script.asked().at(0).title, QStringLiteral("Confirm Delete Invoice"));
    QCOMPARE(script.asked().at(0).message, QStringLiteral("Are you sure you want to delete invoice (#SINV-2506-00003) "
                                                          "permanently?\n\nThis action cannot be undone."));
    QCOMPARE(listedIds(*page.screen).size(), 4);
    script.answerNext(true);
    page.tapCard(0, InvoiceCard::Action::remove);
    QTRY_VERIFY(shownToasts(page.screen->window()).contains(QStringLiteral("success: Invoice deleted successfully")));
    QTRY_COMPARE(listedIds(*page.screen).size(), 3);
    // Two layers: the arrow goes through the result of the read, and has_value asks whether there
    // is a sale under that number.
    QVERIFY(!appServices().sales->getSaleById(QStringLiteral("SINV-2506-00003"))->has_value());

    // The day's sales and refunds go, also those the search and the type hide.
    invoices.setSearchQuery(QStringLiteral("nothing like this"));
    invoices.setFilterType(InvoiceFilterType::sales);
    invoices.setDate(QDateTime(QDate(2025, 6, 11), QTime(0, 0)), QDateTime(QDate(2025, 6, 11), QTime(0, 0)));
    QVERIFY(page.settled());
    script.answerNext(true);
    QTest::mouseClick(page.screen->filterSection()->deleteButton(), Qt::LeftButton);
    QCOMPARE(script.asked().size(), 3);
    // The question writes the days without leading zeros, 2025-6-11, unlike the date buttons with
    // 2025-06-11.
    QCOMPARE(script.asked().at(2).message, QStringLiteral("Are you sure you want to delete all invoices from 2025-6-11 "
                                                          "to 2025-6-11?\n\nThis action cannot be undone."));
    QTRY_VERIFY(shownToasts(page.screen->window()).contains(QStringLiteral("success: Invoices deleted successfully")));
    auto& repository = *appServices().sales;
    QVERIFY(!repository.getSaleById(QStringLiteral("SINV-2506-00002"))->has_value());
    QVERIFY(!repository.getSaleById(QStringLiteral("CN-2506-00001"))->has_value());
    QVERIFY(repository.getSaleById(QStringLiteral("SINV-2506-00001"))->has_value());
}

void InvoiceScreenTest::aRefundAndANoteAreReachedFromASaleCard() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    addCappuccino(5.0, 20);
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-60), 10)});
    Page page(false);
    QVERIFY(page.settled());

    page.tapCard(0, InvoiceCard::Action::refund);
    PartialRefundDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.screen->findChild<PartialRefundDialog*>()) && dialog->isVisible());
    QTRY_VERIFY(!dialog->isLoading());
    // The key below goes to the focus widget, which belongs to the dialog only once the dialog's
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Types a quantity of 1. The sale is 2 units at 5, so the refund is worth 5 and one unit stays
    // with the sale.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton, {}, dialog->confirmButton()->rect().center());
    QTRY_VERIFY(shownToasts(page.screen->window()).contains(QStringLiteral("success: Refund completed successfully")));
    QTRY_COMPARE(listedIds(*page.screen).size(), 2);
    // The refund is made at the fixed now, a minute after the sale, so it takes row 0 and the sale
    // moves down to row 1. That is why the note below is issued from card 1.
    const Sale refund = page.list()->sales().first();
    QCOMPARE(refund.invoiceTypeIndex, 1);
    QCOMPARE(refund.total, 5.0);

    // The note form opens over the page for the sale, on the page's own note holder.
    page.tapCard(1, InvoiceCard::Action::issueNote);
    auto* form = qobject_cast<DebitCreditNoteFormScreen*>(AppNavigator::instance().current());
    QVERIFY(form);
    QCOMPARE(form->invoiceField()->text(), QStringLiteral("SINV-2506-00001"));
    // A page over it: scanner keys are not the invoice list's any more.
    QTRY_VERIFY(!page.screen->isVisible());
    // Sent to the host itself, since the page that used to take the keys is hidden. The wait after
    // it is long enough for a scan to be applied, so the query staying empty means the key was not
    // taken.
    QTest::keyClick(&page.host, Qt::Key_5);
    QTest::qWait(InvoiceScreen::kScanSilenceMs * 2);
    QCOMPARE(page.screen->invoices().state().searchQuery, QString());
}

// A day as a store has it: three sales, a credit note against the third,
// the day's invoices cleared, three more sales by card. No number comes back,
// the note still names the invoice it was issued for, and the new third sale
// shows nothing refunded and everything left; refunding one unit of it pays
// back to the card.
void InvoiceScreenTest::aBulkDeleteFreesNoNumberAndARefundGoesBackByTheSalesMethod() {
    ShellEnvironment::loginAs(QStringLiteral("mona"), UserType::manager, QStringLiteral("Mona"));
    addCappuccino(11.5, 50);
    QStringList numbers;
    // Sells 3 cappuccinos at 11.5, 34.5 in all, through the real checkout, so the number is given
    // out by the application. The clock moves on a minute first, which gives each sale its own
    // time. A checkout that does not complete adds nothing to the numbers, and the comparison of
    // the six numbers then fails.
    const auto sell = [&](const QString& method) {
        Clock::advance(60'000);
        CartLine line;
        line.insert(CartLineKey::id, QStringLiteral("6281000000011"));
        line.insert(CartLineKey::name, QStringLiteral("Cappuccino"));
        line.insert(CartLineKey::price, 11.5);
        line.insert(CartLineKey::qty, 3);
        line.insert(CartLineKey::quantity, 50);
        line.insert(CartLineKey::wholesalePrice, 6.0);
        CheckoutRequest request;
        request.lines = {line};
        request.paymentMethod = method;
        request.total = 34.5;
        request.cashier = *appServices().users->signedInUser();
        const CheckoutOutcome sold = CheckoutService(checkoutEnvironment(appServices())).checkout(request);
        if (!sold.completed()) return Sale();
        numbers << sold.sale->id;
        return *sold.sale;
    };
    for (int i = 0; i < 3; ++i) sell(QStringLiteral("cash"));
    const Sale third = **appServices().sales->getSaleById(numbers.value(2));

    // One unit at 10 net with 15% VAT, so 11.5 of the sale's 34.5. The id is left empty and the
    // note goes through issueNote, which numbers it, unlike the saveNote used where a test picks
    // the id itself.
    DebitCreditNote credit;
    credit.type = DebitCreditNote::kCredit;
    credit.originalInvoiceId = third.id;
    credit.originalInvoiceDate = third.date;
    credit.originalInvoiceTotal = third.total;
    credit.items = {DebitCreditNoteItem::draft(QStringLiteral("Cappuccino"), 1, 10, 0.15)};
    credit.netChange = 10;
    credit.vatChange = 1.5;
    credit.grandTotalChange = 11.5;
    credit.createdAt = Clock::now();
    credit.cashierName = QStringLiteral("Mona");
    credit.cashierUsername = QStringLiteral("mona");
    QVERIFY(appServices().notes->issueNote(credit).has_value());

    Page page(true);
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen).size(), 3);
    page.screen->invoices().setDate(QDateTime(kNow.date(), QTime(0, 0)), QDateTime(kNow.date(), QTime(0, 0)));
    QVERIFY(page.settled());
    {
        // The script lives only for this block, so its answer serves the bulk delete and nothing
        // later in the walk.
        PromptScript script;
        script.answerNext(true);
        QTest::mouseClick(page.screen->filterSection()->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(
            shownToasts(page.screen->window()).contains(QStringLiteral("success: Invoices deleted successfully")));
    }
    QTRY_VERIFY(page.settled() && listedIds(*page.screen).isEmpty());

    for (int i = 0; i < 3; ++i) sell(QStringLiteral("card"));
    // The second three go on at 4 although the first three are no longer stored: the next number
    // does not come from the sales that are left. Numbers from the checkout have no hyphen after
    // the month, unlike the ones the other tests make up.
    QCOMPARE(numbers, (QStringList{"SINV-250600001", "SINV-250600002", "SINV-250600003", "SINV-250600004",
                                   "SINV-250600005", "SINV-250600006"}));

    // The note still names the invoice it was issued for, which no stored sale bears now.
    QTest::mouseClick(page.screen->notesTabButton(), Qt::LeftButton);
    QTRY_COMPARE(page.screen->notesTab()->cards().size(), 1);
    QStringList details;
    for (QLabel* label : page.screen->notesTab()->cards().first()->findChildren<QLabel*>(QStringLiteral("noteDetail")))
        details << label->text();
    QVERIFY2(details.contains(QStringLiteral("Original Invoice: SINV-250600003")),
             qPrintable(details.join(QLatin1Char('|'))));
    picture(&page.host, QStringLiteral("walk_notes_tab"));
    QVERIFY(!appServices().sales->getSaleById(QStringLiteral("SINV-250600003"))->has_value());

    QTest::mouseClick(page.screen->invoicesTabButton(), Qt::LeftButton);
    QTRY_VERIFY(page.settled() && listedIds(*page.screen).size() == 3);
    // Looked up by number instead of assuming a row; the check below catches the -1 that stands
    // for not found.
    const int row = static_cast<int>(listedIds(*page.screen).indexOf(numbers.last()));
    QVERIFY(row >= 0);
    page.tapCard(row, InvoiceCard::Action::refund);
    PartialRefundDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.screen->findChild<PartialRefundDialog*>()) && dialog->isVisible());
    QTRY_VERIFY(!dialog->isLoading());
    QCOMPARE(dialog->rowCount(), 1);
    // This sale is the third of its batch, as the deleted one with the credit note was of its own.
    // Had it taken over that number, the credited unit could show up here as already refunded.
    QCOMPARE(refundCell(dialog, 0, 1), QStringLiteral("3"));  // Sold Qty
    QCOMPARE(refundCell(dialog, 0, 2), QStringLiteral("0"));  // Refunded
    QCOMPARE(refundCell(dialog, 0, 3), QStringLiteral("3"));  // Remaining
    picture(dialog, QStringLiteral("walk_refund_dialog"));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton, {}, dialog->confirmButton()->rect().center());
    QTRY_VERIFY(shownToasts(page.screen->window()).contains(QStringLiteral("success: Refund completed successfully")));

    // Read from the table directly, to see the payment method and the original's number as stored.
    // The positions read below follow the order of the columns in this query.
    const SqlRows refunds = globalSqliteManager().database().select(
        QStringLiteral("SELECT id, original_sale_id, payment_method, total FROM sales WHERE is_refund = 1"));
    QCOMPARE(refunds.size(), 1);
    // The credit note took CN…001: refunds and credit notes share one count.
    QCOMPARE(refunds.first().at(0).toString(), QStringLiteral("CN250600002"));
    QCOMPARE(refunds.first().at(1).toString(), numbers.last());
    // The sales before the bulk delete were paid in cash and only the later ones by card, so this
    // value comes from the sale being refunded. The total is one of its three units.
    QCOMPARE(refunds.first().at(2).toString(), QStringLiteral("card"));
    QCOMPARE(refunds.first().at(3).toDouble(), 11.5);
}

// A range that runs backwards holds no day: the page says so instead of
// asking to delete it, and nothing is deleted.
void InvoiceScreenTest::aBulkDeleteFromLaterThanToIsRefusedWithoutAQuestion() {
    ShellEnvironment::loginAs(QStringLiteral("mona"), UserType::manager, QStringLiteral("Mona"));
    store({storedSale(QStringLiteral("SINV-2506-00001"), QDateTime(QDate(2025, 6, 10), QTime(9, 0)), 10),
           storedSale(QStringLiteral("SINV-2506-00002"), QDateTime(QDate(2025, 6, 11), QTime(9, 0)), 20)});
    Page page(true);
    QVERIFY(page.settled());
    // Set on the cubit directly. Both days are present, so the button is active, and it is the tap
    // on it that must notice their order.
    page.screen->invoices().setDate(QDateTime(QDate(2025, 6, 11), QTime(0, 0)),
                                    QDateTime(QDate(2025, 6, 10), QTime(0, 0)));
    QVERIFY(page.settled());
    // No answer is queued, as no question is expected; the script is there to show that none was
    // asked.
    PromptScript script;
    GradientIconButton* clear = page.screen->filterSection()->deleteButton();
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    QTRY_VERIFY(shownToasts(page.screen->window())
                    .contains(QStringLiteral("error: From Date is later than To Date: nothing was deleted")));
    QVERIFY(script.asked().isEmpty());
    picture(&page.host, QStringLiteral("backwards_range_refused"));
    QVERIFY(!shownToasts(page.screen->window()).contains(QStringLiteral("success: Invoices deleted successfully")));
    auto& repository = *appServices().sales;
    QVERIFY(repository.getSaleById(QStringLiteral("SINV-2506-00001"))->has_value());
    QVERIFY(repository.getSaleById(QStringLiteral("SINV-2506-00002"))->has_value());
}

void InvoiceScreenTest::aReprintGoesThroughTheDialogOnTheRollAndOnlyAPrintClaimsSo() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // Paid 18 after a discount of 2 on 20, so the printed roll has a discount line to look for.
    store({storedSale(QStringLiteral("SINV-2506-00001"), kNow.addSecs(-60), 18, false, 2)});
    Page page(false);
    QVERIFY(page.settled());
    const auto toasts = [&] { return shownToasts(page.screen->window()); };

    // The dialog opens but nothing is printed, as when a user cancels it. It still counts as a
    // dialog, and the page must not claim that the invoice was sent.
    m_printer->dialogPrints = false;
    page.tapCard(0, InvoiceCard::Action::print);
    QCOMPARE(m_printer->dialogs.size(), 1);
    QVERIFY(m_printer->jobs.isEmpty());  // never straight to the till's printer
    QVERIFY(!toasts().contains(QStringLiteral("success: Invoice sent to printer")));

    m_printer->dialogPrints = true;
    page.tapCard(0, InvoiceCard::Action::print);
    QVERIFY(toasts().contains(QStringLiteral("success: Invoice sent to printer")));
    QVERIFY(m_printer->dialogDocument && m_printer->dialogDocument->layout);
    const pdf::Document& roll = *m_printer->dialogDocument->layout;
    // The width is a floating-point value, so it is compared as a whole number of hundredths.
    QCOMPARE(qRound(roll.pageSize.width() * 100), 22677);
    QCOMPARE(roll.pages.size(), size_t(1));
    // Finds the leftmost text on the page by starting far to the right and keeping the smallest x.
    // The small allowance in the check is for rounding.
    double left = 1e9;
    for (const pdf::Op& op : roll.pages.front().ops)
        if (const auto* text = std::get_if<pdf::TextOp>(&op)) left = std::min(left, text->topLeft.x());
    QVERIFY2(left >= 14.17 - 0.01, qPrintable(QString::number(left)));
    // Whitespace is collapsed first, so the search for the discount does not depend on how the
    // text was spaced or broken into lines.
    const QString text = doctest_tools::pdfToText(m_printer->dialogDocument->pdf, 0, true, true).simplified();
    QVERIFY2(text.contains(QStringLiteral("Discount - ") + Money::format(2)), qPrintable(text));

    m_printer->failDialog = true;
    page.tapCard(0, InvoiceCard::Action::print);
    QVERIFY(toasts().contains(QStringLiteral("error: Printing error: dialog failed")));
}

// The refund's card: its roll through the dialog and its A4 page both read
// as a credit note naming the sale it paid back on, with that sale's date.
void InvoiceScreenTest::aRefundReprintsAndOpensAsACreditNoteNamingItsSale() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // This is the sale storedSale names as the refund's original. Its date, the 10th at 09:30,
    // differs from the refund's own, so finding it on paper shows that it was taken from the
    // original.
    store({storedSale(QStringLiteral("SINV-2506-00001"), QDateTime(QDate(2025, 6, 10), QTime(9, 30)), 40),
           storedSale(QStringLiteral("CN250600002"), kNow.addSecs(-60), 10, true)});
    Page page(false);
    QVERIFY(page.settled());
    QCOMPARE(listedIds(*page.screen).first(), QStringLiteral("CN250600002"));

    const auto readsAsTheCreditNote = [](const QByteArray& pdf) {
        const QString text = doctest_tools::pdfToText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Simplified Credit Note")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("SINV-2506-00001")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("2025/06/10 09:30")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Grand Total Change (Refund)")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Simplified Tax Invoice")), qPrintable(text));
    };
    page.tapCard(0, InvoiceCard::Action::print);
    QVERIFY(m_printer->dialogDocument);
    readsAsTheCreditNote(m_printer->dialogDocument->pdf);
    // The checks in the lambda return from the lambda alone, so the test stops here by itself when
    // the roll was already wrong.
    if (QTest::currentTestFailed()) return;

    // No action given, so the tap lands on the card itself and opens the preview.
    page.tapCard(0);
    auto* preview = qobject_cast<InvoicePreviewScreen*>(AppNavigator::instance().current());
    QVERIFY(preview);
    QVERIFY(!preview->receiptMode());
    readsAsTheCreditNote(InvoicePreviewTestAccess::buildBytes(*preview));
}

void InvoiceScreenTest::theNotesTabListsSignedAmountsAndItsOwnIssueButton() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    storeNote("DN-2506-00001", DebitCreditNote::kDebit, 11.5);
    storeNote("CN-2506-00009", DebitCreditNote::kCredit, 23.0);
    Page page(false);
    QVERIFY(page.settled());
    QVERIFY(!page.screen->issueNoteButton()->isVisible());
    QTest::mouseClick(page.screen->notesTabButton(), Qt::LeftButton);
    QCOMPARE(page.screen->selectedTab(), 1);
    QVERIFY(page.screen->issueNoteButton()->isVisible());
    NotesTab* tab = page.screen->notesTab();
    QTRY_COMPARE(tab->cards().size(), 2);
    QStringList amounts;
    for (QWidget* card : tab->cards()) amounts << card->findChild<QLabel*>(QStringLiteral("noteAmount"))->text();
    // Both notes carry the same creation time, so the test does not count on their order and sorts
    // the amounts. The plus sign sorts before the minus, which puts the debit note's amount first.
    amounts.sort();
    QCOMPARE(amounts,
             (QStringList{QStringLiteral("+ ") + Money::format(11.5), QStringLiteral("- ") + Money::format(23)}));

    auto* print = tab->cards().first()->findChild<GradientIconButton*>(QStringLiteral("notePrint"));
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    QCOMPARE(m_printer->dialogs.size(), 1);
    QVERIFY(shownToasts(page.screen->window()).contains(QStringLiteral("success: Note sent to printer")));
    QCOMPARE(qRound(m_printer->dialogDocument->layout->pageSize.width() * 100), 22677);

    QTest::mouseClick(page.screen->invoicesTabButton(), Qt::LeftButton);
    QVERIFY(!page.screen->issueNoteButton()->isVisible());
}

// The list of notes is see-through around and below its cards, in either
// language: what shows there is the page under it, not a fill of its own.
void InvoiceScreenTest::theNotesListStandsOnThePageGroundBetweenItsCards() {
    // Runs on each way out, a failed check included. The style sheet belongs to the application,
    // so it would otherwise stay on for the tests that follow.
    const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        ShellEnvironment::setLanguage(language);
        ThemeApplier::applyCurrentLanguage();
        // A strong magenta that stands out from the page's own colours, so a fill of the list's
        // own would show up at the probed points.
        const QColor ground(255, 0, 255);
        QWidget host;
        fillWithGround(host, ground);
        host.resize(900, 500);
        auto* tab = new NotesTab([](const DebitCreditNote&) {}, &host);
        tab->setGeometry(host.rect());
        DebitCreditNoteState state;
        DebitCreditNote note;
        note.id = QStringLiteral("DN-2506-00001");
        note.type = DebitCreditNote::kDebit;
        note.originalInvoiceId = QStringLiteral("SINV-2506-00001");
        note.grandTotalChange = 11.5;
        note.createdAt = kNow;
        state.notes << note;
        tab->setState(state);
        QCOMPARE(tab->cards().size(), 1);
        const QImage shot = host.grab().toImage();
        const QRect card = tab->cards().first()->geometry();
        // The card has to end above 400, because the points below are taken at 450 and 480: one in
        // the middle and one near each side of the 900 wide list.
        QVERIFY(card.bottom() < 400);
        for (const QPoint& at : {QPoint(450, 480), QPoint(5, 450), QPoint(890, 450)})
            QCOMPARE(shot.pixelColor(at), ground);
    }
}

void InvoiceScreenTest::theNotesTabChosenBeforeThePageFirstShowsListsItsNotes() {
    // The tab is made after the page's first frame; chosen before that, it
    // is there at once with what the notes' holder has.
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    storeNote("CN-2506-00009", DebitCreditNote::kCredit, 23.0);

    DashboardPageContext context;
    context.currentUser = appServices().users->user();
    QStackedWidget host;
    host.resize(1280, 860);
    InvoiceScreen* screen = makeInvoicesPage(appServices(), context);
    // Chosen before the page is pushed or shown, which is the case under test. Page cannot be used
    // here, as it shows the page in its constructor.
    screen->selectTab(1);
    AppNavigator::instance().setHost(&host);
    AppNavigator::instance().push(screen);
    host.show();
    QTRY_VERIFY(screen->notesTab()->isVisible());
    QTRY_COMPARE(screen->notesTab()->cards().size(), 1);
    QVERIFY(screen->issueNoteButton()->isVisible());
    QTest::mouseClick(screen->invoicesTabButton(), Qt::LeftButton);
    QTRY_VERIFY(screen->listSection()->isVisible());
    QVERIFY(!screen->notesTab()->isVisible());
    // The local stack is about to be destroyed, so the navigator lets go of it first, as Page does
    // in its destructor.
    AppNavigator::instance().setHost(nullptr);
}

void InvoiceScreenTest::pictures_data() { languageRows(); }

void InvoiceScreenTest::pictures() {
    QFETCH(QString, language);
    const QString shots = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    if (shots.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(shots);
    ShellEnvironment::setLanguage(language);
    ThemeApplier::applyCurrentLanguage();
    ShellEnvironment::loginAs(QStringLiteral("mona"), UserType::manager, QStringLiteral("Mona Saleh"));
    QList<Sale> sales;
    // Sale 1 lies two hours back and sale 12 ten minutes, with totals from 12.5 to 150. Sales 4, 8
    // and 12 get a discount of 5. The credit note added next is only two minutes old, so it is row
    // 0 and sale 12 is row 1, the card tapped further down.
    for (int i = 1; i <= 12; ++i)
        sales << storedSale(QStringLiteral("SINV-2506-%1").arg(i, 5, 10, QLatin1Char('0')),
                            kNow.addSecs(-600 * (13 - i)), 12.5 * i, false, i % 4 == 0 ? 5 : 0);
    sales << storedSale(QStringLiteral("CN-2506-00001"), kNow.addSecs(-120), 11.5, true);
    store(sales);
    DebitCreditNote note;
    note.id = QStringLiteral("DN-2506-00001");
    note.type = DebitCreditNote::kDebit;
    note.originalInvoiceId = QStringLiteral("SINV-2506-00003");
    note.originalInvoiceDate = kNow.addDays(-1);
    note.grandTotalChange = 23;
    note.createdAt = kNow;
    QVERIFY(appServices().notes->saveNote(note).has_value());
    note.id = QStringLiteral("CN-2506-00002");
    note.type = DebitCreditNote::kCredit;
    note.grandTotalChange = 11.5;
    QVERIFY(appServices().notes->saveNote(note).has_value());

    Page page(true, 1440);
    QVERIFY(page.settled());
    page.screen->invoices().setSearchQuery(QStringLiteral("SINV-2506"));
    QVERIFY(page.settled());
    // Unlike the picture helper, this one fails the test when the file cannot be written, and it
    // adds the language to the name so that the two rows do not overwrite each other.
    const auto save = [&](QWidget* widget, const QString& name) {
        QTest::qWait(300);
        QVERIFY(widget->grab().save(QDir(shots).filePath(name + QLatin1Char('_') + language + QStringLiteral(".png"))));
    };
    save(&page.host, QStringLiteral("invoices_wide"));
    page.screen->invoices().setSearchQuery(QString());
    page.screen->invoices().setDate(QDateTime(kNow.date(), QTime(0, 0)), std::nullopt);
    QVERIFY(page.settled());
    page.host.resize(680, 900);
    save(&page.host, QStringLiteral("invoices_narrow"));
    // Made wide again before the card is tapped, so that the remaining pictures show the wide
    // page.
    page.host.resize(1440, 860);
    page.tapCard(1, InvoiceCard::Action::refund);
    PartialRefundDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = page.screen->findChild<PartialRefundDialog*>()) && dialog->isVisible());
    QTRY_VERIFY(!dialog->isLoading());
    save(dialog, QStringLiteral("invoices_refund_dialog"));
    // Dismissed before the tabs are tapped, so that it no longer lies over the page.
    dialog->reject();
    QTest::mouseClick(page.screen->notesTabButton(), Qt::LeftButton);
    QTRY_COMPARE(page.screen->notesTab()->cards().size(), 2);
    save(&page.host, QStringLiteral("invoices_notes_tab"));
    page.tapCard(0, InvoiceCard::Action::print);  // nothing: the notes tab is shown
    QTest::mouseClick(page.screen->invoicesTabButton(), Qt::LeftButton);
    page.tapCard(1, InvoiceCard::Action::issueNote);
    QTRY_VERIFY(qobject_cast<DebitCreditNoteFormScreen*>(AppNavigator::instance().current()));
    save(&page.host, QStringLiteral("invoices_note_form"));
}

// The rows mix kind, role, width and direction so that each of the four flags is seen both on and
// off, without going through all sixteen combinations.
void InvoiceScreenTest::aRestingCardOverAKnownGroundLooksAsIfDrawnInPlace_data() {
    QTest::addColumn<bool>("refund");
    QTest::addColumn<bool>("manager");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("rtl");
    QTest::addRow("sale, wide") << false << true << false << false;
    QTest::addRow("refund, wide, right to left") << true << true << false << true;
    QTest::addRow("sale, compact, right to left, cashier") << false << false << true << true;
    QTest::addRow("refund, compact") << true << false << true << false;
}

// The kept outline must land pixel for pixel where the drawn one does,
// wherever the list has scrolled the card to, its antialiased corners and
// the joins of its edges included.
// Drawn ahead while the login screen waits: the steps run to their end, the
// till settles (a benchmark or a test waits for that), and the out-of-sight
// bar and buttons are gone again.
void InvoiceScreenTest::drawingThePageAheadSettlesAndLeavesNothingBehind() {
    // Counts the widgets of the whole application, so a leftover is noticed wherever it belongs.
    // The check for pending work shows that drawAhead really queued something and that the equal
    // counts are not those of a call that did nothing.
    const qsizetype before = QApplication::allWidgets().size();
    InvoiceScreen::drawAhead();
    QVERIFY(BackgroundWork::pending() > 0);
    QVERIFY(BackgroundWork::settle(10000));
    QCOMPARE(QApplication::allWidgets().size(), before);
}

void InvoiceScreenTest::whileAReadRunsTheCardsGiveWayToTheBusyBarAndComeBack() {
    InvoiceListView list;
    list.resize(1280, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy opened(&list, &InvoiceListView::opened);
    list.setSales(numberedSales(1, 40), false, false);
    // Taken while the cards are there. The same point is tapped again during the read and after
    // it, so the difference lies in the list's state and not in the place.
    const QPoint onACard = list.cardRect(1).adjusted(80, 10, -400, -10).center();
    PaintedRegion watch;
    list.viewport()->installEventFilter(&watch);

    // Nothing of the cards while busy: no scrolling through them, no tap on one.
    list.setLoading(true, QStringLiteral("Loading invoices..."));
    // A maximum of 0 leaves nothing to scroll, although forty sales were set.
    QCOMPARE(list.verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onACard);
    QCOMPARE(opened.count(), 0);
    // The bar moves, and only the bar is drawn again for it.
    QTRY_VERIFY(watch.paints > 0);
    QTest::qWait(30);
    watch.painted = QRegion();
    watch.paints = 0;
    QTRY_VERIFY(watch.paints > 0);
    const QRect ticked = watch.painted.boundingRect();
    QVERIFY2(ticked.width() <= 160 && ticked.height() <= 6 && list.viewport()->rect().contains(ticked),
             qPrintable(QStringLiteral("drawn again: %1x%2").arg(ticked.width()).arg(ticked.height())));

    // The read in: the bar stands still for good and the cards are back.
    list.setLoading(false);
    list.setSales(numberedSales(1, 40), false, false);
    // Lets the paint that brings the cards back go by; the 200 ms after it must then be free of
    // paints, which a bar still moving out of sight would break.
    QTest::qWait(30);
    watch.paints = 0;
    QTest::qWait(200);
    QCOMPARE(watch.paints, 0);
    QVERIFY(list.verticalScrollBar()->maximum() > 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onACard);
    QCOMPARE(opened.count(), 1);
    // The signal carries the row: the second card, where the point was taken.
    QCOMPARE(opened.first().first().toInt(), 1);
}

void InvoiceScreenTest::theBusyListLooksAsTheLoadingViewDid_data() { languageRows(); }

// The list draws what the loading view it replaces drew: a bar and its
// caption in a centred column, as the application's style draws them.
void InvoiceScreenTest::theBusyListLooksAsTheLoadingViewDid() {
    QFETCH(QString, language);
    ShellEnvironment::setLanguage(language);
    ThemeApplier::applyCurrentLanguage();
    const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    const QString caption = Bilingual::pick(language == QStringLiteral("ar"), QStringLiteral("جاري تحميل الفواتير..."),
                                            QStringLiteral("Loading invoices..."));
    QWidget host;
    host.resize(900, 500);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("invoiceListHint"));
    // The view and the list get the same parent, rectangle and caption, so any pixel that differs
    // comes from how each one draws.
    QWidget* view = makeListLoadingView(&host, label);
    view->setGeometry(host.rect());
    auto* list = new InvoiceListView(&host);
    list->setGeometry(host.rect());
    list->setLoading(true, caption);
    // Both at the first step of their bar's motion: drawn before any tick.
    const QImage loadingView = view->grab().toImage();
    const QImage busyList = list->grab().toImage();
    // The sizes are compared first, so that a mismatch there is reported as such and not as a
    // difference between pictures.
    QCOMPARE(busyList.size(), loadingView.size());
    QCOMPARE(busyList, loadingView);
}

void InvoiceScreenTest::theFirstReadShowsItsBusyBarWithoutShowingOrHidingAWidget() {
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    store(numberedSales(1, 3));
    DashboardPageContext context;
    context.currentUser = appServices().users->user();
    std::unique_ptr<InvoiceScreen> screen(makeInvoicesPage(appServices(), context));
    bool busyShown = false;
    // Asks the list at the very moment the loading state is announced. A short read could be over
    // before a check made from outside came round to it.
    QObject::connect(&screen->invoices(), &InvoiceCubit::stateChanged, screen.get(), [&](const InvoiceState& state) {
        if (state.loading)
            busyShown = screen->listSection()->showsLoading() && screen->listSection()->listView()->isVisible();
    });
    screen->resize(1280, 860);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // Each widget shown or hidden under a resting pointer asks the display
    // where the pointer is: the read changes what the list draws instead.
    struct Shows : QObject {
        QWidget* section = nullptr;
        QStringList changed;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && widget &&
                section->isAncestorOf(widget))
                changed << QString::fromLatin1(widget->metaObject()->className());
            return false;
        }
    } shows;
    // The filter uses the section as soon as it is installed, so it is set before that.
    shows.section = screen->listSection();
    // Installed on the application, it sees the events of all objects and keeps those of widgets
    // inside the section. This happens after the window is exposed, so the showing of the page
    // itself is not counted. Class names are kept so that a failure tells which widget it was.
    qApp->installEventFilter(&shows);
    QTRY_COMPARE(listedIds(*screen).size(), 3);
    qApp->removeEventFilter(&shows);
    QVERIFY(busyShown);
    QCOMPARE(shows.changed, QStringList());
    QVERIFY(!screen->listSection()->showsLoading());
}

void InvoiceScreenTest::aRestingCardOverAKnownGroundLooksAsIfDrawnInPlace() {
    QFETCH(bool, refund);
    QFETCH(bool, manager);
    QFETCH(bool, compact);
    QFETCH(bool, rtl);
    const Sale sale = storedSale(refund ? QStringLiteral("CN-2506-00007") : QStringLiteral("SINV-2506-00007"),
                                 kNow.addSecs(-600), 1234.5, refund);
    const QColor ground = QColor::fromRgba(Palette::kPageGround);
    const int height = InvoiceCard::height(compact);
    // Draws the card with or without a known ground. The painter is moved by 7 and the card starts
    // at 3, so its left edge is at 10: a kept picture that ignored the painter's offset would land
    // in the wrong place.
    const auto drawn = [&](std::optional<QColor> kept, int top) {
        QImage image(620, height + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        painter.translate(7, 0);
        InvoiceCard::Look look;
        look.compact = compact;
        look.rtl = rtl;
        look.ar = rtl;
        look.ground = kept;
        // A card partly above the top as well as one in the open.
        InvoiceCard::paint(painter, QRect(3, top, 601, height), sale, manager, look);
        // The painter has to be finished with the image before the image is returned.
        painter.end();
        return image;
    };
    // At 13 the whole card is within the image; at -9 its upper edge and corners are cut off.
    for (const int top : {13, -9}) {
        QCOMPARE(drawn(ground, top), drawn(std::nullopt, top));
        // The same card said to stand on another colour shows it at its
        // corners: the kept picture was used, not the drawing.
        QVERIFY(drawn(QColor(Qt::red), top) != drawn(std::nullopt, top));
    }
}

void InvoiceScreenTest::aFurtherPageDrawsOnlyTheCardsItBringsIntoView() {
    InvoiceListView list;
    list.resize(1280, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    PaintedRegion watch;
    list.viewport()->installEventFilter(&watch);
    // Sets a first list, lets its paints pass, clears the record and sets the second, so what is
    // recorded belongs to the second update alone. With atTheEnd the list is scrolled to its
    // bottom in between.
    const auto landed = [&](const QList<Sale>& shown, const QList<Sale>& sales, bool atTheEnd = false) {
        list.setSales(shown, true, false);
        if (atTheEnd) list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QTest::qWait(30);
        watch.painted = QRegion();
        watch.paints = 0;
        list.setSales(sales, true, false);
        QTest::qWait(30);
    };
    // Below the screen: nothing on it changes.
    landed(numberedSales(1, 20), numberedSales(1, 40));
    QCOMPARE(watch.paints, 0);
    QCOMPARE(list.sales().size(), 40);

    // Scrolled to the end of what was read: only below the last card is drawn.
    landed(numberedSales(1, 6), numberedSales(1, 26), true);
    QVERIFY(list.verticalScrollBar()->value() > 0);
    QVERIFY(watch.paints > 0);
    QCOMPARE(watch.painted.boundingRect().top(), list.cardRect(6).top());
    QCOMPARE(watch.painted.boundingRect().bottom(), list.viewport()->rect().bottom());

    // New criteria: the whole screen, back at the top.
    landed(numberedSales(1, 20), numberedSales(100, 20));
    QCOMPARE(watch.painted.boundingRect(), list.viewport()->rect());
    QCOMPARE(list.verticalScrollBar()->value(), 0);

    // A card under the pointer loses its hover look when a page lands: the whole screen.
    list.setSales(numberedSales(1, 20), true, false);
    QTest::mouseMove(list.viewport(), list.cardRect(1).center());
    // The hand cursor is the sign that the list has noticed the pointer over a card. Only then is
    // there a hover look to lose.
    QTRY_COMPARE(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::qWait(30);
    watch.painted = QRegion();
    list.setSales(numberedSales(1, 40), true, false);
    QTest::qWait(30);
    QCOMPARE(watch.painted.boundingRect(), list.viewport()->rect());
}

void InvoiceScreenTest::theFilterBarIsLeftAsItIsWhileOnlyTheCardsChange() {
    InvoiceFilterSection bar;
    bar.resize(1280, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    InvoiceState state;
    state.searchQuery = QStringLiteral("SINV-2506");
    bar.setState(state);
    QTest::qWait(30);
    PaintedRegion watch;
    FilterBarButton* all = bar.typeChip(InvoiceFilterType::all);
    FilterBarButton* sales = bar.typeChip(InvoiceFilterType::sales);
    // The chip stands in for the bar: it must not be drawn while the criteria stay the same, and
    // it must be drawn again once it loses its selection.
    all->installEventFilter(&watch);

    // A read starting, then its cards, then a further page: the same criteria.
    state.loading = true;
    bar.setState(state);
    state.loading = false;
    state.sales = numberedSales(1, 20);
    bar.setState(state);
    state.sales = numberedSales(1, 40);
    bar.setState(state);
    QTest::qWait(30);
    QCOMPARE(watch.paints, 0);

    // Each criterion the bar shows still reaches it.
    state.filterType = InvoiceFilterType::sales;
    bar.setState(state);
    QVERIFY(sales->isSelected() && !all->isSelected());
    state.startDate = QDateTime(kNow.date(), QTime(0, 0));
    bar.setState(state);
    QCOMPARE(bar.fromButton()->text(), QStringLiteral("2025-06-12"));
    state.endDate = state.startDate;
    bar.setState(state);
    QCOMPARE(bar.toButton()->text(), QStringLiteral("2025-06-12"));
    state.searchQuery = QStringLiteral("SINV-2506-00002");
    bar.setState(state);
    QVERIFY(bar.findChild<QLabel*>(QStringLiteral("invoiceSearchBadgeText"))->text().endsWith(state.searchQuery));
    QTest::qWait(30);
    QVERIFY(watch.paints > 0);
}

void InvoiceScreenTest::theSearchBadgeSitsBesideOrUnderTheFieldFromTheFirstSearch_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    // The 720 row is still laid out wide, but has less room in its first row; the badge must stay
    // beside the field there too. Below the field it is expected only in the narrow rows, in both
    // directions.
    QTest::addRow("wide, one row") << 1280 << true << Qt::LeftToRight;
    QTest::addRow("wide, dates on their own row") << 720 << true << Qt::LeftToRight;
    QTest::addRow("wide, right to left") << 1280 << true << Qt::RightToLeft;
    QTest::addRow("narrow") << 560 << false << Qt::LeftToRight;
    QTest::addRow("narrow, right to left") << 560 << false << Qt::RightToLeft;
}

// The badge comes with the first search, into a bar laid out long before:
// it takes its place in that layout, not the bar's corner.
void InvoiceScreenTest::theSearchBadgeSitsBesideOrUnderTheFieldFromTheFirstSearch() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(Qt::LayoutDirection, direction);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* bar = new InvoiceFilterSection(&window);
    // A manager's bar has the delete button as well, so the badge has to find its place in the
    // fullest bar.
    bar->setManager(true);
    bar->setWide(wide);
    // Tall enough for the narrow bar's column.
    bar->setGeometry(0, 0, width, 520);
    window.resize(width, 520);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(30);

    InvoiceState state;
    state.searchQuery = QStringLiteral("SINV-2506-00002");
    bar->setState(state);
    QVERIFY(bar->searchBadge());
    QCOMPARE(bar->searchBadgeLabel()->text(), QStringLiteral("Search: SINV-2506-00002"));
    const QLineEdit* field = bar->searchField();
    const QWidget* badge = bar->searchBadge();
    // Where the badge must be: visible, inside the bar and clear of the field. In a wide bar its
    // middle lies within the field's height and it follows the field in reading direction, so
    // right of it in English and left of it in Arabic. In a narrow bar it only has to start below
    // the field.
    const auto placed = [&] {
        const QRect f = field->geometry();
        const QRect b = badge->geometry();
        if (!badge->isVisible() || b.intersects(f) || !bar->rect().contains(b)) return false;
        if (!wide) return b.top() >= f.bottom();
        const bool besideField = b.center().y() > f.top() && b.center().y() < f.bottom();
        return besideField && (direction == Qt::LeftToRight ? b.left() > f.right() : b.right() < f.left());
    };
    // Tried repeatedly because the layout takes the new badge in after the state is set. The
    // message gives both rectangles, so a failure shows where the badge ended up.
    QTRY_VERIFY2(placed(), qPrintable(QStringLiteral("field %1,%2 %3x%4, badge %5,%6 %7x%8")
                                          .arg(field->x())
                                          .arg(field->y())
                                          .arg(field->width())
                                          .arg(field->height())
                                          .arg(badge->x())
                                          .arg(badge->y())
                                          .arg(badge->width())
                                          .arg(badge->height())));

    state.searchQuery.clear();
    bar->setState(state);
    // Clearing the search hides the badge and does not delete it, so the pointer taken above can
    // still be used here.
    QVERIFY(!badge->isVisible());
}

// Supplies a main with a full application object, which widgets need. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(InvoiceScreenTest)
#include "invoice_screen_test.moc"
