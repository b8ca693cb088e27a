/*
 * Declares the cart side of the sales screen and the selectable button used for the order type.
 * The panel works between two things it is given: a model it reads cart and amounts from, and a
 * set of callbacks through which it reports what the cashier wants done. SalesScreen builds one
 * panel beside the product grid and another inside the cart sheet, both over the same model, so
 * state the two must agree on belongs in the model and not in the panel.
 */
#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "shared/sale_record/saved_order.h"

#include <QWidget>

#include <functional>

class CartSection;
class GradientIconButton;
class PendingOrdersPanel;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SalesScreenModel;

// One half of the order type switch: green gradient when chosen, plain white otherwise.
class OrderTypeButton final : public Pressable {
    Q_OBJECT
public:
    OrderTypeButton(const KitIcon& icon, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // A constant hint: it does not grow with a longer translated label.
    QSize sizeHint() const override { return {140, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitIcon m_icon;
    bool m_selected = false;
};

// The cart side of the sales screen: order type and table, the cart list,
// held orders, the amounts and the action buttons. It reads the screen's
// model and hands every action to the screen.
class SalesCartPanel final : public QWidget {
    Q_OBJECT
public:
    // SalesScreen fills these with lambdas that capture the screen itself, so they must not be
    // called once that screen is gone.
    struct Actions {
        std::function<void()> checkout;
        std::function<void()> saveOrder;
        std::function<void()> editNote;
        std::function<void()> editDiscount;
        std::function<void()> pickTable;
        std::function<void()> processAll;
        // The order is lent for the length of the call; a handler that needs it later has to copy
        // it.
        std::function<void(const SavedOrder&)> resumeOrder;
        std::function<void(const SavedOrder&)> deleteOrder;
    };

    SalesCartPanel(SalesScreenModel& model, Actions actions, QWidget* parent = nullptr);

    // Re-reads the model (and the language).
    void refresh();

    CartSection* cartSection() const { return m_cart; }
    PendingOrdersPanel* pendingOrders() const { return m_pending; }
    OrderTypeButton* dineInButton() const { return m_dineIn; }
    OrderTypeButton* takeAwayButton() const { return m_takeAway; }
    QWidget* tableSelector() const { return m_table; }
    QString tableText() const;
    QString guestsText() const;
    bool showsOccupiedBadge() const;
    QString subtotalLabelText() const;
    QString subtotalText() const;
    QString taxLabelText() const;
    QString taxText() const;
    bool showsDiscountRow() const;
    QString discountText() const;
    QString totalText() const;
    QLabel* discountLink() const { return m_discountLink; }
    GradientIconButton* clearButton() const { return m_clear; }
    GradientIconButton* noteButton() const { return m_noteButton; }
    GradientIconButton* saveOrderButton() const { return m_saveOrder; }
    GradientIconButton* payButton() const { return m_pay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's sections, top to bottom.
    void addOrderType(QVBoxLayout* layout);
    void addCart(QVBoxLayout* layout);
    void addAmounts(QVBoxLayout* layout);
    void addActions(QVBoxLayout* layout);

    // A reference cannot be reseated, so a panel stays with one model for its whole life.
    SalesScreenModel& m_model;
    Actions m_actions;
    // None of these pointers has a default value, so the constructor has to set them before an
    // accessor or refresh() is used.
    OrderTypeButton* m_dineIn;
    OrderTypeButton* m_takeAway;
    QWidget* m_table;
    QLabel* m_tableIcon;
    QLabel* m_tableLabel;
    QLabel* m_occupied;
    QLabel* m_guests;
    QLabel* m_tableArrow;
    CartSection* m_cart;
    PendingOrdersPanel* m_pending;
    QLabel* m_subtotalLabel;
    QLabel* m_subtotal;
    QLabel* m_taxLabel;
    QLabel* m_tax;
    QWidget* m_discountRow;
    QLabel* m_discountLabel;
    QLabel* m_discount;
    QLabel* m_discountLink;
    QLabel* m_totalLabel;
    QLabel* m_total;
    GradientIconButton* m_clear;
    GradientIconButton* m_noteButton;
    GradientIconButton* m_saveOrder;
    GradientIconButton* m_pay;
};
