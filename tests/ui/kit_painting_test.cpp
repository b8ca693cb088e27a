#include "core/ui/components/kit_painting.h"
#include "support/image_difference.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

using Scene = std::function<void(QPainter&, bool banded)>;

void run(QPainter& p, bool banded, const QRectF& area, const std::function<void()>& draw) {
    if (banded) KitPainting::paintInBands(p, area, draw);
    else draw();
}

QImage paint(const Scene& scene, qreal ratio, const QTransform& world, bool banded) {
    QImage image(QSize(240, 140) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(245, 245, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(world);
    scene(p, banded);
    return image;
}

// A see-through disc on a widget of its own, drawn whole or in bands.
class DiscWidget final : public QWidget {
public:
    DiscWidget(bool banded, QWidget* parent) : QWidget(parent), m_banded(banded) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 90, 200, 120));
        const QRectF disc(6.5, 4.5, 70, 70);
        run(p, m_banded, disc, [&] { p.drawEllipse(disc); });
    }

private:
    bool m_banded;
};

QImage paintChild(bool banded, bool rendered) {
    QWidget window;
    window.resize(200, 150);
    window.setAutoFillBackground(true);
    auto* child = new DiscWidget(banded, &window);
    child->setGeometry(57, 41, 90, 90);
    if (!rendered) return window.grab().toImage();
    QImage image(260, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    window.render(&image, QPoint(31, 17));
    return image;
}

}  // namespace

class KitPaintingTest : public QObject {
    Q_OBJECT
private slots:
    // Drawn a band at a time, every shape comes out pixel for pixel as drawn
    // whole: a row filled by two bands would show darker under a see-through
    // colour, a row missed would keep the ground. A gradient alone may come
    // out one step apart in a channel, where Qt works its colour out along a
    // shorter run of the row.
    void bandsDrawTheSamePixels_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QTransform>("world");
        QTest::addColumn<int>("scene");
        const QList<qreal> ratios = {1.0, 1.25, 1.5, 2.0};
        const QList<std::pair<const char*, QTransform>> worlds = {
            {"plain", QTransform()},
            {"shifted", QTransform::fromTranslate(3.5, 7.25)},
            {"scaled", QTransform::fromScale(1.3, 0.9)},
            {"turned", QTransform().rotate(12)},
        };
        for (qreal ratio : ratios)
            for (const auto& [name, world] : worlds)
                for (int scene = 0; scene < 6; ++scene)
                    QTest::addRow("%s x%.2f scene %d", name, ratio, scene) << ratio << world << scene;
    }
    void bandsDrawTheSamePixels() {
        QFETCH(qreal, ratio);
        QFETCH(QTransform, world);
        QFETCH(int, scene);
        const QList<Scene> scenes = {
            // A see-through disc.
            [](QPainter& p, bool banded) {
                const QRectF disc(18.5, 20.5, 40, 40);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(200, 0, 0, 40));
                run(p, banded, disc, [&] { p.drawEllipse(disc); });
            },
            // A rounded card under a gradient, with its outline.
            [](QPainter& p, bool banded) {
                const QRectF card(30.5, 10.5, 180, 100);
                QPainterPath path;
                path.addRoundedRect(card, 10, 10);
                QLinearGradient gradient(card.topLeft(), card.topRight());
                gradient.setColorAt(0, QColor(0, 160, 90));
                gradient.setColorAt(1, QColor(20, 60, 200, 180));
                run(p, banded, card, [&] {
                    p.fillPath(path, gradient);
                    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
                    p.drawPath(path);
                });
            },
            // A soft shadow: layers of faint outlines over each other.
            [](QPainter& p, bool banded) {
                const QRectF pill(40, 40, 150, 50);
                if (banded) {
                    KitPainting::paintBoxShadow(p, pill, 16, QColor(0, 0, 0, 80), 20, 2, QPointF(0, 4));
                    return;
                }
                // The same layers drawn whole, as the shadow drew them before.
                p.save();
                p.setPen(Qt::NoPen);
                const QRectF base = pill.adjusted(-2, -2, 2, 2).translated(0, 4);
                const int layers = 10;
                QColor c(0, 0, 0, 80);
                c.setAlphaF(c.alphaF() / layers);
                p.setBrush(c);
                for (int i = 0; i < layers; ++i) {
                    const double grow = 10 - 2.0 * i;
                    p.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), 16 + grow, 16 + grow);
                }
                p.restore();
            },
            // A thick arc with round caps, as a spinner's.
            [](QPainter& p, bool banded) {
                const QRectF ring(60.5, 20.5, 64, 64);
                p.setPen(QPen(QColor(0, 120, 60, 200), 4, Qt::SolidLine, Qt::RoundCap));
                run(p, banded, ring.adjusted(-2, -2, 2, 2), [&] { p.drawArc(ring, 40 * 16, -250 * 16); });
            },
            // A clip already set is kept: the bands only narrow it.
            [](QPainter& p, bool banded) {
                const QRectF disc(20, 10, 120, 120);
                p.setClipRect(QRectF(50, 0, 60, 140));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 200, 120));
                run(p, banded, disc, [&] { p.drawEllipse(disc); });
            },
            // A picture scaled into a round, antialiased clip, as an avatar's
            // photo: the clip's soft edge must come out as drawn whole.
            [](QPainter& p, bool banded) {
                QImage photo(7, 5, QImage::Format_ARGB32_Premultiplied);
                for (int y = 0; y < photo.height(); ++y)
                    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(30 * x, 200 - 40 * y, 90));
                const QRectF circle(70.5, 12.25, 96, 96);
                QPainterPath round;
                round.addEllipse(circle);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.setClipPath(round);
                run(p, banded, circle, [&] { p.drawImage(circle.adjusted(-20, 0, 20, 0), photo); });
            },
        };
        const QImage whole = paint(scenes[scene], ratio, world, false);
        const QImage banded = paint(scenes[scene], ratio, world, true);
        QVERIFY(whole != paint([](QPainter&, bool) {}, ratio, world, false));
        // A gradient or a scaled picture may be a step apart (see above).
        const bool gradient = scene == 1 || scene == 5;
        QVERIFY2(largestChannelDifference(banded, whole) <= (gradient ? 1 : 0),
                 qPrintable(QStringLiteral("%1 apart").arg(largestChannelDifference(banded, whole))));
    }

    // A widget inside a window is painted where it stands in the window's
    // image: its bands must be its own rows there, not the rows it would
    // have at the window's corner (which clipped its shapes away).
    void bandsOfAChildWidgetFollowItsPlace() {
        for (const bool rendered : {false, true}) {
            const QImage whole = paintChild(false, rendered);
            QCOMPARE(paintChild(true, rendered), whole);
        }
    }
};

QTEST_MAIN(KitPaintingTest)
#include "kit_painting_test.moc"
