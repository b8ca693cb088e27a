#include "core/ui/components/pdf_preview_view.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/error/failure.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/state/worker_pools.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_icon.h"

namespace {

// Zooming in renders the pages again at a finer raster, up to this; beyond
// it the pages are enlarged, which keeps an A4 page under ten megapixels.
constexpr double kMaxRasterDpi = 300;
constexpr double kZoomStep = 1.25;

}  // namespace

// ---------------------------------------------------------------------------

PreviewPages::PreviewPages(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("previewPages"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewPages::setPages(QList<QImage> pages, QSizeF pagePoints, QList<QImage> scaled, double width, double ratio) {
    m_pages = std::move(pages);
    m_pagePoints = pagePoints;
    if (width > 0) m_displayWidth = width;
    if (scaled.size() != m_pages.size() || std::abs(ratio - devicePixelRatioF()) > 1e-6) {
        rescale();
        return;
    }
    for (QImage& image : scaled) image.setDevicePixelRatio(ratio);
    showScaled(std::move(scaled));
}

QImage PreviewPages::scaledPage(const QImage& page, QSizeF pagePoints, double width, double ratio) {
    const double heightFactor = pagePoints.height() / pagePoints.width();
    return page.scaled(static_cast<int>(std::lround(width * ratio)),
                       static_cast<int>(std::lround(width * heightFactor * ratio)), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

void PreviewPages::setDisplayWidth(double width) {
    if (std::abs(width - m_displayWidth) < 0.01) return;
    m_displayWidth = width;
    rescale();
}

QRect PreviewPages::pageRect(int index) const {
    if (index < 0 || index >= m_scaled.size()) return {};
    int y = kSpace;
    for (int i = 0; i < index; ++i)
        y += static_cast<int>(std::lround(m_scaled[i].deviceIndependentSize().height())) + kSpace;
    const QImage& page = m_scaled[index];
    const QSizeF size = page.deviceIndependentSize();
    return {kSpace, y, static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height()))};
}

QSize PreviewPages::sizeHint() const {
    int height = kSpace;
    int width = 0;
    for (const QImage& page : m_scaled) {
        const QSizeF size = page.deviceIndependentSize();
        height += static_cast<int>(std::lround(size.height())) + kSpace;
        width = std::max(width, static_cast<int>(std::lround(size.width())));
    }
    return {width + 2 * kSpace, height};
}

// The pages are scaled once per drawn size, not on every paint.
void PreviewPages::rescale() {
    QList<QImage> scaled;
    if (m_displayWidth > 0 && m_pagePoints.width() > 0) {
        const double ratio = devicePixelRatioF();
        for (const QImage& image : std::as_const(m_pages)) {
            QImage page = scaledPage(image, m_pagePoints, m_displayWidth, ratio);
            page.setDevicePixelRatio(ratio);
            scaled.append(std::move(page));
        }
    }
    showScaled(std::move(scaled));
}

QList<QImage> PreviewPages::takePictures() {
    QList<QImage> taken = std::exchange(m_pages, {});
    taken.append(std::exchange(m_scaled, {}));
    return taken;
}

void PreviewPages::showScaled(QList<QImage> scaled) {
    m_scaled = std::move(scaled);
    const QSize size = sizeHint();
    setFixedSize(size);
    update();
}

QRect PreviewPages::edgeOf(const QRect& page) { return page.adjusted(-3, -2, 3, 4); }

void PreviewPages::paintEdge(QPainter& painter, const QRect& page) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(Palette::withAlpha(Palette::kBlack, 10 * (4 - step)));
        painter.drawRoundedRect(QRectF(page).adjusted(-step, -step + 1, step, step + 1), step, step);
    }
    painter.setPen(QPen(QColor::fromRgba(AppColors::kLightGrey), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(page).adjusted(-0.5, -0.5, 0.5, 0.5));
}

QList<PreviewPages::EdgeStrip> PreviewPages::drawEdgeStrips(QSize page, double ratio) {
    QList<EdgeStrip> strips;
    const QRect rect(QPoint(0, 0), page);
    for (const QRect& strip : QRegion(edgeOf(rect)) - QRegion(rect)) {
        QImage picture(strip.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.translate(-strip.topLeft());
        paintEdge(painter, rect);
        painter.end();
        strips.append({strip.topLeft(), std::move(picture)});
    }
    return strips;
}

// The edge is drawn once per page size, in the four strips around a page,
// and put down as pictures: drawn as shapes the size of the page, it was
// split over the painting's threads and waited for them in every frame.
const QList<PreviewPages::EdgeStrip>& PreviewPages::edgeStrips(QSize page) {
    const double ratio = devicePixelRatioF();
    if (page == m_edgePage && std::abs(ratio - m_edgeRatio) < 1e-6) return m_edge;
    m_edgePage = page;
    m_edgeRatio = ratio;
    // The sides of a tall page are drawn for a short one and their middle
    // row repeated: past the corners every row of a side is the same. Drawn
    // the page's height, each layer of a side was a shape of many rows, which
    // Qt splits over its shared thread pool and waits for, a wait that
    // stretches while the machine is busy.
    constexpr int kShortPage = 32;
    const double extraRows = (page.height() - kShortPage) * ratio;
    if (page.height() <= kShortPage || std::abs(extraRows - std::round(extraRows)) > 1e-6) {
        m_edge = drawEdgeStrips(page, ratio);
        return m_edge;
    }
    const int extra = static_cast<int>(std::lround(extraRows));
    m_edge.clear();
    for (EdgeStrip& strip : drawEdgeStrips(QSize(page.width(), kShortPage), ratio)) {
        const QImage& drawn = strip.picture;
        if (strip.at.y() >= kShortPage) {
            // Under the page: its bottom corners, as far below a tall page.
            m_edge.append({strip.at + QPoint(0, page.height() - kShortPage), std::move(strip.picture)});
        } else if (strip.at.y() < 0) {
            m_edge.append(std::move(strip));
        } else {
            QImage side(drawn.width(), drawn.height() + extra, drawn.format());
            side.setDevicePixelRatio(ratio);
            const int middle = drawn.height() / 2;
            const auto rowBytes = static_cast<size_t>(drawn.bytesPerLine());
            for (int y = 0; y < side.height(); ++y) {
                const int from = y < middle ? y : y >= middle + extra ? y - extra : middle;
                std::memcpy(side.scanLine(y), drawn.constScanLine(from), rowBytes);
            }
            m_edge.append({strip.at, std::move(side)});
        }
    }
    return m_edge;
}

void PreviewPages::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int i = 0; i < m_scaled.size(); ++i) {
        const QRect rect = pageRect(i);
        // A soft edge and a frame line so a white page stands out from the
        // grey around it; they lie outside the page.
        if (!event->rect().intersects(edgeOf(rect))) continue;
        for (const EdgeStrip& strip : edgeStrips(rect.size()))
            painter.drawImage(rect.topLeft() + strip.at, strip.picture);
        painter.drawImage(rect.topLeft(), m_scaled[i]);
    }
}

