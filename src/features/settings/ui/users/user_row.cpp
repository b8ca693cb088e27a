/*
 * Turns an account into the ready-to-paint texts and colours of one table row, with language and
 * current day passed in.
 */
#include "features/settings/ui/users/user_row.h"

#include "core/theme/palette.h"

UserRow UserRow::fromUser(const User& user, bool isArabic, const QDate& today) {
    UserRow row;
    row.displayName = user.name;
    row.username = user.username;
    if (user.isManager()) {
        row.roleLabel = isArabic ? QStringLiteral("مدير النظام") : QStringLiteral("System Manager");
        row.roleBackground = QColor(Palette::kRedTint);
        row.roleText = QColor(Palette::kRed);
    } else {
        // Any account that is not a manager lands here.
        row.roleLabel = isArabic ? QStringLiteral("كاشير") : QStringLiteral("Cashier");
        row.roleBackground = QColor(Palette::kBlueTint);
        row.roleText = QColor(Palette::kBlue);
    }
    row.active = true;
    // The missing login is ruled out first because the later branches dereference it. Calendar
    // days are compared, not elapsed hours: at 00:10, a login from 23:50 shows its date.
    if (!user.lastLogin) row.lastLogin = isArabic ? QStringLiteral("لم يسجل الدخول") : QStringLiteral("Never");
    else if (user.lastLogin->date() == today)
        row.lastLogin = isArabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
    else row.lastLogin = user.lastLogin->date().toString(QStringLiteral("yyyy-MM-dd"));
    return row;
}
