#include "core/theme/app_theme.h"
#include "core/theme/widget_styles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A palette name the style sheet misspells would stay as text and Qt would
// drop the whole rule without a word.
TEST(WidgetStyles, EveryColourNameIsAPaletteColour) {
    const QString sheet = WidgetStyles::styleSheet();
    const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("\\$[A-Za-z]+")).match(sheet);
    EXPECT_FALSE(left.hasMatch()) << left.captured().toStdString();
}

TEST(WidgetStyles, NamesBecomeColoursWithOrWithoutAlpha) {
    const struct {
        const char* rules;
        const char* expected;
    } cases[] = {
        {"#a { color: $Brand; }", "#a { color: #0e4d3a; }"},
        {"#a { background: $White~0.14; }", "#a { background: rgba(255, 255, 255, 0.14); }"},
        {"#a { border: 1px solid $Border~22; }", "#a { border: 1px solid rgba(229, 231, 235, 22); }"},
        {"#a { color: $NoSuchColour; }", "#a { color: $NoSuchColour; }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidgetStyles::resolve(QString::fromLatin1(c.rules)).toStdString(), c.expected) << c.rules;
}

// The screens' rules follow the base rules, so a screen's rule wins a tie
// of weight as its own inline sheet used to.
TEST(WidgetStyles, ComeAfterTheThemesBaseRules) {
    const QString sheet = AppTheme::themeForLocale(QStringLiteral("en")).styleSheet;
    const qsizetype screens = sheet.indexOf(WidgetStyles::styleSheet());
    ASSERT_GT(screens, 0);
    EXPECT_GT(screens, sheet.indexOf(QStringLiteral("QLineEdit:focus")));
    EXPECT_EQ(screens + WidgetStyles::styleSheet().size(), sheet.size());
}
