#pragma once

#include "features/analytics/data/arp_models.h"
#include "shared/business_day/daily_report.h"

#include <QImage>
#include <QList>
#include <QWidget>

// The dark card that words the loaded figures as a few fixed-rule sentences.
class AiBusinessInsightsWidget final : public QWidget {
    Q_OBJECT
public:
    AiBusinessInsightsWidget(const ArpSummaryModel& summary, const QList<ProductPerformanceModel>& topProducts,
                             const QList<ProductPerformanceModel>& slowMovingProducts,
                             const ArpAmounts<int>& hourlySales,
                             const QList<CashierPerformanceModel>& cashierPerformance, bool isArabic,
                             QWidget* parent = nullptr);

    // The sentences as shown, in order.
    QStringList sentences() const;

    // The card's shadow and gradient, drawn under its texts.
    void paintGround(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_ground;
};
