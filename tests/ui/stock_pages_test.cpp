// The low-stock page, the restock dialog and the stock alerts page over the
// real registry and a real store.

#include "app/ui/app_screens.h"
#include "core/state/background_reload.h"
#include "core/state/state_synchronizer.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/notifications/ui/notifications_screen.h"
#include "shared/catalogue/product_repository_int.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/stock/state/stock_cubit.h"
#include "features/stock/ui/restock_dialog.h"
#include "features/stock/ui/stock_screen.h"
#include "features/stock/ui/stock_widgets.h"
#include "core/state/background_reload.h"
#include "shell_environment.h"
#include "support/modal_helpers.h"
#include "support/app_services_access.h"
#include "support/notification_card_test_access.h"
#include "support/sale_builders.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a product that varies in what the stock rules look at. Selling and minimum price are both
// the given price and wholesale is half of it, so the default 12.5 gives 6.25. The category is
// fixed. Nothing is stored until addProducts() writes it.
Product product(const QString& code, const QString& name, int quantity, int minimum, double price = 12.5) {
    Product p;
    p.barcode = code;
    p.name = name;
    p.price = price;
    p.minPrice = price;
    p.wholesalePrice = price / 2;
    p.quantity = quantity;
    p.minQuantity = minimum;
    p.category = QStringLiteral("Drinks");
    return p;
}

// Sends a real mouse click to the middle of the button, so the widget's own press and release
// handling is exercised. A null button is recorded as a failure, but QVERIFY leaves only this
// helper and the calling test runs on.
void press(GradientIconButton* button) {
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Reads the row from the database and not from a page or its holder, so a check made with it shows
// what was really stored. The lookup is by id, which addProducts() fills with the barcode.
int storedStock(const QString& code) {
    return globalSqliteManager()
        .database()
        .scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {code})
        .toInt();
}

}  // namespace

// The tests share one pattern: write products, build a page through show(), act on its widgets,
// then compare widgets, holder and database. Each test runs between init() and cleanup(), which
// build and drop the environment, so neither rows nor a chosen filter carry over. Language, login
// and rows have to be set before show() when the first load should see them. Dialogs, cards and
// bars that need no store are built directly in their tests.
class StockPagesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init(), so that the standard paths already point at the test
    // locations when an environment is made.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void restockDialogShowsRequestedAndAfter_data();
    void restockDialogShowsRequestedAndAfter();
    void restockDialogLetsOnlyDigitsIn();
    void restockDialogReturnsOnlyAValidQuantity();
    void restockDialogCloseAndCancelReturnNothing();

    void lowStockPageCardsCountsAndTitle();
    void cardStatusAndPriority_data();
    void cardStatusAndPriority();
    void filterCardsNarrowTheList();
    void cashierGetsAccessDeniedAndNoDialog();
    void managerRestocksThroughTheDialog();
    void aReloadWhileTheDialogIsOpenRestocksTheProductChosen();
    void aRestockThatCannotBeStoredSaysSoInTheLanguageShown_data();
    void aRestockThatCannotBeStoredSaysSoInTheLanguageShown();
    void failedLoadShowsTheMessage();
    void lowStockPageInArabic();
    void aSaleReachesTheOpenPageAndThenTheAlerts();

    void alertsPageShowsCountsChipsAndCards();
    void deleteSelectedFollowsTheSelection();
    void unreadFilterAndMarkAllRead();
    void cardChipsAndWidths();
    void savedProductAlertIsNotThePagesBusiness();
    void layoutLimits();

private:
    // Static, so that a callback running under an open dialog can add rows without capturing the
    // test object.
    static void addProducts(const QList<Product>& products);
    // What the main window does on each build, once the stock load is back;
    // the alert list is made on a worker and lands a turn later.
    static void loadAlerts() {
        // The order matters: alerts are made from the stock the holder has, so the stock load must
        // be back before loadAlerts() starts. The second wait lets the finished list land before
        // the caller looks at it.
        StockAlertsHub::instance().loadStock();
        // QVERIFY returns from the function it stands in. Wrapped in a lambda it leaves just the
        // lambda, so a load that does not settle is recorded as a failure while the following step
        // still runs.
        [] { QVERIFY(BackgroundWork::settle()); }();
        StockAlertsHub::instance().loadAlerts();
        [] { QVERIFY(BackgroundWork::settle()); }();
    }
    // Takes ownership of the page through m_host and returns the same pointer, which stays valid
    // until the host is reset or show() is called again.
    QWidget* show(QWidget* page, int width = 1200, int height = 900);
    // Toasts are looked up among the descendants of the current host. Without a host the list is
    // empty, and toasts of a page already dropped are gone with it.
    QList<MotionToast*> toasts() const { return m_host ? m_host->findChildren<MotionToast*>() : QList<MotionToast*>{}; }

    // Declared before m_host on purpose of order: members are destroyed in reverse, so the widgets
    // go before the environment they were built on, as in cleanup().
    std::unique_ptr<ShellEnvironment> m_env;
    std::unique_ptr<QWidget> m_host;
};

