#include "core/utils/clock.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// Runs the test in a zone whose clocks move, and puts the process's zone back after.
class InZone {
public:
    explicit InZone(const char* zone) {
        if (qEnvironmentVariableIsSet("TZ")) m_saved = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
    }
    ~InZone() {
        if (m_saved) qputenv("TZ", *m_saved);
        else qunsetenv("TZ");
        tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    std::optional<QByteArray> m_saved;
};

// A stored time at `minute` of `day`, its seconds and milliseconds varied with it.
QString storedTextAt(QDate day, int minute) {
    return QStringLiteral("%1T%2:%3:%4.%5")
        .arg(day.toString(Qt::ISODate))
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

// Stored times are read by hand in their usual form; across the days the
// clocks move they must be the very values the general ISO reader gives.
TEST(IsoTimestampTest, StoredTimesReadTheSameAsTheGeneralReaderAcrossTheDaysTheClocksMove) {
    const InZone berlin("Europe/Berlin");
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 6, 1)}) {
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            const QString text = storedTextAt(day, minute);
            const QDateTime general = QDateTime::fromString(text, Qt::ISODateWithMs);
            const QDateTime read = parseIsoTimestamp(text);
            ASSERT_EQ(read.isValid(), general.isValid()) << text.toStdString();
            EXPECT_EQ(read.timeSpec(), general.timeSpec()) << text.toStdString();
            EXPECT_EQ(read.toMSecsSinceEpoch(), general.toMSecsSinceEpoch()) << text.toStdString();
            EXPECT_EQ(read.time(), general.time()) << text.toStdString();
            EXPECT_EQ(read.offsetFromUtc(), general.offsetFromUtc()) << text.toStdString();
        }
    }
    // Either side of the spring step: summer time an hour later than winter time.
    EXPECT_EQ(parseIsoTimestamp(QStringLiteral("2026-03-29T01:59:00.000")).offsetFromUtc(), 3600);
    EXPECT_EQ(parseIsoTimestamp(QStringLiteral("2026-03-29T03:00:00.000")).offsetFromUtc(), 7200);
}

// Entries read at their offset are the same instants with the same wall
// times as read the local way, minute by minute through the days the clocks
// move; in the hour the clocks change they are read the local way itself.
TEST(IsoTimestampTest, TimesReadAtTheirOffsetAreTheLocalInstantsAcrossTheDaysTheClocksMove) {
    const InZone berlin("Europe/Berlin");
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 6, 1)}) {
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            const QString text = storedTextAt(day, minute);
            const QDateTime local = parseIsoTimestamp(text);
            const QDateTime read = parseIsoTimestampAtOffset(text);
            ASSERT_EQ(read.isValid(), local.isValid()) << text.toStdString();
            if (!local.isValid()) continue;
            // The hour that comes twice in autumn names two instants, and
            // even the local way may pick either: its wall time is what holds.
            const bool changing = (day == QDate(2026, 3, 29) || day == QDate(2026, 10, 25)) && minute / 60 == 2;
            if (changing) {
                EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << text.toStdString();
            } else {
                EXPECT_EQ(read, local) << text.toStdString();
                EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch()) << text.toStdString();
            }
            EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                      local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                << text.toStdString();
            EXPECT_EQ(isoTimestamp(read), isoTimestamp(local)) << text.toStdString();
        }
    }
    // Away from any change the offset is held; other forms go the general way.
    EXPECT_EQ(parseIsoTimestampAtOffset(QStringLiteral("2026-06-01T12:00:00.000")).timeSpec(), Qt::OffsetFromUTC);
    EXPECT_EQ(parseIsoTimestampAtOffset(QStringLiteral("2026-06-01T12:00:00")),
              QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    EXPECT_FALSE(parseIsoTimestampAtOffset(QStringLiteral("2026-02-30T10:20:30.000")).isValid());
}

TEST(IsoTimestampTest, OtherFormsAndDamagedTextGoTheGeneralWay) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2026-05-04T10:20:30", QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30))},
        {"2026-05-04T10:20:30.123456", QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 123))},
        {"2026-05-04T10:20:30.5", QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30, 500))},
        {"2026-02-30T10:20:30.000", QDateTime()},
        {"2026-05-04T25:20:30.000", QDateTime()},
        {"2026-05-04T1x:20:30.000", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases) {
        const QDateTime read = parseIsoTimestamp(QString::fromLatin1(c.text));
        EXPECT_EQ(read.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(read, c.expected) << c.text;
        }
    }
}
