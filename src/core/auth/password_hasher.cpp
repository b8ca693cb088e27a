#include "core/auth/password_hasher.h"

#include <QByteArray>
#include <QStringList>

// The one-block SHA-256 calls are marked deprecated in OpenSSL 3 in favour of
// the provider interface, whose per-call cost is what the derivation avoids.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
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

// One HMAC-SHA-256 key, its inner and outer pads already hashed: every
// round of the derivation starts from these two states.
struct HmacStates {
    SHA256_CTX inner;
    SHA256_CTX outer;
};

HmacStates hmacStates(const QByteArray& password) {
    unsigned char key[SHA256_CBLOCK] = {};
    if (password.size() > SHA256_CBLOCK)
        SHA256(reinterpret_cast<const unsigned char*>(password.constData()), static_cast<size_t>(password.size()), key);
    else std::memcpy(key, password.constData(), static_cast<size_t>(password.size()));
    unsigned char pad[SHA256_CBLOCK];
    HmacStates states{};
    for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = key[i] ^ 0x36;
    SHA256_Init(&states.inner);
    SHA256_Update(&states.inner, pad, sizeof pad);
    for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&states.outer);
    SHA256_Update(&states.outer, pad, sizeof pad);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    return states;
}

void digestOf(const SHA256_CTX& state, unsigned char* out) {
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = static_cast<unsigned char>(state.h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(state.h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(state.h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(state.h[i]);
    }
}

// PBKDF2 with HMAC-SHA-256 (RFC 8018), the same bytes as OpenSSL's one call.
// That call takes each round's two hashes through the provider layer (a
// context copied and dispatched per hash): at the stored count it spent
// about twice the CPU the hashing needs, and the login waits for all of it.
// Here every round after the first hashes one block per pad, the block laid
// out (digest, padding, length) once.
QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations, int keyBytes) {
    constexpr int kDigest = SHA256_DIGEST_LENGTH;
    HmacStates states = hmacStates(password);
    QByteArray key(keyBytes, '\0');
    // A digest after a pad's block: 64 + 32 bytes, 768 bits.
    unsigned char block[SHA256_CBLOCK] = {};
    block[kDigest] = 0x80;
    block[SHA256_CBLOCK - 2] = 0x03;
    unsigned char u[kDigest];
    unsigned char t[kDigest];
    SHA256_CTX state;
    for (int index = 1, done = 0; done < keyBytes; ++index, done += kDigest) {
        const unsigned char count[4] = {static_cast<unsigned char>(index >> 24),
                                        static_cast<unsigned char>(index >> 16), static_cast<unsigned char>(index >> 8),
                                        static_cast<unsigned char>(index)};
        state = states.inner;
        SHA256_Update(&state, salt.constData(), static_cast<size_t>(salt.size()));
        SHA256_Update(&state, count, sizeof count);
        SHA256_Final(u, &state);
        state = states.outer;
        SHA256_Update(&state, u, kDigest);
        SHA256_Final(u, &state);
        std::memcpy(t, u, kDigest);
        for (int round = 1; round < iterations; ++round) {
            std::memcpy(block, u, kDigest);
            state = states.inner;
            SHA256_Transform(&state, block);
            digestOf(state, block);
            state = states.outer;
            SHA256_Transform(&state, block);
            digestOf(state, u);
            for (int i = 0; i < kDigest; ++i) t[i] ^= u[i];
        }
        std::memcpy(key.data() + done, t, static_cast<size_t>(std::min(kDigest, keyBytes - done)));
    }
    // The pads' states stand in for the password: nothing of it stays behind.
    OPENSSL_cleanse(&states, sizeof states);
    OPENSSL_cleanse(&state, sizeof state);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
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
