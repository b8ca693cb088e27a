#pragma once

#include "features/analytics/data/arp_models.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

class QPieSeries;
class QPieSlice;
class QVBoxLayout;

// A ring of slices beside its legend; the slice under the pointer is
// pulled out with a larger title, and the choice survives new figures.
class ArpRingCard : public ArpCard {
    Q_OBJECT
public:
    ~ArpRingCard() override;

    // The slice under the pointer, −1 for none.
    int touchedIndex() const { return m_touchedIndex; }
    ArpChartView* chartView() const { return m_view; }
    QPieSeries* series() const { return m_series; }

protected:
    ArpRingCard(Look look, bool isArabic, QWidget* parent);

    struct Slice {
        double value = 0;
        QString title;
        QRgb colour = 0;
        int titleSize = 13;
        int touchedTitleSize = 16;
    };
    // Draws the ring and the legend anew; no slices leaves the card empty.
    // Given `steps`, the ring comes in empty and gets its slices on a step.
    void setSlices(const QList<Slice>& slices, QWidget* legend, ArpSteps* steps = nullptr);
    // Called after each redraw of the ring, for what sits on top of it.
    virtual void ringDrawn() {}

    bool m_arabic;

private:
    void setTouched(int index);
    void applyTouched();
    void dropRing();
    void addSlices();

    int m_touchedIndex = -1;
    QList<Slice> m_slices;
    QWidget* m_area = nullptr;
    ArpChartView* m_view = nullptr;
    QPieSeries* m_series = nullptr;
};

// "Sales by Category": a slice per category in the category palette.
class ArpCategoryPieChart final : public ArpRingCard {
    Q_OBJECT
public:
    ArpCategoryPieChart(ArpAmounts<QString> categorySales, bool isArabic, QWidget* parent = nullptr,
                        ArpSteps* steps = nullptr);
    void setCategorySales(ArpAmounts<QString> categorySales);

private:
    void rebuild(ArpSteps* steps = nullptr);
    ArpAmounts<QString> m_categorySales;
};

// "Refund Rate": net sales against refunds, each slice with its badge.
class ArpSalesVsRefundChart final : public ArpRingCard {
    Q_OBJECT
public:
    ArpSalesVsRefundChart(double grossRevenue, double refundAmount, bool isArabic, QWidget* parent = nullptr,
                          ArpSteps* steps = nullptr);
    void setFigures(double grossRevenue, double refundAmount);

protected:
    void ringDrawn() override;

private:
    void rebuild(ArpSteps* steps = nullptr);
    double m_grossRevenue;
    double m_refundAmount;
};
