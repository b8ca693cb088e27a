#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

#include <QList>
#include <QPointF>

// The "Daily Sales" card: one curved line through each day's total, the
// day of the month along the bottom and the amount in a tooltip.
class ArpChartSection final : public ArpCard {
    Q_OBJECT
public:
    // With `steps`, the card comes in with its chart see-through, and the
    // labels along the bottom, the curve and the curve's first drawing each
    // come in a step of their own: a year's labels and curve each cost as
    // much as the rest of the card.
    ArpChartSection(ArpAmounts<QString> dailySales, bool isArabic, QWidget* parent = nullptr,
                    ArpSteps* steps = nullptr);

    void setDailySales(ArpAmounts<QString> dailySales);
    const ArpAmounts<QString>& dailySales() const { return m_dailySales; }

    // One point per day in map order, equally spaced whatever the dates.
    static QList<QPointF> generateSpots(const ArpAmounts<QString>& dailySales);
    // Null while there is nothing to draw.
    ArpChartView* chartView() const { return m_view; }
    int chartHeight() const;

protected:
    void widthClassChanged() override;

private:
    void rebuild(ArpSteps* steps = nullptr);

    ArpAmounts<QString> m_dailySales;
    bool m_arabic;
    QWidget* m_area = nullptr;
    ArpChartView* m_view = nullptr;
};
