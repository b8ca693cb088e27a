/*
 * Drives the shared navigator through push, replace, pop and replaceAll on a real stack. It checks
 * which page is current and how many are left. Guarded pointers turn null once a removed page is
 * deleted, which may happen a little later.
 */
#include "core/ui/navigation/app_navigator.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QtTest>

class AppNavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void stackOperationsKeepOnlyWhatIsShown() {
        QStackedWidget host;
        auto& nav = AppNavigator::instance();
        nav.setHost(&host);
        QPointer<QWidget> login = new QLabel(QStringLiteral("login"));
        nav.push(login);
        QPointer<QWidget> main = new QLabel(QStringLiteral("main"));
        nav.replace(main);
        QCOMPARE(nav.current(), main.data());
        QCOMPARE(nav.depth(), 1);
        QTRY_VERIFY(login.isNull());

        QPointer<QWidget> preview = new QLabel(QStringLiteral("preview"));
        nav.push(preview);
        QCOMPARE(nav.depth(), 2);
        nav.pop();
        QCOMPARE(nav.current(), main.data());
        QTRY_VERIFY(preview.isNull());

        QPointer<QWidget> again = new QLabel(QStringLiteral("login again"));
        nav.push(new QLabel(QStringLiteral("dialog page")));
        nav.replaceAll(again);
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(nav.current(), again.data());
        QTRY_VERIFY(main.isNull());
        // The navigator outlives this test's local stack, so it has to let go of the host first.
        nav.setHost(nullptr);
    }
};

QTEST_MAIN(AppNavigatorTest)
#include "app_navigator_test.moc"
