// The partial refund dialog driven as staff drive it: keys typed into the
// focused field, Tab to the next line, clicks on the buttons.

#include "core/locale/localization.h"
#include "core/ui/components/gradient_icon_button.h"
#include "features/invoice/ui/partial_refund_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds one line from positional values, so their order must match the fields of RefundableItem.
// The line id is the fixed sale id joined to the product id. What is left is sold minus refunded,
// never below 0: Tea with 2 sold and 2 refunded has 0 left. The wholesale price is half the price,
// so Latte at 11.50 carries 5.75.
RefundableItem line(const QString& id, const QString& name, int sold, int refunded, double price) {
    return {QStringLiteral("SINV-250600001_") + id, id,    name,     sold, refunded,
            std::max(0, sold - refunded),           price, price / 2};
}

// A sale of 3 × Latte at 11.50, 1 × Cake at 20.00 and 2 × Tea at 4.00, the
// tea already given back.
const QList<RefundableItem> kLines{line(QStringLiteral("A"), QStringLiteral("Latte"), 3, 0, 11.5),
                                   line(QStringLiteral("B"), QStringLiteral("Cake"), 1, 0, 20.0),
                                   line(QStringLiteral("C"), QStringLiteral("Tea"), 2, 2, 4.0)};

// Sets only the id and the total. The id has to be the one serving() answers to, and the total is
// what was paid, which may be less than the lines add up to.
Sale saleOf(double total) {
    Sale sale;
    sale.id = QStringLiteral("SINV-250600001");
    sale.total = total;
    return sale;
}

// Keeps its own copy of the result, so each call gives the same answer, be it a list or a failure.
// A dialog that asks for another sale id gets a failure and would show a message where the tests
// expect rows.
PartialRefundDialog::Dependencies serving(Result<QList<RefundableItem>> items) {
    return {[items](const QString& saleId) -> Result<QList<RefundableItem>> {
        if (saleId != QStringLiteral("SINV-250600001")) return fail(Failure(QStringLiteral("Invoice not found")));
        return items;
    }};
}

// A failed QVERIFY in here leaves only this helper: the failure is recorded and the calling test
// goes on.
void click(QWidget* widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types into whatever has the focus, as a keyboard does; a key beyond
// Latin-1 (an Arabic-Indic digit) arrives as its text.
void type(const QString& text) {
    // The focused widget is read once, so the whole text goes to one field even if the focus moves
    // while typing. An empty text sends no key.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    for (const QChar c : text) {
        // keyClick works from a plain ASCII character. "٢" is U+0662, above 0x80, so it takes the
        // other branch and is sent as an unknown key that carries its text.
        if (c.unicode() < 0x80) QTest::keyClick(focused, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clears the field with keys before typing, so the new text replaces the old one instead of
// following it. With an empty text the Backspace does all the work, as type() then sends nothing.
void selectAllAndType(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Backspace);
    type(text);
}

}  // namespace

class PartialRefundDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The language belongs to one instance
    // shared by the whole program, and the expected texts below are English unless a test switches
    // it.
    void init() { Localization::instance().setLanguageCode(QStringLiteral("en")); }
    void cleanup() { Localization::instance().setLanguageCode(QStringLiteral("ar")); }

    void typedQuantitiesAreCheckedAgainstWhatIsLeft_data();
    void typedQuantitiesAreCheckedAgainstWhatIsLeft();
    void confirmReturnsTheChosenLinesInTableOrder();
    void aLineWithNothingLeftCannotBeTypedInto();
    void withNothingChosenConfirmIsDisabledAndEveryOtherWayOutReturnsNothing();
    void aDiscountedSaleShowsWhatTheRefundPaysBack();
    void aSaleThatCannotBeRefundedShowsWhyInPlaceOfTheTable_data();
    void aSaleThatCannotBeRefundedShowsWhyInPlaceOfTheTable();
    void arabicTextsAndTheWholeInvoiceNumber();

private:
    // The dialog shown and loaded, the first line's field focused.
    std::unique_ptr<PartialRefundDialog> open(Result<QList<RefundableItem>> items = kLines, double total = 62.5) {
        // The default total equals the list prices of kLines: 3 × 11.50 + 1 × 20.00 + 2 × 4.00 =
        // 62.50. Nothing was discounted, so amounts show at full price unless a test passes
        // another total.
        auto dialog = std::make_unique<PartialRefundDialog>(saleOf(total), serving(std::move(items)));
        dialog->show();
        // Typed keys go to the focused widget, and a window has one only once it is active.
        // QVERIFY cannot be used in a function that returns a value, so a timeout gives null and
        // the caller checks the pointer.
        if (!QTest::qWaitForWindowActive(dialog.get())) return nullptr;
        if (!QTest::qWaitFor([&] { return !dialog->isLoading(); }, 5000)) return nullptr;
        return dialog;
    }
};

