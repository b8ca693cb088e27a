#pragma once

#include "core/error/failure.h"
#include "shared/account/user.h"
#include "features/dashboard/ui/sidebar_item.h"
#include "core/theme/responsive_helper.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CustomSidebar;
class IdleDetector;
class PosStatusBarHost;
class QAbstractAnimation;
class QFrame;
class QLabel;
class QVariantAnimation;
class ProductCubit;
class SalesRepositoryImpl;
class SettingsCubit;
class StockAlertsHub;
class UserCubit;
struct StockAlert;

// The side bar in a drawer over the narrow window.
class DashboardDrawer final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardDrawer(QWidget* parent);
    void setSidebar(CustomSidebar* sidebar);
    // The bar is made the first time it is wanted: most windows are wide
    // and never open the drawer.
    void setSidebarMaker(std::function<CustomSidebar*()> make);
    CustomSidebar* sidebar();
    bool hasSidebar() const { return m_sidebar != nullptr; }
    void open();
    void close();
    bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    CustomSidebar* m_sidebar = nullptr;
    std::function<CustomSidebar*()> m_makeSidebar;
    QVariantAnimation* m_slide;
    double m_progress = 0;
    bool m_open = false;
};

// The window a user works in after logging in: the entries their role
// allows, the page of the selected entry, the status bar, the idle lock
// around everything, and the stock alerts as toasts. Wide windows show the
// side bar beside the page; below 1000 px a top bar opens it in a drawer.
class DashboardScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = Breakpoints::kDrawerBelow;

    struct Dependencies {
        // A new login page for each return to it (the idle lock, a logout).
        std::function<QWidget*()> loginPage;
        // The signed-in account, for the entries, the side bar and the pages; none: nobody.
        UserCubit* users = nullptr;
        // The store settings, for the top bar's name and the idle lock; none: defaults.
        SettingsCubit* settings = nullptr;
        // The catalogue's first page, read when the window is made; none: nothing to read.
        ProductCubit* products = nullptr;
        // Handed to the pages that read sales.
        std::shared_ptr<SalesRepositoryImpl> salesRepository;
        // The stock read when the window is made, the alert count and the alert
        // toasts; none: no alerts.
        StockAlertsHub* alerts = nullptr;
    };

    explicit DashboardScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    // A home-page card: opens the entry with that id, or warns when there is none.
    void handleCardTap(const QString& cardId);

    int selectedIndex() const { return m_selectedIndex; }
    bool isCollapsed() const { return m_collapsed; }
    bool isNarrow() const { return m_narrow; }
    QString selectedId() const { return m_pageId; }
    QWidget* currentPage() const { return m_page; }
    CustomSidebar* sidebar() const { return m_sidebar; }
    DashboardDrawer* drawer() const { return m_drawer; }
    QFrame* topBar() const { return m_topBar; }
    QString topBarTitle() const;
    IdleDetector* idleDetector() const { return m_idle; }
    PosStatusBarHost* statusBar() const { return m_statusBar; }
    // How many times the window was built (a tap, a collapse, a language change).
    int buildCount() const { return m_builds; }

    void openDrawer();

    // Reads on a worker what a new main window would read from disk on the
    // UI thread (the side bar's logo); a login screen asks for it while it waits.
    static void readAhead();

    // The warning text of a stock alert, in the language of the last build.
    static QString stockAlertText(const StockAlert& alert, bool isArabic);
    static QString screenNotAvailableText(bool isArabic);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class DashboardScreenTestAccess;
    // Selects the entry at `index` of `items` (the side bar, the drawer, a card).
    void _onSidebarSelected(int index, const QList<SidebarItem>& items);
    // The entries for the current user and language, with fresh page makers.
    QList<SidebarItem> _buildSidebarItems() const;
    void build();
    void applyLayout();
    void showPage(const SidebarItem& item);
    void showSelectedPage();
    // Makes the page of `item` in place of the one shown; placePage shows it.
    void makePage(const SidebarItem& item);
    void placePage();
    // Takes `page` off the screen at once; it is destroyed on a turn of its
    // own after the window's next frame.
    void dropPage(QWidget* page);
    void deleteDroppedPages();
    // The leaving page's running animations wait while it stays on show;
    // they go on if it is chosen again before the new page is placed.
    void pauseLeavingMotion();
    void resumeLeavingMotion();
    void updateTopBar();
    void onIdle();
    // Every page gives way to a new login page; fails when none can be made.
    Result<void> goToLogin();
    const std::optional<User>& curUser() const;
    int idleMinutes() const;

    Dependencies m_deps;
    int m_selectedIndex = 0;
    bool m_collapsed = false;
    bool m_narrow = false;
    bool m_builtArabic = true;
    int m_builds = 0;
    bool m_firstPageQueued = false;
    mutable std::optional<std::optional<User>> m_curUser;  // read once, on first need

    IdleDetector* m_idle;
    QWidget* m_frame;
    QFrame* m_topBar;
    QLabel* m_topTitle;
    CustomSidebar* m_sidebar;
    QWidget* m_pageArea;
    QPointer<QWidget> m_page;
    QString m_pageId;
    // The page on show while the one made in its place waits for its turn.
    QPointer<QWidget> m_leaving;
    QString m_leavingId;
    QList<QPointer<QAbstractAnimation>> m_pausedMotion;
    // Pages off the screen, waiting to be destroyed.
    QList<QPointer<QWidget>> m_dropped;
    bool m_dropQueued = false;
    PosStatusBarHost* m_statusBar;
    DashboardDrawer* m_drawer;
};
