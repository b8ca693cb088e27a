#pragma once

#include "core/services/pdf/pdf_text.h"
#include "core/services/pdf/qr_matrix.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace pdf {

// The page description of a document: every page is a list of drawing
// operations placed in points from the page's top left corner. It is built
// once and painted onto PDF bytes, a preview image or a printer, so all
// three show the same thing.
struct TextOp {
    TextBlockPtr block;
    QPointF topLeft;
    double boxWidth = 0;
};

// A filled and/or framed rectangle; the frame lies inside the rectangle.
struct BoxOp {
    QRectF rect;
    QColor fill;  // invalid: not filled
    QColor border;
    double borderWidth = 0;  // 0: no frame
    double radius = 0;       // rounded corners
};

// An image fitted into the rectangle, keeping its proportions, centred.
struct ImageOp {
    QRectF rect;
    QImage image;
};

// A QR code filling the square, black modules on a clear background.
struct QrOp {
    QRectF rect;
    QrMatrix matrix;
};

// Lines stroked with a round pen: a small mark that no document font carries.
struct PathOp {
    QPainterPath path;
    QColor color;
    double width = 1;
};

using Op = std::variant<TextOp, BoxOp, ImageOp, QrOp, PathOp>;

struct Page {
    std::vector<Op> ops;

    void text(const TextBlockPtr& block, QPointF topLeft, double boxWidth) {
        ops.emplace_back(TextOp{block, topLeft, boxWidth});
    }
    void fill(const QRectF& rect, const QColor& color) { ops.emplace_back(BoxOp{rect, color, {}, 0}); }
    void frame(const QRectF& rect, const QColor& color, double width, const QColor& fillColor = {}) {
        ops.emplace_back(BoxOp{rect, fillColor, color, width});
    }
    void roundedBox(const QRectF& rect, double radius, const QColor& fillColor, const QColor& borderColor = {},
                    double borderWidth = 0) {
        ops.emplace_back(BoxOp{rect, fillColor, borderColor, borderWidth, radius});
    }
    void image(const QRectF& rect, const QImage& image) { ops.emplace_back(ImageOp{rect, image}); }
    void qr(const QRectF& rect, const QrMatrix& matrix) { ops.emplace_back(QrOp{rect, matrix}); }
    void stroke(const QPainterPath& path, const QColor& color, double width) {
        ops.emplace_back(PathOp{path, color, width});
    }
};

class Document {
public:
    static constexpr int kPdfResolution = 1200;

    QSizeF pageSize;  // points, the same for every page
    QString title;
    std::vector<Page> pages;

    // The PDF file: real text in embedded fonts, one page per page, with
    // the page size as given (also when it is not a whole number of points).
    QByteArray toPdf() const;
    // One page as an image at `dpi` (white background).
    QImage toImage(int pageIndex, double dpi) const;
    // Paints one page with a painter whose unit is the point.
    void paintPage(QPainter& painter, int pageIndex) const;
    // Paints pages `from` to `to` (1-based, 0 for all) onto a PDF writer or
    // a printer at its own resolution, starting on the device's current
    // page. False when the device cannot be painted on.
    bool print(QPagedPaintDevice& device, int from = 0, int to = 0) const;
    // The same document with pages `from` to `to` only (1-based, 0 for all).
    Document range(int from, int to) const;
};

}  // namespace pdf
