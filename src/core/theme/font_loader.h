#pragma once

#include <QString>
#include <QStringList>

// Registers the bundled fonts with the toolkit, once per process, and tells
// the family names they registered under.
class FontLoader {
public:
    static inline const QString kArabicFamily = QStringLiteral("Almarai");
    static inline const QString kLatinFamily = QStringLiteral("Manrope");
    // The family name inside the riyal-sign font file.
    static inline const QString kRiyalFamily = QStringLiteral("saudi_riyal");

    // The files under assets/fonts that are loaded.
    static QStringList fontFiles();

    // Loads every bundled file not yet loaded; returns the families now
    // available from the bundle. Safe to call again: files load only once.
    static QStringList ensureLoaded();

    // The family that supplies the riyal sign (as registered, or the expected name).
    static QString riyalFamily();
};
