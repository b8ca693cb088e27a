// The stock valuation page and its product sales dialog over a real database.

#include "core/data/persistence/persistence_manager.h"
#include "support/app_services_access.h"
#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"
#include "features/stock_summary/ui/product_details_dialog.h"
#include "app/ui/stock_summary_page.h"
#include "features/stock_summary/ui/stock_summary_screen.h"
#include "features/stock_summary/ui/stock_summary_ui.h"
#include "support/stock_rows.h"
#include "app/app_services.h"
#include "support/store_teardown.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace StockRows;

namespace {

// Checks the stock valuation page from stored rows to the texts, colours and sizes on screen,
// using a store in a temporary folder. A typical test seeds the store, opens a StockSummaryScreen
// on a StockSummaryCubit, calls loadData() and then waits for the loaded state and after it for
// the content view, because the rows are still being made when the state arrives. The small
// numbers in seed() are worked out by hand and come back in the expected cards, cells and dialogs.
// init() has to install the global store before db() is used, and cleanup() takes everything down
// from the widgets to the folder.
const QString kDeleted = StockSummaryCategoryModel::kDeletedCategory;

// Needs a header item in each column: horizontalHeaderItem() gives null where none was set.
QStringList headers(const QTableWidget* table) {
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c) out << table->horizontalHeaderItem(c)->text();
    return out;
}

// Reads the table items, not the widgets laid over some cells, so those cells must carry their
// text in an item as well. The order is the one on screen, which lets the sorting tests compare
// whole columns.
QStringList column(const QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) out << table->item(r, c)->text();
    return out;
}

// Gives -1 when the category is not listed. Rows move with sorting and filtering, so a row number
// is good only until the next change of either.
int rowOf(const QTableWidget* table, const QString& category) {
    return static_cast<int>(column(table, 0).indexOf(category));
}

QStringList comboTexts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Finds the dialog among the application's top-level widgets, since the page hands out no pointer
// to it. The visibility check passes over a dialog that is closed but not yet deleted, so null
// means that none is open.
ProductDetailsDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ProductDetailsDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

}  // namespace

// Keeps the store folder, the cubit and the screen as members because they must outlive the helper
// that makes them and be released in a fixed order by cleanup().
class StockSummaryPageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsLoadingThenTheFigures();
    void failureShowsOnlyTheFixedMessage_data();
    void failureShowsOnlyTheFixedMessage();
    void tableCellsAndMarginBoxes();
    void emptyStoreShowsZerosAndOnlyAll();
    void categoryFilterKeepsTheTotals();
    void sortOptionsAndDirection();
    void cardsAndFilterBarFollowTheWidth();
    void showsLaidOutAtItsWidth_data();
    void showsLaidOutAtItsWidth();
    void aReloadWhileTheFiguresAreMadeShowsTheNewOnes();
    void showsUnderTheLoadingViewFirst_data();
    void showsUnderTheLoadingViewFirst();
    void tappingARowOpensItsDetails();
    void rowsWithoutDetailsDoNotOpen();
    void detailsDialogTextsAndTotals_data();
    void detailsDialogTextsAndTotals();
    void arabicTexts();
    void pageFromServicesIsForManagersOnly();
    void screenshots();

private:
    // Sets the texts' language and the theme for that locale together. Calling it before a widget
    // is built gives the widget its first texts; calling it later tests the re-labelling of a live
    // page.
    void setLanguage(const QString& code) {
        Localization::instance().setLanguageCode(code);
        ThemeApplier::apply(AppTheme::themeForLocale(code));
    }
    // Reads the connection from the global manager on each call, so it works only between init()
    // and cleanup().
    SqliteConnection& db() { return globalSqliteManager().database(); }
    void seed();
    StockSummaryScreen* openScreen(bool manager = true);
    // The state is waited for first, with a long limit for the database read, and the view after
    // it. The macros return only from this helper, so after a timeout the calling test still runs
    // its next lines.
    void waitLoaded(StockSummaryScreen* screen) {
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<StockSummaryLoaded>(m_cubit->state()), 20000);
        // The rows are made over a few turns; the figures show once all are in.
        QTRY_COMPARE(screen->currentView()->objectName(), QStringLiteral("stockSummaryContent"));
        QCOMPARE(screen->table()->rowCount(), screen->rowsShown().size());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<StockSummaryCubit> m_cubit;
    std::unique_ptr<StockSummaryScreen> m_screen;
};

// Runs before every test and every data row, so each one gets a new, empty store. The language
// goes back to English here because it is global and an Arabic test would otherwise carry over
// into the next one.
void StockSummaryPageTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = QDir(m_dir->path()).filePath(QStringLiteral("merko_data"));
    QDir().mkpath(root);
    auto manager = std::make_unique<PersistenceManager>(root);
    manager->initialize();
    // The manager is initialized before it is handed over; from this line on db() and
    // globalStoreAccess() can be used.
    setGlobalPersistenceManager(std::move(manager));
    setLanguage(QStringLiteral("en"));
}

