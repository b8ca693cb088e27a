#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/analytics/data/arp_models.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class ArpGrid;
class QLabel;

// The eight key figures of the period, each with its change against the
// window of equal length before it.
class ExecutiveKpiCardsWidget final : public QWidget {
    Q_OBJECT
public:
    // Given `steps`, the widget is made with its grid empty and leaves its
    // cards to be made, a few a step, in them.
    ExecutiveKpiCardsWidget(const ArpSummaryModel& summary, bool isArabic, QWidget* parent = nullptr,
                            QList<std::function<void()>>* steps = nullptr);

    // 4 columns from a 1100 px window, 2 from 700, else 1; and the cards' width-to-height ratio.
    static int columnsFor(int windowWidth);
    static double ratioFor(int windowWidth);

    ArpGrid* grid() const { return m_grid; }

private:
    struct Card {
        KitIcon icon;
        QColor accent;
        QColor lineFrom;
        QColor lineTo;
        QString label;
        QString value;
        double growth = 0;
        QString subtitle;
        bool isNegativeGood = false;
    };
    QWidget* _buildKpiCard(const Card& card);

    ArpGrid* m_grid;
};
