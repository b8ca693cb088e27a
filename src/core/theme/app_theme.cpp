/*
 * Builds the look of the application for one language: font families, text scale, palette and
 * style sheet. themeForLocale is the way in; it registers the fonts, then fills an AppThemeData
 * whose font is derived from the families already stored in it. Of these parts the language
 * decides the families and the font made from them, while palette and style sheet take the same
 * AppColors for every language. The style sheet joins the base rules with the screens' own, and
 * their order decides which rule wins.
 */
#include "core/theme/app_theme.h"

#include "core/theme/font_loader.h"
#include "core/theme/widget_styles.h"
#include "l10n/app_localizations.h"

#include <cmath>

QFont AppThemeData::fontFor(TextRole role) const {
    // Size and weight come from the shared scale, the families from this theme, so fontFamilies
    // must be filled before this is called.
    const TextStyle style = AppTheme::textStyle(role);
    return AppTheme::makeFont(fontFamilies, style.size, style.weight);
}

QStringList AppTheme::fontFamiliesFor(const QString& localeName) {
    // The order matters: Qt takes a glyph from the first family that has it, so the riyal font
    // serves just what the Arabic family lacks. Its name is asked for at run time because the
    // registered font file may report another one than the constant.
    if (languageCodeOf(localeName) == QLatin1String("ar"))
        return {FontLoader::kArabicFamily, FontLoader::riyalFamily()};
    return {FontLoader::kLatinFamily};
}

TextStyle AppTheme::textStyle(TextRole role) {
    // Without a default branch the compiler can warn when a role is added to the enum but not
    // here. Roles may share a size and differ by weight: TitleLarge and BodyLarge are both 16 px,
    // at 500 and 400.
    switch (role) {
        case TextRole::DisplayLarge:
            return {32, 700};
        case TextRole::DisplayMedium:
            return {28, 700};
        case TextRole::DisplaySmall:
            return {24, 700};
        case TextRole::HeadlineLarge:
            return {22, 600};
        case TextRole::HeadlineMedium:
            return {20, 600};
        case TextRole::HeadlineSmall:
            return {18, 600};
        case TextRole::TitleLarge:
            return {16, 500};
        case TextRole::TitleMedium:
            return {14, 500};
        case TextRole::TitleSmall:
            return {12, 500};
        case TextRole::BodyLarge:
            return {16, 400};
        case TextRole::BodyMedium:
            return {14, 400};
        case TextRole::BodySmall:
            return {12, 400};
        case TextRole::LabelLarge:
            return {14, 500};
    }
    // Reached just by a value outside the enum; it yields the defaults of TextStyle, 14 px at
    // weight 400.
    return {};
}

QFont AppTheme::makeFont(const QStringList& families, double pixelSize, int weight) {
    QFont font;
    font.setFamilies(families);
    // QFont takes whole pixels and refuses sizes of 0 or less, so the size is rounded and kept at
    // 1 or more: 13.5 becomes 14, 0.2 becomes 1.
    font.setPixelSize(qMax(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    return font;
}

QColor AppTheme::withOpacity(QRgb color, double opacity) {
    QColor c = QColor::fromRgba(color);
    // An opacity outside 0..1 is pulled to the nearer end, which keeps the alpha within 0..255.
    // For example 0.12 gives 30.6, rounded to 31. The alpha that came with `color` is lost.
    c.setAlpha(static_cast<int>(std::lround(qBound(0.0, opacity, 1.0) * 255)));
    return c;
}

QColor AppTheme::blend(QRgb base, QRgb overlay, double opacity) {
    // Moves each channel from base towards overlay by the given share: 200 and 100 at 0.25 give
    // 175. Unlike withOpacity this does not bound the opacity, so callers must pass 0..1 to keep
    // the channels in range.
    const auto mix = [opacity](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * opacity)); };
    // The result keeps the alpha of the base; that of the overlay plays no part.
    return QColor(mix(qRed(base), qRed(overlay)), mix(qGreen(base), qGreen(overlay)), mix(qBlue(base), qBlue(overlay)),
                  qAlpha(base));
}

QPalette AppTheme::palette() {
    QPalette p;
    const QColor white = QColor::fromRgba(AppColors::kSurface);
    const QColor text = QColor::fromRgba(AppColors::kText);
    p.setColor(QPalette::Window, white);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, QColor(0xF9, 0xFA, 0xFB));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, white);
    p.setColor(QPalette::ButtonText, QColor::fromRgba(AppColors::kSecondary));
    p.setColor(QPalette::Highlight, QColor::fromRgba(AppColors::kPrimary));
    p.setColor(QPalette::HighlightedText, QColor::fromRgba(AppColors::kOnPrimary));
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(AppColors::kHintGrey));
    p.setColor(QPalette::ToolTipBase, QColor::fromRgba(AppColors::kDarkGrey));
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Link, QColor::fromRgba(AppColors::kPrimary));
    // A colour set without a group applies to the disabled group as well, so these three must come
    // after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(AppColors::kHintGrey));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(AppColors::kHintGrey));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(AppColors::kHintGrey));
    return p;
}

