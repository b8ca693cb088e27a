/*
 * Checks the sliding toasts by calling the real functions on a real window and looking at the
 * widget they return: its place, size, style, pixels and lifetime. Each test starts from a 1000 x
 * 700 window holding a small page off its corner; the page is what gets passed in, while the toast
 * is expected to belong to the window. The two data-driven tests take the toast function itself as
 * a column, so one body covers several kinds. Waiting checks keep the event loop running, which
 * the animations and timers need.
 */
#include "core/ui/functions/motion_snack_bar.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

using ToastFn = MotionToast* (*)(QWidget*, const QString&);
// Lets a function pointer travel through the test table as a QVariant; addColumn and QFETCH need
// the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(ToastFn)

class MotionSnackBarTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void kindsHaveTheirColourCornerAndTime_data();
    void kindsHaveTheirColourCornerAndTime();
    void slidesInAndLeavesAfterItsDisplayTime_data();
    void slidesInAndLeavesAfterItsDisplayTime();
    void tapClosesEarlyAndToastsAreIndependent();
    void followsTheWindowWhenItResizes();
    void aDirectionChangeRedrawsTheCard();
    void withoutAViewNothingIsShown();
    void aLongMessageGrowsTheToastInsteadOfBeingCut();
    void globalMessageUsesTheStoredRoot();

private:
    QWidget* m_window = nullptr;
    // A child of m_window, which deletes it; a test that deletes it earlier must also set this to
    // null.
    QWidget* m_page = nullptr;
};

// Qt Test runs this before each test function and again for each data row, so no toast carries
// over from one row to the next.
void MotionSnackBarTest::init() {
    m_window = new QWidget;
    m_window->resize(1000, 700);
    m_page = new QWidget(m_window);
    m_page->setGeometry(100, 100, 200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void MotionSnackBarTest::cleanup() {
    // Takes the page and any toast still parented to the window along with it.
    delete m_window;
    // The stored root outlives a single test; withoutAViewNothingIsShown depends on finding none.
    GlobalMessage::setRootContext(nullptr);
}

void MotionSnackBarTest::kindsHaveTheirColourCornerAndTime_data() {
    QTest::addColumn<ToastFn>("fn");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QPoint>("rest");
    QTest::addColumn<int>("displayMs");
    // 1000 x 700 window: right edge 1000 - 16 - 350, bottom 700 - 16 - 80.
    QTest::addRow("success") << ToastFn(&motionSnackBarSuccess) << int(ToastKind::success) << 0xFF28A745u
                             << QPoint(634, 604) << 2000;
    QTest::addRow("info") << ToastFn(&motionSnackBarInfo) << int(ToastKind::info) << 0xFF00B4D8u << QPoint(634, 604)
                          << 2000;
    QTest::addRow("warning") << ToastFn(&motionSnackBarWarning) << int(ToastKind::warning) << 0xFFFFC107u
                             << QPoint(634, 16) << 3000;
    QTest::addRow("error") << ToastFn(&motionSnackBarError) << int(ToastKind::error) << 0xFFDC3545u << QPoint(634, 16)
                           << 2000;
}

void MotionSnackBarTest::kindsHaveTheirColourCornerAndTime() {
    QFETCH(ToastFn, fn);
    QFETCH(int, kind);
    QFETCH(uint, color);
    QFETCH(QPoint, rest);
    QFETCH(int, displayMs);
    // Same corners in both directions.
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The direction is set on the page handed to the function; x must stay 634 and not be
        // mirrored to the left edge.
        m_page->setLayoutDirection(dir);
        MotionToast* toast = fn(m_page, QStringLiteral("Saved"));
        QVERIFY(toast);
        QCOMPARE(toast->parentWidget(), m_window);  // over the whole window, not the page
        QCOMPARE(int(toast->kind()), kind);
        QCOMPARE(toast->size(), QSize(350, 80));
        QCOMPARE(toast->restingPosition(), rest);
        QCOMPARE(toast->style().color, QRgb(color));
        QCOMPARE(toast->style().displayMs, displayMs);
        QCOMPARE(toast->style().appearMs, 400);
        QCOMPARE(toast->message(), QStringLiteral("Saved"));
        // The card really is drawn in the kind's colour.
        QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), rest, 5000);
        const QImage image = toast->grab().toImage();
        // The point lies near the top edge, well above the icon's disc at mid-height, so it shows
        // plain card colour. The mask drops alpha and compares only red, green and blue.
        QCOMPARE(image.pixelColor(40, 6).rgb() & 0xFFFFFF, QRgb(color) & 0xFFFFFF);
        toast->dismiss();
    }
}

void MotionSnackBarTest::slidesInAndLeavesAfterItsDisplayTime_data() {
    QTest::addColumn<ToastFn>("fn");
    QTest::addColumn<int>("displayMs");
    QTest::addRow("error") << ToastFn(&motionSnackBarError) << 2000;
    QTest::addRow("warning") << ToastFn(&motionSnackBarWarning) << 3000;
}

