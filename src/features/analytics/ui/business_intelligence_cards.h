#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/arp_widgets.h"
#include "shared/business_day/daily_report.h"

#include <QList>
#include <QWidget>

class QBoxLayout;

// The best sellers, the slow movers, the lowest stock and the cashiers of
// the period, as four cards under one heading.
class BusinessIntelligenceCards final : public QWidget {
    Q_OBJECT
public:
    BusinessIntelligenceCards(const QList<ProductPerformanceModel>& topProducts,
                              const QList<ProductPerformanceModel>& slowMovingProducts,
                              const QList<ArpInventoryRow>& inventoryReport,
                              const QList<CashierPerformanceModel>& cashierPerformance, bool isArabic,
                              QWidget* parent = nullptr, ArpSteps* steps = nullptr);
    ~BusinessIntelligenceCards() override;

    // The slow-moving and inventory cards stand side by side from a 1024 px window.
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* _buildTop10ProductsCard();
    QWidget* _buildSlowMovingItemsCard();
    QWidget* _buildInventoryConsumptionCard();
    QWidget* _buildEmployeePerformanceCard();
    void arrange();

    QList<ProductPerformanceModel> m_topProducts;
    QList<ProductPerformanceModel> m_slowMovingProducts;
    QList<ArpInventoryRow> m_inventoryReport;
    QList<CashierPerformanceModel> m_cashierPerformance;
    bool m_isArabic;
    QBoxLayout* m_pair = nullptr;
};
