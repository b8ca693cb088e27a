/*
 * Draws the photo circle and runs the form that creates or edits a user account. The constructor
 * builds header, scrolling form and buttons, and an existing user passed in switches the titles,
 * prefilled values and cubit call to editing. Submitting checks the required fields, stores the
 * typed account as pending and hands it to the cubit. The cubit's next success or failure state
 * then either turns the pending account into the result and closes the dialog, or unlocks the form
 * for another try. Callers of the static opener receive that result once the dialog finishes.
 */
#include "features/settings/ui/users/add_edit_user_dialog.h"

#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "core/logging/file_logger.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/auth/state/user_cubit.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/kit_icon.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/settings_ui.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

using namespace SettingsUi;

// ---------------------------------------------------------------- UserPhotoSelector

UserPhotoSelector::UserPhotoSelector(QWidget* parent) : Pressable(parent) {
    // Forwards every click of the base button as tapped(), so users of this widget need not know
    // that it is a button.
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(); });
    setObjectName(QStringLiteral("photoSelector"));
    setFixedSize(100, 100);
    setCursor(Qt::PointingHandCursor);
    // Runs the no-photo path once, so the badge has an icon before the first paint.
    setPath(std::nullopt);
}

// The badge follows the path while the picture follows the file. With a path whose file is missing
// or cannot be loaded, m_picture stays null, so the person icon is drawn but the badge is still
// the pencil.
void UserPhotoSelector::setPath(const std::optional<QString>& path) {
    m_picture = QPixmap();
    const bool set = path && !path->isEmpty();
    if (set && QFileInfo::exists(*path)) m_picture.load(*path);
    m_badgeIcon = set ? KitIcon::edit() : KitIcon::addPhoto();
    update();
}

void UserPhotoSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by 1 px because the 2 px ring is centred on this edge: in the 100 px widget the circle
    // spans 1 to 99 and the ring reaches exactly 0 and 100.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.fillPath(clip, QColor(Palette::kMistGrey));
    if (!m_picture.isNull()) {
        p.save();
        p.setClipPath(clip);
        // Expanding covers the whole circle and lets the clip cut the excess. A 400x200 picture
        // becomes 196x98 for the 98x98 circle and is drawn from x = 50 - 98 = -48, so 49 px are
        // lost on each side.
        const QSize target = m_picture.size().scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(circle.center().x() - target.width() / 2.0, circle.center().y() - target.height() / 2.0,
                            target.width(), target.height()),
                     m_picture, QRectF(m_picture.rect()));
        // Drops the clip again. The ring and the badge reach past the circle and would be cut off
        // otherwise.
        p.restore();
    } else {
        KitIcon::person().paint(p, QRectF(25, 22, 50, 50), QColor(Palette::kSoftGrey));
    }
    // No brush is set yet, so this ellipse is only an outline and leaves the picture visible. The
    // badge's brush has to come after it.
    p.setPen(QPen(kBorder, 2));
    p.drawEllipse(circle);
    // The badge at the lower corner on the reading-end side.
    const double d = 30;
    // In the 100 px widget the badge starts at x = 68 when reading left to right and at x = 2 when
    // reading right to left; y is 68 in both cases.
    const double x = layoutDirection() == Qt::RightToLeft ? 2 : width() - d - 2;
    const QRectF badge(x, height() - d - 2, d, d);
    p.setPen(QPen(QColor(Palette::kWhite), 2));
    p.setBrush(kDarkGreen);
    p.drawEllipse(badge);
    m_badgeIcon.paint(p, badge.adjusted(7, 7, -7, -7), QColor(Palette::kWhite));
}

// ---------------------------------------------------------------- AddEditUserDialog

AddEditUserDialog::AddEditUserDialog(UserCubit& users, std::optional<User> user, QWidget* parent)
    : QDialog(parent), m_users(users), m_editing(std::move(user)) {
    setObjectName(QStringLiteral("addEditUserDialog"));
    prepareDialog(this);
    // The dialog opens at its maximum width, so it can become narrower but not wider.
    setMaximumWidth(600);
    resize(600, 760);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 18);
    root->setSpacing(14);
    root->addLayout(buildHeader());
    // Only the form has a stretch factor, so it takes the spare height and scrolls while the
    // header and the buttons stay in place.
    root->addWidget(buildForm(), 1);
    root->addLayout(buildButtons());

    // Has to follow buildForm(), since it writes to the photo circle, the remove button and the
    // hint created there.
    setPhotoPath(m_editing ? m_editing->photoPath : std::nullopt);
}

