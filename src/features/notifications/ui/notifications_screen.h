/*
 * Declares the notifications page and the widgets it is made of: a row of counters, a bar of
 * filters and bulk actions, and one card for an alert. The screen keeps a reference to its
 * NotificationsCubit and pointers to the parts it builds, which its getters hand out. User actions
 * leave the bar and the cards through std::function callbacks given at construction, so neither
 * widget type refers to the cubit here. The row, the bar and the cards declare resizeEvent and
 * keep their current layout as a member, with a start value for the time before the first layout.
 */
#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/notifications/state/notifications_states.h"
#include "core/theme/responsive_helper.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

// These types appear below only behind pointers, references or template arguments, so a
// declaration is enough. KitIcon is held by value in SummaryCard and therefore needs its full
// header.
class GradientIconButton;
class NotificationsCubit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ScreenHeader;
class UserCubit;

// One counter of the summary row.
class SummaryCard final : public QWidget {
    Q_OBJECT
public:
    SummaryCard(const QString& label, int count, const KitIcon& icon, QRgb accent, QWidget* parent = nullptr);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    const QString& label() const { return m_label; }
    int count() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    // Set at construction and without a setter in this class, like the label, icon and accent.
    // Only the compact flag has one.
    int m_count;
    KitIcon m_icon;
    QRgb m_accent;
    bool m_compact = false;
};

// Read, urgent and unread counters, arranged by the width they get.
class SummaryRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStackedBelow = Breakpoints::kMedium;
    static constexpr int kAllInLineFrom = Breakpoints::kNotificationsAllInLine;

    SummaryRow(int read, int urgent, int unread, QWidget* parent = nullptr);
    // QList::at does no bounds handling in release builds, so the index must lie within the cards
    // the row holds.
    SummaryCard* card(int index) const { return m_cards.at(index); }
    // 0 stacked, 1 two and one, 2 three in a line.
    int arrangement() const { return m_arrangement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    QList<SummaryCard*> m_cards;
    QGridLayout* m_grid;
    // -1 matches none of the arrangements 0, 1 and 2, so a row that was never arranged can be told
    // from one that is stacked.
    int m_arrangement = -1;
};

// A filter choice with its count.
class NotifyFilterChip final : public QPushButton {
    Q_OBJECT
public:
    NotifyFilterChip(const QString& label, int count, QRgb color, bool selected, QWidget* parent = nullptr);
    void setCompact(bool compact);
    bool isSelected() const { return m_selected; }
    int count() const { return m_count; }
    const QString& label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    int m_count;
    QRgb m_color;
    // Separate from the checked state that QPushButton keeps itself: isSelected() reads this flag,
    // not isChecked().
    bool m_selected;
    bool m_compact = false;
};

// The filter chips and the two actions on many alerts.
class FiltersBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShortLabelsBelow = Breakpoints::kNotificationsShortLabelsBelow;
    static constexpr int kTwoLinesBelow = Breakpoints::kNotificationsTwoLinesBelow;

    // An empty std::function throws std::bad_function_call when it is called, so a callback that
    // may be left out has to be tested first.
    struct Input {
        NotifyFilter filter = NotifyFilter::all;
        int total = 0;
        int unread = 0;
        int urgent = 0;
        std::function<void(NotifyFilter)> onFilter;
        std::function<void()> onMarkAllRead;
        std::function<void()> onDeleteSelected;  // none while nothing is selected
    };

    explicit FiltersBar(Input input, QWidget* parent = nullptr);
    NotifyFilterChip* chip(NotifyFilter filter) const;
    GradientIconButton* markAllButton() const { return m_markAll; }
    QPushButton* deleteButton() const { return m_delete; }
    // 0 two lines, 1 one line with short labels, 2 one line with full labels.
    int arrangement() const { return m_arrangement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    Input m_input;
    QList<NotifyFilterChip*> m_chips;
    GradientIconButton* m_markAll;
    QPushButton* m_delete;
    QGridLayout* m_grid;
    QWidget* m_buttons;
    QWidget* m_chipsBox;
    int m_arrangement = -1;
};

