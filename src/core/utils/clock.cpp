#include "core/utils/clock.h"

#include <mutex>
#include <optional>
#include <utility>

namespace {
std::mutex g_mutex;
std::function<QDateTime()> g_source;
QDateTime g_fixed;
bool g_useFixed = false;
}  // namespace

QDateTime Clock::now() {
    std::lock_guard lock(g_mutex);
    if (g_useFixed) return g_fixed;
    if (g_source) return g_source();
    return QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> source) {
    std::lock_guard lock(g_mutex);
    g_useFixed = false;
    g_source = std::move(source);
}

void Clock::setFixed(const QDateTime& at) {
    std::lock_guard lock(g_mutex);
    g_fixed = at;
    g_useFixed = true;
}

void Clock::advance(qint64 ms) {
    std::lock_guard lock(g_mutex);
    if (g_useFixed) g_fixed = g_fixed.addMSecs(ms);
}

void Clock::reset() {
    std::lock_guard lock(g_mutex);
    g_useFixed = false;
    g_source = nullptr;
}

QString isoTimestamp(const QDateTime& at) {
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// The digits at [from, from + count) of text, or -1 when one is not a digit.
int digitsAt(const QString& text, qsizetype from, int count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form this program writes ("yyyy-MM-ddTHH:mm:ss.zzz") read by hand:
// a day's report reads thousands of them, and the general ISO reader spends
// as long on the text as the local-time conversion does. Anything else gives
// nothing and goes the general way.
std::optional<std::pair<QDate, QTime>> storedForm(const QString& text) {
    if (text.size() != 23 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':' ||
        text.at(16) != u':' || text.at(19) != u'.')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    const int ms = digitsAt(text, 20, 3);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0) return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return std::pair{date, time};
}

QDateTime parseStoredForm(const QString& text) {
    const auto form = storedForm(text);
    return form ? QDateTime(form->first, form->second) : QDateTime();
}

// The local offset from UTC through the whole of `hour` on `date`; nothing
// when the clocks change within an hour of it, where a wall time may be
// missing or come twice and only the local way tells which instant it is.
std::optional<int> steadyOffset(QDate date, int hour) {
    constexpr qint64 kHourMs = 3600 * 1000;
    const QDateTime first(date, QTime(hour, 0));
    const QDateTime last(date, QTime(hour, 59, 59, 999));
    if (!first.isValid() || !last.isValid() || first.time() != QTime(hour, 0)) return std::nullopt;
    const int offset = first.offsetFromUtc();
    const qint64 before = first.toMSecsSinceEpoch() - kHourMs;
    const qint64 after = last.toMSecsSinceEpoch() + kHourMs;
    for (const qint64 at : {before, after})
        if (QDateTime::fromMSecsSinceEpoch(at).offsetFromUtc() != offset) return std::nullopt;
    if (last.offsetFromUtc() != offset) return std::nullopt;
    return offset;
}

}  // namespace

QDateTime parseIsoTimestamp(const QString& text) {
    if (QDateTime stored = parseStoredForm(text); stored.isValid()) return stored;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
    // Times written by older builds may carry microseconds; keep the milliseconds.
    if (!parsed.isValid() && text.size() > 23) parsed = QDateTime::fromString(text.left(23), Qt::ISODateWithMs);
    return parsed;
}

QDateTime parseIsoTimestampAtOffset(const QString& text) {
    const auto form = storedForm(text);
    if (!form) return parseIsoTimestamp(text);
    const auto& [date, time] = *form;
    struct Hour {
        QDate date;
        int hour = -1;
        std::optional<int> offset;
    };
    // Entries come in time order, so most share the hour of the one before.
    // The zone is the process's for its whole run, as the C library's is.
    thread_local Hour known;
    if (known.date != date || known.hour != time.hour()) known = {date, time.hour(), steadyOffset(date, time.hour())};
    if (!known.offset) return QDateTime(date, time);
    return QDateTime(date, time, Qt::OffsetFromUTC, *known.offset);
}
