// The analytics page as a manager uses it: presets, the picked range, the
// day filter, the loaded sections and the report print, over a state holder
// fed by a scripted reader.
#include "core/locale/localization.h"
#include "core/printing/fake_print_service.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/date_range_picker.h"
#include "core/utils/clock.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/components/kit_text.h"
#include "core/theme/palette.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/ai_business_insights_widget.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "features/analytics/ui/charts/interactive_charts_section.h"
#include "features/analytics/ui/arp_yearly_summary.h"
#include "features/analytics/ui/business_intelligence_cards.h"
#include "features/analytics/ui/executive_kpi_cards_widget.h"
#include "features/analytics/ui/charts/arp_top_products.h"
#include "features/analytics/ui/printable_reports_library.h"
#include "features/analytics/ui/smart_filter_toolbar.h"
#include "support/shown_toasts.h"
#include "support/analytics_test_access.h"
#include "support/month_reads.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSemaphore>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(14, 30));
const QString kLongDay = QStringLiteral("1765170000000");

// Answers every read from the figures it holds and records the periods and days asked for.
class ScriptedArpRepository final : public ArpRepository, public ScriptedMonthReads {
public:
    ArpLoaded figures;
    std::optional<DailyReport> dayReport;
    QSet<QString> failing;

    QStringList summaries() const {
        std::lock_guard lock(m_mutex);
        return m_summaries;
    }
    QStringList days() const {
        std::lock_guard lock(m_mutex);
        return m_days;
    }

    Result<ArpSummaryModel> getSummary(const QDateTime& start, const QDateTime& end) override {
        {
            std::lock_guard lock(m_mutex);
            m_summaries << start.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" | ") +
                               end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        if (failing.contains(QStringLiteral("summary"))) return fail(CacheFailure(QStringLiteral("down")));
        return figures.summary;
    }
    Result<Products> getTopProducts(const QDateTime&, const QDateTime&, int) override { return figures.topProducts; }
    Result<Products> getTopProductsForMonth(const QString& month) override { return answer(month); }
    Result<Products> getSlowMovingProducts(const QDateTime&, const QDateTime&, int) override {
        return figures.slowMovingProducts;
    }
    Result<ArpAmounts<QString>> getDailySales(const QDateTime&, const QDateTime&) override {
        return figures.dailySales;
    }
    Result<ArpAmounts<int>> getHourlySales(const QDateTime&, const QDateTime&) override { return figures.hourlySales; }
    Result<ArpAmounts<QString>> getMonthlySales(const QDateTime&, const QDateTime&) override {
        return figures.monthlySales;
    }
    Result<ArpAmounts<QString>> getYearlySales(const QDateTime&, const QDateTime&) override {
        return figures.yearlySales;
    }
    Result<ArpAmounts<QString>> getSalesByCategory(const QDateTime&, const QDateTime&) override {
        return figures.categorySales;
    }
    Result<ArpAmounts<QString>> getPaymentMethodSales(const QDateTime&, const QDateTime&) override {
        return figures.paymentMethodSales;
    }
    Result<QList<CashierPerformanceModel>> getCashierPerformance(const QDateTime&, const QDateTime&) override {
        return figures.cashierPerformance;
    }
    Result<QList<ArpInventoryRow>> getInventoryDepletionReport() override {
        // A load is held here, on its reader, for as long as the test keeps the gate shut.
        if (inventoryGate) inventoryGate->acquire();
        return figures.inventoryReport;
    }
    std::shared_ptr<QSemaphore> inventoryGate;
    Result<Products> getTopProductsForSession(const QString&, int) override { return figures.topProducts; }
    Result<ArpAmounts<int>> getHourlySalesForSession(const QString&) override { return figures.hourlySales; }
    Result<ArpAmounts<QString>> getCategorySalesForSession(const QString&) override { return figures.categorySales; }
    Result<std::optional<DailyReport>> getReportForSession(const QString& id) override {
        std::lock_guard lock(m_mutex);
        m_days << id;
        return dayReport;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_summaries;
    QStringList m_days;
};

ArpLoaded monthOfSales() {
    ArpLoaded loaded;
    loaded.summary.grossRevenue = 5750;
    loaded.summary.invoiceCount = 230;
    loaded.summary.customerCount = 230;
    loaded.summary.totalRefunds = 35.5;
    loaded.summary.refundAmount = 35.5;
    loaded.summary.refundCount = 2;
    loaded.summary.netProfit = 2100;
    loaded.summary.grossProfit = 2100;
    loaded.summary.vatAmount = 750;
    loaded.summary.discountAmount = 86.5;
    loaded.summary.revenueGrowth = 8.26;
    loaded.summary.profitGrowth = 8.26;
    loaded.summary.invoiceGrowth = -4;
    loaded.topProducts = {{"1", "Latte", 310, 4650, 0, 0}, {"2", "Croissant", 120, 1100, 0, 0}};
    loaded.slowMovingProducts = {{"9", "Scone", 0, 0, 0, 0}};
    loaded.hourlySales.add(9, 120);
    loaded.hourlySales.add(15, 300);
    loaded.dailySales.add(QStringLiteral("2026-12-01"), 200);
    loaded.categorySales.add(QStringLiteral("Drinks"), 4650);
    loaded.monthlySales.add(QStringLiteral("2026-11"), 3000);
    loaded.yearlySales.add(QStringLiteral("2026"), 5750);
    loaded.inventoryReport = {{"5", "Milk", 2, 8}};
    loaded.cashierPerformance = {{"Sara", 150, 3700, 24.67}};
    return loaded;
}

Session day(const QString& id, int dayOfMonth) {
    Session session;
    session.id = id;
    session.openTime = QDateTime(QDate(2026, 12, dayOfMonth), QTime(8, 0));
    session.closeTime = QDateTime(QDate(2026, 12, dayOfMonth), QTime(22, 15));
    return session;
}

template <class T>
QList<T*> visible(const QWidget* root, const QString& name = {}) {
    QList<T*> out;
    for (T* child : root->findChildren<T*>(name))
        if (child->isVisibleTo(root->window())) out << child;
    return out;
}

void click(QWidget* widget) {
    QVERIFY(widget);
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace

class ArpScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingPageAndPresets();
    void pickedRangeAndThePeriodChip();
    void dayFilterNarrowsToOneDay();
    void advancedFiltersAreOnlyStored();
    void loadedSectionsInArabic();
    void aLoadWhileThePageFillsReplacesIt();
    void shownSectionsKeepTheirSizeWhileThePageFills();
    void theReportsLibraryIsMadeWhileTheFiguresAreRead();
    void theNewestMonthIsReadOnceFromTheFiguresOn();
    void sectionsMadeInStepsLookAsMadeWhole();
    void chartsOfTheFilledPageAnswerThePointer();
    void leavingThePageMidwayEndsBothPages();
    void aNewLoadWhileTheOldPageIsTakenDown();
    void anOldPageWaitsOutTheReadBeforeItGoes();
    void aPageLetGoMidwayGoesOverTheNextTurns();
    void errorStateRetries();
    void widthClassesOfThePage();
    void sectionsStandInByTheWidthThePageFillsAt_data();
    void sectionsStandInByTheWidthThePageFillsAt();
    void kpiColumnsByWidth_data();
    void kpiColumnsByWidth();
    void kpiBadgesAndSubtitles();
    void businessTablesAndStockBars();
    void textRowsAreDrawnAsLabelsWouldDrawThem();
    void insightsCardKeepsItsGroundPerSize();
    void yearlyShares();
    void libraryCategoriesAndColumns();
    void libraryButtonsReachThePrintSeam();
    void printWithoutFiguresAndPrintFailures();

private:
    void setLanguage(const QString& code) {
        Localization::instance().setLanguageCode(code);
        ThemeApplier::apply(AppTheme::themeForLocale(code));
    }
    // In `holder` when given, as the window holds its pages.
    ArpScreen* open(int width = 1440, int height = 900, QWidget* holder = nullptr);
    void waitLoaded() {
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->body()->property("state").toString() == QStringLiteral("loaded"), 10000);
    }
    // A turn at a time until a load's figures have come, so the page is
    // caught as they land: a quick fill can be over between two polls.
    void untilFiguresArrive() {
        const auto* cubit = m_screen->findChild<ArpCubit*>();
        QElapsedTimer clock;
        clock.start();
        while (!std::holds_alternative<ArpLoaded>(cubit->state()) && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
    }
    // A window of `width` holding `content` alone.
    QWidget* host(QWidget* content, int width);

    std::shared_ptr<ScriptedArpRepository> m_repo;
    // Whether the page is given the reader its monthly best sellers ask.
    bool m_monthReader = false;
    std::shared_ptr<FakePrintService> m_printer;
    std::unique_ptr<ArpScreen> m_screen;
    std::unique_ptr<QWidget> m_host;
    QList<Session> m_sessions;
    QStringList m_sessionReads;
};

void ArpScreenTest::init() {
    Clock::setFixed(kNow);
    setLanguage(QStringLiteral("en"));
    m_repo = std::make_shared<ScriptedArpRepository>();
    m_repo->figures = monthOfSales();
    m_printer = std::make_shared<FakePrintService>();
    PrintingService::setPrintService(m_printer);
    m_sessions.clear();
    m_sessionReads.clear();
    m_monthReader = false;
}

void ArpScreenTest::cleanup() {
    m_screen.reset();
    m_host.reset();
    PrintingService::setPrintService(nullptr);
    Clock::reset();
}

ArpScreen* ArpScreenTest::open(int width, int height, QWidget* holder) {
    ArpScreen::Dependencies deps;
    deps.cubit = new ArpCubit(ArpCubit::Dependencies{m_repo});
    deps.sessionsInRange = [this](const QDateTime& start, const QDateTime& end) {
        m_sessionReads << start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" | ") +
                              end.toString(QStringLiteral("yyyy-MM-dd"));
        return QtFuture::makeReadyFuture(m_sessions);
    };
    deps.loadStore = []() -> Result<StoreInfo> {
        StoreInfo store;
        store.name = QStringLiteral("Tallora Cafe");
        store.invoiceLanguage = QStringLiteral("en");
        return store;
    };
    if (m_monthReader) deps.repository = m_repo;
    m_screen = std::make_unique<ArpScreen>(std::move(deps), holder);
    if (holder) {
        holder->layout()->addWidget(m_screen.get());
        holder->resize(width, height);
        holder->show();
        if (!QTest::qWaitForWindowExposed(holder)) return nullptr;
        return m_screen.get();
    }
    m_screen->resize(width, height);
    m_screen->show();
    if (!QTest::qWaitForWindowExposed(m_screen.get())) return nullptr;
    return m_screen.get();
}

