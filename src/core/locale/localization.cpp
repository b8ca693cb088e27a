/*
 * Keeps the language code that views read and relays the attached cubit's changes as
 * languageChanged().
 */
#include "core/locale/localization.h"

#include "core/locale/locale_cubit.h"

Localization& Localization::instance() {
    static Localization* localization = new Localization();  // lives as long as the process
    return *localization;
}

const AppLocalizations& Localization::loc() const {
    if (AppLocalizations::isSupported(m_languageCode)) return lookupAppLocalizations(m_languageCode);
    return lookupAppLocalizations(AppLocalizations::supportedLocales().first());
}

void Localization::setLanguageCode(const QString& languageCode) {
    if (languageCode == m_languageCode) return;
    m_languageCode = languageCode;
    emit languageChanged(m_languageCode);
}

void Localization::follow(LocaleCubit* cubit) {
    // Without this, the earlier cubit would go on changing the language.
    if (m_connection) disconnect(m_connection);
    m_cubit = cubit;
    if (!cubit) return;
    m_connection = connect(cubit, &LocaleCubit::stateChanged, this, &Localization::setLanguageCode);
    // The signal reports only later changes, so the present code is fetched here. Detaching with
    // null keeps the last language.
    setLanguageCode(cubit->state());
}
