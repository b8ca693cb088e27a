#pragma once

#include "core/ui/components/kit_icon.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QLabel;

// The large labelled text field of the form pages, with its own focus look
// and its own error line.
class PremiumTextField final : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    PremiumTextField(const QString& hint, const KitIcon& icon, QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    void setObscureText(bool obscure);
    void setOnSubmitted(std::function<void(const QString&)> onSubmitted) { m_onSubmitted = std::move(onSubmitted); }
    void setSuffixWidget(QWidget* suffix);

    // Runs the validator as the enclosing form does; true when valid.
    bool validate();
    // Validates every field under `root`; true when all are valid.
    static bool validateAll(QWidget* root);

    std::optional<QString> errorText() const { return m_errorText; }
    bool hasFocusLook() const { return m_hasFocus; }
    QColor borderColor() const;
    double borderWidth() const { return m_hasFocus ? 2 : 1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setError(const std::optional<QString>& error);

    QLineEdit* m_input;
    QWidget* m_box;
    QLabel* m_error;
    QWidget* m_suffixSlot;
    KitIcon m_icon;
    Validator m_validator;
    std::function<void(const QString&)> m_onSubmitted;
    std::optional<QString> m_errorText;
    bool m_hasFocus = false;
    AnimatedValue* m_errorHeight;
};