QWidget* ArpScreenTest::host(QWidget* content, int width) {
    m_host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->addStretch(1);
    m_host->resize(width, 1400);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get())) qWarning("the window did not show");
    return m_host.get();
}

void ArpScreenTest::openingPageAndPresets() {
    QVERIFY(open());
    waitLoaded();
    QCOMPARE(m_screen->startDate(), kNow.addDays(-30));
    QCOMPARE(m_screen->endDate(), kNow);
    QCOMPARE(m_repo->summaries().first(), QStringLiteral("2026-11-15 00:00 | 2026-12-15 23:59"));
    SmartFilterToolbar* toolbar = m_screen->filterToolbar();
    QVERIFY(toolbar->presetChip(DatePreset::thisMonth)->isSelected());
    QVERIFY(!m_screen->filterChips()->isVisible());
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("arpPeriodText"))->text(),
             QStringLiteral("From 15/11/2026 to 15/12/2026"));

    // "Today": a new period, the period chip, a reload of today's figures.
    click(toolbar->presetChip(DatePreset::today));
    QVERIFY(toolbar->presetChip(DatePreset::today)->isSelected());
    QVERIFY(!toolbar->presetChip(DatePreset::thisMonth)->isSelected());
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2026-12-15 00:00 | 2026-12-15 23:59"));
    QVERIFY(m_screen->filterChips()->isVisible());
    auto* periodChip = m_screen->findChild<ArpFilterChip*>(QStringLiteral("periodChip"));
    QVERIFY(periodChip);
    QCOMPARE(periodChip->text(), QStringLiteral("From 15/12/2026 to 15/12/2026"));
    waitLoaded();

    // "This Month" a few minutes later: neither bound moved by a day, so no chip.
    Clock::advance(5 * 60 * 1000);
    click(toolbar->presetChip(DatePreset::thisMonth));
    QTRY_VERIFY(!m_screen->filterChips()->isVisible());
    waitLoaded();

    // The chosen chip again still reloads.
    const qsizetype loads = m_repo->summaries().size();
    click(toolbar->presetChip(DatePreset::thisMonth));
    QTRY_COMPARE(m_repo->summaries().size(), loads + 1);
    waitLoaded();

    // "Last Week" ends seven days ago; "Clear All" returns to the last 30 days.
    click(toolbar->presetChip(DatePreset::lastWeek));
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2026-12-01 00:00 | 2026-12-08 23:59"));
    click(m_screen->findChild<ArpChip*>(QStringLiteral("clearAllChip")));
    QVERIFY(toolbar->presetChip(DatePreset::thisMonth)->isSelected());
    QTRY_VERIFY(!m_screen->filterChips()->isVisible());
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2026-11-15 00:00 | 2026-12-15 23:59"));
}

void ArpScreenTest::pickedRangeAndThePeriodChip() {
    QVERIFY(open());
    waitLoaded();
    SmartFilterToolbar* toolbar = m_screen->filterToolbar();
    const qsizetype loads = m_repo->summaries().size();

    // Cancelling the picker changes nothing and loads nothing.
    DateRangeScript picker;
    picker.answerNext(std::nullopt);
    click(toolbar->customChip());
    QCOMPARE(picker.asked().size(), 1);
    QCOMPARE(picker.asked()[0].initial, (DateRange{QDate(2026, 11, 15), QDate(2026, 12, 15)}));
    QCOMPARE(picker.asked()[0].firstDate, QDate(2020, 1, 1));
    QCOMPARE(picker.asked()[0].lastDate, QDate(2026, 12, 15));
    QCOMPARE(m_screen->selectedPreset(), DatePreset::thisMonth);
    QCOMPARE(toolbar->customChip()->text(), QStringLiteral("Custom Range"));
    QTest::qWait(50);
    QCOMPARE(m_repo->summaries().size(), loads);

    // A range across the year: the chip shows its days without years.
    picker.answerNext(DateRange{QDate(2025, 12, 28), QDate(2026, 1, 3)});
    click(m_screen->calendarButton());
    QVERIFY(toolbar->customChip()->isSelected());
    QCOMPARE(toolbar->customChip()->text(), QStringLiteral("28/12 - 3/1"));
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2025-12-28 00:00 | 2026-01-03 23:59"));
    QCOMPARE(m_sessionReads.last(), QStringLiteral("2025-12-28 | 2026-01-03"));
    auto* periodChip = m_screen->findChild<ArpFilterChip*>(QStringLiteral("periodChip"));
    QVERIFY(periodChip);
    QCOMPARE(periodChip->text(), QStringLiteral("From 28/12/2025 to 3/1/2026"));
    waitLoaded();

    // Closing the period chip: the last 30 days with "This Month".
    periodChip = m_screen->findChild<ArpFilterChip*>(QStringLiteral("periodChip"));
    click(periodChip->closeButton());
    QCOMPARE(m_screen->selectedPreset(), DatePreset::thisMonth);
    QVERIFY(toolbar->presetChip(DatePreset::thisMonth)->isSelected());
    QCOMPARE(toolbar->customChip()->text(), QStringLiteral("Custom Range"));
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2026-11-15 00:00 | 2026-12-15 23:59"));
    QVERIFY(!m_screen->filterChips()->isVisible());
}