// Each row is typed into the Latte line, with 3 left at 11.50. No other line is chosen, so the
// footer and the line's own total show the same amount: 2 gives 23.00, 3 gives 34.50, and a
// quantity with an error counts as 0.
void PartialRefundDialogTest::typedQuantitiesAreCheckedAgainstWhatIsLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("footer");
    QTest::newRow("within the line") << "2"
                                     << "" << QStringLiteral("⃁ 23.00");
    // The limit itself is allowed: 3 of 3 is no error.
    QTest::newRow("all of it, with a sign") << "+3"
                                            << "" << QStringLiteral("⃁ 34.50");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢") << "" << QStringLiteral("⃁ 23.00");
    QTest::newRow("above what is left") << "5"
                                        << "Max Limit: 3" << QStringLiteral("⃁ 0.00");
    // More than a 32-bit int can hold, yet it must be reported as too many and not as an invalid
    // number.
    QTest::newRow("far above, beyond any int") << "99999999999999"
                                               << "Max Limit: 3" << QStringLiteral("⃁ 0.00");
    QTest::newRow("negative") << "-1"
                              << "Cannot be negative" << QStringLiteral("⃁ 0.00");
    QTest::newRow("a fraction") << "2.5"
                                << "Invalid number" << QStringLiteral("⃁ 0.00");
    QTest::newRow("letters") << "ab"
                             << "Invalid number" << QStringLiteral("⃁ 0.00");
    // Without digits the sign is no number at all, unlike "-1" above, which reads as a number
    // below zero.
    QTest::newRow("a sign alone") << "-"
                                  << "Invalid number" << QStringLiteral("⃁ 0.00");
    QTest::newRow("a blank inside") << "1 2"
                                    << "Invalid number" << QStringLiteral("⃁ 0.00");
}

void PartialRefundDialogTest::typedQuantitiesAreCheckedAgainstWhatIsLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, footer);
    auto dialog = open();
    QVERIFY(dialog);
    // The dialog puts the focus there by itself, and type() relies on it.
    QCOMPARE(QApplication::focusWidget(), dialog->quantityField(0));
    // Where the next line's field and this line's total stand: typing, and a
    // message coming or going, moves neither.
    const auto places = [&] {
        // Layout changes are posted, not made at once. Delivering them here makes the measured
        // places final, and the second pass takes up any request the first leaves behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Positions are taken relative to the whole window, so a shift of any container in between
        // shows up as well.
        QWidget* top = dialog->quantityField(0)->window();
        return QList<QRect>{
            QRect(dialog->quantityField(1)->mapTo(top, QPoint(0, 0)), dialog->quantityField(1)->size()),
            QRect(dialog->rowTotalLabel(0)->mapTo(top, QPoint(0, 0)), dialog->rowTotalLabel(0)->size())};
    };
    const QList<QRect> before = places();

    type(typed);
    QCOMPARE(places(), before);
    QCOMPARE(dialog->quantityField(0)->text(), typed);  // left as typed
    // The label's text is compared only when a message is expected; otherwise it only has to be
    // hidden.
    QCOMPARE(dialog->errorLabel(0)->isVisible(), !error.isEmpty());
    if (!error.isEmpty()) QCOMPARE(dialog->errorLabel(0)->text(), error);
    QCOMPARE(dialog->totalLabel()->text(), footer);
    QCOMPARE(dialog->rowTotalLabel(0)->text(), footer);
    QCOMPARE(dialog->confirmButton()->isActionEnabled(), error.isEmpty());

    // Clearing the field takes the message away and counts the line as 0.
    selectAllAndType(QString());
    QVERIFY(!dialog->errorLabel(0)->isVisible());
    QCOMPARE(places(), before);
    QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("⃁ 0.00"));
    // An empty field is no error, but it chooses nothing either, so the absence of a message is
    // not enough to enable the button.
    QVERIFY(!dialog->confirmButton()->isActionEnabled());
}

