#include "features/analytics/ui/arp_takedown.h"

#include "features/analytics/ui/charts/arp_chart_section.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QElapsedTimer>
#include <QWidget>

namespace {

// Pieces deleted in one turn until this much time has gone.
constexpr qint64 kTurnBudgetNs = 4'000'000;

template <class T>
std::function<void()> deleting(T* object) {
    return [object = QPointer<T>(object)] { delete object.data(); };
}

}  // namespace

void ArpTakedown::start(QWidget* part) {
    if (part) new ArpTakedown(part);
}

ArpTakedown::ArpTakedown(QWidget* part) : QObject(part), m_part(part) {
    // The daily charts hold the most: a year's has a dot and a label per
    // day. Their series and scales go one at a time first; nothing in those
    // cards reads them again.
    for (ArpChartSection* card : part->findChildren<ArpChartSection*>()) {
        ArpChartView* view = card->chartView();
        if (!view) continue;
        const QPointer<QChart> chart = view->chart();
        for (QAbstractSeries* series : chart->series())
            m_pieces.append([chart, series = QPointer<QAbstractSeries>(series)] {
                if (!chart || !series) return;
                chart->removeSeries(series);
                delete series.data();
            });
        for (QAbstractAxis* axis : chart->axes())
            m_pieces.append([chart, axis = QPointer<QAbstractAxis>(axis)] {
                if (!chart || !axis) return;
                chart->removeAxis(axis);
                delete axis.data();
            });
    }
    // Then whole sections (two levels down in a loaded page), then what
    // holds them. Pieces of a section are left to the section, which may
    // hold them to the end.
    const QList<QWidget*> top = part->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : top)
        for (QWidget* section : child->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            m_pieces.append(deleting(section));
    for (QWidget* child : top) m_pieces.append(deleting(child));
    // A timer rather than posted calls, so input and painting come in between.
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &ArpTakedown::deleteSome);
    m_next.start();
}

void ArpTakedown::deleteSome() {
    QElapsedTimer clock;
    clock.start();
    while (!m_pieces.isEmpty() && clock.nsecsElapsed() < kTurnBudgetNs) m_pieces.takeFirst()();
    if (!m_pieces.isEmpty()) return;
    m_next.stop();
    // What is left is small; this object goes with it.
    if (m_part) m_part->deleteLater();
}