void ArpScreenTest::dayFilterNarrowsToOneDay() {
    // No day opened in the period: no day filter.
    QVERIFY(open());
    waitLoaded();
    QVERIFY(!m_screen->dayFilterButton()->isVisible());
    m_screen.reset();

    m_sessions = {day(kLongDay, 14), day(QStringLiteral("1765000000000"), 12)};
    m_repo->dayReport = DailyReport{};
    m_repo->dayReport->grossSales = 410;
    m_repo->dayReport->totalInvoices = 12;
    QVERIFY(open());
    waitLoaded();
    QTRY_VERIFY(m_screen->dayFilterButton()->isVisible());

    click(m_screen->dayFilterButton());
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QList<QAction*> entries = menu->actions();
    QCOMPARE(entries[0]->text(), QStringLiteral("All Days"));
    QVERIFY(entries[0]->font().bold());
    QVERIFY(entries[1]->isSeparator());
    QVERIFY(entries[2]->text().startsWith(QStringLiteral("Day #") + kLongDay));
    QVERIFY(entries[2]->text().contains(QStringLiteral("2026-12-14 10:15 PM")));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);

    QCOMPARE(m_screen->selectedSessionId(), std::optional<QString>(kLongDay));
    QTRY_COMPARE(m_repo->days(), QStringList{kLongDay});
    auto* dayChip = m_screen->findChild<ArpFilterChip*>(QStringLiteral("dayChip"));
    QVERIFY(dayChip);
    QCOMPARE(dayChip->text(), QStringLiteral("Day #") + kLongDay.left(8));
    QVERIFY(!m_screen->findChild<ArpFilterChip*>(QStringLiteral("periodChip")));
    waitLoaded();
    // One day: no yearly summary, and its own figures.
    QVERIFY(!m_screen->body()->findChild<ArpYearlySummary*>());

    // A preset forgets the day and loads the period.
    click(m_screen->filterToolbar()->presetChip(DatePreset::thisWeek));
    QVERIFY(!m_screen->selectedSessionId());
    QTRY_VERIFY(!m_screen->findChild<ArpFilterChip*>(QStringLiteral("dayChip")));
    QTRY_COMPARE(m_repo->summaries().last(), QStringLiteral("2026-12-08 00:00 | 2026-12-15 23:59"));
}

void ArpScreenTest::advancedFiltersAreOnlyStored() {
    QVERIFY(open());
    waitLoaded();
    SmartFilterToolbar* toolbar = m_screen->filterToolbar();
    // Made only once it is asked for.
    QVERIFY(!toolbar->advancedPanel());
    QCOMPARE(toolbar->advancedToggle()->text(), QStringLiteral("Advanced Filters"));
    click(toolbar->advancedToggle());
    QVERIFY(toolbar->advancedPanel()->isVisible());
    QCOMPARE(toolbar->advancedToggle()->text(), QStringLiteral("Hide Filters"));
    QCOMPARE(toolbar->cashierBox()->count(), 1);
    QCOMPARE(toolbar->cashierBox()->itemText(0), QStringLiteral("All"));

    const qsizetype loads = m_repo->summaries().size();
    QComboBox* payment = toolbar->paymentBox();
    payment->setFocus();
    QTest::keyClick(payment, Qt::Key_Down);
    QCOMPARE(m_screen->advancedFilters().paymentMethod, std::optional<QString>(QStringLiteral("Cash")));
    click(toolbar->vatOnlyChip());
    QVERIFY(m_screen->advancedFilters().vatOnly);
    QVERIFY(toolbar->vatOnlyChip()->isSelected());
    QTest::qWait(50);
    QCOMPARE(m_repo->summaries().size(), loads);

    // Hidden and shown again, the values stay.
    click(toolbar->advancedToggle());
    click(toolbar->advancedToggle());
    QCOMPARE(toolbar->paymentBox()->currentText(), QStringLiteral("Cash"));
    QVERIFY(toolbar->vatOnlyChip()->isSelected());

    // "All" reports no value.
    payment->setFocus();
    QTest::keyClick(payment, Qt::Key_Up);
    QCOMPARE(m_screen->advancedFilters().paymentMethod, std::nullopt);

    QTest::keyClick(payment, Qt::Key_Down);
    click(toolbar->resetButton());
    QCOMPARE(m_screen->advancedFilters(), ArpScreen::AdvancedFilters{});
    QVERIFY(!toolbar->vatOnlyChip()->isSelected());
    QCOMPARE(toolbar->paymentBox()->currentIndex(), 0);
}

void ArpScreenTest::loadedSectionsInArabic() {
    setLanguage(QStringLiteral("ar"));
    QVERIFY(open());
    waitLoaded();
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("arpPeriodText"))->text(),
             QStringLiteral("من 15/11/2026 إلى 15/12/2026"));
    QCOMPARE(m_screen->filterToolbar()->presetChip(DatePreset::thisMonth)->text(), QStringLiteral("هذا الشهر"));
    QWidget* body = m_screen->body();
    // The sections in the order they stand.
    QStringList order;
    const QLayout* column = body->findChild<QWidget*>(QStringLiteral("arpSections"))->layout();
    for (int i = 0; i < column->count(); ++i) {
        QWidget* widget = column->itemAt(i)->widget();
        if (!widget) continue;
        if (widget->objectName() == QLatin1String("arpInset")) widget = widget->findChild<QWidget*>();
        order << QString::fromLatin1(widget->metaObject()->className());
    }
    QCOMPARE(order, (QStringList{"ExecutiveKpiCardsWidget", "InteractiveChartsSection", "BusinessIntelligenceCards",
                                 "AiBusinessInsightsWidget", "PrintableReportsLibrary", "ArpChartSection",
                                 "ArpMonthlySalesChart", "ArpYearlySummary", "ArpHourlyChart", "ArpCategoryPieChart",
                                 "ArpSalesVsRefundChart", "ArpTopProducts"}));
    auto* insights = body->findChild<AiBusinessInsightsWidget*>();
    QCOMPARE(insights->sentences().size(), 5);
    QCOMPARE(
        insights->sentences()[0],
        QStringLiteral("ارتفعت المبيعات الإجمالية بنسبة 8.3% مقارنة بالفترة السابقة، بإجمالي إيراد 5750.00 ريال."));
    QVERIFY(insights->sentences()[2].contains(QStringLiteral("3 PM")));
    QCOMPARE(body->findChild<QLabel*>(QStringLiteral("kpiSubtitle"))->text(), QStringLiteral("2 عملية"));
}

// The page is made a section per turn; figures that come while it is
// still being made start a page of their own, with none of the old one's
// sections in it.
void ArpScreenTest::aLoadWhileThePageFillsReplacesIt() {
    QVERIFY(open());
    untilFiguresArrive();
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("filling"));
    const auto sectionsOf = [this] {
        return m_screen->body()
            ->findChild<QWidget*>(QStringLiteral("arpSections"))
            ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    };
    QVERIFY(sectionsOf().size() < 12);
    m_repo->figures.summary.refundCount = 7;
    m_screen->findChild<ArpCubit*>()->refreshData();
    waitLoaded();
    QCOMPARE(sectionsOf().size(), 12);
    // A section is made in one turn (the printable reports while the
    // figures are read) and placed later: by the time the page reads
    // loaded, each is shown and in the column, and nothing else is.
    const QList<QWidget*> sections = sectionsOf();
    const QLayout* column = sections.first()->parentWidget()->layout();
    QCOMPARE(column->count(), sections.size());
    QSet<QWidget*> placed;
    for (int i = 0; i < column->count(); ++i) placed.insert(column->itemAt(i)->widget());
    QCOMPARE(placed, QSet<QWidget*>(sections.cbegin(), sections.cend()));
    for (qsizetype i = 0; i < sections.size(); ++i) QVERIFY2(sections[i]->isVisible(), qPrintable(QString::number(i)));
    QCOMPARE(m_screen->body()->findChild<QLabel*>(QStringLiteral("kpiSubtitle"))->text(), QStringLiteral("7 orders"));
    // Nothing more comes after the page reads loaded.
    QTest::qWait(50);
    QCOMPARE(sectionsOf().size(), 12);
}

