/*
 * Tests PasswordHasher and the installation settings that keep one of its keys. A stored key is
 * text in four parts divided by "$": scheme, iteration count, salt and derived key, the last two
 * in base64. Verifying takes the count and salt from that text and derives the key again, so keys
 * made with other counts keep opening. InstallSettings writes such a key to an INI file, and the
 * last test does the same through the separate install tool.
 */
#include "core/auth/install_settings.h"
#include "core/auth/password_hasher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fast enough for tests that are not about the count itself.
const PasswordHasher kQuick(1000);

TEST(PasswordHasherTest, ProgramDefaultUsesAtLeast600000Iterations) {
    const PasswordHasher hasher;
    EXPECT_GE(hasher.iterations(), 600'000);
    const QString stored = hasher.hash(QStringLiteral("secret"));
    // Pins the exact count, unlike the check above, so raising the default means changing this
    // line and the one in the install tool test too.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2_sha256$600000$"))) << qPrintable(stored);
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("secret"), stored));
}

TEST(PasswordHasherTest, StoredFormCarriesSaltAndKeyNotThePassword) {
    const QString stored = kQuick.hash(QStringLiteral("كلمة-سر"));
    // The split is unambiguous because the base64 alphabet has no "$". With kQuick the second part
    // is 1000.
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2_sha256"));
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), PasswordHasher::kSaltBytes);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), PasswordHasher::kKeyBytes);
    EXPECT_FALSE(stored.contains(QStringLiteral("كلمة-سر")));
    EXPECT_TRUE(PasswordHasher::isHashForm(stored));
    EXPECT_TRUE(PasswordHasher::isUsableHash(stored));
}

// Because of the salt, a password can't be checked by hashing it again and comparing texts;
// verify() has to read the salt out of the stored value.
TEST(PasswordHasherTest, SamePasswordGetsAFreshSaltEachTime) {
    const QString a = kQuick.hash(QStringLiteral("1234"));
    const QString b = kQuick.hash(QStringLiteral("1234"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("1234"), a));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("1234"), b));
}

// One row of a verify table: the typed text, the stored value and whether they should match. The
// label is printed when a row fails.
struct VerifyCase {
    const char* label;
    QString typed;
    QString stored;
    bool matches;
};

