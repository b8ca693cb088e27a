#pragma once

#include "shared/account/user.h"
#include "features/auth/state/user_state.h"
#include "features/settings/ui/users/user_row.h"

#include <QDate>
#include <QWidget>

#include <optional>

class DesktopUserTable;
class UserCubit;
class GradientIconButton;
class QLabel;
class QVBoxLayout;
class SectionCard;

// The users card of the settings page: the account list of the user state
// holder in a table, the add button, and a toast for each outcome.
class UsersManagementCard final : public QWidget {
    Q_OBJECT
public:
    UsersManagementCard(UserCubit& users, bool compact, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    GradientIconButton* addButton() const { return m_add; }
    DesktopUserTable* table() const { return m_table; }
    QLabel* emptyLabel() const { return m_empty; }

    static QList<UserRow> convertUsersToRows(const QList<User>& users, bool isArabic);
    void showAddUserDialog();

private:
    void onState(const UserState& state);
    void rebuild();
    // What the card was last made from: made again only when this changes.
    struct Shown {
        QList<User> users;
        bool arabic = false;
        bool compact = false;
        std::optional<User> signedIn;
        QDate today;
        bool operator==(const Shown&) const = default;
    };
    Shown wanted() const;

    UserCubit& m_users;
    bool m_compact;
    SectionCard* m_card;
    QWidget* m_content = nullptr;
    QWidget* m_gap = nullptr;
    GradientIconButton* m_add = nullptr;
    DesktopUserTable* m_table = nullptr;
    QLabel* m_empty = nullptr;
    std::optional<Shown> m_shown;
};
