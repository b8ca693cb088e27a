#pragma once

#include "shared/sale_record/saved_order.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class GradientIconButton;
class QLabel;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

// One held order: table badge or take-away mark, units and age, total,
// resume and delete.
class PendingOrderRow final : public QWidget {
    Q_OBJECT
public:
    // Everything the row shows: a row that would show the same is kept.
    struct Look {
        std::optional<int> table;  // none for take-away
        QString items;
        QString age;
        QString total;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const SavedOrder& order, const QDateTime& now);

    explicit PendingOrderRow(const Look& look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    bool showsTableBadge() const { return m_tableBadge != nullptr; }
    QString tableText() const;
    QString itemsText() const;
    QString ageText() const;
    QString totalText() const;
    QToolButton* resumeButton() const { return m_resume; }
    QToolButton* deleteButton() const { return m_delete; }

private:
    Look m_look;
    QLabel* m_tableBadge = nullptr;
    QLabel* m_items;
    QLabel* m_age;
    QLabel* m_total;
    QToolButton* m_resume;
    QToolButton* m_delete;
};

// The held orders in the cart panel: an amber bar with their number and
// total that opens a list of them and a button to settle them all.
class PendingOrdersPanel final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onProcessAll;
        std::function<void(const SavedOrder&)> onResume;
        std::function<void(const SavedOrder&)> onDelete;
    };

    explicit PendingOrdersPanel(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Rows show the age at `now`; it does not refresh by itself.
    void setOrders(const QList<SavedOrder>& orders, const QDateTime& now);
    void retranslate();

    bool isExpanded() const { return m_expanded; }
    void toggle();
    double arrowTurn() const { return m_turn; }  // 0 collapsed … 0.5 expanded

    double totalPending() const;
    QString countText() const;
    QString barText() const;
    QString barTotalText() const;
    QString processAllText() const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    PendingOrderRow* row(int index) const { return m_rows.value(index); }
    QWidget* bar() const { return m_bar; }
    QWidget* body() const { return m_body; }
    GradientIconButton* processAllButton() const { return m_processAll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rows whose look is unchanged stay (a held order's list is given again on
    // every change of the sale); the others are made, and gone ones dropped.
    void rebuildRows();

    Callbacks m_callbacks;
    QList<SavedOrder> m_orders;
    QDateTime m_now;
    bool m_expanded = false;
    double m_turn = 0;
    QVariantAnimation* m_ctrl;
    QWidget* m_bar;
    QLabel* m_badge;
    QLabel* m_barText;
    QLabel* m_barTotal;
    QLabel* m_arrow;
    QWidget* m_body;
    QVBoxLayout* m_rowsLayout;
    QList<PendingOrderRow*> m_rows;
    GradientIconButton* m_processAll;
};