TEST(PasswordHasherTest, VerifyTable) {
    const QString key = kQuick.hash(QStringLiteral("open sesame"));
    const QString questionMark = kQuick.hash(QStringLiteral("pass?word"));
    const QString halfPair = QStringLiteral("pass") + QChar(0xD800) + QStringLiteral("word");
    // Same key with one character inside the derived key changed (not the
    // last one, whose low bits are base64 padding and may decode the same).
    QString tampered = key;
    const auto at = tampered.size() - 10;
    // Picks whichever of A and B is not there already, so the text is sure to change while its
    // length and form stay valid. The row then fails on the key itself and not on parsing.
    tampered[at] = tampered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Values without the key form are compared as old clear passwords, which is why "1234" opens
    // "1234". The remaining rows mark the limits of that rule. The iteration count is read from
    // the stored text, so 2000000000 must be refused before deriving, or one login would run two
    // billion rounds.
    const VerifyCase cases[] = {
        {"right password", QStringLiteral("open sesame"), key, true},
        {"wrong password", QStringLiteral("open sesamE"), key, false},
        {"empty typed", QString(), key, false},
        {"tampered key", QStringLiteral("open sesame"), tampered, false},
        {"old clear value, right", QStringLiteral("1234"), QStringLiteral("1234"), true},
        {"old clear value, wrong", QStringLiteral("12345"), QStringLiteral("1234"), false},
        {"empty stored and typed", QString(), QString(), false},
        // The marker must never match, not even as a clear text.
        {"unset marker typed literally", PasswordHasher::kUnsetPassword, PasswordHasher::kUnsetPassword, false},
        // A damaged key is not taken for a clear password.
        {"malformed key typed literally", QStringLiteral("pbkdf2_sha256$x$y$z"), QStringLiteral("pbkdf2_sha256$x$y$z"),
         false},
        // Half a surrogate pair turns into "?" in UTF-8: it must not open "pass?word".
        {"half a surrogate pair", halfPair, questionMark, false},
        {"half a surrogate pair, old clear value", halfPair, QStringLiteral("pass?word"), false},
        {"absurd iteration count", QStringLiteral("a"), QStringLiteral("pbkdf2_sha256$2000000000$c2FsdA==$a2V5"),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordHasher::verify(c.typed, c.stored), c.matches) << c.label;
}

// Keys derived by the standard's reference vectors and by an independent
// implementation: every key already stored in a till's database must keep
// opening, whatever way the derivation is computed. The cases cover one and
// several output blocks, one round and many, and a password longer than a
// hash block (HMAC hashes such a key first).
TEST(PasswordHasherTest, StoredKeysOfTheStandardAlgorithmOpen) {
    // Builds the stored form from a raw salt and a hex key, which allows key lengths and counts
    // that hash() itself would not produce here.
    const auto stored = [](const QByteArray& salt, int iterations, const QByteArray& keyHex) -> QString {
        return QStringLiteral("pbkdf2_sha256$") + QString::number(iterations) + QLatin1Char('$') +
               QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
               QString::fromLatin1(QByteArray::fromHex(keyHex).toBase64());
    };
    // SHA-256 gives 32 bytes per output block: the 64-byte keys need two blocks, and the 40-byte
    // one needs a full block plus 8 bytes. The derivation must therefore follow the length of the
    // stored key. On the password side, 100 characters exceed the 64-byte HMAC block and are
    // hashed first, while exactly 64 are used as they are.
    const VerifyCase cases[] = {
        {"one round, two blocks", QStringLiteral("passwd"),
         stored("salt", 1,
                "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"),
         true},
        {"80000 rounds, two blocks", QStringLiteral("Password"),
         stored("NaCl", 80000,
                "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"),
         true},
        {"a password longer than a block", QStringLiteral("0123456789").repeated(10),
         stored("tallora-salt", 3, "faec4bf988ec85ccbfbfb5bdad943a3fb63bdc33a8679bd6a378601a0b92c1be"), true},
        {"a password of exactly one block", QString(64, QLatin1Char('x')),
         stored("s", 2, "24b46090cb66305a0b7d484dc192496e25a852f3387fce908738e5a5f8cf51c7"), true},
        {"Arabic, a partial last block", QStringLiteral("كلمة-سر"),
         stored("0123456789abcdef", 1000,
                "92d3fc5b1277a8bea065b25577c60e752fe715280a4dd5e723c9239a240bf8c13770a2dec55806cf"),
         true},
    };
    for (const VerifyCase& c : cases) {
        EXPECT_EQ(PasswordHasher::verify(c.typed, c.stored), c.matches) << c.label;
        // One extra character must fail in each row. For the 64-character password it also crosses
        // the block limit, to 65 bytes.
        EXPECT_FALSE(PasswordHasher::verify(c.typed + QLatin1Char('!'), c.stored)) << c.label;
    }
}

// Throws instead of hashing, because UTF-8 conversion would put "?" in place of the lone half and
// the key would then open for "pass?word". Here it is the low half, where the table above uses the
// high one.
TEST(PasswordHasherTest, APasswordWithHalfASurrogatePairIsNeverHashed) {
    EXPECT_THROW(kQuick.hash(QStringLiteral("pass") + QChar(0xDC00) + QStringLiteral("word")), std::invalid_argument);
}

TEST(PasswordHasherTest, NeedsRehashForClearOrWeakerValuesOnly) {
    // With 2000 rounds as the measure, a clear value and a 1000-round key need a new hash, and a
    // 2000-round key does not. The unset marker stands for no password, so there is nothing to
    // hash again.
    const PasswordHasher strong(2000);
    EXPECT_TRUE(strong.needsRehash(QStringLiteral("1234")));
    EXPECT_TRUE(strong.needsRehash(kQuick.hash(QStringLiteral("1234"))));
    EXPECT_FALSE(strong.needsRehash(strong.hash(QStringLiteral("1234"))));
    EXPECT_FALSE(strong.needsRehash(PasswordHasher::kUnsetPassword));
    EXPECT_FALSE(PasswordHasher::isUsableHash(PasswordHasher::kUnsetPassword));
}

class InstallSettingsTest : public ::testing::Test {
protected:
    // The conf folder doesn't exist at first, so storing a password has to create it.
    QString file() const { return QDir(m_dir.path()).filePath(QStringLiteral("conf/tallora-pos.conf")); }
    QTemporaryDir m_dir;
};

TEST_F(InstallSettingsTest, NoFileMeansNoInitialPassword) {
    EXPECT_FALSE(InstallSettings(file()).adminPasswordHash().has_value());
}

TEST_F(InstallSettingsTest, SetPasswordStoresOnlyTheKeyOwnerReadable) {
    const InstallSettings settings(file());
    // The surrounding spaces are trimmed before hashing, so the key opens for "s3cret". An empty
    // result means success.
    ASSERT_EQ(settings.setAdminPassword(QStringLiteral("  s3cret  "), kQuick), QString());
    const auto stored = settings.adminPasswordHash();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("s3cret"), *stored));

    // Reads the bytes directly, past InstallSettings, to see what is really on the disk.
    QFile raw(file());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("s3cret"));
    EXPECT_EQ(QFileInfo(file()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(InstallSettingsTest, RefusesShortPasswordAndIgnoresClearValues) {
    const InstallSettings settings(file());
    // Length is judged after trimming: "  ab  " has six characters but counts as two. The refusal
    // comes before anything is written, so no file appears.
    EXPECT_FALSE(settings.setAdminPassword(QStringLiteral("  ab  "), kQuick).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));

    QDir().mkpath(QFileInfo(file()).absolutePath());
    {
        // The block matters: QSettings writes its pending changes when it is destroyed, so the
        // file is complete before it is read below.
        QSettings raw(file(), QSettings::IniFormat);
        raw.setValue(InstallSettings::kAdminPasswordKey, QStringLiteral("admin123"));
    }
    // Here a clear value counts as no password at all, although verify() still accepts old clear
    // values for accounts.
    EXPECT_FALSE(settings.adminPasswordHash().has_value());
}

// The install step as a store runs it: the password piped in, the key written.
TEST_F(InstallSettingsTest, InstallToolWritesTheKey) {
    const QString tool =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tallora-set-admin-password"));
    if (!QFileInfo::exists(tool)) GTEST_SKIP() << "install tool not built";
    QProcess process;
    process.start(tool, {QStringLiteral("--config"), file()});
    ASSERT_TRUE(process.waitForStarted());
    process.write("piped-pass\n");
    // Closes the tool's standard input, so it sees the end of the input after the one line. The
    // newline is not part of the password, as the check below shows.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto stored = InstallSettings(file()).adminPasswordHash();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->startsWith(QStringLiteral("pbkdf2_sha256$600000$")));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("piped-pass"), *stored));

    QProcess shortOne;
    // Uses the same file again, so the comparison at the end shows that the refused "abc" left the
    // first key untouched.
    shortOne.start(tool, {QStringLiteral("--config"), file()});
    ASSERT_TRUE(shortOne.waitForStarted());
    shortOne.write("abc\n");
    shortOne.closeWriteChannel();
    ASSERT_TRUE(shortOne.waitForFinished(30000));
    EXPECT_NE(shortOne.exitCode(), 0);
    EXPECT_EQ(InstallSettings(file()).adminPasswordHash(), stored) << "a refused password changes nothing";
}

}  // namespace
