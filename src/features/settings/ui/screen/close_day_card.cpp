/*
 * Settings card that asks before it ends the shift: a tap runs askToClose(), and only a confirmed
 * answer reaches closeSession(). The user state holder is referenced through a guarded pointer and
 * not owned here.
 */
#include "features/settings/ui/screen/close_day_card.h"

#include "core/theme/palette.h"
#include "features/auth/state/user_cubit.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/kit_icon.h"

#include <QPointer>

using namespace SettingsUi;

CloseDayCard::CloseDayCard(UserCubit& users, bool compact, QWidget* parent)
    : NavigationCard(
          {KitIcon::closeDay(), kRed, QColor(Palette::kRedTint), pick("إغلاق الوردية", "Close Shift"),
           pick("إنهاء الوردية الحالية وإصدار تقرير الإغلاق", "End current shift and generate close report")},
          compact, parent),
      m_users(&users) {
    setObjectName(QStringLiteral("closeDayCard"));
    connect(this, &TappableCard::tapped, this, &CloseDayCard::askToClose);
}

void CloseDayCard::askToClose() {
    ConfirmDialog::Options options;
    options.title = pick("إغلاق الوردية", "Close Shift");
    options.message =
        pick("هل أنت متأكد من رغبتك في إغلاق الوردية الحالية؟ سيتم تسجيل خروجك بعد استعراض التقرير.",
             "Are you sure you want to close the current shift? You will be logged out after viewing the report.");
    options.icon = KitIcon::closeDay();
    options.accent = kRed;
    options.confirmColor = kRed;
    // The callback captures a copy of the guarded pointer instead of the card, so it touches no
    // card member when the answer arrives. If the state holder is gone by then, the pointer reads
    // null and nothing is closed.
    Prompt::question(this, options, [users = m_users](bool confirmed) {
        if (confirmed && users) users->closeSession();
    });
}