// Two Latte and one Cake make 2 × 11.50 + 20.00 = 43.00. The Tea line stays out of the result, so
// two items come back, Latte first as in the table.
void PartialRefundDialogTest::confirmReturnsTheChosenLinesInTableOrder() {
    auto dialog = open();
    QVERIFY(dialog);
    type(QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->quantityField(1));
    type(QStringLiteral("1"));
    QCOMPARE(dialog->rowTotalLabel(1)->text(), QStringLiteral("⃁ 20.00"));
    QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("⃁ 43.00"));

    click(dialog->confirmButton());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Checked before it is dereferenced below: a failed QVERIFY leaves the test here.
    QVERIFY(dialog->chosenItems());
    const QList<RefundItem> items = *dialog->chosenItems();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).lineId, kLines.at(0).lineId);
    QCOMPARE(items.at(0).productId, QStringLiteral("A"));
    QCOMPARE(items.at(0).quantity, 2);
    // Prices come back per unit, not multiplied by the quantity of 2; 5.75 is the half that line()
    // works out.
    QCOMPARE(items.at(0).price, 11.5);
    QCOMPARE(items.at(0).wholesalePrice, 5.75);
    QCOMPARE(items.at(1).name, QStringLiteral("Cake"));
    QCOMPARE(items.at(1).quantity, 1);
}

void PartialRefundDialogTest::aLineWithNothingLeftCannotBeTypedInto() {
    auto dialog = open();
    QVERIFY(dialog);
    // Tea has 2 sold and 2 given back, so 0 are left.
    QVERIFY(!dialog->quantityField(2)->isEnabled());
    // Tab from the second line skips it.
    dialog->quantityField(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != dialog->quantityField(2));
    // Sent straight to the field, past the focus, to show that a disabled field takes no keys
    // however they arrive.
    QTest::keyClicks(dialog->quantityField(2), QStringLiteral("1"));
    QCOMPARE(dialog->quantityField(2)->text(), QString());
    QVERIFY(dialog->selectedRefundItems().isEmpty());

    // A sale with every line given back opens on the first line with nothing to type into.
    QList<RefundableItem> spent = kLines;
    // Passing the sold quantity as the refunded one too leaves 0 on each line, for Latte 3 − 3.
    for (RefundableItem& item : spent) item = line(item.productId, item.name, item.soldQty, item.soldQty, item.price);
    auto done = open(spent);
    QVERIFY(done);
    for (int r = 0; r < done->rowCount(); ++r) QVERIFY(!done->quantityField(r)->isEnabled());
    QVERIFY(!done->confirmButton()->isActionEnabled());
}

