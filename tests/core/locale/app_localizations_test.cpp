/*
 * Checks how a locale name becomes a language code and how that code selects a set of labels.
 * Support is limited to ar and en, and the lookup throws for fr instead of falling back to another
 * language. The password hint is also checked in both languages for what it must leave out.
 */
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AppLocalizations, DelegateSupportsArabicAndEnglishOnly) {
    EXPECT_EQ(AppLocalizations::supportedLocales(), (QStringList{"ar", "en"}));
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("ar_SA"))));
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("en_US"))));
    EXPECT_FALSE(AppLocalizations::isSupported(QLocale(QStringLiteral("fr"))));
    EXPECT_FALSE(AppLocalizations::isSupported(QStringLiteral("fr")));
}

TEST(AppLocalizations, TheLanguageOfALocaleNameIsWhatComesBeforeItsFirstSeparator) {
    // Both '_' and '-' end the language part, and the result is lower-cased: "EN_gb" gives "en". A
    // name that starts with a separator has nothing before it, so "_x" gives an empty code, as
    // does an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"ar", "ar"}, {"ar_SA", "ar"}, {"en-US", "en"}, {"EN_gb", "en"}, {"zh_Hant-TW", "zh"}, {"", ""}, {"_x", ""}};
    for (const auto& [name, language] : cases)
        EXPECT_EQ(languageCodeOf(QString::fromLatin1(name)), QString::fromLatin1(language)) << name;
}

TEST(AppLocalizations, LookupGivesTheLanguageAndRefusesOthers) {
    EXPECT_EQ(lookupAppLocalizations("ar").localeName(), "ar");
    EXPECT_EQ(lookupAppLocalizations("en").localeName(), "en");
    EXPECT_EQ(lookupAppLocalizations("ar").wizardFinish(), "إنهاء الإعداد");
    EXPECT_EQ(lookupAppLocalizations("en").invoiceLangBoth(), "Bilingual (Arabic + English)");
    EXPECT_THROW(lookupAppLocalizations("fr"), std::invalid_argument);
}

TEST(AppLocalizations, PasswordHintNamesTheAccountButNoPassword) {
    for (const char* code : {"ar", "en"}) {
        const QString hint = lookupAppLocalizations(QString::fromLatin1(code)).wizardPasswordHint();
        EXPECT_TRUE(hint.contains("admin")) << hint.toStdString();
        // Nothing stands between the account name and the advice.
        EXPECT_FALSE(hint.contains("admin /")) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("admin — "))) << hint.toStdString();
    }
}
