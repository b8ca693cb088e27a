// The day history and the sessions page, driven with the mouse and keys:
// the list and its filters, a day's header and operation log, its report
// tab, printing and deletion.
#include "core/locale/localization.h"
#include "core/state/worker_pools.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/ui/components/category_tabs.h"
#include "core/ui/components/date_range_picker.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/components/settings_ui.h"
#include "features/sessions/ui/daily_report_datasheet_screen.h"
#include "features/sessions/ui/session_history_lists.h"
#include "features/sessions/ui/session_history_screen.h"
#include "features/sessions/ui/sessions_dashboard_screen.h"
#include "support/image_difference.h"
#include "support/shown_toasts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

Session dayOf(const QString& id, int day, const QString& opener, std::optional<QDateTime> closed,
              const QString& closer = {}) {
    Session s;
    s.id = id;
    s.openTime = at(day, 8);
    s.closeTime = closed;
    s.isOpen = !closed;
    s.userId = opener.toLower();
    s.userName = opener;
    if (closed) {
        s.closedByUserName = closer.isEmpty() ? opener : closer;
        s.closedByUserId = s.closedByUserName.toLower();
    }
    return s;
}

ActivityLog entry(ActivityType type, int hour, const QString& description, const QString& user) {
    ActivityLog e;
    e.id = description;
    e.type = type;
    e.timestamp = at(4, hour);
    e.description = description;
    e.userName = user;
    return e;
}

// A store in memory: the open day of Huda (a manager) and three closed days.
struct FakeStore {
    std::optional<Session> current = dayOf(QStringLiteral("1773216000000"), 10, QStringLiteral("Huda"), std::nullopt);
    QList<Session> closed{
        dayOf(QStringLiteral("1772784000000"), 5, QStringLiteral("Sara"), at(5, 16, 45)),
        dayOf(QStringLiteral("1772956800000"), 7, QStringLiteral("Omar"), at(7, 10, 5)),
        dayOf(QStringLiteral("1772611200000"), 3, QStringLiteral("Huda"), at(3, 9), QStringLiteral("Sara")),
    };
    DayHistory::Viewer viewer{UserType::manager, QStringLiteral("huda"), QStringLiteral("Huda")};
    QStringList deleted;
    bool failDelete = false;
    bool failReport = false;

    SessionHistoryScreen::Dependencies deps() {
        SessionHistoryScreen::Dependencies d;
        d.history.currentDay = [this] { return current; };
        d.history.closedDays = [this]() -> Result<QList<Session>> { return closed; };
        d.history.activities = [](const QString&) {
            return QList<ActivityLog>{
                entry(ActivityType::sale, 11, QStringLiteral("Sale #1 paid in cash"), QStringLiteral("Sara")),
                entry(ActivityType::refund, 12, QStringLiteral("Refund of sale #1"), QStringLiteral("Omar")),
                entry(ActivityType::sessionOpen, 13, QStringLiteral("Day opened"), QStringLiteral("Sara")),
                entry(ActivityType::sale, 10, QStringLiteral("Sale #2 by CARD"), QStringLiteral("Omar")),
            };
        };
        d.history.report = [this](const QString& id) -> Result<std::optional<DailyReport>> {
            if (failReport) return fail(Failure(QStringLiteral("disk I/O error")));
            if (id == QStringLiteral("1772956800000")) return std::optional<DailyReport>{};  // no sales that day
            DailyReport r;
            r.date = at(5, 8);
            r.grossSales = 1234.56;
            r.totalRefunds = 34.50;
            r.netSales = 1200.06;
            Sale sale;
            sale.id = QStringLiteral("S1");
            sale.date = at(5, 9);
            sale.total = 1234.56;
            r.transactions = {sale, sale};
            return std::optional<DailyReport>(r);
        };
        d.history.deleteDay = [this](const Session& day, Permissions::Role role) -> Result<void> {
            if (failDelete) return fail(Failure(QStringLiteral("database is locked")));
            if (!Permissions::canDeleteDay(role)) return fail(Failure(QStringLiteral("refused")));
            deleted << day.id;
            closed.removeIf([&](const Session& s) { return s.id == day.id; });
            return {};
        };
        d.history.viewer = [this] { return viewer; };
        d.history.now = [] { return at(10, 12); };
        d.financial.paymentBreakdown = [](const QString&) {
            return PaymentBreakdown{{QStringLiteral("cash"), {{"total", 1200.0}, {"count", 2}, {"discounts", 0.0}}}};
        };
        d.preview.loadStore = []() -> Result<StoreInfo> { return StoreInfo{}; };
        d.today = [] { return QDate(2026, 3, 10); };
        return d;
    }
};

// The store's days held back until released. A failed check leaves the read
// waiting, and the screen waits for its reads as it goes: a test lets them
// go before its screen is gone.
struct HeldDays {
    FakeStore store;
    QSemaphore read;
    bool released = false;
    SessionHistoryScreen::Dependencies deps() {
        SessionHistoryScreen::Dependencies d = store.deps();
        d.history.closedDays = [this]() -> Result<QList<Session>> {
            read.acquire();
            return store.closed;
        };
        return d;
    }
    void release() {
        if (released) return;
        released = true;
        read.release();
    }
};

// Counts one kind of event reaching a widget while it lives.
class EventCounter final : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type, int* count) : QObject(watched), m_type(type), m_count(count) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type) ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

QStringList listedIds(const SessionHistoryScreen& screen) {
    QStringList ids;
    const QAbstractItemModel* model = screen.dayList()->model();
    for (int row = 0; row < model->rowCount(); ++row) ids << model->index(row, 0).data(DayListModel::kDayId).toString();
    return ids;
}

QStringList loggedDescriptions(const SessionHistoryScreen& screen) {
    QStringList out;
    const QAbstractItemModel* model = screen.logList()->model();
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, 0).data().toString();
    return out;
}

void clickRow(QListView* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QVERIFY(cell.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickChip(SessionHistoryScreen& screen, const QString& label) {
    CategoryChip* chip = screen.userChips()->chip(label);
    QVERIFY2(chip, qPrintable(label));
    screen.userChips()->ensureWidgetVisible(chip);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
}

// Read, and on screen: the day's pane comes a few turns after the list.
bool settled(const SessionHistoryScreen& screen) {
    const auto& s = screen.cubit().state();
    return !s.isLoading && !s.isLoadingActivities && s.report != SessionHistoryState::Report::loading &&
           (!s.selectedSession || screen.rightPage() == QLatin1String("detail"));
}

// Shows `shown` (the screen or its window) at a desktop size and waits for the first load.
void showLoaded(QWidget& shown, SessionHistoryScreen& screen) {
    shown.resize(1280, 800);
    screen.resize(1280, 800);
    shown.show();
    QTRY_VERIFY(settled(screen));
}

// Taps the day on `row` and waits for its log and report.
void tapDay(const SessionHistoryScreen& screen, int row) {
    clickRow(screen.dayList(), row);
    QTRY_VERIFY(settled(screen));
}

void tapReportTab(const SessionHistoryScreen& screen) {
    QTest::mouseClick(screen.tabs(), Qt::LeftButton, {}, screen.tabs()->tabRect(1).center());
}

// The region a widget was asked to paint since it was watched.
class PaintedRegion final : public QObject {
public:
    explicit PaintedRegion(QWidget* watched) { watched->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// One day's card as the list draws it, `width` wide, over `ground`; the
// delegate is told the ground when `toldGround`.
QImage cardImage(const Session& day, int width, Qt::LayoutDirection direction, double selectedness = 0,
                 const QColor& ground = Qt::white, bool toldGround = false) {
    DayListModel model;
    model.setDays({day});
    model.setSelectedness(day.id, selectedness);
    DayItemDelegate delegate;
    if (toldGround) delegate.setGround(ground);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, DayItemDelegate::kHeight);
    option.direction = direction;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0));
    return image;
}

// One day's card painted on a widget, as the list paints it: a shadow drawn
// on a widget keeps clear of the widget's edges.
class CardCanvas final : public QWidget {
public:
    CardCanvas(const Session& day, Qt::LayoutDirection direction, double selectedness) : m_direction(direction) {
        m_model.setDays({day});
        m_model.setSelectedness(day.id, selectedness);
        resize(400, 220);
    }
    static void paintCard(QPainter& painter, const DayListModel& model, Qt::LayoutDirection direction) {
        painter.fillRect(QRect(0, 0, 400, 220), Qt::white);
        DayItemDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 40, 352, DayItemDelegate::kHeight);
        option.direction = direction;
        delegate.paint(&painter, option, model.index(0));
    }
    // The same card painted on a picture: drawn in place, every time.
    QImage inPlace() const {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintCard(painter, m_model, m_direction);
        return image;
    }
    QImage onWidget() { return grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCard(painter, m_model, m_direction);
    }

private:
    DayListModel m_model;
    Qt::LayoutDirection m_direction;
};

}  // namespace

class SessionHistoryScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Localization::instance().setLanguageCode(QStringLiteral("en")); }
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void theOpenDayLeadsTheListAndIsShownFirst();
    void tappingADayShowsItsHeaderAndKeepsTheChosenTab();
    void aChosenDaysHeaderFollowsItsCardAndLeadsItsLog();
    void aCashierSeesOnlyTheirDaysAndNoFilters();
    void chipsAndTheDateRangeFilterTheListAndTheSelection();
    void theLogSearchesAnyCaseAndFiltersByKind();
    void theReportTabForAClosedDayAnEmptyDayAndAFailure();
    void anOpenDayIsNotAddedUpForAReportItCannotShow();
    void printingAndTheTransactionsTable();
    void deletionRefusesConfirmsAndReports();
    void theSessionsPageFramesTheHistory();
    void arabicMirrorsTheScreen();
    void aDayChosenWhileThePageIsStillMadeShowsItsOwnLog();
    void anotherDaysLogLoadsUnderASpinnerWithNoRowOfTheDayLeft();
    void theLogsScrollBarStaysThroughAReloadAndHidesWhenTheDayFits();
    void aLogRowIsMeasuredAgainWhenTheWidthChanges();
    void theLogSearchHasItsClearButtonFromTheStart();
    void theSessionsCardFollowsThePageSize();
    void theSessionsCardIsAsDrawnInPlaceUnderTheClipOfAFewRows();
    void thePageGoesUpBeforeItsListIsMade();
    void daysReadLateFillTheListATurnAfterTheChips_data();
    void daysReadLateFillTheListATurnAfterTheChips();
    void aDayCardDrawnAgainAfterAChangeMatchesAFreshOne_data();
    void aDayCardDrawnAgainAfterAChangeMatchesAFreshOne();
    void aNoticeMeasuresItsWrappedLinesAgainWhenTheyChange();
    void theSelectedCardAtRestIsKeptApartFromTheRestingOne();
    void aTurningCardsShadowIsLaidDownAsDrawnInPlace();
    void aCardOverAKnownGroundIsLaidDownWholeAsDrawnInPlace();
    void choosingADayRepaintsOnlyTheCardsThatTurn();
    void aLongLogIsMeasuredApartAsInPlace();
};

void SessionHistoryScreenTest::theOpenDayLeadsTheListAndIsShownFirst() {
    FakeStore store;
    store.closed.append(dayOf(QStringLiteral("1772697600000"), 4, QStringLiteral("Sara"), std::nullopt));
    store.closed.last().isOpen = false;  // closed, but its close time was never written
    SessionHistoryScreen screen(store.deps(), false);
    showLoaded(screen, screen);
    QCOMPARE(screen.leftPage(), QStringLiteral("list"));
    // Open day, then the day without a close time (counted as closed now), then newest close first.
    QCOMPARE(listedIds(screen),
             (QStringList{"1773216000000", "1772697600000", "1772956800000", "1772784000000", "1772611200000"}));
    QCOMPARE(screen.dayCountBadge()->text(), QStringLiteral("5"));
    QCOMPARE(screen.appBarSubtitle()->text(), QStringLiteral("5 days"));
    QCOMPARE(screen.rightPage(), QStringLiteral("detail"));
    QCOMPARE(screen.detailTitle()->text(), QStringLiteral("Day #177321600000"));
    // The open day: no print action, no close time or duration, and no report yet.
    QVERIFY(!screen.printAction());
    QVERIFY(screen.deleteAction());
    QCOMPARE(screen.headerValues().size(), 1);
    QVERIFY(screen.headerValues().first().startsWith(QStringLiteral("Open Time: 10/03/2026 08:00")));
    tapReportTab(screen);
    QCOMPARE(screen.reportPage(), QStringLiteral("closedOnly"));
}

void SessionHistoryScreenTest::tappingADayShowsItsHeaderAndKeepsTheChosenTab() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    tapReportTab(screen);
    tapDay(screen, 1);
    QCOMPARE(screen.cubit().state().selectedSession->id, QStringLiteral("1772956800000"));
    QCOMPARE(screen.detailTitle()->text(), QStringLiteral("Day #177295680000"));
    QVERIFY(screen.printAction());
    QCOMPARE(screen.headerValues(),
             (QStringList{"Open Time: 07/03/2026 08:00 AM", "Close Time: 07/03/2026 10:05 AM", "Duration: 2h 5m"}));
    QCOMPARE(screen.tabs()->currentIndex(), 1);
    // The header is put up whole: the chosen day's title and actions are on
    // screen, and the replaced day's are gone.
    QTRY_COMPARE(screen.detailHeader()->findChildren<QLabel*>(QStringLiteral("historyDetailTitle")).size(), 1);
    QTRY_VERIFY(screen.detailTitle()->isVisible());
    QVERIFY(screen.printAction()->isVisible());
    QVERIFY(screen.deleteAction()->isVisible());
    // The keyboard reaches the list too.
    screen.dayList()->setFocus();
    screen.dayList()->setCurrentIndex(screen.dayList()->model()->index(2, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(screen.cubit().state().selectedSession->id, QStringLiteral("1772784000000"));
    QTRY_VERIFY(settled(screen));
    QCOMPARE(screen.headerValues().last(), QStringLiteral("Duration: 8h 45m"));
    // Back on the open day, nothing of the closed day's header is left: no
    // print action, no close time or length, and its own status.
    tapDay(screen, 0);
    QCOMPARE(screen.detailTitle()->text(), QStringLiteral("Day #177321600000"));
    QVERIFY(!screen.printAction());
    QCOMPARE(screen.headerValues().size(), 1);
    QWidget* status = screen.detailHeader()->findChild<QWidget*>(QStringLiteral("historyDetailStatus"));
    QVERIFY(status);
    QCOMPARE(status->accessibleName(), QStringLiteral("Open"));
    QStringList shownTexts;
    for (const QLabel* text : screen.detailHeader()->findChildren<QLabel*>())
        if (text->isVisible()) shownTexts << text->text();
    QVERIFY(shownTexts.contains(QStringLiteral("Open Time")));
    QVERIFY(!shownTexts.contains(QStringLiteral("Close Time")));
    QVERIFY(!shownTexts.contains(QStringLiteral("Duration")));
    QVERIFY(screen.deleteAction()->isVisible());
}

// The tap turns the chosen card and leaves the header to a turn of its own,
// yet no log is ever shown under another day's header, whichever of the two
// comes first.
void SessionHistoryScreenTest::aChosenDaysHeaderFollowsItsCardAndLeadsItsLog() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    QCOMPARE(screen.detailTitle()->text(), QStringLiteral("Day #177321600000"));
    QStringList titlesAtLogs;
    connect(screen.logList()->model(), &QAbstractItemModel::modelReset, &screen, [&] {
        if (screen.logList()->model()->rowCount() > 0) titlesAtLogs << screen.detailTitle()->text();
    });
    for (const auto& [row, title] :
         {std::pair{1, QStringLiteral("Day #177295680000")}, std::pair{0, QStringLiteral("Day #177321600000")},
          std::pair{2, QStringLiteral("Day #177278400000")}}) {
        titlesAtLogs.clear();
        const QString before = screen.detailTitle()->text();
        clickRow(screen.dayList(), row);
        QCOMPARE(screen.cubit().state().selectedSession->id.left(12), title.mid(5));
        QCOMPARE(screen.detailTitle()->text(), before);
        QTRY_VERIFY(settled(screen));
        QCOMPARE(screen.detailTitle()->text(), title);
        QCOMPARE(titlesAtLogs, QStringList{title});
    }
}

