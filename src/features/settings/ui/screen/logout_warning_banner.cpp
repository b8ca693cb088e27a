/*
 * Paints a rounded red notice and ties its button to the logout flow. The constructor makes the
 * icon, the text and the button once; setCompact() then sets everything that depends on the width,
 * and can be called again whenever the page changes size class. paintEvent() draws only the panel
 * behind them, since the child widgets paint themselves.
 */
#include "features/settings/ui/screen/logout_warning_banner.h"

#include "core/theme/palette.h"
#include "core/ui/functions/logout_flow.h"
#include "core/ui/components/kit_icon.h"
#include "features/settings/ui/screen/settings_routes.h"
#include "core/ui/components/settings_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace SettingsUi;

LogoutWarningBanner::LogoutWarningBanner(bool compact, QWidget* parent) : QWidget(parent), m_compact(compact) {
    setObjectName(QStringLiteral("logoutWarningBanner"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(new IconView(KitIcon::warning(), 22, kRed, this));
    // Logging out leaves the business day open (only the close-shift card
    // closes it), so the notice says what the button really does.
    m_notice = label(
        pick("تسجيل الخروج يعيدك إلى شاشة تسجيل الدخول، ويبقى يوم العمل مفتوحاً حتى إغلاق الوردية",
             "Logging out returns you to the login screen; the business day stays open until the shift is closed"),
        14, 500, kRed, this);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice, 1);
    m_button = filledButton(QString(), kRed, this);
    m_button->setObjectName(QStringLiteral("bannerLogout"));
    m_button->setIcon(KitIcon::logout().toIcon(QColor(Palette::kWhite), 18));
    m_button->setIconSize(QSize(18, 18));
    layout->addWidget(m_button);
    // goToLogin() is passed, not called: the logout flow decides when it runs.
    connect(m_button, &QPushButton::clicked, this, [this] { handleLogout(this, &SettingsRoutes::goToLogin); });
    // Comes last because it needs the layout, the notice and the button to exist; it also gives
    // the button its first text.
    setCompact(compact);
}

void LogoutWarningBanner::setCompact(bool compact) {
    m_compact = compact;
    const int padding = compact ? 12 : 16;
    layout()->setContentsMargins(padding, padding, padding, padding);
    m_notice->setFont(SettingsUi::font(compact ? 12 : 14, 500));
    m_button->setText(compact ? pick("خروج", "Exit") : pick("تسجيل الخروج", "Logout"));
}

QString LogoutWarningBanner::noticeText() const { return m_notice->text(); }

void LogoutWarningBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Moved in by half a pixel so that the 1-pixel outline falls on whole pixels and is not cut at
    // the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, QColor(Palette::kRedTint));
    p.setPen(QPen(faded(kRed, 0.35), 1));
    p.drawPath(path);
}
