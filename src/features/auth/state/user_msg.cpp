/*
 * Turns the message codes that UserCubit puts into its states into text for the user. The cubit
 * names only what happened; the wording and the choice between Arabic and English are made here,
 * so a code emitted earlier can be shown in either language. The function keeps no state, and each
 * call depends only on the code and the language flag.
 */
#include "features/auth/state/user_msg.h"

#include "core/locale/bilingual.h"
#include "core/auth/password_policy.h"

// Each pair of texts is given Arabic first, then English. A new UserMsg value needs its own case
// here, or it ends in the empty string at the bottom.
QString userMsgText(UserMsg message, bool isArabic) {
    switch (message) {
        case UserMsg::userAdded:
            return Bilingual::pick(isArabic, "تم إضافة المستخدم بنجاح", "User added successfully");
        case UserMsg::userUpdated:
            return Bilingual::pick(isArabic, "تم تحديث المستخدم بنجاح", "User updated successfully");
        case UserMsg::userDeleted:
            return Bilingual::pick(isArabic, "تم حذف المستخدم بنجاح", "User deleted successfully");
        // The two login texts differ by whether a day was already open before the login, which
        // loginRecorded receives as dayWasOpen.
        case UserMsg::loginExistingSession:
            return Bilingual::pick(isArabic, "تم تسجيل الدخول. سستم المتابعة على اليومية المفتوحة مسبقاً لحين إغلاقها.",
                                   "Logged in. Continuing on the already-open day until it is closed.");
        case UserMsg::loginNewSession:
            return Bilingual::pick(isArabic, "تم تسجيل الدخول وفتح يومية جديدة بنجاح",
                                   "Logged in and a new day started successfully");
        case UserMsg::loadUsersFailed:
            return Bilingual::pick(isArabic, "فشل تحميل المستخدمين", "Failed to load users");
        // The general texts for saving, updating and deleting are the fallback when reasonOf finds
        // no more precise reason in the repository's failure.
        case UserMsg::saveUserFailed:
            return Bilingual::pick(isArabic, "فشل في حفظ البيانات", "Failed to save data");
        case UserMsg::updateUserFailed:
            return Bilingual::pick(isArabic, "فشل في تحديث البيانات", "Failed to update data");
        case UserMsg::deleteUserFailed:
            return Bilingual::pick(isArabic, "فشل في حذف البيانات", "Failed to delete data");
        case UserMsg::loadUserFailed:
            return Bilingual::pick(isArabic, "فشل تحميل المستخدمين", "Failed to load users");
        case UserMsg::loginFailed:
            return Bilingual::pick(isArabic, "فشل في تسجيل الدخول", "Login failed");
        case UserMsg::errorOpeningDay:
            return Bilingual::pick(isArabic, "فشل فتح اليوم", "Failed to open the day");
        case UserMsg::invalidCredentials:
            return Bilingual::pick(isArabic, "بيانات الدخول غير صحيحة", "Invalid login credentials");
        case UserMsg::noOpenDay:
            return Bilingual::pick(isArabic, "لا يوجد يوم مفتوح لإغلاقه.", "There is no open day to close.");
        // Covers both an exception while looking for the open day and a failed close on the
        // worker; the details go to the log only.
        case UserMsg::closeDayFailed:
            return Bilingual::pick(isArabic, "فشل إغلاق اليومية", "Failed to close the day");
        case UserMsg::usernameTaken:
            return Bilingual::pick(isArabic, "اسم المستخدم مستخدم بالفعل. اختر اسماً آخر.",
                                   "This username is already taken. Choose another one.");
        // The text comes from PasswordPolicy, which also decides what is acceptable.
        case UserMsg::passwordTooShort:
            return PasswordPolicy::tooShortText(isArabic);
        case UserMsg::notAllowed:
            return Bilingual::pick(isArabic, "هذه العملية تتطلب حساب مدير.", "This action needs a manager account.");
        case UserMsg::notSignedIn:
            return Bilingual::pick(isArabic, "يرجى تسجيل الدخول أولاً.", "Please log in first.");
        case UserMsg::cannotChangeOwnRole:
            return Bilingual::pick(isArabic, "لا يمكنك تغيير صلاحية أو اسم المستخدم لحسابك.",
                                   "You cannot change the role or username of your own account.");
        case UserMsg::cannotDeleteSelf:
            return Bilingual::pick(isArabic, "لا يمكنك حذف الحساب الذي سجلت الدخول به.",
                                   "You cannot delete the account you are signed in with.");
        case UserMsg::cannotDeleteLastManager:
            return Bilingual::pick(isArabic, "لا يمكن حذف آخر حساب مدير.",
                                   "The last manager account cannot be deleted.");
    }
    // Reached only by a value that matches no case. With no default label, compilers can warn
    // about an enumerator left out above.
    return {};
}