void SessionHistoryScreenTest::aCashierSeesOnlyTheirDaysAndNoFilters() {
    FakeStore store;
    // Omar the cashier, and a namesake who shares his display name on another account.
    store.viewer = {UserType::cashier, QStringLiteral("omar"), QStringLiteral("Omar")};
    Session namesake = dayOf(QStringLiteral("1772870400000"), 6, QStringLiteral("Omar"), at(6, 18));
    namesake.userId = QStringLiteral("omar.b");
    namesake.closedByUserId = QStringLiteral("omar.b");
    store.closed.append(namesake);
    store.current.reset();
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    QVERIFY(!screen.userChips()->isVisible());
    QVERIFY(!screen.dateButton()->isVisible());
    QCOMPARE(listedIds(screen), QStringList{QStringLiteral("1772956800000")});
}

void SessionHistoryScreenTest::chipsAndTheDateRangeFilterTheListAndTheSelection() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    QStringList labels;
    for (CategoryChip* chip : screen.userChips()->chips()) labels << chip->name();
    // Openers only: Sara closed Huda's day but has her own chip for her own day.
    QCOMPARE(labels, (QStringList{"All Users", "My Sessions", "Huda", "Omar", "Sara"}));

    // Sara's chip keeps the days she opened or closed; the open day goes and so does the selection.
    clickChip(screen, QStringLiteral("Sara"));
    QTRY_VERIFY(settled(screen));
    QCOMPARE(listedIds(screen), (QStringList{"1772784000000", "1772611200000"}));
    QCOMPARE(screen.rightPage(), QStringLiteral("placeholder"));
    tapDay(screen, 1);
    screen.logSearch()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("sale"));
    // A filter that keeps the selected day keeps its log as filtered.
    clickChip(screen, QStringLiteral("My Sessions"));
    QTRY_VERIFY(settled(screen));
    QCOMPARE(listedIds(screen), (QStringList{"1773216000000", "1772611200000"}));
    QCOMPARE(screen.cubit().state().selectedSession->id, QStringLiteral("1772611200000"));
    QCOMPARE(screen.logSearch()->text(), QStringLiteral("sale"));
    QCOMPARE(loggedDescriptions(screen).size(), 3);

    clickChip(screen, QStringLiteral("All Users"));
    DateRangeScript picker;
    picker.answerNext(DateRange{QDate(2026, 3, 5), QDate(2026, 3, 7)});
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    QTRY_VERIFY(settled(screen));
    QCOMPARE(listedIds(screen), (QStringList{"1772956800000", "1772784000000"}));
    QCOMPARE(picker.asked().first().firstDate, QDate(2020, 1, 1));
    QCOMPARE(picker.asked().first().lastDate, QDate(2026, 3, 10));
    QVERIFY(!picker.asked().first().initial);
    // Dismissed while a range is set: the range goes, offered again as the initial one.
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    QTRY_VERIFY(settled(screen));
    QCOMPARE(picker.asked().at(1).initial, (DateRange{QDate(2026, 3, 5), QDate(2026, 3, 7)}));
    QCOMPARE(listedIds(screen).size(), 4);
    QVERIFY(!screen.cubit().state().dateRange);
}

void SessionHistoryScreenTest::theLogSearchesAnyCaseAndFiltersByKind() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    QCOMPARE(screen.logPage(), QStringLiteral("list"));
    // The opening entry first, then the rest oldest first.
    QCOMPARE(loggedDescriptions(screen),
             (QStringList{"Day opened", "Sale #2 by CARD", "Sale #1 paid in cash", "Refund of sale #1"}));
    QTest::mouseClick(screen.logSearch(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("card"));
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Sale #2 by CARD")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("omar"));
    QCOMPARE(loggedDescriptions(screen), (QStringList{"Sale #2 by CARD", "Refund of sale #1"}));

    // The kind list: all operations, then the kinds in order.
    QCOMPARE(screen.logKind()->count(), 21);
    QCOMPARE(screen.logKind()->itemText(0), QStringLiteral("All Operations"));
    QCOMPARE(screen.logKind()->itemText(2), QStringLiteral("Refund"));
    screen.logKind()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Refund of sale #1")});
    // A search only sales match, under "Refund": nothing, and says so.
    screen.logSearch()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CASH"));
    QCOMPARE(screen.logPage(), QStringLiteral("empty"));
    screen.logKind()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Sale #1 paid in cash")});
}

void SessionHistoryScreenTest::theReportTabForAClosedDayAnEmptyDayAndAFailure() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    tapReportTab(screen);
    tapDay(screen, 2);
    QCOMPARE(screen.reportPage(), QStringLiteral("report"));
    // The report's net sales, 1,200.06, read 1200; 34.5 rounds up to 35.
    QCOMPARE(screen.reportFigures(), (QStringList{"Net Sales: ⃁ 1200", "Transactions: 2", "Refunds: ⃁ 35"}));
    QVERIFY(screen.reportPane()->findChild<ShiftFinancialCard*>());
    auto* preview = screen.reportPane()->findChild<DailyReportPreviewScreen*>();
    QVERIFY(preview);
    QVERIFY(preview->embedded());
    QVERIFY(!preview->logoutOnClose());
    QCOMPARE(preview->session()->id, QStringLiteral("1772784000000"));

    tapDay(screen, 1);
    QCOMPARE(screen.reportPage(), QStringLiteral("empty"));

    store.failReport = true;
    tapDay(screen, 3);
    QCOMPARE(screen.reportPage(), QStringLiteral("failed"));
    bool shown = false;
    for (QLabel* label : screen.findChildren<QLabel*>())
        shown |= label->isVisible() && label->text() == QStringLiteral("disk I/O error");
    QVERIFY(shown);
}