// The order matters: an open dialog goes first, then the screen, then the cubit the screen shares,
// then the services and the store. The folder goes last because the store's data lies in it.
void StockSummaryPageTest::cleanup() {
    if (auto* d = openDialog()) d->close();
    // close() may leave the deletion to a posted event. Sending those events now deletes such
    // widgets before the screen and the store go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
    m_cubit.reset();
    releaseAppServices();
    dropTestStore();
    m_dir.reset();
}

// Drinks: cost 40, sell 60 (margin 50), net 2 sold at a cost of 4.25 each;
// Bakery: cost 200, margin exactly 20; Snacks: cost 100, margin exactly 10;
// Free: nothing at cost; and one sold product that is gone.
void StockSummaryPageTest::seed() {
    // The numbers are sell price, cost and stock. Drinks therefore hold 6 × 4 + 4 × 4 = 40 at cost
    // and 10 × 6 = 60 at sell price.
    product(db(), {"D1", "Cola", "Drinks", 6, 4, 6});
    product(db(), {"D2", "Water", "Drinks", 6, 4, 4});
    product(db(), {"B1", "Bread", "Bakery", 12, 10, 20});
    product(db(), {"S1", "Chips", "Snacks", 11, 10, 10});
    product(db(), {"F1", "Sample", "Free", 3, 0, 5});
    sale(db(), "SINV-1");
    // The last number is how many of the sold pieces were returned: Cola sells 3 and gets 1 back,
    // while Water sells 2 and gets both back, for a net of 0.
    line(db(), "SINV-1", "D1", "Cola", 3, 4.25, 1);
    line(db(), "SINV-1", "D2", "Water", 2, 4, 2);
    // No product has this id, so the line ends up under the deleted category, with 1 sold at a
    // cost of 5 and nothing in stock.
    line(db(), "SINV-1", "GONE", "Old cake", 1, 5);
    // Cola's return stands twice in the store, as the 1 on the sold line and as this credit note.
    // The tests expect a net of 3 - 1 = 2, so it must be counted once.
    sale(db(), "CN-1", true, "SINV-1");
    line(db(), "CN-1", "D1", "Cola", 1, 4.25);
}

// The flag becomes the cubit's permission check and is copied into it, so it outlives this call.
// The screen is shown before the load starts, and the returned pointer stays owned by m_screen.
StockSummaryScreen* StockSummaryPageTest::openScreen(bool manager) {
    m_cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), [manager] { return manager; });
    m_screen = std::make_unique<StockSummaryScreen>(m_cubit);
    m_screen->resize(1280, 900);
    m_screen->show();
    m_cubit->loadData();
    return m_screen.get();
}

// Builds the cubit and screen by hand instead of with openScreen(), because the view has to be
// looked at before loadData() is called.
void StockSummaryPageTest::showsLoadingThenTheFigures() {
    seed();
    m_cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), [] { return true; });
    m_screen = std::make_unique<StockSummaryScreen>(m_cubit);
    QCOMPARE(m_screen->currentView()->findChildren<QWidget*>().size(), 0);  // the initial state shows nothing
    m_cubit->loadData();
    // No events run between the load call and this check, so the loading view has to be in place
    // by the time loadData() returns.
    QCOMPARE(m_screen->currentView()->findChild<QWidget*>(QStringLiteral("stockSummaryLoading")) != nullptr, true);
    waitLoaded(m_screen.get());
    auto* title = m_screen->findChild<QLabel*>(QStringLiteral("stockSummaryTitle"));
    QCOMPARE(title->text(), QStringLiteral("Stock Summary"));
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("stockSummarySubtitle"))->text(),
             QStringLiteral("View stock details, historic and current values, and expected profit margins"));

    struct Card {
        QString title, value, tooltip;
    };
    // Wholesale is 40 + 200 + 100 + 0 = 340. Historic adds the net sales at their own cost, 2 ×
    // 4.25 for Cola and 5 for the deleted cake, giving 353.50. Profit is 20 + 40 + 10 + 15 = 85,
    // where the 15 comes from the products that cost nothing.
    const Card expected[] = {
        {"Historic Value", QString(QChar(0x20C1)) + " 353.50", "Total cost of goods added from the beginning"},
        {"Current Value (Wholesale)", QString(QChar(0x20C1)) + " 340.00", "Current stock value at wholesale price"},
        {"Expected Profit", QString(QChar(0x20C1)) + " 85.00",
         "Difference between default retail price and wholesale price for current stock"},
    };
    for (int i = 0; i < 3; ++i) {
        StockSummaryCard* card = m_screen->cards()->card(i);
        QCOMPARE(card->titleText(), expected[i].title);
        QCOMPARE(card->valueText(), expected[i].value);
        QCOMPARE(card->tooltipText(), expected[i].tooltip);
    }
}

void StockSummaryPageTest::failureShowsOnlyTheFixedMessage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addRow("en") << "en"
                        << "Failed to calculate the summary";
    QTest::addRow("ar") << "ar"
                        << "فشل في حساب الملخص";
}

