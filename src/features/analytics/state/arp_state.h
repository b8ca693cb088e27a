#pragma once

#include "features/analytics/data/arp_models.h"
#include "shared/business_day/daily_report.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <variant>

// Why a load of the analytics failed, as the page tells it.
enum class ArpMsg { loadDayDataFailed, noDataForDay, loadProductsFailed, loadDataFailed, loadDailySalesFailed };

// The page's words for a failure: English under the English labels, Arabic otherwise.
QString arpMsgText(ArpMsg msg, bool english);
// "ArpMsg.loadDataFailed" and so on.
QString arpMsgName(ArpMsg msg);

struct ArpInitial {
    bool operator==(const ArpInitial&) const = default;
};

struct ArpLoading {
    bool operator==(const ArpLoading&) const = default;
};

// Everything the analytics views draw, from one load.
struct ArpLoaded {
    ArpSummaryModel summary;
    QList<ProductPerformanceModel> topProducts;
    ArpAmounts<QString> dailySales;
    ArpAmounts<int> hourlySales;
    ArpAmounts<QString> categorySales;
    ArpAmounts<QString> dailyTrend;
    // Empty for one business day.
    ArpAmounts<QString> monthlySales;
    ArpAmounts<QString> yearlySales;
    ArpAmounts<QString> paymentMethodSales;
    QList<ProductPerformanceModel> slowMovingProducts;
    QList<ArpInventoryRow> inventoryReport;
    QList<CashierPerformanceModel> cashierPerformance;

    bool operator==(const ArpLoaded&) const = default;
};

struct ArpError {
    ArpMsg msg = ArpMsg::loadDataFailed;

    bool operator==(const ArpError&) const = default;
};

using ArpState = std::variant<ArpInitial, ArpLoading, ArpLoaded, ArpError>;
Q_DECLARE_METATYPE(ArpState)
