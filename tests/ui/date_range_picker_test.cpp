// The kit's date range picker: taps on its calendar, its bounds, its
// languages, and the seam that answers it in tests.
#include "core/locale/localization.h"
#include "core/ui/components/date_range_picker.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// QCalendarWidget has no public accessor for its day grid, so the grid is found as the calendar's
// item view child. The calendar owns it, so the pointer is good only as long as the picker lives.
QAbstractItemView* viewOf(DateRangePicker& picker) { return picker.calendar()->findChild<QAbstractItemView*>(); }

// Clicks the cell of `day` on the shown month. Days 8 to 21 appear once per
// page, so their number finds their cell.
void clickDay(DateRangePicker& picker, int day) {
    QAbstractItemView* view = viewOf(picker);
    QAbstractItemModel* model = view->model();
    // The scan stops at the first cell with that number. A day such as 28 could therefore hit the
    // tail of the month before, which is why the tests keep to 8 to 21.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toString() != QString::number(day)) continue;
            // An item view takes its mouse events on the viewport, and visualRect() is in viewport
            // coordinates. The rectangle needs a laid-out view, so callers show the picker and
            // wait for it first.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test runs on.
    QFAIL("no cell for the day");
}

// The bounds, 3 to 25 June 2026, lie inside one month, so both the first and last days of that
// month's page are out of reach.
DateRangePicker::Options june(std::optional<DateRange> initial = std::nullopt) {
    return {.title = QString(), .firstDate = QDate(2026, 6, 3), .lastDate = QDate(2026, 6, 25), .initial = initial};
}

QDate d(int day) { return QDate(2026, 6, day); }

}  // namespace

// Four tests build a picker directly and drive its calendar; the last two go through
// DateRangePicker::ask(), first with a real modal dialog and then with a DateRangeScript answering
// in its place.
class DateRangePickerTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so the language the Arabic test sets does not reach the tests after
    // it, which compare English text.
    void init() { Localization::instance().setLanguageCode(QStringLiteral("en")); }
    void tapsPickTheStartThenTheEndAndOnlyThenAllowOk();
    void keyboardMovesAndTapsTheHighlightedDay();
    void daysOutsideTheBoundsCannotBePickedAndTheInitialRangeIsClipped();
    void arabicReadsRightToLeft();
    void theDialogAnswersOkWithTheRangeAndNothingOtherwise_data();
    void theDialogAnswersOkWithTheRangeAndNothingOtherwise();
    void aScriptAnswersInOrderAndRecordsWhatWasAsked();
};

void DateRangePickerTest::tapsPickTheStartThenTheEndAndOnlyThenAllowOk() {
    DateRangePicker picker(june());
    // Selecting 12 June turns the calendar to the June 2026 page, whatever today is, so that
    // clickDay() finds June's cells. It does not count as a tap: OK is still disabled below.
    picker.calendar()->setSelectedDate(d(12));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(!picker.confirmButton()->isEnabled());

    clickDay(picker, 15);
    // One tap gives only a start. The range stays empty until the second tap, though the summary
    // already names the first day.
    QVERIFY(!picker.range());
    QVERIFY(!picker.confirmButton()->isEnabled());
    QVERIFY(picker.summaryText().startsWith(QStringLiteral("2026-06-15")));

    // An end before the start: the two swap rather than leave an empty range.
    clickDay(picker, 9);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(picker.range(), (DateRange{d(9), d(15)}));
    QVERIFY(picker.confirmButton()->isEnabled());
    QCOMPARE(picker.summaryText(), QStringLiteral("2026-06-09  –  2026-06-15"));

    // A third tap starts over; the same day twice is a one-day range.
    clickDay(picker, 20);
    // The finished range of 9 to 15 June is dropped as soon as the new start is tapped, not when
    // the new end is.
    QVERIFY(!picker.range());
    clickDay(picker, 20);
    QCOMPARE(picker.range(), (DateRange{d(20), d(20)}));
}

void DateRangePickerTest::keyboardMovesAndTapsTheHighlightedDay() {
    DateRangePicker picker(june());
    picker.calendar()->setSelectedDate(d(10));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QWidget* view = viewOf(picker);
    view->setFocus();
    // Focus can arrive some time after setFocus(), and the keys below go to whichever widget has
    // it.
    QTRY_VERIFY(view->hasFocus());
    // Return taps the highlighted 10 June as the start. Down moves a week to the 17th, Right one
    // day to the 18th, and Space taps that as the end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(picker.range(), (DateRange{d(10), d(18)}));
    // Enter on the dialog's calendar picks a day; it does not close the dialog.
    QVERIFY(picker.isVisible());
}

