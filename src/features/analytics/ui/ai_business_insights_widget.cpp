/*
 * Lays out a header and one icon-and-text row for each insight that ArpFigures::insights derives
 * from the figures passed in. The content is made once, in the constructor, and there is no
 * setter, so new figures need a new widget. Painting is separate: paintEvent puts down a cached
 * picture made by paintGround, and Qt then paints the child widgets over it. sentences() reads the
 * texts back from the labels instead of keeping a list.
 */
#include "features/analytics/ui/ai_business_insights_widget.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/settings_ui.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/ui/arp_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

struct Look {
    KitIcon icon;
    QColor color;
};

Look lookOf(ArpFigures::Insight::Kind kind) {
    using Kind = ArpFigures::Insight::Kind;
    // With no default case, a compiler that checks enum switches can report a kind added without a
    // look; until it gets one, the return below gives it the blue info icon.
    switch (kind) {
        case Kind::revenueGrowth:
            return {KitIcon::trendingUp(), QColor(Palette::kGreen)};
        case Kind::revenue:
            return {KitIcon::chart(), QColor(Palette::kGlowBlue)};
        case Kind::bestSeller:
            return {KitIcon::star(), QColor(Palette::kAmber)};
        case Kind::peakHour:
            return {KitIcon::clock(), QColor(Palette::kGlowBlue)};
        case Kind::slowMover:
            return {KitIcon::inventory(), QColor(Palette::kRed)};
        case Kind::bestCashier:
            return {KitIcon::badge(), QColor(Palette::kBrightViolet)};
    }
    return {KitIcon::info(), QColor(Palette::kGlowBlue)};
}

}  // namespace

AiBusinessInsightsWidget::AiBusinessInsightsWidget(const ArpSummaryModel& summary,
                                                   const QList<ProductPerformanceModel>& topProducts,
                                                   const QList<ProductPerformanceModel>& slowMovingProducts,
                                                   const ArpAmounts<int>& hourlySales,
                                                   const QList<CashierPerformanceModel>& cashierPerformance,
                                                   bool isArabic, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("aiBusinessInsights"));
    const auto pick = [isArabic](const char* ar, const char* en) { return Bilingual::pick(isArabic, ar, en); };
    auto* column = new QVBoxLayout(this);
    // Measured from the widget's edge, not the drawn card's: paintGround insets the card by 4 at
    // the sides, 2 at the top and 8 at the bottom, which leaves 20, 20 and 16 of padding inside
    // it. Change the two together.
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* tile = new IconView(KitIcon::sparkle(), 18, QColor(Palette::kStarAmber), this);
    tile->setTile(34, Palette::withAlpha(Palette::kWhite, 28), 10);
    header->addWidget(tile);
    header->addWidget(
        ArpUi::label(pick("رؤى وتوصيات الذكاء الاصطناعي (AI Business Insights)", "AI Executive Insights Engine"), 16,
                     700, QColor(Palette::kWhite), this),
        1);
    auto* pill = new QWidget(this);
    pill->setObjectName(QStringLiteral("insightsPill"));
    pill->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the background on the pill; a bare declaration would also apply to the
    // dot and label inside it.
    pill->setStyleSheet(QStringLiteral("#insightsPill { background: rgba(255,255,255,0.08); border-radius: 11px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 10, 4);
    pillRow->setSpacing(6);
    auto* dot = new QWidget(pill);
    dot->setFixedSize(8, 8);
    dot->setObjectName(QStringLiteral("insightsDot"));
    pillRow->addWidget(dot);
    pillRow->addWidget(
        ArpUi::label(pick("تحليل مباشر (SQL)", "Real-time SQL AI"), 11, 500, QColor(Palette::kSlateLine), pill));
    header->addWidget(pill);
    column->addLayout(header);
    column->addSpacing(6);

    for (const ArpFigures::Insight& insight :
         ArpFigures::insights(summary, topProducts, slowMovingProducts, hourlySales, cashierPerformance, isArabic)) {
        const Look look = lookOf(insight.kind);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* icon = new IconView(look.icon, 18, look.color, this);
        icon->setObjectName(QStringLiteral("insightIcon"));
        // Top alignment keeps the icon beside the first line when the sentence wraps.
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel* text = ArpUi::label(insight.text, 13, 400, Palette::withAlpha(Palette::kWhite, 230), this);
        // sentences() finds the labels by this name.
        text->setObjectName(QStringLiteral("insightText"));
        text->setWordWrap(true);
        // QLabel guesses the format by default, so a sentence containing something like markup
        // could be rendered as rich text.
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
}

QStringList AiBusinessInsightsWidget::sentences() const {
    QStringList out;
    // findChildren follows the order of creation, which is the order of the rows.
    for (const QLabel* text : findChildren<QLabel*>(QStringLiteral("insightText"))) out << text->text();
    return out;
}

void AiBusinessInsightsWidget::paintGround(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // The deeper bottom inset leaves room for the shadow, shifted 4 down. A 400 by 200 widget gets
    // a 392 by 190 card at (4, 2).
    const QRectF box = QRectF(rect()).adjusted(4, 2, -4, -8);
    KitPainting::paintBoxShadow(painter, QRectF(rect()), box, 18, Palette::withAlpha(Palette::kSlateNight, 60), 10, 0,
                                QPointF(0, 4));
    QLinearGradient ground(box.topLeft(), box.bottomRight());
    ground.setColorAt(0, QColor(Palette::kSlateNight));
    ground.setColorAt(1, QColor(Palette::kSlateDusk));
    QPainterPath path;
    path.addRoundedRect(box, 18, 18);
    painter.fillPath(path, ground);
}

void AiBusinessInsightsWidget::paintEvent(QPaintEvent*) {
    // The shadow and the gradient change only with the card's size, and
    // laying them down took each repaint of the page a few milliseconds (a
    // scroll over the card repaints it at every step): they are kept as a
    // picture of the card's size.
    const qreal ratio = devicePixelRatioF();
    // The ratio is compared as well as the size: 400 by 200 at ratio 1 and 200 by 100 at ratio 2
    // need the same pixels but different pictures. Anything else paintGround comes to depend on
    // must be checked here too.
    if (m_ground.isNull() || m_ground.size() != size() * ratio || m_ground.devicePixelRatio() != ratio) {
        m_ground = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_ground.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised pixels, and the card leaves the margin and the rounded
        // corners uncovered.
        m_ground.fill(Qt::transparent);
        QPainter layer(&m_ground);
        paintGround(layer);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_ground);
}