void SessionHistoryScreenTest::anOpenDayIsNotAddedUpForAReportItCannotShow() {
    FakeStore store;
    std::atomic<int> openDayReads = 0;
    std::atomic<int> reads = 0;
    SessionHistoryScreen::Dependencies deps = store.deps();
    deps.history.report = [&, report = deps.history.report](const QString& id) {
        ++reads;
        if (id == store.current->id) ++openDayReads;
        return report(id);
    };
    SessionHistoryScreen screen(std::move(deps), true);
    showLoaded(screen, screen);
    QCOMPARE(screen.cubit().state().selectedSession->id, store.current->id);
    QCOMPARE(screen.logPage(), QStringLiteral("list"));
    tapReportTab(screen);
    QCOMPARE(screen.reportPage(), QStringLiteral("closedOnly"));
    // A closed day's report is read and shown, and going back to the open day reads nothing.
    tapDay(screen, 2);
    QCOMPARE(screen.reportPage(), QStringLiteral("report"));
    tapDay(screen, 0);
    QCOMPARE(screen.reportPage(), QStringLiteral("closedOnly"));
    QCOMPARE(screen.logPage(), QStringLiteral("list"));
    QCOMPARE(openDayReads.load(), 0);
    QCOMPARE(reads.load(), 1);
}

void SessionHistoryScreenTest::printingAndTheTransactionsTable() {
    FakeStore store;
    QWidget window;
    auto* screen = new SessionHistoryScreen(store.deps(), true, &window);
    showLoaded(window, *screen);
    // A day without sales has nothing to print.
    tapDay(*screen, 1);
    QTest::mouseClick(screen->printAction(), Qt::LeftButton);
    QTRY_VERIFY(shownToasts(&window).contains(QStringLiteral("info: No report for this day")));
    QVERIFY(!QApplication::activeModalWidget());

    tapDay(*screen, 2);
    QTest::mouseClick(screen->printAction(), Qt::LeftButton);
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
    QCOMPARE(dialog->objectName(), QStringLiteral("historyPrintDialog"));
    QCOMPARE(dialog->width(), 900);
    QCOMPARE(dialog->height(), 720);
    auto* preview = dialog->findChild<DailyReportPreviewScreen*>();
    QVERIFY(preview && preview->embedded() && !preview->logoutOnClose());
    auto* close = dialog->findChild<QAbstractButton*>(QStringLiteral("historyPrintClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    store.failReport = true;
    QTest::mouseClick(screen->printAction(), Qt::LeftButton);
    QTRY_VERIFY(shownToasts(&window).contains(QStringLiteral("error: Failed to load report: disk I/O error")));
    store.failReport = false;

    tapReportTab(*screen);
    QTRY_VERIFY(screen->reportTableAction() && screen->reportTableAction()->isVisible());
    QTest::mouseClick(screen->reportTableAction(), Qt::LeftButton);
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
    QCOMPARE(dialog->size(), QSize(1088, 680));
    auto* sheet = dialog->findChild<DailyReportDatasheetScreen*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->report().totalTransactions(), 2);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void SessionHistoryScreenTest::deletionRefusesConfirmsAndReports() {
    FakeStore store;
    QWidget window;
    auto* screen = new SessionHistoryScreen(store.deps(), true, &window);
    showLoaded(window, *screen);
    PromptScript prompts;

    // The open day: refused before anyone is asked.
    QTest::mouseClick(screen->deleteAction(), Qt::LeftButton);
    QTRY_VERIFY(
        shownToasts(&window).contains(QStringLiteral("warning: Cannot delete the current day while it is open.")));
    QVERIFY(prompts.asked().isEmpty());

    // Cancelled: nothing deleted, the selection stays.
    tapDay(*screen, 2);
    prompts.answerNext(false);
    QTest::mouseClick(screen->deleteAction(), Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("Confirm Delete Day"));
    QVERIFY(prompts.asked().first().message.startsWith(QStringLiteral("Are you sure you want to delete this day?")));
    QVERIFY(store.deleted.isEmpty());
    QCOMPARE(screen->cubit().state().selectedSession->id, QStringLiteral("1772784000000"));

    // A failure says so and leaves the day listed.
    store.failDelete = true;
    prompts.answerNext(true);
    QTest::mouseClick(screen->deleteAction(), Qt::LeftButton);
    QTRY_VERIFY(shownToasts(&window).contains(QStringLiteral("error: Failed to delete day: database is locked")));
    QCOMPARE(listedIds(*screen).size(), 4);

    // Confirmed: gone from the list, nothing selected.
    store.failDelete = false;
    prompts.answerNext(true);
    QTest::mouseClick(screen->deleteAction(), Qt::LeftButton);
    QTRY_VERIFY(shownToasts(&window).contains(QStringLiteral("success: Day deleted successfully.")));
    QCOMPARE(store.deleted, QStringList{QStringLiteral("1772784000000")});
    QTRY_VERIFY(settled(*screen));
    QVERIFY(!listedIds(*screen).contains(QStringLiteral("1772784000000")));
    QCOMPARE(screen->rightPage(), QStringLiteral("placeholder"));

    // A cashier who reaches the action: refused, nobody asked.
    store.viewer = {UserType::cashier, QStringLiteral("omar"), QStringLiteral("Omar")};
    screen->cubit().loadSessions();
    QTRY_VERIFY(settled(*screen));
    QTRY_COMPARE(screen->rightPage(), QStringLiteral("detail"));
    const qsizetype asked = prompts.asked().size();
    QTest::mouseClick(screen->deleteAction(), Qt::LeftButton);
    QTRY_VERIFY(shownToasts(&window).contains(QStringLiteral("error: Only the manager can delete days.")));
    QCOMPARE(prompts.asked().size(), asked);
    QCOMPARE(store.deleted.size(), 1);
}

void SessionHistoryScreenTest::theSessionsPageFramesTheHistory() {
    FakeStore store;
    SessionsDashboardScreen page(store.deps());
    page.resize(1023, 760);
    page.show();
    QTRY_VERIFY(settled(*page.history()));
    QCOMPARE(page.layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    page.resize(1024, 760);
    QTRY_COMPARE(page.layout()->contentsMargins(), QMargins(32, 32, 32, 32));
    QCOMPARE(page.header()->titleLabel()->text(), QStringLiteral("Sessions Log"));
    QCOMPARE(page.header()->subtitleLabel()->text(),
             QStringLiteral("View and manage system sessions and daily reports"));
    // Embedded: no bar of its own, no back arrow, no second title.
    QVERIFY(page.history()->embedded());
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("historyAppBar")));
    QVERIFY(!page.findChild<QAbstractButton*>(QStringLiteral("historyBack")));
}

void SessionHistoryScreenTest::arabicMirrorsTheScreen() {
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), false);
    showLoaded(screen, screen);
    QCOMPARE(screen.layoutDirection(), Qt::RightToLeft);
    // The list pane sits at the right edge.
    QVERIFY(screen.dayList()->mapTo(&screen, QPoint(0, 0)).x() > 800);
    QCOMPARE(screen.appBarSubtitle()->text(), QStringLiteral("4 يوم"));
    QCOMPARE(screen.detailTitle()->text(), QStringLiteral("يوم #177321600000"));
    QCOMPARE(screen.tabs()->tabText(0), QStringLiteral("سجل العمليات"));
    QCOMPARE(screen.logKind()->itemText(1), QStringLiteral("بيع"));
    tapDay(screen, 1);
    QCOMPARE(screen.headerValues().last(), QStringLiteral("المدة: 2س 5د"));
}