void DateRangePickerTest::daysOutsideTheBoundsCannotBePickedAndTheInitialRangeIsClipped() {
    // Both ends lie outside the bounds, so 20 May becomes 3 June and 2 July becomes 25 June. The
    // clipped range is complete, and OK is enabled without a tap.
    DateRangePicker clipped(june(DateRange{QDate(2026, 5, 20), QDate(2026, 7, 2)}));
    QCOMPARE(clipped.range(), (DateRange{d(3), d(25)}));
    QVERIFY(clipped.confirmButton()->isEnabled());

    DateRangePicker picker({.firstDate = d(10), .lastDate = d(16)});
    picker.calendar()->setSelectedDate(d(12));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The 9th and 17th are each one day beyond a bound. The summary still asks for the first day
    // afterwards, so neither tap was taken as a start.
    clickDay(picker, 9);
    clickDay(picker, 17);
    QVERIFY(!picker.range());
    QCOMPARE(picker.summaryText(), QStringLiteral("Pick the first day"));
    // The keyboard stops at the last selectable day.
    viewOf(picker)->setFocus();
    // From the 12th a single Down would already reach the 19th, past the last day, so the
    // highlight ends on the 16th. The two Returns then tap it as both start and end.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(picker.range(), (DateRange{d(16), d(16)}));
}

void DateRangePickerTest::arabicReadsRightToLeft() {
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    DateRangePicker picker(june(DateRange{d(5), d(8)}));
    QCOMPARE(picker.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(picker.calendar()->locale().language(), QLocale::Arabic);
    QCOMPARE(picker.confirmButton()->text(), QStringLiteral("موافق"));
    // The lookup names no label and takes the first one found, so a label placed ahead of the
    // heading would break this check.
    QVERIFY(picker.findChild<QLabel*>()->text().contains(QStringLiteral("اختر الفترة")));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The range of 5 to 8 June is already complete, so this tap starts a new one and the summary
    // asks for the end day. clickDay() compares plain digits, which the calendar's model must
    // supply in Arabic too.
    clickDay(picker, 11);
    QVERIFY(picker.summaryText().contains(QStringLiteral("اختر يوم النهاية")));
}

void DateRangePickerTest::theDialogAnswersOkWithTheRangeAndNothingOtherwise_data() {
    // Each row names a way to leave the dialog and whether the callback should then receive a
    // range.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answered");
    QTest::addRow("ok") << "ok" << true;
    QTest::addRow("cancel") << "cancel" << false;
    QTest::addRow("escape") << "escape" << false;
}

void DateRangePickerTest::theDialogAnswersOkWithTheRangeAndNothingOtherwise() {
    QFETCH(QString, how);
    QFETCH(bool, answered);
    QWidget page;
    page.resize(600, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // An empty answer looks the same before the callback and after a dismissal; this flag tells
    // the two apart.
    bool called = false;
    std::optional<DateRange> answer;
    DateRangePicker::ask(&page, june(DateRange{d(4), d(6)}), [&](std::optional<DateRange> range) {
        called = true;
        answer = range;
    });
    // ask() returns before the user has answered, so the callback must not have run yet.
    QVERIFY(!called);
    DateRangePicker* dialog = nullptr;
    // ask() hands back no dialog, so it is found as the active modal widget, retrying until it is
    // up.
    QTRY_VERIFY((dialog = qobject_cast<DateRangePicker*>(QApplication::activeModalWidget())) != nullptr);
    // The initial 4 to 6 June is complete, so these taps replace it with 10 to 12 June. They run
    // for cancel and escape too, which shows that a finished choice is dropped on dismissal.
    clickDay(*dialog, 10);
    clickDay(*dialog, 12);
    if (how == QLatin1String("ok")) QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else if (how == QLatin1String("cancel")) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else {
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QTRY_VERIFY(called);
    QCOMPARE(answer.has_value(), answered);
    if (answered) QCOMPARE(*answer, (DateRange{d(10), d(12)}));
    // Waits for the dialog to go, so that the next row cannot pick up this one as its active modal
    // widget.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

void DateRangePickerTest::aScriptAnswersInOrderAndRecordsWhatWasAsked() {
    {
        // The script answers for as long as it lives; the block ends it so that the last check can
        // see current() return to null.
        DateRangeScript script;
        script.answerNext(DateRange{d(1), d(2)});
        std::optional<DateRange> first;
        // The answer is there as soon as ask() returns, with no waiting. 1 and 2 June lie before
        // the first allowed day and still come through, so a scripted answer is not clipped to the
        // bounds.
        DateRangePicker::ask(nullptr, june(), [&](std::optional<DateRange> r) { first = r; });
        QCOMPARE(first, (DateRange{d(1), d(2)}));
        // None left: dismissed, as Escape would.
        std::optional<DateRange> second = DateRange{d(3), d(3)};
        // `second` starts with a value, so finding it empty proves that the callback ran.
        DateRangePicker::ask(nullptr, {.title = QStringLiteral("Period")},
                             [&](std::optional<DateRange> r) { second = r; });
        QCOMPARE(second, std::nullopt);
        // Both requests are recorded, including the one that had no answer queued.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().at(0).lastDate, d(25));
        QCOMPARE(script.asked().at(1).title, QStringLiteral("Period"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
    QCOMPARE(DateRangeScript::current(), nullptr);
}

// The test class is declared in this source file, so its moc output has to be included below for
// the class to link.
QTEST_MAIN(DateRangePickerTest)
#include "date_range_picker_test.moc"
