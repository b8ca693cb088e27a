// The sales screen driven the way a cashier and a keyboard-wedge scanner
// drive it: keys, clicks and the timers of the event loop.
#include "sales_ui_fixture.h"

#include "core/state/background_reload.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/money.h"
#include "features/sales/ui/cart_section.h"
#include "features/sales/ui/order_dialogs.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_category_bar.h"
#include "support/modal_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace {

// The tests take these from the seeded menu and count on more than the stock: kOrange costs 12 and
// kLemon 14, sums that the payment and label checks use. All three codes are 13 digits long, which
// the tests that split a scan into bunches rely on.
const QString kOrange = QStringLiteral("2001000010011");      // stock 40
const QString kLemon = QStringLiteral("2001000010028");       // stock 4
const QString kStrawberry = QStringLiteral("2001000010035");  // stock 0

// Asks for the focus anew at each call, since a lookup moves it to the search field. With nothing
// focused the keys go to the window, as they would from the window system, so a test can type
// before any field is active.
QWidget* keyTarget(SalesScreen& screen) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : screen.window();
}

// The key a character is typed with.
int keyOf(QChar c) {
    // isDigit() is also true for digits of other scripts, such as Arabic-Indic ones, for which the
    // subtraction would give a meaningless key; hence the limit to ASCII. '7' gives Qt::Key_0 + 7,
    // which is Qt::Key_7.
    if (c.isDigit() && c.unicode() < 128) return Qt::Key_0 + (c.unicode() - '0');
    if (c.unicode() < 128 && c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    // Qt's key codes for the remaining printable Latin-1 characters equal their Unicode values, so
    // a blank (0x20) comes out as Qt::Key_Space.
    return c.toUpper().unicode();
}

// A key as the window system hands it over: stamped with the time it was
// typed (ms) and posted to the window, which gives it to whatever has the
// focus once the screen gets round to it. Keys posted together arrive
// together, however far apart their times are.
void postKey(QWidget* window, int key, const QString& text, quint64 typedAt) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Posted events belong to Qt's queue, which deletes them after delivery, so this one must
        // be neither deleted here nor put on the stack.
        auto* event = new QKeyEvent(type, key, Qt::NoModifier, text);
        // The stamp is what sets these keys apart from those of QTest::keyClicks: it can say "18
        // ms apart" for keys that are delivered in the same instant. The release is stamped 2 ms
        // after its press, less than the smallest gap used here (8 ms), so the times stay in
        // order.
        event->setTimestamp(typedAt + (type == QEvent::KeyRelease ? 2 : 0));
        // windowHandle() is null until the native window exists, so the screen has to be shown
        // before keys are posted. Nothing is delivered here: that takes sendPostedEvents() or a
        // turn of the event loop.
        QCoreApplication::postEvent(window->windowHandle(), event);
    }
}

// `text` typed `gapMs` apart from `from` on, and Enter after it when asked;
// gives the time of the last key.
quint64 postTyped(QWidget* window, const QString& text, quint64 from, int gapMs, bool enter = false) {
    // After the loop `at` stands one gap past the last character, which is where Enter goes when
    // it is asked for. "LOT 7" from 2000000 with a gap of 15 puts the '7' at 2000060 and Enter at
    // 2000075. The same value is returned without Enter, so a caller can go on typing from it.
    quint64 at = from;
    for (qsizetype i = 0; i < text.size(); ++i, at += gapMs)
        postKey(window, keyOf(text.at(i)), QString(text.at(i)), at);
    if (enter) postKey(window, Qt::Key_Return, QStringLiteral("\r"), at);
    return at;
}

// The screen is busy elsewhere for `ms` (a loaded machine): nothing is read meanwhile.
void stall(int ms) {
    // Spins instead of using QTest::qWait(), which would run the event loop. Here no timer fires
    // and no key is delivered, so timers that fall due in the meantime are all overdue when the
    // loop resumes.
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < ms) {}
}

// Searches the whole child tree of the window, so it finds the toasts that exist at the moment of
// the call. A toast that is already deleted is missing from the list; checks therefore follow soon
// after the action.
QStringList toastTexts(QWidget* window) {
    QStringList texts;
    for (MotionToast* toast : window->findChildren<MotionToast*>()) texts << toast->message();
    return texts;
}

// Counts the key presses a widget itself is given.
class KeyCounter final : public QObject {
public:
    // An event filter sees an event before the widget does, so a press is counted even if the
    // widget would ignore it. The counter is the caller's and has to outlive this object.
    KeyCounter(QWidget* target, int* count) : m_target(target), m_count(count) { target->installEventFilter(this); }
    ~KeyCounter() override {
        // The QPointer turns null when the widget is destroyed first, and then there is no filter
        // left to remove.
        if (m_target) m_target->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++*m_count;
        // False passes the event on, so that counting does not change what the widget does with
        // the key.
        return false;
    }

private:
    QPointer<QWidget> m_target;
    int* m_count;
};

// Holds the catalogue's page reads on a worker for a while and tells
// whether the catalogue was destroyed while one was running.
struct ReadGate {
    // Written by the worker that runs the read and looked at by the test's thread, hence atomic.
    // The gate is a separate object because its answer is needed after the catalogue is gone; it
    // must outlive both the catalogue and the screen.
    std::atomic<bool> reading = false;
    std::atomic<bool> destroyedWhileReading = false;
};
// Only the page read is held up. The other calls answer at once with an empty or successful
// result, so whatever keeps the screen waiting in a test is that one read.
class HeldCatalogue final : public ProductRepositoryInt {
public:
    explicit HeldCatalogue(ReadGate& gate) : m_gate(gate) {}
    ~HeldCatalogue() override {
        // If the owner let go of the catalogue too early, the destructor runs on one thread while
        // the worker still sleeps in getProductsPaginated(), and `reading` is still true. That
        // overlap is what gets recorded here.
        if (m_gate.reading) m_gate.destroyedWhileReading = true;
    }
    Result<QList<Product>> getProductsPaginated(const QString&, const QString&, int, int, const QString&,
                                                SearchMatch) override {
        ReadGate& gate = m_gate;  // not `this` after the wait: it may be gone
        gate.reading = true;
        // Long enough for the test to notice that the read has begun and to close the screen in
        // the middle of it. Shorter, the read could be over before the screen is destroyed, and
        // the test would pass without proving anything.
        QThread::msleep(300);
        gate.reading = false;
        return QList<Product>();
    }
    Result<QList<Product>> getAllProduct() override { return QList<Product>(); }
    Result<QList<Product>> getActiveProducts(const QStringList&) override { return QList<Product>(); }
    Result<QList<Product>> getProductsSoldIn(const QStringList&) override { return QList<Product>(); }
    Result<QStringList> getProductCategories() override { return QStringList(); }
    Result<ProductSaveKind> saveProduct(const Product&) override { return ProductSaveKind::created; }
    Result<void> addProduct(const Product&) override { return {}; }
    Result<int> addStock(const QString&, qint64) override { return 0; }
    Result<void> deleteProduct(const QString&) override { return {}; }
    Result<bool> productExists(const QString&) override { return false; }
    Result<QStringList> getAllCategory() override { return QStringList(); }
    Result<CategoryImages> getCategoryImages() override { return CategoryImages(); }
    Result<void> saveCategory(const QString&, const std::optional<QString>&) override { return {}; }
    Result<void> renameCategory(const QString&, const QString&, const std::optional<QString>&) override { return {}; }
    Result<void> deleteCategory(const QString&, bool, const std::optional<QString>&) override { return {}; }
    Result<int> importDemoData() override { return 0; }

private:
    ReadGate& m_gate;
};

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, and again
// for each row of a matching _data slot. The tests act on the screen through keys, clicks or its
// model, then compare the cart, the grid, the toasts and f->sales.lookups, the list of codes that
// were looked up. That list shows whether a code was taken whole, in pieces, twice or not at all.
class SalesScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesUiFixture> f;

    // The default width gives the wide layout with the cart panel beside the grid; 1000 and below
    // gives the narrow one. The store is handed on to the fixture and matters to tests that need
    // their own tax rate.
    SalesScreen& open(int width = 1366, std::optional<StoreInfo> store = std::nullopt) {
        SalesScreen& screen = f->makeScreen(store);
        screen.resize(width, 800);
        screen.show();
        screen.activateWindow();
        // QApplication::focusWidget() answers only for an active window, and most of these tests
        // depend on the focus. A window that fails to become active is only reported as a warning,
        // which helps to explain focus checks failing further on.
        if (!QTest::qWaitForWindowActive(&screen)) qWarning("window not active");
        return screen;
    }

