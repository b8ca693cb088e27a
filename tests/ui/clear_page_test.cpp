// A clear page under the application's style sheet: what is on it, whenever
// it was put there and however deep, shows the ground beneath; what the sheet
// names keeps its own look, and nothing off the page changes.
#include "core/theme/ui/style_role.h"
#include "core/theme/ui/theme_applier.h"
#include "support/ground_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class ClearPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ThemeApplier::applyCurrentLanguage(); }
    void everythingOnThePageShowsTheGroundUnlessNamed();
};

namespace {

QLineEdit* field(QWidget* parent, const char* name = nullptr) {
    auto* edit = new QLineEdit(parent);
    if (name) edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedSize(120, 40);
    parent->layout()->addWidget(edit);
    return edit;
}

QColor middleOf(const QImage& shot, const QWidget* widget, const QWidget* host) {
    const QPoint at = widget->mapTo(host, QPoint(widget->width() - 8, widget->height() / 2));
    return shot.pixelColor(at * shot.devicePixelRatio());
}

}  // namespace

void ClearPageTest::everythingOnThePageShowsTheGroundUnlessNamed() {
    const QColor ground(200, 30, 30);
    QWidget host;
    fillWithGround(host, ground);
    new QVBoxLayout(&host);
    QLineEdit* off = field(&host);

    auto* page = new QWidget(&host);
    new QVBoxLayout(page);
    host.layout()->addWidget(page);
    QLineEdit* before = field(page);
    StyleRole::clearPage(page);
    QLineEdit* named = field(page, "settingsFormField");
    // A part built after the page was made clear, filled later still.
    auto* part = new QWidget(page);
    new QVBoxLayout(part);
    page->layout()->addWidget(part);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QLineEdit* late = field(part);
    late->show();

    const QImage shot = host.grab().toImage();
    QCOMPARE(middleOf(shot, before, &host), ground);
    QCOMPARE(middleOf(shot, late, &host), ground);
    QCOMPARE(middleOf(shot, named, &host), QColor(Qt::white));
    QVERIFY(middleOf(shot, off, &host) != ground);
}

QTEST_MAIN(ClearPageTest)
#include "clear_page_test.moc"