// The starting point is English and a manager, who may restock. Tests about other roles or
// languages override this before they build the page. The third login argument is the display name
// that later turns up in the activity log.
void StockPagesTest::init() {
    m_env = std::make_unique<ShellEnvironment>();
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona"));
}

// The page goes first, while the services it was built from still exist.
void StockPagesTest::cleanup() {
    m_host.reset();
    m_env.reset();
}

// Writes all rows in one transaction. The barcode serves as both id and barcode, which is why the
// tests can look up rows by it. All rows get the same creation time, so that column cannot tell
// them apart in any ordering.
void StockPagesTest::addProducts(const QList<Product>& products) {
    globalSqliteManager().transaction([&](SqlOperations& tx) {
        for (const Product& p : products) {
            tx.insert(QStringLiteral("products"),
                      {{QStringLiteral("id"), p.barcode},
                       {QStringLiteral("name"), p.name},
                       {QStringLiteral("barcode"), p.barcode},
                       {QStringLiteral("category_id"), p.category},
                       {QStringLiteral("price"), p.price},
                       {QStringLiteral("wholesale_price"), p.wholesalePrice},
                       {QStringLiteral("min_price"), p.minPrice},
                       {QStringLiteral("stock"), p.quantity},
                       {QStringLiteral("min_stock"), p.minQuantity},
                       {QStringLiteral("is_active"), 1},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-01T08:00:00.000")}});
        }
    });
}

// Puts the page in a fresh host window of the given size and waits for its first load. The caller
// has already built the new page when the old host is replaced here, so two pages exist for a
// moment unless the test resets m_host beforehand.
QWidget* StockPagesTest::show(QWidget* page, int width, int height) {
    m_host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_host.get());
    // Without margins the page gets the full width and height asked for.
    layout->setContentsMargins(0, 0, 0, 0);
    page->setParent(m_host.get());
    layout->addWidget(page);
    m_host->resize(width, height);
    m_host->show();
    // Delivers the pending show and layout events first; the wait after it is for the load. The
    // lambda there is needed because QVERIFY's plain return does not compile in a function that
    // returns a pointer.
    QCoreApplication::processEvents();
    // The page's own load runs in the background.
    [] { QVERIFY(BackgroundWork::settle()); }();
    return page;
}

// ---- restock dialog ----

void StockPagesTest::restockDialogShowsRequestedAndAfter_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("requested");
    // The requested quantity is the minimum less the stock, but not below zero: 10 - 3 gives 7, 10
    // - 10 gives 0, and 12 in stock against 10 gives 0 and not -2.
    QTest::newRow("short by 7") << 3 << 10 << "Requested Qty: 7";
    QTest::newRow("at the minimum") << 10 << 10 << "Requested Qty: 0";
    QTest::newRow("above it") << 12 << 10 << "Requested Qty: 0";
}

// The "after" label follows the field with each edit: stock 3 and a typed 5 show 8, and clearing
// the field brings back 3, so empty text counts as nothing added. The dialog is never shown; its
// field takes key events all the same.
void StockPagesTest::restockDialogShowsRequestedAndAfter() {
    QFETCH(int, stock);
    QFETCH(int, minimum);
    QFETCH(QString, requested);
    RestockDialog dialog(product(QStringLiteral("1"), QStringLiteral("Cola"), stock, minimum));
    QCOMPARE(dialog.requestedLabel()->text(), requested);
    QCOMPARE(dialog.afterLabel()->text(), QString::number(stock));
    QTest::keyClicks(dialog.quantityField(), QStringLiteral("5"));
    QCOMPARE(dialog.afterLabel()->text(), QString::number(stock + 5));
    dialog.quantityField()->clear();
    QCOMPARE(dialog.afterLabel()->text(), QString::number(stock));
    QVERIFY(dialog.maximumWidth() <= RestockDialog::kMaxWidth);
}

// Typing and inserting text must obey the same rule: ASCII digits stay and everything else is
// dropped, signs, points and spaces included. From "a-1 +.2,xe" the field keeps "12".
void StockPagesTest::restockDialogLetsOnlyDigitsIn() {
    RestockDialog dialog(product(QStringLiteral("1"), QStringLiteral("Cola"), 3, 10));
    QTest::keyClicks(dialog.quantityField(), QStringLiteral("a-1 +.2,xe"));
    // These are digits to Unicode, so a filter asking QChar::isDigit() would let them in. They are
    // sent as key events with their own text because keyClicks() works through Latin-1, where they
    // have no code.
    for (const QString& arabicIndic : {QStringLiteral("٣"), QStringLiteral("٤")})
        QTest::sendKeyEvent(QTest::Click, dialog.quantityField(), Qt::Key_unknown, arabicIndic, Qt::NoModifier);
    QCOMPARE(dialog.quantityField()->text(), QStringLiteral("12"));
    dialog.quantityField()->clear();
    dialog.quantityField()->insert(QStringLiteral(" 4.5kg٧"));  // a paste goes through the same filter
    QCOMPARE(dialog.quantityField()->text(), QStringLiteral("45"));
    // Stock 3 plus the 45 left in the field.
    QCOMPARE(dialog.afterLabel()->text(), QStringLiteral("48"));
}

