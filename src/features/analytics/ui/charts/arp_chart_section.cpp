#include "features/analytics/ui/charts/arp_chart_section.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/kit_text.h"
#include "features/analytics/ui/charts/arp_chart_plots.h"

#include <QCategoryAxis>
#include <QLabel>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

ArpChartSection::ArpChartSection(ArpAmounts<QString> dailySales, bool isArabic, QWidget* parent, ArpSteps* steps)
    : ArpCard({KitIcon::lineChart(), kDarkGreen, Bilingual::pick(isArabic, "المبيعات اليومية", "Daily Sales")}, parent),
      m_dailySales(std::move(dailySales)),
      m_arabic(isArabic) {
    setObjectName(QStringLiteral("dailySalesCard"));
    rebuild(steps);
}

QList<QPointF> ArpChartSection::generateSpots(const ArpAmounts<QString>& dailySales) {
    QList<QPointF> spots;
    for (qsizetype i = 0; i < dailySales.size(); ++i) spots.append({double(i), dailySales.entries()[i].second});
    return spots;
}

int ArpChartSection::chartHeight() const {
    switch (widthClass()) {
        case Rules::WidthClass::wide:
            return 300;
        case Rules::WidthClass::medium:
            return 250;
        case Rules::WidthClass::narrow:
            return 200;
    }
    return 300;
}

void ArpChartSection::setDailySales(ArpAmounts<QString> dailySales) {
    m_dailySales = std::move(dailySales);
    rebuild();
}

void ArpChartSection::widthClassChanged() {
    if (m_area) m_area->setFixedHeight(chartHeight());
}

void ArpChartSection::rebuild(ArpSteps* steps) {
    delete m_area;
    m_view = nullptr;
    if (m_dailySales.isEmpty()) {
        auto* note = KitText::label(Bilingual::pick(m_arabic, "لا توجد بيانات للعرض", "No data to display"), 14,
                                    QFont::Normal, Palette::kHintGrey);
        note->setObjectName(QStringLiteral("emptyNote"));
        note->setAlignment(Qt::AlignCenter);
        m_area = note;
    } else {
        m_view = new ArpChartView;
        m_view->setObjectName(QStringLiteral("dailySalesChart"));
        m_area = m_view;
        const QList<QPointF> spots = generateSpots(m_dailySales);
        QChart* chart = m_view->chart();
        // Stepped, the curve comes in empty and gets its points once the
        // labels have narrowed the plot: a year's curve is then laid out
        // once, at its final size, and not again for each axis it is
        // attached to.
        QLineSeries* curve =
            ArpChartPlots::addCurve(chart, steps ? QList<QPointF>() : spots, {kDarkGreen, 4, 0.25, 0.0});

        const auto [low, high] = std::minmax_element(spots.begin(), spots.end(),
                                                     [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        double min = low->y();
        double max = high->y();
        if (max <= min) {
            // A flat line (one day, or equal days) sits in the middle of a
            // scale from 0.
            min = std::min(0.0, min);
            max = max > 0 ? max * 2 : min + 100;
        }
        const double step = niceStep(max - min, 4);
        QList<Tick> yTicks;
        // The lowest and highest values of the scale carry no label.
        for (double v = std::floor(min / step + 1) * step; v < max - step * 1e-6; v += step)
            yTicks.append({v, QString::number(static_cast<qlonglong>(std::trunc(v)))});
        QList<Tick> xTicks;
        for (qsizetype i = 0; i < m_dailySales.size(); ++i)
            xTicks.append({double(i), Rules::dailyDayLabel(m_dailySales.entries()[i].first)});
        // A little room around the points keeps the end markers and the
        // last day's label whole.
        const double yPad = (max - min) * 0.06;
        const double xPad = spots.size() > 1 ? 0.3 : 0;
        auto* yAxis = labelledAxis(yTicks, min - yPad, max + yPad);
        auto* xAxis =
            labelledAxis({}, ArpChartPlots::firstX(spots.size()) - xPad, ArpChartPlots::lastX(spots.size()) + xPad);
        ArpChartPlots::attachAxes(chart, xAxis, yAxis, {false, true, Palette::alphaOf(Palette::kHintGrey, 0x1A), true});
        yAxis->setLabelsFont(KitText::font(10, QFont::DemiBold));
        // A year of days leaves each day a few pixels: the labels then stand
        // as far apart as they need to be read.
        const double besideAxis = labelRoom(yTicks, yAxis->labelsFont());
        const QPointer<ArpChartView> view(m_view);
        const auto dots = [view, curve = QPointer<QLineSeries>(curve), spots] {
            if (!view || !curve) return;
            // A year has a dot a day: one item draws them all.
            ArpChartPlots::addDots(view->chart(), curve, spots, 10, QColor(kEmerald), QColor(Palette::kWhite), 3);
            view->setPointTips(spots, curve, 10, [](const QPointF& p) { return Rules::riyalWhole(p.y()); });
        };
        if (steps) {
            // The labels, the curve and the curve's first drawing each take a
            // year's card a turn of their own; a see-through chart is laid
            // out but neither drawn nor marked for drawing. Each step lays the
            // chart out in its own turn, not in the next one's.
            chart->setOpacity(0);
            steps->append([view, xAxis = QPointer<QCategoryAxis>(xAxis), xTicks, besideAxis] {
                if (!view || !xAxis) return;
                view->setBottomTicks(xAxis, xTicks, besideAxis);
                view->chart()->layout()->activate();
            });
            steps->append([view, curve = QPointer<QLineSeries>(curve), spots, dots] {
                if (!view || !curve) return;
                ArpChartPlots::setCurvePoints(curve, spots);
                dots();
                view->chart()->layout()->activate();
            });
            steps->append([view] {
                if (view) view->chart()->setOpacity(1);
            });
        } else {
            m_view->setBottomTicks(xAxis, xTicks, besideAxis);
            dots();
        }
    }
    m_area->setFixedHeight(chartHeight());
    body()->addWidget(m_area);
}
