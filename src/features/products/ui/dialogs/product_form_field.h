#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/products/domain/product_form.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// One labelled field of the catalogue's forms: its caption, a rounded box with
// an icon and the input, and the message line under it. Messages appear only
// when the form asks for a validation, never while the user types.
class ProductFormField final : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>()>;

    ProductFormField(const QString& label, const KitIcon& icon, QWidget* input, QWidget* parent = nullptr);

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Shows the validator's message, or clears it; true when valid.
    bool validate();

    QString labelText() const;
    std::optional<QString> errorText() const { return m_errorText; }
    QWidget* input() const { return m_input; }
    QLineEdit* lineEdit() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_box;
    QWidget* m_input;
    QLabel* m_label;
    QLabel* m_error;
    KitIcon m_icon;
    Validator m_validator;
    std::optional<QString> m_errorText;
    bool m_focused = false;
};

// A text field of the forms with the rule its kind brings; messages follow the
// current language.
ProductFormField* buildTextField(QWidget* parent, const QString& value, const QString& label, const KitIcon& icon,
                                 ProductForm::FieldKind kind = ProductForm::FieldKind::text, bool readOnly = false);