// The refused texts are empty, zero in two spellings, a number too big for 64 bits, and
// 9999999999, which fits 64 bits but not 32. That last one matters because quantity() returns a
// qint64: the limit is tighter than the type. Each text gets its own dialog, so no earlier error
// can linger.
void StockPagesTest::restockDialogReturnsOnlyAValidQuantity() {
    const QString error = QStringLiteral("Please enter a valid quantity greater than zero");
    for (const QString& refused : {QString(), QStringLiteral("0"), QStringLiteral("000"),
                                   QStringLiteral("99999999999999999999"), QStringLiteral("9999999999")}) {
        RestockDialog dialog(product(QStringLiteral("1"), QStringLiteral("Cola"), 3, 10));
        dialog.quantityField()->setText(refused);
        press(dialog.confirmButton());
        // Rejected is also the value a QDialog starts with, so this just shows that confirming did
        // not accept. The error checks that follow show that the press was handled.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.quantity(), std::nullopt);
        QCOMPARE(dialog.errorLabel()->text(), error);
        // isHidden() is used because the dialog is never shown: isVisible() would be false here
        // whatever the label's own state.
        QVERIFY(!dialog.errorLabel()->isHidden());
        // Any change of the text takes the error away.
        QTest::keyClicks(dialog.quantityField(), QStringLiteral("1"));
        QVERIFY(dialog.errorLabel()->isHidden());
        QCOMPARE(dialog.errorText(), std::nullopt);
    }

    // Leading zeros are no error as long as the value is above zero: "007" is accepted and comes
    // back as 7.
    RestockDialog dialog(product(QStringLiteral("1"), QStringLiteral("Cola"), 3, 10));
    QTest::keyClicks(dialog.quantityField(), QStringLiteral("007"));
    press(dialog.confirmButton());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.quantity(), std::optional<qint64>(7));
}

void StockPagesTest::restockDialogCloseAndCancelReturnNothing() {
    // Way 0 leaves by the close button, way 1 by the cancel button. A valid 5 stands in the field
    // both times, so an empty quantity cannot be put down to the text.
    for (int way = 0; way < 2; ++way) {
        RestockDialog dialog(product(QStringLiteral("1"), QStringLiteral("Cola"), 3, 10));
        dialog.show();
        QTest::keyClicks(dialog.quantityField(), QStringLiteral("5"));
        if (way == 0) dialog.closeButton()->click();
        else press(dialog.cancelButton());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.quantity(), std::nullopt);
    }
}

// ---- low-stock page ----

void StockPagesTest::lowStockPageCardsCountsAndTitle() {
    // One product for each side of the limits: nothing left, below the minimum, exactly at it, and
    // above it. The price 7.125 is there for the rounding check further down.
    addProducts({product(QStringLiteral("p-out"), QStringLiteral("Milk"), 0, 5),
                 product(QStringLiteral("p-low"), QStringLiteral("Bread"), 3, 10),
                 product(QStringLiteral("p-min"), QStringLiteral("Eggs"), 5, 5),
                 product(QStringLiteral("p-ok"), QStringLiteral("Rice"), 20, 5, 7.125)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));

    // View 2 is the list; failedLoadShowsTheMessage() meets view 1, the error text.
    QCOMPARE(page->shownView(), 2);
    FilterButtonsWidget* filters = page->filterButtons();
    QCOMPARE(filters->card("all")->count(), 4);
    // Low takes in Bread (3 of 10) and Eggs, which are exactly at their minimum of 5. Milk with 0
    // counts as out and not as low, so the two counts do not overlap. A card judges the minimum
    // differently: at exactly the minimum its chip says "Available".
    QCOMPARE(filters->card("low")->count(), 2);
    QCOMPARE(filters->card("out")->count(), 1);
    QVERIFY(filters->card("all")->isSelected());
    // Under "all" the title counts every product, not only those needing restock.
    QCOMPARE(page->listTitle()->text(), QStringLiteral("Products needing restock (4)"));
    const auto cards = page->productList()->builtCards();
    QCOMPARE(cards.size(), 4);
    QCOMPARE(cards.at(0)->product().barcode, QStringLiteral("p-out"));
    // Two decimals with the half rounded up. 7.125 has an exact binary form, so this is a true
    // tie, and rounding to even would give 7.12.
    auto* price = cards.at(3)->findChild<QLabel*>(QStringLiteral("productPrice"));
    QCOMPARE(price->text(), QStringLiteral("7.13"));
    QCOMPARE(cards.at(0)->findChild<QLabel*>(QStringLiteral("productCode"))->text(), QStringLiteral("Code: p-out"));
}

