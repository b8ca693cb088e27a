#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QCalendarWidget;

// A small date picker over the page: a month calendar from the first
// selectable day to today, opened on today. A click or Enter on a day picks
// it; Escape or a click elsewhere closes it without a date. It does not
// block: the answer goes to `done`.
class DatePopup final : public QDialog {
    Q_OBJECT
public:
    static inline const QDate kFirstDay{2020, 1, 1};

    DatePopup(QDate today, QWidget* parent = nullptr);

    // Opens one next to `anchor`; `done` gets the day, or nothing when closed without one.
    static DatePopup* open(QWidget* anchor, QDate today, std::function<void(std::optional<QDate>)> done);

    QCalendarWidget* calendar() const { return m_calendar; }
    std::optional<QDate> picked() const { return m_picked; }

private:
    void pick(QDate day);

    QCalendarWidget* m_calendar;
    std::optional<QDate> m_picked;
};
