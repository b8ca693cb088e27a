#include "features/settings/ui/users/user_row.h"

#include "core/theme/palette.h"

UserRow UserRow::fromUser(const User& user, bool isArabic) {
    UserRow row;
    row.displayName = user.name;
    row.username = user.username;
    if (user.isManager()) {
        row.roleLabel = isArabic ? QStringLiteral("مدير النظام") : QStringLiteral("System Manager");
        row.roleBackground = QColor(Palette::kRedTint);
        row.roleText = QColor(Palette::kRed);
    } else {
        row.roleLabel = isArabic ? QStringLiteral("كاشير") : QStringLiteral("Cashier");
        row.roleBackground = QColor(Palette::kBlueTint);
        row.roleText = QColor(Palette::kBlue);
    }
    row.active = true;
    row.lastLogin = isArabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
    return row;
}
