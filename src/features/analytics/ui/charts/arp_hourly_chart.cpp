/*
 * Draws 24 hourly amounts as bars in a card. Both the constructor and the setter store the map and
 * call rebuild, which makes the view on the first call and afterwards only clears and refills its
 * chart. The amounts are copied into an array that feeds the bars, the scale and the hover tips
 * alike.
 */
#include "features/analytics/ui/charts/arp_hourly_chart.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "features/analytics/ui/charts/arp_chart_plots.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

ArpHourlyChart::ArpHourlyChart(ArpAmounts<int> hourlySales, bool isArabic, QWidget* parent)
    : ArpCard(
          {KitIcon::clock(), kDarkGreen, Bilingual::pick(isArabic, "نشاط المبيعات بالساعة", "Hourly Sales Activity")},
          parent),
      m_hourlySales(std::move(hourlySales)),
      m_arabic(isArabic) {
    setObjectName(QStringLiteral("hourlyChartCard"));
    rebuild();
}

void ArpHourlyChart::setHourlySales(ArpAmounts<int> hourlySales) {
    m_hourlySales = std::move(hourlySales);
    rebuild();
}

void ArpHourlyChart::rebuild() {
    if (!m_view) {
        m_view = new ArpChartView;
        m_view->setObjectName(QStringLiteral("hourlyChart"));
        m_view->setFixedHeight(300);
        body()->addWidget(m_view);
    }
    // The view is kept between rebuilds, so the old series and axes must go before new ones are
    // added.
    m_view->clearChart();
    QChart* chart = m_view->chart();

    std::array<double, 24> amounts{};
    double largest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        // An hour missing from the map counts as 0, so there are 24 columns and the index in a set
        // is the hour itself.
        amounts[size_t(hour)] = m_hourlySales.value(hour, 0);
        largest = std::max(largest, amounts[size_t(hour)]);
    }
    // A busiest hour of 200 gives a scale to 240 and tracks to 220; with no sales the scale runs
    // to 120, not to an empty range.
    const double top = (largest > 0 ? largest : 100) * 1.2;

    // Each hour's faint track, to 1.1 × the busiest hour, is the rest of
    // its column stacked over the bar: it looks the same as a track behind
    // and keeps bar and track one hover target.
    auto* bars = new QStackedBarSeries;
    auto* set = new QBarSet(QStringLiteral("hours"));
    set->setColor(QColor(kDarkGreen));
    set->setPen(Qt::NoPen);
    auto* track = new QBarSet(QStringLiteral("track"));
    QColor trackColour(Palette::kHintGrey);
    trackColour.setAlphaF(0.05);
    track->setColor(trackColour);
    track->setPen(Qt::NoPen);
    for (double amount : amounts) {
        *set << amount;
        *track << std::max(0.0, largest * 1.1 - amount);
    }
    bars->append(set);
    bars->append(track);
    chart->addSeries(bars);

    QList<Tick> xTicks;
    for (int hour = 0; hour < 24; hour += 4)
        xTicks.append({double(hour), Rules::formatHourLabel(hour, m_arabic, false)});
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setTickCount(5);
    y->setLabelsVisible(false);
    QColor grid(Palette::kHintGrey);
    grid.setAlphaF(0.05);
    ArpChartPlots::attachAxes(chart, labelledAxis(xTicks, -0.5, 23.5), y, {false, true, grid.rgba(), false});
    ArpChartPlots::keepBarWidth(m_view, bars, 24, 12);

    // The amounts are captured by value, as the array ends with this call. The tip sits at the
    // bar's top even when the pointer is on the track.
    const auto onHover = [this, bars, amounts](bool on, int hour) {
        if (!on) return m_view->hideTip();
        const double amount = amounts[size_t(hour)];
        m_view->showTip(m_view->chart()->mapToPosition({double(hour), amount}, bars),
                        Rules::formatHourLabel(hour, m_arabic, true) + QLatin1Char('\n') + Rules::riyalWhole(amount));
    };
    connect(set, &QBarSet::hovered, m_view, onHover);
    connect(track, &QBarSet::hovered, m_view, onHover);
}
