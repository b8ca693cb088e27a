/*
 * Gives each settings outcome its text in Arabic or English, so the cubit can pass a plain enum
 * value around.
 */
#include "shared/store/settings_state.h"

#include "core/locale/bilingual.h"
QString settingsMsgText(SettingsMsg message, bool isArabic) {
    switch (message) {
        case SettingsMsg::storeSaved:
            return Bilingual::pick(isArabic, "تم حفظ معلومات المتجر بنجاح", "Store settings saved successfully");
        case SettingsMsg::loadFailed:
            return Bilingual::pick(isArabic, "فشل تحميل معلومات المتجر", "Failed to load store information");
        case SettingsMsg::saveFailed:
            return Bilingual::pick(isArabic, "فشل في حفظ البيانات", "Failed to save data");
        case SettingsMsg::notAllowed:
            return Bilingual::pick(isArabic, "تعديل إعدادات المتجر متاح للمدير فقط.",
                                   "Only a manager can change the store settings.");
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn when a
    // new outcome lacks its text.
    return {};
}
