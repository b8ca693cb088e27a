/*
 * Checks that Mnemonics::stripped drops a lone ampersand wherever it stands, even at the very end,
 * turns a doubled one into a single literal ampersand, and leaves unmarked text unchanged.
 */
#include "core/locale/mnemonics.h"

#include <gtest/gtest.h>

namespace {

TEST(Mnemonics, MarksGoLiteralAmpersandsStay) {
    EXPECT_EQ(Mnemonics::stripped(QStringLiteral("ا&طبع")), QStringLiteral("اطبع"));
    EXPECT_EQ(Mnemonics::stripped(QStringLiteral("&خيارات >>")), QStringLiteral("خيارات >>"));
    EXPECT_EQ(Mnemonics::stripped(QStringLiteral("حفظ && طباعة")), QStringLiteral("حفظ & طباعة"));
    EXPECT_EQ(Mnemonics::stripped(QStringLiteral("نص")), QStringLiteral("نص"));
    EXPECT_EQ(Mnemonics::stripped(QStringLiteral("نهاية&")), QStringLiteral("نهاية"));
}

}  // namespace
