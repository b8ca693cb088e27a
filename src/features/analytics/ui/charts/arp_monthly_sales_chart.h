#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

class QBarSet;
class QLabel;

// "Monthly Sales": a bar per month of the period under a strip of the
// total, the average per month and the number of months. The page shows it
// only when the period holds a month.
class ArpMonthlySalesChart final : public ArpCard {
    Q_OBJECT
public:
    ArpMonthlySalesChart(ArpAmounts<QString> monthlySales, bool isArabic, QWidget* parent = nullptr);

    // New figures redraw the bars and keep the touched bar.
    void setMonthlySales(ArpAmounts<QString> monthlySales);
    const ArpAmounts<QString>& monthlySales() const { return m_monthlySales; }

    int touchedIndex() const { return m_touchedIndex; }
    ArpChartView* chartView() const { return m_view; }
    double maxY() const;
    int chartHeight() const;
    // The month labels under the bars, in bar order.
    QStringList barLabels() const;

protected:
    void widthClassChanged() override;

private:
    void rebuild();
    void setTouched(int index);
    void applyTouched();

    ArpAmounts<QString> m_monthlySales;
    bool m_arabic;
    int m_touchedIndex = -1;
    QWidget* m_strip = nullptr;
    ArpChartView* m_view = nullptr;
    QBarSet* m_bars = nullptr;
    QBarSet* m_touchedBar = nullptr;
    QBarSet* m_track = nullptr;
};