private slots:
    void init() {
        // A new fixture per test, and per data row, so that stock, lookups and cart never carry
        // over. The language is fixed to English because labels and toasts are compared word for
        // word.
        f = std::make_unique<SalesUiFixture>(QStringLiteral("en"));
        // The menu holds 10 products, the number the tests wait for when the grid is to be whole.
        f->seed(cafeMenu());
    }
    // Frees the fixture before the next test builds its own, also when the test ended early in a
    // failed check.
    void cleanup() { f.reset(); }

    void scannerCodeAndEnterIsLookedUpOnce() {
        SalesScreen& screen = open();
        QVERIFY2(!qobject_cast<QLineEdit*>(QApplication::focusWidget()), "no text field has the focus at first");
        // Without a delay argument the keys follow each other at once, which the screen takes for
        // a scanner. Nothing has the focus, so the digits have to reach the search field by way of
        // the screen.
        QTest::keyClicks(keyTarget(screen), kOrange);
        QCOMPARE(screen.searchField()->text(), kOrange);  // the cashier sees what was scanned
        // The code may not be looked up before it is complete; up to here only the scan timer is
        // running.
        QVERIFY(f->sales.lookups.isEmpty());
        QTest::keyClick(keyTarget(screen), Qt::Key_Return);
        QCOMPARE(f->sales.lookups, QStringList{kOrange});
        QCOMPARE(screen.model().cart().size(), 1);
        QVERIFY(screen.model().scanBuffer().isEmpty());
        QVERIFY2(!screen.model().isScanTimerPending(), "no second lookup can follow");
        // The lookup clears the search text and puts the focus there.
        QVERIFY(screen.searchField()->text().isEmpty());
        // Waited for instead of compared at once, because the focus may arrive only with a later
        // turn of the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
    }

    void enterEndingAScanNeverOpensThePayment() {
        SalesScreen& screen = open();
        // Puts a line in the cart first. With an empty cart Enter could not open the payment, and
        // the test would pass for the wrong reason.
        screen.model().commitBarcode(kOrange);
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // The lookup has put the focus in the search field, where Enter is no checkout anyway.
        // Only with the focus taken away does Enter reach the screen itself, the case in question.
        screen.searchField()->clearFocus();
        QTRY_VERIFY(!QApplication::focusWidget());
        // Should the payment open, close it again and remember that it did.
        bool paymentOpened = false;
        // A modal dialog runs its own event loop and would hold up the test inside the key click.
        // Timers still fire in that loop, so this one can close the dialog and let the test go on
        // to fail properly.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                paymentOpened = true;
                modal->close();
            }
        });
        guard.start(500);
        QTest::keyClicks(keyTarget(screen), kOrange);
        QTest::keyClick(keyTarget(screen), Qt::Key_Return);
        // Longer than the guard's 500 ms, so that the guard has looked before paymentOpened is
        // read.
        QTest::qWait(800);
        QVERIFY2(!paymentOpened, "the Enter that ends a scan opened the payment");
        // One lookup from commitBarcode() above and one from the scan: Enter ended the scan and
        // did not start a second lookup of the same code.
        QCOMPARE(f->sales.lookups.size(), 2);
        QVERIFY(screen.model().scanBuffer().isEmpty());
    }

    void scannerCodeWithoutEnterIsLookedUpAfterThePause() {
        SalesScreen& screen = open();
        QTest::keyClicks(keyTarget(screen), kOrange);
        QVERIFY(screen.model().isScanTimerPending());
        QVERIFY(screen.model().cart().isEmpty());
        // No Enter is sent, so the pending timer alone has to commit the code once the keys have
        // been silent long enough.
        QTRY_COMPARE(screen.model().cart().size(), 1);
        QCOMPARE(f->sales.lookups, QStringList{kOrange});
    }

    // After the first product, by a tap or a scan, the screen puts the focus
    // in its search field; the next scan must still add its product.
    void everyScanAddsWhateverHasTheFocus_data() {
        // The columns vary how the first product gets in, what is already typed in the field, how
        // the second scan ends and which code it carries. The row with kOrange twice must raise a
        // quantity instead of adding a line.
        QTest::addColumn<bool>("firstByTap");
        QTest::addColumn<QString>("halfTyped");
        QTest::addColumn<bool>("withEnter");
        QTest::addColumn<QString>("second");
        QTest::addRow("after a tap, ending in Enter") << true << QString() << true << kLemon;
        QTest::addRow("after a scan, ending in Enter") << false << QString() << true << kLemon;
        QTest::addRow("after a scan, ending in the pause") << false << QString() << false << kLemon;
        QTest::addRow("over a half-typed search") << true << QStringLiteral("cap") << true << kLemon;
        QTest::addRow("the same product again") << false << QString() << true << kOrange;
    }
    void everyScanAddsWhateverHasTheFocus() {
        QFETCH(bool, firstByTap);
        QFETCH(QString, halfTyped);
        QFETCH(bool, withEnter);
        QFETCH(QString, second);
        SalesScreen& screen = open();
        if (firstByTap) {
            PosProductGrid* grid = screen.productGrid();
            // The grid is read on a worker, so its tiles are not there right after open(). Looking
            // for the index earlier would find nothing and leave it at -1.
            QTRY_COMPARE(grid->products().size(), 10);
            int orange = -1;
            for (int i = 0; i < grid->products().size(); ++i)
                if (grid->products()[i].barcode == kOrange) orange = i;
            // tileRect() is used as a position in the viewport, so the tile has to be scrolled
            // into view before its centre can be clicked.
            grid->scrollToTile(orange);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(orange).center());
        } else {
            QTest::keyClicks(keyTarget(screen), kOrange);
            QTest::keyClick(keyTarget(screen), Qt::Key_Return);
        }
        QCOMPARE(screen.model().cart().size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        if (!halfTyped.isEmpty()) {
            // The delay applies to press and release alike, so 40 puts the keys 80 ms apart, too
            // slow for a scanner. "cap" therefore stays a search and leaves one tile.
            QTest::keyClicks(QApplication::focusWidget(), halfTyped, Qt::NoModifier, 40);  // by hand
            QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        }

        // Typed without a delay behind the "cap" of the half-typed row. The lookup below must be
        // for the code alone, not for "cap" and the code together.
        QTest::keyClicks(QApplication::focusWidget(), second);
        QVERIFY(!QApplication::activeModalWidget());
        if (withEnter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A tap is looked up like a scan, so both ways of adding the first product count one and
        // the second scan makes two. The wait covers the row without Enter, where the lookup comes
        // only after the pause.
        QTRY_COMPARE(f->sales.lookups.size(), 2);
        QCOMPARE(f->sales.lookups.last(), second);
        if (second == kOrange) {
            QCOMPARE(screen.model().cart().size(), 1);
            QCOMPARE(cartLineQty(screen.model().cartLines().first()), 2);
        } else {
            QCOMPARE(screen.model().cart().size(), 2);
        }
        // The code was no search: the field is empty and the grid whole again.
        QVERIFY(screen.searchField()->text().isEmpty());
        QTRY_COMPARE(screen.productGrid()->products().size(), 10);
        // Twice the typing pause, so that a filter still pending from the scanned digits would
        // have run by now and emptied the grid.
        QTest::qWait(SalesScreen::kSearchPauseMs * 2);
        QCOMPARE(screen.productGrid()->products().size(), 10);
        QCOMPARE(QApplication::focusWidget(), screen.searchField());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void handTypingInTheSearchFieldOnlyFilters() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // A quick typist, but no scanner: keys 80 ms apart, then Enter.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lemon"), Qt::NoModifier, 40);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Twice the scanner's silence: had the slow keys been taken for a scan, the timer would
        // have committed "lemon" by now and a second lookup would show.
        QTest::qWait(ScannerBuffer::kSilenceMs * 2);
        QCOMPARE(f->sales.lookups, QStringList{kOrange});
        QCOMPARE(screen.model().cart().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen.searchField()->text(), QStringLiteral("lemon"));
        QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        QCOMPARE(screen.productGrid()->products().first().barcode, kLemon);
    }

    void functionKeysActAlsoFromTheSearchField() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // The order starts as dine-in, so the first F2 switches to take-away and the second one
        // back. Both go straight to the search field, which must not keep the key to itself.
        QTest::keyClick(screen.searchField(), Qt::Key_F2);
        QVERIFY(!screen.model().isDineIn());
        QTest::keyClick(screen.searchField(), Qt::Key_F2);
        QVERIFY(screen.model().isDineIn());
        // Enter in the focused search field is no checkout.
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        // Discount and note are set so that Escape has more to clear than the lines. The search
        // field is empty here; with text in it, Escape would clear only the text.
        screen.model().setDiscount(3);
        screen.model().setNote(QStringLiteral("no ice"));
        QTest::keyClick(screen.searchField(), Qt::Key_Escape);
        QVERIFY(screen.model().cart().isEmpty());
        QCOMPARE(screen.model().discount(), 0.0);
        QVERIFY(!screen.model().note());
    }

    // A screen closed while its grid is still being read waits for the read
    // before its catalogue goes.
    void closingDuringAGridReadKeepsTheCatalogueUntilItEnds() {
        // Declared before the screen so that it is destroyed after it: the worker and the
        // catalogue's destructor both write to the gate.
        ReadGate gate;
        SalesScreen::Dependencies deps;
        deps.repository = &f->sales;
        deps.products = f->products.get();
        // The catalogue is handed over by unique_ptr, so the screen decides when it goes, while
        // the plain pointers still belong to the fixture. That is why this screen is built by hand
        // and not by open().
        deps.catalogue = std::make_unique<HeldCatalogue>(gate);
        deps.savedOrders = &f->savedOrders;
        deps.storeInfo = [] { return std::optional<StoreInfo>(); };
        auto screen = std::make_unique<SalesScreen>(std::move(deps));
        screen->show();
        // Waits until a worker is really inside the read; closing before that would not test
        // anything.
        QTRY_VERIFY(gate.reading);
        // Has to block until the read returns. If it did not, the catalogue's destructor would run
        // with `reading` still true.
        screen.reset();
        QVERIFY2(!gate.destroyedWhileReading, "the catalogue went while a read of it was running");
    }

    void aHeldKeyIsCollectedOnce() {
        SalesScreen& screen = open();
        QWidget* target = keyTarget(screen);
        // The last argument is the auto-repeat flag, which QTest::keyClick() cannot set, so the
        // events are built by hand: one real press, then three repeats as a held key sends them.
        // Only the first may enter the buffer.
        QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false);
        QApplication::sendEvent(target, &first);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
            QApplication::sendEvent(target, &repeat);
        }
        QCOMPARE(screen.model().scanBuffer(), QStringLiteral("a"));
    }

    void keysUnderThePaymentDialogChangeNothing() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        // The lookup has focused the search field; the focus is moved to the screen so that keys
        // would act as shortcuts or as a scan if the dialog let them through.
        screen.setFocus();  // nothing typed goes to a field
        const QList<CartLine> before = screen.model().cartLines();
        bool sawDialog = false;
        QStringList dialogsSeen;
        // Registered before F4 is pressed, because the dialog has to be handled while it is open.
        // The code in it runs during the modal dialog, and the test's own checks follow after it
        // has closed.
        whenModalOpens([&](QWidget* modal) {
            sawDialog = qobject_cast<PaymentDialog*>(modal) != nullptr;
            // Any second dialog a key might open is noted and closed at once.
            QTimer guard;
            // A second dialog would hold up the key click that opened it. This timer repeats every
            // 5 ms, also inside that dialog's loop, so it can reject the dialog and leave its
            // class name as evidence.
            QObject::connect(&guard, &QTimer::timeout, [&] {
                QWidget* active = QApplication::activeModalWidget();
                if (active && active != modal) {
                    dialogsSeen << QString::fromLatin1(active->metaObject()->className());
                    if (auto* d = qobject_cast<QDialog*>(active)) d->reject();
                }
            });
            guard.start(5);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            // Each of these could change something if it got through: F2 would switch the order
            // type and Escape would clear the cart. The code and both Enter keys after them could
            // add a line or confirm the payment.
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F1})
                QTest::keyClick(target, key);
            QTest::keyClicks(target, kLemon);
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            // Let a would-be scanner pause and any queued action run.
            QTest::qWait(ScannerBuffer::kSilenceMs * 2);
            guard.stop();
            QVERIFY(modal->isVisible());  // neither Escape nor Enter closed it
            static_cast<PaymentDialog*>(modal)->cancelButton()->click();
        });
        QTest::keyClick(keyTarget(screen), Qt::Key_F4);
        QTRY_VERIFY(sawDialog);
        // The screen counts as busy from F4 until the dialog is dealt with, so the comparison
        // waits for the cancel to have taken effect.
        QTRY_VERIFY(!screen.model().isProcessing());
        QCOMPARE(screen.model().cartLines(), before);
        QVERIFY(screen.model().isDineIn());
        QVERIFY(f->sales.lookups == QStringList{kOrange});
        QVERIFY(dialogsSeen.isEmpty());
        QVERIFY(screen.model().scanBuffer().isEmpty());
    }

    void aCodePendingWhenAnotherDialogOpensWaitsUntilItCloses() {
        SalesScreen& screen = open();
        // -1 tells a callback that never ran from one that saw an empty cart, which is the 0
        // expected below.
        int linesUnderDialog = -1;
        whenModalOpens([&](QWidget* modal) {
            // Three times the scanner's silence, so the pending timer is certainly due while the
            // dialog is open. The code must be kept, not added and not dropped.
            QTest::qWait(ScannerBuffer::kSilenceMs * 3);
            linesUnderDialog = screen.model().cart().size();
            static_cast<QDialog*>(modal)->accept();
        });
        QTest::keyClicks(keyTarget(screen), kOrange);  // the pause is pending
        QDialog other(&screen);
        other.exec();
        QCOMPARE(linesUnderDialog, 0);
        // With the dialog closed the waiting code is committed without another key.
        QTRY_COMPARE(screen.model().cart().size(), 1);
    }

    void checkoutHandsThePaymentToTheHookAndStaysBusyUntilItFinishes() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        screen.model().setDiscount(2);
        std::optional<PaymentResult> received;
        std::function<void()> finish;
        SalesScreenHooks hooks;
        // The hook only stores what it is given. By keeping `finish` uncalled the test can look at
        // the screen in its busy state for as long as it likes.
        hooks.checkout = [&](const PaymentResult& payment, std::function<void()> finished) {
            received = payment;
            finish = std::move(finished);
        };
        screen.setHooks(hooks);
        int dialogs = 0;
        whenModalOpens([&](QWidget* modal) {
            ++dialogs;
            auto* dialog = qobject_cast<PaymentDialog*>(modal);
            QVERIFY(dialog);
            // The dialog gets the total before the discount. With one Orange Juice at 12 and a
            // discount of 2 it shows 12, and the result checked below carries the discount 2 and
            // the amount 10.
            QCOMPARE(dialog->model().orderTotal(), 12.0);
            QCOMPARE(dialog->discountField()->text(), QStringLiteral("2.00"));
            dialog->chooseMethod(PaymentMethod::card);
            QVERIFY(dialog->confirmButton()->isActionEnabled());
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        QTest::keyClick(keyTarget(screen), Qt::Key_F4);
        QTest::keyClick(keyTarget(screen), Qt::Key_F4);  // pressed twice: one dialog
        QTRY_VERIFY(received.has_value());
        QCOMPARE(dialogs, 1);
        QCOMPARE(*received, (PaymentResult{PaymentMethod::card, 2, 10}));
        QVERIFY(screen.model().isProcessing());
        QVERIFY(screen.cartPanel()->payButton()->isLoading());
        // Called directly, since a loading button might not pass on a click. The busy state itself
        // has to turn the second checkout away.
        screen.onCheckout();  // ignored while busy
        QVERIFY(!QApplication::activeModalWidget());
        // Calling the stored function is what ends the busy state; a hook that never calls it
        // would leave the screen refusing checkouts.
        finish();
        QVERIFY(!screen.model().isProcessing());
    }

    void checkoutOfAnEmptyCartSaysSo() {
        SalesScreen& screen = open();
        QTest::keyClick(keyTarget(screen), Qt::Key_F4);
        QTRY_VERIFY(toastTexts(&screen).contains(QStringLiteral("Cart is empty")));
        // The refused checkout must leave the busy state off, or the next one would be ignored.
        QVERIFY(!screen.model().isProcessing());
        // Enter with an empty cart commits the (empty) buffer: nothing happens.
        QTest::keyClick(keyTarget(screen), Qt::Key_Return);
        QVERIFY(f->sales.lookups.isEmpty());
    }

    void aCodeTypedJustBeforeCheckoutIsInTheCartTheDialogShows() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        screen.setFocus();
        // Starts below any possible total, so the wait further down can tell that the dialog has
        // been seen.
        double dialogTotal = -1;
        whenModalOpens([&](QWidget* modal) {
            dialogTotal = static_cast<PaymentDialog*>(modal)->model().orderTotal();
            static_cast<PaymentDialog*>(modal)->cancelButton()->click();
        });
        // The digits are collected but not yet looked up. Checkout has to commit them before it
        // works out the total; otherwise the dialog would ask for 12 instead of 12 + 14 = 26, and
        // the lemon would join the cart after payment.
        QTest::keyClicks(keyTarget(screen), kLemon);  // no Enter yet: the pause is pending
        screen.cartPanel()->payButton()->setFocus();
        QTest::mouseClick(screen.cartPanel()->payButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogTotal >= 0);
        QCOMPARE(dialogTotal, 12.0 + 14.0);
        QTRY_VERIFY(!screen.model().isProcessing());
        QCOMPARE(screen.model().cart().size(), 2);
    }

    void lookupOutcomesShowTheirToasts() {
        SalesScreen& screen = open();
        // Stock is lowered from 4 to 2 so that the third of the three scans meets the limit. The
        // first two make one line of quantity 2, and the third adds a toast but no piece.
        f->setStock(kLemon, 2);
        for (int i = 0; i < 3; ++i) screen.model().commitBarcode(kLemon);
        screen.model().commitBarcode(kStrawberry);
        screen.model().commitBarcode(QStringLiteral("999"));
        const QStringList toasts = toastTexts(&screen);
        QVERIFY(toasts.contains(QStringLiteral("Reached the maximum available quantity (2)")));
        QVERIFY(toasts.contains(QStringLiteral("This product is out of stock")));
        QVERIFY(toasts.contains(QStringLiteral("Product not found: 999")));
        QCOMPARE(screen.model().cart().size(), 1);
        QCOMPARE(cartLineQty(screen.model().cartLines().first()), 2);
    }

    void tappingTilesAddsOnlySellableProducts() {
        SalesScreen& screen = open();
        PosProductGrid* grid = screen.productGrid();
        QTRY_COMPARE(grid->products().size(), 10);
        int strawberry = -1;
        int lemon = -1;
        for (int i = 0; i < grid->products().size(); ++i) {
            if (grid->products()[i].barcode == kStrawberry) strawberry = i;
            if (grid->products()[i].barcode == kLemon) lemon = i;
        }
        // The sold-out product is tapped first. Its tap must not even cause a lookup, which is why
        // the list below holds only kLemon.
        for (int index : {strawberry, lemon}) {
            grid->scrollToTile(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(index).center());
        }
        QCOMPARE(f->sales.lookups, QStringList{kLemon});
        QCOMPARE(screen.model().cart().size(), 1);
    }

    void layoutBreakpoint() {
        // One pixel above the limit: 1001 is wide and 1000 is narrow, so the two sizes pin the
        // breakpoint exactly.
        SalesScreen& screen = open(1001);
        QVERIFY(screen.isWideLayout());
        QVERIFY(screen.cartPanel()->isVisible());
        QVERIFY(!screen.viewCartButton()->isVisible());
        screen.resize(1000, 800);
        QTRY_VERIFY(!screen.isWideLayout());
        QVERIFY(!screen.cartPanel()->isVisible());
        QVERIFY(screen.viewCartButton()->isVisible());
        screen.model().commitBarcode(kOrange);
        QCOMPARE(screen.viewCartButton()->label(), QStringLiteral("View Cart (1 items) · ") + Money::format(12));
        QTest::mouseClick(screen.viewCartButton(), Qt::LeftButton);
        // In the narrow layout the cart is shown in a sheet that exists only while it is open. Its
        // content is a cart panel of its own, fed by the same model.
        QVERIFY(screen.cartSheet());
        auto* sheetPanel = qobject_cast<SalesCartPanel*>(screen.cartSheet()->content());
        QVERIFY(sheetPanel);
        QCOMPARE(sheetPanel->cartSection()->rowCount(), 1);
        screen.model().commitBarcode(kLemon);  // a scan while the sheet is open shows in it
        QCOMPARE(sheetPanel->cartSection()->rowCount(), 2);
        screen.resize(1200, 800);
        // Once the window is wide again the panel beside the grid takes over and the sheet has to
        // go, or the cart would show twice.
        QTRY_VERIFY(!screen.cartSheet());
    }

    void stockFilterAndCategoriesNarrowTheGrid() {
        SalesScreen& screen = open();
        QMenu* menu = screen.filterMenu();
        QStringList entries;
        for (QAction* a : menu->actions()) entries << a->text();
        // The order matters to the lines that follow: they trigger the entries by index, 3 for out
        // of stock, 2 for low and 0 for all.
        QCOMPARE(entries, (QStringList{QStringLiteral("All"), QStringLiteral("In Stock"), QStringLiteral("Low Stock"),
                                       QStringLiteral("Out of Stock")}));
        menu->actions()[3]->trigger();
        QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        QCOMPARE(screen.productGrid()->products().first().barcode, kStrawberry);
        menu->actions()[2]->trigger();  // low: stock 1 … minimum (Lemon 4/5, Shawarma 3/3)
        QTRY_COMPARE(screen.productGrid()->products().size(), 2);
        menu->actions()[0]->trigger();

        QTRY_COMPARE(screen.categoryNames(),
                     (QStringList{QStringLiteral("All"), QStringLiteral("Desserts"), QStringLiteral("Drinks"),
                                  QStringLiteral("Hot Beverages"), QStringLiteral("Main Meals")}));
        // Chips are found by the full category name although their label is shortened: "Hot
        // Beverages" keeps its first 7 characters and gets three dots.
        SalesCategoryChip* chip = screen.categoryBar()->chip(QStringLiteral("Hot Beverages"));
        QVERIFY(chip);
        QCOMPARE(chip->labelText(), QStringLiteral("Hot Bev..."));
        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_COMPARE(screen.productGrid()->products().size(), 3);
        QVERIFY(chip->isSelected());
        QVERIFY(!screen.categoryBar()->chip(QStringLiteral("All"))->isSelected());
    }

    // A catalogue larger than a page: the first 50 by name show, the rest
    // come as the grid scrolls, and search and chips reach every product.
    void theWholeCatalogueIsReachable() {
        QList<SeedProduct> bulk;
        // The numbers are padded with zeros so that order by name is order by number: for i = 7
        // the code is 1000000000007 and the name "Bulk 007". Together with the menu's 10 products
        // that makes 130, or pages of 50, 50 and 30.
        for (int i = 0; i < 120; ++i)
            bulk << SeedProduct{QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0')),
                                QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0')),
                                QString(),
                                QStringLiteral("Bulk"),
                                3,
                                10};
        f->seed(bulk);
        SalesScreen& screen = open();
        PosProductGrid* grid = screen.productGrid();
        QTRY_COMPARE(grid->products().size(), 50);
        const auto shows = [grid](const QString& name) {
            for (const Product& p : grid->products())
                if (p.name == name) return true;
            return false;
        };
        QVERIFY(!shows(QStringLiteral("Strawberry Juice")));
        // Desserts sort behind the first page, so the category names cannot come from the products
        // already loaded.
        QVERIFY(screen.categoryNames().contains(QStringLiteral("Desserts")));

        // The mouse wheel down to the end, page after page. Each page is read
        // on a worker: the next turn of the wheel comes once it is in (or a
        // while later), as a hand on a loaded till would give it.
        for (int turn = 0; turn < 60 && grid->products().size() < 130; ++turn) {
            const qsizetype before = grid->products().size();
            const QPoint at = grid->viewport()->rect().center();
            // The angle is given in eighths of a degree and a usual wheel notch is 120, so -1200
            // is ten notches downwards. It is sent to the viewport, the widget under the mouse.
            QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -1200), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &wheel);
            (void)QTest::qWaitFor([&] { return grid->products().size() > before; }, 300);
        }
        QTRY_COMPARE(grid->products().size(), 130);
        QVERIFY(shows(QStringLiteral("Strawberry Juice")));

        // Typed by hand, a name far down the list.
        screen.focusSearch();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Straw"), Qt::NoModifier, 40);
        QTRY_COMPARE(grid->products().size(), 1);
        QCOMPARE(grid->products().first().name, QStringLiteral("Strawberry Juice"));
        // Selects the text and deletes it with keys, as a cashier would. The grid must fall back
        // to the first page of 50, not to the 130 loaded before.
        QTest::keyClick(screen.searchField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(screen.searchField(), Qt::Key_Backspace);
        QTRY_COMPARE(grid->products().size(), 50);

        // A chip that reaches past the first page, and a tap on what it found there.
        QTest::mouseClick(screen.categoryBar()->chip(QStringLiteral("Desserts")), Qt::LeftButton);
        QTRY_COMPARE(grid->products().size(), 2);
        int kunafa = -1;
        for (int i = 0; i < grid->products().size(); ++i)
            if (grid->products()[i].name == QStringLiteral("Kunafa")) kunafa = i;
        QVERIFY(kunafa >= 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(kunafa).center());
        QCOMPARE(screen.model().cart().size(), 1);
        QCOMPARE(screen.model().cartLines().first().value(QStringLiteral("name")).toString(), QStringLiteral("Kunafa"));
    }

    void aSearchThatFindsNothingSaysSo() {
        SalesScreen& screen = open();
        screen.focusSearch();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzz"), Qt::NoModifier, 40);
        QTRY_VERIFY(screen.productGrid()->products().isEmpty());
        QCOMPARE(screen.productGrid()->emptyTitle(), QStringLiteral("No products found"));
        // The words are drawn under the icon, in the middle of the grid. The
        // empty view fades in, so the picture is taken again until it settles.
        const auto inkedRowsBelowTheMiddle = [&screen] {
            // render() draws the widget into an image without a look at the real screen. The white
            // fill gives the dark-pixel test a known ground wherever the widget paints nothing.
            QImage shot(screen.productGrid()->viewport()->size(), QImage::Format_ARGB32);
            shot.fill(Qt::white);
            screen.productGrid()->viewport()->render(&shot);
            int inked = 0;
            for (int y = shot.height() / 2; y < shot.height(); ++y) {
                bool ink = false;
                // Stops at the first dark pixel of a row, so `inked` counts rows and not pixels.
                // Grey below 160 counts as ink, which leaves out text that has only begun to fade
                // in.
                for (int x = 0; x < shot.width() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 160;
                inked += ink;
            }
            return inked;
        };
        QTRY_VERIFY2(inkedRowsBelowTheMiddle() > 10, "text below the icon");
    }

    void searchFiltersOncePerTypingPause() {
        SalesScreen& screen = open();
        screen.focusSearch();
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // Compared as a difference, since opening the screen has refreshed the grid already.
        const int before = screen.gridRefreshCount();
        QTest::keyClicks(screen.searchField(), QStringLiteral("JUI"));
        QCOMPARE(screen.gridRefreshCount(), before);
        QVERIFY(screen.isSearchPending());
        // Three keys in quick succession restart one pause, so they cause one refresh and not
        // three. The capitals also show that the search ignores case.
        QTRY_COMPARE(screen.gridRefreshCount(), before + 1);
        QVERIFY(!screen.isSearchPending());
        QTRY_COMPARE(screen.productGrid()->products().size(), 2);  // Orange and Strawberry Juice
    }

    // Each pause in typing reads the grid again on a worker while the cashier
    // types on: the grid ends on the last text's rows, and a scan that comes
    // while a read is on its way adds its product at once.
    void typingOnWhileTheGridIsReadShowsTheLastTextAndAScanStillAddsAtOnce() {
        SalesScreen& screen = open();
        PosProductGrid* grid = screen.productGrid();
        QTRY_COMPARE(grid->products().size(), 10);
        screen.focusSearch();
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // Keys just past the typing pause: every text is asked for in turn.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("juice"), Qt::NoModifier,
                         SalesScreen::kSearchPauseMs + 10);
        QTRY_COMPARE(grid->products().size(), 2);
        // Waits for the background reads still on their way. Only then is it certain that no older
        // text's answer can replace the rows compared next.
        QVERIFY(BackgroundWork::settle());
        QStringList names;
        for (const Product& product : grid->products()) names << product.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Orange Juice"), QStringLiteral("Strawberry Juice")}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // Just past the pause, so that the read for "juic" has been started when the scan comes
        // in.
        QTest::qWait(SalesScreen::kSearchPauseMs + 10);  // "juic" is read now
        QTest::keyClicks(QApplication::focusWidget(), kLemon);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Compared without waiting: the lookup and the new line may not depend on the grid read
        // being finished.
        QCOMPARE(f->sales.lookups, QStringList{kLemon});
        QCOMPARE(screen.model().cart().size(), 1);
        // The code was no search, and no late answer for the text before it
        // takes the grid back.
        QVERIFY(screen.searchField()->text().isEmpty());
        QTRY_COMPARE(grid->products().size(), 10);
        // Checked twice on purpose. The first wait may be met before a late answer for "juic"
        // arrives; after settle() there is none left that could shrink the grid again.
        QVERIFY(BackgroundWork::settle());
        QCOMPARE(grid->products().size(), 10);
    }

    // A busy machine hands a scanner's keys over late and several at once,
    // and the pause may run out before the rest of a code is read. The keys'
    // own times tell that they came a scanner's few ms apart.
    void aScanHandedOverLateAndInBunchesStaysWhole_data() {
        QTest::addColumn<bool>("inSearchField");
        // A loaded machine may also stamp one key of a scan late.
        QTest::addColumn<int>("stampedLateMs");
        QTest::addRow("nothing focused") << false << 0;
        QTest::addRow("in the search field, after a first scan") << true << 0;
        QTest::addRow("in the search field, one key stamped late") << true << 130;
    }
    void aScanHandedOverLateAndInBunchesStaysWhole() {
        QFETCH(bool, inSearchField);
        QFETCH(int, stampedLateMs);
        SalesScreen& screen = open();
        QWidget* window = screen.window();
        if (inSearchField) {
            screen.model().commitBarcode(kLemon);
            QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
            // Drops the lookup of the first scan, so that the comparison at the end sees only what
            // the bunched scan caused.
            f->sales.lookups.clear();
        }
        // The first three digits are read at once...
        const quint64 t0 = 5'000'000;
        // The digits are stamped t0, t0 + 18 and t0 + 36. sendPostedEvents() then delivers them
        // without running timers, so the scan pause starts but cannot end yet.
        postTyped(window, kOrange.left(3), t0, 18);
        QCoreApplication::sendPostedEvents();
        // ...then the screen is held up past the scanner's pause, and the
        // rest, typed 18 ms apart all along, is handed over after it.
        stall(ScannerBuffer::kSilenceMs + 80);
        // The zero timer fires when the event loop runs again, at a time when the scan pause is
        // overdue as well. The rest of the code may thus arrive after the pause has run out, and
        // still belongs to the same scan.
        QTimer::singleShot(0, window, [window, t0, stampedLateMs] {
            // The fourth digit is due at t0 + 54, 18 ms after the third. In the row with 130 it is
            // stamped t0 + 184, a gap of 148 ms, and the keys after it follow 18 ms apart from
            // there.
            postTyped(window, kOrange.mid(3), t0 + 2 * 18 + stampedLateMs + 18, 18, true);
        });
        QTRY_VERIFY(!f->sales.lookups.isEmpty());
        QTRY_COMPARE(screen.model().cart().size(), inSearchField ? 2 : 1);
        // One lookup of the whole code: neither "200" nor the remaining ten digits may be looked
        // up by themselves.
        QCOMPARE(f->sales.lookups, QStringList{kOrange});
        QVERIFY(!toastTexts(&screen).join(QLatin1Char('|')).contains(QStringLiteral("not found")));
    }

    // Many scans in a row, each in two bunches with the screen held up
    // between them: every one adds its line.
    void scansInARowOnABusyScreenAddEveryLine() {
        SalesScreen& screen = open();
        QWidget* window = screen.window();
        const QStringList codes = {kOrange, kLemon, QStringLiteral("2001000020010"), QStringLiteral("2001000020027"),
                                   QStringLiteral("2001000040018")};
        quint64 at = 9'000'000;
        for (int round = 0; round < 4; ++round) {
            for (const QString& code : codes) {
                // Moves the cut from round to round. For 13 digits the remainders 4, 7, 1 and 4
                // give cuts after 6, 9, 3 and 6 digits; the formula stays between 2 and 10, so
                // both bunches have keys.
                const qsizetype split = 2 + (round * 3 + code.size()) % 9;
                // postTyped() already returns one gap past the last key, so with the extra 16 the
                // second bunch starts 32 ms after the first one's last digit.
                at = postTyped(window, code.left(split), at, 16) + 16;
                QCoreApplication::sendPostedEvents();
                // 60, 100, 140 and 180 ms in the four rounds, to let the pause end at different
                // points of the scan.
                stall(60 + 40 * round);
                // The 400 ms added to the stamps separate this scan from the next, which would
                // otherwise look like more digits of the same code.
                at = postTyped(window, code.mid(split), at, 19, true) + 400;
                // The second bunch is only posted so far and gets delivered while the next line
                // waits, so the lookup it causes is not in this count.
                const qsizetype before = f->sales.lookups.size();
                QTRY_COMPARE(f->sales.lookups.size(), before + 1);
            }
        }
        // Four rounds of five codes. A scan split in two would add a lookup, and the loop below
        // would find the piece as an unknown code.
        QCOMPARE(f->sales.lookups.size(), 20);
        for (const QString& looked : std::as_const(f->sales.lookups))
            QVERIFY2(codes.contains(looked), qPrintable(looked));
        // Later rounds raise the quantity of lines already there. Lemon, with a stock of 4, is
        // scanned exactly four times and so never passes its limit.
        QCOMPARE(screen.model().cart().size(), 5);
    }

    // Keys typed by hand 60 ms apart, handed over in one bunch: still a
    // hand, not a scanner. The text stays and the grid finds the product.
    void aQuickHandHandedOverInABunchStaysASearch() {
        SalesScreen& screen = open();
        screen.focusSearch();
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // Delivered together but stamped 60 ms apart, 7000000 to 7000240. Judged by arrival this
        // would be a scanner, judged by the stamps it is a hand.
        postTyped(screen.window(), QStringLiteral("lemon"), 7'000'000, 60);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(screen.searchField()->text(), QStringLiteral("lemon"));
        QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        // Only after the timer has ended does an empty list of lookups mean anything; before that
        // the text could still be committed.
        QTRY_VERIFY(!screen.model().isScanTimerPending());  // the pause has passed
        QVERIFY(f->sales.lookups.isEmpty());
        QCOMPARE(screen.searchField()->text(), QStringLiteral("lemon"));
        QVERIFY(toastTexts(&screen).isEmpty());
    }

    // Typed as fast as a scanner and naming no product: the text stays as
    // the search it is; with its Enter it was a scan, and that is said too.
    void aFastRunThatNamesNoProductStaysAsTheSearch() {
        SalesScreen& screen = open();
        screen.focusSearch();
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // Without Enter the run is ambiguous, so it is looked up after the pause, and a miss is
        // kept silent: no toast, and the text goes on filtering the grid.
        postTyped(screen.window(), QStringLiteral("cappu"), 3'000'000, 8);
        QTRY_COMPARE(f->sales.lookups, QStringList{QStringLiteral("cappu")});
        QCOMPARE(screen.searchField()->text(), QStringLiteral("cappu"));
        QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        QCOMPARE(screen.productGrid()->products().first().name, QStringLiteral("Cappuccino"));
        QVERIFY(toastTexts(&screen).isEmpty());

        // The text of the first part stayed in the field, and the digits would otherwise be
        // appended to it.
        screen.searchField()->clear();
        postTyped(screen.window(), QStringLiteral("6289999"), 4'000'000, 8, true);
        QTRY_COMPARE(f->sales.lookups.size(), 2);
        QVERIFY(toastTexts(&screen).contains(QStringLiteral("Product not found: 6289999")));
        QCOMPARE(screen.searchField()->text(), QStringLiteral("6289999"));
        QVERIFY(screen.model().cart().isEmpty());
    }

    void escapeInAFilledSearchFieldClearsOnlyTheSearch() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kOrange);
        QTRY_COMPARE(QApplication::focusWidget(), screen.searchField());
        // 60 for press and release each, so the keys are 120 ms apart and count as typed by hand.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lem"), Qt::NoModifier, 60);
        QTRY_COMPARE(screen.productGrid()->products().size(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(screen.searchField()->text().isEmpty());
        QCOMPARE(screen.model().cart().size(), 1);
        QTRY_COMPARE(screen.productGrid()->products().size(), 10);
        // Escape in the empty field clears the cart, as ever.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(screen.model().cart().isEmpty());
    }

    // A tap leaves a cart button focused: the scanner's keys and Enter are
    // the scan's, not the button's.
    void aScansKeysNeverReachAButtonATapLeftFocused() {
        SalesScreen& screen = open();
        screen.model().commitBarcode(kLemon);
        GradientIconButton* clear = screen.cartPanel()->clearButton();
        QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
        QVERIFY(screen.model().cart().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), clear);
        int keysAtTheButton = 0;
        // Installed after the mouse click and before the scan, so that only the scanner's keys can
        // be counted.
        KeyCounter counter(clear, &keysAtTheButton);
        // A code with a blank in it, as some labels carry: the button would take the blank as a press.
        f->seed({{QStringLiteral("LOT 7"), QStringLiteral("Loose Tea"), QStringLiteral("شاي سائب"),
                  QStringLiteral("Hot Beverages"), 6, 20}});
        postTyped(screen.window(), QStringLiteral("LOT 7"), 2'000'000, 15, true);
        // kLemon was the first lookup. The second has to hold the blank as well: had the button
        // taken it, the code would arrive as "LOT7" or the button would have been pressed.
        QTRY_COMPARE(f->sales.lookups.size(), 2);
        QCOMPARE(f->sales.lookups.last(), QStringLiteral("LOT 7"));
        QCOMPARE(screen.model().cart().size(), 1);
        QCOMPARE(keysAtTheButton, 0);
    }

    void voiceButtonOnlyTellsSo() {
        SalesScreen& screen = open();
        // Remembered to show that the button starts no search of its own.
        const int refreshes = screen.gridRefreshCount();
        QTest::mouseClick(screen.voiceButton(), Qt::LeftButton);
        QVERIFY(toastTexts(&screen).contains(QStringLiteral("Voice Search Enabled")));
        QCOMPARE(screen.gridRefreshCount(), refreshes);
        QVERIFY(screen.model().cart().isEmpty());
    }

    void summaryShowsTaxDiscountAndTotal() {
        StoreInfo store;
        store.vatRate = 0.15;
        SalesScreen& screen = open(1366, store);
        f->seed({{QStringLiteral("115"), QStringLiteral("Platter"), QStringLiteral("طبق"), QStringLiteral("Main Meals"),
                  115, 9}});
        // Prices include the tax. At 15% the 115 splits into 115 / 1.15 = 100 before tax and 15 of
        // tax, the figures compared below.
        screen.model().commitBarcode(QStringLiteral("115"));
        SalesCartPanel* panel = screen.cartPanel();
        QCOMPARE(panel->taxLabelText(), QStringLiteral("Tax (15%)"));
        QCOMPARE(panel->taxText(), Money::format(15));
        QCOMPARE(panel->subtotalText(), Money::format(100));
        QCOMPARE(panel->totalText(), Money::format(115));
        QVERIFY(!panel->showsDiscountRow());

        whenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<DiscountDialog*>(modal);
            QVERIFY(dialog);
            // The third decimal is refused as it is typed, so the field ends at "200.45" and not
            // at a rounded 200.46.
            QTest::keyClicks(dialog->field(), QStringLiteral("200.456"));
            QCOMPARE(dialog->field()->text(), QStringLiteral("200.45"));  // at most two decimals
            dialog->saveButton()->click();
        });
        QTest::mouseClick(panel->discountLink(), Qt::LeftButton);
        QTRY_COMPARE(screen.model().discount(), 200.45);
        QVERIFY(panel->showsDiscountRow());
        QCOMPARE(panel->discountText(), QStringLiteral("-") + Money::format(200.45));
        // The discount of 200.45 exceeds the 115 due. It is kept and shown as entered, while total
        // and tax stop at zero instead of going negative.
        QCOMPARE(panel->totalText(), Money::format(0));
        QCOMPARE(panel->taxText(), Money::format(0));

        whenModalOpens([](QWidget* modal) {
            auto* dialog = static_cast<DiscountDialog*>(modal);
            // A lone point is no number but can be typed on the way to one. Saving it counts as a
            // discount of 0, which takes the earlier one away.
            dialog->field()->setText(QStringLiteral("."));
            dialog->saveButton()->click();
        });
        QTest::mouseClick(panel->discountLink(), Qt::LeftButton);
        QTRY_COMPARE(screen.model().discount(), 0.0);
    }

    void noteOfOnlySpacesIsNoNote() {
        SalesScreen& screen = open();
        GradientIconButton* note = screen.cartPanel()->noteButton();
        QCOMPARE(note->label(), QStringLiteral("Add Note"));
        whenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<NoteDialog*>(modal);
            QVERIFY(dialog);
            // Blanks and the line break around the note are trimmed before it is stored, while the
            // blank between the words stays.
            dialog->field()->setPlainText(QStringLiteral("  extra sauce \n"));
            dialog->saveButton()->click();
        });
        QTest::keyClick(keyTarget(screen), Qt::Key_F7);
        QTRY_COMPARE(screen.model().note().value_or(QString()), QStringLiteral("extra sauce"));
        QCOMPARE(note->label(), QStringLiteral("Edit Note"));
        whenModalOpens([](QWidget* modal) {
            auto* dialog = static_cast<NoteDialog*>(modal);
            QCOMPARE(dialog->field()->toPlainText(), QStringLiteral("extra sauce"));
            // After trimming nothing is left, and that has to remove the note instead of storing
            // an empty one; the button goes back to its first label.
            dialog->field()->setPlainText(QStringLiteral("   "));
            dialog->saveButton()->click();
        });
        QTest::mouseClick(note, Qt::LeftButton);
        QTRY_VERIFY(!screen.model().note().has_value());
        QCOMPARE(note->label(), QStringLiteral("Add Note"));
    }

    void orderTypeAndTableSelector() {
        SalesScreen& screen = open();
        SalesCartPanel* panel = screen.cartPanel();
        QCOMPARE(panel->tableText(), QStringLiteral("Table 1"));
        QCOMPARE(panel->guestsText(), QStringLiteral("2 Guests"));
        QVERIFY(!panel->showsOccupiedBadge());
        SavedOrder held = SavedOrder::fromCart({}, QStringLiteral("Sara"), 2, true, std::nullopt, 0, std::nullopt, 1);
        // Handing the held order to the model is enough for the badge to appear; the panel has to
        // follow the model without being told separately.
        screen.model().setPendingOrders({held});
        QVERIFY(panel->showsOccupiedBadge());
        QTest::mouseClick(panel->takeAwayButton(), Qt::LeftButton);
        QVERIFY(!screen.model().isDineIn());
        QVERIFY(!panel->tableSelector()->isVisible());
        QVERIFY(panel->takeAwayButton()->isSelected());
        bool picked = false;
        SalesScreenHooks hooks;
        hooks.pickTable = [&picked] { picked = true; };
        screen.setHooks(hooks);
        // Take-away has hidden the table selector, so dine-in has to be chosen again before it can
        // be clicked.
        QTest::mouseClick(panel->dineInButton(), Qt::LeftButton);
        QTest::mouseClick(panel->tableSelector(), Qt::LeftButton);
        QVERIFY(picked);
    }

    void arabicTextsAndRightToLeft() {
        // Frees the English fixture from init() first. Assigning the new one directly would build
        // it while the old one still exists, and the two would overlap.
        f.reset();
        f = std::make_unique<SalesUiFixture>(QStringLiteral("ar"));
        f->seed(cafeMenu());
        SalesScreen& screen = open();
        QCOMPARE(screen.layoutDirection(), Qt::RightToLeft);
        screen.model().commitBarcode(kOrange);
        SalesCartPanel* panel = screen.cartPanel();
        QCOMPARE(panel->cartSection()->titleText(), QStringLiteral("قائمة المنتجات"));
        QCOMPARE(panel->cartSection()->row(0)->nameText(), QStringLiteral("عصير برتقال"));
        QCOMPARE(panel->taxLabelText(), QStringLiteral("الضريبة (15%)"));
        QCOMPARE(panel->payButton()->label(), QStringLiteral("دفع ") + Money::format(12));
        QVERIFY2(panel->payButton()->iconFollowsReadingDirection(), "the Pay arrow points left in Arabic");
        QCOMPARE(panel->guestsText(), QStringLiteral("2 ضيوف"));
        QCOMPARE(screen.categoryBar()->chip(QStringLiteral("All"))->labelText(), QStringLiteral("الكل"));
        // The first tile stands at the right.
        QTRY_VERIFY(screen.productGrid()->products().size() > 1);
        // In a right-to-left layout the reading order runs from right to left, so tile 0 has the
        // larger x of the two.
        QVERIFY(screen.productGrid()->tileRect(0).left() > screen.productGrid()->tileRect(1).left());
        // The narrow layout's cart button speaks Arabic too.
        screen.resize(1000, 800);
        QTRY_VERIFY(screen.viewCartButton()->isVisible());
        QCOMPARE(screen.viewCartButton()->label(), QStringLiteral("عرض السلة (1 منتج) · ") + Money::format(12));
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the test class. As the class
// is declared in a .cpp file, its moc output has to be included below it.
QTEST_MAIN(SalesScreenTest)
#include "sales_screen_test.moc"