// A row's height follows the log's width: narrowed, a long entry wraps onto
// a second line and the rows after it move down instead of being drawn over
// it; widened again, it is one line as before.
void SessionHistoryScreenTest::aLogRowIsMeasuredAgainWhenTheWidthChanges() {
    FakeStore store;
    SessionHistoryScreen::Dependencies deps = store.deps();
    deps.history.activities = [](const QString&) {
        return QList<ActivityLog>{
            entry(ActivityType::sale, 9, QStringLiteral("Sale #3 paid by card, change given back in coins and notes"),
                  QStringLiteral("Sara")),
            entry(ActivityType::sale, 10, QStringLiteral("Sale #4"), QStringLiteral("Omar")),
        };
    };
    SessionHistoryScreen screen(std::move(deps), true);
    showLoaded(screen, screen);
    const QListView* log = screen.logList();
    auto row = [log](int at) { return log->visualRect(log->model()->index(at, 0)); };
    QTRY_VERIFY(row(1).isValid());
    const int oneLine = row(1).height();
    QCOMPARE(row(0).height(), oneLine);

    screen.resize(800, 800);
    QTRY_VERIFY(row(0).height() > oneLine);
    QTRY_COMPARE(row(1).top(), row(0).bottom() + 1);
    QCOMPARE(row(1).height(), oneLine);

    screen.resize(1280, 800);
    QTRY_COMPARE(row(0).height(), oneLine);
    QTRY_COMPARE(row(1).top(), row(0).bottom() + 1);
}

// Under the application's own style sheet the search field clears at once
// and with the style's own cross, as it did when the icon came through the
// style's lookup.
void SessionHistoryScreenTest::theLogSearchHasItsClearButtonFromTheStart() {
    qApp->setStyleSheet(AppTheme::themeForLocale(QStringLiteral("en")).styleSheet);
    const auto plainSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    QLineEdit* search = screen.logSearch();
    QVERIFY(search->isClearButtonEnabled());
    auto* clear = search->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    QVERIFY(clear);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage standard = fusion->standardPixmap(QStyle::SP_LineEditClearButton).toImage();
    QVERIFY(!standard.isNull());
    QCOMPARE(clear->icon().pixmap(standard.size()).toImage().convertToFormat(standard.format()), standard);

    showLoaded(screen, screen);
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("card"));
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Sale #2 by CARD")});
    QToolButton* button = nullptr;
    for (auto* shown : search->findChildren<QToolButton*>())
        if (shown->defaultAction() == clear) button = shown;
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(search->text(), QString());
    QCOMPARE(loggedDescriptions(screen).size(), 4);
}

// The card's shadow and border are laid down as drawn in place, and after
// the page is resized they are where a page made at the new size draws them.
void SessionHistoryScreenTest::theSessionsCardFollowsThePageSize() {
    FakeStore store;
    // The card's edges: outside the history inside it.
    auto covered = [](QImage drawn, const QMargins& inside) {
        drawn = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter cover(&drawn);
        cover.fillRect(QRect(QPoint(0, 0), drawn.size()).marginsRemoved(inside), Qt::black);
        return drawn;
    };
    auto rim = [&](QWidget& page) {
        auto* card = page.findChild<QWidget*>(QStringLiteral("sessionsCard"));
        return covered(card->grab().toImage(), card->layout()->contentsMargins());
    };
    auto inPlace = [&](QWidget& page) {
        auto* card = page.findChild<QWidget*>(QStringLiteral("sessionsCard"));
        QImage drawn(card->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&drawn);
        SessionsDashboardScreen::paintCard(painter, card->rect(), QColor::fromRgba(Palette::kPageGround));
        painter.end();
        return covered(drawn, card->layout()->contentsMargins());
    };
    auto cardOf = [](QWidget& page) { return page.findChild<QWidget*>(QStringLiteral("sessionsCard")); };
    SessionsDashboardScreen fresh(store.deps());
    fresh.resize(1100, 700);
    fresh.show();
    QTRY_VERIFY(settled(*fresh.history()));
    SessionsDashboardScreen resized(store.deps());
    resized.resize(1280, 800);
    resized.show();
    QTRY_VERIFY(settled(*resized.history()));
    const QImage before = rim(resized);
    QCOMPARE(before, inPlace(resized));
    resized.resize(1100, 700);
    QTRY_COMPARE(cardOf(resized)->size(), cardOf(fresh)->size());
    const QImage after = rim(resized);
    QVERIFY(after.size() != before.size());
    QCOMPARE(after, rim(fresh));
    QCOMPARE(after, inPlace(fresh));
}

// The card behind the lists is repainted under the clip of the few rows that
// changed: laid down whole or so, sides and middle, it is the card drawn in place.
void SessionHistoryScreenTest::theSessionsCardIsAsDrawnInPlaceUnderTheClipOfAFewRows() {
    FakeStore store;
    SessionsDashboardScreen page(store.deps());
    page.resize(1280, 800);
    page.show();
    QTRY_VERIFY(settled(*page.history()));
    auto* card = page.findChild<QWidget*>(QStringLiteral("sessionsCard"));
    QImage inPlace(card->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&inPlace);
    SessionsDashboardScreen::paintCard(painter, card->rect(), QColor::fromRgba(Palette::kPageGround));
    painter.end();
    // Two rows apart from the card's top to its bottom edge, in from its side.
    const QRegion rows = QRegion(2, 60, 320, DayItemDelegate::kHeight) +
                         QRegion(2, card->height() - DayItemDelegate::kHeight, 320, DayItemDelegate::kHeight);
    for (const QRegion& clip : {QRegion(card->rect()), rows}) {
        QImage laid(card->size(), QImage::Format_ARGB32_Premultiplied);
        laid.fill(Qt::transparent);
        // The region's top left corner goes where it is told.
        card->render(&laid, clip.boundingRect().topLeft(), clip, QWidget::DrawWindowBackground);
        QImage expected(card->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter clipped(&expected);
        clipped.setClipRegion(clip);
        clipped.drawImage(0, 0, inPlace);
        clipped.end();
        QCOMPARE(laid, expected);
    }
}

// The first frame shows the page's frame alone: the list and the day's pane
// come on turns of their own after it, not in the posted calls delivered
// with that frame's repaint.
void SessionHistoryScreenTest::thePageGoesUpBeforeItsListIsMade() {
    HeldDays held;
    SessionHistoryScreen screen(held.deps(), true);
    const auto letGo = qScopeGuard([&] { held.release(); });
    screen.resize(1280, 800);
    screen.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!screen.findChild<QListView*>(QStringLiteral("historyDayList")));
    QCOMPARE(screen.leftPage(), QStringLiteral("loading"));

    held.release();
    QTRY_VERIFY(settled(screen));
    QCOMPARE(screen.dayList()->model()->rowCount(), 4);
    QCOMPARE(screen.rightPage(), QStringLiteral("detail"));
}

// Days that land once the list is made, whether in the turn it is made in or
// after every step of the page has run, have the user chips made on a turn
// of their own, the list filled on a later one: made, filled with a year of
// days, laid out and drawn in one turn, the window stalled.
void SessionHistoryScreenTest::daysReadLateFillTheListATurnAfterTheChips_data() {
    QTest::addColumn<QString>("releasedOnceMade");
    QTest::newRow("as the list is made") << QStringLiteral("historyDayList");
    QTest::newRow("after the day's pane is made") << QStringLiteral("historyLogList");
}

