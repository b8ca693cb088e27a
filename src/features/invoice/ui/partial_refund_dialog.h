#pragma once

#include "core/error/failure.h"
#include "features/invoice/domain/refund_calculation_service.h"
#include "shared/sale_record/sale.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class GradientIconButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// Lets staff choose how many units of each line of one sale to give back.
// It reads what is left to refund itself and closes with the chosen lines;
// storing the refund is the caller's business.
class PartialRefundDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kMaxHeight = 700;

    struct Dependencies {
        // The sale's lines with what is left of each (RefundCalculationService).
        std::function<Result<QList<RefundableItem>>(const QString& saleId)> refundableItems;

        static Dependencies over(std::shared_ptr<const RefundCalculationService> service);
    };

    // One line's entry: the whole number typed, or why it counts 0.
    struct Entry {
        int quantity = 0;
        std::optional<QString> error;
    };
    // Reads a quantity field's text against what is left of its line.
    static Entry readQuantity(const QString& text, int remaining);

    PartialRefundDialog(Sale sale, Dependencies dependencies, QWidget* parent = nullptr);

    // Opens it over `parent`'s window without blocking; `done` gets the chosen
    // lines when confirmed, nothing otherwise.
    static void ask(QWidget* parent, const Sale& sale, Dependencies dependencies,
                    std::function<void(std::optional<QList<RefundItem>>)> done);

    // What the chosen units pay back, the sale's discount shared as the refund will share it.
    double totalRefundAmount() const;
    bool hasSelectedItems() const;
    // The lines with a quantity above 0, in the sale's order.
    QList<RefundItem> selectedRefundItems() const;
    // Set only by Confirm.
    const std::optional<QList<RefundItem>>& chosenItems() const { return m_chosen; }

    bool isLoading() const { return m_loading; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QLineEdit* quantityField(int row) const;
    QLabel* errorLabel(int row) const;
    QLabel* rowTotalLabel(int row) const;
    // The failure or "no refundable items" text shown instead of the table.
    QLabel* messageLabel() const { return m_message; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* invoiceLabel() const { return m_invoice; }
    GradientIconButton* confirmButton() const { return m_confirm; }
    GradientIconButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        RefundableItem item;
        Entry entry;
        QLineEdit* field = nullptr;
        QLabel* error = nullptr;
        QLabel* total = nullptr;
    };

    QWidget* buildHeader();
    QWidget* buildTable();
    QWidget* buildFooter();
    void load();
    void showFailure(const QString& message);
    void onQuantityTyped(int row);
    void refreshTotals();
    void confirm();
    // What the sale's paid total is worth per unit of list price.
    double paidShare() const;
    double fullValue() const;
    double refundedValue() const;

    Sale m_sale;
    Dependencies m_dependencies;
    bool m_loading = true;
    QList<Row> m_rows;
    std::optional<QList<RefundItem>> m_chosen;

    QLabel* m_invoice = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_total = nullptr;
    GradientIconButton* m_confirm = nullptr;
    GradientIconButton* m_cancel = nullptr;
};