QHBoxLayout* AddEditUserDialog::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new IconView(isEditing() ? KitIcon::edit() : KitIcon::personAdd(), 22, kDarkGreen, this);
    icon->setTile(42, faded(kDarkGreen, 0.10), 12);
    header->addWidget(icon);
    m_title = label(isEditing() ? pick("تعديل المستخدم", "Edit User") : pick("إضافة مستخدم جديد", "Add New User"), 20,
                    700, kText, this);
    header->addWidget(m_title, 1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("dialogClose"));
    m_close->setIcon(KitIcon::close().toIcon(kGrey, 20));
    m_close->setFixedSize(36, 36);
    // Closing this way leaves m_result empty, just like the cancel button, so the caller sees that
    // nothing was saved.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    return header;
}

// The scrolling part between the header and the buttons; sections are added
// top to bottom, which is also the keyboard's tab order.
QWidget* AddEditUserDialog::buildForm() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto* body = new QWidget;
    StyleRole::clearPage(body);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(2, 4, 2, 4);
    form->setSpacing(12);

    buildPhotoSection(body, form);
    buildAccountFields(body, form);
    buildPasswordField(body, form);
    buildUserTypeField(body, form);
    // Takes up leftover height below the last section, so the fields stay together at the top of a
    // tall dialog.
    form->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

void AddEditUserDialog::buildPhotoSection(QWidget* body, QVBoxLayout* form) {
    m_photo = new UserPhotoSelector(body);
    connect(m_photo, &UserPhotoSelector::tapped, this, &AddEditUserDialog::pickPhoto);
    form->addWidget(m_photo, 0, Qt::AlignHCenter);
    m_removePhoto = textButton(pick("إزالة الصورة", "Remove Photo"), kRed, body);
    m_removePhoto->setObjectName(QStringLiteral("removePhoto"));
    // Clears only the path held by the dialog. The account itself changes when the form is
    // submitted.
    connect(m_removePhoto, &QPushButton::clicked, this, [this] { setPhotoPath(std::nullopt); });
    form->addWidget(m_removePhoto, 0, Qt::AlignHCenter);
    m_selectHint = label(pick("اختر صورة", "Select Photo"), 12, 500, kGrey, body);
    m_selectHint->setObjectName(QStringLiteral("selectPhotoHint"));
    form->addWidget(m_selectHint, 0, Qt::AlignHCenter);
}

void AddEditUserDialog::buildAccountFields(QWidget* body, QVBoxLayout* form) {
    m_name = textField(m_editing ? m_editing->name : QString(), pick("الاسم *", "Name *"), KitIcon::person(), body);
    // textField() returns the line edit, but its parent box also holds the caption, so the box is
    // what goes into the form. The same holds for the fields below.
    form->addWidget(m_name->parentWidget());
    m_phone =
        textField(m_editing ? m_editing->phone : QString(), pick("رقم الهاتف", "Phone Number"), KitIcon::phone(), body);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(m_phone->parentWidget());
    // Read-only when editing, so submit() sends back the username the account already has. It can
    // still be selected and copied.
    m_username = textField(m_editing ? m_editing->username : QString(), pick("اسم المستخدم *", "Username *"),
                           KitIcon::account(), body, isEditing());
    form->addWidget(m_username->parentWidget());
}

void AddEditUserDialog::buildPasswordField(QWidget* body, QVBoxLayout* form) {
    // The stored password is never shown: the field always starts empty.
    m_password = textField(QString(), pick("كلمة المرور الجديدة", "New Password"), KitIcon::lock(), body);
    // The eye is a child of the line edit and is placed by a layout inside it, so it sits within
    // the field's frame and moves with it.
    m_eye = new QPushButton(m_password);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setFixedSize(30, 30);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
    connect(m_eye, &QPushButton::clicked, this, [this] { setPasswordVisible(!m_passwordVisible); });
    auto* eyeRow = new QHBoxLayout(m_password);
    eyeRow->setContentsMargins(6, 0, 6, 0);
    eyeRow->addStretch(1);
    eyeRow->addWidget(m_eye);
    m_password->setTextMargins(0, 0, 30, 0);
    form->addWidget(m_password->parentWidget());
    // Called last because it sets the echo mode of the field as well as the icon and tooltip of
    // the eye, so both must exist.
    setPasswordVisible(false);
}

