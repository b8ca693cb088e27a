#pragma once

#include "core/ui/components/pressable.h"
#include "features/sales/domain/payment_model.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class GradientIconButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;
class QWidget;

// One of the three method tiles.
class PaymentMethodTile final : public Pressable {
    Q_OBJECT
public:
    PaymentMethodTile(const PaymentMethodOption& option, QWidget* parent = nullptr);

    const QString& method() const { return m_option.value; }
    QString labelText() const;
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

signals:
    void chosen(const QString& method);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaymentMethodOption m_option;
    bool m_selected = false;
};

// The payment dialog: method, discount, cash received with change and quick
// amounts, and the confirm that hands back the method, discount and total.
// It stores nothing and has no keyboard shortcuts of its own: a scanner's
// Enter or Escape must not confirm or close it.
class PaymentDialog final : public QDialog {
    Q_OBJECT
public:
    PaymentDialog(double orderTotal, double initialDiscount, double vatRate, QWidget* parent = nullptr);

    // Sets a closed dialog up for the next payment as a new one would be:
    // nothing chosen or typed, cash, the order's amounts.
    void reopen(double orderTotal, double initialDiscount, double vatRate);
    // Whether it may be opened again: closed, and its texts in the language
    // now read.
    bool canReopen() const;

    const PaymentModel& model() const { return m_model; }
    std::optional<PaymentResult> result() const { return m_result; }

    // Puts it where showing centres it over its parent's window, if it has
    // a parent.
    void placeOverParent();

    void chooseMethod(const QString& method);
    void tapQuickAmount(int index);

    PaymentMethodTile* tile(const QString& method) const;
    QLineEdit* discountField() const { return m_discount; }
    QLineEdit* receivedField() const { return m_received; }
    QWidget* cashBlock() const { return m_cashBlock; }
    QWidget* summary() const { return m_summary; }
    QLabel* insufficientLabel() const { return m_insufficient; }
    QList<QPushButton*> quickAmountChips() const { return m_chips; }
    QLabel* changeValue() const { return m_changeValue; }
    QLabel* orderTotalValue() const { return m_orderTotal; }
    QLabel* taxLabel() const { return m_taxLabel; }
    QLabel* taxValue() const { return m_taxValue; }
    QLabel* subtotalValue() const { return m_subtotalValue; }
    QLabel* discountValue() const { return m_discountValue; }
    QLabel* totalValue() const { return m_totalValue; }
    GradientIconButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

    // Closes without asking the X server where the pointer went (see
    // ModalityLetGo): Confirm's click would wait for it.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dialog's sections, top to bottom.
    void addTitle(QVBoxLayout* layout);
    void addTotalBand(QVBoxLayout* layout, double orderTotal);
    void addMethods(QVBoxLayout* layout);
    void addDiscount(QVBoxLayout* layout);
    void addCashBlock(QVBoxLayout* layout);
    void addSummary(QVBoxLayout* layout, double vatRate);
    void addButtons(QVBoxLayout* layout);

    void refresh();
    void rebuildChips();
    // The chips wrap onto more rows than one: the row asks for the height
    // its chips need at its width, so the dialog grows instead of cutting
    // the last row off.
    void fitChipRow();
    void confirm();

    PaymentModel m_model;
    std::optional<PaymentResult> m_result;
    QList<PaymentMethodTile*> m_tiles;
    QLabel* m_orderTotal;
    QLineEdit* m_discount;
    QWidget* m_cashBlock;
    QLineEdit* m_received;
    QWidget* m_chipRow;
    QList<QPushButton*> m_chips;
    QList<double> m_chipAmounts;
    QWidget* m_changeRow;
    QLabel* m_changeLabel;
    QLabel* m_changeValue;
    QWidget* m_summary;
    QLabel* m_subtotalValue;
    QLabel* m_taxLabel;
    QLabel* m_taxValue;
    QLabel* m_discountValue;
    QLabel* m_totalValue;
    QPushButton* m_cancel;
    QToolButton* m_close;
    GradientIconButton* m_confirm;
    QLabel* m_insufficient;
    QVariantAnimation* m_fade;
    bool m_english;
};

// Opens the payment dialog over the window of `context`; `done` gets the
// choice when the cashier confirms, nothing when the dialog is closed any
// other way. The dialog stays with `context` between payments and opens
// again from there.
void showPaymentMethodDialog(QWidget* context, double currentDiscount, double orderTotal, double vatRate,
                             std::function<void(std::optional<PaymentResult>)> done);