void StockPagesTest::cardStatusAndPriority_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QRgb>("border");
    // Zero stock is settled before the minimum is looked at: with a minimum of 0 nothing is
    // missing, yet the card says out of stock and very urgent.
    QTest::newRow("out, any minimum") << 0 << 0 << "Out of Stock"
                                      << "Very Urgent" << QRgb(0xFFEF4444);
    // Among low products a shortage of 3 is urgent while 2 or 1 is medium. The border stays the
    // same amber for both, since it goes with the status and not with the priority.
    QTest::newRow("short by 3") << 7 << 10 << "Low Stock"
                                << "Urgent" << QRgb(0xFFF59E0B);
    QTest::newRow("short by 2") << 8 << 10 << "Low Stock"
                                << "Medium" << QRgb(0xFFF59E0B);
    QTest::newRow("short by 1") << 9 << 10 << "Low Stock"
                                << "Medium" << QRgb(0xFFF59E0B);
    // At 10 of 10 the card is treated just like one above the minimum, with the grey border.
    QTest::newRow("exactly at minimum") << 10 << 10 << "Available"
                                        << "Low" << QRgb(0xFFE5E7EB);
    QTest::newRow("above minimum") << 11 << 10 << "Available"
                                   << "Low" << QRgb(0xFFE5E7EB);
}

void StockPagesTest::cardStatusAndPriority() {
    QFETCH(int, stock);
    QFETCH(int, minimum);
    QFETCH(QString, status);
    QFETCH(QString, priority);
    QFETCH(QRgb, border);
    // The card is built alone with empty callbacks, so the case depends on stock and minimum and
    // needs neither a page nor rows.
    ProductCard card(product(QStringLiteral("1"), QStringLiteral("Cola"), stock, minimum), {}, {});
    QCOMPARE(card.findChild<StatusChip*>()->text(), status);
    QCOMPARE(card.findChild<PriorityChip*>()->text(), priority);
    // Both sides go through rgb(), which leaves the alpha out of the comparison.
    QCOMPARE(card.borderColor().rgb(), QColor::fromRgba(border).rgb());
}

void StockPagesTest::filterCardsNarrowTheList() {
    // Milk is out and Rice is well stocked, so "out" matches one product and "low" matches none.
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 0, 5),
                 product(QStringLiteral("b"), QStringLiteral("Rice"), 20, 5)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    FilterButtonsWidget* filters = page->filterButtons();

    QTest::mouseClick(filters->card("out"), Qt::LeftButton);
    QCOMPARE(page->cubit().selectedFilter(), QStringLiteral("out"));
    // The panel is fetched from the page again after a click, so the test does not depend on the
    // old widget outliving the state change.
    QVERIFY(page->filterButtons()->card("out")->isSelected());
    QCOMPARE(page->productList()->productCount(), 1);
    QCOMPARE(page->listTitle()->text(), QStringLiteral("Products needing restock (1)"));

    // Nothing low: the empty text, while the panel keeps its counts.
    QTest::mouseClick(page->filterButtons()->card("low"), Qt::LeftButton);
    QVERIFY(page->emptyView()->isVisible());
    QCOMPARE(page->emptyView()->findChild<QLabel*>(QStringLiteral("stockEmptyText"))->text(),
             QStringLiteral("No products match the selected filter"));
    QCOMPARE(page->filterButtons()->card("all")->count(), 2);

    // A tap on the selected card filters again and keeps it selected.
    QSignalSpy states(&page->cubit(), &StockCubit::stateChanged);
    QTest::mouseClick(page->filterButtons()->card("low"), Qt::LeftButton);
    QCOMPARE(states.count(), 1);
    QVERIFY(page->filterButtons()->card("low")->isSelected());

    // The filter belongs to the holder: a new visit keeps it.
    m_host.reset();
    auto* again = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    QVERIFY(again->filterButtons()->card("low")->isSelected());
}

void StockPagesTest::cashierGetsAccessDeniedAndNoDialog() {
    // The role is changed before the page is built. The product is short, so its missing dialog is
    // a matter of the role and not of the stock.
    ShellEnvironment::loginAs(QStringLiteral("cash"), UserType::cashier);
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 2, 5)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    ProductCard* card = page->productList()->builtCards().value(0);
    QVERIFY(card);
    QVERIFY(card->restockButton()->isActionEnabled());  // the same button for every role

    bool dialogOpened = false;
    // A guard against a hang: should a dialog open, press() could sit in its modal loop, and this
    // timer then closes it and notes that it was there.
    QTimer::singleShot(200, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    press(card->restockButton());
    // Waits longer than the 200 ms of the timer, so the guard has had its turn before the flag is
    // read. It also keeps the locals the timer refers to alive until then.
    QTest::qWait(300);
    QVERIFY(!dialogOpened);
    QCOMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->message(), QStringLiteral("Access denied"));
    QCOMPARE(toasts().first()->kind(), ToastKind::warning);
    QCOMPARE(storedStock(QStringLiteral("a")), 2);

    // Reaching the restock another way is refused where the work starts.
    page->restockAt(0);
    QCOMPARE(toasts().size(), 2);
}

