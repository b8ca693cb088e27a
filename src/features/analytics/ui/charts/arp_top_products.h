#pragma once

#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"
#include "shared/business_day/daily_report.h"

#include <QList>

// "Top Selling Products": the period's best sellers ranked, each with its
// revenue, a bar against the first product's revenue and the units sold.
class ArpTopProducts final : public ArpCard {
    Q_OBJECT
public:
    // Given `steps`, the card is made with its list empty and leaves the
    // products to be added, a few a step, in them.
    ArpTopProducts(QList<ProductPerformanceModel> topProducts, bool isArabic, QWidget* parent = nullptr,
                   ArpSteps* steps = nullptr);

    void setTopProducts(QList<ProductPerformanceModel> topProducts);
    const QList<ProductPerformanceModel>& topProducts() const { return m_products; }

private:
    void rebuild(ArpSteps* steps = nullptr);
    void addProducts(qsizetype from, qsizetype to);

    QList<ProductPerformanceModel> m_products;
    bool m_arabic;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_items = nullptr;
};