// The printable reports show no figure: they are made, hidden, while the
// figures are read, and the loaded page places that very library in its
// turn. A load that fails leaves nothing of it behind.
void ArpScreenTest::theReportsLibraryIsMadeWhileTheFiguresAreRead() {
    m_repo->inventoryGate = std::make_shared<QSemaphore>();
    const auto release = qScopeGuard([gate = m_repo->inventoryGate] { gate->release(100); });
    QVERIFY(open());
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("loading"));
    PrintableReportsLibrary* ahead = nullptr;
    QTRY_VERIFY((ahead = m_screen->findChild<PrintableReportsLibrary*>()) &&
                ahead->findChildren<QWidget*>(QStringLiteral("reportCard")).size() == 6);
    QVERIFY(!ahead->isVisible());
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("loading"));

    // Until its turn places it, the library stays out of sight.
    bool shownEarly = false;
    connect(m_screen->findChild<ArpCubit*>(), &ArpCubit::stateChanged, ahead,
            [&] { shownEarly = shownEarly || ahead->isVisible(); });
    m_repo->inventoryGate->release();
    waitLoaded();
    QVERIFY(!shownEarly);
    QCOMPARE(m_screen->body()->findChild<PrintableReportsLibrary*>(), ahead);
    QCOMPARE(m_screen->findChildren<PrintableReportsLibrary*>().size(), 1);
    QVERIFY(ahead->isVisible());
    const QLayout* column = m_screen->body()->findChild<QWidget*>(QStringLiteral("arpSections"))->layout();
    QCOMPARE(column->itemAt(4)->widget(), ahead->parentWidget());
    QCOMPARE(ahead->findChildren<QWidget*>(QStringLiteral("reportCard")).size(), 6);

    m_repo->failing.insert(QStringLiteral("summary"));
    m_screen->findChild<ArpCubit*>()->refreshData();
    const QPointer<PrintableReportsLibrary> shown(ahead);
    QTRY_VERIFY(std::ranges::any_of(m_screen->findChildren<PrintableReportsLibrary*>(),
                                    [&](const PrintableReportsLibrary* library) { return library != shown; }));
    m_repo->inventoryGate->release();
    QTRY_COMPARE(m_screen->body()->property("state").toString(), QStringLiteral("error"));
    QTRY_VERIFY(m_screen->findChildren<PrintableReportsLibrary*>().isEmpty());
}

// Sections made a card per turn end as they would made at once: the same
// cards in the same places, pixel for pixel, at both width classes.
// The heights a widget is given while it is on the screen.
class HeightsWhileShown final : public QObject {
public:
    QHash<const QObject*, QList<int>> heights;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && static_cast<QWidget*>(watched)->isVisible())
            heights[watched] << static_cast<QResizeEvent*>(event)->size().height();
        return false;
    }
};

// A section on the page keeps its size while the sections after it come in,
// taller than the window together: the page used to stretch the first to the
// window's height and then squeeze the shown ones each time a section came
// in below them, laying out and drawing them all again.
void ArpScreenTest::shownSectionsKeepTheirSizeWhileThePageFills() {
    QVERIFY(open(1440, 700));
    waitLoaded();
    m_screen->findChild<ArpCubit*>()->refreshData();
    HeightsWhileShown seen;
    QSet<QObject*> watched;
    QElapsedTimer clock;
    clock.start();
    // A turn at a time from the refresh on, so each section is watched from
    // the turn it is made in.
    const auto state = [this] { return m_screen->body()->property("state").toString(); };
    while ((state() != QLatin1String("loaded") || watched.isEmpty()) && clock.elapsed() < 10000) {
        if (QWidget* sections = m_screen->body()->findChild<QWidget*>(QStringLiteral("arpSections")))
            for (QObject* section : sections->children())
                if (section->isWidgetType() && !watched.contains(section)) {
                    section->installEventFilter(&seen);
                    watched.insert(section);
                }
        QCoreApplication::processEvents();
    }
    QWidget* sections = m_screen->body()->findChild<QWidget*>(QStringLiteral("arpSections"));
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("loaded"));
    QVERIFY(sections->height() > m_screen->scrollArea()->viewport()->height());
    // Sections made whole, in one step: shown at their size, never resized.
    const QWidget* kpis = m_screen->body()->findChild<ExecutiveKpiCardsWidget*>()->parentWidget();
    const QWidget* insights = m_screen->body()->findChild<AiBusinessInsightsWidget*>()->parentWidget();
    QCOMPARE(seen.heights.value(kpis), QList<int>());
    QCOMPARE(seen.heights.value(insights), QList<int>());
}

void ArpScreenTest::theNewestMonthIsReadOnceFromTheFiguresOn() {
    m_monthReader = true;
    const QString december = QStringLiteral("2026-12");
    m_repo->figures.monthlySales.add(december, 2750);
    m_repo->months[december] = {{"1", "Latte", 90, 1350, 0, 0}};
    QVERIFY(open(1440, 900));
    waitLoaded();
    auto* panel = m_screen->findChild<ArpMonthlyProductsSection*>();
    QVERIFY(panel);
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(m_repo->monthReads(), QStringList{december});

    // Figures replaced by a new load the moment they land never have their
    // sections made: their newest month is asked for all the same.
    m_repo->gate = std::make_shared<QSemaphore>();
    const auto release = qScopeGuard([this] { m_repo->gate->release(100); });
    auto* cubit = m_screen->findChild<ArpCubit*>();
    bool replaced = false;
    connect(cubit, &ArpCubit::stateChanged, m_screen.get(), [&](const ArpState& state) {
        if (replaced || !std::holds_alternative<ArpLoaded>(state)) return;
        replaced = true;
        cubit->refreshData();
    });
    cubit->refreshData();
    QTRY_VERIFY(replaced);
    waitLoaded();
    QTRY_COMPARE(m_repo->monthReads(), QStringList(3, december));
    // The new page's panel takes its load's read instead of asking again.
    panel = m_screen->body()->findChild<ArpMonthlyProductsSection*>();
    QVERIFY(panel);
    QVERIFY(panel->isLoading());
    QCOMPARE(panel->selectedMonth(), std::optional<QString>(december));
    m_repo->gate->release(2);
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(panel->products().value(0).productName, QStringLiteral("Latte"));
    QCOMPARE(m_repo->monthReads(), QStringList(3, december));

    // A chip tapped afterwards reads its month itself.
    m_repo->months[QStringLiteral("2026-11")] = {{"2", "Croissant", 40, 400, 0, 0}};
    m_repo->gate->release();
    const auto chips = panel->findChildren<QAbstractButton*>(QStringLiteral("monthChip"));
    QCOMPARE(chips.size(), 2);
    m_screen->scrollArea()->ensureWidgetVisible(chips.first());
    click(chips.first());
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(panel->products().value(0).productName, QStringLiteral("Croissant"));
    QCOMPARE(m_repo->monthReads().last(), QStringLiteral("2026-11"));
}