void StockSummaryPageTest::failureShowsOnlyTheFixedMessage() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    setLanguage(language);
    // With the table gone the read cannot succeed. The page must then show the translated sentence
    // alone, with no database error text added to it.
    db().execute(QStringLiteral("DROP TABLE products"));
    StockSummaryScreen* screen = openScreen();
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<StockSummaryError>(m_cubit->state()), 20000);
    // The error view is itself the label, so the cast also proves that the error is what the page
    // shows now.
    auto* error = qobject_cast<QLabel*>(screen->currentView());
    QVERIFY(error);
    QCOMPARE(error->text(), text);
    // The figures' page may have been made while the read ran; it stays out of sight.
    const auto* table = screen->findChild<QTableWidget*>();
    QVERIFY(!table || !table->isVisibleTo(screen));
}

void StockSummaryPageTest::tableCellsAndMarginBoxes() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QTableWidget* table = screen->table();
    QCOMPARE(headers(table), (QStringList{"Category", "Products", "Quantity", "Outputs", "Hist. Value",
                                          "Curr. Value (Wholesale)", "Expected Sell Value", "Margin %"}));
    // Default: by the wholesale value, highest first (the two at 0 tie).
    QCOMPARE(column(table, 0).mid(0, 3), (QStringList{"Bakery", "Snacks", "Drinks"}));
    QCOMPARE(screen->sortOption(), StockSortOption::totalCurrentValue);
    QVERIFY(!screen->ascending());

    const int drinks = rowOf(table, "Drinks");
    QStringList cells;
    // Starts at 1 because column 0 holds the category name; the seven cells after it follow the
    // header order above.
    for (int c = 1; c < 8; ++c) cells << table->item(drinks, c)->text();
    // 40 + 2 × 4.25 = 48.5, written without decimals rounding half away from zero.
    QCOMPARE(cells, (QStringList{"2", "10", "2", "49", "40", "60", "50.0%"}));
    for (int c : {1, 2, 3}) QVERIFY(table->item(drinks, c)->textAlignment() & Qt::AlignTrailing);
    for (int c : {4, 5, 6}) QVERIFY(table->item(drinks, c)->textAlignment() & Qt::AlignLeading);

    struct Box {
        QString category, text;
        QRgb textColor;
    };
    // The margins sit on the limits on purpose. Exactly 20% does not get the colour of 50%, and
    // exactly 10% gets the same colour as 0%, so a value on a limit belongs to the lower band. The
    // free products have no cost to divide by and must show 0.0%.
    const Box boxes[] = {{"Drinks", "50.0%", 0xFF0E4D3A},
                         {"Bakery", "20.0%", 0xFFB45309},
                         {"Snacks", "10.0%", 0xFFEF4444},
                         {"Free", "0.0%", 0xFFEF4444}};
    for (const Box& b : boxes) {
        auto* box = table->cellWidget(rowOf(table, b.category), 7)->findChild<QLabel*>(QStringLiteral("marginBox"));
        QCOMPARE(box->text(), b.text);
        QCOMPARE(box->palette().color(QPalette::WindowText).rgba(), b.textColor);
    }

    // Icons: the deleted row warns, rows with sales details invite a tap.
    const auto icons = [table](const QString& category) {
        QWidget* cell = table->cellWidget(rowOf(table, category), 0);
        return std::pair{cell->findChild<QLabel*>(QStringLiteral("deletedIcon")),
                         cell->findChild<QLabel*>(QStringLiteral("detailsIcon"))};
    };
    auto [warning, info] = icons(kDeleted);
    QVERIFY(warning && info);
    QCOMPARE(warning->toolTip(), QStringLiteral("Deleted products with sales history"));
    QCOMPARE(info->toolTip(), QStringLiteral("Click to view product details"));
    QCOMPARE(table->item(rowOf(table, kDeleted), 1)->text(), QStringLiteral("0"));
    auto [noWarning, noInfo] = icons("Bakery");
    QVERIFY(!noWarning && !noInfo);
    QVERIFY(icons("Drinks").second);

    // The name and margin cells are drawn without laying out the text their
    // widgets show: the table looks exactly as when every cell's text is drawn.
    const QImage drawn = table->viewport()->grab().toImage();
    table->setItemDelegate(new QStyledItemDelegate(table));
    QCOMPARE(table->viewport()->grab().toImage(), drawn);
}

// Without seed() the store has its tables but no rows. The page must still count as loaded, with
// zero cards and all eight headers, and not as failed.
void StockSummaryPageTest::emptyStoreShowsZerosAndOnlyAll() {
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(screen->cards()->card(i)->valueText(), QString(QString(QChar(0x20C1)) + QStringLiteral(" 0.00")));
    QCOMPARE(screen->table()->rowCount(), 0);
    QCOMPARE(headers(screen->table()).size(), 8);
    QCOMPARE(comboTexts(screen->filterBar()->categoryBox()), QStringList{"All"});
}

