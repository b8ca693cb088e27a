#include "features/settings/ui/screen/close_day_card.h"

#include "features/auth/state/user_cubit.h"
#include "features/settings/ui/screen/confirm_dialog.h"
#include "features/settings/ui/screen/settings_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace SettingsUi;

CloseDayCard::CloseDayCard(bool compact, QWidget* parent) : TappableCard(parent), m_compact(compact) {
    setObjectName(QStringLiteral("closeDayCard"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    auto* icon = new IconView(SettingsIcons::closeDay(), 26, kRed, this);
    icon->setTile(52, QColor(0xFE, 0xF2, 0xF2), 14);
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = label(text("Close Shift", "إغلاق الوردية"), 18, 700, kText, this);
    m_subtitle = label(text("End current shift and generate close report", "إنهاء الوردية الحالية وإصدار تقرير الإغلاق"),
                       14, 400, kGrey, this);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts, 1);
    m_chevron = new IconView(SettingsIcons::chevronForward(), 20, QColor(0x9C, 0xA3, 0xAF), this);
    m_chevron->setMirroredInRtl(true);
    layout->addWidget(m_chevron);
    setCompact(compact);
    connect(this, &TappableCard::tapped, this, &CloseDayCard::askToClose);
}

void CloseDayCard::setCompact(bool compact) {
    m_compact = compact;
    const int padding = compact ? 16 : 20;
    layout()->setContentsMargins(padding, padding, padding, padding);
    m_title->setFont(SettingsUi::font(compact ? 16 : 18, 700));
    m_subtitle->setFont(SettingsUi::font(compact ? 12 : 14, 400));
}

QString CloseDayCard::titleText() const { return m_title->text(); }
QString CloseDayCard::subtitleText() const { return m_subtitle->text(); }

void CloseDayCard::askToClose() {
    ConfirmDialog::Options options;
    options.title = text("Close Shift", "إغلاق الوردية");
    options.message = text("Are you sure you want to close the current shift? You will be logged out after viewing the report.",
                           "هل أنت متأكد من رغبتك في إغلاق الوردية الحالية؟ سيتم تسجيل خروجك بعد استعراض التقرير.");
    options.icon = SettingsIcons::closeDay();
    options.accent = kRed;
    options.confirmColor = kRed;
    ConfirmDialog::ask(this, options, [](bool confirmed) {
        if (confirmed) UserCubit::get().closeSession();
    });
}