void AddEditUserDialog::buildUserTypeField(QWidget* body, QVBoxLayout* form) {
    auto* typeBox = new QWidget(body);
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(6);
    typeLayout->addWidget(label(pick("نوع المستخدم", "User Type"), 12, 600, QColor(Palette::kTicketGrey), typeBox));
    m_userType = new ChoiceBox(typeBox);
    m_userType->setObjectName(QStringLiteral("userType"));
    // The enum is stored as an int, the form in which findData() looks it up below and
    // selectedUserType() reads it back.
    m_userType->addItem(pick("مدير النظام", "System Manager"), static_cast<int>(UserType::manager));
    m_userType->addItem(pick("كاشير", "Cashier"), static_cast<int>(UserType::cashier));
    const UserType initial = m_editing ? m_editing->userType : UserType::cashier;
    // A type without an entry gives index -1, which leaves nothing selected; selectedUserType()
    // then answers cashier.
    m_userType->setCurrentIndex(m_userType->findData(static_cast<int>(initial)));
    // Only a manager picks roles, and never for their own account.
    const User* signedIn = m_users.signedInUser();
    const bool mayChooseRole =
        isEditing() ? Permissions::canChangeRole(roleOf(signedIn), isSignedInAs(signedIn, m_editing->username))
                    : Permissions::canAddUser(roleOf(signedIn));
    // A disabled box keeps its current entry, so submit() still sends the account's existing type,
    // or cashier for a new one.
    m_userType->setEnabled(mayChooseRole);
    // Indexes 0 and 1 follow the order of the addItem() calls above. The icons turn grey together
    // with the disabled box.
    m_userType->setItemIcon(0, KitIcon::person().toIcon(mayChooseRole ? kDarkGreen : kGrey, 16));
    m_userType->setItemIcon(1, KitIcon::person().toIcon(mayChooseRole ? kDarkGreen : kGrey, 16));
    typeLayout->addWidget(m_userType);
    form->addWidget(typeBox);
}

QHBoxLayout* AddEditUserDialog::buildButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new GradientIconButton(pick("إلغاء", "Cancel").toUpper(), GradientIconButton::Variant::Secondary, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOnPressed([this] { reject(); });
    // Upper-casing affects the English text only, as Arabic script has no letter case.
    m_submit = new GradientIconButton(
        (isEditing() ? pick("حفظ التعديلات", "Save Changes") : pick("إضافة المستخدم", "Add User")).toUpper(),
        GradientIconButton::Variant::Primary, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setIcon(isEditing() ? KitIcon::check() : KitIcon::personAdd());
    m_submit->setOnPressed([this] { submit(); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 1);
    return buttons;
}

// The dialog deletes itself on closing, so the returned pointer must not be used after that.
AddEditUserDialog* AddEditUserDialog::ask(UserCubit& users, QWidget* parent, std::optional<User> user,
                                          std::function<void(std::optional<User>)> done) {
    auto* dialog = new AddEditUserDialog(users, std::move(user), parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        // This result() is the class's own, which hides QDialog::result() and returns the optional
        // account. The int code of the signal is therefore not needed: the account is there only
        // after a successful save.
        if (done) done(dialog->result());
    });
    dialog->open();
    return dialog;
}

// Builds a caption above a line edit inside a box owned by `holder`. Callers get the line edit and
// reach the box through parentWidget(), so the edit must remain a direct child of the box.
QLineEdit* AddEditUserDialog::textField(const QString& value, const QString& labelText, const KitIcon& icon,
                                        QWidget* holder, bool readOnly) {
    auto* box = new QWidget(holder);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label(labelText, 12, 600, QColor(Palette::kTicketGrey), box));
    auto* edit = new QLineEdit(value, box);
    edit->setReadOnly(readOnly);
    edit->addAction(icon.toIcon(kGrey, 18), QLineEdit::LeadingPosition);
    edit->setPlaceholderText(labelText);
    edit->setObjectName(QStringLiteral("settingsFormField"));
    layout->addWidget(edit);
    return edit;
}

QString AddEditUserDialog::titleText() const { return m_title->text(); }

UserType AddEditUserDialog::selectedUserType() const {
    const QVariant data = m_userType->currentData();
    // The data is invalid when no entry is selected.
    return data.isValid() ? static_cast<UserType>(data.toInt()) : UserType::cashier;
}