void StockSummaryPageTest::categoryFilterKeepsTheTotals() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QComboBox* box = screen->filterBar()->categoryBox();
    // Categories come in name order between "All" at the front and the deleted ones at the end, so
    // index 2 below is Drinks.
    QCOMPARE(comboTexts(box), (QStringList{"All", "Bakery", "Drinks", "Free", "Snacks", kDeleted}));
    QCOMPARE(box->toolTip(), QStringLiteral("Filter by category"));
    const QString historic = screen->cards()->card(0)->valueText();

    box->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to stand for that choice.
    emit box->activated(2);
    QCOMPARE(column(screen->table(), 0), QStringList{"Drinks"});
    QCOMPARE(screen->chosenCategory(), std::optional<QString>(QStringLiteral("Drinks")));
    // The cards describe the whole store: the historic value stays at 353.50 although only Drinks
    // is listed.
    QCOMPARE(screen->cards()->card(0)->valueText(), historic);

    box->setCurrentIndex(0);
    emit box->activated(0);
    // Five rows are the four seeded categories plus the deleted one. Choosing "All" leaves the
    // chosen category without a value.
    QCOMPARE(screen->table()->rowCount(), 5);
    QVERIFY(!screen->chosenCategory());
}

void StockSummaryPageTest::sortOptionsAndDirection() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QComboBox* sort = screen->filterBar()->sortBox();
    // Both choices draw their icons and text at the page's sizes and are as
    // wide as their contents ask, on whichever turn the page set them.
    for (QComboBox* box : {screen->filterBar()->categoryBox(), sort}) {
        QCOMPARE(box->iconSize(), QSize(18, 18));
        QCOMPARE(box->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QCOMPARE(box->minimumContentsLength(), 8);
        QCOMPARE(box->font(), StockSummaryUi::uiFont(14));
    }
    QCOMPARE(comboTexts(sort), (QStringList{"Total Value", "Historic Value", "Profit Margin %", "Quantity", "Name"}));
    QCOMPARE(sort->currentText(), QStringLiteral("Total Value"));
    QToolButton* direction = screen->filterBar()->directionButton();
    QCOMPARE(direction->toolTip(), QStringLiteral("Descending"));

    sort->setCurrentIndex(4);
    emit sort->activated(4);
    // The page starts out descending, so sorting by name runs backwards and puts the deleted
    // category first; after the click below it comes last.
    QCOMPARE(column(screen->table(), 0), (QStringList{kDeleted, "Snacks", "Free", "Drinks", "Bakery"}));
    QTest::mouseClick(direction, Qt::LeftButton);
    QVERIFY(screen->ascending());
    QCOMPARE(direction->toolTip(), QStringLiteral("Ascending"));
    QCOMPARE(column(screen->table(), 0), (QStringList{"Bakery", "Drinks", "Free", "Snacks", kDeleted}));
    QCOMPARE(screen->sortOption(), StockSortOption::name);  // the direction keeps the option

    sort->setCurrentIndex(2);
    emit sort->activated(2);
    QVERIFY(screen->ascending());  // and the option keeps the direction
    // Sorted upwards by margin, the highest one, 50% for Drinks, has to be at the bottom.
    QCOMPARE(column(screen->table(), 0).last(), QStringLiteral("Drinks"));
}

// The page is laid out before it shows: on the turn it becomes the view its
// body already fills the viewport, the scroll bar is settled for its height and
// the table reaches across its card. Laid out only on its show, the first frame
// drew the page at the width it had without the scroll bar.
void StockSummaryPageTest::showsLaidOutAtItsWidth_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    QTest::addRow("short window") << 600 << true;
    QTest::addRow("tall window") << 2400 << false;
}

void StockSummaryPageTest::showsLaidOutAtItsWidth() {
    QFETCH(int, height);
    QFETCH(bool, scrolls);
    seed();
    m_cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), [] { return true; });
    m_screen = std::make_unique<StockSummaryScreen>(m_cubit);
    m_screen->resize(1280, height);
    m_screen->show();
    auto* stack = m_screen->findChild<QStackedWidget*>();
    QVERIFY(stack);
    bool checked = false;
    // The slot runs inside the change of view, before the event loop gets another turn, so it sees
    // the sizes the first frame would have. Checking after waitLoaded() would be too late, as a
    // later layout pass could have corrected them.
    connect(stack, &QStackedWidget::currentChanged, m_screen.get(), [&] {
        auto* content = qobject_cast<QScrollArea*>(stack->currentWidget());
        if (!content) return;
        checked = true;
        QWidget* body = content->widget();
        QCOMPARE(content->size(), stack->contentsRect().size());
        // isVisibleTo() tells whether the bar would show within the scroll area, whatever the
        // state of the widgets above it.
        QCOMPARE(content->verticalScrollBar()->isVisibleTo(content), scrolls);
        QCOMPARE(body->width(), content->viewport()->width());
        QWidget* card = body->findChild<QWidget*>(QStringLiteral("stockTableCard"));
        QVERIFY(card);
        QCOMPARE(m_screen->table()->width(), card->contentsRect().width() - 24);
    });
    m_cubit->loadData();
    waitLoaded(m_screen.get());
    // The checks live in a slot that leaves early for other views, so without this flag the test
    // would pass even if the content view never came through it.
    QVERIFY(checked);
}