void StockPagesTest::managerRestocksThroughTheDialog() {
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 3, 10)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));

    // Must be called before the press: it queues the answer, which then runs while the dialog is
    // the active modal widget. The inner lambda copies its values because answer() has returned by
    // that time.
    const auto answer = [](const QString& typed, bool confirm) {
        QTimer::singleShot(50, [typed, confirm] {
            auto* dialog = qobject_cast<RestockDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::keyClicks(dialog->quantityField(), typed);
            if (confirm) press(dialog->confirmButton());
            else press(dialog->cancelButton());
        });
    };
    // A cancelled dialog leaves the stock alone even with a 4 typed in.
    answer(QStringLiteral("4"), false);
    press(page->productList()->builtCards().value(0)->restockButton());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(storedStock(QStringLiteral("a")), 3);

    answer(QStringLiteral("10"), true);
    press(page->productList()->builtCards().value(0)->restockButton());
    // The entry is added to the stock, 3 + 10 = 13, and does not replace it. Storing and reloading
    // finish after the dialog has closed, hence the retrying checks.
    QTRY_COMPARE(storedStock(QStringLiteral("a")), 13);
    QTRY_COMPARE(page->productList()->builtCards().value(0)->product().quantity, 13);
    // 13 is above the minimum of 10, so the counts have been worked out again along with the card.
    QCOMPARE(page->filterButtons()->card("low")->count(), 0);
    QVERIFY(toasts().isEmpty());  // the changed card is the feedback

    const SqlRows rows = globalSqliteManager().database().select(
        QStringLiteral("SELECT type, description, user_name FROM activity_logs WHERE type = 'productQuantityUpdate'"),
        {});
    // One row for two dialogs: the cancelled one logs nothing. The description is in Arabic
    // although the page is in English, and the user is logged by display name, not by login name.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("description")).toString(), QStringLiteral("تحديث مخزون: Milk (+10)"));
    QCOMPARE(rows.first().value(QStringLiteral("user_name")).toString(), QStringLiteral("Mona"));
}

void StockPagesTest::aReloadWhileTheDialogIsOpenRestocksTheProductChosen() {
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 3, 10),
                 product(QStringLiteral("b"), QStringLiteral("Tea"), 2, 5)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    QCOMPARE(page->productList()->builtCards().value(0)->product().barcode, QStringLiteral("a"));

    // Registered before the press, so the callback runs with the dialog open. It changes the list
    // below the dialog and then confirms, which would hit the wrong product if the restock went by
    // position.
    whenModalOpens([page](QWidget* modal) {
        auto* dialog = qobject_cast<RestockDialog*>(modal);
        QVERIFY(dialog);
        // Meanwhile a sale elsewhere sold one Milk and the list reloads under
        // the open dialog: Milk is written again, so it now comes second.
        globalSqliteManager().database().execute(QStringLiteral("DELETE FROM products WHERE id = 'a'"));
        StockPagesTest::addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 2, 10)});
        page->cubit().loadData();
        // The reload has to be finished before the confirm, otherwise the list would still be in
        // its old order.
        QVERIFY(BackgroundWork::settle());
        // Makes sure the order really changed. Position 0 now holds Tea, so the test can tell a
        // restock by product from one by position.
        QCOMPARE(page->productList()->builtCards().value(1)->product().barcode, QStringLiteral("a"));
        QTest::keyClicks(dialog->quantityField(), QStringLiteral("5"));
        press(dialog->confirmButton());
    });
    press(page->productList()->builtCards().value(0)->restockButton());

    // The 5 is added to the 2 stored by now, giving 7. Working from the 3 the dialog was opened
    // with would give 8.
    QTRY_COMPARE(storedStock(QStringLiteral("a")), 2 + 5);
    QCOMPARE(storedStock(QStringLiteral("b")), 2);
    QTRY_COMPARE(page->productList()->builtCards().value(1)->product().quantity, 7);
    QVERIFY(toasts().isEmpty());
}

void StockPagesTest::aRestockThatCannotBeStoredSaysSoInTheLanguageShown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::addRow("en") << QStringLiteral("en") << QStringLiteral("Failed to update stock");
    QTest::addRow("ar") << QStringLiteral("ar") << QStringLiteral("فشل تحديث المخزون");
}

void StockPagesTest::aRestockThatCannotBeStoredSaysSoInTheLanguageShown() {
    QFETCH(QString, language);
    QFETCH(QString, message);
    // Set before the page is built and before the restock fails, so both run in the language of
    // the row.
    ShellEnvironment::setLanguage(language);
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 3, 10)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    // The product went on another till after the page loaded it.
    globalSqliteManager().database().execute(QStringLiteral("DELETE FROM products WHERE id = 'a'"));

    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<RestockDialog*>(modal);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->quantityField(), QStringLiteral("4"));
        press(dialog->confirmButton());
    });
    press(page->productList()->builtCards().value(0)->restockButton());

    // The failure arrives after the dialog has closed, so the toast is waited for.
    QTRY_COMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->message(), message);
    QCOMPARE(toasts().first()->kind(), ToastKind::error);
    // Not brought back by the restock.
    QCOMPARE(globalSqliteManager().database().scalar(QStringLiteral("SELECT COUNT(*) FROM products"), {}).toInt(), 0);
    // The card keeps the quantity of the last load: a failed restock adds nothing to what is
    // shown, although the row itself is gone.
    QCOMPARE(page->productList()->builtCards().value(0)->product().quantity, 3);
}

