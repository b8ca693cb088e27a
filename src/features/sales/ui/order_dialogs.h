#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Apply Discount": one amount for the whole cart.
class DiscountDialog final : public QDialog {
    Q_OBJECT
public:
    DiscountDialog(double currentDiscount, QWidget* parent = nullptr);

    // Opens it over `parent`'s window; `done` gets the new discount, or
    // nothing when cancelled. Text that does not read as a number (empty, a
    // lone point) saves as 0.
    static void ask(QWidget* parent, double currentDiscount, std::function<void(std::optional<double>)> done);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    double value() const;

private:
    QLineEdit* m_field;
    QPushButton* m_save;
    QPushButton* m_cancel;
};

// "Add Note to Order": one note for the whole order.
class NoteDialog final : public QDialog {
    Q_OBJECT
public:
    NoteDialog(const std::optional<QString>& note, QWidget* parent = nullptr);

    // Opens it over `parent`'s window. Saved: `done` gets the trimmed text,
    // or nothing when only blanks are left. Not saved: no value at all (the
    // outer optional is empty).
    static void ask(QWidget* parent, const std::optional<QString>& note,
                    std::function<void(std::optional<std::optional<QString>>)> done);

    QPlainTextEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    std::optional<QString> value() const;

private:
    QPlainTextEdit* m_field;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
