/*
 * Checks the theme from locale to drawn glyph: which font families a locale gets, whether those
 * fonts really draw the text, and the sizes, weights and colours that go with them, along with the
 * width below which a screen counts as narrow. The drawing tests lay text out and read back the
 * fonts used, so a silent substitution by Qt shows up even when the requested family name is
 * right.
 */
#include "core/theme/app_theme.h"
#include "core/theme/font_loader.h"
#include "core/theme/responsive_helper.h"
#include "core/utils/money.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The families that really draw each character of `text` in `font`.
QStringList familiesDrawing(const QString& text, const QFont& font) {
    // Glyph runs exist only once a line has been created between beginLayout and endLayout. Text
    // that needs several fonts is split into a run for each stretch, so a family can appear more
    // than once in the result.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) families << run.rawFont().familyName();
    return families;
}

}  // namespace

TEST(ResponsiveHelper, NarrowBelowSixHundredLogicalPixels) {
    EXPECT_TRUE(ResponsiveHelper::isMobile(599.9));
    EXPECT_FALSE(ResponsiveHelper::isMobile(600.0));
    EXPECT_FALSE(ResponsiveHelper::isMobile(1280.0));
    // NaN compares false with everything, so an unknown width counts as wide.
    EXPECT_FALSE(ResponsiveHelper::isMobile(std::numeric_limits<double>::quiet_NaN()));
}

TEST(AppTheme, ArabicLocalesGetAlmaraiWithTheRiyalFallbackOthersManrope) {
    FontLoader::ensureLoaded();
    const struct {
        const char* locale;
        QStringList families;
    } cases[] = {
        {"ar", {"Almarai", FontLoader::riyalFamily()}},
        {"ar_SA", {"Almarai", FontLoader::riyalFamily()}},
        {"en", {"Manrope"}},
        {"en_US", {"Manrope"}},
        {"fr", {"Manrope"}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.locale);
        // The name and QLocale overloads must agree, with or without a territory; French shows
        // that Manrope is not tied to English.
        EXPECT_EQ(AppTheme::themeForLocale(name).fontFamilies, c.families) << c.locale;
        EXPECT_EQ(AppTheme::themeForLocale(QLocale(name)).fontFamilies, c.families) << c.locale;
    }
}

TEST(AppTheme, BundledFontsAreTheOnesThatDraw) {
    const QStringList loaded = FontLoader::ensureLoaded();
    EXPECT_TRUE(loaded.contains("Almarai"));
    EXPECT_TRUE(loaded.contains("Manrope"));
    EXPECT_EQ(FontLoader::riyalFamily(), "saudi_riyal");
    EXPECT_EQ(FontLoader::ensureLoaded(), loaded);  // a second call loads nothing new

    const AppThemeData arabic = AppTheme::themeForLocale(QStringLiteral("ar"));
    // QFontInfo reports the font Qt matched, whereas QFont::family would only repeat the name
    // asked for.
    EXPECT_EQ(QFontInfo(arabic.font).family(), "Almarai");
    // An amount on an Arabic screen: the sign from the riyal font, digits from Almarai.
    const QStringList drawing = familiesDrawing(Money::format(12.5), arabic.font);
    EXPECT_TRUE(drawing.contains("saudi_riyal")) << drawing.join(',').toStdString();
    EXPECT_TRUE(drawing.contains("Almarai")) << drawing.join(',').toStdString();
    // Equality with a one-element list also demands a single run: a second one, even from Almarai,
    // would fail.
    EXPECT_EQ(familiesDrawing(QStringLiteral("مرحبا"), arabic.font), QStringList{"Almarai"});

    const AppThemeData english = AppTheme::themeForLocale(QStringLiteral("en"));
    EXPECT_EQ(QFontInfo(english.font).family(), "Manrope");
    EXPECT_EQ(familiesDrawing(QStringLiteral("Total"), english.font), QStringList{"Manrope"});
}

TEST(AppTheme, TextScaleAndColours) {
    const AppThemeData theme = AppTheme::themeForLocale(QStringLiteral("en"));
    const QFont display = theme.fontFor(TextRole::DisplayLarge);
    // pixelSize is -1 for a font sized in points, so this also pins the unit.
    EXPECT_EQ(display.pixelSize(), 32);
    EXPECT_EQ(display.weight(), QFont::Bold);
    EXPECT_EQ(theme.fontFor(TextRole::HeadlineSmall).pixelSize(), 18);
    EXPECT_EQ(theme.fontFor(TextRole::HeadlineSmall).weight(), QFont::DemiBold);
    EXPECT_EQ(theme.fontFor(TextRole::TitleSmall).weight(), QFont::Medium);
    EXPECT_EQ(theme.fontFor(TextRole::BodySmall).pixelSize(), 12);
    // fromRgba keeps the alpha byte of the packed colour, which the plain QColor constructor would
    // ignore.
    EXPECT_EQ(theme.palette.color(QPalette::Highlight), QColor::fromRgba(AppColors::kPrimary));
    EXPECT_TRUE(theme.styleSheet.contains("#10b981"));
    // The input is opaque, so 0.4 of 255 gives 102.
    EXPECT_EQ(AppTheme::withOpacity(0xFF10B981, 0.4).alpha(), 102);
}

// The English family list names Manrope alone, so the drawn glyphs are checked here and not the
// list.
TEST(AppTheme, EnglishScreensStillDrawTheRiyalSign) {
    const AppThemeData english = AppTheme::themeForLocale(QStringLiteral("en"));
    const QStringList drawing = familiesDrawing(Money::format(12.5), english.font);
    EXPECT_TRUE(drawing.contains("saudi_riyal")) << drawing.join(',').toStdString();
}
