/*
 * Lays out a heading and a grid of eight figure cards from one sales summary. The constructor
 * first turns the summary into Card records, with the text already formatted in the chosen
 * language, and _buildKpiCard() then turns a record into widgets. That second half runs at once or
 * later, through closures left in the caller's list. KpiCard and FittedValue paint themselves and
 * read the layout direction at paint time, which is how a card follows a right-to-left page.
 */
#include "features/analytics/ui/executive_kpi_cards_widget.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/settings_ui.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/ui/arp_widgets.h"
#include "core/theme/responsive_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kGood = Palette::kGreen;
constexpr QRgb kBad = Palette::kRed;

// The value in its largest size that fits the card's width.
class FittedValue final : public QWidget {
public:
    // The text is painted, not held by a label, so it is given as the accessible name too. No size
    // hint is made from it: a long figure cannot widen the card, and drawnSize() shrinks the font
    // instead.
    FittedValue(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
        setObjectName(QStringLiteral("kpiValue"));
        setAccessibleName(text);
        setFixedHeight(34);
        setMinimumWidth(20);
    }
    QString text() const { return m_text; }
    // Steps down from 26 by one until the text fits, and stops at 10 even if it does not. A text
    // 200 px wide at 26 in a widget of 170 px ends near 22, since 200 * 22 / 26 is about 169.
    double drawnSize() const {
        double size = 26;
        while (size > 10 && QFontMetricsF(SettingsUi::font(size, 800)).horizontalAdvance(m_text) > width()) size -= 1;
        return size;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(SettingsUi::font(drawnSize(), 800));
        painter.setPen(QColor::fromRgb(Palette::kText));
        // "1250.50 SAR" reads left to right on either page; it only stands at the reading start.
        const Qt::Alignment side =
            layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft;
        // The side was taken from the widget's direction above. The painter starts with that same
        // direction and is turned here, so that an Arabic page neither reorders the number and its
        // unit nor mirrors the alignment.
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(rect(), Qt::AlignVCenter | side, m_text);
    }

private:
    QString m_text;
};

// The white card with the decorative line in its bottom trailing corner.
class KpiCard final : public QWidget {
public:
    KpiCard(QColor from, QColor to, QWidget* parent) : QWidget(parent), m_from(from), m_to(to) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1 px pen is centred on its path, so half a pixel of inset puts the border on whole
        // pixels inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 16, 16);
        painter.fillPath(path, QColor(Palette::kWhite));
        painter.setPen(QPen(QColor::fromRgb(Palette::kBorder), 1));
        painter.drawPath(path);
        // The same line on every card: a flourish, not a figure.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // A 70 by 32 box, 14 in from the trailing edge and 12 up from the bottom. On a 300 by 170
        // card it starts at y 125.5, and at x 215.5 read left to right or 14.5 read right to left.
        const QRectF area(rtl ? box.left() + 14 : box.right() - 14 - 70, box.bottom() - 12 - 32, 70, 32);
        static constexpr double kShape[] = {0.2, 0.45, 0.3, 0.7, 0.55, 0.85, 0.65, 0.95};
        QPainterPath line;
        // Eight points leave seven gaps of 10 px, so the last lands on the right edge; the bound
        // and the divisor both follow the length of kShape. Heights are subtracted because y grows
        // downwards: 0.2 stands 6.4 px above the bottom.
        for (int i = 0; i < 8; ++i) {
            const QPointF point(area.left() + i * area.width() / 7, area.bottom() - kShape[i] * area.height());
            if (i == 0) line.moveTo(point);
            else line.lineTo(point);
        }
        QLinearGradient gradient(area.topLeft(), area.topRight());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        painter.setOpacity(0.35);
        painter.setPen(QPen(QBrush(gradient), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(line);
    }

private:
    QColor m_from;
    QColor m_to;
};

}  // namespace