void MotionSnackBarTest::slidesInAndLeavesAfterItsDisplayTime() {
    QFETCH(ToastFn, fn);
    QFETCH(int, displayMs);
    QElapsedTimer clock;
    clock.start();
    // QPointer turns null when the toast is deleted, so the wait below proves deletion and not
    // mere hiding.
    QPointer<MotionToast> toast = fn(m_page, QStringLiteral("Printer not found"));
    QVERIFY(toast);
    const QPoint rest = toast->restingPosition();
    // Must come before anything runs the event loop, or the slide may already have moved the
    // toast.
    QVERIFY(toast->x() > rest.x());  // starts off to the right
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), rest, 5000);
    QVERIFY(toast->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), displayMs + 5000);
    // The clock started before the toast was made, so the slide counts too. The 20 ms of slack
    // allows for timer rounding: a 2000 ms toast must last at least 1980.
    QVERIFY2(clock.elapsed() >= displayMs - 20, qPrintable(QString::number(clock.elapsed())));
}

void MotionSnackBarTest::tapClosesEarlyAndToastsAreIndependent() {
    QPointer<MotionToast> first = motionSnackBarSuccess(m_page, QStringLiteral("one"));
    QPointer<MotionToast> second = motionSnackBarSuccess(m_page, QStringLiteral("two"));
    QPointer<MotionToast> third = motionSnackBarError(m_page, QStringLiteral("three"));
    QTRY_COMPARE_WITH_TIMEOUT(first->pos(), first->restingPosition(), 5000);
    // All three toasts have the same 2000 ms display time and were made together, so the first one
    // going while the others stay visible points to the tap, not the timer.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(100, 40));
    QTRY_VERIFY(first.isNull());
    QVERIFY(second && second->isVisible());
    QVERIFY(third && third->isVisible());
}

void MotionSnackBarTest::aLongMessageGrowsTheToastInsteadOfBeingCut() {
    const QString message = QStringLiteral("Entered quantity (3.0) exceeds remaining allowed (2.0) for this product");
    MotionToast* longOne = motionSnackBarSuccess(m_page, message);
    MotionToast* shortOne = motionSnackBarSuccess(m_page, QStringLiteral("ok"));
    QCOMPARE(shortOne->height(), MotionToast::kHeight);
    // The height grows upwards from a fixed bottom margin: a toast 110 high would rest at y = 700
    // - 16 - 110 = 574 instead of 604.
    QVERIFY(longOne->height() > MotionToast::kHeight);
    // Still at the bottom corner, its whole height in the window.
    QTRY_COMPARE_WITH_TIMEOUT(longOne->pos(), QPoint(634, 700 - 16 - longOne->height()), 5000);
}

void MotionSnackBarTest::followsTheWindowWhenItResizes() {
    MotionToast* toast = motionSnackBarSuccess(m_page, QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), QPoint(634, 604), 5000);
    m_window->resize(800, 500);
    // 366 is the 350 width plus the 16 margin, and 96 the 80 height plus 16, giving (434, 404).
    QTRY_COMPARE(toast->pos(), QPoint(800 - 366, 500 - 96));
}

// The card is drawn once and kept: a change of direction after it came must
// still move the icon's disc to the other side.
void MotionSnackBarTest::aDirectionChangeRedrawsTheCard() {
    MotionToast* toast = motionSnackBarSuccess(m_page, QStringLiteral("Saved"));
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), toast->restingPosition(), 5000);
    const QPoint start(38, toast->height() / 2);
    // Mirror of start: pixels run from 0 to width - 1, so at a width of 350 this is x = 311.
    const QPoint end(toast->width() - 1 - 38, toast->height() / 2);
    const QRgb card = toast->style().color & 0xFFFFFF;
    // Grabs afresh on each call, so the checks after the direction change see the new drawing.
    const auto at = [&](const QPoint& point) { return toast->grab().toImage().pixelColor(point).rgb() & 0xFFFFFF; };
    QVERIFY(at(start) != card);
    QCOMPARE(at(end), card);
    toast->setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(at(start), card);
    QVERIFY(at(end) != card);
}

void MotionSnackBarTest::withoutAViewNothingIsShown() {
    QCOMPARE(motionSnackBarError(nullptr, QStringLiteral("x")), nullptr);
    QCOMPARE(GlobalMessage::showSuccess(QStringLiteral("x")), nullptr);  // no root stored yet
}

void MotionSnackBarTest::globalMessageUsesTheStoredRoot() {
    GlobalMessage::setRootContext(m_page);
    MotionToast* loading = GlobalMessage::showLoading(QStringLiteral("Printing..."));
    QVERIFY(loading);
    QCOMPARE(loading->kind(), ToastKind::info);
    QCOMPARE(loading->restingPosition(), QPoint(634, 604));
    QCOMPARE(GlobalMessage::showSuccess(QStringLiteral("Printed"))->kind(), ToastKind::success);
    QCOMPARE(GlobalMessage::showError(QStringLiteral("Failed"))->kind(), ToastKind::error);
    // A root that went away is not used.
    delete m_page;
    // Deleting the page already removed it from the window's children, so cleanup does not delete
    // it twice. The root is deliberately not reset here: the next call has to notice by itself
    // that it is gone.
    m_page = nullptr;
    QCOMPARE(GlobalMessage::showSuccess(QStringLiteral("x")), nullptr);
}

QTEST_MAIN(MotionSnackBarTest)
#include "motion_snack_bar_test.moc"
