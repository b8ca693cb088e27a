/*
 * Reads and writes staff accounts in the `users` table and turns its rows into User values.
 * Saving, adding, updating and seeding share write(), which settles the stored password first,
 * then checks the existing row and replaces it in one transaction, and announces the change only
 * after that. Lookups, lists and password rewrites see active rows only, whereas write() also
 * takes inactive ones into account. Refusals and storage errors come back as a failed Result.
 */
#include "features/auth/data/user_repository_imp.h"

#include "core/auth/password_policy.h"
#include "core/error/error_handler.h"
#include "core/logging/file_logger.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"

namespace {

const QString kTable = QStringLiteral("users");
const QString kSource = QStringLiteral("UserRepository");
const QString kEntity = QStringLiteral("user");

void log(const QString& line) { FileLogger::debug(line, kSource); }

// A NULL flag converts to 0 and counts as inactive, in line with the `is_active = 1` conditions in
// the queries.
bool isActiveRow(const SqlRow& row) { return row.value(QStringLiteral("is_active")).toInt() == 1; }

// The outcome of the checks made inside the write's transaction.
enum class WriteOutcome { Written, Taken, Missing };

}  // namespace

// get() is called on the store inside each operation, not here, so an exception from it reaches
// that operation's error handling.
UserRepositoryImp::UserRepositoryImp(StoreAccess store, PasswordHasher hasher)
    : m_store(std::move(store)), m_hasher(hasher) {}

User UserRepositoryImp::userFromRow(const SqlRow& row, bool withPassword) {
    User user;
    user.username = row.value(QStringLiteral("username")).toString();
    user.name = row.value(QStringLiteral("display_name")).toString();
    user.userType = userTypeFromRole(row.value(QStringLiteral("role")).toString());
    // This is the stored form, not clear text: a record read this way and handed unchanged to
    // saveUser or updateUser would have its hash hashed again.
    if (withPassword) user.password = row.value(QStringLiteral("password_hash")).toString();
    const QVariant photo = row.value(QStringLiteral("photo_path"));
    // NULL leaves the path without a value, which keeps "no photo" distinct from an empty string.
    if (!photo.isNull()) user.photoPath = photo.toString();
    return user;
}

Result<User> UserRepositoryImp::getUser(const QString& username) {
    log(QStringLiteral("👤 === GETTING USER: ") + username + QStringLiteral(" (SQLite) ==="));
    try {
        // A deactivated account gives the same answer as an unknown username. The name is bound as
        // a parameter, so quotes in it are plain data.
        const SqlRows rows = m_store.get().query(
            kTable, {.where = QStringLiteral("username = ? AND is_active = 1"), .whereArgs = {username}});
        if (rows.isEmpty()) {
            log(QStringLiteral("  ❌ User not found"));
            return fail(CacheFailure(kUserNotFound));
        }
        User user = userFromRow(rows.first(), true);
        log(QStringLiteral("  ✅ User found: ") + user.name);
        return user;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("  ❌ Failed to get user: ") + exceptionText(e), exceptionText(e), kSource);
        return fail(CacheFailure(QStringLiteral("فشل في جلب المستخدم: ") + exceptionText(e)));
    }
}

// Upsert skips both refusals in write(), so this overwrites an active account without asking.
Result<void> UserRepositoryImp::saveUser(const User& user) {
    return write(user, user.password, std::nullopt, WriteMode::Upsert, QStringLiteral("saveUser"));
}

Result<void> UserRepositoryImp::updateUser(const User& user) {
    return write(user, user.password, std::nullopt, WriteMode::Update, QStringLiteral("updateUser"));
}

Result<void> UserRepositoryImp::addUser(const User& user) {
    return write(user, user.password, std::nullopt, WriteMode::Create, QStringLiteral("addUser"));
}

// `user.password` is ignored here, and neither the password policy nor the hasher touches
// `storedPassword`.
Result<void> UserRepositoryImp::seedUser(const User& user, const QString& storedPassword) {
    return write(user, std::nullopt, storedPassword, WriteMode::Create, QStringLiteral("seedUser"));
}

