#pragma once

#include "core/auth/install_settings.h"
#include "core/data/persistence/store_access.h"
#include "core/services/activity_log.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_state.h"
#include "shared/account/signed_in_account.h"

#include <QFutureWatcher>
#include <QObject>

#include <expected>
#include <memory>
#include <optional>

class ActivityLogger;
class SessionManager;
class SessionRepositoryImpl;

// The staff accounts and the person at the till, for the whole application:
// login and logout, the user list (seeding the default administrator when
// there is none), adding, editing and deleting accounts, and closing the
// business day. Every privileged operation checks the signed-in user here,
// whatever the screens show.
class UserCubit final : public QObject, public SignedInAccount {
    Q_OBJECT
public:
    static inline const QString kDefaultAdminUsername = QStringLiteral("admin");
    static inline const QString kDefaultAdminName = QStringLiteral("مدير النظام");

    // The business-day gate, the audit trail and the store outlive the
    // holder: the close of day uses them on its worker.
    struct Dependencies {
        SessionRepositoryImpl& sessionRepository;
        std::shared_ptr<UserRepositoryInt> repository;
        SessionManager& sessions;
        ActivityLogger& activityLog;
        // The store of the accounts and of the business day.
        StoreAccess store;
        InstallSettings installSettings = InstallSettings();
    };

    explicit UserCubit(Dependencies dependencies, QObject* parent = nullptr);

    const UserState& state() const { return m_state; }

    // The current user record: a placeholder of the default administrator
    // before the first login, the account after it, a blank cashier after
    // logout. Its password is never kept.
    const User& user() const { return m_user; }
    // The account that logged in, or null: the placeholder is nobody.
    const User* signedInUser() const override { return m_signedIn ? &m_user : nullptr; }
    bool isLoggedIn() const { return m_signedIn; }
    // The last loaded list of active users, managers first.
    const QList<User>& users() const { return m_users; }

    void getAllUsers();
    // Emits UserLoading at once; the account's read and its password check
    // run on a worker thread (the key derivation is slow by design) and the
    // outcome follows on this object's thread. A logout or a newer login
    // meanwhile makes it void.
    void login(const QString& username, const QString& password);
    void logout();
    // A new account; `password` in clear. Managers only.
    void saveUser(const User& user);
    // An existing account; `password` in clear. Managers, or the user on
    // their own account without changing its role.
    void updateUser(const User& user);
    // Managers only; never the signed-in account or the last manager.
    void deleteUser(const QString& username);
    // Closes the open business day: CloseSessionLoading at once, then the
    // report or the failure when the work on a worker thread is done.
    void closeSession();
    // The cash counted into the drawer when the day opened, stored on the
    // open day. Nothing counted (zero or less) stores nothing. A failure is
    // logged and given; the day stays as it was opened.
    Result<void> setOpeningBalance(double amount);

    static User placeholderAdministrator();

    // Records a change by the current user in the open business day (opening
    // one when none is open); without a day the entry is only logged as lost.
    void recordActivity(const QString& description, ActivityType type) override;

signals:
    void stateChanged(const UserState& state);
    // The login under way passed its password check: the account is signed
    // in from here on, while its business day is still being opened. Either
    // LoginSuccess or a failure follows.
    void passwordAccepted();

private:
    // A login waiting for its account's read and password check.
    struct PendingLogin {
        quint64 attempt = 0;
        QString typed;
    };
    // What the worker found: no account, or the account with the key it was
    // checked against and whether the password matched it.
    struct CheckedLogin {
        std::optional<User> account;
        QString stored;
        bool matches = false;
    };

    // A business day closed on the worker, for the steps on this thread.
    struct DayClosed {
        std::optional<ActivityLog> entry;  // stored; announced on this thread
        DailyReport report;
    };

    void emitState(UserState state);
    void passwordChecked();
    void dayClosed();
    void completeLogin(User account, const QString& stored, const QString& typed);
    // The login's activity entry and checkpoint were written (or failed to
    // be) on the writer thread.
    void loginRecorded(quint64 attempt, bool dayWasOpen);
    // The business day could neither be read nor opened for that login.
    void loginFailedToOpenDay(quint64 attempt);
    void loadUsers(bool maySeed);

    SessionRepositoryImpl& m_sessionRepository;
    std::shared_ptr<UserRepositoryInt> m_repository;
    SessionManager& m_sessions;
    ActivityLogger& m_activityLog;
    StoreAccess m_store;
    InstallSettings m_installSettings;
    UserState m_state = UserInitial{};
    User m_user;
    bool m_signedIn = false;
    QList<User> m_users;
    quint64 m_loginAttempt = 0;
    std::optional<PendingLogin> m_pendingLogin;
    QFutureWatcher<CheckedLogin> m_passwordCheck;
    QFutureWatcher<std::expected<DayClosed, QString>> m_dayClose;
};