// The charts of a page made in steps, each section shown before its chart
// is finished, tell the figure under the pointer as a chart made whole does.
void ArpScreenTest::chartsOfTheFilledPageAnswerThePointer() {
    QVERIFY(open(1440, 900));
    waitLoaded();
    m_screen->findChild<ArpCubit*>()->refreshData();
    untilFiguresArrive();
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("filling"));
    waitLoaded();
    struct Case {
        const char* chart;
        QPointF point;  // in the chart's own values
        QString tip;
    };
    const QList<Case> cases = {
        {"peakHoursChart", {15, 150}, QStringLiteral("3 PM\n300.00 SAR")},
        {"salesTrendChart", {0, 200}, QStringLiteral("200")},
    };
    QWidget* window = m_screen->window();
    for (const Case& c : cases) {
        auto* view = m_screen->body()->findChild<ArpChartView*>(QString::fromLatin1(c.chart));
        QVERIFY2(view, c.chart);
        m_screen->scrollArea()->ensureWidgetVisible(view, 0, 200);
        QTRY_VERIFY(!view->visibleRegion().isEmpty());
        QAbstractSeries* series = view->chart()->series().value(0);
        const QPointF inChart = view->chart()->mapToPosition(c.point, series);
        const QPoint at = view->mapFromScene(view->chart()->mapToScene(inChart));
        // In from outside the chart, as a hand moves the pointer onto it.
        QTest::mouseMove(window, view->mapTo(window, QPoint(view->width() / 2, -20)));
        QTest::mouseMove(window, view->mapTo(window, at));
        QTRY_COMPARE(view->tipText(), c.tip);
    }
}

void ArpScreenTest::sectionsMadeInStepsLookAsMadeWhole() {
    const ArpLoaded figures = monthOfSales();
    // A full list, made over more than one step.
    QList<ProductPerformanceModel> tenProducts;
    for (int i = 0; i < 10; ++i)
        tenProducts.append(
            {QString::number(i), QStringLiteral("Product %1").arg(i), 300 - 20 * i, 4000.0 - 300 * i, 0, 0});
    using Maker = std::function<QWidget*(ArpSteps*)>;
    const QList<std::pair<QString, Maker>> makers = {
        {QStringLiteral("interactive charts"),
         [&](ArpSteps* steps) {
             return new InteractiveChartsSection(InteractiveChartsSection::Data::from(figures), false, nullptr, steps);
         }},
        {QStringLiteral("business cards"),
         [&](ArpSteps* steps) {
             return new BusinessIntelligenceCards(figures.topProducts, figures.slowMovingProducts,
                                                  figures.inventoryReport, figures.cashierPerformance, false, nullptr,
                                                  steps);
         }},
        {QStringLiteral("reports library"),
         [](ArpSteps* steps) { return new PrintableReportsLibrary(false, {}, nullptr, steps); }},
        {QStringLiteral("key figures"),
         [&](ArpSteps* steps) { return new ExecutiveKpiCardsWidget(figures.summary, false, nullptr, steps); }},
        {QStringLiteral("top products"),
         [&](ArpSteps* steps) { return new ArpTopProducts(tenProducts, false, nullptr, steps); }},
    };
    const auto settle = [] {
        // Shows and layouts a change queued, and those they queue in turn.
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    };
    for (const int width : {1440, 1024}) {
        for (const auto& [name, make] : makers) {
            // A stand-in for the page, whose width the sections follow.
            const auto page = [width] {
                auto holder = std::make_unique<QWidget>();
                holder->setObjectName(QStringLiteral("arpScreen"));
                new QVBoxLayout(holder.get());
                holder->resize(width, 1800);
                holder->show();
                if (!QTest::qWaitForWindowExposed(holder.get())) qWarning("the page did not show");
                return holder;
            };
            const auto place = [](QWidget* holder, QWidget* section) {
                static_cast<QVBoxLayout*>(holder->layout())->addWidget(section, 0, Qt::AlignTop);
                section->show();
            };
            auto wholePage = page();
            QWidget* whole = make(nullptr);
            place(wholePage.get(), whole);
            settle();
            const QImage expected = whole->grab().toImage();

            auto steppedPage = page();
            ArpSteps steps;
            QWidget* stepped = make(&steps);
            QVERIFY2(!steps.isEmpty(), qPrintable(name));
            place(steppedPage.get(), stepped);
            for (const auto& step : steps) {
                QCoreApplication::processEvents();
                step();
            }
            settle();
            QVERIFY2(stepped->grab().toImage() == expected,
                     qPrintable(QStringLiteral("%1 at %2").arg(name).arg(width)));
        }
    }
}

// Leaving the page while an old page is still being taken down ends it at
// once with the page; nothing of it runs afterwards.
void ArpScreenTest::leavingThePageMidwayEndsBothPages() {
    QWidget holder;
    new QVBoxLayout(&holder);
    ArpScreen* screen = open(1440, 900, &holder);
    QVERIFY(screen);
    waitLoaded();
    const QPointer<QWidget> old = screen->body();
    screen->findChild<ArpCubit*>()->refreshData();
    QVERIFY2(old, "the old page is taken down over the next turns");
    QVERIFY(!old->isVisible());
    const QPointer<QWidget> loading = screen->body();
    holder.layout()->removeWidget(screen);
    screen->hide();
    delete m_screen.release();
    QVERIFY(!old && !loading);
    // The turns that would have gone on with it find nothing to do.
    QTest::qWait(20);
}

// Figures that come while the last page is still being taken down make a
// page of their own; the old ones stay hidden until they are gone.
void ArpScreenTest::aNewLoadWhileTheOldPageIsTakenDown() {
    QVERIFY(open());
    waitLoaded();
    auto* cubit = m_screen->findChild<ArpCubit*>();
    const QPointer<QWidget> first = m_screen->body();
    m_repo->figures.summary.refundCount = 7;
    cubit->refreshData();
    QVERIFY(first && first != m_screen->body());
    QVERIFY(!first->isVisible());
    untilFiguresArrive();
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("filling"));
    const QPointer<QWidget> second = m_screen->body();
    m_repo->figures.summary.refundCount = 9;
    cubit->refreshData();
    waitLoaded();
    QTRY_VERIFY(!first && !second);
    QCOMPARE(m_screen->findChildren<QWidget*>(QStringLiteral("arpSections")).size(), 1);
    QCOMPARE(m_screen->body()
                 ->findChild<QWidget*>(QStringLiteral("arpSections"))
                 ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                 .size(),
             12);
    QCOMPARE(m_screen->body()->findChild<QLabel*>(QStringLiteral("kpiSubtitle"))->text(), QStringLiteral("9 orders"));
}

// A page let go while the next one's figures are read stays, hidden, while
// the read runs (freeing it then had the window wait on the allocator behind
// the readers) and goes once the new page is filled.
void ArpScreenTest::anOldPageWaitsOutTheReadBeforeItGoes() {
    QVERIFY(open());
    waitLoaded();
    m_repo->inventoryGate = std::make_shared<QSemaphore>();
    const auto release = qScopeGuard([gate = m_repo->inventoryGate] { gate->release(100); });
    const QPointer<QWidget> old = m_screen->body();
    m_screen->findChild<ArpCubit*>()->refreshData();
    QVERIFY(old && !old->isVisible());
    // The reports library made while the figures are read takes the window
    // a good many turns, more than the old page took to go.
    const auto madeAhead = [&] {
        return std::ranges::any_of(m_screen->findChildren<PrintableReportsLibrary*>(), [&](const QWidget* library) {
            return (!old || !old->isAncestorOf(library)) &&
                   library->findChildren<QWidget*>(QStringLiteral("reportCard")).size() == 6;
        });
    };
    QTRY_VERIFY(madeAhead());
    QVERIFY2(old, "the old page waits for the read to end");
    QVERIFY(!old->isVisible());
    m_repo->inventoryGate->release();
    waitLoaded();
    QTRY_VERIFY(!old);
    QCOMPARE(m_screen->findChildren<QWidget*>(QStringLiteral("arpSections")).size(), 1);
}

