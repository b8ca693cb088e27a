#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The cart row's price editor: a new unit price, never below the line's minimum.
class EditPriceDialog final : public QDialog {
    Q_OBJECT
public:
    EditPriceDialog(double currentPrice, double minPrice, QWidget* parent = nullptr);

    // Opens it over `parent`'s window; `done` gets the accepted price, or
    // nothing when cancelled.
    static void ask(QWidget* parent, double currentPrice, double minPrice,
                    std::function<void(std::optional<double>)> done);

    QLineEdit* field() const { return m_field; }
    QLabel* minimumLabel() const { return m_minimum; }
    // The red message bar, shown after a refused save.
    QLabel* messageBar() const { return m_message; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    std::optional<double> acceptedPrice() const { return m_accepted; }

    // "Save": closes with the price when it reads as one at or above the minimum.
    void save();

private:
    double m_minPrice;
    QLineEdit* m_field;
    QLabel* m_minimum;
    QLabel* m_message;
    QPushButton* m_save;
    QPushButton* m_cancel;
    std::optional<double> m_accepted;
};
