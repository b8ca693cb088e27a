/*
 * Turns an activity kind into a fixed Arabic or English label, with both wordings side by side in
 * one switch.
 */
#include "core/services/activity_kind_label.h"

#include "core/locale/bilingual.h"

// These labels are separate from the names stored in the rows, so rewording one here leaves
// existing entries readable.
QString activityKindLabel(ActivityType type, bool arabic) {
    // Takes the Arabic text first and captures the language flag, so each case only supplies its
    // two wordings in that order.
    auto name = [arabic](const char* ar, const char* en) { return Bilingual::pick(arabic, ar, en); };
    // There is no default label, so a compiler that checks enum switches can report a kind added
    // without a case here.
    switch (type) {
        case ActivityType::sale:
            return name("بيع", "Sale");
        case ActivityType::refund:
            return name("استرجاع", "Refund");
        case ActivityType::productAdd:
            return name("إضافة منتج", "Product Added");
        case ActivityType::productUpdate:
            return name("تعديل منتج", "Product Updated");
        case ActivityType::productDelete:
            return name("حذف منتج", "Product Deleted");
        case ActivityType::productQuantityUpdate:
            return name("تعديل كمية", "Qty Updated");
        case ActivityType::restock:
            return name("شحنة جديدة", "Restock");
        case ActivityType::expense:
            return name("مصروفات", "Expense");
        case ActivityType::userAdd:
            return name("إضافة مستخدم", "User Added");
        case ActivityType::userUpdate:
            return name("تعديل مستخدم", "User Updated");
        case ActivityType::userDelete:
            return name("حذف مستخدم", "User Deleted");
        case ActivityType::login:
            return name("تسجيل دخول", "Login");
        case ActivityType::logout:
            return name("تسجيل خروج", "Logout");
        case ActivityType::sessionOpen:
            return name("فتح يوم", "Session Opened");
        case ActivityType::sessionClose:
            return name("إغلاق يوم", "Session Closed");
        case ActivityType::settingsChange:
            return name("تغيير الإعدادات", "Settings Changed");
        case ActivityType::backup:
            return name("نسخ احتياطي", "Backup");
        case ActivityType::invoiceDelete:
            return name("حذف فاتورة", "Invoice Deleted");
        case ActivityType::printReport:
            return name("طباعة تقرير", "Report Printed");
        // Leaves the switch to share the final return with values outside the enum, such as one
        // cast from 25.
        case ActivityType::other:
            break;
    }
    return name("أخرى", "Other");
}