// The window lets a page go as it does on a side bar tap: out of its
// layout, hidden, deleted later. A page still being made stops making, takes
// its body down a few pieces a turn and only then goes; figures that land
// meanwhile make no new page. A window closed meanwhile takes it at once.
void ArpScreenTest::aPageLetGoMidwayGoesOverTheNextTurns() {
    auto holder = std::make_unique<QWidget>();
    new QVBoxLayout(holder.get());
    ArpScreen* screen = open(1440, 900, holder.get());
    QVERIFY(screen);
    waitLoaded();
    const QPointer<ArpCubit> cubit = screen->findChild<ArpCubit*>();
    cubit->refreshData();
    // A turn at a time, so the page is caught with sections still to come.
    QElapsedTimer clock;
    clock.start();
    while (!std::holds_alternative<ArpLoaded>(cubit->state()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    QCOMPARE(screen->body()->property("state").toString(), QStringLiteral("filling"));
    const QPointer<QWidget> body = screen->body();
    const auto sections = [&] {
        return body->findChild<QWidget*>(QStringLiteral("arpSections"))
            ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    const qsizetype made = sections();
    const QPointer<ArpScreen> page = m_screen.release();
    holder->layout()->removeWidget(page);
    page->hide();
    page->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(page && body, "the page stays while its body is taken down");
    QCOMPARE(page->body(), body.data());
    QCOMPARE(sections(), made);
    cubit->refreshData();
    QTRY_VERIFY(!page);
    QVERIFY(!body && !cubit);
    QCOMPARE(holder->findChildren<QWidget*>(QStringLiteral("arpBody")).size(), 0);

    screen = open(1440, 900, holder.get());
    QVERIFY(screen);
    waitLoaded();
    const QPointer<ArpScreen> second = m_screen.release();
    holder->layout()->removeWidget(second);
    second->hide();
    second->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second);
    holder.reset();
    QVERIFY(!second);
    QTest::qWait(20);
}

void ArpScreenTest::errorStateRetries() {
    m_repo->failing.insert(QStringLiteral("summary"));
    QVERIFY(open());
    QTRY_COMPARE(m_screen->body()->property("state").toString(), QStringLiteral("error"));
    QCOMPARE(m_screen->body()->findChild<QLabel*>(QStringLiteral("arpErrorText"))->text(),
             QStringLiteral("Failed to load data"));
    m_repo->failing.clear();
    const qsizetype loads = m_repo->summaries().size();
    click(m_screen->body()->findChild<QWidget*>(QStringLiteral("arpRetry")));
    waitLoaded();
    QCOMPARE(m_repo->summaries().size(), loads + 1);
    QCOMPARE(m_repo->summaries().last(), m_repo->summaries().first());

    // Pulling the page down past its top asks again.
    auto* viewport = m_screen->scrollArea()->viewport();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QTRY_COMPARE(m_repo->summaries().size(), loads + 2);
}

// Each section placed while the page fills takes the side margin of the
// page's width class, not only those already there when it was last resized.
void ArpScreenTest::sectionsStandInByTheWidthThePageFillsAt_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::newRow("desktop") << 1440 << 32;
    QTest::newRow("tablet") << 800 << 24;
    QTest::newRow("narrow") << 599 << 16;
}

void ArpScreenTest::sectionsStandInByTheWidthThePageFillsAt() {
    QFETCH(int, width);
    QFETCH(int, margin);
    QVERIFY(open(width));
    waitLoaded();
    const QList<QWidget*> insets = m_screen->body()->findChildren<QWidget*>(QStringLiteral("arpInset"));
    // The key figures, the business cards, the insights and the printable reports.
    QVERIFY2(insets.size() >= 4, qPrintable(QString::number(insets.size())));
    for (const QWidget* inset : insets) {
        QVERIFY(inset->isVisible());
        QCOMPARE(inset->layout()->contentsMargins(), QMargins(margin, 0, margin, 0));
    }
}

void ArpScreenTest::widthClassesOfThePage() {
    QVERIFY(open(1024));
    waitLoaded();
    QVERIFY(m_screen->quickActions()->isVisible());
    QCOMPARE(m_screen->body()->findChild<BusinessIntelligenceCards*>()->sideBySide(), true);
    m_screen->resize(1023, 900);
    QTRY_VERIFY(!m_screen->quickActions()->isVisible());
    QTRY_COMPARE(m_screen->body()->findChild<BusinessIntelligenceCards*>()->sideBySide(), false);
    m_screen->resize(599, 900);
    QTRY_COMPARE(m_screen->findChild<QWidget*>(QStringLiteral("arpInset"))->layout()->contentsMargins().left(), 16);

    // The quick actions only tell what they would do.
    m_screen->resize(1440, 900);
    QTRY_VERIFY(m_screen->quickActions()->isVisible());
    click(m_screen->quickActions()->findChild<QWidget*>(QStringLiteral("printReport")));
    QVERIFY(shownToasts(m_screen.get()).contains(QStringLiteral("info: Sending Report to Printer...")));
    QVERIFY(m_printer->dialogs.isEmpty());
}

void ArpScreenTest::kpiColumnsByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("ratio");
    QTest::addRow("1100") << 1100 << 4 << 1.75;
    QTest::addRow("1099") << 1099 << 2 << 1.6;
    QTest::addRow("700") << 700 << 2 << 1.6;
    QTest::addRow("699") << 699 << 1 << 1.6;
}

void ArpScreenTest::kpiColumnsByWidth() {
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(double, ratio);
    auto* kpis = new ExecutiveKpiCardsWidget(monthOfSales().summary, false);
    host(kpis, width);
    QTRY_COMPARE(kpis->grid()->columnCount(), columns);
    QCOMPARE(kpis->grid()->cardRatio(), ratio);
    const QWidget* first = kpis->grid()->cards().first();
    QVERIFY(qAbs(first->width() / static_cast<double>(first->height()) - ratio) < 0.02);
    // Cards of one row stand side by side, the next row below.
    const QWidget* second = kpis->grid()->cards().at(1);
    QCOMPARE(second->y() == first->y(), columns > 1);
}

void ArpScreenTest::kpiBadgesAndSubtitles() {
    const auto badgeOf = [](QWidget* card) { return card->findChild<QWidget*>(QStringLiteral("kpiBadge")); };
    const auto valueOf = [](QWidget* card) {
        return card->findChild<QWidget*>(QStringLiteral("kpiValue"))->accessibleName();
    };
    ArpSummaryModel summary = monthOfSales().summary;
    auto* kpis = new ExecutiveKpiCardsWidget(summary, false);
    host(kpis, 1440);
    const QList<QWidget*> cards = kpis->grid()->cards();
    QCOMPARE(cards.size(), 8);
    QCOMPARE(valueOf(cards[0]), QStringLiteral("5750.00 SAR"));
    for (const int sales : {0, 5}) {  // Sales and VAT follow revenue growth
        QWidget* badge = badgeOf(cards[sales]);
        QVERIFY(badge);
        QVERIFY(badge->property("up").toBool());
        QVERIFY(badge->property("good").toBool());
        QCOMPARE(badge->findChild<QLabel*>(QStringLiteral("kpiGrowth"))->text(), QStringLiteral("8.3%"));
    }
    QVERIFY(!badgeOf(cards[1])->property("up").toBool());
    QVERIFY(!badgeOf(cards[1])->property("good").toBool());
    QVERIFY(!badgeOf(cards[6]));  // discounts and refunds never have one
    QVERIFY(!badgeOf(cards[7]));
    QCOMPARE(valueOf(cards[7]), QStringLiteral("35.50 SAR"));
    QCOMPARE(cards[7]->findChild<QLabel*>(QStringLiteral("kpiSubtitle"))->text(), QStringLiteral("2 orders"));

    // A falling revenue is red; no sales at all: no badges, no subtitle, an average of 0.00.
    summary.revenueGrowth = -8.26;
    auto* falling = new ExecutiveKpiCardsWidget(summary, false);
    host(falling, 1440);
    QWidget* down = badgeOf(falling->grid()->cards()[0]);
    QVERIFY(!down->property("up").toBool());
    QVERIFY(!down->property("good").toBool());
    QCOMPARE(down->findChild<QLabel*>(QStringLiteral("kpiGrowth"))->text(), QStringLiteral("8.3%"));

    auto* empty = new ExecutiveKpiCardsWidget(ArpSummaryModel{}, false);
    host(empty, 1440);
    QVERIFY(empty->findChildren<QWidget*>(QStringLiteral("kpiBadge")).isEmpty());
    QVERIFY(empty->findChildren<QLabel*>(QStringLiteral("kpiSubtitle")).isEmpty());
    QCOMPARE(valueOf(empty->grid()->cards()[3]), QStringLiteral("0.00 SAR"));
}

