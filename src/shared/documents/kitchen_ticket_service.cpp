/*
 * Builds the one-page ticket of a held order. The content becomes a list of pieces, each already
 * laid out, with a known height and a closure that draws it later; this lets the page height be
 * summed before anything is placed. The page reads right to left, so the main text of a row stands
 * on the right and the time or quantity on the left. build() goes through buildDocument(), and
 * both turn exceptions into a logged failure instead of letting them reach the caller.
 */
#include "shared/documents/kitchen_ticket_service.h"

#include "core/theme/palette.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/services/pdf/pdf_fonts.h"
#include "core/services/pdf/pdf_i18n.h"

#include <QColor>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

const QColor kBlack(Qt::black);
const QColor kTicketGrey = QColor::fromRgb(Palette::kTicketGrey);
const QColor kRule = QColor::fromRgb(Palette::kTicketRule);
const QString kSeparator = QStringLiteral("- - - - - - - - - - - - - - - - - - - -");

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignAbsolute;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignAbsolute;
constexpr Qt::Alignment kCenter = Qt::AlignHCenter;

// A laid-out piece of the ticket: its height and how to place it.
struct Piece {
    double height = 0;
    // Runs after the helper that made it has returned, so the closures below capture laid-out
    // texts and sizes by value.
    std::function<void(pdf::Page&, QPointF)> place;
};

pdf::PdfText text(const QString& content, double size, bool bold, const QColor& color, Qt::Alignment alignment) {
    const QFont font = bold ? KitchenTicketService::boldFont(size) : KitchenTicketService::regularFont(size);
    return pdfText(content, pdf::TextStyle{font, color}, alignment);
}

Piece gap(double height) {
    // An empty closure rather than none: the placing loop calls `place` on each piece, and calling
    // an empty std::function throws.
    return {height, [](pdf::Page&, QPointF) {}};
}

// Drawn with the same width it was laid out for, since wrapping and alignment were worked out
// against that width.
Piece textPiece(const pdf::PdfText& content, double width) {
    auto block = pdf::layoutText(content, width);
    return {block->height(), [block, width](pdf::Page& page, QPointF at) { page.text(block, at, width); }};
}

// The "↳" in front of an item note, drawn: no document font has the glyph,
// and a till without a font that does would print a box. Pointing right at
// the line's right end, as the glyph would stand on this right-to-left page.
constexpr double kArrowWidth = 8;
constexpr double kArrowGap = 3;

// With the corner at (0, 0) and a line height of 10, the stem runs down x = 1 from 1.8 to 6.2 and
// the shaft goes on to x = 7.5. The head is a separate stroke from (5.1, 4.0) through the tip to
// (5.1, 8.4); the second moveTo keeps it from being joined to the shaft's end by an extra line.
QPainterPath noteArrow(QPointF topLeft, double lineHeight) {
    const double x = topLeft.x() + 1;
    const double bottom = topLeft.y() + lineHeight * 0.62;
    const double right = topLeft.x() + kArrowWidth - 0.5;
    QPainterPath path;
    path.moveTo(x, topLeft.y() + lineHeight * 0.18);
    path.lineTo(x, bottom);
    path.lineTo(right, bottom);
    path.moveTo(right - 2.4, bottom - 2.2);
    path.lineTo(right, bottom);
    path.lineTo(right - 2.4, bottom + 2.2);
    return path;
}

// An item note: the drawn arrow at the right, the note to its left.
Piece notePiece(const pdf::PdfText& note, double width, double indentEnd) {
    // Space is taken from the right: in a width of 200 with an indent of 4, the arrow covers 188
    // to 196, a gap of 3 follows, and the note gets the first 185.
    const double textWidth = width - indentEnd - kArrowWidth - kArrowGap;
    auto block = pdf::layoutText(note, textWidth);
    return {block->height(), [=](pdf::Page& page, QPointF at) {
                page.text(block, at, textWidth);
                const QPointF arrowAt(at.x() + width - indentEnd - kArrowWidth, at.y());
                // Sized by the line height, not the block's height, so the arrow stays beside the
                // first line when a note wraps.
                page.stroke(noteArrow(arrowAt, block->lineHeight()), note.style.color, 0.8);
            }};
}

