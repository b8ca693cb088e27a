#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/services/pdf/pdf_document.h"

class QLabel;
class QPainter;
class QScrollArea;
class QStackedLayout;

// The pages of one document, drawn one under the other at the width the
// view is given, with 8 px of space around them.
class PreviewPages final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpace = 8;

    explicit PreviewPages(QWidget* parent = nullptr);

    // The rendered pages, with each already scaled to `width` at `ratio`
    // (scaledPage()); pages scaled to another width or ratio, or none, are
    // scaled again here.
    void setPages(QList<QImage> pages, QSizeF pagePoints, QList<QImage> scaled, double width, double ratio);
    void setDisplayWidth(double width);
    // A rendered page as it is drawn `width` logical pixels wide on a screen
    // of `ratio` device pixels per pixel. Safe on any thread.
    static QImage scaledPage(const QImage& page, QSizeF pagePoints, double width, double ratio);
    double displayWidth() const { return m_displayWidth; }
    // Every picture it holds, handed over; it shows nothing after.
    QList<QImage> takePictures();
    // Where page `index` is drawn, in this widget.
    QRect pageRect(int index) const;

    QSize sizeHint() const override;

    // The soft edge and frame line around a page drawn at `page`, all of it
    // within edgeOf(page) and outside the page.
    static void paintEdge(QPainter& painter, const QRect& page);
    static QRect edgeOf(const QRect& page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A piece of the edge around a page, placed from the page's top left.
    struct EdgeStrip {
        QPoint at;
        QImage picture;
    };

    void rescale();
    void showScaled(QList<QImage> scaled);
    static QList<EdgeStrip> drawEdgeStrips(QSize page, double ratio);
    const QList<EdgeStrip>& edgeStrips(QSize page);

    QList<QImage> m_pages;
    // The pages at the drawn size, made once per size. Pictures, not pixmaps:
    // a page let go of is freed on a worker.
    QList<QImage> m_scaled;
    QSizeF m_pagePoints;
    double m_displayWidth = 0;
    QList<EdgeStrip> m_edge;  // for pages of m_edgePage at m_edgeRatio
    QSize m_edgePage;
    double m_edgeRatio = 0;
};

// The on-screen preview of a document: it asks its builder for the page
// description once, renders each page to an image and shows them scrollable
// and zoomable (Ctrl + wheel, Ctrl + plus / minus, Ctrl + 0). A builder that
// throws leaves an error display in place of the pages. Building and
// rendering run on a worker (the builder gets called there, so it works on
// copies): the page around the view stays live while a long document is
// laid out.
class PdfPreviewView final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<pdf::Document()>;

    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;

    // `pageWidth` is the drawn width of a page in logical pixels at zoom 1;
    // `dpi` the resolution the pages are rendered at.
    PdfPreviewView(Builder builder, double pageWidth, double dpi, QWidget* parent = nullptr);
    ~PdfPreviewView() override;

    void setPageWidth(double pageWidth, double dpi);
    double pageWidth() const { return m_pageWidth; }
    double dpi() const { return m_dpi; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    bool isRendered() const { return m_rendered; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    // The rendered pages and the page size they were rendered from.
    const QList<QImage>& pageImages() const { return m_images; }
    QSizeF pagePoints() const;
    // The resolution the shown images were rendered at.
    double rasterDpi() const { return m_rasterDpi; }
    PreviewPages* pages() const { return m_pages; }
    QScrollArea* scrollArea() const { return m_scroll; }

signals:
    void rendered();
    void failed(const QString& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a worker made: the document (built when none was given) and its
    // pages at one resolution, or why not.
    struct Drawn {
        std::shared_ptr<const pdf::Document> document;
        QList<QImage> images;
        // The images at the drawn width, so the window only puts them up.
        QList<QImage> scaled;
        double scaledWidth = 0;
        double ratio = 1;
        double dpi = 0;
        QString error;
    };

    void build();
    void render();
    // Builds (when there is no document yet) and renders on a worker; the
    // newest request's pages are shown, an older one's are dropped.
    void draw();
    void drawn(Drawn result);
    void zoomBy(double factor);
    double neededDpi() const;
    static double neededDpi(const pdf::Document& document, double devicePixels, double leastDpi);
    void showError(const QString& error);
    void retranslate();

    Builder m_builder;
    std::shared_ptr<const pdf::Document> m_document;
    double m_pageWidth;
    double m_dpi;
    double m_rasterDpi = 0;
    double m_zoom = 1;
    bool m_rendered = false;
    bool m_renderQueued = false;
    quint64 m_drawTicket = 0;
    QString m_error;
    QList<QImage> m_images;

    QStackedLayout* m_stack;
    QScrollArea* m_scroll;
    PreviewPages* m_pages;
    QWidget* m_errorPanel;
    QLabel* m_errorTitle;
    QLabel* m_errorDetail;
};