void SessionHistoryScreenTest::daysReadLateFillTheListATurnAfterTheChips() {
    QFETCH(QString, releasedOnceMade);
    HeldDays held;
    SessionHistoryScreen screen(held.deps(), true);
    const auto letGo = qScopeGuard([&] { held.release(); });
    screen.resize(1280, 800);
    screen.show();
    // A turn at a time, so nothing made after the awaited part has run yet.
    const QDeadlineTimer deadline(5000);
    while (!screen.findChild<QListView*>(releasedOnceMade) && !deadline.hasExpired()) QCoreApplication::processEvents();
    QListView* list = screen.findChild<QListView*>(QStringLiteral("historyDayList"));
    QVERIFY(list);
    QVERIFY(screen.findChild<QListView*>(releasedOnceMade));
    held.release();
    readPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!screen.cubit().state().isLoading);
    QCOMPARE(list->model()->rowCount(), 0);
    // The user chips are made first, under the spinner, and the list filled
    // on a turn after them.
    while (screen.userChips()->property("labels").toStringList().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QVERIFY(screen.userChips()->property("labels").toStringList().contains(QStringLiteral("All Users")));
    QCOMPARE(list->model()->rowCount(), 0);
    QCOMPARE(screen.leftPage(), QStringLiteral("loading"));

    QTRY_COMPARE(list->model()->rowCount(), 4);
    QCOMPARE(screen.leftPage(), QStringLiteral("list"));
    QTRY_VERIFY(settled(screen));
    QCOMPARE(screen.rightPage(), QStringLiteral("detail"));
    QCOMPARE(screen.logPage(), QStringLiteral("list"));
}

QTEST_MAIN(SessionHistoryScreenTest)
#include "session_history_screen_test.moc"

// The page comes up in steps and a long day's log is let go of on a worker:
// a day tapped as soon as the list shows, before its pane is up and while
// the open day's 3,000 entries are still read, gets its own header and log;
// going back and forth between the long day and a short one, and closing the
// page on the long day, leaves each shown day with its own entries.
void SessionHistoryScreenTest::aDayChosenWhileThePageIsStillMadeShowsItsOwnLog() {
    FakeStore store;
    SessionHistoryScreen::Dependencies deps = store.deps();
    const QString openDay = store.current->id;
    std::atomic<int> longReads = 0;
    deps.history.activities = [openDay, &longReads](const QString& id) {
        QList<ActivityLog> log;
        const int count = id == openDay ? 3000 : 2;
        if (id == openDay) ++longReads;
        for (int i = 0; i < count; ++i)
            log << entry(ActivityType::sale, 8 + i % 10, QStringLiteral("Sale %1 of %2").arg(i).arg(id),
                         QStringLiteral("Sara"));
        return log;
    };
    auto screen = std::make_unique<SessionHistoryScreen>(deps, false);
    screen->resize(1280, 800);
    screen->show();
    const QString shortDay = QStringLiteral("1772956800000");
    QTRY_COMPARE(screen->leftPage(), QStringLiteral("list"));
    const int shortRow = listedIds(*screen).indexOf(shortDay);
    QVERIFY(shortRow > 0);
    clickRow(screen->dayList(), shortRow);
    QTRY_VERIFY(settled(*screen));
    QCOMPARE(screen->cubit().state().selectedSession->id, shortDay);
    QCOMPARE(screen->detailTitle()->text(), QStringLiteral("Day #177295680000"));
    QCOMPARE(screen->logPage(), QStringLiteral("list"));
    const QStringList own{QStringLiteral("Sale 0 of ") + shortDay, QStringLiteral("Sale 1 of ") + shortDay};
    QCOMPARE(loggedDescriptions(*screen), own);

    for (int round = 0; round < 3; ++round) {
        clickRow(screen->dayList(), 0);
        QTRY_VERIFY(settled(*screen));
        QCOMPARE(screen->logList()->model()->rowCount(), 3000);
        QVERIFY(screen->logList()->model()->index(2999, 0).data().toString().endsWith(openDay));
        clickRow(screen->dayList(), shortRow);
        QTRY_VERIFY(settled(*screen));
        QCOMPARE(loggedDescriptions(*screen), own);
    }
    QVERIFY(longReads >= 3);

    // Closed on the long day, with its read perhaps still running.
    clickRow(screen->dayList(), 0);
    screen.reset();
    QTest::qWait(50);
}

// Choosing a day over a shown log: while its log is read, the log's place
// shows a turning spinner and nothing of the day left, whichever widget
// draws it.
void SessionHistoryScreenTest::anotherDaysLogLoadsUnderASpinnerWithNoRowOfTheDayLeft() {
    FakeStore store;
    SessionHistoryScreen::Dependencies deps = store.deps();
    const QString shortDay = QStringLiteral("1772956800000");
    QSemaphore held;
    std::atomic<bool> holding = false;
    deps.history.activities = [&](const QString& id) {
        if (id == shortDay && holding) held.acquire();
        return QList<ActivityLog>{
            entry(ActivityType::sale, 9, QStringLiteral("Sale of ") + id, QStringLiteral("Sara"))};
    };
    SessionHistoryScreen screen(deps, false);
    const auto letGo = qScopeGuard([&] { held.release(); });
    showLoaded(screen, screen);
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Sale of ") + store.current->id});
    const int shortRow = listedIds(screen).indexOf(shortDay);
    QVERIFY(shortRow > 0);

    holding = true;
    clickRow(screen.dayList(), shortRow);
    QTRY_COMPARE(screen.logPage(), QStringLiteral("loading"));
    const QColor brand = QColor::fromRgba(Palette::kBrand);
    auto spinnerShown = [&] {
        for (SpinnerView* spinner : screen.findChildren<SpinnerView*>())
            if (spinner->isVisible() && screen.logList()->parentWidget()->isAncestorOf(spinner)) return true;
        QWidget* viewport = screen.logList()->viewport();
        if (!viewport->isVisible()) return false;
        const QImage drawn = viewport->grab().toImage();
        const QRect middle(drawn.width() / 2 - 18, drawn.height() / 2 - 18, 36, 36);
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                if (drawn.pixelColor(x, y).rgb() == brand.rgb()) return true;
        return false;
    };
    QVERIFY(spinnerShown());
    QVERIFY(!screen.logList()->isVisible() || screen.logList()->model()->rowCount() == 0);

    held.release();
    QTRY_COMPARE(screen.logPage(), QStringLiteral("list"));
    QCOMPARE(loggedDescriptions(screen), QStringList{QStringLiteral("Sale of ") + shortDay});
    QVERIFY(!spinnerShown());
}

// The log's scroll bar, shown for a long day, stays up while another day's
// log loads: never hidden and shown again when that day is long too, and gone
// once laid out when the new day's few entries fit.
void SessionHistoryScreenTest::theLogsScrollBarStaysThroughAReloadAndHidesWhenTheDayFits() {
    FakeStore store;
    SessionHistoryScreen::Dependencies deps = store.deps();
    const QString shortDay = QStringLiteral("1772956800000");
    QSemaphore held;
    QSemaphore entered;
    std::atomic<bool> holding = false;
    deps.history.activities = [&](const QString& id) {
        if (holding) {
            entered.release();
            held.acquire();
        }
        QList<ActivityLog> log;
        for (int i = 0, count = id == shortDay ? 2 : 300; i < count; ++i)
            log << entry(ActivityType::sale, 8 + i % 10, QStringLiteral("Sale %1 of %2").arg(i).arg(id),
                         QStringLiteral("Sara"));
        return log;
    };
    SessionHistoryScreen screen(deps, false);
    const auto letGo = qScopeGuard([&] {
        holding = false;
        held.release();
    });
    showLoaded(screen, screen);
    QScrollBar* bar = screen.logList()->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    const QStringList ids = listedIds(screen);
    const int shortRow = ids.indexOf(shortDay);
    int longRow = 1;
    while (longRow == shortRow) ++longRow;
    QVERIFY(shortRow > 0 && longRow < ids.size());

    int hides = 0;
    auto* counter = new EventCounter(bar, QEvent::Hide, &hides);
    auto choose = [&](int row) {
        const bool barWasShown = bar->isVisible();
        holding = true;
        clickRow(screen.dayList(), row);
        QTRY_COMPARE(screen.logPage(), QStringLiteral("loading"));
        // The read is held before anything is looked at: a worker that came
        // to it only after the hold was let go left its release behind, and
        // the next day's log landed at once.
        QTRY_VERIFY(entered.available() > 0);
        entered.acquire();
        QCoreApplication::processEvents();
        const bool shownMeanwhile = bar->isVisible();
        holding = false;
        held.release();
        QCOMPARE(shownMeanwhile, barWasShown);
        QTRY_VERIFY(settled(screen));
        QTRY_COMPARE(screen.logPage(), QStringLiteral("list"));
    };

    choose(longRow);
    QCOMPARE(screen.logList()->model()->rowCount(), 300);
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(hides, 0);
    QVERIFY(bar->isVisible());

    choose(shortRow);
    QCOMPARE(screen.logList()->model()->rowCount(), 2);
    QTRY_VERIFY(!bar->isVisible());
    delete counter;

    // From a day that fits, the bar comes with the long day's rows.
    choose(0);
    QTRY_VERIFY(bar->isVisible());
}