// A second load that comes while the first figures are still being made and
// drawn off screen: the page shows the second's figures, never the first's.
void StockSummaryPageTest::aReloadWhileTheFiguresAreMadeShowsTheNewOnes() {
    seed();
    m_cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), [] { return true; });
    m_screen = std::make_unique<StockSummaryScreen>(m_cubit);
    m_screen->resize(1280, 900);
    m_screen->show();
    int loads = 0;
    connect(m_cubit.get(), &StockSummaryCubit::stateChanged, m_screen.get(), [&](const StockSummaryState& state) {
        // Only loaded states are counted, because the first half of the condition stops the
        // increment for the others. Just the first one goes on to start the second load.
        if (!std::holds_alternative<StockSummaryLoaded>(state) || ++loads > 1) return;
        QVERIFY(m_screen->currentView()->findChild<QWidget*>(QStringLiteral("stockSummaryLoading")));
        // The new product and the second load wait for the next turn of the event loop, so they
        // arrive after the first figures were announced but while their page is still being made.
        QTimer::singleShot(0, m_screen.get(), [&] {
            product(db(), {"T1", "Teapot", "Kitchen", 50, 30, 2});
            m_cubit->loadData();
        });
    });
    m_cubit->loadData();
    // Waits for the second loaded state by count, because waitLoaded() alone could be satisfied by
    // the first.
    QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 20000);
    waitLoaded(m_screen.get());
    QVERIFY(m_screen->rowsShown().size() > 0);
    bool kitchen = false;
    for (const StockSummaryCategoryModel& row : m_screen->rowsShown()) kitchen |= row.categoryId == "Kitchen";
    QVERIFY(kitchen);
    // Two teapots at a cost of 30 add 60 to the seeded 340, so 400.00 can come only from the
    // second load.
    QCOMPARE(m_screen->cards()->card(1)->valueText(), QString(QChar(0x20C1)) + " 400.00");
}

namespace {
// Tells each show of the figures' page.
class ContentShows final : public QObject {
public:
    explicit ContentShows(std::function<void(QWidget*)> shown) : m_shown(std::move(shown)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("stockSummaryContent"))
            m_shown(static_cast<QWidget*>(watched));
        // Returning false lets the event go on to the widget, so watching does not change what the
        // page does.
        return false;
    }

private:
    std::function<void(QWidget*)> m_shown;
};
}  // namespace

// The figures' page is shown a turn before it takes the place of the loading
// view, under it, which covers it; a failure or another load coming on that
// turn puts it away again.
void StockSummaryPageTest::showsUnderTheLoadingViewFirst_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addRow("nothing") << QString();
    QTest::addRow("a failure") << "failure";
    QTest::addRow("another load") << "load";
}

// Catches the content page on its first show and, depending on the row, disturbs it on the next
// turn. The permission check reads a local flag by reference, so the test can make a later load
// fail without touching the store.
void StockSummaryPageTest::showsUnderTheLoadingViewFirst() {
    QFETCH(QString, meanwhile);
    seed();
    bool allowed = true;
    m_cubit = std::make_shared<StockSummaryCubit>(globalStoreAccess(), [&allowed] { return allowed; });
    m_screen = std::make_unique<StockSummaryScreen>(m_cubit);
    m_screen->resize(1280, 900);
    m_screen->show();
    auto* stack = m_screen->findChild<QStackedWidget*>();
    QWidget* content = nullptr;
    int shows = 0;
    bool covered = false;
    ContentShows watch([&](QWidget* shown) {
        // Every show is counted, but only the first one is examined and disturbed; the total is
        // checked at the end.
        if (shows++) return;
        content = shown;
        QWidget* view = stack->currentWidget();
        // Of two overlapping siblings, the one later in the child list is drawn on top. The
        // loading view has to come after the content page to cover it.
        covered = view->findChild<QWidget*>(QStringLiteral("stockSummaryLoading")) &&
                  stack->children().indexOf(view) > stack->children().indexOf(shown);
        if (meanwhile.isEmpty()) return;
        // For the failure row the permission is withdrawn before the new load, which then ends in
        // the error view. The other row keeps it and simply loads again.
        allowed = meanwhile != "failure";
        QTimer::singleShot(0, m_screen.get(), [&] {
            m_cubit->loadData();
            // Checked right after the call, with no events in between: the page has to be hidden
            // by the time loadData() returns, not on a later turn.
            QVERIFY(!content->isVisible());
        });
    });
    m_cubit->loadData();
    QTRY_VERIFY_WITH_TIMEOUT(shows > 0, 20000);
    QVERIFY(covered);
    if (meanwhile == "failure") {
        QTRY_COMPARE(m_screen->currentView()->objectName(), QStringLiteral("stockSummaryError"));
        // The turn that would have shown the figures has passed by now.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        QCOMPARE(m_screen->currentView()->objectName(), QStringLiteral("stockSummaryError"));
        QVERIFY(!content->isVisible());
        return;
    }
    waitLoaded(m_screen.get());
    // Left alone, the page is shown once. With another load it is shown, put away and shown again
    // with the new figures, which makes two.
    QCOMPARE(shows, meanwhile.isEmpty() ? 1 : 2);
}

