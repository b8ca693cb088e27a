#include "features/settings/ui/users/user_row.h"

UserRow UserRow::fromUser(const User& user, bool isArabic) {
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
    row.lastLogin = isArabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
    return row;
}