// ---------------------------------------------------------------------------

PdfPreviewView::PdfPreviewView(Builder builder, double pageWidth, double dpi, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)), m_pageWidth(pageWidth), m_dpi(dpi) {
    setObjectName(QStringLiteral("pdfPreviewView"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Transparent through the application's sheet (#previewScroll): a sheet
    // of its own would make the view a styling scope of its own, styled
    // again from the start at every opening.
    m_pages = new PreviewPages;
    m_scroll->setWidget(m_pages);
    m_scroll->viewport()->installEventFilter(this);

    m_errorPanel = new QWidget(this);
    m_errorPanel->setObjectName(QStringLiteral("previewError"));
    auto* errorLayout = new QVBoxLayout(m_errorPanel);
    errorLayout->setContentsMargins(24, 24, 24, 24);
    errorLayout->setSpacing(8);
    auto* icon = new QLabel(m_errorPanel);
    icon->setPixmap(KitIcon::error().toIcon(QColor::fromRgba(AppColors::kError), 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    m_errorTitle = new QLabel(m_errorPanel);
    m_errorTitle->setAlignment(Qt::AlignCenter);
    m_errorTitle->setObjectName(QStringLiteral("previewErrorTitle"));
    m_errorDetail = new QLabel(m_errorPanel);
    m_errorDetail->setAlignment(Qt::AlignCenter);
    m_errorDetail->setWordWrap(true);
    m_errorDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorDetail->setObjectName(QStringLiteral("previewErrorDetail"));
    errorLayout->addStretch(1);
    errorLayout->addWidget(icon);
    errorLayout->addWidget(m_errorTitle);
    errorLayout->addWidget(m_errorDetail);
    errorLayout->addStretch(1);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(m_errorPanel);

    const auto shortcut = [this](const QKeySequence& keys, double factor) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, factor] {
            if (factor == 0) setZoom(1);
            else zoomBy(factor);
        });
    };
    shortcut(QKeySequence::ZoomIn, kZoomStep);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), kZoomStep);
    shortcut(QKeySequence::ZoomOut, 1 / kZoomStep);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), 0);
    setFocusPolicy(Qt::StrongFocus);

    retranslate();
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { retranslate(); });
    // The page shows at once; the document is built on the next turn of the loop.
    QTimer::singleShot(0, this, [this] { build(); });
}