using CardChange = std::function<void(Session&, int&, Qt::LayoutDirection&)>;

void SessionHistoryScreenTest::aDayCardDrawnAgainAfterAChangeMatchesAFreshOne_data() {
    QTest::addColumn<CardChange>("change");
    QTest::addRow("the opener") << CardChange(
        [](Session& day, int&, Qt::LayoutDirection&) { day.userName = QStringLiteral("Omar"); });
    QTest::addRow("the close time") << CardChange(
        [](Session& day, int&, Qt::LayoutDirection&) { day.closeTime = at(5, 18, 30); });
    QTest::addRow("opened again") << CardChange([](Session& day, int&, Qt::LayoutDirection&) {
        day.isOpen = true;
        day.closeTime.reset();
    });
    QTest::addRow("the width") << CardChange([](Session&, int& width, Qt::LayoutDirection&) { width = 300; });
    QTest::addRow("the direction") << CardChange(
        [](Session&, int&, Qt::LayoutDirection& direction) { direction = Qt::RightToLeft; });
    QTest::addRow("the language") << CardChange(
        [](Session&, int&, Qt::LayoutDirection&) { Localization::instance().setLanguageCode(QStringLiteral("ar")); });
}

// A resting card is drawn once and copied after: whatever the card shows
// must come out as if drawn from scratch.
void SessionHistoryScreenTest::aDayCardDrawnAgainAfterAChangeMatchesAFreshOne() {
    QFETCH(CardChange, change);
    Session day = dayOf(QStringLiteral("1772784000000"), 5, QStringLiteral("Sara"), at(5, 16, 45));
    int width = 352;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPixmapCache::clear();
    const QImage before = cardImage(day, width, direction);
    QCOMPARE(cardImage(day, width, direction), before);
    change(day, width, direction);
    const QImage again = cardImage(day, width, direction);
    QVERIFY(again != before);
    QPixmapCache::clear();
    QCOMPARE(again, cardImage(day, width, direction));
}

// The notices keep their heights per width: a changed message is measured
// again, and a minimum asked after other widths is the one for its own.
void SessionHistoryScreenTest::aNoticeMeasuresItsWrappedLinesAgainWhenTheyChange() {
    FakeStore store;
    store.failReport = true;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    tapReportTab(screen);
    tapDay(screen, 1);
    QCOMPARE(screen.reportPage(), QStringLiteral("failed"));
    QLabel* message = nullptr;
    for (QLabel* label : screen.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("disk I/O error")) message = label;
    QVERIFY(message);
    QLayout* column = message->parentWidget()->layout();
    const int short400 = column->heightForWidth(400);
    message->setText(QStringLiteral("the disk could not be read while the report was added up, ").repeated(4));
    const int long400 = column->heightForWidth(400);
    QVERIFY(long400 > short400);
    QVERIFY(column->heightForWidth(900) < long400);
    QCOMPARE(column->minimumHeightForWidth(400), long400);
    QVERIFY(column->minimumHeightForWidth(900) < long400);
    QCOMPARE(column->heightForWidth(400), long400);
}

// The chosen day's card stays on screen and is drawn again with every other
// change of the list, so at rest it is kept as a picture too: the resting and
// the chosen look of the same day must never stand in for each other, in
// whichever order they are first drawn.
void SessionHistoryScreenTest::theSelectedCardAtRestIsKeptApartFromTheRestingOne() {
    const Session day = dayOf(QStringLiteral("1772784000000"), 5, QStringLiteral("Sara"), at(5, 16, 45));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QPixmapCache::clear();
        const QImage resting = cardImage(day, 352, direction);
        const QImage chosen = cardImage(day, 352, direction, 1.0);
        QVERIFY(chosen != resting);
        QCOMPARE(cardImage(day, 352, direction), resting);
        QCOMPARE(cardImage(day, 352, direction, 1.0), chosen);
        QPixmapCache::clear();
        QCOMPARE(cardImage(day, 352, direction, 1.0), chosen);
        QCOMPARE(cardImage(day, 352, direction), resting);
        // Half way the card is drawn in place: neither look.
        const QImage turning = cardImage(day, 352, direction, 0.5);
        QVERIFY(turning != resting && turning != chosen);
    }
}

// A turning card's shadow is laid down from a kept picture of it: within
// three levels of the one drawn in place at every point of the turn, and the
// chosen card at rest exactly as drawn in place.
void SessionHistoryScreenTest::aTurningCardsShadowIsLaidDownAsDrawnInPlace() {
    const Session day = dayOf(QStringLiteral("1772784000000"), 5, QStringLiteral("Sara"), at(5, 16, 45));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QPixmapCache::clear();
        for (const double s : {0.1, 0.5, 0.9, 0.5}) {
            CardCanvas canvas(day, direction, s);
            const QImage laid = canvas.onWidget();
            QVERIFY2(largestChannelDifference(laid, canvas.inPlace()) <= 3, qPrintable(QString::number(s)));
        }
        CardCanvas chosen(day, direction, 1.0);
        QCOMPARE(chosen.onWidget(), chosen.inPlace());
    }
}

// Over a ground the delegate is told of, a card is copied whole, outline and
// shadow included, from pictures of it at rest and chosen drawn over that
// ground: first drawn or copied, open or closed, either way round and on
// either ground, at rest it must come out as the card drawn in place, and on
// its way from one look to the other (the chosen one faded in over the
// resting one) close to it: the outline's width turns too, which a fade of
// the two outlines only comes near.
void SessionHistoryScreenTest::aCardOverAKnownGroundIsLaidDownWholeAsDrawnInPlace() {
    const Session closed = dayOf(QStringLiteral("1772784000000"), 5, QStringLiteral("Sara"), at(5, 16, 45));
    Session open = closed;
    open.isOpen = true;
    open.closeTime.reset();
    for (const QColor& ground : {QColor(Qt::white), QColor::fromRgba(Palette::kPageGround)})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
            for (const Session& day : {closed, open}) {
                QPixmapCache::clear();
                const QImage inPlace = cardImage(day, 352, direction, 0, ground);
                QPixmapCache::clear();
                QCOMPARE(cardImage(day, 352, direction, 0, ground, true), inPlace);
                QCOMPARE(cardImage(day, 352, direction, 0, ground, true), inPlace);
                QPixmapCache::clear();
                const QImage chosen = cardImage(day, 352, direction, 1.0, ground);
                QCOMPARE(cardImage(day, 352, direction, 1.0, ground, true), chosen);
                for (const double s : {0.1, 0.5, 0.9}) {
                    const QImage laid = cardImage(day, 352, direction, s, ground, true);
                    QVERIFY2(largestChannelDifference(laid, cardImage(day, 352, direction, s, ground)) <= 28,
                             qPrintable(QString::number(s)));
                }
            }
    // A picture over one ground never stands in for a card over another.
    const QColor ground = QColor::fromRgba(Palette::kPageGround);
    QPixmapCache::clear();
    (void)cardImage(closed, 352, Qt::LeftToRight, 0, Qt::white, true);
    QCOMPARE(cardImage(closed, 352, Qt::LeftToRight, 0, ground, true),
             cardImage(closed, 352, Qt::LeftToRight, 0, ground));
}

