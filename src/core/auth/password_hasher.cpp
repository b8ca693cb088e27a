#include "core/auth/password_hasher.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// A stored count above this is not one we wrote; refusing it keeps a damaged
// row from tying the till up for minutes.
constexpr int kMaxIterations = 10'000'000;
constexpr int kMaxKeyBytes = 64;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<ParsedHash> parse(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != PasswordHasher::kScheme) return std::nullopt;
    bool ok = false;
    ParsedHash parsed;
    parsed.iterations = parts[1].toInt(&ok);
    if (!ok || parsed.iterations < 1 || parsed.iterations > kMaxIterations) return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.isEmpty() || key.decoded.size() > kMaxKeyBytes)
        return std::nullopt;
    parsed.salt = salt.decoded;
    parsed.key = key.decoded;
    return parsed;
}

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations, int keyBytes) {
    QByteArray key(keyBytes, '\0');
    const int ok =
        PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), keyBytes, reinterpret_cast<unsigned char*>(key.data()));
    if (ok != 1) throw std::runtime_error("password key derivation failed");
    return key;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace

PasswordHasher::PasswordHasher(int iterations) : m_iterations(std::max(1, iterations)) {}

QString PasswordHasher::hash(const QString& password) const {
    // As UTF-8 half a surrogate pair turns into "?": the password would also
    // open with a different text.
    if (!password.isValidUtf16()) throw std::invalid_argument("the password holds a broken character");
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray key = derive(password.toUtf8(), salt, m_iterations, kKeyBytes);
    return kScheme + QLatin1Char('$') + QString::number(m_iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool PasswordHasher::verify(const QString& typed, const QString& stored) {
    if (typed.isEmpty() || stored.isEmpty() || !typed.isValidUtf16()) return false;
    if (isHashForm(stored)) {
        const auto parsed = parse(stored);
        if (!parsed) return false;
        try {
            return sameBytes(
                derive(typed.toUtf8(), parsed->salt, parsed->iterations, static_cast<int>(parsed->key.size())),
                parsed->key);
        } catch (const std::exception&) {
            return false;
        }
    }
    return sameBytes(typed.toUtf8(), stored.toUtf8());
}

bool PasswordHasher::isUsableHash(const QString& stored) { return parse(stored).has_value(); }

bool PasswordHasher::needsRehash(const QString& stored) const {
    if (!isHashForm(stored)) return true;
    const auto parsed = parse(stored);
    return parsed && parsed->iterations < m_iterations;
}
