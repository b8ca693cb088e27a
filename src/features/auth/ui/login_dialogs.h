#pragma once

#include "shared/account/user.h"
#include "features/auth/ui/login_kit.h"

class QLineEdit;

// The password field of the password dialog: lock icon, hidden text shown
// as "•", eye button that shows and hides it in place.
class LoginPasswordField final : public QWidget {
    Q_OBJECT
public:
    explicit LoginPasswordField(QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    LoginIconButton* eyeButton() const { return m_eye; }
    bool isTextShown() const { return m_shown; }
    void setTextShown(bool shown);

signals:
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_input;
    LoginIconButton* m_eye;
    bool m_shown = false;
};

// Asks the chosen user for the password. "Sign In" or Enter in the field
// closes the dialog first and then hands over the text exactly as typed.
// A closed dialog can ask the next user: its window stays made.
class PasswordDialog final : public GlassDialog {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 280;
    static constexpr int kMaxWidth = 360;

    PasswordDialog(QWidget* context, const User& user, bool isAr);

    const User& user() const { return m_user; }
    // Asks `user` next, as a new dialog would: the field empty and its text hidden.
    void setUser(const User& user);
    void done(int result) override;
    bool isAr() const { return m_isAr; }
    bool showsPhoto() const { return !m_photo.isNull(); }
    QString initial() const;
    LoginPasswordField* passwordField() const { return m_field; }
    QLineEdit* passwordInput() const;
    GhostButton* cancelButton() const { return m_cancel; }
    LoginFilledButton* signInButton() const { return m_signIn; }
    QString welcomeText() const;
    QString nameText() const;

    void submit();

signals:
    void submitted(const QString& password);

private:
    void focusFieldSoon();

    User m_user;
    QPixmap m_photo;
    bool m_isAr;
    QWidget* m_avatar;
    QLabel* m_welcome;
    QLabel* m_name;
    LoginPasswordField* m_field;
    GhostButton* m_cancel;
    LoginFilledButton* m_signIn;
};

// "Exit Application": answers Accepted for Exit; Cancel, a click outside
// or Escape answer Rejected.
class ExitConfirmationDialog final : public GlassDialog {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 240;
    static constexpr int kMaxWidth = 380;

    ExitConfirmationDialog(QWidget* context, bool isAr);

    QString titleText() const;
    QString messageText() const;
    GhostButton* cancelButton() const { return m_cancel; }
    LoginFilledButton* exitButton() const { return m_exit; }

private:
    QLabel* m_title;
    QLabel* m_message;
    GhostButton* m_cancel;
    LoginFilledButton* m_exit;
};
