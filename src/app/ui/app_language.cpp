/*
 * Brings the theme and Qt's own Arabic texts in line with the interface language. follow applies
 * the current language and connects later changes to apply, which skips a code it has already
 * handled. The state is in unguarded globals, so calls belong on the UI thread.
 */
#include "app/ui/app_language.h"

#include "core/locale/localization.h"
#include "core/locale/mnemonics.h"
#include "core/logging/file_logger.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui/theme_applier.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's Arabic texts without their shortcut marks (see Mnemonics).
class QtArabicTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        return Mnemonics::stripped(QTranslator::translate(context, source, disambiguation, n));
    }
};

// Made on the first switch to Arabic and owned by the application; it is kept when uninstalled, so
// switching back needs no second load.
QTranslator* g_qtArabic = nullptr;
bool g_installed = false;
QString g_applied;

void installQtArabic(bool arabic) {
    if (arabic == g_installed) return;
    if (!g_qtArabic) {
        g_qtArabic = new QtArabicTexts(QCoreApplication::instance());
        if (!g_qtArabic->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            FileLogger::warning(QStringLiteral("Qt's Arabic texts (qtbase_ar.qm) could not be loaded"),
                                QStringLiteral("Main"));
    }
    // After a failed load nothing is installed and g_installed stays false; the object is kept, so
    // the warning is logged once.
    if (g_qtArabic->isEmpty()) return;
    if (arabic) QCoreApplication::installTranslator(g_qtArabic);
    else QCoreApplication::removeTranslator(g_qtArabic);
    g_installed = arabic;
}

}  // namespace

namespace AppLanguage {

void apply(const QString& languageCode) {
    if (languageCode == g_applied) return;
    g_applied = languageCode;
    // The direction follows the code itself; the theme of a language without
    // labels of its own is still chosen by its code.
    ThemeApplier::apply(AppTheme::themeForLocale(languageCode));
    // Goes by Localization's direction, not by languageCode, so Localization must already hold the
    // new language.
    installQtArabic(Localization::instance().isRightToLeft());
}

void follow() {
    static bool following = false;
    // A second call adds no second connection, but still applies the current language.
    if (!following) {
        following = true;
        QObject::connect(&Localization::instance(), &Localization::languageChanged, QCoreApplication::instance(),
                         [](const QString& code) { apply(code); });
    }
    apply(Localization::instance().languageCode());
}

bool qtArabicTextsInstalled() { return g_installed; }

}  // namespace AppLanguage
