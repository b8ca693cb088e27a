#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "shared/account/user.h"
#include "features/auth/state/user_state.h"

#include <QDialog>

#include <functional>
#include <optional>

class GradientIconButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class UserCubit;
class UserPhotoSelector;

// Adds an account, or edits one (also the signed-in user's own profile).
// It closes only once the save succeeded; a refused or failed save shows its
// reason and keeps the dialog open with what was typed.
class AddEditUserDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AddEditUserDialog(UserCubit& users, std::optional<User> user = std::nullopt, QWidget* parent = nullptr);

    // Opens the dialog over the window of `parent` without blocking; `done`
    // gets the saved account, or nothing when the dialog was closed without one.
    static AddEditUserDialog* ask(UserCubit& users, QWidget* parent, std::optional<User> user,
                                  std::function<void(std::optional<User>)> done = {});

    bool isEditing() const { return m_editing.has_value(); }
    const std::optional<User>& result() const { return m_result; }
    bool isSubmitting() const { return m_submitting; }
    bool isPasswordVisible() const { return m_passwordVisible; }
    const std::optional<QString>& photoPath() const { return m_photoPath; }
    UserType selectedUserType() const;

    QString titleText() const;
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* usernameField() const { return m_username; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* eyeButton() const { return m_eye; }
    QComboBox* userTypeBox() const { return m_userType; }
    UserPhotoSelector* photoSelector() const { return m_photo; }
    QPushButton* removePhotoButton() const { return m_removePhoto; }
    QLabel* selectPhotoHint() const { return m_selectHint; }
    GradientIconButton* submitButton() const { return m_submit; }
    GradientIconButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }

    void submit();
    void pickPhoto();
    void setPasswordVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* buildHeader();
    QWidget* buildForm();
    void buildPhotoSection(QWidget* body, QVBoxLayout* form);
    void buildAccountFields(QWidget* body, QVBoxLayout* form);
    void buildPasswordField(QWidget* body, QVBoxLayout* form);
    void buildUserTypeField(QWidget* body, QVBoxLayout* form);
    QHBoxLayout* buildButtons();
    QLineEdit* textField(const QString& value, const QString& labelText, const KitIcon& icon, QWidget* holder,
                         bool readOnly = false);
    void setPhotoPath(std::optional<QString> path);
    void onOutcome(const UserState& state);

    UserCubit& m_users;
    std::optional<User> m_editing;
    std::optional<User> m_result;
    std::optional<User> m_pending;
    std::optional<QString> m_photoPath;
    bool m_passwordVisible = false;
    bool m_submitting = false;
    QMetaObject::Connection m_outcome;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_eye = nullptr;
    QComboBox* m_userType = nullptr;
    UserPhotoSelector* m_photo = nullptr;
    QPushButton* m_removePhoto = nullptr;
    QLabel* m_selectHint = nullptr;
    GradientIconButton* m_submit = nullptr;
    GradientIconButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_title = nullptr;
};

// The 100 px photo circle with its badge; a tap anywhere on it asks for a photo.
class UserPhotoSelector final : public Pressable {
    Q_OBJECT
public:
    explicit UserPhotoSelector(QWidget* parent = nullptr);
    void setPath(const std::optional<QString>& path);
    bool showsPicture() const { return !m_picture.isNull(); }
    // The badge's icon: a pencil when a path is set, an add-photo icon otherwise.
    const KitIcon& badgeIcon() const { return m_badgeIcon; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    KitIcon m_badgeIcon;
};
