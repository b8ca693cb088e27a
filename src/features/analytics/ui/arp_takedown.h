#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Deletes a part of the analytics page that has left the screen over the
// next turns, a few milliseconds' worth of pieces at a time: a year's page
// holds thousands of chart items, and deleting it in one go held the window
// for a quarter of a second. Its daily chart goes first, a series or a
// scale at a time, then its sections, then what is left.
class ArpTakedown final : public QObject {
    Q_OBJECT
public:
    // Takes `part`, which must already be hidden and out of any layout. The
    // part still goes at once with its parent if that goes first.
    static void start(QWidget* part);

private:
    explicit ArpTakedown(QWidget* part);
    void deleteSome();

    QPointer<QWidget> m_part;
    QList<std::function<void()>> m_pieces;
    QTimer m_next;
};