PdfPreviewView::~PdfPreviewView() {
    // The pages at a fine raster are tens of megabytes: handing them back to
    // the system held the turn that took the view down for milliseconds.
    // They are let go of on a worker.
    QList<QImage> pictures = m_pages->takePictures();
    pictures.append(std::exchange(m_images, {}));
    readPool().start([pictures = std::move(pictures), document = std::move(m_document)]() mutable {
        pictures.clear();
        document.reset();
    });
}

QSizeF PdfPreviewView::pagePoints() const { return m_document ? m_document->pageSize : QSizeF(); }

void PdfPreviewView::build() { draw(); }

double PdfPreviewView::neededDpi(const pdf::Document& document, double devicePixels, double leastDpi) {
    if (document.pageSize.width() <= 0) return leastDpi;
    const double needed = devicePixels / (document.pageSize.width() / 72.0);
    return std::max(leastDpi, std::min(needed, kMaxRasterDpi));
}

double PdfPreviewView::neededDpi() const {
    if (!m_document) return m_dpi;
    return neededDpi(*m_document, m_pageWidth * m_zoom * devicePixelRatioF(), m_dpi);
}

void PdfPreviewView::render() {
    m_renderQueued = false;
    if (!m_document) return;
    draw();
}

void PdfPreviewView::draw() {
    const quint64 ticket = ++m_drawTicket;
    auto* watcher = new QFutureWatcher<Drawn>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket] {
        watcher->deleteLater();
        if (ticket == m_drawTicket) drawn(watcher->result());
    });
    // Only copies go: the view may be gone before the worker ends.
    watcher->setFuture(QtConcurrent::run(
        &readPool(), [builder = m_document ? Builder() : m_builder, document = m_document,
                      shownWidth = m_pageWidth * m_zoom, ratio = devicePixelRatioF(), leastDpi = m_dpi]() mutable {
            Drawn result;
            if (!document) {
                Result<pdf::Document> built = attempt([&] { return builder(); });
                if (!built) {
                    result.error = built.error().message;
                    return result;
                }
                document = std::make_shared<const pdf::Document>(std::move(*built));
                if (document->pages.empty()) {
                    result.error = QStringLiteral("The document has no pages");
                    return result;
                }
            }
            result.document = document;
            result.dpi = neededDpi(*document, shownWidth * ratio, leastDpi);
            // The pages are drawn side by side on the free read threads: a
            // report's two pages at 200 dpi took twice one page's time.
            const auto count = static_cast<qsizetype>(document->pages.size());
            const bool scale = shownWidth > 0 && document->pageSize.width() > 0;
            std::vector<QImage> pages(static_cast<size_t>(count));
            std::vector<QImage> scaled(static_cast<size_t>(scale ? count : 0));
            std::vector<QString> errors(static_cast<size_t>(count));
            spreadOverFreeReaders(count, 1, [&](qsizetype begin, qsizetype end) {
                for (qsizetype i = begin; i < end; ++i) {
                    const auto at = static_cast<size_t>(i);
                    // Scaled here too: smoothing a long receipt down to the
                    // screen takes several milliseconds.
                    auto page = attempt([&] {
                        QImage full = document->toImage(static_cast<int>(i), result.dpi);
                        QImage shown =
                            scale ? PreviewPages::scaledPage(full, document->pageSize, shownWidth, ratio) : QImage();
                        return std::pair{std::move(full), std::move(shown)};
                    });
                    if (!page) {
                        errors[at] = page.error().message;
                        continue;
                    }
                    pages[at] = std::move(page->first);
                    if (scale) scaled[at] = std::move(page->second);
                }
            });
            for (const QString& error : errors) {
                if (error.isEmpty()) continue;
                result.error = error;
                return result;
            }
            result.images = QList<QImage>(std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
            if (scale) {
                result.scaled =
                    QList<QImage>(std::make_move_iterator(scaled.begin()), std::make_move_iterator(scaled.end()));
                result.scaledWidth = shownWidth;
                result.ratio = ratio;
            }
            return result;
        }));
}

