#pragma once

#include "core/error/failure.h"
#include "core/ui/components/pressable.h"
#include "features/dashboard/ui/sidebar_item.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CustomSidebar;
class StockAlertsHub;
class UserCubit;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

// The logo block at the top of the side bar.
class _SidebarHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 96;
    explicit _SidebarHeader(QWidget* parent = nullptr);
    void setCompact(bool compact);
    bool compact() const { return m_compact; }
    // Whether the logo image loaded (otherwise the emblem is drawn).
    bool showsLogoImage() const { return !m_logo.isNull(); }
    static QString logoAssetPath();
    // Starts decoding the logo on a worker, unless it is decoded already: the
    // first header made after that takes it instead of reading the file.
    static void readLogoAhead();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_compact = false;
    QPixmap m_logo;
};

// One navigation row: 48 px, rounded, icon and (while labels show) the title.
class SidebarRow final : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kFadeMs = 160;

    SidebarRow(CustomSidebar* bar, int index, QWidget* parent = nullptr);

    void setItem(const SidebarItem& item);
    const SidebarItem& item() const { return m_item; }
    int index() const { return m_index; }
    bool isSelected() const;
    // The bar keeps the one hovered row.
    bool isHovered() const;
    bool showsBadge() const;
    // The background the row is fading to (transparent, faint white or green).
    QColor targetBackground() const;
    QColor currentBackground() const { return m_background; }
    void refreshLook();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CustomSidebar* m_bar;
    int m_index;
    SidebarItem m_item;
    QColor m_background = Qt::transparent;
    // Whether the row was chosen when its look was last brought up to date.
    bool m_lookSelected = false;
    QVariantAnimation* m_fade;
};

// The current user at the foot of the side bar.
class SidebarUserPanel final : public QWidget {
    Q_OBJECT
public:
    // `users` gives the signed-in account; none: nobody.
    SidebarUserPanel(CustomSidebar* bar, UserCubit* users, QWidget* parent = nullptr);
    QString nameText() const;
    QString roleText() const;
    bool showsPhoto() const { return !m_photo.isNull(); }
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the panel was last drawn from.
    struct Shown {
        QString name;
        bool manager = false;
        QString photo;
        QDateTime photoChanged;
        bool operator==(const Shown&) const = default;
    };

    CustomSidebar* m_bar;
    QPointer<UserCubit> m_users;
    QPixmap m_photo;
    std::optional<Shown> m_shown;
};

// The edge of the entries' list where more entries lie beyond what shows: a
// fade into the bar's green with a chevron; a tap scrolls that way.
class SidebarMoreCue final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 22;
    SidebarMoreCue(QScrollArea* scroll, bool below, QWidget* parent);
    bool below() const { return m_below; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollArea* m_scroll;
    bool m_below;
};

// The navigation column of the main window. It animates between 270 px
// with labels and 70 px with icons only; it never changes the selection or
// the collapsed flag itself: the main window owns both.
class CustomSidebar final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kExpandedWidth = 270;
    static constexpr double kCollapsedWidth = 70;
    static constexpr int kDurationMs = 300;

    CustomSidebar(QList<SidebarItem> items, int selectedIndex, std::function<void(int)> onItemSelected,
                  bool isCollapsed, std::function<void()> onToggleCollapse = {}, UserCubit* users = nullptr,
                  StockAlertsHub* alerts = nullptr, QWidget* parent = nullptr);

    // The parent's rebuild: new entries, selection and collapsed flag. The
    // width animates toward the flag's end when it is not there already.
    void rebuild(QList<SidebarItem> items, int selectedIndex, bool isCollapsed);

    const QList<SidebarItem>& items() const { return m_items; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isCollapsed() const { return m_isCollapsed; }
    int hoveredIndex() const { return m_hovered; }
    void setHovered(int index);

    // The width drawn now (the animated value held between 56 and 320).
    double drawnWidth() const;
    bool isCompact() const { return drawnWidth() < 100; }
    bool showsLabels() const { return drawnWidth() > 100; }
    bool isAnimating() const;

    bool hasCollapseButton() const { return static_cast<bool>(m_onToggleCollapse); }
    QWidget* collapseButton() const { return m_collapseButton; }
    QString collapseTooltip() const;
    QList<SidebarRow*> rows() const { return m_rows; }
    SidebarRow* row(const QString& id) const;
    SidebarUserPanel* userPanel() const { return m_userPanel; }
    QWidget* logoutTile() const { return m_logout; }
    _SidebarHeader* header() const { return m_header; }
    // The cues that more entries lie below or above the visible part of the list.
    SidebarMoreCue* moreBelowCue() const { return m_moreBelow; }
    SidebarMoreCue* moreAboveCue() const { return m_moreAbove; }
    QScrollArea* entriesArea() const { return m_scroll; }
    // The stock alerts the notifications entry counts; none: no count.
    StockAlertsHub* alerts() const { return m_alerts; }

    // Draws a bar of these entries once, off the screen, a part per turn of
    // the loop: the icons and the titles' letters are then ready when the
    // first main window's bar is drawn, on the turn that shows it. Once per
    // process; `items` need no pages.
    static void drawAhead(QList<SidebarItem> items);

    // Hands the entry to the owner on the turn after this one.
    void select(int index);
    void toggleCollapse();
    void logout();
    // What a confirmed logout does: replace every page with the login page.
    // A failure leaves the user where they were, with an error toast.
    void setNavigateToLogin(std::function<Result<void>()> navigate) { m_navigateToLogin = std::move(navigate); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void drawAheadOnceTheLogoIsRead(QList<SidebarItem> items);
    void placeCues();
    void runAnimation();
    void applyWidth();
    void rebuildRows();

    QList<SidebarItem> m_items;
    int m_selectedIndex;
    std::function<void(int)> m_onItemSelected;
    bool m_isCollapsed;
    std::function<void()> m_onToggleCollapse;
    std::function<Result<void>()> m_navigateToLogin;
    StockAlertsHub* m_alerts;
    int m_hovered = -1;

    double m_controller = 0;  // 0 expanded .. 1 collapsed
    QVariantAnimation* m_animation;

    _SidebarHeader* m_header;
    QWidget* m_collapseButton = nullptr;
    QScrollArea* m_scroll;
    SidebarMoreCue* m_moreBelow = nullptr;
    SidebarMoreCue* m_moreAbove = nullptr;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rowsLayout;
    QList<SidebarRow*> m_rows;
    SidebarUserPanel* m_userPanel;
    QWidget* m_logout;
};