// `clearPassword` wins when both passwords are given; with neither, the unset marker is stored.
// The hash is made before the transaction starts, so the transaction does not stay open while it
// is computed.
Result<void> UserRepositoryImp::write(const User& user, const std::optional<QString>& clearPassword,
                                      const std::optional<QString>& storedPassword, WriteMode mode,
                                      const QString& operation) {
    return ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<void> {
            log(QStringLiteral("👤 === SAVING USER (SQLite) ==="));
            log(QStringLiteral("  📝 Name: ") + user.name);
            log(QStringLiteral("  👤 Username: ") + user.username);

            // Trimming only decides whether the name is blank; the username is stored as given,
            // surrounding spaces included.
            if (user.username.trimmed().isEmpty()) return fail(CacheFailure(kUsernameRequired));
            QString stored;
            if (clearPassword) {
                if (!PasswordPolicy::isAcceptable(*clearPassword)) return fail(CacheFailure(kPasswordTooShort));
                // rehashPassword normalizes in the same way. The two must stay alike, or one
                // password would lead to keys for different texts.
                stored = m_hasher.hash(PasswordPolicy::normalize(*clearPassword));
            } else {
                stored = storedPassword.value_or(PasswordHasher::kUnsetPassword);
            }

            SqliteManager& store = m_store.get();
            bool existed = false;
            const auto outcome = RepositoryPersistenceMixin::writeCritical(kEntity, [&] {
                // Refusals are returned as values before anything is written, so the transaction
                // ends normally with nothing changed, and they become failures further down.
                return store.transaction([&](SqlOperations& tx) {
                    // Checked inside the transaction, so two adds of one name
                    // cannot both pass.
                    const SqlRows rows =
                        tx.query(kTable, {.where = QStringLiteral("username = ?"), .whereArgs = {user.username}});
                    existed = !rows.isEmpty();
                    // An inactive row counts as free for Create and as absent for Update. With
                    // "sara" stored as inactive, addUser replaces the row and makes it active
                    // again, while updateUser answers Missing.
                    const bool active = existed && isActiveRow(rows.first());
                    if (mode == WriteMode::Create && active) return WriteOutcome::Taken;
                    if (mode == WriteMode::Update && !active) return WriteOutcome::Missing;
                    const QVariant createdAt = existed ? rows.first().value(QStringLiteral("created_at")) : QVariant();
                    log(QStringLiteral("  🗄️ Database Action: ") +
                        (existed ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")));
                    // Replace drops the old row and inserts a new one, so a column not listed here
                    // loses its value. That is why created_at is read first and carried over; a
                    // new column of the table has to be added here too.
                    tx.insert(kTable,
                              {{QStringLiteral("id"), user.username},
                               {QStringLiteral("username"), user.username},
                               {QStringLiteral("display_name"), user.name},
                               {QStringLiteral("password_hash"), stored},
                               {QStringLiteral("role"), userTypeRoleText(user.userType)},
                               {QStringLiteral("is_active"), 1},
                               {QStringLiteral("photo_path"), user.photoPath ? QVariant(*user.photoPath) : QVariant()},
                               {QStringLiteral("created_at"), createdAt.isNull() ? QVariant(isoNow()) : createdAt}},
                              ConflictAlgorithm::Replace);
                    return WriteOutcome::Written;
                });
            });
            if (outcome == WriteOutcome::Taken) {
                log(QStringLiteral("  ❌ Username already taken: ") + user.username);
                return fail(CacheFailure(kUsernameTaken));
            }
            if (outcome == WriteOutcome::Missing) {
                log(QStringLiteral("  ❌ User not found"));
                return fail(CacheFailure(kUserNotFound));
            }

            // Reached only after a write. A reactivated account is announced as "update", because
            // `existed` tells that a row was there, not that it was active.
            StateSynchronizer::notify(kEntity, existed ? QStringLiteral("update") : QStringLiteral("create"),
                                      user.username);
            log(QStringLiteral("  ✅ User saved successfully\n"));
            return {};
        },
        operation, kSource, kSaveFailed);
}

// One query fetches accounts and logins together; an account that never logged in still appears,
// with a NULL last_login. There is no ORDER BY, so callers must not rely on the sequence.
Result<QList<User>> UserRepositoryImp::getAllUsers() {
    log(QStringLiteral("👥 === LOADING USERS (SQLite) ==="));
    try {
        // Each account's newest login, as the activity log stored it.
        const SqlRows rows = m_store.get().database().select(
            QStringLiteral("SELECT u.*, (SELECT MAX(a.timestamp) FROM activity_logs a WHERE a.type = 'login' "
                           "AND a.user_id = u.username) AS last_login FROM users u WHERE u.is_active = 1"));
        log(QStringLiteral("  👤 Users found in SQL: ") + QString::number(rows.size()));
        QList<User> users;
        users.reserve(rows.size());
        for (const auto& row : rows) {
            User user = userFromRow(row, false);
            const QString lastLogin = row.value(QStringLiteral("last_login")).toString();
            // An empty or unreadable timestamp leaves the field at its default instead of failing
            // the whole list.
            if (const QDateTime at = parseIsoTimestamp(lastLogin); !lastLogin.isEmpty() && at.isValid())
                user.lastLogin = at;
            log(QStringLiteral("     - ") + user.name + QStringLiteral(" (@") + user.username + QStringLiteral(") - ") +
                (user.isManager() ? QStringLiteral("Manager") : QStringLiteral("Cashier")));
            // Moving comes last because the log line above still reads the user's fields.
            users.append(std::move(user));
        }
        return users;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("  ❌ Failed to load users: ") + exceptionText(e), exceptionText(e), kSource);
        return fail(CacheFailure(QStringLiteral("فشل في جلب المستخدمين: ") + exceptionText(e)));
    }
}