Piece rule(double width) {
    return {6 + 1 + 6,
            [width](pdf::Page& page, QPointF at) { page.fill(QRectF(at.x(), at.y() + 6, width, 1), kRule); }};
}

// Start text on the right, end text on the left, sharing one row.
Piece row(const pdf::PdfText& start, const pdf::PdfText& end, double width, double between) {
    // The end text is laid out first to learn its natural width, and the start text wraps in what
    // is left. In a width of 200, an end text of 30 and a gap of 8 leave 162 for the start text,
    // drawn from 38 to 200.
    auto endBlock = pdf::layoutText(end, width);
    const double endWidth = endBlock->width();
    // At least 1 pt, so the layout is never asked for a zero or negative width when the end text
    // fills the row.
    const double startWidth = std::max(1.0, width - endWidth - between);
    auto startBlock = pdf::layoutText(start, startWidth);
    const double height = std::max(startBlock->height(), endBlock->height());
    return {height, [=](pdf::Page& page, QPointF at) {
                page.text(startBlock, QPointF(at.x() + width - startWidth, at.y()), startWidth);
                page.text(endBlock, at, endWidth);
            }};
}

QString timeOf(const QDateTime& at) { return at.toString(QStringLiteral("HH:mm")); }

// Up to six characters are shown whole; "1234567" becomes "234567".
QString shortNumber(const QString& id) { return id.size() < 7 ? id : id.right(6); }

// "qty" as a whole number, any fraction dropped; a line without a number
// there cannot be prepared from the ticket.
qlonglong quantityOf(const CartLine& line) {
    const QVariant value = line.value(CartLineKey::qty);
    // Starts false, so a missing or null quantity is refused like one that does not convert. Zero
    // and negative numbers pass.
    bool ok = false;
    const double number = value.isValid() && !value.isNull() ? value.toDouble(&ok) : 0;
    // NaN and infinity are refused too, because converting them to an integer is undefined. The
    // exception ends the whole ticket: buildDocument returns a failure rather than a ticket that
    // lacks a line.
    if (!ok || !std::isfinite(number)) throw std::invalid_argument("a line of the order has no quantity");
    return static_cast<qlonglong>(std::trunc(number));
}

// Absent and null both give an empty string, so callers need only test isEmpty().
QString optionalText(const CartLine& line, const QString& key) {
    const QVariant value = line.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

}  // namespace

