// The table picker of dine-in orders and its held-order sheet, driven by
// clicks the way a cashier uses them.
#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/money.h"
#include "features/sales/ui/table_status_grid.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Upper limit in milliseconds for the polling waits. They end as soon as their condition holds, so
// only a failing test spends the whole time.
constexpr int kWait = 10000;

// Builds a held order of one cart line. The discount comes off the whole order, not each piece:
// price 15, quantity 5 and discount 2.5 give a grand total of 5 × 15 − 2.5 = 72.5.
SavedOrder heldOrder(int table, double price, int qty, double discount = 0) {
    CartLine line;
    line.insert(CartLineKey::id, QStringLiteral("6281000000011"));
    line.insert(CartLineKey::name, QStringLiteral("Kunafa"));
    line.insert(CartLineKey::price, price);
    line.insert(CartLineKey::qty, qty);
    SavedOrder order =
        SavedOrder::fromCart({line}, QStringLiteral("Sara"), 3, true, std::nullopt, discount, std::nullopt, table);
    // The table number ends the id, so orders on different tables can be told apart: table 3 gives
    // "170000003".
    order.id = QStringLiteral("17000000%1").arg(table);
    return order;
}

// The expected fills come from the cell's own lookOf(selected, occupied). They are worked out
// before main() runs and before a theme is applied, so the comparisons below rely on lookOf giving
// the same colours afterwards.
const QColor kSelectedFill = TableCell::lookOf(true, false).fill;
const QColor kOccupiedFill = TableCell::lookOf(false, true).fill;
const QColor kFreeFill = TableCell::lookOf(false, false).fill;

// Everything the picker hands back to the sales screen.
struct Calls {
    // Every table number reported, in order, repeats included.
    QList<int> tables;
    // The new guest count after each change, not just the last one.
    QList<int> guests;
    QList<SavedOrder> resumed;
    // One entry for each answer on closing: true from the confirm button, false from the other
    // ways out. Its size shows whether the picker answered more than once.
    QList<bool> done;
};

// Compares painted pixels channel by channel and leaves alpha out. With the default tolerance, a
// red of 200 matches 206 but not 207.
bool closeTo(const QColor& a, const QColor& b, int tolerance = 6) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// Each test gets a fresh window from init(), opens the picker over it with open(), clicks its
// widgets and then reads two things: what the callbacks wrote into m_calls, and what the picker
// now shows. Callbacks are checked right after a click, while colours, the sheet's position and
// deletions take time and are waited for. A QPointer watches a widget that deletes itself, since
// the plain pointer dangles afterwards.
class TableStatusGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Shared with the callbacks, so a picker that reports while the window is being torn down
    // still writes to a live record. Each open() starts a new one.
    std::shared_ptr<Calls> m_calls;

    // Opens the picker over a window of the given size. The window is resized first because the
    // picker covers it and lays out its card within that space. The returned pointer is not owned:
    // the picker deletes itself on close, or goes with the window.
    TableStatusGrid* open(int guests, int table, QMap<int, SavedOrder> occupied, QSize windowSize = {1200, 800}) {
        m_window->resize(windowSize);
        m_calls = std::make_shared<Calls>();
        // The callbacks capture this local copy rather than the test object, so each picker keeps
        // its own record even after m_calls points to a newer one.
        auto calls = m_calls;
        TableStatusGrid* dialog = showTableStatusGridDialog(
            m_window.get(), guests, table, [calls](int n) { calls->guests.append(n); },
            [calls](const SavedOrder& order) { calls->resumed.append(order); },
            [calls](int n) { calls->tables.append(n); }, std::move(occupied),
            [calls](bool confirmed) { calls->done.append(confirmed); });
        // Only a warning, because QVERIFY returns without a value and so does not fit a function
        // that returns a pointer.
        if (!QTest::qWaitForWindowExposed(dialog)) qWarning("picker not exposed");
        return dialog;
    }

    // Sets the texts and the theme together. Both are global to the process, so a test calls this
    // before open() to have the picker built in that language.
    static void setLanguage(const QString& code) {
        Localization::instance().setLanguageCode(code);
        ThemeApplier::apply(AppTheme::themeForLocale(code));
    }

    // The event goes straight to the given widget, at the centre of its own coordinates.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Gives the sheet that the tap brought up, or null when the table holds no order. The sheet
    // may still be rising, so a test that needs its final position waits on panelRect() first.
    static OccupiedTableSheet* openSheetOf(TableStatusGrid* dialog, int table) {
        click(dialog->cell(table));
        return dialog->occupiedSheet();
    }

    // Tables are numbered from 1, hence the inclusive end. A timeout here is recorded as a failure
    // but returns from this helper only; the calling test goes on to its own checks.
    static void waitForCells(TableStatusGrid* dialog) {
        for (int n = 1; n <= TableGridModel::kTables; ++n)
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->cell(n)->isAnimating(), kWait);
    }

