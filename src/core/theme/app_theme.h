#pragma once

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>
#include <QStringList>

// The colours every screen shares.
namespace AppColors {
inline constexpr QRgb kPrimary = 0xFF10B981;        // green: primary, success, focus
inline constexpr QRgb kSecondary = 0xFF0E4D3A;      // dark green
inline constexpr QRgb kError = 0xFFEF4444;          // red: errors, destructive actions
inline constexpr QRgb kSurface = 0xFFFFFFFF;
inline constexpr QRgb kOnPrimary = 0xFFFFFFFF;
inline constexpr QRgb kFieldFill = 0xFFEEEEEE;
inline constexpr QRgb kLightGrey = 0xFFE0E0E0;     // borders, dividers
inline constexpr QRgb kHintGrey = 0xFF9E9E9E;
inline constexpr QRgb kDarkGrey = 0xFF333333;
inline constexpr QRgb kChipSelected = 0xFFE6F4F0;
inline constexpr QRgb kSegmentText = 0xFF555555;
inline constexpr QRgb kText = 0xFF1F2937;
}  // namespace AppColors

enum class TextRole {
    DisplayLarge, DisplayMedium, DisplaySmall,
    HeadlineLarge, HeadlineMedium, HeadlineSmall,
    TitleLarge, TitleMedium, TitleSmall,
    BodyLarge, BodyMedium, BodySmall,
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