QFont KitchenTicketService::regularFont(double pointSize) {
    QFont font;
    font.setFamilies({PdfFonts::regularFamily()});
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    // Without hinting, glyph widths are not snapped to a device's pixel grid, so measured line
    // breaks suit the PDF as well as a screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont KitchenTicketService::boldFont(double pointSize) {
    QFont font;
    font.setFamilies({PdfFonts::boldFamily()});
    font.setPointSizeF(pointSize);
    // Bold is requested only when a bold face was loaded; asking it of the regular face would let
    // Qt thicken the glyphs artificially.
    font.setWeight(PdfFonts::hasBoldFace() ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

pdf::Document KitchenTicketService::_buildContent(const SavedOrder& order) {
    // 226.77 pt of paper less 8 on each side leaves about 210.77, the width that all pieces are
    // laid out for.
    const double width = kPageWidth - 2 * kPadding;
    std::vector<Piece> pieces;

    pieces.push_back(textPiece(text(QStringLiteral("تذكرة مطبخ"), 18, true, kBlack, kCenter), width));
    pieces.push_back(textPiece(text(QStringLiteral("Kitchen Order"), 10, false, kTicketGrey, kCenter), width));
    pieces.push_back(gap(4));
    pieces.push_back(rule(width));

    // Numbers, names and the English halves isolated: after an Arabic word
    // they would otherwise be laid out right to left ("# Order").
    const QString kind =
        order.isDineIn()
            ? QString(QStringLiteral("طاولة: ") + pdfIsolate(QString::number(order.tableNumber)) +
                      QStringLiteral("  |  ") + pdfIsolate(QString::number(order.guestsCount)) + QStringLiteral(" ضيف"))
            : QString(QStringLiteral("طلب سفري / ") + pdfIsolate(QStringLiteral("Take-Away")));
    pieces.push_back(
        row(text(kind, 11, true, kBlack, kRight), text(timeOf(order.heldAt), 11, false, kBlack, kLeft), width, 8));
    if (order.cashierName && !order.cashierName->isEmpty())
        pieces.push_back(textPiece(
            text(QStringLiteral("كاشير: ") + pdfIsolate(*order.cashierName), 9, false, kTicketGrey, kRight), width));
    pieces.push_back(rule(width));

    for (const CartLine& line : order.items()) {
        // Read before the row is built, so a line without a usable quantity stops the ticket here.
        const qlonglong qty = quantityOf(line);
        pieces.push_back(row(text(optionalText(line, CartLineKey::name), 13, true, kBlack, kRight),
                             text(QStringLiteral("× ") + QString::number(qty), 13, true, kTicketGrey, kLeft), width,
                             8));
        const QString note = optionalText(line, CartLineKey::itemNote);
        if (!note.isEmpty()) {
            pieces.push_back(gap(2));
            // The 4 is the indent from the right edge, which sets the note in slightly under its
            // item name.
            pieces.push_back(notePiece(text(note, 9, false, kTicketGrey, kRight), width, 4));
        }
        pieces.push_back(gap(8));
    }

    if (order.note && !order.note->isEmpty()) {
        pieces.push_back(textPiece(text(kSeparator, 7, false, kTicketGrey, kCenter), width));
        pieces.push_back(textPiece(text(QStringLiteral("ملاحظة الطلب:"), 9, false, kTicketGrey, kRight), width));
        pieces.push_back(textPiece(text(*order.note, 11, true, kBlack, kRight), width));
        pieces.push_back(gap(4));
    }

    pieces.push_back(textPiece(text(kSeparator, 7, false, kTicketGrey, kCenter), width));
    pieces.push_back(textPiece(
        text(QStringLiteral("رقم الطلب  /  ") + pdfIsolate(QStringLiteral("Order #")), 7, false, kTicketGrey, kCenter),
        width));
    // Only the print is shortened; the document title below keeps the full id.
    pieces.push_back(textPiece(text(QStringLiteral("#") + shortNumber(order.id), 10, true, kBlack, kCenter), width));
    pieces.push_back(gap(4));

    // Possible only because each piece was laid out when it was made; wrapped names and notes are
    // already in these heights.
    double contentHeight = 0;
    for (const Piece& piece : pieces) contentHeight += piece.height;

    pdf::Document document;
    document.title = QStringLiteral("Kitchen #") + order.id;
    // As tall as what it holds, whatever the notes and wrapped names add.
    document.pageSize = QSizeF(kPageWidth, std::ceil(contentHeight + 2 * kPadding));
    pdf::Page page;
    double y = kPadding;
    // Must advance by the same heights that were summed above, or the content would no longer
    // match the page.
    for (const Piece& piece : pieces) {
        piece.place(page, QPointF(kPadding, y));
        y += piece.height;
    }
    document.pages.push_back(std::move(page));
    return document;
}

Result<pdf::Document> KitchenTicketService::buildDocument(const SavedOrder& order) {
    try {
        return _buildContent(order);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("KitchenTicketService.build failed"), exceptionText(e),
                          QStringLiteral("KitchenTicketService"));
        // The exception's text travels in the failure as well as in the log.
        return fail(Failure(exceptionText(e)));
    }
}

std::optional<QByteArray> KitchenTicketService::build(const SavedOrder& order) {
    Result<pdf::Document> document = buildDocument(order);
    // Already logged by buildDocument, so it is not logged again.
    if (!document) return std::nullopt;
    try {
        QByteArray bytes = document->toPdf();
        // Thrown rather than returned, so that empty output takes the same logging path as a
        // writer error.
        if (bytes.isEmpty()) throw std::runtime_error("the PDF writer produced nothing");
        return bytes;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("KitchenTicketService.build failed"), exceptionText(e),
                          QStringLiteral("KitchenTicketService"));
        return std::nullopt;
    }
}