void StockPagesTest::failedLoadShowsTheMessage() {
    // The page loads once with the store open, so the error below comes from the second load and
    // not from building the page.
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    globalSqliteManager().close();
    page->cubit().loadData();
    QVERIFY(BackgroundWork::settle());
    QCOMPARE(page->shownView(), 1);
    // Just the beginning is compared because what follows the colon depends on the failure. This
    // text is Arabic in the English interface as well.
    QVERIFY(page->errorLabel()->text().startsWith(QStringLiteral("خطأ في جلب المنتجات: ")));
    // Opening the store again and loading is enough to leave the error view. The catalogue is
    // empty, and the page still goes to the list view.
    globalSqliteManager().initialize();
    page->cubit().loadData();
    QVERIFY(BackgroundWork::settle());
    QCOMPARE(page->shownView(), 2);
}

void StockPagesTest::lowStockPageInArabic() {
    // Comes before show(), so the page is built with Arabic texts from the start. The title, the
    // filter cards, both chips and the restock button are each checked, as they take their texts
    // separately.
    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 0, 5)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    QCOMPARE(page->listTitle()->text(), QStringLiteral("المنتجات التي تحتاج إعادة تخزين (1)"));
    QCOMPARE(page->filterButtons()->card("out")->look().title, QStringLiteral("غير متوفر"));
    QCOMPARE(page->filterButtons()->card("all")->countLabel(), QStringLiteral("العدد:"));
    ProductCard* card = page->productList()->builtCards().value(0);
    QCOMPARE(card->findChild<StatusChip*>()->text(), QStringLiteral("غير متوفر"));
    QCOMPARE(card->findChild<PriorityChip*>()->text(), QStringLiteral("عاجل جداً"));
    QCOMPARE(card->restockButton()->label(), QStringLiteral("إعادة التخزين"));
}

// ---- stock alerts page ----

// A sale stored while the low-stock page lists the catalogue shows on its
// cards and counts; once the page closes, the holder keeps the short products
// and the alerts the main window rebuilds from them name the product sold out.
void StockPagesTest::aSaleReachesTheOpenPageAndThenTheAlerts() {
    // Milk starts at 6, one above its minimum, so selling all 6 takes it from well stocked
    // straight to out. Bread is short from the start and Rice never is.
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 6, 5),
                 product(QStringLiteral("b"), QStringLiteral("Bread"), 2, 5),
                 product(QStringLiteral("c"), QStringLiteral("Rice"), 20, 5)});
    auto* page = static_cast<StockScreen*>(show(makeLowStockPage(appServices())));
    // The filter is chosen while it matches nothing. Milk turning up later then shows that a
    // reload applies the selected filter to the fresh products.
    QTest::mouseClick(page->filterButtons()->card("out"), Qt::LeftButton);
    QCOMPARE(page->productList()->productCount(), 0);

    const Sale sold = SaleBuilders::sale(QStringLiteral("SINV-260100001"),
                                         {SaleBuilders::line(QStringLiteral("a"), QStringLiteral("Milk"), 6, 12.5)},
                                         QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    // The stock change and the sale are stored together, and the notice follows after the
    // transaction, so the reload it sets off finds a stock of 0.
    globalSqliteManager().transaction([&](SqlOperations& tx) {
        tx.execute(QStringLiteral("UPDATE products SET stock = stock - 6 WHERE id = 'a'"));
        SalesRepositoryImpl::insertSale(tx, sold);
    });
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), sold.id);

    // The notice leads to a reload in the background, so counts and list are given time to follow.
    QTRY_COMPARE(page->filterButtons()->card("out")->count(), 1);
    QTRY_COMPARE(page->productList()->productCount(), 1);
    QCOMPARE(page->productList()->builtCards().value(0)->product().barcode, QStringLiteral("a"));
    QCOMPARE(page->filterButtons()->card("all")->count(), 3);

    m_host.reset();
    StockCubit& stock = *appServices().stock;
    QStringList held;
    for (const Product& p : stock.allProducts()) held << p.barcode;
    // With the page gone, Rice (20 of 5) is no longer held. The total still says 3, so it counts
    // the catalogue and must not be taken for the length of this list.
    QCOMPARE(held, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(stock.totalCount(), 3);
    QCOMPARE(stock.outCount(), 1);
    QCOMPARE(stock.lowCount(), 1);

    // The alerts are built from the holder's two short products, in the same order, with the
    // product id as the alert id.
    loadAlerts();
    auto& alerts = *appServices().alerts;
    QCOMPARE(alerts.totalCount(), 2);
    QStringList named;
    for (const NotifyItem& item : alerts.items()) named << item.id;
    QCOMPARE(named, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

void StockPagesTest::alertsPageShowsCountsChipsAndCards() {
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 0, 5),
                 product(QStringLiteral("b"), QStringLiteral("Bread"), 2, 5),
                 product(QStringLiteral("c"), QStringLiteral("Rice"), 20, 5)});
    auto& alerts = *appServices().alerts;
    auto* page = static_cast<NotificationsScreen*>(show(makeNotificationsPage(appServices())));
    QCOMPARE(page->shownView(), 0);  // nothing loaded yet: the main window loads it

    loadAlerts();
    // Rice is above its minimum and gets no alert.
    QCOMPARE(alerts.totalCount(), 2);
    QCOMPARE(page->shownView(), 1);
    QCOMPARE(page->summaryRow()->card(0)->label(), QStringLiteral("Read"));
    QCOMPARE(page->summaryRow()->card(0)->count(), 0);
    QCOMPARE(page->summaryRow()->card(1)->count(), 1);
    QCOMPARE(page->summaryRow()->card(2)->count(), 2);
    QCOMPARE(page->filtersBar()->chip(NotifyFilter::all)->count(), 2);
    // Milk, which is out, is the urgent one; Bread with 2 left is not, yet it counts under "all".
    QCOMPARE(page->filtersBar()->chip(NotifyFilter::urgent)->count(), 1);
    QVERIFY(page->filtersBar()->chip(NotifyFilter::all)->isSelected());
    const auto cards = page->cards();
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(0)->item().id, QStringLiteral("a"));
    // The label may shorten what it draws to fit its width, so the unshortened text is compared.
    QCOMPARE(cards.at(0)->findChild<ElidedLabel*>(QStringLiteral("alertTitle"))->fullText(),
             QStringLiteral("Out of Stock"));
    QCOMPARE(cards.at(1)->findChild<QLabel*>(QStringLiteral("alertMessage"))->text(),
             QStringLiteral("Bread - only 2 items remaining"));

    // Nothing short: the shell's empty view.
    alerts.removeItem(QStringLiteral("a"));
    alerts.removeItem(QStringLiteral("b"));
    auto* empty = qobject_cast<EmptyState*>(page->emptyState());
    QVERIFY(empty);
    // The title is the Arabic one even though the test runs in English.
    QCOMPARE(empty->titleText(), QStringLiteral("لا توجد تنبيهات"));
}

