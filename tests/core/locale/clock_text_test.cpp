/*
 * Checks date and time text for Arabic and English pages. Digits and the twelve-hour clock stay
 * the same in both, while the day-period marker, month names and text direction follow the
 * language flag.
 */
#include "core/locale/clock_text.h"

#include <gtest/gtest.h>

namespace {

struct ClockCase {
    // Used as the generated test's name suffix, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    QTime time;
    const char* pattern;
    bool arabic;
    const char* shown;
};

class ClockTextTest : public testing::TestWithParam<ClockCase> {};

// Western digits and a twelve-hour clock in both languages; only the
// day-period marker changes, so a right-to-left line reads "time, marker".
TEST_P(ClockTextTest, MarkerFollowsThePageLanguage) {
    // section(' ', -2) keeps the last two blank-separated fields: "dd/MM/yyyy hh:mm AP" becomes
    // "hh:mm AP" and "15/12/2026 12:02 PM" becomes "12:02 PM". Each case therefore needs its time
    // and marker at the end.
    const ClockCase& c = GetParam();
    const QDateTime at(QDate(2026, 12, 15), c.time);
    EXPECT_EQ(ClockText::format(at, QString::fromLatin1(c.pattern), c.arabic), QString::fromUtf8(c.shown));
    // A time alone, with the pattern's time part.
    EXPECT_EQ(ClockText::format(c.time, QString::fromLatin1(c.pattern).section(QLatin1Char(' '), -2), c.arabic),
              QString::fromUtf8(c.shown).section(QLatin1Char(' '), -2));
}

// The hours sit on the edges of the twelve-hour clock: 12:02 stays 12 with PM, and 00:05 becomes
// 12:05 AM. A single h drops the leading zero, giving 8:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockTextTest,
    testing::Values(ClockCase{"noonEnglish", QTime(12, 2), "dd/MM/yyyy hh:mm AP", false, "15/12/2026 12:02 PM"},
                    ClockCase{"noonArabic", QTime(12, 2), "dd/MM/yyyy hh:mm AP", true, "15/12/2026 12:02 م"},
                    ClockCase{"eveningArabic", QTime(22, 30), "dd/MM/yyyy hh:mm AP", true, "15/12/2026 10:30 م"},
                    ClockCase{"morningArabic", QTime(8, 0), "dd/MM/yyyy h:mm ap", true, "15/12/2026 8:00 ص"},
                    ClockCase{"midnightEnglish", QTime(0, 5), "dd/MM/yyyy hh:mm AP", false, "15/12/2026 12:05 AM"}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(ClockTextDates, ArabicNamesWithWesternDigits) {
    EXPECT_EQ(ClockText::dayMonthYear(QDate(2026, 12, 5), false), QStringLiteral("Dec 5, 2026"));
    EXPECT_EQ(ClockText::dayMonthYear(QDate(2026, 12, 5), true), QStringLiteral("5 ديسمبر 2026"));
    // The pickers' locale: Arabic names, Western digits.
    const QLocale arabic = ClockText::pageLocale(true);
    EXPECT_EQ(arabic.monthName(1), QStringLiteral("يناير"));
    EXPECT_EQ(arabic.toString(25), QStringLiteral("25"));
    EXPECT_EQ(arabic.textDirection(), Qt::RightToLeft);
    EXPECT_EQ(ClockText::pageLocale(false).monthName(1), QStringLiteral("January"));
}

}  // namespace
