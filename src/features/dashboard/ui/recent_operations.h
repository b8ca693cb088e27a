#pragma once

#include "core/services/activity_logger.h"
#include "core/ui/components/kit_icon.h"

#include <QAbstractListModel>
#include <QColor>
#include <QWidget>

class QListView;
class QStackedWidget;
class QLabel;
class RecentOperationsCubit;
class BusySpinner;

// One line of the recent-operations list.
struct RecentOperationsRow {
    enum class Kind { dayHeader, logins, operation, noOperations, divider, loadMore };
    Kind kind = Kind::operation;
    // The day's facts for its header.
    bool dayOpen = false;
    QString openedBy;
    QDateTime openTime;
    // The operations under a header, or the logins of a login line.
    int count = 0;
    ActivityLog entry;

    // The lines of `groups`: per day with entries, its header, the login line
    // when it had logins, its operations newest first (or the "no operations"
    // line) and a divider before the next day; then the load-more line.
    // Day openings and closings never become lines; a day whose entries were
    // all filtered away takes no line at all.
    static QList<RecentOperationsRow> build(const QList<SessionActivityGroup>& groups);
};

// How the panel shows each kind of entry.
struct ActivityKindLook {
    QString english;
    QString arabic;
    QRgb color;
    KitIcon icon;

    static ActivityKindLook of(ActivityType type);
};

class RecentOperationsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const RecentOperationsRow& row(int index) const { return m_rows.at(index); }
    const QList<RecentOperationsRow>& rows() const { return m_rows; }
    // Replaces the lines, keeping the view's place when only lines were added.
    void setRows(QList<RecentOperationsRow> rows);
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
    void activate(const QModelIndex& index);

    RecentOperationsCubit* m_cubit;
    QLabel* m_title;
    QStackedWidget* m_body;
    BusySpinner* m_spinner;
    QWidget* m_empty;
    QLabel* m_emptyLabel;
    QListView* m_list;
    RecentOperationsModel* m_model;
};
