#pragma once

#include "core/locale/localization.h"

#include <QString>

// The one way a screen chooses between its two texts. The order is fixed,
// Arabic first and English second, so a call can never swap the languages.
namespace Bilingual {

inline QString pick(bool arabic, const QString& ar, const QString& en) { return arabic ? ar : en; }
inline QString pick(bool arabic, const char* ar, const char* en) { return QString::fromUtf8(arabic ? ar : en); }

// In the interface language.
inline QString pick(const QString& ar, const QString& en) { return pick(LocalizedBuildContext::isAr(), ar, en); }
inline QString pick(const char* ar, const char* en) { return pick(LocalizedBuildContext::isAr(), ar, en); }

}  // namespace Bilingual
