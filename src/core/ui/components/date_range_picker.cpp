/*
 * Lets the user pick two days on a calendar and returns them as an ordered range. Clicks and the
 * Enter and Space keys both end in tap(), which moves the start and end; refresh() then redraws
 * the marked days, the summary and the state of the OK button from those two dates. An invalid
 * date means that end is not picked yet. ask() is the way in for callers: it answers from a live
 * DateRangeScript if there is one, and otherwise opens the dialog.
 */
#include "core/ui/components/date_range_picker.h"

#include "core/locale/clock_text.h"
#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/settings_ui.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// The innermost live script, or null when pickers should really open. It is not owned: scripts put
// themselves here and take themselves out.
DateRangeScript* g_script = nullptr;

// An invalid bound counts as no bound. With bounds 5 and 20, day 2 becomes 5, day 25 becomes 20
// and day 12 stays.
QDate clamp(const QDate& date, const QDate& first, const QDate& last) {
    if (first.isValid() && date < first) return first;
    if (last.isValid() && date > last) return last;
    return date;
}

QString dayText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

DateRangePicker::DateRangePicker(Options options, QWidget* parent) : QDialog(parent), m_options(std::move(options)) {
    using namespace SettingsUi;
    setObjectName(QStringLiteral("dateRangePicker"));
    prepareDialog(this);
    const bool arabic = LocalizedBuildContext::isAr();
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);

    const QString title =
        m_options.title.isEmpty() ? Bilingual::pick("اختر الفترة", "Select a date range") : m_options.title;
    layout->addWidget(label(title, 18, 700, kText, this));
    m_summary = label(QString(), 13, 500, QColor::fromRgb(Palette::kMuted), this);
    m_summary->setObjectName(QStringLiteral("dateRangeSummary"));
    layout->addWidget(m_summary);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
    m_calendar->setLocale(ClockText::pageLocale(arabic));
    // Set explicitly from the dialog, so the grid runs in the same direction as the rest of the
    // picker.
    m_calendar->setLayoutDirection(layoutDirection());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setMinimumSize(320, 260);
    if (m_options.firstDate.isValid()) m_calendar->setMinimumDate(m_options.firstDate);
    if (m_options.lastDate.isValid()) m_calendar->setMaximumDate(m_options.lastDate);
    layout->addWidget(m_calendar, 1);

    // A half-filled initial range is ignored. Otherwise the ends are put in order first and
    // clipped after, so a range wholly outside the bounds shrinks to one day: 28 to 25 with a last
    // day of 20 gives 20 to 20.
    if (m_options.initial && m_options.initial->start.isValid() && m_options.initial->end.isValid()) {
        m_start =
            clamp(std::min(m_options.initial->start, m_options.initial->end), m_options.firstDate, m_options.lastDate);
        m_end =
            clamp(std::max(m_options.initial->start, m_options.initial->end), m_options.firstDate, m_options.lastDate);
        // Done before the signals are connected: turning the page here must not reach refresh(),
        // which uses m_confirm, and that button does not exist yet.
        m_calendar->setSelectedDate(m_start);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = textButton(Bilingual::pick("إلغاء", "Cancel"), QColor::fromRgb(Palette::kMuted), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = filledButton(Bilingual::pick("موافق", "OK"), kDarkGreen, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangePicker::tap);
    // Only the days around the shown month carry a format, so a new page needs its own painting.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { refresh(); });
    // The keyboard taps the highlighted day with Enter or Space; the
    // calendar's own Enter would also count a double click as a third tap.
    if (auto* view = m_calendar->findChild<QAbstractItemView*>()) view->installEventFilter(this);
    // Writes the first summary and disables OK unless the initial range filled both ends.
    refresh();
    m_calendar->setFocus();
}

std::optional<DateRange> DateRangePicker::range() const {
    if (!m_start.isValid() || !m_end.isValid()) return std::nullopt;
    return DateRange{m_start, m_end};
}

QString DateRangePicker::summaryText() const { return m_summary->text(); }

// Two states: with a start and no end the tap closes the range, otherwise it opens a new one. Taps
// on 12 and 8 give 8 to 12, and a tap on 15 then leaves 15 as a start alone. Tapping the same day
// twice gives a range of one day.
void DateRangePicker::tap(const QDate& date) {
    if (!date.isValid()) return;
    if (m_start.isValid() && !m_end.isValid()) {
        m_end = date;
        // Keeps the start at or before the end, which the painting loop and DateRange both count
        // on.
        if (m_end < m_start) std::swap(m_start, m_end);
    } else {
        m_start = date;
        m_end = QDate();
    }
    refresh();
}

void DateRangePicker::refresh() {
    // The old marks go first, since the calendar keeps a format per date and days that left the
    // range would stay coloured.
    for (const QDate& day : m_painted) m_calendar->setDateTextFormat(day, QTextCharFormat());
    m_painted.clear();
    if (m_start.isValid()) {
        // With only a start picked, the range to paint is that single day, drawn as an edge.
        const QDate last = m_end.isValid() ? m_end : m_start;
        QTextCharFormat inside;
        inside.setBackground(QColor::fromRgb(Palette::kChipSelected));
        inside.setForeground(QColor::fromRgb(Palette::kBrand));
        QTextCharFormat edge;
        edge.setBackground(QColor::fromRgb(Palette::kBrand));
        edge.setForeground(QColor(Palette::kWhite));
        edge.setFontWeight(QFont::Bold);
        // A range may span years: only the shown page's days are painted,
        // and turning the page paints again.
        const QDate page(m_calendar->yearShown(), m_calendar->monthShown(), 1);
        // The margins cover the days of neighbouring months that the grid also shows. For April
        // the window runs from 25 March to 15 May; a range that misses it makes from later than
        // to, and the loop does not run.
        const QDate from = std::max(m_start, page.addDays(-7));
        const QDate to = std::min(last, page.addMonths(1).addDays(14));
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            // Compares with the real ends, not the clipped ones, so a range that continues past
            // the page has no false edge at the window's border.
            m_calendar->setDateTextFormat(day, day == m_start || day == last ? edge : inside);
            m_painted.append(day);
        }
    }
    if (!m_start.isValid()) m_summary->setText(Bilingual::pick("اختر يوم البداية", "Pick the first day"));
    else if (!m_end.isValid())
        m_summary->setText(dayText(m_start) + QStringLiteral("  ←  ") +
                           Bilingual::pick("اختر يوم النهاية", "pick the last day"));
    else m_summary->setText(dayText(m_start) + QStringLiteral("  –  ") + dayText(m_end));
    // OK can be pressed only while range() has a value.
    m_confirm->setEnabled(range().has_value());
}

