/*
 * Shows a month calendar in a popup and hands the chosen day to a callback. Opening it builds the
 * dialog, connects the callback, places it beside the anchor and returns at once; the answer comes
 * when the dialog finishes. The dialog deletes itself on closing, so the returned pointer must not
 * be used after that.
 */
#include "features/invoice/ui/date_popup.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"

#include <QCalendarWidget>
#include <QScreen>
#include <QVBoxLayout>

DatePopup::DatePopup(QDate today, QWidget* parent) : QDialog(parent, Qt::Popup) {
    setObjectName(QStringLiteral("datePopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own: it does not take the page's direction by itself.
    if (parent) setLayoutDirection(parent->layoutDirection());
    m_calendar = new QCalendarWidget(this);
    // Month and day names in the page's language.
    m_calendar->setLocale(ClockText::pageLocale(LocalizedBuildContext::isAr()));
    m_calendar->setMinimumDate(kFirstDay);
    m_calendar->setMaximumDate(today);
    m_calendar->setSelectedDate(today);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setObjectName(QStringLiteral("invoiceDateCalendar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePopup::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePopup::pick);
}

void DatePopup::pick(QDate day) {
    if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate()) return;
    // Stored before accept(), which emits finished(): the handler connected there reads picked(),
    // and an empty one means closed without a day.
    m_picked = day;
    accept();
}

DatePopup* DatePopup::open(QWidget* anchor, QDate today, std::function<void(std::optional<QDate>)> done) {
    auto* popup = new DatePopup(today, anchor);
    connect(popup, &QDialog::finished, popup, [popup, done = std::move(done)](int) {
        if (done) done(popup->picked());
    });
    popup->adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919 a popup 300 wide asked for at 1800 moves to 1619. The inner
        // max keeps the upper bound from falling below the lower one, as std::clamp requires.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
        if (at.y() + popup->height() > room.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - popup->height() - 4);
    }
    popup->move(at);
    popup->show();
    popup->calendar()->setFocus();
    return popup;
}