void StockSummaryPageTest::cardsAndFilterBarFollowTheWidth() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    SummaryCardsRow* cards = screen->cards();
    StockFilterBar* bar = screen->filterBar();
    struct Case {
        int width;
        bool sideBySide;
    };
    // The cards stand side by side from 901 up and are stacked at 900. The last width goes back
    // up, to prove that the change works in both directions.
    for (const Case& c : {Case{901, true}, Case{900, false}, Case{1200, true}}) {
        cards->resize(c.width, cards->height());
        QCOMPARE(cards->sideBySide(), c.sideBySide);
    }
    // Here the limit itself counts as wide: 600 keeps the filter bar on one line and 599 breaks
    // it.
    for (const Case& c : {Case{600, true}, Case{599, false}, Case{800, true}}) {
        bar->resize(c.width, bar->height());
        QCOMPARE(bar->oneLine(), c.sideBySide);
    }
    // Narrow page: the category has a line of its own above the sort choice.
    screen->resize(560, 900);
    // Resizing the whole screen reaches the bar through the layouts, which may take a few turns,
    // so these checks retry where the direct resizes above did not need to.
    QTRY_VERIFY(!bar->oneLine());
    QTRY_VERIFY(bar->categoryBox()->geometry().bottom() < bar->sortBox()->geometry().top());
    // The table scrolls sideways rather than squeezing its columns.
    QTRY_VERIFY(screen->table()->horizontalScrollBar()->maximum() > 0);
}

void StockSummaryPageTest::tappingARowOpensItsDetails() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QTableWidget* table = screen->table();
    const int drinks = rowOf(table, "Drinks");
    // A tap on the name (a cell with its own widget) reaches the table too.
    QWidget* nameCell = table->cellWidget(drinks, 0);
    // Clicks near the right edge of the cell's own widget, so the test fails if that widget keeps
    // the click from the table.
    QTest::mouseClick(nameCell, Qt::LeftButton, {}, QPoint(nameCell->width() - 5, nameCell->height() / 2));
    QTRY_VERIFY(openDialog());
    ProductDetailsDialog* dialog = openDialog();
    // The dialog is modal but must open without blocking, or the test would be held up before it
    // could get here.
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->titleText(), QStringLiteral("Product Details - Drinks"));
    QCOMPARE(column(dialog->table(), 0), (QStringList{"Cola", "Water"}));
    QCOMPARE(column(dialog->table(), 3), (QStringList{"2", "0"}));  // Water was sold and fully refunded
    // A tap opens the details and must not leave the row selected.
    QCOMPARE(table->selectionModel()->selectedIndexes().size(), 0);
    // The net total is the row's outputs.
    const QList<QLabel*> values = dialog->findChildren<QLabel*>(QStringLiteral("chipValue"));
    // The net total is the last of the chips. Cola's 2 and Water's 0 add up to the 2 in the row's
    // outputs column.
    QCOMPARE(values.last()->text(), table->item(drinks, 3)->text());
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("detailsClose")), Qt::LeftButton);
    QTRY_VERIFY(!openDialog());

    // The deleted products' dialog carries their category's name.
    const int deleted = rowOf(table, kDeleted);
    // This cell is plain text without a widget, so the click goes to the viewport, and
    // visualRect() gives its place in the viewport's coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(deleted, 2)).center());
    QTRY_VERIFY(openDialog());
    QCOMPARE(openDialog()->titleText(), QString(QStringLiteral("Product Details - ") + kDeleted));
}

void StockSummaryPageTest::rowsWithoutDetailsDoNotOpen() {
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QTableWidget* table = screen->table();
    // Bakery has stock but was never sold, so it has no details to open.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(rowOf(table, "Bakery"), 3)).center());
    // The dialog opens a little after a tap, as the retries in the test above allow for. A check
    // made at once would pass for the wrong reason, so it gets 100 ms to appear.
    QTest::qWait(100);
    QVERIFY(!openDialog());
}

// The category name in the title stays as stored in both languages; only the words around it are
// translated.
void StockSummaryPageTest::detailsDialogTextsAndTotals_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("chips");
    QTest::addRow("en") << "en"
                        << "Product Details - Drinks"
                        << QStringList{"Product", "Outputs (Sales)", "Inputs (Refunds)", "Net Sales"}
                        << QStringList{"Total Outputs", "Total Inputs", "Net Sales"};
    QTest::addRow("ar") << "ar"
                        << "تفاصيل المنتجات - Drinks"
                        << QStringList{"المنتج", "المخرجات (مبيعات)", "المدخلات (مرتجعات)", "صافي المبيعات"}
                        << QStringList{"إجمالي المخرجات", "إجمالي المدخلات", "صافي المبيعات"};
}

