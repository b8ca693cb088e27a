#pragma once

#include "features/sessions/state/session_history_cubit.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "features/sessions/ui/shift_financial_card.h"
#include "core/theme/responsive_helper.h"

#include <QWidget>

class ActivityLogModel;
class QBoxLayout;
class ActivityRowDelegate;
class CategoryTabs;
class DayItemDelegate;
class DayListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTabBar;
class QAbstractButton;
class QVBoxLayout;
class QVariantAnimation;

// The history of business days: the days on the left with their user and
// date filters, the selected day on the right with its header, its
// operation log and its daily report. Embedded in the sessions page it is
// the two panes alone; as a page of its own it has a bar with a back arrow.
class SessionHistoryScreen final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        SessionHistoryCubit::Dependencies history;
        ShiftFinancialCard::Dependencies financial;
        DailyReportPreviewScreen::Dependencies preview;
        // Today, the last day the date filter offers.
        std::function<QDate()> today;
        // Leaves the page of its own for the page that opened it (its back
        // arrow and Escape); unused when embedded.
        std::function<void()> back;
    };

    explicit SessionHistoryScreen(Dependencies deps, bool embedded, QWidget* parent = nullptr);

    SessionHistoryCubit& cubit() const { return *m_cubit; }
    bool embedded() const { return m_embedded; }

    // Left pane.
    QListView* dayList() const { return withDayList().m_dayList; }
    CategoryTabs* userChips() const { return withDayList().m_chips; }
    QAbstractButton* dateButton() const { return withDayList().m_dateButton; }
    QLabel* dayCountBadge() const { return withDayList().m_badge; }
    QLabel* appBarSubtitle() const { return m_barSubtitle; }
    // The left pane's page on show: "loading", "empty" or "list"; the right
    // pane's: "placeholder" or "detail".
    QString leftPage() const;
    QString rightPage() const;

    // Right pane.
    QLabel* detailTitle() const { return m_detailTitle; }
    QWidget* detailHeader() const { return withDetail().m_header; }
    // None while the day shown is open.
    QAbstractButton* printAction() const;
    QAbstractButton* deleteAction() const { return m_deleteAction; }
    QTabBar* tabs() const { return withDetail().m_tabs; }
    QLineEdit* logSearch() const { return withDetail().m_search; }
    QComboBox* logKind() const { return withDetail().m_kind; }
    QListView* logList() const { return withDetail().m_logList; }
    // The operation log's page: "loading", "empty" or "list".
    QString logPage() const;
    // The report tab's page: "closedOnly", "loading", "failed", "empty" or "report".
    QString reportPage() const;
    QWidget* reportPane() const { return withReportTab().m_reportReady; }
    QAbstractButton* reportPrintAction() const { return m_reportPrint; }
    QAbstractButton* reportTableAction() const { return m_reportTable; }

    // The texts of the header's labelled values and the report's key figures.
    QStringList headerValues() const;
    QStringList reportFigures() const;

    // The header's and the tab's actions.
    // Reads the day's report off the UI thread, then shows it to print.
    void printReport(const Session& day);
    void showPrintPreview(const Session& day, const SessionHistoryCubit::ReportRead& read);
    void deleteDay(const Session& day);
    void openTransactions();

    // The back arrow of the page of its own; none when embedded.
    QAbstractButton* backAction() const { return m_back; }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildAppBar();
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    // The parts not on screen at first are made when first needed: the
    // filters and the list, the day's pane with its log, the report tab.
    void ensureDayList();
    // The day's pane whole, its frame (header and tabs) alone, or the frame
    // with the log's search and kind bar.
    void ensureDetail();
    void ensureDetailFrame();
    void ensureLogBar();
    void ensureReportTab();
    const SessionHistoryScreen& withDayList() const {
        const_cast<SessionHistoryScreen*>(this)->ensureDayList();
        return *this;
    }
    const SessionHistoryScreen& withDetail() const {
        const_cast<SessionHistoryScreen*>(this)->ensureDetail();
        return *this;
    }
    const SessionHistoryScreen& withReportTab() const {
        const_cast<SessionHistoryScreen*>(this)->ensureReportTab();
        return *this;
    }
    QWidget* buildLogTab();
    void buildLogStack();
    QWidget* buildReportTab();
    void render();
    void renderList();
    void renderFilters();
    void renderDetail();
    void renderDetailWhenMade();
    // The first screenful of the days' cards drawn ahead, a few a turn from
    // `from` on, then `then` on a turn of its own.
    void drawCardsAhead(int from, std::function<void()> then);
    void buildHeader();
    void renderHeader(const Session& day);
    // Brings the header to the chosen day now, or on a later turn.
    void renderHeaderWhenDue(bool later);
    void renderLog();
    void keepLogBar(bool keep);
    void renderReport();
    void pickDateRange();
    void animateSelection(const QString& id);

    Dependencies m_deps;
    const bool m_embedded;
    SessionHistoryCubit* m_cubit;
    quint64 m_printTicket = 0;  // only the newest print's report is shown

    QAbstractButton* m_back = nullptr;
    QLabel* m_barSubtitle = nullptr;
    QStackedWidget* m_leftStack = nullptr;
    QWidget* m_filterRow = nullptr;
    CategoryTabs* m_chips = nullptr;
    QAbstractButton* m_dateButton = nullptr;
    QStackedWidget* m_listStack = nullptr;
    bool m_listFillWaits = false;
    bool m_filtersShown = false;
    QLabel* m_badge = nullptr;
    QListView* m_dayList = nullptr;
    DayListModel* m_days = nullptr;
    DayItemDelegate* m_cards = nullptr;
    QString m_shownSelection;
    QString m_fadingSelection;
    QVariantAnimation* m_selectionTurn = nullptr;

    QStackedWidget* m_rightStack = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerLayout = nullptr;
    QWidget* m_headerContent = nullptr;
    QLabel* m_detailTitle = nullptr;
    class StatusPill;
    StatusPill* m_statusPill = nullptr;
    QLabel* m_opener = nullptr;
    // The open time, close time and length, each a tile over two lines.
    struct HeaderStat {
        QWidget* box = nullptr;
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
    };
    HeaderStat m_stats[3];
    QAbstractButton* m_printAction = nullptr;
    QAbstractButton* m_deleteAction = nullptr;
    QStringList m_headerValues;
    bool m_headerWaits = false;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_tabStack = nullptr;

    static constexpr int kLogBarOneRowFrom = Breakpoints::kDayLogBarOneRow;
    QWidget* m_logTab = nullptr;
    QBoxLayout* m_logBar = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_kind = nullptr;
    QStackedWidget* m_logStack = nullptr;
    QListView* m_logList = nullptr;
    // A later day's log loading over a shown one: the spinner is drawn in the
    // emptied list rather than on a page of its own.
    QVariantAnimation* m_logSpin = nullptr;
    double m_logSpinPhase = 0;
    bool m_logSpinning = false;
    bool m_logBarKept = false;
    ActivityLogModel* m_log = nullptr;
    ActivityRowDelegate* m_logDelegate = nullptr;

    QStackedWidget* m_reportStack = nullptr;
    QLabel* m_reportError = nullptr;
    QWidget* m_reportReady = nullptr;
    // The document's height in the report tab, scrolled with the figures above it.
    static constexpr int kReportDocumentHeight = 560;
    QWidget* m_figuresBar = nullptr;
    QBoxLayout* m_figuresLayout = nullptr;
    int m_figuresOneRowWidth = 0;
    QVBoxLayout* m_reportLayout = nullptr;
    QAbstractButton* m_reportPrint = nullptr;
    QAbstractButton* m_reportTable = nullptr;
    ShiftFinancialCard* m_financial = nullptr;
    QWidget* m_preview = nullptr;
    QStringList m_reportFigures;
    quint64 m_shownReport = 0;
};
