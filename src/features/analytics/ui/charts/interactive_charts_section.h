#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/state/arp_state.h"
#include "features/analytics/ui/arp_widgets.h"

#include <QPointer>
#include <QWidget>

class ArpChartView;
class QBoxLayout;
class QLineSeries;
class QStackedBarSeries;
class QVBoxLayout;

// The analytics page's section of four charts: the sales trend, sales by
// hour with the peak hour, the payment methods ring and the top categories.
// Draws what it is given and keeps nothing of its own.
class InteractiveChartsSection final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        ArpAmounts<QString> dailySales;
        ArpAmounts<int> hourlySales;
        ArpAmounts<QString> categorySales;
        ArpAmounts<QString> paymentMethodSales;

        static Data from(const ArpLoaded& loaded) {
            return {loaded.dailySales, loaded.hourlySales, loaded.categorySales, loaded.paymentMethodSales};
        }
    };

    // With `steps`, only the heading is made here and the four cards are
    // left there, one step each.
    InteractiveChartsSection(Data data, bool isArabic, QWidget* parent = nullptr, ArpSteps* steps = nullptr);

    void setData(Data data);
    const Data& data() const { return m_data; }
    // Payment methods and categories side by side (wide windows) or stacked.
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Starts the cards anew and gives the steps that make them.
    ArpSteps startCards();
    void followWindowWidth();
    QWidget* buildSalesTrendCard();
    // The trend's axes and an empty curve, then the curve's points, each
    // laid out with the chart held back from drawing; the next step lets it
    // draw.
    void plotSalesTrend();
    void pointSalesTrend();
    QWidget* buildPeakHoursCard();
    // The hours' axes, laid out as the trend's are.
    void labelPeakHours();
    QWidget* buildPaymentMethodCard();
    QWidget* buildTopCategoriesCard();

    Data m_data;
    bool m_arabic;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QBoxLayout* m_pair = nullptr;
    QWidget* m_content = nullptr;
    bool m_sideBySide = true;
    QPointer<ArpChartView> m_trendView;
    QPointer<QLineSeries> m_trendCurve;
    QPointer<ArpChartView> m_peakView;
    QPointer<QStackedBarSeries> m_peakBars;
};
