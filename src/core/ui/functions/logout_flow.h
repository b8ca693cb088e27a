#pragma once

#include "core/error/failure.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class GradientIconButton;
class QLabel;

// The logout question. Logout answers yes, Cancel answers no, and Escape
// closes it without an answer (callers take that as no).
class LogoutConfirmationDialog final : public QDialog {
    Q_OBJECT
public:
    enum Answer { NoAnswer = 0, Yes = 1, No = 2 };

    explicit LogoutConfirmationDialog(bool arabic, QWidget* parent = nullptr);

    QString titleText() const;
    QString questionText() const;
    QString infoText() const;
    GradientIconButton* cancelButton() const { return m_cancel; }
    GradientIconButton* logoutButton() const { return m_logout; }

    static std::optional<bool> answerOf(int result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_question;
    QLabel* m_info;
    GradientIconButton* m_cancel;
    GradientIconButton* m_logout;
};

// The short wait shown while the logout runs; nothing but the flow closes it.
class LogoutProgressDialog final : public QDialog {
    Q_OBJECT
public:
    explicit LogoutProgressDialog(QWidget* parent = nullptr);
    static QString text() { return QStringLiteral("جاري تسجيل الخروج..."); }
    void finish();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool m_finishing = false;
    double m_phase = 0;
};

// Asks the logout question over the window of `context` (modal, without
// blocking) and hands the answer to `done`.
LogoutConfirmationDialog* showLogoutConfirmation(QWidget* context, std::function<void(std::optional<bool>)> done);

// The logout flow of the side bar and the settings page: ask, then go to the
// login screen through `navigateToLogin` (which replaces every page) and greet
// with a success toast 300 ms later. It does not clear the current user and
// closes no business day. A navigation that fails leaves the user where they
// were, with an error toast.
void handleLogout(QWidget* context, std::function<Result<void>()> navigateToLogin);

namespace LogoutTexts {
QString loggedOut(bool arabic);
QString failedPrefix(bool arabic);
}  // namespace LogoutTexts
