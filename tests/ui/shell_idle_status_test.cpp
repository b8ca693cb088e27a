/*
 * Checks the timing of an idle lock and the texts of a status bar against a fixed Clock, so that
 * minutes of idleness pass in milliseconds. The idle tests call makeDetector(), which shows a
 * window whose detector polls on a real timer, then advance the Clock and let the event loop run.
 * Two times are thus at work: the fake one decides how long the page was idle, the real one only
 * when that is looked at. The language is shared by the whole process, so init() puts it back to
 * English before each test.
 */
#include "core/locale/localization.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"
#include "features/dashboard/ui/idle_detector.h"
#include "features/dashboard/ui/pos_status_bar.h"
#include "support/shell_test_access.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Also the detector's expected first activity time, so init() has to set the clock to this same
// value.
const QDateTime kStart(QDate(2026, 5, 4), QTime(9, 3, 0));
}  // namespace

class ShellIdleStatusTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void activityKeepsTheLockAway_data();
    void activityKeepsTheLockAway();
    void firesOnceAfterWholeMinutes();
    void zeroOrNegativeNeverLocks_data();
    void zeroOrNegativeNeverLocks();
    void newLimitRestartsTheCheckButKeepsTheLastActivity();
    void hiddenDetectorDoesNotLock();

    void hhmmHasTwoDigitsEach_data();
    void hhmmHasTwoDigitsEach();
    void lastUpdateFollowsChangeNoticesAndRefresh();
    void indicatorsAreFixedInBothLanguages();

private:
    // A detector around a page with a text field, shown, checking every 10 ms.
    void makeDetector(int minutes);

    // Holds the whole widget tree; m_detector and m_field point into it and are valid only while
    // it lives.
    std::unique_ptr<QWidget> m_window;
    IdleDetector* m_detector = nullptr;
    QLineEdit* m_field = nullptr;
    // Raised by the detector's callback and set to zero in init(), so it counts the locks of one
    // test.
    int m_fired = 0;
};

void ShellIdleStatusTest::init() {
    Clock::setFixed(kStart);
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    m_fired = 0;
}

void ShellIdleStatusTest::cleanup() {
    // The detector and its timer go with the window, so no check is left running to raise m_fired
    // in the next test.
    m_window.reset();
    m_detector = nullptr;
    Clock::reset();
}

