/*
 * Loads the document fonts on first use and builds QFont objects from them. All state sits in one
 * Slots object behind a mutex: the public methods that touch it take the lock and call the helpers
 * ending in Locked, which expect it to be held. The mutex is not recursive, so code that holds it
 * must not call a public method that locks.
 */
#include "core/services/pdf/pdf_fonts.h"

#include "core/utils/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

#include <mutex>
#include <optional>

namespace {

const QString kRegularAsset = QStringLiteral("fonts/Almarai-Regular.ttf");
const QString kBoldAsset = QStringLiteral("fonts/Almarai-Bold.ttf");
const QString kRiyalAsset = QStringLiteral("fonts/SaudiRiyal-Regular.ttf");

struct Slots {
    std::mutex mutex;
    QString regularAsset = kRegularAsset;
    QString boldAsset = kBoldAsset;
    QString riyalAsset = kRiyalAsset;
    // An empty optional means not looked up yet, for the bold and riyal families too.
    std::optional<QString> regular;
    std::optional<QString> bold;
    // Has a meaning only once boldLocked has filled the bold family.
    bool boldIsRegular = false;
    std::optional<QString> riyal;
    QHash<QString, QString> familyByFile;  // a file is registered with the font database only once
};

Slots& fontSlots() {
    static Slots s;
    return s;
}

QString resolve(const QString& asset) { return QDir::isAbsolutePath(asset) ? asset : AppPaths::assetPath(asset); }

// Registers the file (once) and gives its first family; mutex held.
QString registerFont(Slots& s, const QString& asset) {
    const QString file = resolve(asset);
    if (auto it = s.familyByFile.constFind(file); it != s.familyByFile.constEnd()) return *it;
    // A missing file and a refused one both end in the exception below. Nothing is stored for
    // them, so the next call tries the file again.
    const int id = QFileInfo::exists(file) ? QFontDatabase::addApplicationFont(file) : -1;
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) throw PdfFontError(QStringLiteral("Unable to load font asset: ") + file);
    s.familyByFile.insert(file, families.first());
    return families.first();
}

QString regularLocked(Slots& s) {
    if (!s.regular) s.regular = registerFont(s, s.regularAsset);
    return *s.regular;
}

QString boldLocked(Slots& s) {
    if (!s.bold) {
        try {
            s.bold = registerFont(s, s.boldAsset);
            s.boldIsRegular = false;
        } catch (const PdfFontError&) {
            s.bold = regularLocked(s);
            s.boldIsRegular = true;
        }
    }
    return *s.bold;
}

QString riyalLocked(Slots& s) {
    if (!s.riyal) s.riyal = registerFont(s, s.riyalAsset);
    return *s.riyal;
}

}  // namespace

QString PdfFonts::regularFamily() {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    return regularLocked(s);
}

QString PdfFonts::boldFamily() {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    return boldLocked(s);
}

bool PdfFonts::hasBoldFace() {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    // Called for its effect: it settles the flag read on the next line.
    boldLocked(s);
    return !s.boldIsRegular;
}

QString PdfFonts::riyal() {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    return riyalLocked(s);
}

QStringList PdfFonts::fallback() { return {riyal()}; }

QFont PdfFonts::font(double pointSize, bool bold) {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    // Must come before the weight is chosen, since boldLocked sets the flag used there.
    const QString family = bold ? boldLocked(s) : regularLocked(s);
    QFont font;
    // The riyal font is needed for every document font, so its failure throws even for text
    // without the sign.
    font.setFamilies({family, riyalLocked(s)});
    font.setPointSizeF(pointSize);
    // The regular face standing in for a missing bold one is drawn as it is,
    // not thickened by the rasteriser.
    font.setWeight(bold && !s.boldIsRegular ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

void PdfFonts::preload() { font(10, true); }

void PdfFonts::setAssets(const QString& regular, const QString& bold, const QString& riyal) {
    auto& s = fontSlots();
    std::lock_guard lock(s.mutex);
    s.regularAsset = regular.isEmpty() ? kRegularAsset : regular;
    s.boldAsset = bold.isEmpty() ? kBoldAsset : bold;
    s.riyalAsset = riyal.isEmpty() ? kRiyalAsset : riyal;
    // Forgets the chosen families but not familyByFile, so going back to an earlier file reuses
    // its registration.
    s.regular.reset();
    s.bold.reset();
    s.riyal.reset();
    s.boldIsRegular = false;
}
