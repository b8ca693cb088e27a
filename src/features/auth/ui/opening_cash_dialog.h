#pragma once

#include "features/auth/ui/login_kit.h"

#include <functional>

class GradientIconButton;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

// Asks for the cash in the drawer when a login has opened a new business
// day. It stores nothing: it answers with the amount (Confirm) or 0 (Skip),
// and only those two buttons close it.
class OpeningCashDialog final : public VeilDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    explicit OpeningCashDialog(QWidget* context);

    // Shows the dialog modally over the window of `context` and hands the
    // answer to `done` when a button closes it. Returns the dialog.
    static OpeningCashDialog* show(QWidget* context, std::function<void(double)> done);

    static double amountOf(const QString& text);

    QLineEdit* amountInput() const { return m_input; }
    GradientIconButton* skipButton() const { return m_skip; }
    GradientIconButton* confirmButton() const { return m_confirm; }
    double answer() const { return m_answer; }
    QString titleText() const;
    QString hintText() const;

signals:
    void answered(double amount);

private:
    friend class OpeningCashDialogTestAccess;
    // The field's text without surrounding spaces, read as a decimal number;
    // 0 when it does not read as one.
    double _amount() const;
    void buildHeading(QVBoxLayout* col, bool ar);
    QWidget* buildAmountBox(bool ar);
    QHBoxLayout* buildButtons(bool ar);
    void refreshConfirm();
    void finish(double amount);

    QLineEdit* m_input;
    QLabel* m_title;
    QLabel* m_hint;
    GradientIconButton* m_skip;
    GradientIconButton* m_confirm;
    double m_answer = 0;
};