private slots:
    void initTestCase() { setLanguage(QStringLiteral("en")); }

    // The window must be on screen before a picker is opened over it, so a window that never
    // appears fails here rather than in the middle of a test.
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // The picker is a child of the window and goes with it.
        m_window.reset();
        // The Arabic row of the language test changes global state. Putting it back here works
        // even when that test stops at a failed check.
        setLanguage(QStringLiteral("en"));
    }

    void opensWindowModalOverTheWindow() {
        TableStatusGrid* dialog = open(2, 1, {});
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->parentWidget(), m_window.get());
        // The sales screen's key rules stand still while a modal is up.
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        // The tests that wait for a QPointer to turn null depend on this attribute.
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(m_calls->done.isEmpty());
    }

    // The second row has a table that is both selected and held; the third puts the held ones at
    // the first table and right beside the selected one.
    void cellColours_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("occupied");
        QTest::newRow("nothing held") << 5 << QList<int>{};
        QTest::newRow("selected one is held too") << 3 << QList<int>{3, 6};
        QTest::newRow("held tables elsewhere") << 20 << QList<int>{1, 19};
    }

    void cellColours() {
        QFETCH(int, selected);
        QFETCH(QList<int>, occupied);
        QMap<int, SavedOrder> held;
        // The quantity follows the table number, so each total is different and one shown on the
        // wrong cell is noticed: table 3 gives 3 × 12.5 − 1 = 36.5, table 6 gives 74.
        for (int n : occupied) held.insert(n, heldOrder(n, 12.5, n, 1));
        TableStatusGrid* dialog = open(2, selected, held);
        for (int n = 1; n <= TableGridModel::kTables; ++n) {
            TableCell* cell = dialog->cell(n);
            // Selected is asked first: a selected table that is also held takes the selected fill,
            // and only its total tells that an order waits there.
            const QColor expected = n == selected ? kSelectedFill : occupied.contains(n) ? kOccupiedFill : kFreeFill;
            QCOMPARE(cell->fillColor(), expected);
            QCOMPARE(cell->borderWidth(), n == selected ? 2.0 : 1.0);
            // What is painted, not only what is meant.
            const QImage image = cell->grab().toImage();
            // Six pixels in from the left is past the border, which is at most 2 wide, and halfway
            // down the cell.
            QVERIFY2(closeTo(image.pixelColor(6, image.height() / 2), expected),
                     qPrintable(QStringLiteral("table %1").arg(n)));
            // The map is indexed only for held tables, as operator[] would otherwise insert an
            // empty order.
            const QString total = occupied.contains(n) ? Money::format(held[n].grandTotal()) : QString();
            QCOMPARE(cell->totalText(), total);
        }
    }

    void tappingAFreeTableChoosesIt() {
        TableStatusGrid* dialog = open(2, 1, {{3, heldOrder(3, 10, 1)}});
        click(dialog->cell(7));
        QCOMPARE(m_calls->tables, QList<int>{7});
        // The model changes at once with the tap; only the colours lag behind.
        QCOMPARE(dialog->model().selectedTable(), 7);
        // The colours ease over, they do not jump.
        QVERIFY(dialog->cell(7)->isAnimating());
        // Read straight after the tap, so the fill has not arrived yet. The final colours are
        // compared only after waitForCells().
        QVERIFY(dialog->cell(7)->fillColor() != kSelectedFill);
        waitForCells(dialog);
        QCOMPARE(dialog->cell(7)->fillColor(), kSelectedFill);
        // The table chosen before goes back to free, as nothing is held on it.
        QCOMPARE(dialog->cell(1)->fillColor(), kFreeFill);
        QCOMPARE(dialog->cell(3)->fillColor(), kOccupiedFill);
        QVERIFY(!dialog->occupiedSheet());

        click(dialog->cell(7));  // the chosen one again: said again, nothing else
        QCOMPARE(m_calls->tables, (QList<int>{7, 7}));
        QVERIFY(m_calls->done.isEmpty());
        QVERIFY(dialog->isVisible());
    }

    // At either limit the press must report nothing at all, not the same number again, hence the
    // empty lists. The other two rows show that the opposite button still works there.
    void guestsStayWithinOneToTwenty_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QList<int>>("calls");
        QTest::addColumn<int>("shown");
        QTest::newRow("plus at 20") << 20 << true << QList<int>{} << 20;
        QTest::newRow("minus at 1") << 1 << false << QList<int>{} << 1;
        QTest::newRow("minus at 20") << 20 << false << QList<int>{19} << 19;
        QTest::newRow("plus at 1") << 1 << true << QList<int>{2} << 2;
    }

    void guestsStayWithinOneToTwenty() {
        QFETCH(int, start);
        QFETCH(bool, plus);
        QFETCH(QList<int>, calls);
        QFETCH(int, shown);
        TableStatusGrid* dialog = open(start, 1, {});
        QCOMPARE(dialog->guestsLabel()->text(), QString::number(start));
        click(plus ? dialog->plusButton() : dialog->minusButton());
        QCOMPARE(m_calls->guests, calls);
        QCOMPARE(dialog->guestsLabel()->text(), QString::number(shown));
        QVERIFY(m_calls->tables.isEmpty());
    }

    // Choices are reported as they are made, so the false answer on closing does not take them
    // back. A caller cannot treat false as "nothing changed".
    void choicesMadeStandWhenClosedWithTheIcon() {
        TableStatusGrid* dialog = open(2, 1, {});
        QPointer<TableStatusGrid> alive(dialog);
        click(dialog->cell(7));
        click(dialog->plusButton());
        click(dialog->plusButton());
        QCOMPARE(dialog->guestsLabel()->text(), QStringLiteral("4"));
        click(dialog->closeButton());
        QCOMPARE(m_calls->tables, QList<int>{7});
        // From 2 guests, two presses report 3 and then 4.
        QCOMPARE(m_calls->guests, (QList<int>{3, 4}));
        QCOMPARE(m_calls->done, QList<bool>{false});
        QTRY_VERIFY_WITH_TIMEOUT(!alive, kWait);  // deletes itself
        // Asked again after the deletion, since destroying the picker must not answer a second
        // time.
        QCOMPARE(m_calls->done.size(), 1);
    }

    void confirmAnswersTrue() {
        TableStatusGrid* dialog = open(2, 4, {});
        QPointer<TableStatusGrid> alive(dialog);
        click(dialog->confirmButton());
        QCOMPARE(m_calls->done, QList<bool>{true});
        QTRY_VERIFY_WITH_TIMEOUT(!alive, kWait);
        QCOMPARE(m_calls->done, QList<bool>{true});
        // Confirming does not report the table that was already selected; the caller passed it in
        // and knows it.
        QVERIFY(m_calls->tables.isEmpty());
    }

    void tapOutsideOrEscapeAnswersFalse_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("tap beside the card") << false;
        QTest::newRow("Escape") << true;
    }

    void tapOutsideOrEscapeAnswersFalse() {
        QFETCH(bool, escape);
        TableStatusGrid* dialog = open(2, 4, {});
        // Makes sure the point clicked below really lies beside the card; otherwise the tap row
        // would test nothing.
        QVERIFY(!dialog->card()->geometry().contains(QPoint(5, 5)));
        if (escape) QTest::keyClick(dialog, Qt::Key_Escape);
        else QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_calls->done, QList<bool>{false});
    }

    void aTapInsideTheCardKeepsItOpen() {
        TableStatusGrid* dialog = open(2, 4, {});
        // Once just inside the card's top edge, and once on a plain label. Qt passes a mouse press
        // that a child ignores on to its parents, so the picker has to tell such a tap from one
        // beside the card.
        QTest::mouseClick(dialog->card(), Qt::LeftButton, {}, QPoint(dialog->card()->width() / 2, 4));
        QTest::mouseClick(dialog->guestsCaption(), Qt::LeftButton);
        QVERIFY(m_calls->done.isEmpty());
        QVERIFY(dialog->isVisible());
    }

    void anOccupiedTableOffersItsHeldOrder() {
        // Selected and held: still the sheet, not a second "chosen".
        const SavedOrder held = heldOrder(3, 15, 5, 2.5);
        TableStatusGrid* dialog = open(2, 3, {{3, held}});
        OccupiedTableSheet* sheet = openSheetOf(dialog, 3);
        QVERIFY(sheet);
        QVERIFY(m_calls->tables.isEmpty());
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Table 3"));
        // The count is of pieces, not lines: the order has a single line with quantity 5. The
        // amount is after the discount, 75 − 2.5.
        QCOMPARE(sheet->detailLabel()->text(), QString(QStringLiteral("5 items  •  ") + Money::format(72.5)));
        QCOMPARE(sheet->resumeButton()->label(), QStringLiteral("Resume Order"));
        QCOMPARE(sheet->newOrderButton()->label(), QStringLiteral("New order for same table"));
        // It rises to the bottom edge of the window, over the picker.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->panelRect().bottom(), dialog->height() - 1, kWait);
        QCOMPARE(sheet->geometry(), dialog->rect());
        QVERIFY(dialog->isVisible());
        // While it is up, the grid under it takes no taps.
        dialog->tapTable(7);
        QVERIFY(m_calls->tables.isEmpty());
    }

    // A second table is held as well, so handing back the wrong order would show in the id.
    // Resuming neither selects the table nor closes the picker; that is left to the caller.
    void resumeHandsBackTheHeldOrderAndThePickerStays() {
        const SavedOrder held = heldOrder(3, 15, 2);
        TableStatusGrid* dialog = open(2, 1, {{3, held}, {8, heldOrder(8, 40, 1)}});
        OccupiedTableSheet* sheet = openSheetOf(dialog, 3);
        QVERIFY(sheet);
        QPointer<OccupiedTableSheet> sheetAlive(sheet);
        click(sheet->resumeButton());
        QCOMPARE(m_calls->resumed.size(), 1);
        QCOMPARE(m_calls->resumed[0].id, held.id);
        QCOMPARE(m_calls->resumed[0].linesJson, held.linesJson);
        // The picker lets go of the sheet at once, while the widget itself lives a little longer,
        // which is why its deletion is waited for separately.
        QVERIFY(!dialog->occupiedSheet());
        QTRY_VERIFY_WITH_TIMEOUT(!sheetAlive, kWait);
        QVERIFY(dialog->isVisible());
        QVERIFY(m_calls->tables.isEmpty());
        QVERIFY(m_calls->done.isEmpty());
        QCOMPARE(dialog->model().selectedTable(), 1);
    }

    // Selecting a held table this way goes through the same callback as a tap on a free one. The
    // held order is not removed or replaced, so a table can be selected and occupied at once.
    void newOrderForTheSameTableSelectsItAndLeavesTheHeldOrder() {
        const SavedOrder held = heldOrder(3, 15, 2);
        TableStatusGrid* dialog = open(2, 1, {{3, held}});
        OccupiedTableSheet* sheet = openSheetOf(dialog, 3);
        QVERIFY(sheet);
        QPointer<OccupiedTableSheet> sheetAlive(sheet);
        click(sheet->newOrderButton());
        QCOMPARE(m_calls->tables, QList<int>{3});
        QVERIFY(m_calls->resumed.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!sheetAlive, kWait);
        waitForCells(dialog);
        QCOMPARE(dialog->cell(3)->fillColor(), kSelectedFill);
        QCOMPARE(dialog->cell(1)->fillColor(), kFreeFill);
        // The held order is still there: its total shows, and a tap offers it again.
        QVERIFY(dialog->cell(3)->isOccupied());
        QCOMPARE(dialog->cell(3)->totalText(), Money::format(held.grandTotal()));
        QCOMPARE(dialog->model().heldOrderAt(3)->id, held.id);
        // Table 3 is now the selected one, and a tap still brings up the sheet instead of
        // reporting the table again.
        QVERIFY(openSheetOf(dialog, 3));
        QVERIFY(m_calls->done.isEmpty());
    }

    void closingTheSheetOtherwiseChangesNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("tap above it") << QStringLiteral("tap");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("drag down") << QStringLiteral("drag");
    }

    void closingTheSheetOtherwiseChangesNothing() {
        QFETCH(QString, way);
        TableStatusGrid* dialog = open(2, 1, {{3, heldOrder(3, 15, 2)}});
        OccupiedTableSheet* sheet = openSheetOf(dialog, 3);
        QVERIFY(sheet);
        // The sheet has to stop rising first, because the drag points below are worked out from
        // panelRect().
        QTRY_COMPARE_WITH_TIMEOUT(sheet->panelRect().bottom(), dialog->height() - 1, kWait);
        QPointer<OccupiedTableSheet> sheetAlive(sheet);
        if (way == QLatin1String("tap")) {
            // Five pixels from the top of the window, above the panel but still on the sheet
            // widget, which covers the whole picker.
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 5));
        } else if (way == QLatin1String("escape")) {
            // Sent to the picker, not the sheet: with a sheet up, Escape closes only that, and the
            // picker stays without answering.
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // Takes hold 12 pixels below the panel's top edge and pulls down by half its height,
            // far enough to dismiss it. aShortDragSpringsBack covers the pull that is too short.
            const QPoint from(sheet->panelRect().center().x(), sheet->panelRect().top() + 12);
            const QPoint to = from + QPoint(0, sheet->panelRect().height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, from, sheet->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                              {});
            // A move names no button of its own, but the held left button must be in its button
            // state for it to count as a drag.
            QMouseEvent move(QEvent::MouseMove, to, sheet->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QMouseEvent release(QEvent::MouseButtonRelease, to, sheet->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                {});
            QApplication::sendEvent(sheet, &press);
            QApplication::sendEvent(sheet, &move);
            QApplication::sendEvent(sheet, &release);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!sheetAlive, kWait);
        QVERIFY(m_calls->tables.isEmpty());
        QVERIFY(m_calls->resumed.isEmpty());
        QVERIFY2(m_calls->done.isEmpty(), "the picker stays open behind the sheet");
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->model().selectedTable(), 1);
    }

    // A pull of 20 pixels is below the distance that dismisses the sheet. The panel moves exactly
    // as far as the pointer, wherever it was taken hold of.
    void aShortDragSpringsBack() {
        TableStatusGrid* dialog = open(2, 1, {{3, heldOrder(3, 15, 2)}});
        OccupiedTableSheet* sheet = openSheetOf(dialog, 3);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->panelRect().bottom(), dialog->height() - 1, kWait);
        const QRect before = sheet->panelRect();
        const QPoint from(before.center().x(), before.top() + 12);
        const QPoint to = from + QPoint(0, 20);
        QMouseEvent press(QEvent::MouseButtonPress, from, sheet->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent move(QEvent::MouseMove, to, sheet->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(sheet, &press);
        QApplication::sendEvent(sheet, &move);
        QCOMPARE(sheet->panelRect().top(), before.top() + 20);  // follows the finger
        QMouseEvent release(QEvent::MouseButtonRelease, to, sheet->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(sheet, &release);
        // The same sheet, not a new one. There is no wait before these checks, so panelRect() has
        // to be back in place by the time the release has been handled.
        QCOMPARE(dialog->occupiedSheet(), sheet);
        QCOMPARE(sheet->panelRect(), before);
    }

    void sizeBoundsAndScrolling() {
        TableStatusGrid* dialog = open(2, 1, {}, {1400, 900});
        QVERIFY(dialog->card()->width() <= TableStatusGrid::kMaxWidth);
        QVERIFY(dialog->card()->height() <= TableStatusGrid::kMaxHeight);
        QCOMPARE(dialog->geometry().size(), m_window->size());
        // Room enough: the whole grid and the guests row show without scrolling.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->scrollArea()->verticalScrollBar()->maximum(), 0, kWait);

        // A short window: the card fits inside it and its middle scrolls.
        m_window->resize(700, 420);
        // The picker follows its window's size while open, and the card is laid out again within
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->geometry().size(), m_window->size(), kWait);
        // QRect::bottom() is the last row inside the rectangle, so a card that fits stays strictly
        // below the window's height.
        QVERIFY(dialog->card()->geometry().bottom() < m_window->height());
        QVERIFY(dialog->card()->geometry().top() >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->scrollArea()->verticalScrollBar()->maximum() > 0, kWait);
        QVERIFY(dialog->confirmButton()->isVisible());
        // The last table starts out of view in the short window. The scroll value above zero
        // proves that it had to be brought in before the tap.
        dialog->scrollArea()->ensureWidgetVisible(dialog->cell(20));
        QVERIFY(dialog->scrollArea()->verticalScrollBar()->value() > 0);
        click(dialog->cell(20));
        QCOMPARE(m_calls->tables, QList<int>{20});
    }

    // These rows are built before the test sets its language, so the amount in the Arabic row is
    // formatted while English is on. It matches only as long as Money::format gives the same text
    // in both. The sheet's amount is 3 × 7 = 21, with no discount.
    void textsAndDirectionFollowTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");  // title, legend ×3, guests, confirm
        QTest::addColumn<QStringList>("sheet");  // title, detail, resume, new order
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{"Select Table & Guests", "Selected", "Occupied", "Available",
                                           "Number of Guests",      "Confirm"}
                            << QStringList{"Table 6", QString("3 items  •  " + Money::format(21)), "Resume Order",
                                           "New order for same table"};
        QTest::newRow("ar") << QStringLiteral("ar")
                            << QStringList{"اختر الطاولة والضيوف", "مختار", "مشغولة", "فارغة", "عدد الضيوف", "تأكيد"}
                            << QStringList{"طاولة 6", QString("3 صنف  •  " + Money::format(21)), "استئناف الطلب",
                                           "طلب جديد لنفس الطاولة"};
    }

    void textsAndDirectionFollowTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sheet);
        // Before open(), so that the picker is built with this language's texts and direction.
        setLanguage(language);
        TableStatusGrid* dialog = open(2, 1, {{6, heldOrder(6, 7, 3)}});
        // Collected in the order of the "texts" column: title, the three legend entries, guests
        // caption, confirm.
        QStringList shown{dialog->titleLabel()->text()};
        for (QLabel* l : dialog->legendLabels()) shown << l->text();
        shown << dialog->guestsCaption()->text() << dialog->confirmButton()->label();
        QCOMPARE(shown, texts);

        const bool rtl = language == QLatin1String("ar");
        QCOMPARE(dialog->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Tables run in reading order: 1 at the start of the first row.
        const int x1 = dialog->cell(1)->geometry().x();
        const int x2 = dialog->cell(2)->geometry().x();
        QVERIFY(rtl ? x1 > x2 : x1 < x2);
        // Table 5 sits right under table 1, so a row holds four tables at this window size, in
        // either direction.
        QCOMPARE(dialog->cell(5)->geometry().x(), x1);
        QVERIFY(dialog->cell(5)->geometry().y() > dialog->cell(1)->geometry().y());

        OccupiedTableSheet* s = openSheetOf(dialog, 6);
        QVERIFY(s);
        QCOMPARE((QStringList{s->titleLabel()->text(), s->detailLabel()->text(), s->resumeButton()->label(),
                              s->newOrderButton()->label()}),
                 sheet);
    }
};

// Creates the QApplication the widgets need and runs the private slots, with init() and cleanup()
// around each test and each data row.
QTEST_MAIN(TableStatusGridTest)
#include "table_status_grid_test.moc"
