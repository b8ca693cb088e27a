// Painting the kit's buttons and icons as a frame does: a wide gradient
// button with its shadows and icon drawn onto a window-sized surface, at
// rest and with the painter scaled as a pressed button draws it.
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_icon.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_GradientIconButtonRepaint(benchmark::State& state) {
    GradientIconButton button(QStringLiteral("Confirm payment"));
    button.setIcon(KitIcon::cash());
    button.resize(320, 64);
    QImage frame(button.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        frame.fill(Qt::white);
        button.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GradientIconButtonRepaint)->Unit(benchmark::kMicrosecond);

void BM_KitIconPaintWhilePressed(benchmark::State& state) {
    const KitIcon icon = KitIcon::cash();
    QImage frame(96, 96, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(0.97, 0.97);
        icon.paint(painter, QRectF(20, 20, 24, 24), QColor(Qt::white));
    }
}
BENCHMARK(BM_KitIconPaintWhilePressed)->Unit(benchmark::kMicrosecond);

}  // namespace
