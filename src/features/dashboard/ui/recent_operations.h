#pragma once

#include "core/services/activity_logger.h"
#include "features/dashboard/state/recent_operations_rows.h"
#include "core/ui/components/kit_icon.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;
class QTimer;
class QLabel;
class RecentOperationsCubit;
class BusySpinner;

// How the panel draws each kind of entry; its name is activityKindLabel's.
struct ActivityKindLook {
    QRgb color;
    KitIcon icon;

    static ActivityKindLook of(ActivityType type);
};

class RecentOperationsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    ~RecentOperationsModel() override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const RecentOperationsRow& row(int index) const { return m_rows.at(index); }
    const QList<RecentOperationsRow>& rows() const { return m_rows; }
    // Replaces the lines, keeping the view's place when only lines were added.
    void setRows(QList<RecentOperationsRow> rows);
    // Takes `rows` as `change` describes them against the lines shown: only
    // the new lines are inserted, and kept lines whose look changed redrawn.
    void updateRows(QList<RecentOperationsRow> rows, const RecentOperationsChange& change);
    void setLoadingMore(bool loadingMore);
    bool loadingMore() const { return m_loadingMore; }

private:
    QList<RecentOperationsRow> m_rows;
    bool m_loadingMore = false;
};

// The panel's list. Each line's height follows from its kind alone, so the
// lines' places are a running sum kept as they come: a busy day's tens of
// thousands of lines are placed at once, and an inserted line moves the sum
// instead of laying out every line again. Only the lines on show are drawn.
class RecentOperationsView final : public QAbstractItemView {
    Q_OBJECT
public:
    explicit RecentOperationsView(RecentOperationsModel* model, QWidget* parent = nullptr);

    static int lineHeight(const RecentOperationsRow& row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void place();
    // The line whose band holds `y` in the list's own coordinates; -1 below the last.
    int lineAt(int y) const;
    int contentHeight() const { return m_tops.empty() ? 0 : m_tops.back(); }

    RecentOperationsModel* m_model;
    // m_tops[i] is line i's top; one more entry holds the bottom of the last.
    std::vector<int> m_tops;
    QPersistentModelIndex m_hover;
};

// The right-hand panel of the home page: the activity log by business day,
// newest first, with "Load more" for five more days.
class RecentOperations final : public QWidget {
    Q_OBJECT
public:
    explicit RecentOperations(RecentOperationsCubit* cubit, QWidget* parent = nullptr);

    RecentOperationsView* list() const { return m_list; }
    RecentOperationsModel* model() const { return m_model; }
    bool showsSpinner() const;
    bool showsEmptyState() const;
    QString titleText() const;
    QString emptyText() const;
    // The screen rectangle of the load-more line, in the list's viewport.
    QRect loadMoreRect() const;
    // Sets up the lines' fonts with every letter they show, out of sight, a
    // piece a turn, then runs `done`; what is done stays done for the process.
    static void warmLettersAhead(qreal ratio, std::function<void()> done = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void applyFonts();
    void activate(const QModelIndex& index);
    void warmNextFont();
    void prepareNextLines();

    RecentOperationsCubit* m_cubit;
    QLabel* m_title;
    QStackedWidget* m_body;
    BusySpinner* m_spinner;
    QWidget* m_empty;
    QLabel* m_emptyLabel;
    RecentOperationsView* m_list;
    RecentOperationsModel* m_model;
    quint64 m_shownVersion = 0;  // the state holder's list the model has
    bool m_preparing = false;
    int m_prepared = 0;  // lines of the first screen drawn out of sight
    // The turns of the work above: stopped while the panel is off the
    // screen, which they are only getting ready for.
    QTimer* m_warmTurn;
    QTimer* m_prepareTurn;
};