void StockPagesTest::deleteSelectedFollowsTheSelection() {
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 0, 5),
                 product(QStringLiteral("b"), QStringLiteral("Bread"), 2, 5)});
    auto& alerts = *appServices().alerts;
    auto* page = static_cast<NotificationsScreen*>(show(makeNotificationsPage(appServices())));
    loadAlerts();
    QCOMPARE(page->cards().size(), 2);
    QVERIFY(!page->filtersBar()->deleteButton()->isEnabled());

    // Cards are looked up by position again at each step, because a change of state may replace
    // the widgets.
    QCOMPARE(page->cards().at(1)->selectButton()->toolTip(), QStringLiteral("Select"));
    page->cards().at(1)->selectButton()->click();
    QVERIFY(alerts.selectedIds().contains(QStringLiteral("b")));
    QCOMPARE(page->cards().at(1)->selectButton()->toolTip(), QStringLiteral("Deselect"));
    QVERIFY(page->filtersBar()->deleteButton()->isEnabled());

    // The read toggle of a selected alert also unselects it.
    page->cards().at(1)->readButton()->click();
    QVERIFY(alerts.selectedIds().isEmpty());
    QVERIFY(!page->filtersBar()->deleteButton()->isEnabled());
    QCOMPARE(page->cards().at(1)->readButton()->toolTip(), QStringLiteral("Mark as unread"));

    // Bread was unselected above, so deleting the selection removes Milk alone and leaves Bread,
    // although it has been read.
    page->cards().at(0)->selectButton()->click();
    page->filtersBar()->deleteButton()->click();
    QCOMPARE(page->cards().size(), 1);
    QCOMPARE(page->cards().at(0)->item().id, QStringLiteral("b"));
    // Deleting also clears the selection, so the button is off again with one alert still listed.
    QVERIFY(!page->filtersBar()->deleteButton()->isEnabled());

    // The card's own delete button works without any selection.
    page->cards().at(0)->deleteButton()->click();
    QVERIFY(page->cards().isEmpty());
}

void StockPagesTest::unreadFilterAndMarkAllRead() {
    addProducts({product(QStringLiteral("a"), QStringLiteral("Milk"), 0, 5),
                 product(QStringLiteral("b"), QStringLiteral("Bread"), 2, 5)});
    auto* page = static_cast<NotificationsScreen*>(show(makeNotificationsPage(appServices())));
    loadAlerts();
    QCOMPARE(page->cards().size(), 2);

    page->filtersBar()->chip(NotifyFilter::unread)->click();
    QVERIFY(page->filtersBar()->chip(NotifyFilter::unread)->isSelected());
    page->cards().at(0)->readButton()->click();
    QCOMPARE(page->cards().size(), 1);  // read alerts leave the unread list at once

    press(page->filtersBar()->markAllButton());
    // The unread list is empty because both alerts are read, not because they were deleted: "all"
    // still counts 2, and so does the read card.
    QVERIFY(page->cards().isEmpty());
    QVERIFY(page->emptyState());
    QCOMPARE(page->filtersBar()->chip(NotifyFilter::all)->count(), 2);
    QCOMPARE(page->summaryRow()->card(0)->count(), 2);
}

