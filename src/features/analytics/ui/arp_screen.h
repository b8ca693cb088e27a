#pragma once

#include "core/error/failure.h"
#include "features/analytics/data/arp_repository.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/state/arp_state.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "shared/business_day/session.h"
#include "shared/store/store_info.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ArpActionButton;
class ArpCubit;
class QuickActionToolbar;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SmartFilterToolbar;

// The manager's analytics page: a period (or one business day of it), its
// figures as cards, tables, sentences and charts, and the printable reports.
class ArpScreen final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        // The page's own state holder; the page keeps it for as long as it lives.
        ArpCubit* cubit = nullptr;
        // The business days opened in a period, newest first; empty when the read fails.
        std::function<QFuture<QList<Session>>(const QDateTime& start, const QDateTime& end)> sessionsInRange;
        // The store settings the printed report reads.
        std::function<Result<StoreInfo>()> loadStore;
        // The reader the monthly top products ask for a month they show.
        std::shared_ptr<ArpRepository> repository;
        // Opens the day history; the "History" button is hidden without it.
        std::function<void()> openHistory;
    };

    explicit ArpScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~ArpScreen() override;

    // The chart panels of the loaded page, in the order they stand.
    enum class ChartPanel {
        interactiveCharts,
        dailySales,
        monthlySales,
        monthlyProducts,
        hourlySales,
        categoryShares,
        salesVsRefunds,
        topProducts,
    };

    // What the page holds, for tests.
    const QDateTime& startDate() const { return m_startDate; }
    const QDateTime& endDate() const { return m_endDate; }
    const std::optional<QString>& selectedSessionId() const { return m_selectedSessionId; }
    DatePreset selectedPreset() const { return m_selectedPreset; }
    const QList<Session>& sessions() const { return m_sessions; }
    SmartFilterToolbar* filterToolbar() const { return m_toolbar; }
    QuickActionToolbar* quickActions() const { return m_quickActions; }
    QWidget* body() const { return m_body; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ArpActionButton* dayFilterButton() const { return m_dayFilter; }
    ArpActionButton* calendarButton() const { return m_calendar; }
    ArpActionButton* historyButton() const { return m_history; }
    QWidget* filterChips() const { return m_chips; }
    struct AdvancedFilters {
        std::optional<QString> cashier, category, paymentMethod, shift;
        bool vatOnly = false;
        bool discountedOnly = false;
        bool operator==(const AdvancedFilters&) const = default;
    };
    const AdvancedFilters& advancedFilters() const { return m_filters; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ArpScreenTestAccess;
    void _onPresetSelected(DatePreset preset);
    void _selectDateRange();
    void _resetFilters();
    void _handleReportPrint(const QString& title);
    QWidget* buildScroll();
    QHBoxLayout* buildHeader(QWidget* parent);
    void addPeriodButtons(QHBoxLayout* header, QWidget* parent);
    SmartFilterToolbar* buildFilterToolbar(QWidget* parent);
    QFuture<void> _loadSessions();
    void load();
    void showState(const ArpState& state);
    void refreshChrome();
    void refreshChips();
    void applyWidth();
    void _buildSessionFilter();
    void chooseDay(const QString& id);
    void applyPickedRange(const QDate& first, const QDate& last);
    QString _getDateRangeText() const;
    bool _hasDateFilter() const;
    bool _hasAnyFilter() const;
    void _showNotice(const QString& text);
    ReportPeriod reportPeriod() const;
    // The chart panels are drawn by their own widgets; none yet stands here.
    // A panel may leave the rest of its making in `steps`.
    QWidget* chartPanel(ChartPanel panel, const ArpLoaded& loaded, QWidget* parent, ArpSteps& steps);
    // Where the monthly best sellers are read: the page's reader, on its pool.
    ArpMonthlyProductsSection::Dependencies monthReader() const;
    // Makes a section in `parent`; what it leaves in `steps` is made on the
    // next turns.
    using SectionMaker = std::function<QWidget*(QWidget* parent, ArpSteps& steps)>;
    // The loaded page's sections in the order they stand, each made when asked.
    QList<SectionMaker> loadedSections(const std::shared_ptr<const ArpLoaded>& loaded);
    void addNextSection();
    // Keeps at least half a screen of room below the sections made so far
    // and `coming`, a section about to be shown.
    void keepRoomAhead(int coming = 0);
    // Hides a part that has left the page and deletes it over the next
    // turns, once the page is at rest (see m_waitingTakedowns).
    void takeDown(QWidget* part);
    // True while the page's figures are read or its sections made.
    bool isBusy() const;
    // Starts taking down the parts that waited for the page to be at rest.
    void takeDownWaiting();
    // The loaded page's body and the sections that need no figures, made
    // while the figures are read; `prepareAhead` starts them, `dropAhead`
    // takes them down when the load ends otherwise.
    void prepareAhead();
    void dropAhead();
    void runAheadStep();
    QWidget* reportsLibrary(QWidget* parent, ArpSteps& steps);

    Dependencies m_deps;
    QPointer<ArpCubit> m_cubit;
    bool m_isArabic;

    QDateTime m_startDate;
    QDateTime m_endDate;
    std::optional<QString> m_selectedSessionId;
    QList<Session> m_sessions;
    QDateTime m_defaultStart;
    QDateTime m_defaultEnd;
    DatePreset m_selectedPreset = DatePreset::thisMonth;
    AdvancedFilters m_filters;

    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_chrome = nullptr;
    QLabel* m_periodText = nullptr;
    QuickActionToolbar* m_quickActions = nullptr;
    ArpActionButton* m_calendar = nullptr;
    ArpActionButton* m_dayFilter = nullptr;
    ArpActionButton* m_history = nullptr;
    QWidget* m_chips = nullptr;
    SmartFilterToolbar* m_toolbar = nullptr;
    QWidget* m_body = nullptr;
    // A loaded page is made over several turns, top first, each running
    // steps of it within a budget, so the window stays live while a year's
    // charts are laid out; the body reads "loaded" once the last is in.
    QPointer<QWidget> m_sections;
    QList<SectionMaker> m_pendingSections;
    // The rest of the section made last, run before the next section.
    ArpSteps m_sectionSteps;
    // Where a section being made leaves what must be made before it is
    // shown; taken in front of its showing.
    ArpSteps m_unshownSteps;
    // The newest month's best sellers, read from the moment the period's
    // figures land while the sections above their panel are made; taken by
    // that panel when it is made.
    std::optional<ArpMonthlyProductsSection::StartedRead> m_newestMonth;
    QTimer m_nextSection;
    // The body made ahead, hidden in the page until the figures land, with
    // the printable reports in it (not yet placed among its sections) and
    // the steps of theirs still to run.
    QPointer<QWidget> m_aheadBody;
    QPointer<QWidget> m_aheadLibrary;
    ArpSteps m_aheadSteps;
    QTimer m_nextAhead;
    int m_pull = 0;
    // Let go by the window and taking its body down before it goes.
    bool m_leaving = false;
    // Parts let go while the page was busy, hidden, to be deleted when it is
    // at rest: freeing a page's widgets while the readers allocate as fast as
    // they can has the window's thread wait on the allocator behind them (a
    // section let go during a year's read took 20 ms for 3 of work).
    QList<QPointer<QWidget>> m_waitingTakedowns;
    QTimer m_restTakedowns;
};