bool DateRangePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            tap(m_calendar->selectedDate());
            // Consuming the key keeps the calendar from acting on it as well, which would count
            // one press twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DateRangePicker::paintEvent(QPaintEvent*) { SettingsUi::paintPanel(this, 16); }

// With a script, done runs before this call returns; callers must have their state ready by then.
void DateRangePicker::ask(QWidget* parent, Options options, std::function<void(std::optional<DateRange>)> done) {
    if (DateRangeScript* script = DateRangeScript::current()) {
        const auto answer = script->take(options);
        if (done) done(answer);
        return;
    }
    auto* dialog = new DateRangePicker(std::move(options), parent ? parent->window() : nullptr);
    Prompt::input<std::optional<DateRange>>(
        dialog, [dialog] { return dialog->range(); },
        [done = std::move(done)](std::optional<std::optional<DateRange>> answer) {
            // The outer optional is empty when the dialog was dismissed, the inner one when no
            // range was complete. Both reach the caller as nothing.
            if (done) done(answer ? *answer : std::nullopt);
        });
}

// Scripts nest: each remembers the one it covers and its destructor puts that one back. They must
// therefore be destroyed in reverse order of creation, as scoped locals are.
DateRangeScript::DateRangeScript() : m_outer(g_script) { g_script = this; }

DateRangeScript::~DateRangeScript() { g_script = m_outer; }

DateRangeScript* DateRangeScript::current() { return g_script; }

std::optional<DateRange> DateRangeScript::take(const DateRangePicker::Options& options) {
    // Recorded before the answers are looked at, so a request that finds none left is still
    // listed.
    m_asked.append(options);
    if (m_answers.empty()) return std::nullopt;
    const auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
