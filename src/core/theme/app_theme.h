#pragma once

#include "core/theme/palette.h"
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>
#include <QStringList>

// The colours of the theme by their role.
namespace AppColors {
inline constexpr QRgb kPrimary = Palette::kGreen;    // green: primary, success, focus
inline constexpr QRgb kSecondary = Palette::kBrand;  // dark green
inline constexpr QRgb kError = Palette::kRed;        // red: errors, destructive actions
inline constexpr QRgb kSurface = Palette::kWhite;
inline constexpr QRgb kOnPrimary = Palette::kWhite;
inline constexpr QRgb kFieldFill = Palette::kFieldFill;
inline constexpr QRgb kLightGrey = Palette::kLightGrey;  // borders, dividers
inline constexpr QRgb kHintGrey = Palette::kHintGrey;
inline constexpr QRgb kDarkGrey = Palette::kDarkGrey;
inline constexpr QRgb kChipSelected = Palette::kChipSelected;
inline constexpr QRgb kSegmentText = Palette::kSegmentText;
inline constexpr QRgb kText = Palette::kText;
}  // namespace AppColors

enum class TextRole {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
};

struct TextStyle {
    double size = 14;  // logical pixels
    int weight = 400;  // 100 .. 900
};

// The look of the application for one language.
struct AppThemeData {
    QString languageCode;
    QStringList fontFamilies;  // first the family, then its fallbacks
    QFont font;                // the application font (body medium)
    QPalette palette;
    QString styleSheet;

    // A font of the text scale in this theme's families.
    QFont fontFor(TextRole role) const;
};

class AppTheme {
public:
    // Arabic ("ar", with or without a country) gets Almarai with the riyal-sign
    // font as fallback; every other language gets Manrope.
    static AppThemeData themeForLocale(const QLocale& locale);
    static AppThemeData themeForLocale(const QString& localeName);

    static QStringList fontFamiliesFor(const QString& localeName);
    static TextStyle textStyle(TextRole role);
    // A font in the given families with the size and weight of a text role.
    static QFont makeFont(const QStringList& families, double pixelSize, int weight);
    // `color` with its alpha replaced by round(opacity * 255).
    static QColor withOpacity(QRgb color, double opacity);
    // `overlay` at `opacity` laid over `base`.
    static QColor blend(QRgb base, QRgb overlay, double opacity);

private:
    static QString styleSheet();
    static QPalette palette();
};
