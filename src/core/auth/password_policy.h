#pragma once

#include <QString>

// The one rule for a new password, used by every form and by the code that
// stores it: surrounding blanks are dropped first, then at least
// kMinLength characters must remain.
namespace PasswordPolicy {

inline constexpr int kMinLength = 4;

inline QString normalize(const QString& typed) { return typed.trimmed(); }
inline bool isAcceptable(const QString& typed) { return normalize(typed).size() >= kMinLength; }

inline QString tooShortText(bool isArabic) {
    return isArabic ? QStringLiteral("كلمة المرور قصيرة جداً (4 أحرف على الأقل)")
                    : QStringLiteral("Password is too short (minimum 4 characters)");
}

}  // namespace PasswordPolicy