void StockSummaryPageTest::detailsDialogTextsAndTotals() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, chips);
    setLanguage(language);
    // The dialog is built straight from rows of name, outputs, inputs and net, so this test needs
    // no stored data. It is never shown, so its texts and width must be ready after construction.
    ProductDetailsDialog dialog(QStringLiteral("Drinks"), {{"Cola", 7, 2, 5}, {"Water", 3, 3, 0}, {"Tea", 4, 0, 4}});
    QCOMPARE(dialog.titleText(), title);
    QCOMPARE(dialog.width(), ProductDetailsDialog::kWidth);
    // The leading colons reach the helper function, which the fetched variable of the same name
    // hides in this scope.
    QCOMPARE(::headers(dialog.table()), headers);
    QStringList labels, values;
    for (auto* l : dialog.findChildren<QLabel*>(QStringLiteral("chipLabel"))) labels << l->text();
    for (auto* l : dialog.findChildren<QLabel*>(QStringLiteral("chipValue"))) values << l->text();
    QCOMPARE(labels, chips);
    // The totals are the column sums: 7 + 3 + 4 = 14 sold, 2 + 3 + 0 = 5 returned and 5 + 0 + 4 =
    // 9 net.
    QCOMPARE(values, (QStringList{"14", "5", "9"}));
    QCOMPARE(column(dialog.table(), 1), (QStringList{"7", "3", "4"}));
    QCOMPARE(column(dialog.table(), 2), (QStringList{"2", "3", "0"}));
}

// Builds the page in Arabic, checks its texts and then changes to English while it is open, so
// both the first labelling and the later one are covered.
void StockSummaryPageTest::arabicTexts() {
    setLanguage(QStringLiteral("ar"));
    seed();
    StockSummaryScreen* screen = openScreen();
    waitLoaded(screen);
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("stockSummaryTitle"))->text(), QStringLiteral("ملخص المخزون"));
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("stockSummarySubtitle"))->text(),
             QStringLiteral("عرض تفاصيل المخزون، القيم التاريخية والحالية، وهوامش الربح المتوقعة"));
    QStringList titles, tooltips;
    for (int i = 0; i < 3; ++i) {
        titles << screen->cards()->card(i)->titleText();
        tooltips << screen->cards()->card(i)->tooltipText();
    }
    QCOMPARE(titles, (QStringList{"القيمة التاريخية", "القيمة الحالية (جملة)", "الربح المتوقع"}));
    QCOMPARE(tooltips, (QStringList{"إجمالي تكلفة البضائع المضافة منذ البداية", "قيمة المخزون الحالي بسعر الجملة",
                                    "الفرق بين سعر البيع الافتراضي وسعر الجملة للمخزون الحالي"}));
    QCOMPARE(headers(screen->table()), (QStringList{"القسم", "المنتجات", "الكمية", "المخرجات", "ق. تاريخية",
                                                    "ق. حالية (جملة)", "ق. بيع (متوقع)", "هامش %"}));
    QCOMPARE(comboTexts(screen->filterBar()->sortBox()),
             (QStringList{"القيمة الإجمالية", "القيمة التاريخية", "هامش الربح %", "الكمية", "الاسم"}));
    QCOMPARE(comboTexts(screen->filterBar()->categoryBox()).first(), QStringLiteral("الكل"));
    QCOMPARE(screen->filterBar()->categoryBox()->toolTip(), QStringLiteral("تصفية حسب القسم"));
    QCOMPARE(screen->filterBar()->directionButton()->toolTip(), QStringLiteral("تنازلي"));
    // Besides checking the other tooltip, this click moves the direction away from its default, so
    // the end of the test can tell a kept choice from a reset one.
    QTest::mouseClick(screen->filterBar()->directionButton(), Qt::LeftButton);
    QCOMPARE(screen->filterBar()->directionButton()->toolTip(), QStringLiteral("تصاعدي"));
    QWidget* deletedCell = screen->table()->cellWidget(rowOf(screen->table(), kDeleted), 0);
    QCOMPARE(deletedCell->findChild<QLabel*>(QStringLiteral("deletedIcon"))->toolTip(),
             QStringLiteral("منتجات محذوفة ولكن لها سجل مبيعات"));
    QCOMPARE(deletedCell->findChild<QLabel*>(QStringLiteral("detailsIcon"))->toolTip(),
             QStringLiteral("اضغط لعرض تفاصيل المنتجات"));

    // Switching the language keeps the choices and re-labels everything.
    setLanguage(QStringLiteral("en"));
    // Retries because the page may re-label itself on a later turn; the checks after it rely on
    // that having happened.
    QTRY_COMPARE(screen->findChild<QLabel*>(QStringLiteral("stockSummaryTitle"))->text(),
                 QStringLiteral("Stock Summary"));
    QVERIFY(screen->ascending());
    QCOMPARE(screen->filterBar()->directionButton()->toolTip(), QStringLiteral("Ascending"));
}

