#pragma once

#include "core/services/activity_logger.h"
#include "features/dashboard/state/recent_operations_rows.h"
#include "core/ui/components/kit_icon.h"

#include <QAbstractListModel>
#include <QColor>
#include <QWidget>

class QListView;
class QStackedWidget;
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

// The right-hand panel of the home page: the activity log by business day,
// newest first, with "Load more" for five more days.
class RecentOperations final : public QWidget {
    Q_OBJECT
public:
    explicit RecentOperations(RecentOperationsCubit* cubit, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    RecentOperationsModel* model() const { return m_model; }
    bool showsSpinner() const;
    bool showsEmptyState() const;
    QString titleText() const;
    QString emptyText() const;
    // The screen rectangle of the load-more line, in the list's viewport.
    QRect loadMoreRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void applyFonts();
    void activate(const QModelIndex& index);

    RecentOperationsCubit* m_cubit;
    QLabel* m_title;
    QStackedWidget* m_body;
    BusySpinner* m_spinner;
    QWidget* m_empty;
    QLabel* m_emptyLabel;
    QListView* m_list;
    RecentOperationsModel* m_model;
    quint64 m_shownVersion = 0;  // the state holder's list the model has
};
