#pragma once

#include "shared/catalogue/product.h"

#include <QDialog>

#include <functional>
#include <optional>

class GradientIconButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// Asks how many units of one product arrived, shows the stock they lead to,
// and hands the number back to the low-stock page. Stores nothing itself.
class RestockDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;

    explicit RestockDialog(const Product& product, QWidget* parent = nullptr);

    // Opens the dialog over `parent`'s window; `done` gets the quantity when
    // it was confirmed, nothing otherwise.
    static void ask(QWidget* parent, const Product& product, std::function<void(std::optional<qint64>)> done);

    std::optional<qint64> quantity() const { return m_quantity; }
    qint64 quantityAfter() const { return m_after; }
    std::optional<QString> errorText() const { return m_error; }

    QLineEdit* quantityField() const { return m_field; }
    QLabel* afterLabel() const { return m_afterValue; }
    QLabel* requestedLabel() const { return m_requested; }
    QLabel* errorLabel() const { return m_errorLabel; }
    GradientIconButton* confirmButton() const { return m_confirm; }
    GradientIconButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

    // The confirm press: closes with the quantity, or shows why it cannot.
    void confirm();

private:
    QHBoxLayout* buildTitleRow();
    QFrame* buildProductInfo();
    QFrame* buildAfterBox();
    QHBoxLayout* buildButtons();
    void computeAfter();
    void showError();

    Product m_product;
    qint64 m_after = 0;
    std::optional<QString> m_error;
    std::optional<qint64> m_quantity;

    QLineEdit* m_field;
    QLabel* m_afterValue;
    QLabel* m_requested;
    QLabel* m_errorLabel;
    GradientIconButton* m_confirm;
    GradientIconButton* m_cancel;
    QToolButton* m_close;
};