// Declares the services before the page, so the page is destroyed first and never outlives the set
// it was built from.
void StockSummaryPageTest::pageFromServicesIsForManagersOnly() {
    seed();
    // Nobody signed in: the page gets no figures.
    AppServices services;
    std::unique_ptr<QWidget> page(makeStockSummaryPage(services));
    auto* screen = qobject_cast<StockSummaryScreen*>(page.get());
    QVERIFY(screen);
    QTRY_COMPARE_WITH_TIMEOUT(screen->currentView()->objectName(), QStringLiteral("stockSummaryError"), 20000);

    // The set's holder, made anew for each visit.
    int made = 0;
    // Replaces the factory with one that allows the read and counts its calls. The page made
    // before this line is not counted.
    services.makeStockSummary = [&made] {
        ++made;
        return std::make_shared<StockSummaryCubit>(globalStoreAccess(), [] { return true; });
    };
    // The new page is built before reset() deletes the old one, so for a moment both exist.
    page.reset(makeStockSummaryPage(services));
    screen = qobject_cast<StockSummaryScreen*>(page.get());
    QTRY_COMPARE_WITH_TIMEOUT(screen->currentView()->objectName(), QStringLiteral("stockSummaryContent"), 20000);
    page.reset(makeStockSummaryPage(services));
    // Two pages were built with this factory, so two calls prove that a visit does not reuse the
    // holder of the one before.
    QCOMPARE(made, 2);
}

// Uses its own larger catalogue instead of seed(), because the pictures should look like a real
// shop. Only the saving of the files is verified.
void StockSummaryPageTest::screenshots() {
    const QString dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    // A café's catalogue in both scripts.
    product(db(), {"C1", "Espresso beans 1kg", "Hot Coffee", 95, 62.5, 14});
    product(db(), {"C2", "Arabic coffee 500g", "Hot Coffee", 48, 30, 22});
    product(db(), {"C3", "Cardamom 250g", "Hot Coffee", 35, 21, 9});
    product(db(), {"K1", "Croissant", "Desserts", 9, 4.5, 40});
    product(db(), {"K2", "Kunafa tray", "Desserts", 65, 42, 6});
    product(db(), {"W1", "Water 330ml", "Drinks", 1.5, 1.1, 240});
    product(db(), {"W2", "Orange juice", "Drinks", 8, 5.2, 36});
    product(db(), {"M1", "Shawarma bread", "مخبوزات", 4, 2.7, 80});
    product(db(), {"M2", "Samoon", "مخبوزات", 2, 1.2, 120});
    sale(db(), "SINV-1");
    line(db(), "SINV-1", "C1", "Espresso beans 1kg", 6, 62.5, 1);
    line(db(), "SINV-1", "C2", "Arabic coffee 500g", 11, 30);
    line(db(), "SINV-1", "W1", "Water 330ml", 96, 1.1, 4);
    line(db(), "SINV-1", "K1", "Croissant", 58, 4.5, 3);
    line(db(), "SINV-1", "M1", "Shawarma bread", 40, 2.7);
    // This id and the next one have no product, so the pictures also show the deleted category
    // with its icons.
    line(db(), "SINV-1", "X1", "Date cake", 12, 11, 2);
    line(db(), "SINV-1", "X2", "Mint tea", 30, 1.8);
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        setLanguage(language);
        StockSummaryScreen* screen = openScreen();
        screen->resize(1280, 860);
        waitLoaded(screen);
        // Gives the layout and painting time to settle before the picture; the same wait follows
        // the resize and the opening of the dialog.
        QTest::qWait(300);
        QVERIFY(screen->grab().save(QDir(dir).filePath("stock_summary_" + language + ".png")));
        // The narrow picture is taken from the same live page, and the width is put back before
        // the row is clicked.
        screen->resize(720, 1100);
        QTest::qWait(300);
        QVERIFY(screen->grab().save(QDir(dir).filePath("stock_summary_narrow_" + language + ".png")));
        screen->resize(1280, 860);
        QTableWidget* table = screen->table();
        const int coffee = rowOf(table, "Hot Coffee");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(coffee, 2)).center());
        QTRY_VERIFY(openDialog());
        QTest::qWait(300);
        QVERIFY(openDialog()->grab().save(QDir(dir).filePath("product_details_" + language + ".png")));
        openDialog()->close();
        // Deletes the closed dialog now, so the next language cannot find it and it does not
        // outlast the screen that opened it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The screen goes before the cubit it shares, and openScreen() then starts the next
        // language with a new pair.
        m_screen.reset();
        m_cubit.reset();
    }
}

// Starts the tests with a QApplication, which widgets need. The class with Q_OBJECT is declared in
// a source file, so the moc output has to be included at the end; ContentShows has no Q_OBJECT and
// needs none.
QTEST_MAIN(StockSummaryPageTest)
#include "stock_summary_page_test.moc"
