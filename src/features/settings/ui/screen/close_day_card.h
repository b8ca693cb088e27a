#pragma once

#include "core/ui/components/settings_ui.h"

#include <QPointer>

class UserCubit;

// The close-shift card: a tap asks for confirmation and then closes the
// business day through the user state holder.
class CloseDayCard final : public NavigationCard {
    Q_OBJECT
public:
    CloseDayCard(UserCubit& users, bool compact, QWidget* parent = nullptr);

    // What a tap does: the confirmation, then the close on "Confirm".
    void askToClose();

private:
    QPointer<UserCubit> m_users;
};
