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

}  // namespace

// Stored times are read by hand in their usual form; across the days the
// clocks move they must be the very values the general ISO reader gives.
TEST(IsoTimestampTest, StoredTimesReadTheSameAsTheGeneralReaderAcrossTheDaysTheClocksMove) {
    const InZone berlin("Europe/Berlin");
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 6, 1)}) {
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            const QString text = QStringLiteral("%1T%2:%3:%4.%5")
                                     .arg(day.toString(Qt::ISODate))
                                     .arg(minute / 60, 2, 10, QLatin1Char('0'))
                                     .arg(minute % 60, 2, 10, QLatin1Char('0'))
                                     .arg(minute % 60, 2, 10, QLatin1Char('0'))
                                     .arg(minute % 1000, 3, 10, QLatin1Char('0'));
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