void ShellIdleStatusTest::makeDetector(int minutes) {
    m_window = std::make_unique<QWidget>();
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    m_field = new QLineEdit(page);
    column->addWidget(m_field);
    column->addStretch(1);
    m_detector = new IdleDetector(
        minutes, [this] { ++m_fired; }, page, m_window.get());
    // The tests' waits of 50 ms leave room for several checks at this rate.
    m_detector->setCheckIntervalMs(10);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detector);
    m_window->resize(600, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// "counts" tells whether the activity starts the idle time over; only a move with no button held
// is expected not to.
void ShellIdleStatusTest::activityKeepsTheLockAway_data() {
    QTest::addColumn<QString>("activity");
    QTest::addColumn<bool>("counts");
    QTest::addRow("typing in a field") << "key" << true;
    QTest::addRow("a press") << "press" << true;
    QTest::addRow("a press in a dialog opened from the page") << "dialog" << true;
    QTest::addRow("a drag") << "drag" << true;
    QTest::addRow("a wheel turn") << "wheel" << true;
    QTest::addRow("moving the mouse") << "move" << false;
}

void ShellIdleStatusTest::activityKeepsTheLockAway() {
    QFETCH(QString, activity);
    QFETCH(bool, counts);
    makeDetector(1);
    // Ten seconds short of the one minute limit, so the lock has not fired when the activity
    // comes.
    Clock::advance(50'000);
    QWidget* target = m_field;
    std::unique_ptr<QDialog> dialog;
    if (activity == QLatin1String("dialog")) {
        // Its own window, so the press never passes through the page.
        dialog = std::make_unique<QDialog>(m_field);
        dialog->resize(200, 120);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        target = dialog.get();
    }
    const QPoint at = target->rect().center();
    if (activity == QLatin1String("key")) {
        QTest::keyClick(m_field, Qt::Key_A);
        QCOMPARE(m_field->text(), QStringLiteral("a"));  // the key still reaches the field
    } else if (activity == QLatin1String("press") || activity == QLatin1String("dialog")) {
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    } else if (activity == QLatin1String("drag") || activity == QLatin1String("move")) {
        // A drag and a move differ only in the buttons held. The event is built by hand to fix
        // that state exactly; its own button is NoButton in both cases, as for any Qt move event.
        const Qt::MouseButtons buttons = activity == QLatin1String("drag") ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent move(QEvent::MouseMove, QPointF(at) + QPointF(5, 0), target->mapToGlobal(QPointF(at)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    } else {
        QWheelEvent wheel(QPointF(at), target->mapToGlobal(QPointF(at)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    // 70 s after the start, 20 s after the activity.
    Clock::advance(20'000);
    // A fixed wait, not a QTRY: in the rows that count, the result is that nothing happens, which
    // can't be polled for.
    QTest::qWait(50);
    QCOMPARE(m_fired, counts ? 0 : 1);
}

void ShellIdleStatusTest::firesOnceAfterWholeMinutes() {
    makeDetector(3);
    QVERIFY(m_detector->isTimerRunning());
    Clock::advance(3 * 60'000 - 1);  // 2 whole minutes and change
    QTest::qWait(50);
    QCOMPARE(m_fired, 0);
    // 179,999 ms hold only 2 whole minutes; one more makes 180,000 ms, exactly 3. Reaching the
    // limit is enough, it need not be passed.
    Clock::advance(1);
    QTRY_COMPARE(m_fired, 1);
    // The timer stops itself on firing, which is why the ten further minutes below bring no second
    // lock.
    QVERIFY(!m_detector->isTimerRunning());
    Clock::advance(10 * 60'000);
    QTest::qWait(50);
    QCOMPARE(m_fired, 1);  // not restarted
}

void ShellIdleStatusTest::zeroOrNegativeNeverLocks_data() {
    QTest::addColumn<int>("minutes");
    QTest::addRow("0") << 0;
    QTest::addRow("-5") << -5;
}

void ShellIdleStatusTest::zeroOrNegativeNeverLocks() {
    QFETCH(int, minutes);
    makeDetector(minutes);
    QVERIFY(!m_detector->isTimerRunning());
    Clock::advance(24 * 3'600'000LL);
    // With the timer stopped, waiting alone would prove little. The direct call shows that the
    // check itself also refuses a limit of zero or less, even after a whole day.
    IdleDetectorTestAccess::tick(*m_detector);
    QCOMPARE(m_fired, 0);
    // Pointer activity is not even watched, but keys still count.
    const QDateTime before = m_detector->lastActivity();
    QTest::mouseClick(m_field, Qt::LeftButton);
    QCOMPARE(m_detector->lastActivity(), before);
    QTest::keyClick(m_field, Qt::Key_B);
    // Equality is exact because the clock stands still: the key moved the activity time from the
    // start to a day later.
    QCOMPARE(m_detector->lastActivity(), Clock::now());
    QTest::qWait(50);
    QCOMPARE(m_fired, 0);
}

void ShellIdleStatusTest::newLimitRestartsTheCheckButKeepsTheLastActivity() {
    makeDetector(0);
    Clock::advance(90'000);
    // The limit of 0 left the timer stopped; the new one starts it without touching the activity
    // time. The 90 s already passed hold one whole minute, so the first check fires.
    m_detector->setTimeoutMinutes(1);
    QVERIFY(m_detector->isTimerRunning());
    QCOMPARE(m_detector->lastActivity(), kStart);
    QTRY_COMPARE(m_fired, 1);  // already 1.5 minutes idle
}

void ShellIdleStatusTest::hiddenDetectorDoesNotLock() {
    makeDetector(1);
    m_window->hide();
    Clock::advance(5 * 60'000);
    QTest::qWait(50);
    QCOMPARE(m_fired, 0);
    // Hiding holds back the lock but not the checks. The idle time goes on adding up, so once
    // shown again the window locks without a new minute of waiting.
    QVERIFY(m_detector->isTimerRunning());
    m_window->show();
    QTRY_COMPARE(m_fired, 1);
}

void ShellIdleStatusTest::hhmmHasTwoDigitsEach_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::addRow("morning") << QTime(9, 3) << "09:03";
    // Seconds are cut off, not rounded: 21:05:59 stays 21:05.
    QTest::addRow("evening") << QTime(21, 5, 59) << "21:05";
    QTest::addRow("midnight") << QTime(0, 0) << "00:00";
}

void ShellIdleStatusTest::hhmmHasTwoDigitsEach() {
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(PosStatusBarHostTestAccess::hhmm(QDateTime(QDate(2026, 1, 1), time)), text);
}

void ShellIdleStatusTest::lastUpdateFollowsChangeNoticesAndRefresh() {
    // Set before the host exists, because the bar takes its first time while coming up.
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(8, 45, 10)));
    PosStatusBarHost host;
    host.resize(1200, 34);
    host.show();
    // From the start the bar shows a real time: the moment it came up.
    QCOMPARE(host.bar()->lastUpdateText(), QStringLiteral("Last Update: 08:45"));

    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(14, 7, 30)));
    // The notice may reach the bar only in a later turn of the event loop, hence the QTRY below.
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("628100"));
    QTRY_COMPARE(host.bar()->lastUpdateText(), QStringLiteral("Last Update: 14:07"));

    Clock::setFixed(QDateTime(QDate(2026, 5, 5), QTime(9, 3, 0)));
    StatusLink* refresh = host.bar()->refreshLink();
    QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
    // Unlike the notice, the click must take effect before it returns: the next line compares
    // without waiting.
    QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
    QCOMPARE(host.bar()->lastUpdateText(), QStringLiteral("Last Update: 09:03"));

    // The label and the link already on screen must both change their texts in place, with the
    // time kept.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(host.bar()->lastUpdateText(), QStringLiteral("آخر تحديث: 09:03"));
    QCOMPARE(refresh->text(), QStringLiteral("تحديث"));
}

void ShellIdleStatusTest::indicatorsAreFixedInBothLanguages() {
    PosStatusBarHost host;
    QCOMPARE(host.bar()->indicatorLabels(), (QStringList{"System", "Printer", "Kitchen Screen (KDS)"}));
    // The same bar is asked again: the three labels keep their number and order, and only their
    // language changes.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(host.bar()->indicatorLabels(), (QStringList{"النظام", "الطابعة", "شاشة المطبخ (KDS)"}));
}

QTEST_MAIN(ShellIdleStatusTest)
#include "shell_idle_status_test.moc"