QString AppTheme::styleSheet() {
    // Writes "#rrggbb" without the alpha, so a translucent colour would come out opaque in the
    // style sheet.
    const auto hex = [](const QColor& c) { return c.name(QColor::HexRgb); };
    const QString green = hex(QColor::fromRgba(AppColors::kPrimary));
    const QString dark = hex(QColor::fromRgba(AppColors::kSecondary));
    const QString red = hex(QColor::fromRgba(AppColors::kError));
    const QString grey = hex(QColor::fromRgba(AppColors::kLightGrey));
    const QString fill = hex(QColor::fromRgba(AppColors::kFieldFill));
    const QString hint = hex(QColor::fromRgba(AppColors::kHintGrey));
    const QString hover = hex(blend(AppColors::kSecondary, AppColors::kSecondary, 0.12));
    const QString pressed = hex(blend(AppColors::kSecondary, AppColors::kSecondary, 0.24));
    const QString chip = hex(QColor::fromRgba(AppColors::kChipSelected));
    const QString segmentText = hex(QColor::fromRgba(AppColors::kSegmentText));

    // Each block numbers its placeholders from %1 and is filled before it is appended, so a block
    // can change without renumbering the others. Where a focused field's border grows from 1 to 2
    // px, its padding shrinks by 1 px on each side (8 and 10 to 7 and 9), so the text does not
    // jump; change the two together.
    QString qss;
    // App bar: white, flat, a thin rule below, a 20 px semi-bold dark grey title.
    qss += QStringLiteral(
               "QFrame[appBar=\"true\"] { background: white; border: none; border-bottom: 1px solid %1; }\n"
               "QLabel[appBarTitle=\"true\"] { color: #333333; font-size: 20px; font-weight: 600; }\n")
               .arg(grey);
    // Cards.
    qss += QStringLiteral("QFrame[card=\"true\"] { background: white; border: 1px solid %1; border-radius: 12px; }\n")
               .arg(grey);
    // Filled buttons are the default push button; outlined and text buttons by property.
    qss += QStringLiteral(
               "QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
               " padding: 10px 20px; font-size: 14px; font-weight: 600; }\n"
               "QPushButton:hover { background: %2; }\n"
               "QPushButton:pressed { background: %3; }\n"
               "QPushButton:disabled { background: %4; color: %5; }\n")
               .arg(dark, hover, pressed, grey, hint);
    // These rules name just what differs; corner radius, padding and font still come from the
    // plain QPushButton rule above.
    qss += QStringLiteral(
               "QPushButton[variant=\"outlined\"] { background: white; color: %1; border: 1px solid %2; }\n"
               "QPushButton[variant=\"outlined\"]:hover { background: #F3F6F5; }\n"
               "QPushButton[variant=\"text\"] { background: transparent; color: %3; border: none; }\n"
               "QPushButton[variant=\"text\"]:hover { background: #EEF9F4; }\n")
               .arg(dark, grey, green);
    // Text fields: filled light grey; green 2 px when focused; red when in error.
    // A clear button's icon is named here, as the one the style falls back to:
    // the style would look it up through the icon theme's folders first, and
    // that first lookup holds the window for tens of milliseconds.
    qss += QStringLiteral(
               "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {"
               " background: %1; border: 1px solid %2; border-radius: 8px; padding: 8px 10px; color: #1F2937; }\n"
               "QLineEdit { lineedit-clear-button-icon: "
               "url(:/qt-project.org/styles/commonstyle/images/cleartext-16.png); }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
               " QComboBox:focus { border: 2px solid %3; padding: 7px 9px; }\n"
               "QLineEdit[error=\"true\"] { border: 1px solid %4; }\n"
               "QLineEdit[error=\"true\"]:focus { border: 2px solid %4; padding: 7px 9px; }\n")
               .arg(fill, grey, green, red);
    // Chips: white, pale green when selected with a dark green semi-bold label.
    qss += QStringLiteral(
               "QPushButton[chip=\"true\"] { background: white; color: #6B7280; font-weight: 500;"
               " border: 1px solid %1; border-radius: 16px; padding: 6px 14px; }\n"
               "QPushButton[chip=\"true\"]:checked { background: %2; color: %3; font-weight: 600; }\n")
               .arg(grey, chip, dark);
    // Segmented buttons.
    qss += QStringLiteral(
               "QPushButton[segment=\"true\"] { background: white; color: %1; border: 1px solid %2;"
               " border-radius: 0px; padding: 8px 16px; }\n"
               "QPushButton[segment=\"true\"]:checked { background: %3; color: white; }\n")
               .arg(segmentText, grey, green);
    // Dividers.
    qss += QStringLiteral(
               "QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; background: %1;"
               " border: none; max-height: 1px; }\n")
               .arg(grey);
    qss += QStringLiteral("QToolTip { background: #333333; color: white; border: none; padding: 6px; }\n");
    // The screens' own looks come last, so where one of their rules and a base rule
    // weigh the same, the screen's wins, as its inline sheet did.
    qss += WidgetStyles::styleSheet();
    return qss;
}

AppThemeData AppTheme::themeForLocale(const QString& localeName) {
    // Must come first: until the riyal font is registered, fontFamiliesFor gets the constant name
    // instead of the one the file reports. It also sets a font substitution, which is not safe
    // from other threads, so build themes on the GUI thread.
    FontLoader::ensureLoaded();
    AppThemeData theme;
    theme.languageCode = languageCodeOf(localeName);
    theme.fontFamilies = fontFamiliesFor(localeName);
    // Reads the families stored just above, so the two lines cannot be swapped.
    theme.font = theme.fontFor(TextRole::BodyMedium);
    theme.palette = palette();
    theme.styleSheet = styleSheet();
    return theme;
}

AppThemeData AppTheme::themeForLocale(const QLocale& locale) {
    // Passes on the language alone: a locale for ar_SA arrives as "ar".
    return themeForLocale(QLocale::languageToCode(locale.language()));
}
