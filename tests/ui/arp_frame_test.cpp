// A card's frame copied from its picture must come out as the frame drawn
// whole: corners, repeated sides and middle, at any size and wherever the
// card stands in its window.
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "features/analytics/ui/arp_widgets.h"
#include "support/image_difference.h"

#include <QPainterPath>
#include <QPaintEvent>
#include <QWidget>
#include <QtTest>

namespace {

constexpr int kSide = 16;

// A shadowed, bordered panel set in from the widget's sides, as the cards'.
void drawPanel(QPainter& on, const QRectF& area) {
    on.setRenderHint(QPainter::Antialiasing);
    const QRectF box = area.adjusted(kSide, 2, -kSide, -6);
    KitPainting::paintBoxShadow(on, area, box, 16, Palette::withAlpha(Palette::kBlack, 40), 10, 0, {0, 3});
    QPainterPath path;
    path.addRoundedRect(box, 16, 16);
    on.fillPath(path, QColor(Palette::kWhite));
    on.setPen(QPen(QColor::fromRgb(Palette::kBorder), 1));
    on.drawPath(path);
}

class FramedBox final : public QWidget {
public:
    FramedBox(bool copied, QWidget* parent) : QWidget(parent), m_copied(copied) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (m_copied) ArpFrame::paint(painter, *this, event->rect(), {QStringLiteral("test"), kSide + 32}, drawPanel);
        else drawPanel(painter, QRectF(rect()));
    }

private:
    bool m_copied;
};

// The box of `size` in a window of the page's ground: grabbed, or rendered
// into a bigger image off its corner and only where `part` (in the window)
// asks, as Qt paints an exposed part.
QImage paintBox(bool copied, const QSize& size, bool rendered, const QRect& part = {}, qreal ratio = 1) {
    QWidget window;
    window.resize(size + QSize(40, 30));
    // Not the page's ground: the picture must be drawn on the one named.
    const QColor ground = QColor::fromRgb(Palette::kBorder);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    ArpFrame::setGround(&window, ground);
    auto* box = new FramedBox(copied, &window);
    box->setGeometry(QRect(QPoint(23, 11), size));
    if (!rendered) return window.grab().toImage();
    QImage image((window.size() + QSize(50, 40)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    window.render(&image, QPoint(31, 17), part.isNull() ? QRegion(window.rect()) : QRegion(part));
    return image;
}

}  // namespace

class ArpFrameTest : public QObject {
    Q_OBJECT
private slots:
    void copiedFrameIsTheDrawnOne_data() {
        QTest::addColumn<QSize>("size");
        // Just past the two corners (a middle one pixel long), middles cut
        // short on both sides, a page-wide card, and boxes too narrow or too
        // short for the corners, which are drawn whole.
        QTest::newRow("one past the corners") << QSize(97, 97);
        QTest::newRow("cut middles") << QSize(301, 239);
        QTest::newRow("page wide") << QSize(1101, 362);
        QTest::newRow("narrow") << QSize(90, 400);
        QTest::newRow("short") << QSize(500, 80);
    }
    void copiedFrameIsTheDrawnOne() {
        QFETCH(QSize, size);
        for (const bool rendered : {false, true}) {
            const QImage drawn = paintBox(false, size, rendered);
            // The panel is there to be copied: white amid the ground.
            const QPoint middle =
                QPoint(23, 11) + QPoint(size.width(), size.height()) / 2 + (rendered ? QPoint(31, 17) : QPoint());
            QCOMPARE(drawn.pixel(middle), qRgb(255, 255, 255));
            QVERIFY2(paintBox(true, size, rendered) == drawn, rendered ? "rendered" : "grabbed");
        }
    }

    // Rendered into an image of twice the density, the frame is drawn at
    // that density, not copied from a picture and scaled up.
    void denserImageGetsTheDrawnFrame() {
        const QSize size(301, 239);
        QCOMPARE(largestChannelDifference(paintBox(true, size, true, {}, 2), paintBox(false, size, true, {}, 2)), 0);
    }

    // Only the pieces an exposed part touches are copied, all of each of
    // them that lies in it.
    void exposedPartIsWhole() {
        const QSize size(301, 239);
        for (const QRect& part : {QRect(60, 100, 90, 7), QRect(0, 0, 80, 70), QRect(250, 200, 91, 69)}) {
            const QImage drawn = paintBox(false, size, true, part);
            const QImage copied = paintBox(true, size, true, part);
            QCOMPARE(largestChannelDifference(copied, drawn), 0);
        }
    }
};

QTEST_MAIN(ArpFrameTest)
#include "arp_frame_test.moc"
