// The corners of a rounded dialog show the window beneath it, never the
// black of a see-through window that no compositor draws.
#include "core/ui/components/rounded_dialog.h"

#include <QDialog>
#include <QPainter>
#include <QtTest>

namespace {

class Panel final : public QDialog {
public:
    explicit Panel(QWidget* parent) : QDialog(parent) {
        RoundedDialog::prepare(this);
        setFixedSize(200, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override { RoundedDialog::paintPanel(this, 16); }
};

class Host final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(200, 30, 30)); }
};

}  // namespace

class RoundedDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cornersShowTheWindowBeneath() {
        Host host;
        host.setGeometry(100, 100, 600, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        Panel panel(&host);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.testAttribute(Qt::WA_TranslucentBackground));

        const QImage image = panel.grab().toImage();
        const QColor corner = image.pixelColor(0, 0);
        QCOMPARE(corner.alpha(), 255);
        QVERIFY2(corner.red() > 150 && corner.green() < 80, qPrintable(corner.name()));
        // The middle is the white panel.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
    }

    void withoutAWindowBeneathItStaysSeeThrough() {
        Panel panel(nullptr);
        QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
        // Children of its own are not taken for the picture beneath.
        new QTimer(&panel);
        auto* content = new QWidget(&panel);
        content->setGeometry(10, 10, 50, 50);
        QImage drawn(panel.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        panel.render(&drawn);
        QCOMPARE(drawn.pixelColor(100, 60), QColor(Qt::white));
    }
};

QTEST_MAIN(RoundedDialogTest)
#include "rounded_dialog_test.moc"
