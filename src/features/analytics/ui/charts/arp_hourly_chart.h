#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

// "Hourly Sales Activity": one bar per hour of the day over a faint track.
// The page shows it only when some hour has sales.
class ArpHourlyChart final : public ArpCard {
    Q_OBJECT
public:
    ArpHourlyChart(ArpAmounts<int> hourlySales, bool isArabic, QWidget* parent = nullptr);

    void setHourlySales(ArpAmounts<int> hourlySales);
    ArpChartView* chartView() const { return m_view; }

private:
    void rebuild();

    ArpAmounts<int> m_hourlySales;
    bool m_arabic;
    ArpChartView* m_view = nullptr;
};
