/*
 * Holds the Arabic and English wizard texts and picks the set for a language. A locale name is
 * first cut down to its lowercase language code, and both the support check and the lookup compare
 * that code, so "en_US" and "EN" behave alike. The lookup returns one shared object per language,
 * and callers read the texts through its virtual methods. A further language needs a class with
 * all the texts, an entry in the supported list and a branch in the lookup.
 */
#include "l10n/app_localizations.h"

#include <QRegularExpression>

#include <stdexcept>

// Keep this in step with the branches of lookupAppLocalizations(): a code listed here without a
// branch there would pass isSupported() and then throw.
QStringList AppLocalizations::supportedLocales() { return {QStringLiteral("ar"), QStringLiteral("en")}; }

QString languageCodeOf(const QString& localeName) {
    // Every font a painter picks asks this: a plain scan, not a pattern
    // compiled on each call.
    const auto cut =
        std::find_if(localeName.cbegin(), localeName.cend(), [](QChar c) { return c == u'_' || c == u'-'; });
    // With no separator `cut` is the end, so the whole name is kept, and an empty name gives an
    // empty code. For "EN-us" the view covers "EN", which becomes "en".
    return QStringView(localeName.cbegin(), cut).toString().toLower();
}

bool AppLocalizations::isSupported(const QString& languageCode) {
    // The argument may be a full locale name, since it is reduced first; an empty one is not
    // supported.
    return supportedLocales().contains(languageCodeOf(languageCode));
}

bool AppLocalizations::isSupported(const QLocale& locale) {
    // Only the language of the locale counts; its territory and script play no part.
    return isSupported(QLocale::languageToCode(locale.language()));
}

const AppLocalizations& lookupAppLocalizations(const QString& languageCode) {
    // Both objects are made on the first call, whichever language it asks for, and last until the
    // process ends, so callers may keep the reference.
    static const AppLocalizationsAr arabic;
    static const AppLocalizationsEn english;
    const QString code = languageCodeOf(languageCode);
    if (code == QLatin1String("ar")) return arabic;
    if (code == QLatin1String("en")) return english;
    // An empty code ends up here too. The message carries the argument as it was passed, not the
    // reduced code.
    throw std::invalid_argument("Unsupported language code: " + languageCode.toStdString());
}

// Arabic
QString AppLocalizationsAr::back() const { return QStringLiteral("رجوع"); }
// QStringLiteral lays the text out at compile time, so returning a QString by value on each call
// allocates nothing.
QString AppLocalizationsAr::storeNameLabel() const { return QStringLiteral("اسم المتجر"); }
QString AppLocalizationsAr::phoneLabel() const { return QStringLiteral("رقم الهاتف"); }
QString AppLocalizationsAr::addressLabel() const { return QStringLiteral("العنوان"); }
QString AppLocalizationsAr::vatLabel() const { return QStringLiteral("الرقم الضريبي"); }
// The label promises a percentage, while SalesFigures::addNotes() computes with a fraction: 15
// here has to reach it as 0.15.
QString AppLocalizationsAr::vatRatePercentLabel() const { return QStringLiteral("نسبة ضريبة القيمة المضافة (%)"); }
QString AppLocalizationsAr::invoiceLanguageLabel() const { return QStringLiteral("لغة الطباعة"); }
QString AppLocalizationsAr::invoiceLangFollow() const { return QStringLiteral("تتبع لغة التطبيق"); }
QString AppLocalizationsAr::invoiceLangArabic() const { return QStringLiteral("عربي فقط"); }
QString AppLocalizationsAr::invoiceLangEnglish() const { return QStringLiteral("إنجليزي فقط"); }
QString AppLocalizationsAr::invoiceLangBoth() const { return QStringLiteral("ثنائي (عربي + إنجليزي)"); }
QString AppLocalizationsAr::passwordLabel() const { return QStringLiteral("كلمة المرور الجديدة"); }
QString AppLocalizationsAr::confirmPasswordLabel() const { return QStringLiteral("تأكيد كلمة المرور"); }
QString AppLocalizationsAr::wizardTitle() const { return QStringLiteral("إعداد نقطة البيع"); }
QString AppLocalizationsAr::wizardStep1Title() const { return QStringLiteral("هوية المتجر"); }
QString AppLocalizationsAr::wizardStep1Subtitle() const {
    return QStringLiteral("أدخل معلومات متجرك لتظهر في الفواتير");
}
QString AppLocalizationsAr::wizardStep2Title() const { return QStringLiteral("الإعدادات التشغيلية"); }
QString AppLocalizationsAr::wizardStep2Subtitle() const { return QStringLiteral("اضبط نسبة الضريبة ولغة الطباعة"); }
QString AppLocalizationsAr::wizardStep3Title() const { return QStringLiteral("كلمة مرور المدير"); }
QString AppLocalizationsAr::wizardStep3Subtitle() const {
    return QStringLiteral("غيّر كلمة المرور الافتراضية لحساب المدير");
}
QString AppLocalizationsAr::wizardPasswordHint() const {
    // The account name is written into the text in both languages, so a renamed default account
    // means changing both.
    return QStringLiteral("الحساب الافتراضي: admin — يُنصح بتغيير كلمة المرور قبل الاستخدام");
}
QString AppLocalizationsAr::wizardPasswordSkipHint() const {
    return QStringLiteral("يمكنك تخطي هذه الخطوة وتغيير كلمة المرور لاحقاً من إعدادات المستخدمين");
}
QString AppLocalizationsAr::wizardFinish() const { return QStringLiteral("إنهاء الإعداد"); }

