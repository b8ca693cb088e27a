#pragma once

#include "core/services/activity_log.h"
#include "shared/account/user.h"

#include <QString>

// The person at the till as the modules below the features see them: who is
// signed in, and the audit trail their actions go to. The staff accounts'
// state holder is the one in the application.
class SignedInAccount {
public:
    // The account that logged in, or null when nobody has.
    virtual const User* signedInUser() const = 0;
    // Writes an entry of the signed-in user's into the activity log.
    virtual void recordActivity(const QString& description, ActivityType type) = 0;

protected:
    ~SignedInAccount() = default;
};
