#include "core/utils/clock.h"

#include <mutex>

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

QDateTime parseIsoTimestamp(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
    // Times written by older builds may carry microseconds; keep the milliseconds.
    if (!parsed.isValid() && text.size() > 23)
        parsed = QDateTime::fromString(text.left(23), Qt::ISODateWithMs);
    return parsed;
}