// Tested from the widest down, so the first match wins. The eight cards then make two rows of
// four, four rows of two or a single column.
int ExecutiveKpiCardsWidget::columnsFor(int windowWidth) {
    if (windowWidth >= Breakpoints::kKpiFourColumns) return 4;
    if (windowWidth >= Breakpoints::kKpiTwoColumns) return 2;
    return 1;
}

double ExecutiveKpiCardsWidget::ratioFor(int windowWidth) {
    return windowWidth >= Breakpoints::kKpiFourColumns ? 1.75 : 1.6;
}

ExecutiveKpiCardsWidget::ExecutiveKpiCardsWidget(const ArpSummaryModel& summary, bool isArabic, QWidget* parent,
                                                 QList<std::function<void()>>* steps)
    : QWidget(parent) {
    setObjectName(QStringLiteral("executiveKpiCards"));
    const auto pick = [isArabic](const char* ar, const char* en) { return Bilingual::pick(isArabic, ar, en); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(ArpUi::label(pick("مؤشرات الأداء الرئيسية (KPIs)", "Executive KPI Overview"), 18, 700,
                                   QColor::fromRgb(Palette::kText), this));
    // Both callbacks ignore the number the grid hands them and ask for the page's width, because
    // the breakpoints are set for the window and not for the room the grid gets.
    m_grid = new ArpGrid([](const QWidget* grid, int) { return columnsFor(ArpUi::pageWidthOf(grid)); },
                         [this](int) { return ratioFor(ArpUi::pageWidthOf(this)); }, 14, this);
    m_grid->setObjectName(QStringLiteral("kpiGrid"));
    column->addWidget(m_grid);

    const QString whole = QString::number(summary.invoiceCount);
    const QString refunds =
        summary.refundCount >= 1 ? QString::number(summary.refundCount) + pick(" عملية", " orders") : QString();
    // Filled by position, in the order of Card's fields. The three colours share a type, as do
    // label and value, so a swap would still compile. A growth of 0 means no badge, and an empty
    // subtitle means no line for it.
    const QList<Card> cards = {
        {KitIcon::money(),
         QColor(Palette::kGreen),
         QColor(Palette::kPaleEmerald),
         QColor(Palette::kDeepEmerald),
         pick("إجمالي المبيعات", "Sales"),
         ArpFigures::sar(summary.grossRevenue),
         summary.revenueGrowth,
         {},
         false},
        {KitIcon::cart(),
         QColor(Palette::kGlowBlue),
         QColor(Palette::kSkyBlue),
         QColor(Palette::kDeepBlue),
         pick("عدد الطلبات", "Orders"),
         whole,
         summary.invoiceGrowth,
         {},
         false},
        {KitIcon::people(),
         QColor(Palette::kBrightViolet),
         QColor(Palette::kLavender),
         QColor(Palette::kDeepViolet),
         pick("العملاء", "Customers"),
         QString::number(summary.customerCount),
         summary.invoiceGrowth,
         {},
         false},
        {KitIcon::chart(),
         QColor(Palette::kCyan),
         QColor(Palette::kLightCyan),
         QColor(Palette::kDeepCyan),
         pick("متوسط قيمة الطلب", "Average Order (AOV)"),
         ArpFigures::sar(ArpFigures::averageTicket(summary)),
         summary.averageOrderGrowth,
         {},
         false},
        {KitIcon::trendingUp(),
         QColor(Palette::kBrand),
         QColor(Palette::kLightEmerald),
         QColor(Palette::kDeepForest),
         pick("إجمالي الربح", "Gross Profit"),
         ArpFigures::sar(summary.grossProfit),
         summary.profitGrowth,
         {},
         false},
        {KitIcon::receipt(),
         QColor(Palette::kAmber),
         QColor(Palette::kAmberLine),
         QColor(Palette::kAmberText),
         pick("ضريبة القيمة المضافة", "VAT Collected"),
         ArpFigures::sar(summary.vatAmount),
         summary.revenueGrowth,
         {},
         false},
        {KitIcon::tag(),
         QColor(Palette::kPink),
         QColor(Palette::kPalePink),
         QColor(Palette::kDeepPink),
         pick("الخصومات والعروض", "Discounts"),
         ArpFigures::sar(summary.discountAmount),
         0,
         {},
         false},
        {KitIcon::refund(), QColor(Palette::kRed), QColor(Palette::kPaleRed), QColor(Palette::kDeepRed),
         pick("المرتجعات", "Refunds"), ArpFigures::sar(summary.refundAmount), 0, refunds, true},
    };
    if (!steps) {
        for (const Card& card : cards) m_grid->addCard(_buildKpiCard(card));
        return;
    }
    // Eight cards of icons, badges and labels took the page's first turn
    // with figures most of a frame to make.
    constexpr qsizetype kPerStep = 4;
    // Eight cards make two steps, from 0 and from 4. Each step keeps its own copies, as `cards` is
    // gone by the time it runs, but holds the widget by bare pointer, so it must not be run after
    // the widget is destroyed. The cards join the grid in the order the steps are run.
    for (qsizetype from = 0; from < cards.size(); from += kPerStep)
        steps->append([this, part = cards.mid(from, kPerStep)] {
            for (const Card& card : part) m_grid->addCard(_buildKpiCard(card));
        });
}

// Gives back the finished card without placing it; the caller adds it to m_grid, which must exist
// by now because it is the card's parent.
QWidget* ExecutiveKpiCardsWidget::_buildKpiCard(const Card& card) {
    // Made in the grid: moved into it afterwards, every one of its widgets would be styled again.
    auto* box = new KpiCard(card.lineFrom, card.lineTo, m_grid);
    box->setObjectName(QStringLiteral("kpiCard"));
    box->setAccessibleName(card.label);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* tile = new IconView(card.icon, 20, card.accent, box);
    tile->setTile(40, SettingsUi::faded(card.accent, 0.12), 12);
    top->addWidget(tile);
    top->addStretch(1);
    // Zero hides the badge, so inside this branch `up` is false just for a real fall.
    if (card.growth != 0) {
        const bool up = card.growth >= 0;
        // The arrow tells the direction, the colour the judgement. A fall of 5 is bad for sales
        // (false != false gives false, red) but good where isNegativeGood is set (false != true
        // gives true, green).
        const bool good = up != card.isNegativeGood;
        const QColor tint = QColor::fromRgba(good ? kGood : kBad);
        auto* badge = new QWidget(box);
        badge->setObjectName(QStringLiteral("kpiBadge"));
        badge->setProperty("good", good);
        badge->setProperty("up", up);
        badge->setAttribute(Qt::WA_StyledBackground, true);
        // The id selector keeps the ground off the icon and text inside the badge. HexArgb is
        // needed because a plain name() would drop the alpha and paint the faded tint at full
        // strength.
        badge->setStyleSheet(QStringLiteral("#kpiBadge { background: %1; border-radius: 10px; }")
                                 .arg(SettingsUi::faded(tint, 0.12).name(QColor::HexArgb)));
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(8, 3, 8, 3);
        badgeRow->setSpacing(3);
        badgeRow->addWidget(new IconView(up ? KitIcon::arrowUp() : KitIcon::arrowDown(), 13, tint, badge));
        QLabel* percent = ArpUi::label(ArpFigures::growthText(card.growth), 12, 700, tint, badge);
        percent->setObjectName(QStringLiteral("kpiGrowth"));
        badgeRow->addWidget(percent);
        top->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addStretch(1);
    QLabel* caption = ArpUi::label(card.label, 13, 500, QColor::fromRgb(Palette::kMuted), box);
    caption->setObjectName(QStringLiteral("kpiLabel"));
    column->addWidget(caption);
    column->addWidget(new FittedValue(card.value, box));
    if (!card.subtitle.isEmpty()) {
        QLabel* subtitle = ArpUi::label(card.subtitle, 12, 500, QColor::fromRgb(Palette::kMuted), box);
        subtitle->setObjectName(QStringLiteral("kpiSubtitle"));
        column->addWidget(subtitle);
    }
    return box;
}