// One alert with its delete, select and read toggles.
class NotificationCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = Breakpoints::kMedium;

    // The callbacks take no arguments, so whoever makes the card must bind the alert's identity
    // into each of them.
    struct Actions {
        std::function<void()> toggleSelection;
        std::function<void()> remove;
        std::function<void()> toggleRead;
    };

    NotificationCard(const NotifyItem& item, bool selected, Actions actions, QWidget* parent = nullptr);

    const NotifyItem& item() const { return m_item; }
    bool isNarrow() const { return m_narrow; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    QToolButton* selectButton() const { return m_selectButton; }
    QToolButton* readButton() const { return m_readButton; }
    QStringList chipTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class NotificationCardTestAccess;
    static QColor _priorityTint(NotifyPriority priority);
    static QColor _priorityBorder(NotifyPriority priority);
    void rebuild(bool narrow);
    QWidget* renewBody();
    void buildActionButtons(QWidget* host);
    QLabel* buildAvatar(QRgb color, bool narrow, QWidget* host);
    QHBoxLayout* buildChips(bool narrow, QWidget* host);
    void arrangeNarrow(QVBoxLayout* column, QWidget* avatar, QHBoxLayout* titleLine, QWidget* message,
                       QHBoxLayout* chips);
    void arrangeWide(QVBoxLayout* column, QWidget* avatar, QHBoxLayout* titleLine, QWidget* message,
                     QHBoxLayout* chips);

    // Held by value, so the card does not depend on the lifetime of the item passed to the
    // constructor.
    NotifyItem m_item;
    bool m_selected;
    Actions m_actions;
    bool m_narrow = false;
    // m_narrow starts as false, which is also its value for a wide card, so it cannot tell by
    // itself whether a body exists. This flag holds that separately.
    bool m_built = false;
    QWidget* m_body = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QToolButton* m_selectButton = nullptr;
    QToolButton* m_readButton = nullptr;
    QList<QLabel*> m_chips;
};

// The "Notifications" page: the stock alerts with their counters, filters and actions.
class NotificationsScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = Breakpoints::kMedium;

    // `users` gives the signed-in account for the header; none: nobody.
    NotificationsScreen(NotificationsCubit& cubit, UserCubit* users, QWidget* parent = nullptr);

    SummaryRow* summaryRow() const { return m_summary; }
    FiltersBar* filtersBar() const { return m_filters; }
    // Returned by value: the list is a snapshot, but its pointers still refer to the live widgets.
    QList<NotificationCard*> cards() const;
    QWidget* emptyState() const { return m_empty; }
    // 0 loading, 1 the page, 2 the unexpected-error text.
    int shownView() const { return m_view; }

private:
    void rebuild();
    void buildContent(bool narrow);
    QWidget* buildLoadingView();
    QWidget* buildPageView();
    QWidget* buildErrorView(bool narrow);
    void showSummary();
    void showFilters();
    void showList(const NotificationsLoaded& loaded, bool narrow);
    void refreshHeaderUser();

    // A plain reference, so the cubit must outlive the screen.
    NotificationsCubit& m_cubit;
    // QPointer turns null by itself when the UserCubit is destroyed, and it is also null when no
    // account source was given. Test it before each use.
    QPointer<UserCubit> m_users;
    QVBoxLayout* m_root;
    QWidget* m_content = nullptr;
    ScreenHeader* m_header = nullptr;
    // Null until a summary row has been made, so summaryRow() can return null; the same holds for
    // the filter bar and the empty state.
    SummaryRow* m_summary = nullptr;
    FiltersBar* m_filters = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_empty = nullptr;
    // -1 is none of the views 0 to 2, so it marks a screen that has not shown one yet.
    int m_view = -1;
};