// The rows a table draws itself stand and look as the labels they replace:
// the same sizes to the grid, the same pixels, in both directions, with a
// fixed column, bold cells and texts of either direction.
void ArpScreenTest::textRowsAreDrawnAsLabelsWouldDrawThem() {
    const QList<QStringList> texts{{"1", "Latte", "310", "4,650.00 SAR"},
                                   {"2", "Croissant au beurre", "12", "99.00 SAR"},
                                   {"10", "تمر سكري", "7", "7.50 SAR"}};
    for (const char* language : {"en", "ar"}) {
        setLanguage(QLatin1String(language));
        const bool rtl = Localization::instance().isRightToLeft();
        const auto grid = [](QWidget* body) {
            auto* layout = new QGridLayout(body);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->setColumnMinimumWidth(0, 40);
            for (int c = 1; c < 4; ++c) layout->setColumnStretch(c, 10 + 5 * c);
            return layout;
        };
        auto* labels = new QWidget;
        QGridLayout* labelGrid = grid(labels);
        auto* rows = new ArpTextRows;
        grid(rows);
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < 4; ++c) {
                const QFont font = SettingsUi::font(12.5, c == 0 ? 700 : 400);
                QLabel* label = KitText::label(texts[r][c], font, Palette::kBrand, labels);
                SettingsUi::alignToReadingStart(label);
                label->setContentsMargins(10, 9, 10, 9);
                if (c == 0) label->setFixedWidth(40);
                labelGrid->addWidget(label, r, c);
                rows->addCell(r, c, texts[r][c], font, QColor::fromRgb(Palette::kBrand), {10, 9, 10, 9},
                              (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                              c == 0 ? 40 : 0);
            }
        }
        auto* both = new QWidget;
        auto* column = new QVBoxLayout(both);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(labels);
        column->addWidget(rows);
        host(both, 620);
        QCOMPARE(rows->sizeHint(), labels->sizeHint());
        QCOMPARE(rows->minimumSizeHint(), labels->minimumSizeHint());
        QCOMPARE(rows->size(), labels->size());
        QCOMPARE(rows->cellTexts().mid(4, 4), texts[1]);
        QVERIFY2(rows->grab().toImage() == labels->grab().toImage(), language);
    }
}

// The insights card keeps its shadow and gradient as a picture: what it
// paints is what laying them down in place gives (to a shade of rounding in
// the shadow's soft edge), also at each new size, on the page's own ground.
void ArpScreenTest::insightsCardKeepsItsGroundPerSize() {
    const ArpLoaded figures = monthOfSales();
    AiBusinessInsightsWidget card(figures.summary, figures.topProducts, figures.slowMovingProducts, figures.hourlySales,
                                  figures.cashierPerformance, false);
    const QColor page = QColor::fromRgb(Palette::kCoolGround);
    const auto onPage = [&](const QSize& size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(page);
        return image;
    };
    for (const QSize size : {QSize(720, 300), QSize(1101, 263), QSize(480, 420), QSize(60, 40)}) {
        card.resize(size);
        QImage drawn = onPage(size);
        // The card's own paint only, without its texts.
        card.render(&drawn, {}, {}, {});
        QImage inPlace = onPage(size);
        QPainter painter(&inPlace);
        card.paintGround(painter);
        painter.end();
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(inPlace.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                  std::abs(qBlue(a[x]) - qBlue(b[x]))});
        }
        QVERIFY2(worst <= 2,
                 qPrintable(QStringLiteral("%1x%2: off by %3").arg(size.width()).arg(size.height()).arg(worst)));
    }
}

void ArpScreenTest::businessTablesAndStockBars() {
    QList<ProductPerformanceModel> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append({QString::number(i), QStringLiteral("P%1").arg(i), 20 - i, i == 1 ? 99.999 : 10.0, 0, 0});
    const QList<ArpInventoryRow> stock = {
        {"a", "Beans", 12, 5}, {"b", "Milk", 5, 5}, {"c", "Cups", 2, 8}, {"d", "Lids", 4, 0}, {"e", "", 0, 0},
    };
    const QList<ProductPerformanceModel> slow = {{"s1", "Scone", 0, 0, 0, 0}, {"s2", "Tart", 3, 30, 0, 0}};
    auto* cards = new BusinessIntelligenceCards(twelve, slow, stock, {{"Omar", 0, 0, 0}}, false);
    host(cards, 1440);

    // Ten of the twelve, numbered, amounts with two decimals.
    const auto rowsOf = [cards](const char* table) {
        return dynamic_cast<ArpTextRows*>(cards->findChild<QWidget*>(QLatin1String(table)));
    };
    const auto cellsOf = [&](const char* table) { return rowsOf(table) ? rowsOf(table)->cellTexts() : QStringList(); };
    const QStringList top = cellsOf("top10Table");
    QCOMPARE(top.size(), 40);
    QCOMPARE(top.mid(0, 4), (QStringList{"1", "P1", "19", "100.00 SAR"}));
    QCOMPARE(top.at(36), QStringLiteral("10"));
    QCOMPARE(cellsOf("employeeTable"), (QStringList{"Omar", "0", "0.00 SAR", "0.00 SAR"}));
    // Drawn in the table's colours: the figures in brand green, the headers in the text colour.
    const auto inkOf = [](QWidget* widget, const QRect& part = {}) {
        const QImage picture = widget->grab(part.isValid() ? part : widget->rect()).toImage();
        QColor ink = Qt::white;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)).lightness() < ink.lightness()) ink = QColor(picture.pixel(x, y));
        return ink;
    };
    const auto near = [](const QColor& seen, QRgb wanted) {
        const QColor w = QColor::fromRgb(wanted);
        return std::abs(seen.red() - w.red()) <= 24 && std::abs(seen.green() - w.green()) <= 24 &&
               std::abs(seen.blue() - w.blue()) <= 24;
    };
    for (const char* table : {"top10Table", "employeeTable"}) {
        auto* body = cards->findChild<QWidget*>(QLatin1String(table));
        QVERIFY(rowsOf(table));
        const QColor cell = inkOf(rowsOf(table), rowsOf(table)->cellRect(1));
        QVERIFY2(near(cell, Palette::kBrand), qPrintable(table + QStringLiteral(" cell ") + cell.name()));
        const QColor header = inkOf(body->findChild<QLabel*>(QStringLiteral("tableHeader")));
        QVERIFY2(near(header, Palette::kText), qPrintable(table + QStringLiteral(" header ") + header.name()));
    }

    QStringList badges;
    for (QLabel* badge : cards->findChildren<QLabel*>(QStringLiteral("slowBadge"))) badges << badge->text();
    QCOMPARE(badges, (QStringList{"No Sales", "Low Velocity"}));
    QCOMPARE(cards->findChildren<QLabel*>(QStringLiteral("slowSold")).at(1)->text(),
             QStringLiteral("Total Qty Sold: 3 pcs"));

    struct Bar {
        double fill;
        QRgb colour;
    };
    const QList<Bar> expected = {
        {1.0, 0xFF0E4D3A}, {1.0, 0xFFEF4444}, {0.25, 0xFFEF4444}, {0.8, 0xFF0E4D3A}, {0.1, 0xFFEF4444}};
    const QList<ArpBar*> bars = cards->findChildren<ArpBar*>(QStringLiteral("stockBar"));
    QCOMPARE(bars.size(), expected.size());
    for (int i = 0; i < bars.size(); ++i) {
        QCOMPARE(bars[i]->fill(), expected[i].fill);
        QCOMPARE(bars[i]->color().rgba(), expected[i].colour);
    }
    // A product without a name still has its line, in either language.
    QCOMPARE(cards->findChildren<QWidget*>(QStringLiteral("stockRow")).last()->accessibleName(),
             QStringLiteral("منتج"));

    // Nothing to list: each card says so.
    auto* empty = new BusinessIntelligenceCards({}, {}, {}, {}, false);
    host(empty, 1440);
    QStringList texts;
    for (QLabel* text : empty->findChildren<QLabel*>(QStringLiteral("emptyText"))) texts << text->text();
    QCOMPARE(texts, (QStringList{"No product sales recorded", "All items are moving well",
                                 "All stock levels are optimal", "No cashier records for this period"}));
}

