/*
 * Fills the ten figures of a period by calling the class's own virtual operations one after
 * another, each with the same bounds and returning its own Result, so a failure in one leaves the
 * other nine as they are.
 */
#include "features/analytics/data/arp_repository.h"

ArpPeriodFigures ArpRepository::getPeriodFigures(const QDateTime& start, const QDateTime& end, int topLimit,
                                                 int slowLimit) {
    ArpPeriodFigures figures;
    figures.summary = getSummary(start, end);
    figures.topProducts = getTopProducts(start, end, topLimit);
    figures.dailySales = getDailySales(start, end);
    figures.hourlySales = getHourlySales(start, end);
    figures.categorySales = getSalesByCategory(start, end);
    figures.monthlySales = getMonthlySales(start, end);
    figures.yearlySales = getYearlySales(start, end);
    figures.paymentMethodSales = getPaymentMethodSales(start, end);
    figures.slowMovingProducts = getSlowMovingProducts(start, end, slowLimit);
    figures.cashierPerformance = getCashierPerformance(start, end);
    return figures;
}
