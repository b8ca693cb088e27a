#pragma once

#include <QString>

// The application-wide side of the interface language: the theme (fonts,
// palette, style sheet), the layout direction, and Qt's own texts of its
// standard dialogs and controls in Arabic.
namespace AppLanguage {

// Applies the current language now and after every change. Idempotent.
void follow();

// Applies one language code.
void apply(const QString& languageCode);

// Whether Qt's Arabic texts are installed now.
bool qtArabicTextsInstalled();

}  // namespace AppLanguage
