#pragma once

#include "core/ui/components/screen_header.h"
#include "features/dashboard/state/dashboard_counters.h"
#include "features/dashboard/state/recent_operations_cubit.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class DashboardCard;
class QFrame;
class QLabel;
class QTimer;
class QVariantAnimation;
class RecentOperations;

// The grid of seven cards: one to three columns by the page's width.
class DashboardCardGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    explicit DashboardCardGrid(QWidget* parent = nullptr);

    void setCards(const QList<DashboardCard*>& cards);
    // Columns and cell shape follow the whole page's width, not the grid's.
    void setPageWidth(int width);
    int columns() const;
    double aspect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static int columnsFor(int pageWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<DashboardCard*> m_cards;
    int m_pageWidth = 0;
};

// The main window's first page: the welcome header, the business-day age
// notice, the cards of the user's role with their live counters, and the
// recent operations.
class DashboardHome final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardCount = 7;
    static constexpr int kEntryMs = 600;
    static constexpr int kStaggerStepMs = 150;

    struct Dependencies {
        // Opens the main window's entry of a card id (or warns that it has none).
        std::function<void(const QString& id)> onCardTap;
        bool isManager = false;
        // The store's name as held when the page opens; "Tallora" without one.
        std::optional<QString> storeName;
        std::optional<HeaderUser> currentUser;
        // How long the open business day has run; nothing when none is open.
        std::function<std::optional<std::chrono::milliseconds>()> sessionAge;
        // Asked once when the page opens: the invoice list and the categories.
        std::function<void()> refreshSources;
        DashboardCounters::Dependencies counters;
        RecentOperationsCubit::Dependencies recent;
    };

    explicit DashboardHome(Dependencies dependencies, QWidget* parent = nullptr);
    ~DashboardHome() override;

    QList<DashboardCard*> cards() const { return m_cards; }
    DashboardCard* card(const QString& id) const;
    DashboardCardGrid* grid() const { return m_grid; }
    RecentOperations* recentOperations() const { return m_recent; }
    DashboardCounters* counters() const { return m_counters; }
    RecentOperationsCubit* recentCubit() const { return m_recentCubit; }
    ScreenHeader* header() const { return m_header; }
    // The banner's text; empty while it is hidden.
    QString bannerText() const;
    bool bannerIsWarning() const { return m_bannerWarning; }
    QString welcomeText() const;
    // Everything that moves by itself on this page: the entry animations and
    // the stagger timer.
    QList<QObject*> movingParts() const;
    static QString cardSubtitleForClosedDays(std::optional<int> closedDays, bool arabic);
    // Sets up the page's fonts and draws its card icons out of sight, a step
    // a turn, while the login screen waits; once a run.
    static void drawAhead();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildCards();
    void retranslate();
    void updateCardTexts();
    void updateBanner();
    void startNextEntry();

    Dependencies m_deps;
    DashboardCounters* m_counters;
    RecentOperationsCubit* m_recentCubit;
    ScreenHeader* m_header = nullptr;
    QFrame* m_banner;
    QLabel* m_bannerIcon;
    QLabel* m_bannerText;
    bool m_bannerWarning = false;
    DashboardCardGrid* m_grid;
    RecentOperations* m_recent;
    QList<DashboardCard*> m_cards;
    QList<QVariantAnimation*> m_entries;
    QTimer* m_stagger;
    int m_nextEntry = 0;
    int m_staggerLeft = -1;  // of the stagger's wait, while the page is hidden
};
