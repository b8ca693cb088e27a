#include "features/auth/state/user_cubit.h"

#include "core/auth/password_hasher.h"
#include "core/auth/password_policy.h"
#include "core/auth/permissions.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/services/checkpoint_service.h"
#include "core/state/background_reload.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"
#include "features/auth/data/day_sales_reader.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

const QString kSource = QStringLiteral("UserCubit");

User blankUser() {
    User user;
    user.userType = UserType::cashier;
    return user;
}

// The failure texts of the repository that name a reason the user can act on.
std::optional<UserMsg> reasonOf(const Failure& failure) {
    if (failure.message == UserRepositoryInt::kUsernameTaken) return UserMsg::usernameTaken;
    if (failure.message == UserRepositoryInt::kPasswordTooShort) return UserMsg::passwordTooShort;
    if (failure.message == UserRepositoryInt::kLastManager) return UserMsg::cannotDeleteLastManager;
    return std::nullopt;
}

QString idOrNull(const std::optional<Session>& session) { return session ? session->id : QStringLiteral("null"); }

}  // namespace

UserCubit::UserCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_sessionRepository(dependencies.sessionRepository),
      m_repository(std::move(dependencies.repository)),
      m_sessions(dependencies.sessions),
      m_activityLog(dependencies.activityLog),
      m_store(std::move(dependencies.store)),
      m_installSettings(std::move(dependencies.installSettings)),
      m_user(placeholderAdministrator()) {
    connect(&m_passwordCheck, &QFutureWatcherBase::finished, this, &UserCubit::passwordChecked);
    connect(&m_dayClose, &QFutureWatcherBase::finished, this, &UserCubit::dayClosed);
}

User UserCubit::placeholderAdministrator() {
    User user;
    user.username = kDefaultAdminUsername;
    user.name = kDefaultAdminName;
    user.phone = QStringLiteral("000");
    user.userType = UserType::manager;
    return user;
}