// The chosen card and the one it replaces turn over several frames; each
// frame repaints those two cards, not every card on screen with the page
// drawn under them.
void SessionHistoryScreenTest::choosingADayRepaintsOnlyTheCardsThatTurn() {
    FakeStore store;
    SessionHistoryScreen screen(store.deps(), true);
    showLoaded(screen, screen);
    QListView* list = screen.dayList();
    const QAbstractItemModel* days = list->model();
    QVERIFY(days->rowCount() >= 4);
    list->setFocus();
    QTRY_COMPARE(days->index(0, 0).data(DayListModel::kSelectedness).toDouble(), 1.0);
    QTest::qWait(50);

    PaintedRegion painted(list->viewport());
    clickRow(list, 2);
    QTRY_VERIFY(settled(screen));
    QTRY_COMPARE(days->index(2, 0).data(DayListModel::kSelectedness).toDouble(), 1.0);
    QTRY_COMPARE(days->index(0, 0).data(DayListModel::kSelectedness).toDouble(), 0.0);
    QTRY_VERIFY(!painted.region.isEmpty());
    QTest::qWait(50);
    const QRegion turning = QRegion(list->visualRect(days->index(0, 0))) + list->visualRect(days->index(2, 0));
    QVERIFY(turning.boundingRect().height() < list->viewport()->height());
    QCOMPARE(painted.region - turning, QRegion());
}

// A long day's rows are measured on a worker: once it is done its heights
// are the ones a row measured in place has, at the width asked, and never a
// replaced log's or another width's. Until then the first rows are measured
// in place and the rest given a one-line description's height, and the list
// is told to lay its rows out again from the first such row that was short.
void SessionHistoryScreenTest::aLongLogIsMeasuredApartAsInPlace() {
    ActivityLog withDetails =
        entry(ActivityType::refund, 12, QStringLiteral("Refund of sale #7"), QStringLiteral("Omar"));
    withDetails.details = ActivityDetails{{QStringLiteral("amount"), 12.5}};
    const QList<ActivityLog> kinds{
        entry(ActivityType::sale, 9, QStringLiteral("Sale #1"), QStringLiteral("Sara")),
        entry(ActivityType::sale, 9,
              QStringLiteral("Sale #2 paid by card, change given back in coins and notes, and a receipt printed twice"),
              QStringLiteral("Sara")),
        entry(ActivityType::sale, 9, QString(90, QLatin1Char('W')), QStringLiteral("Sara")),
        entry(ActivityType::expense, 9, QStringLiteral("Rent\nand water"), QStringLiteral("Huda")),
        entry(ActivityType::sale, 9, QStringLiteral("بيع رقم ٣ نقدا مع باقي المبلغ للعميل وطباعة الفاتورة مرتين"),
              QStringLiteral("سارة")),
        entry(ActivityType::sessionOpen, 8,
              QStringLiteral("Day opened by the manager with an opening balance counted twice"),
              QStringLiteral("Huda")),
        withDetails,
    };
    const int rows = ActivityRowDelegate::kMeasuredApartFrom + 40;
    QList<ActivityLog> varied;
    QList<ActivityLog> long_;
    QList<ActivityLog> short_;
    for (int i = 0; i < rows; ++i) {
        varied << kinds.at(i % kinds.size());
        long_ << kinds.at(1);
        short_ << (i % 2 ? kinds.at(0) : withDetails);
    }
    auto option = [](int width) {
        QStyleOptionViewItem o;
        o.rect = QRect(0, 0, width, 0);
        return o;
    };
    // Measured in place: a log too short to be measured apart.
    auto inPlace = [&](const ActivityLog& one, int width) {
        ActivityLogModel single;
        single.setEntries({one});
        ActivityRowDelegate measurer;
        return measurer.sizeHint(option(width), single.index(0)).height();
    };
    QThreadPool& measures = ActivityRowDelegate::measurePool();
    auto delivered = [&] {
        measures.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // Keeps the worker busy until released, so what is asked meanwhile is
    // asked before the measure is done.
    QSemaphore gate;
    auto holdWorker = [&] { measures.start([&gate] { gate.acquire(); }); };

    for (const char* language : {"en", "ar"}) {
        Localization::instance().setLanguageCode(QString::fromLatin1(language));
        ActivityLogModel model;
        ActivityRowDelegate delegate;
        QSignalSpy relaid(&delegate, &QAbstractItemDelegate::sizeHintChanged);
        auto heights = [&](int width) {
            QList<int> out;
            for (int row = 0; row < rows; ++row) out << delegate.sizeHint(option(width), model.index(row)).height();
            return out;
        };
        auto matches = [&](int width) {
            const QList<int> got = heights(width);
            for (int row = 0; row < rows; ++row) {
                const int expected = inPlace(model.entry(row), width);
                if (got.at(row) != expected) {
                    qWarning("%s row %d at %d: %d, in place %d", language, row, width, got.at(row), expected);
                    return false;
                }
            }
            return true;
        };
        // Asked while the measure runs: the first rows in place, the rest
        // never higher than in place; once it is done the list hears of the
        // first row that was too short, and every row is as in place.
        auto measuredAfterEstimates = [&](int width) {
            holdWorker();
            const QList<int> early = heights(width);
            int firstShort = -1;
            for (int row = 0; row < rows; ++row) {
                const int exact = inPlace(model.entry(row), width);
                if (row < ActivityRowDelegate::kMeasuredFirst && early.at(row) != exact) return false;
                if (early.at(row) > exact) return false;
                if (firstShort < 0 && early.at(row) < exact) firstShort = row;
            }
            relaid.clear();
            gate.release();
            delivered();
            if (firstShort < 0 ? !relaid.isEmpty()
                               : relaid.size() != 1 || relaid.first().first().toModelIndex().row() != firstShort)
                return false;
            return matches(width);
        };

        // The replaced log's heights are done, but arrive once the new log
        // is being measured at the same width.
        model.setEntries(long_);
        (void)delegate.sizeHint(option(700), model.index(0));
        measures.waitForDone();
        delegate.forgetHeights();
        model.setEntries(varied);
        QVERIFY(measuredAfterEstimates(700));
        // The list asks some sizes with no width: they measure nothing apart.
        (void)delegate.sizeHint(option(0), model.index(0));
        delivered();
        QVERIFY(matches(700));
        // A little wider, as the paint asks: as in place at once, the worker
        // kept busy all the while.
        holdWorker();
        QVERIFY(matches(704));
        gate.release();
        delivered();
        // Another width is measured for itself, a narrower and a wider one.
        QVERIFY(measuredAfterEstimates(420));
        QVERIFY(measuredAfterEstimates(900));

        // Every row of this log holds its description on one line: the list
        // is not laid out again.
        delegate.forgetHeights();
        model.setEntries(short_);
        QVERIFY(measuredAfterEstimates(700));
        QVERIFY(relaid.isEmpty());
    }
}
