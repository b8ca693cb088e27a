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
    // Waits for a load started by loadAhead().
    static QStringList ensureLoaded();

    // Starts loading the bundled files on a thread of its own, so that the
    // font system's own set-up and the files' reading overlap the start's
    // other work. Called on the UI thread, once the application object
    // exists; the first ensureLoaded() then waits for it.
    static void loadAhead();

    // The family that supplies the riyal sign (as registered, or the expected name).
    static QString riyalFamily();
};
