#pragma once

#include "core/locale/bilingual.h"
#include <QString>

// The words of the splash, Arabic or English.
namespace SplashTexts {
using Bilingual::pick;
inline QString tagline(bool ar) {
    return pick(ar, "صُمّم بفخر لخدمة مطاعم المملكة العربية السعودية.",
                "Built with pride for restaurants across the Kingdom of Saudi Arabia.");
}
inline QString version(bool ar) { return pick(ar, "الإصدار 1.0.0", "Version 1.0.0"); }
inline QString notice(bool ar) {
    return pick(ar, "© تالورا لأنظمة نقاط البيع. جميع الحقوق محفوظة.", "© Tallora POS. All rights reserved.");
}
// While the first open of a big store builds its search and totals.
inline QString preparingStore(bool ar) {
    return pick(ar, "جاري تجهيز المتجر لأول مرة، قد يستغرق ذلك بضع دقائق...",
                "Preparing the store for the first time; this may take a few minutes...");
}
inline QString credit(bool ar) { return pick(ar, "صنعه فريق تالورا", "Crafted by the Tallora team"); }
}  // namespace SplashTexts
