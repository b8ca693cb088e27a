#include "features/activation/ui/startup_failure_view.h"

#include "core/data/persistence/store_open_failure.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/activation/ui/splash_widgets.h"

#include <QDir>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 860;

// One language's title and explanation, in that language's direction.
std::pair<QLabel*, QLabel*> languageBlock(const StoreOpenFailure& failure, bool arabic, QWidget* parent,
                                          QVBoxLayout* layout) {
    const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    auto* title = new SplashLabel(24, 700, 0, Qt::white, parent);
    title->setObjectName(arabic ? QStringLiteral("failureTitleAr") : QStringLiteral("failureTitleEn"));
    auto* text = new SplashLabel(16, 400, 0.1, QColor::fromRgba(0xFFE5E7EB), parent);
    text->setObjectName(arabic ? QStringLiteral("failureTextAr") : QStringLiteral("failureTextEn"));
    for (QLabel* label : {title, text}) {
        label->setLayoutDirection(direction);
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    title->setText(failure.title(arabic));
    text->setText(failure.text(arabic));
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(text);
    return {title, text};
}

}  // namespace

StartupFailureView::StartupFailureView(const StoreOpenFailure& failure, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupFailure"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 40, 48, 40);
    auto* column = new QWidget(this);
    column->setMaximumWidth(kColumnWidth);
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new IconView(KitIcon::shieldOff(), 56, QColor::fromRgba(Palette::kAmber), column);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    std::tie(m_arabicTitle, m_arabicText) = languageBlock(failure, true, column, layout);
    layout->addSpacing(20);
    auto* rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    layout->addSpacing(20);
    std::tie(m_englishTitle, m_englishText) = languageBlock(failure, false, column, layout);

    layout->addSpacing(20);
    m_path = new SplashLabel(14, 600, 0, QColor::fromRgba(Palette::kGreen), column);
    m_path->setObjectName(QStringLiteral("failurePath"));
    m_path->setLayoutDirection(Qt::LeftToRight);
    m_path->setAlignment(Qt::AlignCenter);
    m_path->setWordWrap(true);
    m_path->setTextFormat(Qt::PlainText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setText(QDir::toNativeSeparators(failure.path));
    layout->addWidget(m_path);

    layout->addSpacing(28);
    m_close = SettingsUi::filledButton(QStringLiteral("إغلاق  ·  Close"), QColor::fromRgba(Palette::kBrand), column);
    m_close->setObjectName(QStringLiteral("failureClose"));
    m_close->setMinimumSize(220, 48);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &StartupFailureView::closeRequested);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
}

QString StartupFailureView::arabicText() const { return m_arabicTitle->text() + QLatin1Char('\n') + m_arabicText->text(); }

QString StartupFailureView::englishText() const {
    return m_englishTitle->text() + QLatin1Char('\n') + m_englishText->text();
}

QString StartupFailureView::pathText() const { return m_path->text(); }

void StartupFailureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Palette::kNightGround));
}
