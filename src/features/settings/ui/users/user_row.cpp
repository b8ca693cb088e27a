#include "features/settings/ui/users/user_row.h"

UserRow UserRow::fromUser(const User& user, bool isArabic, const QDate& today) {
    UserRow row;
    row.displayName = user.name;
    row.username = user.username;
    if (user.isManager()) {
        row.roleLabel = isArabic ? QStringLiteral("مدير النظام") : QStringLiteral("System Manager");
        row.roleBackground = QColor(0xFE, 0xF2, 0xF2);
        row.roleText = QColor(0xEF, 0x44, 0x44);
    } else {
        row.roleLabel = isArabic ? QStringLiteral("كاشير") : QStringLiteral("Cashier");
        row.roleBackground = QColor(0xEF, 0xF6, 0xFF);
        row.roleText = QColor(0x25, 0x63, 0xEB);
    }
    row.active = true;
    if (!user.lastLogin)
        row.lastLogin = isArabic ? QStringLiteral("لم يسجل الدخول") : QStringLiteral("Never");
    else if (user.lastLogin->date() == today)
        row.lastLogin = isArabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
    else
        row.lastLogin = user.lastLogin->date().toString(QStringLiteral("yyyy-MM-dd"));
    return row;
}
