/*
 * Paints pages of drawing operations, measured in points, onto PDF bytes, an image or a paged
 * device. paintPage sends each operation to the paintOp overload for its type, in list order, so
 * later operations cover earlier ones. print scales points to device units and calls paintPage
 * page by page; toPdf runs print on a PDF writer and then corrects the page width in the finished
 * bytes. toImage goes through the same paintPage with a scale of its own.
 */
#include "core/services/pdf/pdf_document.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pdf {

namespace {

void paintOp(QPainter& painter, const TextOp& op) { op.block->draw(painter, op.topLeft, op.boxWidth); }

void paintOp(QPainter& painter, const BoxOp& op) {
    // Fill and frame are drawn in one call here, so both follow the same curve.
    if (op.radius > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const bool framed = op.borderWidth > 0 && op.border.isValid();
        // A pen is centred on its outline, so the outline moves in by half the pen. A 2 pt frame
        // on a box from 0 to 100 runs along 1 and 99 and covers 0 to 2 and 98 to 100.
        const double half = framed ? op.borderWidth / 2 : 0;
        QPen pen(op.border, op.borderWidth);
        painter.setPen(framed ? pen : QPen(Qt::NoPen));
        painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(op.rect.adjusted(half, half, -half, -half), op.radius, op.radius);
        painter.restore();
        return;
    }
    // The fill comes first so that the frame lies on top of it.
    if (op.fill.isValid()) painter.fillRect(op.rect, op.fill);
    if (op.borderWidth > 0 && op.border.isValid()) {
        painter.save();
        QPen pen(op.border, op.borderWidth);
        // Qt's default bevel join would cut off the corners of the frame.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double half = op.borderWidth / 2;
        painter.drawRect(op.rect.adjusted(half, half, -half, -half));
        painter.restore();
    }
}

void paintOp(QPainter& painter, const ImageOp& op) {
    if (op.image.isNull()) return;
    QSizeF size = op.image.size();
    // The pixel size serves only as a proportion: an image of 200 by 100 in a square of 50 becomes
    // 50 by 25, with 12.5 left free above and below.
    size.scale(op.rect.size(), Qt::KeepAspectRatio);
    const QRectF target(op.rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, op.image);
    painter.restore();
}

void paintOp(QPainter& painter, const QrOp& op) {
    const int n = op.matrix.size;
    if (n <= 0) return;
    // Taken from the width alone, so the rectangle has to be square for the code to fill it.
    const double module = op.rect.width() / n;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < n; ++y) {
        int x = 0;
        while (x < n) {
            if (!op.matrix.dark(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring dark modules in a row become one rectangle, which leaves no seams
            // between them. With a module of 1.5, dark cells 2 to 4 give a rectangle that starts
            // at 3 and is 4.5 wide.
            const int start = x;
            while (x < n && op.matrix.dark(x, y)) ++x;
            path.addRect(
                QRectF(op.rect.left() + start * module, op.rect.top() + y * module, (x - start) * module, module));
        }
    }
    painter.save();
    // Crisp module edges: a scanner reads hard black and white best.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, Qt::black);
    painter.restore();
}

void paintOp(QPainter& painter, const PathOp& op) {
    painter.save();
    // The stroke is centred on the path and so reaches half its width beyond it. A closed path
    // stays unfilled.
    QPen pen(op.color, op.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(op.path);
    painter.restore();
}

// Qt writes the media box in whole points; a roll of 80 mm is 226.77 pt,
// so the width is written back exactly. The number keeps its length, which
// keeps every byte offset of the file valid.
void writeExactWidth(QByteArray& pdfBytes, double exactWidth) {
    const double rounded = std::round(exactWidth);
    if (rounded == exactWidth) return;
    const QByteArray prefix = "/MediaBox [0 0 ";
    // For 226.77 the text searched for holds 227.000000, ten characters. Three whole digits and
    // the point leave six decimals, so 226.770000 takes its place.
    const QByteArray written = prefix + QByteArray::number(rounded, 'f') + ' ';
    const qsizetype numberLength = written.size() - prefix.size() - 1;
    // Counted from the floor, since rounding can add a digit: 99.6 is written as 100.000000 and
    // needs seven decimals, 99.6000000, to stay ten characters long.
    const qsizetype wholeDigits = QByteArray::number(std::floor(exactWidth), 'f', 0).size();
    const qsizetype decimals = numberLength - wholeDigits - 1;
    if (decimals < 1) return;
    const QByteArray exact = prefix + QByteArray::number(exactWidth, 'f', static_cast<int>(decimals)) + ' ';
    if (exact.size() != written.size()) return;
    // Replaces every match, so the media boxes of all pages change together. Without a match the
    // bytes stay as they are.
    pdfBytes.replace(written, exact);
}

// Pages `from` to `to` (1-based, 0 for all) as 0-based first and last.
std::pair<int, int> pageSpan(int count, int from, int to) {
    // Of 3 pages, 2 to 9 gives {1, 2} and 0 to 0 gives {0, 2}. Without pages the last index is -1
    // and the first can be -1 too, which is why range raises it to 0 and paintPage checks its
    // index.
    const int first = from > 0 ? std::min(from, count) - 1 : 0;
    const int last = to > 0 ? std::min(to, count) - 1 : count - 1;
    return {first, last};
}

}  // namespace

void Document::paintPage(QPainter& painter, int pageIndex) const {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return;
    for (const Op& op : pages[static_cast<size_t>(pageIndex)].ops)
        std::visit([&painter](const auto& o) { paintOp(painter, o); }, op);
}

bool Document::print(QPagedPaintDevice& device, int from, int to) const {
    const auto [first, last] = pageSpan(static_cast<int>(pages.size()), from, to);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A device of 1200 dpi gets about 16.67 units to the point.
    const double scaleX = device.logicalDpiX() / 72.0;
    const double scaleY = device.logicalDpiY() / 72.0;
    for (int i = first; i <= last; ++i) {
        // The device already stands on its first page; a call before that one would leave a blank
        // page in front.
        if (i > first) device.newPage();
        // Saved and restored for each page, or the scale would multiply from one page to the next.
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

Document Document::range(int from, int to) const {
    const auto [first, last] = pageSpan(static_cast<int>(pages.size()), from, to);
    Document part;
    part.pageSize = pageSize;
    part.title = title;
    // A span that ends before it starts, such as 3 to 2, gives a document with size and title but
    // no pages.
    for (int i = std::max(first, 0); i <= last; ++i) part.pages.push_back(pages[static_cast<size_t>(i)]);
    return part;
}

QByteArray Document::toPdf() const {
    QByteArray bytes;
    {
        // The inner scope destroys the writer and the buffer before the bytes are edited, so the
        // width is corrected in a complete file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Tallora POS"));
        writer.setTitle(title);
        // ExactMatch keeps Qt from swapping the size for a standard one close to it, and zero
        // margins put the origin at the corner of the paper.
        writer.setPageLayout(QPageLayout(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        if (!print(writer)) return {};
    }
    writeExactWidth(bytes, pageSize.width());
    return bytes;
}

QImage Document::toImage(int pageIndex, double dpi) const {
    const double scale = dpi / 72.0;
    // Rounded up so that a part of a pixel is not cut off: 226.77 pt at 144 dpi is 453.54 and
    // becomes 454 pixels.
    QImage image(static_cast<int>(std::ceil(pageSize.width() * scale)),
                 static_cast<int>(std::ceil(pageSize.height() * scale)), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels until it is filled. With a page index out of range this
    // white page is the result.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    paintPage(painter, pageIndex);
    return image;
}

}  // namespace pdf
