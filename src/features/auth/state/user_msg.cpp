#include "features/auth/state/user_msg.h"

#include "core/auth/password_policy.h"

QString userMsgText(UserMsg message, bool isArabic) {
    const auto pick = [isArabic](const char* en, const char* ar) {
        return isArabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
    };
    switch (message) {
    case UserMsg::userAdded: return pick("User added successfully", "تم إضافة المستخدم بنجاح");
    case UserMsg::userUpdated: return pick("User updated successfully", "تم تحديث المستخدم بنجاح");
    case UserMsg::userDeleted: return pick("User deleted successfully", "تم حذف المستخدم بنجاح");
    case UserMsg::loginExistingSession:
        return pick("Logged in. Continuing on the already-open day until it is closed.",
                    "تم تسجيل الدخول. سستم المتابعة على اليومية المفتوحة مسبقاً لحين إغلاقها.");
    case UserMsg::loginNewSession:
        return pick("Logged in and a new day started successfully", "تم تسجيل الدخول وفتح يومية جديدة بنجاح");
    case UserMsg::loadUsersFailed: return pick("Failed to load users", "فشل تحميل المستخدمين");
    case UserMsg::saveUserFailed: return pick("Failed to save data", "فشل في حفظ البيانات");
    case UserMsg::updateUserFailed: return pick("Failed to update data", "فشل في تحديث البيانات");
    case UserMsg::deleteUserFailed: return pick("Failed to delete data", "فشل في حذف البيانات");
    case UserMsg::loadUserFailed: return pick("Failed to load users", "فشل تحميل المستخدمين");
    case UserMsg::loginFailed: return pick("Login failed", "فشل في تسجيل الدخول");
    case UserMsg::errorOpeningDay: return pick("Failed to open the day", "فشل فتح اليوم");
    case UserMsg::invalidCredentials: return pick("Invalid login credentials", "بيانات الدخول غير صحيحة");
    case UserMsg::noOpenDay: return pick("There is no open day to close.", "لا يوجد يوم مفتوح لإغلاقه.");
    case UserMsg::closeDayFailed: return pick("Failed to close the day", "فشل إغلاق اليومية");
    case UserMsg::usernameTaken:
        return pick("This username is already taken. Choose another one.",
                    "اسم المستخدم مستخدم بالفعل. اختر اسماً آخر.");
    case UserMsg::passwordTooShort: return PasswordPolicy::tooShortText(isArabic);
    case UserMsg::notAllowed:
        return pick("This action needs a manager account.", "هذه العملية تتطلب حساب مدير.");
    case UserMsg::notSignedIn: return pick("Please log in first.", "يرجى تسجيل الدخول أولاً.");
    case UserMsg::cannotChangeOwnRole:
        return pick("You cannot change the role or username of your own account.",
                    "لا يمكنك تغيير صلاحية أو اسم المستخدم لحسابك.");
    case UserMsg::cannotDeleteSelf:
        return pick("You cannot delete the account you are signed in with.",
                    "لا يمكنك حذف الحساب الذي سجلت الدخول به.");
    case UserMsg::cannotDeleteLastManager:
        return pick("The last manager account cannot be deleted.", "لا يمكن حذف آخر حساب مدير.");
    }
    return {};
}