void AddEditUserDialog::setPasswordVisible(bool visible) {
    m_passwordVisible = visible;
    m_password->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    // An open eye while masked, a struck-through one while shown.
    m_eye->setIcon((visible ? KitIcon::eyeOff() : KitIcon::eye()).toIcon(kGrey, 18));
    m_eye->setToolTip(visible ? pick("إخفاء كلمة المرور", "Hide password")
                              : pick("إظهار كلمة المرور", "Show password"));
}

void AddEditUserDialog::setPhotoPath(std::optional<QString> path) {
    // Turns an empty path into no path, so has_value() alone decides below. An account stored with
    // "" shows the hint and no remove button, exactly like one without a photo.
    if (path && path->isEmpty()) path.reset();
    m_photoPath = std::move(path);
    m_photo->setPath(m_photoPath);
    m_removePhoto->setVisible(m_photoPath.has_value());
    m_selectHint->setVisible(!m_photoPath.has_value());
}

void AddEditUserDialog::pickPhoto() {
    // Notices if the dialog is destroyed while the picker is running; members may be touched
    // afterwards only if this is still set.
    QPointer<AddEditUserDialog> self(this);
    const ImageFilePicker::Picked path = ImageFilePicker::pickPhoto(this);
    // Two layers are unwrapped here: the outer one tells failure from success, the inner one holds
    // the chosen path, if there is one. A failure is only logged and, like an empty choice, keeps
    // the current photo.
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick profile photo: ") + path.error().message, {},
                          QStringLiteral("AddEditUserDialog"));
        return;
    }
    if (self && *path && !(*path)->isEmpty()) setPhotoPath(**path);
}

void AddEditUserDialog::submit() {
    // Ignores further presses while a save is running, so m_pending and m_outcome belong to one
    // request at a time.
    if (m_submitting) return;
    const QString name = m_name->text().trimmed();
    const QString username = m_username->text().trimmed();
    const QString password = m_password->text().trimmed();
    // The texts are trimmed first, so a name of only spaces counts as missing. Returning before
    // m_submitting is set lets the user correct the form and press again.
    if (name.isEmpty() || username.isEmpty() || password.isEmpty()) {
        motionSnackBarError(this, pick("يرجى ملء الحقول المطلوبة", "Please fill in all required fields"));
        return;
    }
    m_submitting = true;
    m_submit->setLoading(true);

    User user;
    user.username = username;
    user.name = name;
    user.phone = m_phone->text().trimmed();
    user.password = password;
    user.userType = selectedUserType();
    user.photoPath = m_photoPath;
    // Kept until the outcome arrives, so the result is what was sent even if the fields are
    // changed in the meantime.
    m_pending = user;

    // The outcome decides: the dialog closes on success only. The first
    // success or failure after the request is this save's.
    UserCubit& cubit = m_users;
    // Connected before the request is made, so an outcome emitted during the call itself is caught
    // as well.
    m_outcome = connect(&cubit, &UserCubit::stateChanged, this, &AddEditUserDialog::onOutcome);
    if (isEditing()) cubit.updateUser(user);
    else cubit.saveUser(user);
}

void AddEditUserDialog::onOutcome(const UserState& state) {
    // Nothing is awaited without a pending account. States that are neither success nor failure
    // fall through both branches below and leave the connection in place.
    if (!m_pending) return;
    if (std::holds_alternative<UserSuccess>(state)) {
        disconnect(m_outcome);
        m_result = m_pending;
        // The password is wiped from the copy that callers can read through result().
        m_result->password.clear();
        m_pending.reset();
        // Shown over the page, since this dialog is about to close.
        QWidget* context = parentWidget() ? parentWidget() : this;
        motionSnackBarSuccess(context, isEditing() ? pick("تم تحديث المستخدم بنجاح", "User updated successfully")
                                                   : pick("تم إنشاء المستخدم بنجاح", "User created successfully"));
        // m_result must be set before this, because accept() emits finished() and the handler in
        // ask() reads it at once. m_submitting stays true, so the closing dialog cannot send a
        // second save.
        accept();
        return;
    }
    if (const UserFailure* failure = asUserFailure(state)) {
        // Each submit() makes a new connection. Without this a retry would leave two, and
        // onOutcome() would run twice for each state.
        disconnect(m_outcome);
        m_pending.reset();
        m_submitting = false;
        m_submit->setLoading(false);
        motionSnackBarError(this, userMsgText(failure->message, isAr()));
    }
}

void AddEditUserDialog::paintEvent(QPaintEvent*) { paintPanel(this, 20); }