Result<void> UserRepositoryImp::deleteUser(const QString& username) {
    try {
        // True means refused. Both counts and the delete share one transaction, so two deletions
        // cannot each count the other's manager as the one who remains.
        const bool refused = RepositoryPersistenceMixin::deleteCritical(kEntity, [&] {
            return m_store.get().transaction([&](SqlOperations& tx) {
                // Counts 1 only if the target is an active manager, so cashiers and inactive
                // accounts skip the second count. With managers A and B, deleting A finds one
                // other and goes ahead; deleting B then finds none and is refused.
                const QVariant target = tx.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM users WHERE username = ? AND is_active = 1 AND role IN "
                                   "('manager', 'admin')"),
                    {username});
                if (target.toInt() > 0) {
                    const QVariant others = tx.scalar(
                        QStringLiteral("SELECT COUNT(*) FROM users WHERE username != ? AND is_active = 1 AND role IN "
                                       "('manager', 'admin')"),
                        {username});
                    if (others.toInt() == 0) return true;
                }
                // The row is really removed, not flagged inactive. The number of removed rows is
                // not looked at, so an unknown username does not count as a failure here.
                tx.deleteRows(kTable, QStringLiteral("username = ?"), {username});
                return false;
            });
        });
        if (refused) {
            log(QStringLiteral("  ❌ Refused to delete the last manager: ") + username);
            return fail(CacheFailure(kLastManager));
        }
        return {};
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("  ❌ Failed to delete user"), exceptionText(e), kSource);
        return fail(CacheFailure(QStringLiteral("فشل في حذف المستخدم: ") + exceptionText(e)));
    }
}

Result<void> UserRepositoryImp::rehashPassword(const QString& username, const QString& password) {
    try {
        // The length policy is not applied, so an old password shorter than the present minimum
        // can still be rewritten.
        const QString stored = m_hasher.hash(PasswordPolicy::normalize(password));
        const int changed = RepositoryPersistenceMixin::updateCritical(kEntity, [&] {
            return m_store.get().update(kTable, {{QStringLiteral("password_hash"), stored}},
                                        QStringLiteral("username = ? AND is_active = 1"), {username});
        });
        // No row matched: the username is unknown or its account is inactive.
        if (changed == 0) return fail(CacheFailure(kUserNotFound));
        log(QStringLiteral("  🔐 Stored password rewritten in the hash form for @") + username);
        return {};
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("  ❌ Failed to rewrite the stored password"), exceptionText(e), kSource);
        return fail(CacheFailure(kSaveFailed));
    }
}
