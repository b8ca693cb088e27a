#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A font asset that could not be loaded; the document that needed it fails.
class PdfFontError : public std::runtime_error {
public:
    explicit PdfFontError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The fonts of the printed documents: Almarai regular and bold for Arabic
// and Latin text, and the riyal-sign font as the fallback for U+20C1. Each
// asset is registered once per process and kept.
class PdfFonts {
public:
    static QString regularFamily();  // throws PdfFontError
    // The bold face; when its asset cannot be loaded the regular face serves
    // as bold from then on and no error is raised.
    static QString boldFamily();
    static bool hasBoldFace();
    static QString riyal();         // throws PdfFontError
    static QStringList fallback();  // { riyal() }

    // A document font of `pointSize` points: the regular or bold face first,
    // then the fallback list, so a glyph missing from Almarai (the riyal
    // sign above all) comes from the fallback font.
    static QFont font(double pointSize, bool bold = false);

    // Loads every font now so the first document does not pay for it.
    static void preload();

    // The seam for the font files: others (relative to assets/ or absolute,
    // a test's missing file), each loaded again on next use; an empty
    // argument keeps the shipped asset, so all three empty restore them.
    static void setAssets(const QString& regular, const QString& bold, const QString& riyal);
};