void UserCubit::emitState(UserState state) {
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void UserCubit::getAllUsers() { loadUsers(true); }

void UserCubit::loadUsers(bool maySeed) {
    emitState(UserLoading{});
    auto result = m_repository->getAllUsers();
    if (!result) {
        emitState(UserFailure{UserMsg::loadUsersFailed});
        return;
    }
    if (result->isEmpty()) {
        // Seeded once per load: when the seeded account still does not show,
        // the load fails instead of seeding again.
        if (!maySeed) {
            emitState(UserFailure{UserMsg::loadUsersFailed});
            return;
        }
        FileLogger::debug(QStringLiteral("ℹ️ No users found. Seeding default admin..."), kSource);
        User admin = placeholderAdministrator();
        // Without an installation password the account cannot log in until
        // one is set (setup wizard or install step).
        const QString stored = m_installSettings.adminPasswordHash().value_or(PasswordHasher::kUnsetPassword);
        if (!m_repository->seedUser(admin, stored)) {
            emitState(UserFailure{UserMsg::loadUsersFailed});
            return;
        }
        loadUsers(false);
        return;
    }
    QList<User> users = std::move(*result);
    std::stable_partition(users.begin(), users.end(), [](const User& u) { return u.isManager(); });
    m_users = users;
    emitState(UsersLoaded{std::move(users)});
}

void UserCubit::login(const QString& username, const QString& password) {
    const quint64 attempt = ++m_loginAttempt;
    m_pendingLogin.reset();
    emitState(UserLoading{});
    const QString name = username.trimmed();
    const QString typed = password.trimmed();
    m_pendingLogin = PendingLogin{attempt, typed};
    // Only copies go to the worker: it may outlive this object.
    m_passwordCheck.setFuture(QtConcurrent::run(
        &readPool(), [name, typed, repository = m_repository, installSettings = m_installSettings]() -> CheckedLogin {
            auto found = repository->getUser(name);
            if (!found) return {};
            CheckedLogin checked{std::move(*found), {}, false};
            checked.stored = checked.account->password;
            // An administrator seeded before the installation had its password
            // gets the installation's password from then on.
            if (checked.stored == PasswordHasher::kUnsetPassword &&
                checked.account->username == kDefaultAdminUsername) {
                if (auto installed = installSettings.adminPasswordHash()) checked.stored = *installed;
            }
            checked.matches = PasswordHasher::verify(typed, checked.stored);
            return checked;
        }));
}

void UserCubit::passwordChecked() {
    CheckedLogin checked = m_passwordCheck.result();
    // A logout or a newer login came in while checking.
    if (!m_pendingLogin || m_pendingLogin->attempt != m_loginAttempt) return;
    PendingLogin pending = std::move(*m_pendingLogin);
    m_pendingLogin.reset();
    if (!checked.account) {
        emitState(UserFailure{UserMsg::loginFailed});
        return;
    }
    if (!checked.matches) {
        FileLogger::error(QStringLiteral("   ❌ Password Mismatch!"), {}, kSource);
        emitState(UserFailure{UserMsg::invalidCredentials});
        return;
    }
    completeLogin(std::move(*checked.account), checked.stored, pending.typed);
}

void UserCubit::completeLogin(User account, const QString& stored, const QString& typed) {
    // A clear password left by an older version (or the installation's key
    // adopted above) is rewritten as this account's own key right away.
    if (stored != account.password || !PasswordHasher::isHashForm(stored)) {
        if (auto rewritten = m_repository->rehashPassword(account.username, typed); !rewritten)
            FileLogger::warning(QStringLiteral("Could not rewrite the stored password of @") + account.username,
                                kSource, rewritten.error().message);
    }

    account.password.clear();
    m_user = account;
    m_signedIn = true;
    // From the day's opening on, every entry names the account that acted.
    m_activityLog.setActor(m_user.username);

    // The open day is read (and opened when there is none), and the login's
    // entry and checkpoint written, on the writer thread, after any sale
    // still being written: the window never waits for the disk. The entry
    // keeps the time and account of this moment (or the moment of the day's
    // opening, when that came later), and the main window opens once both
    // are written, as it did when they were written here: the home page's
    // first read of the day has the entry in its place.
    ActivityLog entry = m_activityLog.newEntry(QStringLiteral("تسجيل دخول"), {}, ActivityType::login, m_user.name);
    auto pending = std::make_shared<BackgroundWork::Hold>();
    writePool().start([entry = std::move(entry), log = &m_activityLog, sessions = &m_sessions,
                       receiver = QPointer<UserCubit>(this), attempt = m_loginAttempt, name = m_user.name,
                       username = m_user.username, pending]() mutable {
        bool dayWasOpen = false;
        try {
            // Nothing readable counts as no open day: the next step opens one.
            (void)sessions->loadSession();
            const auto before = sessions->currentSession();
            dayWasOpen = before && before->isOpen;
            auto opened = sessions->getOrCreateSession(name);
            if (!opened) throw std::runtime_error(opened.error().message.toStdString());
            entry.sessionId = opened->id;
            // A day opened here, behind a busy writer, opens after the login's
            // moment: the login is never entered before its own day opened.
            if (!dayWasOpen && opened->openTime > entry.timestamp) entry.timestamp = opened->openTime;
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("Opening the business day at login failed"), exceptionText(e), kSource);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [receiver, attempt, pending] {
                    if (receiver) receiver->loginFailedToOpenDay(attempt);
                },
                Qt::QueuedConnection);
            return;
        }
        const bool stored = log->store(entry);
        // Not a reason to keep anybody out, but nobody may think it was kept.
        if (!stored)
            FileLogger::error(QStringLiteral("The login of @") + username +
                                  QStringLiteral(" is missing from the activity log: its entry could not be stored"),
                              {}, kSource);
        CheckpointService().createCheckpoint(QStringLiteral("login_") + username, entry.userName);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [entry, stored, log, receiver, attempt, dayWasOpen, pending] {
                if (stored) log->announce(entry);
                if (receiver) receiver->loginRecorded(attempt, dayWasOpen);
            },
            Qt::QueuedConnection);
    });
    // While the day opens on the writer, the window it leads to can be made.
    emit passwordAccepted();
}

