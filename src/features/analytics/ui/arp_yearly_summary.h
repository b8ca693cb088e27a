#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/arp_widgets.h"

// Each calendar year of the period with its sales and its share of the whole.
class ArpYearlySummary final : public ArpPanel {
    Q_OBJECT
public:
    ArpYearlySummary(const ArpAmounts<QString>& yearlySales, bool isArabic, QWidget* parent = nullptr);

private:
    QWidget* _buildYearRow(const QString& year, double amount, double total);
};
