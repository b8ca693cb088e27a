/*
 * Turns a settings message code into its sentence, in Arabic or English as the caller asks; the
 * switch has no default, so a value outside the listed codes drops through to an empty string.
 */
#include "features/settings/state/settings_state.h"

QString settingsMsgText(SettingsMsg message, bool isArabic) {
    const auto pick = [isArabic](const char* en, const char* ar) {
        return isArabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
    };
    switch (message) {
    case SettingsMsg::storeSaved: return pick("Store settings saved successfully", "تم حفظ معلومات المتجر بنجاح");
    case SettingsMsg::loadFailed: return pick("Failed to load store information", "فشل تحميل معلومات المتجر");
    case SettingsMsg::saveFailed: return pick("Failed to save data", "فشل في حفظ البيانات");
    case SettingsMsg::notAllowed:
        return pick("Only a manager can change the store settings.", "تعديل إعدادات المتجر متاح للمدير فقط.");
    }
    return {};
}
