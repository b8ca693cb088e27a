/*
 * Draws one column per month under a strip of summary figures and marks the month under the
 * pointer. rebuild makes the strip, the series and the axes, but fills the bars with zeros;
 * applyTouched then writes the real amounts. Pointer moves go through setTouched, which calls
 * applyTouched alone, so hovering changes values and labels in place without a rebuild. The
 * touched index outlives a rebuild.
 */
#include "features/analytics/ui/charts/arp_monthly_sales_chart.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/kit_text.h"
#include "features/analytics/ui/charts/arp_chart_plots.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedBarSeries>
#include <QVBoxLayout>

#include <cmath>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

namespace {

constexpr QRgb kIndigo = Palette::kIndigo;

// Stacks an icon, a value and a caption, all centred. The item has no parent until the strip's
// layout takes it.
QWidget* statItem(QRgb colour, const KitIcon& icon, const QString& label, const QString& value) {
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("statItem"));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* glyph = new QLabel;
    glyph->setPixmap(icon.toIcon(QColor(colour), 20).pixmap(20, 20));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto* shown = KitText::label(value, 16, QFont::Bold, colour);
    shown->setObjectName(QStringLiteral("statValue"));
    shown->setAlignment(Qt::AlignCenter);
    column->addWidget(shown);
    auto* caption = KitText::label(label, 12, QFont::Normal, Palette::kHintGrey);
    caption->setObjectName(QStringLiteral("statLabel"));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return item;
}

}  // namespace

ArpMonthlySalesChart::ArpMonthlySalesChart(ArpAmounts<QString> monthlySales, bool isArabic, QWidget* parent)
    : ArpCard({KitIcon::chart(), kDarkGreen, Bilingual::pick(isArabic, "المبيعات الشهرية", "Monthly Sales")}, parent),
      m_monthlySales(std::move(monthlySales)),
      m_arabic(isArabic) {
    setObjectName(QStringLiteral("monthlySalesCard"));
    rebuild();
}

void ArpMonthlySalesChart::setMonthlySales(ArpAmounts<QString> monthlySales) {
    m_monthlySales = std::move(monthlySales);
    rebuild();
}

double ArpMonthlySalesChart::maxY() const { return Rules::monthlyMaxY(m_monthlySales); }

// The switch covers the three width classes; the return after it gives a height for a value
// outside them.
int ArpMonthlySalesChart::chartHeight() const {
    switch (widthClass()) {
        case Rules::WidthClass::wide:
            return 320;
        case Rules::WidthClass::medium:
            return 270;
        case Rules::WidthClass::narrow:
            return 220;
    }
    return 320;
}

// Six months keep their full names; from seven on the short ones are used. The labels come in map
// order, so index i here is bar i.
QStringList ArpMonthlySalesChart::barLabels() const {
    QStringList out;
    const bool shortNames = m_monthlySales.size() >= 7;
    for (const QString& key : m_monthlySales.keys()) out.append(Rules::monthLabel(key, m_arabic, shortNames));
    return out;
}

// Does nothing until the first rebuild has made the view.
void ArpMonthlySalesChart::widthClassChanged() {
    if (m_view) m_view->setFixedHeight(chartHeight());
    // The bars' width follows the width class.
    if (m_view) rebuild();
}