void UserCubit::loginFailedToOpenDay(quint64 attempt) {
    // A logout or a newer login came in meanwhile.
    if (attempt != m_loginAttempt) return;
    emitState(UserFailure{UserMsg::errorOpeningDay});
}

void UserCubit::loginRecorded(quint64 attempt, bool dayWasOpen) {
    // A logout or a newer login came in while the entry was written.
    if (attempt != m_loginAttempt) return;
    emitState(dayWasOpen ? LoginSuccess{UserMsg::loginExistingSession, true}
                         : LoginSuccess{UserMsg::loginNewSession, false});
}

void UserCubit::logout() {
    ++m_loginAttempt;
    m_pendingLogin.reset();
    m_user = blankUser();
    m_signedIn = false;
    m_activityLog.setActor({});
    emitState(UserInitial{});
}

void UserCubit::recordActivity(const QString& description, ActivityType type) {
    const auto dayId = m_sessions.ensureSessionId(m_user.name);
    if (!dayId) {
        FileLogger::error(QStringLiteral("No business day for the activity entry: ") + description,
                          dayId.error().message, kSource);
        return;
    }
    m_activityLog.logActivity(description, *dayId, type, m_user.name);
}

void UserCubit::saveUser(const User& user) {
    emitState(UserLoading{});
    if (!Permissions::canAddUser(roleOf(signedInUser()))) {
        emitState(UserFailure{UserMsg::notAllowed});
        return;
    }
    if (!PasswordPolicy::isAcceptable(user.password)) {
        emitState(UserFailure{UserMsg::passwordTooShort});
        return;
    }
    if (auto saved = m_repository->addUser(user); !saved) {
        emitState(UserFailure{reasonOf(saved.error()).value_or(UserMsg::saveUserFailed)});
        return;
    }
    emitState(UserSuccess{UserMsg::userAdded});
    recordActivity(QStringLiteral("إضافة مستخدم: ") + user.name, ActivityType::userAdd);
    getAllUsers();
}

void UserCubit::updateUser(const User& user) {
    emitState(UserLoading{});
    const User* actor = signedInUser();
    if (!Permissions::canEditUser(roleOf(actor), isSignedInAs(actor, user.username))) {
        emitState(UserFailure{UserMsg::notAllowed});
        return;
    }
    const bool ownAccount = isSignedInAs(actor, user.username);
    if (ownAccount && user.userType != actor->userType) {
        emitState(UserFailure{UserMsg::cannotChangeOwnRole});
        return;
    }
    if (!PasswordPolicy::isAcceptable(user.password)) {
        emitState(UserFailure{UserMsg::passwordTooShort});
        return;
    }
    if (auto saved = m_repository->updateUser(user); !saved) {
        emitState(UserFailure{reasonOf(saved.error()).value_or(UserMsg::updateUserFailed)});
        return;
    }
    if (ownAccount) {
        m_user = user;
        m_user.password.clear();
    }
    emitState(UserSuccess{UserMsg::userUpdated});
    recordActivity(QStringLiteral("تحديث مستخدم: ") + user.name, ActivityType::userUpdate);
    getAllUsers();
}

void UserCubit::deleteUser(const QString& username) {
    emitState(UserLoading{});
    const User* actor = signedInUser();
    if (!Permissions::canManageUsers(roleOf(actor))) {
        emitState(UserFailure{UserMsg::notAllowed});
        return;
    }
    if (isSignedInAs(actor, username)) {
        emitState(UserFailure{UserMsg::cannotDeleteSelf});
        return;
    }
    if (auto deleted = m_repository->deleteUser(username); !deleted) {
        emitState(UserFailure{reasonOf(deleted.error()).value_or(UserMsg::deleteUserFailed)});
        return;
    }
    emitState(UserSuccess{UserMsg::userDeleted});
    recordActivity(QStringLiteral("حذف مستخدم: ") + username, ActivityType::userDelete);
    getAllUsers();
}

