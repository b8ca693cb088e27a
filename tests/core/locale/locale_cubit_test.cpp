/*
 * Drives the language cubit against an in-memory store and checks when it changes state, emits and
 * saves. load() carries a code from the store into the state, while setLanguage() changes the
 * state and emits first, then saves. Store failures, returned or thrown, do not leave the cubit.
 * The last test reads labels and layout direction through the shared Localization object while it
 * follows the cubit.
 */
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "fake_language_store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct CubitFixture : ::testing::Test {
    // Declared first because members are built in order: the cubit needs the store, and the spy
    // needs the cubit.
    std::shared_ptr<FakeLanguageStore> store = std::make_shared<FakeLanguageStore>();
    LocaleCubit cubit{store};
    QSignalSpy spy{&cubit, &LocaleCubit::stateChanged};
};

using Mode = FakeLanguageStore::Mode;

TEST_F(CubitFixture, StartsInArabicAndLoadsTheStoredLanguage) {
    EXPECT_EQ(cubit.state(), "ar");
    store->stored = "en";
    cubit.load();
    EXPECT_EQ(cubit.state(), "en");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "en");
}

TEST_F(CubitFixture, FailedOrThrowingLoadKeepsTheLanguageAndEmitsNothing) {
    // Moves away from the initial "ar", so a failed load that fell back to the default would be
    // noticed. Clearing the spy drops this switch from the count.
    cubit.setLanguage("en");
    spy.clear();
    for (Mode mode : {Mode::Fail, Mode::Throw}) {
        store->loadMode = mode;
        EXPECT_NO_THROW(cubit.load());
        EXPECT_EQ(cubit.state(), "en");
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(CubitFixture, UnsupportedStoredCodeIsEmittedUnchanged) {
    store->stored = "fr";
    cubit.load();
    EXPECT_EQ(cubit.state(), "fr");
}

TEST_F(CubitFixture, SetLanguageSwitchesBeforeSavingAndStoresTheCode) {
    // The interface must switch before the store is touched: record what the
    // cubit's state was when the save ran.
    QString stateAtEmit;
    QStringList savesAtEmit;
    // The lambda runs inside the emit, on the same thread, so it copies the save list as it stands
    // at that moment.
    QObject::connect(&cubit, &LocaleCubit::stateChanged, [&](const QString& code) {
        stateAtEmit = code;
        savesAtEmit = store->saves;
    });
    cubit.setLanguage("en");
    EXPECT_EQ(stateAtEmit, "en");
    EXPECT_TRUE(savesAtEmit.isEmpty());
    EXPECT_EQ(store->saves, QStringList{"en"});
    EXPECT_EQ(store->stored, "en");
}

TEST_F(CubitFixture, FailedSaveKeepsTheNewLanguageForThisRunOnly) {
    for (Mode mode : {Mode::Fail, Mode::Throw}) {
        store->saveMode = mode;
        EXPECT_NO_THROW(cubit.setLanguage("en"));
        EXPECT_EQ(cubit.state(), "en");
        EXPECT_EQ(store->stored, "ar");
        // Returns to Arabic so the second mode makes a real switch again. This save fails too,
        // leaving the stored code untouched.
        cubit.setLanguage("ar");
    }
    // The next start comes back in the stored language.
    LocaleCubit nextRun(store);
    store->saveMode = Mode::Ok;
    nextRun.load();
    EXPECT_EQ(nextRun.state(), "ar");
}

TEST_F(CubitFixture, SameLanguageIsStoredAgainButNotReEmitted) {
    cubit.setLanguage("ar");
    EXPECT_EQ(spy.count(), 0);
    // Choosing the current language still writes it, even though no signal goes out.
    EXPECT_EQ(store->saves, QStringList{"ar"});
}

TEST_F(CubitFixture, LocalizationFollowsTheCubit) {
    Localization& l10n = Localization::instance();
    l10n.follow(&cubit);
    EXPECT_TRUE(l10n.isAr());
    EXPECT_EQ(l10n.layoutDirection(), Qt::RightToLeft);

    cubit.setLanguage("en");
    EXPECT_FALSE(LocalizedBuildContext::isAr());
    EXPECT_EQ(LocalizedBuildContext::loc().back(), "Back");
    EXPECT_EQ(l10n.layoutDirection(), Qt::LeftToRight);

    // A language without labels reads Arabic labels but keeps its own direction.
    cubit.setLanguage("fr");
    EXPECT_TRUE(l10n.isAr());
    EXPECT_EQ(l10n.loc().back(), "رجوع");
    EXPECT_EQ(l10n.layoutDirection(), Qt::LeftToRight);

    // The singleton outlives this fixture's cubit, so it is detached and set back to Arabic for
    // later tests.
    l10n.follow(nullptr);
    l10n.setLanguageCode("ar");
}

}  // namespace
