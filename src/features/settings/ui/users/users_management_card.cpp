#include "features/settings/ui/users/users_management_card.h"

#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/section_card.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/clock.h"
#include "features/auth/state/user_cubit.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/settings/ui/users/add_edit_user_dialog.h"
#include "features/settings/ui/users/desktop_user_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace SettingsUi;

UsersManagementCard::UsersManagementCard(UserCubit& users, bool compact, QWidget* parent)
    : QWidget(parent), m_users(users), m_compact(compact) {
    setObjectName(QStringLiteral("usersManagementCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new SectionCard(nullptr, this);
    outer->addWidget(m_card);
    connect(&m_users, &UserCubit::stateChanged, this, &UsersManagementCard::onState);
    rebuild();
}

QList<UserRow> UsersManagementCard::convertUsersToRows(const QList<User>& users, bool isArabic) {
    QList<UserRow> rows;
    rows.reserve(users.size());
    for (const User& user : users) rows.append(UserRow::fromUser(user, isArabic, Clock::today()));
    return rows;
}

void UsersManagementCard::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    rebuild();
}

void UsersManagementCard::onState(const UserState& state) {
    if (isVisible()) {
        if (const auto* success = std::get_if<UserSuccess>(&state))
            motionSnackBarSuccess(this, userMsgText(success->message, isAr()));
        else if (const UserFailure* failure = asUserFailure(state))
            motionSnackBarError(this, userMsgText(failure->message, isAr()));
    }
    // Closing the day leaves the list of users as it was: the card would be
    // made again, the same, in the turn that opens the day's report.
    if (std::holds_alternative<CloseSessionLoading>(state) || std::holds_alternative<UserSuccessWithReport>(state) ||
        std::holds_alternative<CloseSessionFailure>(state))
        return;
    rebuild();
}

UsersManagementCard::Shown UsersManagementCard::wanted() const {
    // The table stays in place while the state holder works: any state but
    // a fresh list shows the list it loaded last.
    const auto* loaded = std::get_if<UsersLoaded>(&m_users.state());
    const User* signedIn = m_users.signedInUser();
    return {.users = loaded ? loaded->users : m_users.users(),
            .arabic = isAr(),
            .compact = m_compact,
            .signedIn = signedIn ? std::optional<User>(*signedIn) : std::nullopt,
            .today = Clock::today()};
}

void UsersManagementCard::rebuild() {
    // Each visit to the settings page reads the users again, and closing the
    // day comes back to it: the same list made again took the turn that
    // shows the page (tens of milliseconds with its table of rows).
    Shown shown = wanted();
    if (m_shown == shown) return;
    m_shown = std::move(shown);
    if (m_content) m_content->hide();  // the card deletes it when the new content goes in
    m_add = nullptr;
    m_table = nullptr;
    m_empty = nullptr;

    UserCubit& cubit = m_users;
    m_content = new QWidget;
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(new IconView(KitIcon::group(), 22, kDarkGreen, m_content));
    title->addWidget(elidedLabel(pick("إدارة المستخدمين", "Users Management"), 18, 700, kText, m_content), 1);
    m_add = new GradientIconButton(m_compact ? pick("إضافة", "Add") : pick("إضافة مستخدم جديد", "Add New User"),
                                   GradientIconButton::Variant::Primary, m_content);
    m_add->setObjectName(QStringLiteral("addUser"));
    m_add->setIcon(KitIcon::personAdd());
    m_add->setButtonHeight(42);
    if (Permissions::canAddUser(roleOf(cubit.signedInUser()))) m_add->setOnPressed([this] { showAddUserDialog(); });
    title->addWidget(m_add);
    layout->addLayout(title);
    m_gap = new QWidget(m_content);
    m_gap->setFixedHeight(m_compact ? 12 : 16);
    layout->addWidget(m_gap);

    const QList<User>& users = m_shown->users;
    if (users.isEmpty()) {
        auto* empty = new QWidget(m_content);
        auto* emptyLayout = new QVBoxLayout(empty);
        emptyLayout->setContentsMargins(0, 24, 0, 24);
        emptyLayout->setSpacing(10);
        auto* icon = new IconView(KitIcon::group(), 64, QColor(Palette::kIdleDot), empty);
        emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
        m_empty = label(pick("لا يوجد مستخدمين", "No users found"), 15, 600, kGrey, empty);
        m_empty->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(m_empty);
        layout->addWidget(empty);
    } else {
        m_table = new DesktopUserTable(m_users, convertUsersToRows(users, isAr()), users, m_content);
        layout->addWidget(m_table);
    }
    m_card->setChild(m_content);
    m_content->show();
}

void UsersManagementCard::showAddUserDialog() { AddEditUserDialog::ask(m_users, this, std::nullopt); }