Result<void> UserCubit::setOpeningBalance(double amount) {
    if (amount <= 0) return {};
    const auto day = m_sessionRepository.getCurrentSession();
    if (!day) return fail(Failure(QStringLiteral("No business day is open")));
    auto stored = m_sessionRepository.setOpeningBalance(day->id, amount);
    if (!stored)
        FileLogger::error(QStringLiteral("Could not store the opening balance"), stored.error().message, kSource);
    return stored;
}

void UserCubit::closeSession() {
    // A second tap while the day closes would close the next day's nothing.
    if (m_dayClose.isRunning()) return;
    emitState(CloseSessionLoading{});
    if (!m_signedIn) {
        emitState(CloseSessionFailure{{UserMsg::notSignedIn}});
        return;
    }
    std::optional<Session> day;
    try {
        SessionManager& sessions = m_sessions;
        FileLogger::debug(QStringLiteral("DEBUG_SESSION: UserCubit.closeSession called"), kSource);
        FileLogger::debug(
            QStringLiteral("DEBUG_SESSION: Manager.currentSession: ") + idOrNull(sessions.currentSession()), kSource);
        FileLogger::debug(QStringLiteral("DEBUG_SESSION: Repo.getCurrentSession: ") +
                              idOrNull(m_sessionRepository.getCurrentSession()),
                          kSource);

        day = sessions.currentSession();
        if (!day || !day->isOpen) {
            FileLogger::debug(
                QStringLiteral("DEBUG_SESSION: No open session found in manager. Attempting loadSession..."), kSource);
            // Nothing readable leaves no open day, which is told below.
            (void)sessions.loadSession();
            day = sessions.currentSession();
            if (!day || !day->isOpen) {
                FileLogger::error(QStringLiteral("DEBUG_SESSION: Still no session after load. Emitting failure."), {},
                                  kSource);
                emitState(CloseSessionFailure{{UserMsg::noOpenDay}});
                return;
            }
        }
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Closing the business day failed"), exceptionText(e), kSource);
        emitState(CloseSessionFailure{{UserMsg::closeDayFailed}});
        return;
    }

    // The day's sales are linked and added up, the day closed and its report
    // read in one transaction on the writer thread: that grows with the day,
    // and the window stays live meanwhile. Behind the sales still being
    // written there, so a sale paid before the close is in the day it closes.
    // The checkpoint and the activity entry follow the commit there too; the
    // entry is announced on this thread.
    m_dayClose.setFuture(QtConcurrent::run(
        &writePool(),
        [dayId = day->id, openTime = day->openTime, closer = m_user, &sessions = m_sessions,
         &activityLog = m_activityLog]() -> std::expected<DayClosed, QString> {
            try {
                // The report is built from the stored figures alone: the page that shows it
                // after the close needs neither the day's sales one by one nor their lines.
                auto report = sessions.closeCurrentSession(
                    closer.username, closer.name,
                    [&](SqlOperations& tx, const QString&, const QDateTime& closeTime) {
                        return DaySalesReader::linkAndAddUp(tx, dayId, openTime, closeTime);
                    },
                    SessionRepositoryImpl::SalesList::leftOut);
                if (!report) return std::unexpected(report.error().message);
                CheckpointService().createCheckpoint(QStringLiteral("session_close_") + closer.username, closer.name);
                // The report's gross sales are the close's own: one transaction read both.
                std::optional<ActivityLog> entry = activityLog.recordActivity(
                    QStringLiteral("إغلاق يوم: \u20C1 ") + QString::number(report->grossSales, 'f', 2), dayId,
                    ActivityType::sessionClose, closer.name);
                return DayClosed{std::move(entry), std::move(*report)};
            } catch (const std::exception& e) {
                return std::unexpected(exceptionText(e));
            }
        }));
}

void UserCubit::dayClosed() {
    std::expected<DayClosed, QString> closed = m_dayClose.result();
    if (!closed) {
        FileLogger::error(QStringLiteral("Closing the business day failed"), closed.error(), kSource);
        emitState(CloseSessionFailure{{UserMsg::closeDayFailed}});
        return;
    }
    if (closed->entry) m_activityLog.announce(*closed->entry);
    emitState(UserSuccessWithReport{std::move(closed->report)});
}
