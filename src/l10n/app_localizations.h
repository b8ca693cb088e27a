#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The labels of the setup wizard and its store form, one class per language.
// Most screens keep their own Arabic/English pairs and pick with isAr();
// these are the ones shared through the localisation accessor.
class AppLocalizations {
public:
    explicit AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}
    virtual ~AppLocalizations() = default;

    const QString& localeName() const { return m_localeName; }

    virtual QString back() const = 0;
    virtual QString storeNameLabel() const = 0;
    virtual QString phoneLabel() const = 0;
    virtual QString addressLabel() const = 0;
    virtual QString vatLabel() const = 0;
    virtual QString vatRatePercentLabel() const = 0;
    virtual QString invoiceLanguageLabel() const = 0;
    virtual QString invoiceLangFollow() const = 0;
    virtual QString invoiceLangArabic() const = 0;
    virtual QString invoiceLangEnglish() const = 0;
    virtual QString invoiceLangBoth() const = 0;
    virtual QString passwordLabel() const = 0;
    virtual QString confirmPasswordLabel() const = 0;
    virtual QString wizardTitle() const = 0;
    virtual QString wizardStep1Title() const = 0;
    virtual QString wizardStep1Subtitle() const = 0;
    virtual QString wizardStep2Title() const = 0;
    virtual QString wizardStep2Subtitle() const = 0;
    virtual QString wizardStep3Title() const = 0;
    virtual QString wizardStep3Subtitle() const = 0;
    // Names the seeded account only: its initial password is an installation
    // secret and is never put on screen.
    virtual QString wizardPasswordHint() const = 0;
    virtual QString wizardPasswordSkipHint() const = 0;
    virtual QString wizardFinish() const = 0;

    // The languages the interface speaks, in order of preference.
    static QStringList supportedLocales();
    // The labels of the given language code ("ar" or "en", a country part is ignored).
    static bool isSupported(const QString& languageCode);
    static bool isSupported(const QLocale& locale);

private:
    QString m_localeName;
};

class AppLocalizationsAr final : public AppLocalizations {
public:
    AppLocalizationsAr() : AppLocalizations(QStringLiteral("ar")) {}
    QString back() const override;
    QString storeNameLabel() const override;
    QString phoneLabel() const override;
    QString addressLabel() const override;
    QString vatLabel() const override;
    QString vatRatePercentLabel() const override;
    QString invoiceLanguageLabel() const override;
    QString invoiceLangFollow() const override;
    QString invoiceLangArabic() const override;
    QString invoiceLangEnglish() const override;
    QString invoiceLangBoth() const override;
    QString passwordLabel() const override;
    QString confirmPasswordLabel() const override;
    QString wizardTitle() const override;
    QString wizardStep1Title() const override;
    QString wizardStep1Subtitle() const override;
    QString wizardStep2Title() const override;
    QString wizardStep2Subtitle() const override;
    QString wizardStep3Title() const override;
    QString wizardStep3Subtitle() const override;
    QString wizardPasswordHint() const override;
    QString wizardPasswordSkipHint() const override;
    QString wizardFinish() const override;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}
    QString back() const override;
    QString storeNameLabel() const override;
    QString phoneLabel() const override;
    QString addressLabel() const override;
    QString vatLabel() const override;
    QString vatRatePercentLabel() const override;
    QString invoiceLanguageLabel() const override;
    QString invoiceLangFollow() const override;
    QString invoiceLangArabic() const override;
    QString invoiceLangEnglish() const override;
    QString invoiceLangBoth() const override;
    QString passwordLabel() const override;
    QString confirmPasswordLabel() const override;
    QString wizardTitle() const override;
    QString wizardStep1Title() const override;
    QString wizardStep1Subtitle() const override;
    QString wizardStep2Title() const override;
    QString wizardStep2Subtitle() const override;
    QString wizardStep3Title() const override;
    QString wizardStep3Subtitle() const override;
    QString wizardPasswordHint() const override;
    QString wizardPasswordSkipHint() const override;
    QString wizardFinish() const override;
};

// The labels for a supported language code ("ar" or "en"); any other code
// throws std::invalid_argument, since only supported codes are ever asked for.
const AppLocalizations& lookupAppLocalizations(const QString& languageCode);

// The language part of a locale name: "ar_SA" -> "ar", "en-US" -> "en".
QString languageCodeOf(const QString& localeName);
