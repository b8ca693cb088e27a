#pragma once

#include <QString>

// Passwords are kept only as PBKDF2-HMAC-SHA256 keys with a fresh random salt,
// written as one text: "pbkdf2_sha256$<iterations>$<salt base64>$<key base64>".
// The marker in front tells a stored key from a clear password that an older
// version of the program left in the table.
class PasswordHasher {
public:
    static constexpr int kIterations = 600'000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;
    static inline const QString kScheme = QStringLiteral("pbkdf2_sha256");
    // Stored for an account that must not log in until a password is set.
    // It carries the marker, so it is never taken for a clear password, and
    // it cannot be parsed, so nothing ever matches it.
    static inline const QString kUnsetPassword = QStringLiteral("pbkdf2_sha256$unset");

    // The count only goes below kIterations in tests that do not test the
    // count itself; the program always uses the default.
    explicit PasswordHasher(int iterations = kIterations);

    int iterations() const { return m_iterations; }

    // A new salted key for `password`. Throws std::runtime_error when the
    // random source or the key derivation fails.
    QString hash(const QString& password) const;

    // Whether `typed` is the password of the stored value. A value in the
    // hash form is checked by deriving with its own salt and count; a value
    // without the marker is an old clear password and is compared as it is.
    // An empty typed password or an empty stored value never matches.
    static bool verify(const QString& typed, const QString& stored);

    static bool isHashForm(const QString& stored) { return stored.startsWith(kScheme + QLatin1Char('$')); }
    // A stored value that holds a real key (not the unset marker, not clear text).
    static bool isUsableHash(const QString& stored);
    // The stored value should be rewritten after a successful check: it is a
    // clear password, or a key made with fewer iterations than this hasher uses.
    bool needsRehash(const QString& stored) const;

private:
    int m_iterations;
};
