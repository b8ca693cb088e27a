#pragma once

#include "core/ui/components/pressable.h"
#include "shared/sale_record/saved_order.h"
#include "features/sales/domain/table_grid_model.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class AnimatedValue;
class GradientIconButton;
class QLabel;
class QScrollArea;
class QToolButton;

// One table of the grid. Its colours ease to the new state instead of
// jumping, so a new choice is easy to follow with the eye.
class TableCell final : public Pressable {
    Q_OBJECT
public:
    static constexpr int kColourMs = 160;

    // The colours of a table in a given state; the legend draws its boxes with them.
    struct Look {
        QColor fill;
        QColor border;
        double borderWidth = 1;
        QColor content;
    };
    static Look lookOf(bool selected, bool occupied);

    explicit TableCell(const TableGridModel::Cell& cell, QWidget* parent = nullptr);

    int number() const { return m_cell.number; }
    bool isSelected() const { return m_cell.selected; }
    bool isOccupied() const { return m_cell.occupied; }
    void setCell(const TableGridModel::Cell& cell);

    // The look as painted right now (mid-animation values included).
    QColor fillColor() const { return current().fill; }
    QColor borderColor() const { return current().border; }
    double borderWidth() const { return current().borderWidth; }
    QColor contentColor() const { return current().content; }
    bool isAnimating() const;
    // The held order's total as shown, empty for a free table.
    QString totalText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped(int number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look current() const;

    TableGridModel::Cell m_cell;
    Look m_from;
    Look m_to;
    AnimatedValue* m_progress;
};

// The held-order sheet of an occupied table: it rises from the bottom over
// the picker, which stays open behind it. Only its two buttons act; a tap on
// the dimmed area, a drag down or Escape closes it without a change.
class OccupiedTableSheet final : public QWidget {
    Q_OBJECT
public:
    OccupiedTableSheet(int table, const SavedOrder& order, QWidget* parent);

    int table() const { return m_table; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    GradientIconButton* resumeButton() const { return m_resume; }
    GradientIconButton* newOrderButton() const { return m_newOrder; }
    QWidget* panel() const { return m_panel; }
    QRect panelRect() const;
    bool isDismissing() const { return m_dismissing; }

    // Slides away and deletes itself.
    void dismiss();

signals:
    void resumeChosen(int table);
    void newOrderChosen(int table);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    int m_table;
    QWidget* m_panel;
    QLabel* m_title;
    QLabel* m_detail;
    GradientIconButton* m_resume;
    GradientIconButton* m_newOrder;
    AnimatedValue* m_rise;  // 0 hidden below the edge, 1 fully up
    double m_dragOffset = 0;
    bool m_dragging = false;
    int m_dragStartY = 0;
    bool m_dismissing = false;
};

// The table and guests picker of dine-in orders. It covers the window it is
// opened over with a dimmed backdrop: a tap there, the close icon or Escape
// closes it with false, Confirm with true. Every choice reaches the caller
// through the callbacks at once.
class TableStatusGrid final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr int kMaxHeight = 600;

    TableStatusGrid(int guests, int tableNumber, TableGridModel::Callbacks callbacks,
                    QMap<int, SavedOrder> occupiedTables, QWidget* host);

    const TableGridModel& model() const { return m_model; }

    TableCell* cell(int table) const;
    // The held-order sheet while it is up (not while it slides away).
    OccupiedTableSheet* occupiedSheet() const { return m_sheet && !m_sheet->isDismissing() ? m_sheet.data() : nullptr; }
    QWidget* card() const { return m_card; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* guestsLabel() const { return m_guestsLabel; }
    QLabel* guestsCaption() const { return m_guestsCaption; }
    QList<QLabel*> legendLabels() const { return m_legendLabels; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* closeButton() const { return m_close; }
    GradientIconButton* confirmButton() const { return m_confirm; }

    // What a tap on table n does (a click on its cell lands here).
    void tapTable(int table);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLegend(QWidget* parent);
    QWidget* buildGrid(QWidget* parent);
    QWidget* buildGuests(QWidget* parent);
    void refreshCells();
    void refreshGuests();
    void refreshBackdrop();
    void openSheet(int table);
    void followHost();
    void placeCard();

    TableGridModel m_model;
    QPointer<QWidget> m_host;
    QPixmap m_backdrop;  // the host window as it was when the picker opened
    QWidget* m_card;
    QScrollArea* m_scroll;
    QWidget* m_scrollContent;
    QLabel* m_title;
    QList<QLabel*> m_legendLabels;
    QList<TableCell*> m_cells;
    QLabel* m_guestsCaption;
    QLabel* m_guestsLabel;
    QToolButton* m_minus;
    QToolButton* m_plus;
    QToolButton* m_close;
    GradientIconButton* m_confirm;
    QPointer<OccupiedTableSheet> m_sheet;
};

// Opens the picker without blocking; `done` receives true for Confirm, false otherwise.
// The choices reach the caller through the callbacks as they are made.
TableStatusGrid* showTableStatusGridDialog(QWidget* context, int guests, int tableNumber,
                                           std::function<void(int)> onGuestsChanged,
                                           std::function<void(const SavedOrder&)> onResume,
                                           std::function<void(int)> onTableSelected,
                                           QMap<int, SavedOrder> occupiedTables, std::function<void(bool)> done = {});