void PdfPreviewView::drawn(Drawn result) {
    if (!result.error.isEmpty()) {
        showError(result.error);
        return;
    }
    m_document = std::move(result.document);
    m_images = std::move(result.images);
    m_rasterDpi = result.dpi;
    m_pages->setPages(m_images, m_document->pageSize, std::move(result.scaled), result.scaledWidth, result.ratio);
    // Zoomed or resized while they were drawn: scaled again to what is asked now.
    m_pages->setDisplayWidth(m_pageWidth * m_zoom);
    m_stack->setCurrentWidget(m_scroll);
    const bool first = !m_rendered;
    m_rendered = true;
    if (first) emit rendered();
    // Zoomed further while these pages were drawn.
    if (neededDpi() > m_rasterDpi + 0.5 && !m_renderQueued) {
        m_renderQueued = true;
        QTimer::singleShot(0, this, [this] { render(); });
    }
}

void PdfPreviewView::showError(const QString& error) {
    m_error = error;
    m_errorDetail->setText(error);
    m_stack->setCurrentWidget(m_errorPanel);
    emit failed(error);
}

void PdfPreviewView::retranslate() {
    m_errorTitle->setText(LocalizedBuildContext::isAr() ? QStringLiteral("تعذّر عرض المستند")
                                                        : QStringLiteral("Unable to show the document"));
}

void PdfPreviewView::setPageWidth(double pageWidth, double dpi) {
    const bool newRaster = std::abs(dpi - m_dpi) > 0.01;
    m_pageWidth = pageWidth;
    m_dpi = dpi;
    if (!m_rendered) return;
    m_pages->setDisplayWidth(m_pageWidth * m_zoom);
    if (newRaster || neededDpi() > m_rasterDpi + 0.5) render();
}

void PdfPreviewView::setZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (std::abs(zoom - m_zoom) < 1e-6) return;
    // Keep the point in the middle of the viewport where it is.
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    const auto fraction = [](const QScrollBar* bar) {
        const double span = bar->maximum() + bar->pageStep();
        return span > 0 ? (bar->value() + bar->pageStep() / 2.0) / span : 0.5;
    };
    const double fx = fraction(h);
    const double fy = fraction(v);
    m_zoom = zoom;
    if (!m_rendered) return;
    m_pages->setDisplayWidth(m_pageWidth * m_zoom);
    const auto restore = [](QScrollBar* bar, double f) {
        const double span = bar->maximum() + bar->pageStep();
        bar->setValue(static_cast<int>(std::lround(f * span - bar->pageStep() / 2.0)));
    };
    restore(h, fx);
    restore(v, fy);
    // A finer raster once the enlarged pages would show their pixels.
    if (neededDpi() > m_rasterDpi + 0.5 && !m_renderQueued) {
        m_renderQueued = true;
        QTimer::singleShot(0, this, [this] { render(); });
    }
}

void PdfPreviewView::zoomBy(double factor) { setZoom(m_zoom * factor); }

bool PdfPreviewView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta != 0) zoomBy(std::pow(kZoomStep, delta / 120.0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