void ArpScreenTest::yearlyShares() {
    ArpAmounts<QString> years;
    years.add(QStringLiteral("2023"), 250000);
    years.add(QStringLiteral("2024"), 750000);
    auto* summary = new ArpYearlySummary(years, false);
    host(summary, 1440);
    QCOMPARE(summary->findChild<QLabel*>(QStringLiteral("yearlyTotal"))->text(), QStringLiteral("Total: 1.0M"));
    QStringList rows;
    for (QWidget* row : summary->findChildren<QWidget*>(QStringLiteral("yearRow")))
        rows << row->findChild<QLabel*>(QStringLiteral("yearChip"))->text() + QLatin1Char(' ') +
                    row->findChild<QLabel*>(QStringLiteral("yearAmount"))->text() + QLatin1Char(' ') +
                    row->findChild<QLabel*>(QStringLiteral("yearShare"))->text() + QLatin1Char(' ') +
                    QString::number(row->findChild<ArpBar*>()->fill());
    QCOMPARE(rows, (QStringList{QStringLiteral("2023 \u20C1 250.0K 25.0% 0.25"),
                                QStringLiteral("2024 \u20C1 750.0K 75.0% 0.75")}));

    ArpAmounts<QString> nothing;
    nothing.add(QStringLiteral("2025"), 0);
    auto* zero = new ArpYearlySummary(nothing, true);
    host(zero, 1440);
    QCOMPARE(zero->findChild<QLabel*>(QStringLiteral("yearShare"))->text(), QStringLiteral("0.0%"));
    QCOMPARE(zero->findChild<ArpBar*>()->fill(), 0.0);
    QCOMPARE(zero->findChild<QLabel*>(QStringLiteral("yearlyTotal"))->text(), QStringLiteral("الإجمالي: 0"));
}

void ArpScreenTest::libraryCategoriesAndColumns() {
    QStringList seen;
    auto* library = new PrintableReportsLibrary(false, {});
    host(library, 1200);
    QCOMPARE(library->categoryChips().size(), 6);
    QVERIFY(library->categoryChips()[0]->isSelected());
    QTRY_COMPARE(library->grid()->cards().size(), 6);
    QCOMPARE(library->grid()->cards()[0]->accessibleName(), QStringLiteral("Daily Sales Summary"));
    QCOMPARE(library->grid()->columnCount(), 2);

    click(library->categoryChips()[5]);
    QVERIFY(library->categoryChips()[5]->isSelected());
    QVERIFY(!library->categoryChips()[0]->isSelected());
    QTRY_COMPARE(library->grid()->cards().size(), 2);
    const QList<QWidget*> employee = library->grid()->cards();
    QTRY_COMPARE(employee[0]->y(), employee[1]->y());

    int total = 0;
    for (const auto& category : PrintableReportsLibraryTestAccess::reportCategories(true))
        total += category.reports.size();
    QCOMPARE(total, 23);

    // Under 800 the cards stack; a long description keeps to two lines.
    m_host->resize(760, 1400);
    QTRY_COMPARE(library->grid()->columnCount(), 1);
    QTRY_VERIFY(library->grid()->cards()[1]->y() > library->grid()->cards()[0]->y());
}

void ArpScreenTest::libraryButtonsReachThePrintSeam() {
    QVERIFY(open());
    waitLoaded();
    auto* library = m_screen->body()->findChild<PrintableReportsLibrary*>();
    QVERIFY(library);
    click(library->categoryChips()[3]);
    QTRY_COMPARE(library->grid()->cards().size(), 4);
    QWidget* vat = library->grid()->cards()[0];
    QCOMPARE(vat->accessibleName(), QStringLiteral("VAT Summary Report"));
    m_screen->scrollArea()->ensureWidgetVisible(vat);

    click(vat->findChild<QWidget*>(QStringLiteral("printButton")));
    QCOMPARE(m_printer->dialogs, QList<QString>{QStringLiteral("VAT Summary Report")});
    QTRY_VERIFY(shownToasts(m_screen.get()).contains(QStringLiteral("success: Report sent to printer")));
    QVERIFY(m_printer->dialogDocument && m_printer->dialogDocument->layout);

    // A cancelled dialog printed nothing and claims nothing; the notice it raised goes.
    m_printer->dialogPrints = false;
    for (MotionToast* toast : m_screen->findChildren<MotionToast*>()) toast->hide();
    click(library->grid()->cards()[2]->findChild<QWidget*>(QStringLiteral("previewButton")));
    click(library->grid()->cards()[3]->findChild<QWidget*>(QStringLiteral("pdfButton")));
    QCOMPARE(m_printer->dialogs.mid(1),
             (QList<QString>{QStringLiteral("Profit & Loss (P&L)"), QStringLiteral("Payment Methods Report")}));
    QTest::qWait(50);
    for (const QString& toast : shownToasts(m_screen.get())) QVERIFY2(!toast.startsWith("success"), qPrintable(toast));

    // Excel only tells.
    click(library->grid()->cards()[1]->findChild<QWidget*>(QStringLiteral("excelButton")));
    QCOMPARE(m_printer->dialogs.size(), 3);
    QVERIFY(
        shownToasts(m_screen.get()).contains(QStringLiteral("info: Exporting Excel for report: VAT Details Report")));
}

void ArpScreenTest::printWithoutFiguresAndPrintFailures() {
    m_repo->failing.insert(QStringLiteral("summary"));
    QVERIFY(open());
    QTRY_COMPARE(m_screen->body()->property("state").toString(), QStringLiteral("error"));
    // After an error the report still prints, with zero figures.
    ArpScreenTestAccess::handleReportPrint(*m_screen, QStringLiteral("Daily Sales Summary"));
    QCOMPARE(m_printer->dialogs.size(), 1);

    m_printer->failDialog = true;
    ArpScreenTestAccess::handleReportPrint(*m_screen, QStringLiteral("Daily Sales Summary"));
    QVERIFY(shownToasts(m_screen.get()).contains(QStringLiteral("info: Error generating report: dialog failed")));
    QCOMPARE(m_screen->body()->property("state").toString(), QStringLiteral("error"));
}

QTEST_MAIN(ArpScreenTest)
#include "arp_screen_test.moc"