void PartialRefundDialogTest::withNothingChosenConfirmIsDisabledAndEveryOtherWayOutReturnsNothing() {
    // Each way gets a dialog of its own, destroyed at the end of its pass. The name is handed to
    // QVERIFY2 so that a failure says which way it was.
    for (const char* way : {"confirm", "close", "cancel", "escape"}) {
        auto dialog = open();
        QVERIFY(dialog);
        // A valid quantity that still chooses nothing.
        type(QStringLiteral("0"));
        QVERIFY(!dialog->confirmButton()->isActionEnabled());
        const QString w = QString::fromLatin1(way);
        if (w == QStringLiteral("confirm")) {
            click(dialog->confirmButton());
            QVERIFY2(dialog->isVisible(), way);
            // The click on the disabled button left the dialog open, so it is closed here for the
            // shared checks after the branches.
            dialog->reject();
        } else if (w == QStringLiteral("close")) {
            click(dialog->closeButton());
        } else if (w == QStringLiteral("cancel")) {
            type(QStringLiteral("1"));  // a choice made, then Cancel
            click(dialog->cancelButton());
        } else {
            type(QStringLiteral("1"));
            // A line edit leaves Escape alone, so the key climbs to the dialog, which rejects.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY2(!dialog->chosenItems(), way);
    }
}

// Each amount is scaled by paid over list price, here 80 / 100 = 0.8. The Coffee at 60 pays back
// 48.00 and two Buns at 40 pay back 32.00, so refunding everything returns exactly the 80.00 paid.
void PartialRefundDialogTest::aDiscountedSaleShowsWhatTheRefundPaysBack() {
    // 60 + 2 × 20 = 100 at list prices, 80 paid.
    auto dialog = open(QList<RefundableItem>{line(QStringLiteral("A"), QStringLiteral("Coffee"), 1, 0, 60),
                                             line(QStringLiteral("B"), QStringLiteral("Bun"), 2, 0, 20)},
                       80);
    QVERIFY(dialog);
    type(QStringLiteral("1"));
    QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("⃁ 48.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QStringLiteral("2"));
    QCOMPARE(dialog->rowTotalLabel(1)->text(), QStringLiteral("⃁ 32.00"));
    QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("⃁ 80.00"));
}

// With fails set, the message is both the text of the failure and the text expected on screen.
// Without it the list is empty and the words are the dialog's own.
void PartialRefundDialogTest::aSaleThatCannotBeRefundedShowsWhyInPlaceOfTheTable_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("message");
    QTest::newRow("a refund") << true << "Cannot refund a refund invoice";
    // The language is English here, so this row also shows that a failure's text appears as it
    // came, untranslated.
    QTest::newRow("a read failure") << true << "فشل في جلب الفاتورة: disk I/O error";
    QTest::newRow("no lines") << false << "No refundable items found";
}

void PartialRefundDialogTest::aSaleThatCannotBeRefundedShowsWhyInPlaceOfTheTable() {
    QFETCH(bool, fails);
    QFETCH(QString, message);
    // The failure is wrapped in the Result type by hand so that both branches of the conditional
    // have a common type.
    auto dialog = open(fails ? Result<QList<RefundableItem>>(fail(CacheFailure(message))) : QList<RefundableItem>{});
    QVERIFY(dialog);
    QVERIFY(dialog->messageLabel()->isVisible());
    QCOMPARE(dialog->messageLabel()->text(), message);
    // The tone tells a failure from a sale that merely has nothing to refund.
    QCOMPARE(dialog->messageLabel()->property("tone").toString(),
             fails ? QStringLiteral("red") : QStringLiteral("muted"));
    QCOMPARE(dialog->rowCount(), 0);
    QVERIFY(!dialog->confirmButton()->isActionEnabled());
    click(dialog->cancelButton());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->chosenItems());
}

// The language is set before each dialog is opened. The same three errors as in the English rows
// are provoked: 4 is one above the 3 left, -2 is negative and x is no number.
void PartialRefundDialogTest::arabicTextsAndTheWholeInvoiceNumber() {
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    auto dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->invoiceLabel()->text(), QStringLiteral("فاتورة #SINV-250600001"));
    QCOMPARE(dialog->confirmButton()->label(), QStringLiteral("تأكيد الاسترجاع"));
    type(QStringLiteral("4"));
    QCOMPARE(dialog->errorLabel(0)->text(), QStringLiteral("الحد الأقصى: 3"));
    selectAllAndType(QStringLiteral("-2"));
    QCOMPARE(dialog->errorLabel(0)->text(), QStringLiteral("لا يمكن أن يكون سالب"));
    selectAllAndType(QStringLiteral("x"));
    QCOMPARE(dialog->errorLabel(0)->text(), QStringLiteral("رقم غير صالح"));

    Localization::instance().setLanguageCode(QStringLiteral("en"));
    // A second dialog is opened for the English texts; the Arabic one is not examined after the
    // switch.
    auto english = open();
    QVERIFY(english);
    QCOMPARE(english->invoiceLabel()->text(), QStringLiteral("Invoice #SINV-250600001"));
    QCOMPARE(english->confirmButton()->label(), QStringLiteral("CONFIRM REFUND"));
    QCOMPARE(english->cancelButton()->label(), QStringLiteral("CANCEL"));
}

// The test class is declared in this .cpp, so its moc file has to be included below, or its
// meta-object would be missing at link time.
QTEST_MAIN(PartialRefundDialogTest)
#include "partial_refund_dialog_test.moc"