void StockPagesTest::cardChipsAndWidths() {
    NotifyItem out = NotifyItem::fromProduct(product(QStringLiteral("6281"), QStringLiteral("Milk"), 0, 5));
    NotifyItem low = NotifyItem::fromProduct(product(QStringLiteral("6282"), QStringLiteral("Bread"), 2, 5));

    NotificationCard outCard(out, false, {});
    // Shown before resizing, since Qt delivers the resize event to a visible widget at once but
    // holds it back for a hidden one.
    outCard.show();
    outCard.resize(700, 160);
    // With nothing left there is no chip for the pieces; the low card below has one with "2 pcs".
    // The last chip has no text in either case.
    QCOMPARE(outCard.chipTexts(), (QStringList{QStringLiteral("Product code: 6281"), QString()}));
    // Compared with rgba(), so the transparency counts here: 26 of 255 is about a tenth for the
    // tint, and 77 about three tenths for the border.
    QCOMPARE(NotificationCardTestAccess::priorityTint(NotifyPriority::high).rgba(),
             QColor(0xEF, 0x44, 0x44, 26).rgba());
    QCOMPARE(NotificationCardTestAccess::priorityBorder(NotifyPriority::medium).rgba(),
             QColor(0xF5, 0x9E, 0x0B, 77).rgba());

    NotificationCard lowCard(low, false, {});
    lowCard.show();
    // The limit is 600: that width still has the full chip texts, while 599 is narrow and cuts
    // "Product code: 6282" down to "6282".
    lowCard.resize(600, 160);
    QVERIFY(!lowCard.isNarrow());
    QCOMPARE(lowCard.chipTexts(),
             (QStringList{QStringLiteral("Product code: 6282"), QStringLiteral("2 pcs"), QString()}));
    lowCard.resize(599, 160);
    QVERIFY(lowCard.isNarrow());
    QCOMPARE(lowCard.chipTexts().first(), QStringLiteral("6282"));
}

void StockPagesTest::savedProductAlertIsNotThePagesBusiness() {
    auto& alerts = *appServices().alerts;
    alerts.loadData();
    // A page first made while the holder's state is the one-shot alert says so;
    // the list right after it brings the page.
    QPointer<NotificationsScreen> madeDuringAlert;
    // No view has this number, so it stays recognisable if the handler below never makes a page.
    int viewWhenMade = -1;
    // Builds the page inside the signal, while the one-shot error is still the holder's state, and
    // notes its view right away because the next state replaces it. The null check keeps a
    // repeated error from making a second page.
    auto connection = QObject::connect(&alerts, &NotificationsCubit::stateChanged, [&](const NotificationsStates& s) {
        if (std::holds_alternative<NotificationsError>(s) && !madeDuringAlert) {
            madeDuringAlert = static_cast<NotificationsScreen*>(makeNotificationsPage(appServices()));
            viewWhenMade = madeDuringAlert->shownView();
        }
    });
    alerts.addItem(product(QStringLiteral("z"), QStringLiteral("Juice"), 1, 5));
    // The handler refers to locals of this test, so it must not stay connected once they are gone.
    QObject::disconnect(connection);
    QVERIFY(madeDuringAlert);
    // View 2 is the error view of this page, and view 1, checked below, is the list. The page was
    // made during the error and still received the list state that came after it.
    QCOMPARE(viewWhenMade, 2);
    QCOMPARE(madeDuringAlert->findChild<QLabel*>(QStringLiteral("unexpectedError"))->text(),
             QStringLiteral("An unexpected error occurred"));
    QCOMPARE(madeDuringAlert->shownView(), 1);
    QCOMPARE(madeDuringAlert->cards().size(), 1);
    // This page never went through show(), so no host owns it and the test deletes it.
    delete madeDuringAlert;
}

void StockPagesTest::layoutLimits() {
    SummaryRow row(1, 2, 3);
    row.show();
    // Widths on both sides of each limit: 600 and 920 already belong to the wider arrangement. The
    // cards are compact in the narrowest one alone.
    const struct { int width, arrangement; } summary[] = {{599, 0}, {600, 1}, {919, 1}, {920, 2}};
    for (const auto& c : summary) {
        row.resize(c.width, 200);
        QCOMPARE(row.arrangement(), c.arrangement);
        QCOMPARE(row.card(0)->isCompact(), c.arrangement == 0);
    }

    FiltersBar bar({});
    bar.show();
    const struct {
        int width, arrangement;
        const char* markAll;
        const char* remove;
    } filters[] = {{699, 0, "Read", "Delete"},
                   {700, 1, "Read", "Delete Selected"},
                   {899, 1, "Read", "Delete Selected"},
                   {900, 2, "Mark All as Read", "Delete Selected"}};
    for (const auto& c : filters) {
        bar.resize(c.width, 100);
        QCOMPARE(bar.arrangement(), c.arrangement);
        QCOMPARE(bar.markAllButton()->label(), QString::fromUtf8(c.markAll));
        QCOMPARE(bar.deleteButton()->text(), QString::fromUtf8(c.remove));
    }

    FilterButtonsWidget panel({});
    panel.show();
    // One width from each arrangement, not the exact limit. The colour of the "all" card changes
    // along with the arrangement, so it has to be worked out again on a resize.
    panel.resize(700, 300);
    QVERIFY(panel.sideBySide());
    QCOMPARE(panel.card("all")->look().color, QRgb(0xFF0E4D3A));
    panel.resize(600, 400);
    QVERIFY(!panel.sideBySide());
    QCOMPARE(panel.card("all")->look().color, QRgb(0xFF2563EB));
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration, for the slots to be found and run.
QTEST_MAIN(StockPagesTest)
#include "stock_pages_test.moc"
