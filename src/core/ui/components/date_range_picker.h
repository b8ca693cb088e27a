#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;

// Two calendar days, both included. `start` is never after `end`.
struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// Asks for a range of days on one calendar: the first tap picks the start,
// the second the end (a second tap before the start swaps the two), a
// third starts over. Only days between the first and last selectable date
// can be tapped. Follows the interface language and its reading direction.
class DateRangePicker final : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;                     // "Select a date range" / "اختر الفترة" when empty
        QDate firstDate;                   // the earliest selectable day; none: no bound
        QDate lastDate;                    // the latest selectable day; none: no bound
        std::optional<DateRange> initial;  // shown selected at first; clipped to the bounds
    };

    explicit DateRangePicker(Options options, QWidget* parent = nullptr);

    // The chosen range once both ends are picked.
    std::optional<DateRange> range() const;
    const Options& options() const { return m_options; }
    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString summaryText() const;

    // Opens the picker over `parent` without blocking and hands `done` the
    // range on OK, nothing on Cancel, Escape or closing the window.
    static void ask(QWidget* parent, Options options, std::function<void(std::optional<DateRange>)> done);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tap(const QDate& date);
    void refresh();

    Options m_options;
    QDate m_start;
    QDate m_end;
    QList<QDate> m_painted;  // days whose look was changed, to undo it
    QCalendarWidget* m_calendar;
    QLabel* m_summary;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

// Tests: while one lives, pickers are answered at once from `answers`, in
// order (none left dismisses, as Escape would), and each is recorded.
class DateRangeScript final {
public:
    DateRangeScript();
    ~DateRangeScript();
    DateRangeScript(const DateRangeScript&) = delete;
    DateRangeScript& operator=(const DateRangeScript&) = delete;

    void answerNext(std::optional<DateRange> answer) { m_answers.push_back(answer); }
    const QList<DateRangePicker::Options>& asked() const { return m_asked; }

    static DateRangeScript* current();
    std::optional<DateRange> take(const DateRangePicker::Options& options);

private:
    std::deque<std::optional<DateRange>> m_answers;
    QList<DateRangePicker::Options> m_asked;
    DateRangeScript* m_outer;
};
