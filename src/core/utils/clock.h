#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The one source of "now" for the whole program, so tests can move time.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static qint64 nowMs() { return now().toMSecsSinceEpoch(); }

    // Tests only: replace the time source; an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> source);
    // Tests only: a fixed time that can be moved by hand.
    static void setFixed(const QDateTime& at);
    static void advance(qint64 ms);
    static void reset();
};

// Stored times: ISO-8601 local time with milliseconds, no zone, so text order is time order.
QString isoTimestamp(const QDateTime& at);
inline QString isoNow() { return isoTimestamp(Clock::now()); }
QDateTime parseIsoTimestamp(const QString& text);
// The same instant and wall time as parseIsoTimestamp, held at its fixed
// offset from UTC instead of as local time when no clock change lies within
// an hour of it. Qt turns every local time into an instant under one lock
// for the whole process: readers taking thousands of entries apart on
// several threads queued on it. The offset is found the local way once per
// hour of a day on each thread.
QDateTime parseIsoTimestampAtOffset(const QString& text);
