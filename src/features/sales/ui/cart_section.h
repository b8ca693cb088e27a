#pragma once

#include "shared/sale_record/cart_line.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// One cart line: picture, name, line total (opens the price editor),
// minus, quantity, plus and delete.
class CartItemRow final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onRemove;
        std::function<void()> onAdd;
        std::function<void()> onTakeOne;
        std::function<void(double)> onPriceChanged;
    };

    CartItemRow(const QString& name, double price, int qty, double minPrice, const std::optional<QString>& imagePath,
                Callbacks callbacks, QWidget* parent = nullptr);

    QString nameText() const;
    QString lineTotalText() const;
    QString qtyText() const;
    bool showsPicture() const { return !m_picture.isNull(); }
    double minPrice() const { return m_minPrice; }
    QLabel* lineTotalLabel() const { return m_lineTotal; }
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* deleteButton() const { return m_delete; }

    // Opens the price editor; a saved price goes to the callback.
    void showEditPriceDialog();

    // The rule that parts this line from the one above, drawn on the row's
    // own top edge, which grows by it.
    void setRuleAbove(bool ruled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_price;
    double m_minPrice;
    Callbacks m_callbacks;
    bool m_ruleAbove = false;
    QPixmap m_picture;
    QLabel* m_name;
    QLabel* m_lineTotal;
    QLabel* m_qty;
    QToolButton* m_minus;
    QToolButton* m_plus;
    QToolButton* m_delete;
};

// The cart list of the side panel: a header with the number of lines, one
// row per line, or the empty view. It changes no data itself: each action
// calls back with the line's position.
class CartSection final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(int)> onRemove;
        std::function<void(int)> onAdd;
        std::function<void(int)> onTakeOne;
        std::function<void(int, double)> onSetPrice;
    };

    explicit CartSection(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void setLines(const QList<CartLine>& lines);
    void retranslate();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    CartItemRow* row(int index) const { return m_rows.value(index); }
    bool showsEmptyState() const;
    QString titleText() const;
    QString countText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Everything a line's row shows or keeps, as text.
    static QStringList rowInputs(const CartLine& line);
    // The row of the line at place `i`; its buttons call back with `i`.
    CartItemRow* makeRow(int i, const CartLine& line);

    Callbacks m_callbacks;
    QList<CartItemRow*> m_rows;
    QList<QStringList> m_rowInputs;
    int m_lineCount = 0;
    bool m_animated = false;
    QLabel* m_title;
    QLabel* m_count;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
};