// English
QString AppLocalizationsEn::back() const { return QStringLiteral("Back"); }
// Each text is pure virtual in the base class: one left out in either language makes that class
// abstract, and lookupAppLocalizations() no longer compiles.
QString AppLocalizationsEn::storeNameLabel() const { return QStringLiteral("Store Name"); }
QString AppLocalizationsEn::phoneLabel() const { return QStringLiteral("Phone Number"); }
QString AppLocalizationsEn::addressLabel() const { return QStringLiteral("Address"); }
QString AppLocalizationsEn::vatLabel() const { return QStringLiteral("VAT Number"); }
QString AppLocalizationsEn::vatRatePercentLabel() const { return QStringLiteral("VAT Rate (%)"); }
QString AppLocalizationsEn::invoiceLanguageLabel() const { return QStringLiteral("Print Language"); }
QString AppLocalizationsEn::invoiceLangFollow() const { return QStringLiteral("Follow app language"); }
QString AppLocalizationsEn::invoiceLangArabic() const { return QStringLiteral("Arabic only"); }
QString AppLocalizationsEn::invoiceLangEnglish() const { return QStringLiteral("English only"); }
QString AppLocalizationsEn::invoiceLangBoth() const { return QStringLiteral("Bilingual (Arabic + English)"); }
QString AppLocalizationsEn::passwordLabel() const { return QStringLiteral("New Password"); }
QString AppLocalizationsEn::confirmPasswordLabel() const { return QStringLiteral("Confirm Password"); }
QString AppLocalizationsEn::wizardTitle() const { return QStringLiteral("POS Setup"); }
QString AppLocalizationsEn::wizardStep1Title() const { return QStringLiteral("Store Identity"); }
QString AppLocalizationsEn::wizardStep1Subtitle() const {
    return QStringLiteral("Enter your store details to appear on invoices");
}
QString AppLocalizationsEn::wizardStep2Title() const { return QStringLiteral("Operational Settings"); }
QString AppLocalizationsEn::wizardStep2Subtitle() const { return QStringLiteral("Set VAT rate and print language"); }
QString AppLocalizationsEn::wizardStep3Title() const { return QStringLiteral("Manager Password"); }
QString AppLocalizationsEn::wizardStep3Subtitle() const {
    return QStringLiteral("Change the default admin account password");
}
QString AppLocalizationsEn::wizardPasswordHint() const {
    return QStringLiteral("Default account: admin — change your password before going live");
}
QString AppLocalizationsEn::wizardPasswordSkipHint() const {
    // Tells the user that the step is optional and where the password can be changed later, so it
    // has to change along with either of these.
    return QStringLiteral("You can skip this step and change the password later from User Settings");
}
QString AppLocalizationsEn::wizardFinish() const { return QStringLiteral("Complete Setup"); }