void ArpMonthlySalesChart::rebuild() {
    const qsizetype n = m_monthlySales.size();
    double total = 0;
    for (const auto& [key, amount] : m_monthlySales) total += amount;
    // Months of 300, 600 and 900 give a total of 1800 and an average of 600; with no months the
    // average is 0 instead of a division by zero.
    const double average = n > 0 ? total / n : 0;

    delete m_strip;
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("monthlyStrip"));
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(0, 0, 0, 16);
    strip->addWidget(statItem(kDarkGreen, KitIcon::money(), Bilingual::pick(m_arabic, "الإجمالي", "Total"),
                              Rules::riyal(Rules::compactAmount(total))),
                     1);
    strip->addWidget(
        statItem(kDarkGreen, KitIcon::trendingUp(), Bilingual::pick(m_arabic, "المتوسط/شهر", "Avg / Month"),
                 Rules::riyal(Rules::compactAmount(average))),
        1);
    strip->addWidget(
        statItem(kIndigo, KitIcon::calendar(), Bilingual::pick(m_arabic, "الأشهر", "Months"), QString::number(n)), 1);
    // The strip is made anew each time while the view stays, so it is inserted at the top and not
    // added after the chart.
    body()->insertWidget(0, m_strip);

    // The view and its connections are made once; connecting on every rebuild would run the
    // handlers several times per move. They read the members when called, so they follow new
    // figures.
    if (!m_view) {
        m_view = new ArpChartView;
        m_view->setObjectName(QStringLiteral("monthlyChart"));
        m_view->setTipLook({Palette::kDarkGrey, 1.0, 13, 120});
        body()->addWidget(m_view);
        connect(m_view, &ArpChartView::pointerLeft, this, [this] { setTouched(-1); });
        connect(m_view, &ArpChartView::pointerMoved, this, [this](const QPointF& at) {
            // A bar's column, from the floor to the top of its track, counts as the bar.
            QChart* chart = m_view->chart();
            const QRectF plot = chart->plotArea();
            const qsizetype count = m_monthlySales.size();
            if (!plot.contains(at) || count == 0 || !m_bars) return setTouched(-1);
            // Bars are centred on whole numbers, so rounding finds the nearest: 1.4 belongs to bar
            // 1 and 1.6 to bar 2.
            const int index = int(std::lround(chart->mapToValue(at).x()));
            // The axis reaches half a unit past the outer bars, so rounding at its ends can leave
            // the range: with six months, 5.5 rounds to 6.
            if (index < 0 || index >= count) return setTouched(-1);
            const double centre = chart->mapToPosition({double(index), 0}).x();
            const double half = Rules::monthlyBarWidth(count, widthClass()) / 2.0;
            // For a bar 20 px wide, a pointer 10 px from the centre still touches it and one 11 px
            // away does not.
            setTouched(std::abs(at.x() - centre) <= half ? index : -1);
        });
    }
    m_view->setFixedHeight(chartHeight());
    m_view->clearChart();
    QChart* chart = m_view->chart();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);

    const double top = maxY();
    auto* bars = new QStackedBarSeries;
    m_bars = new QBarSet(QStringLiteral("months"));
    m_bars->setColor(QColor(kDarkGreen));
    m_bars->setPen(Qt::NoPen);
    m_touchedBar = new QBarSet(QStringLiteral("touched"));
    m_touchedBar->setBrush(ArpChartPlots::verticalGradient(QColor(kEmerald), QColor(kDarkGreen)));
    m_touchedBar->setPen(Qt::NoPen);
    // The faint background bar to the top of the scale is the rest of each
    // column, stacked over the month's bar.
    m_track = new QBarSet(QStringLiteral("track"));
    m_track->setColor(Palette::withAlpha(Palette::kHintGrey, 0x0F));
    m_track->setPen(Qt::NoPen);
    // applyTouched replaces values by index, so each set needs an entry per month beforehand.
    for (qsizetype i = 0; i < n; ++i) {
        *m_bars << 0;
        *m_touchedBar << 0;
        *m_track << 0;
    }
    // Sets stack in the order they are appended. For each month one of the first two is 0, so the
    // other stands on the floor with the track above it.
    bars->append(m_bars);
    bars->append(m_touchedBar);
    bars->append(m_track);
    chart->addSeries(bars);

    QList<Tick> yTicks;
    // A scale to 400 gets labels at 100, 200 and 300; the floor and the top have none.
    for (int step = 1; step < 4; ++step) yTicks.append({top / 4 * step, Rules::compactAmount(top / 4 * step)});
    const QStringList labels = barLabels();
    QList<Tick> xTicks;
    for (qsizetype i = 0; i < n; ++i) xTicks.append({double(i), labels[i]});
    ArpChartPlots::attachAxes(chart, labelledAxis(xTicks, -0.5, double(n) - 0.5), labelledAxis(yTicks, 0, top),
                              {false, true, Palette::alphaOf(Palette::kHintGrey, 0x1A), true});
    const int barWidth = Rules::monthlyBarWidth(n, widthClass());
    // With no months the column count is passed as 1, never 0.
    ArpChartPlots::keepBarWidth(m_view, bars, int(std::max<qsizetype>(n, 1)), barWidth);
    // Must come last: it needs the filled sets and the attached axis, and it puts back the mark
    // and tip of a month touched before the rebuild.
    applyTouched();
}

// Takes -1 for no bar. Moves within the same bar end here, so they cause no redrawing.
void ArpMonthlySalesChart::setTouched(int index) {
    if (index == m_touchedIndex) return;
    m_touchedIndex = index;
    applyTouched();
}

// Brings bar values, month labels and the tip in line with the touched index. It works on the sets
// and axis of the latest rebuild.
void ArpMonthlySalesChart::applyTouched() {
    if (!m_bars) return;
    const auto& entries = m_monthlySales.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool touched = i == m_touchedIndex;
        m_bars->replace(i, touched ? 0 : entries[i].second);
        m_touchedBar->replace(i, touched ? entries[i].second : 0);
        // On a scale to 1000, a touched month of 600 has 0, 600 and 400 in the three sets;
        // untouched it has 600, 0 and 400. A negative amount counts as 0 here, so the track never
        // exceeds the scale.
        m_track->replace(i, std::max(0.0, maxY() - std::max(0.0, entries[i].second)));
    }
    // The touched month's name turns bold and green.
    auto* axis = qobject_cast<QCategoryAxis*>(m_view->chart()->axes(Qt::Horizontal).value(0));
    if (axis) {
        const QStringList labels = barLabels();
        const QStringList current = axis->categoriesLabels();
        for (qsizetype i = 0; i < current.size() && i < labels.size(); ++i) {
            // Adds i zero-width spaces, which tell equal names apart: the same month name at 0 and
            // at 12 differs by twelve unseen characters. QCategoryAxis needs unique labels, and
            // replaceLabel finds a label by its text.
            const QString plain = labels[i] + QString(i, QChar(0x200B));
            const QString shown = i == m_touchedIndex ? QStringLiteral("<b><font color=\"#0E4D3A\">") + plain +
                                                            QStringLiteral("</font></b>")
                                                      : plain;
            // Only labels whose look changes are replaced, usually the one left and the one
            // entered.
            if (current[i] != shown) axis->replaceLabel(current[i], shown);
        }
    }
    // A kept index can lie past the end of new figures: index 5 with only three months left marks
    // no bar and hides the tip.
    if (m_touchedIndex < 0 || m_touchedIndex >= entries.size()) return m_view->hideTip();
    const auto& [key, amount] = entries[m_touchedIndex];
    m_view->showTip(m_view->chart()->mapToPosition({double(m_touchedIndex), amount}),
                    Rules::monthLabel(key, m_arabic) + QLatin1Char('\n') + Rules::riyal(Rules::compactAmount(amount)));
}
