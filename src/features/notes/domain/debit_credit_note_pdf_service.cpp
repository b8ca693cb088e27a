/*
 * Lays out a debit or credit note as a receipt on 80 mm paper and turns it into PDF bytes. Every
 * part of the receipt is a block, a height fixed when it is built plus a closure that draws it at
 * a point given later, so text is measured before anything is placed. The PDF entry point fetches
 * the store's details, and the layout that takes both note and store stacks the blocks in reading
 * order and hands them to the roll document. Amounts are printed as the note holds them; only the
 * VAT rate shown is worked out here. The store's language sets the reading direction, not the
 * wording of the labels.
 */
#include "features/notes/domain/debit_credit_note_pdf_service.h"

#include "core/logging/file_logger.h"
#include "core/services/zatca/zatca_qr_generator.h"
#include "core/utils/money.h"
#include "shared/documents/invoice_document_kit.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/note_wording.h"
#include "features/notes/domain/note_lines.h"

#include <algorithm>
#include <array>

using namespace invoice_doc;
using namespace note_wording;

namespace {

const QColor kNoteGreen = QColor::fromRgb(Palette::kNoteGreen);

// The note's labels are bilingual whatever the store's invoice language.
QString labelOf(const Words& words) { return words.both() + QLatin1Char(':'); }

// Builds blocks for one width and reading direction. The closures take the copies `w` and `r`
// instead of the members: naming `width` inside a [=] lambda would capture `this`, and the inner
// layout in `reference` is a local that is gone by the time its rows are drawn.
struct NoteLayout {
    double width;
    bool rtl;

    // Label at the start, value at the end; the value wraps in what the label leaves.
    Block labelled(const QString& label, const QString& value, double size, const QColor& labelColor,
                   const QColor& valueColor, double padY) const {
        // The label is laid out first, in at most 60% of the width, so a long one wraps and leaves
        // room for the value. With a width of 200 and a label 50 wide, the value gets 200 - 50 - 6
        // = 144. The 6 keeps the two apart, and the floor of 1 keeps the value's width positive in
        // a very narrow layout.
        auto labelText = pdf::layoutText(txt(label, size, false, labelColor, startAlign(rtl)), width * 0.6);
        const double labelWidth = labelText->width();
        const double valueWidth = std::max(1.0, width - labelWidth - 6);
        auto valueText = pdf::layoutText(txt(value, size, false, valueColor, endAlign(rtl)), valueWidth);
        const double w = width;
        const bool r = rtl;
        // The taller of the two sets the row's height; both start at the same top, so a value that
        // wraps runs down beside its label.
        return Block{std::max(labelText->height(), valueText->height()) + 2 * padY, [=](pdf::Page& page, QPointF at) {
                         page.text(labelText, QPointF(atStart(at.x(), w, labelWidth, r), at.y() + padY), labelWidth);
                         page.text(valueText, QPointF(atEnd(at.x(), w, valueWidth, r), at.y() + padY), valueWidth);
                     }};
    }
    Block metaRow(const QString& label, const QString& value) const {
        return labelled(label, value, 8.5, kMuted, kSlateGrey, 1.5);
    }
    Block summaryRow(const QString& label, const QString& value) const {
        return labelled(label, value, 9, kSlateGrey, kNearBlack, 2);
    }

    Block rule(double after) const {
        const double w = width;
        return Block{1 + after, [=](pdf::Page& page, QPointF at) { page.fill(QRectF(at.x(), at.y(), w, 1), kBorder); }};
    }

    // The cited sale, framed.
    Block reference(const DebitCreditNote& note) const {
        constexpr double kFrame = 1, kPad = 6;
        // The rows are laid out in what the frame and padding leave on both sides: a width of 200
        // gives 200 - 2 * 7 = 186. Drawing shifts them by the same 7, so the two must change
        // together.
        const NoteLayout inner{width - 2 * (kFrame + kPad), rtl};
        std::vector<Block> rows;
        rows.push_back(textBlock(txt(kOriginalReference.both(), 9, true, kSlateGrey, kCenter), inner.width));
        rows.push_back(gap(4));
        rows.push_back(inner.metaRow(labelOf(kInvoiceId), note.originalInvoiceId));
        rows.push_back(
            inner.metaRow(labelOf(kInvoiceDate), DebitCreditNotePdfService::dateText(note.originalInvoiceDate)));
        rows.push_back(inner.metaRow(labelOf(kInvoiceTotal), Money::format(note.originalInvoiceTotal)));
        // The height has to be known before the block is returned, so it is summed here from the
        // same rows, gap included, that the closure later steps through. The closure keeps its own
        // copy of the rows.
        double contentHeight = 0;
        for (const Block& row : rows) contentHeight += row.height;
        const double w = width;
        const double height = contentHeight + 2 * (kFrame + kPad);
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         page.frame(QRectF(at.x(), at.y(), w, height), kBorder, kFrame);
                         double y = at.y() + kFrame + kPad;
                         for (const Block& row : rows) {
                             row.place(page, QPointF(at.x() + kFrame + kPad, y));
                             y += row.height;
                         }
                     }};
    }

    // Item | Qty | Price, the item at the reading start.
    Block tableRow(const std::array<QString, 3>& texts, bool header, const QColor& fill) const {
        // The shares add up to 9, the divisor used below: a width of 180 gives columns of 80, 40
        // and 60. Changing a share means changing that divisor as well, or the columns no longer
        // fill the width.
        static constexpr std::array<double, 3> kShares{4, 2, 3};
        constexpr double kPadX = 2, kPadY = 4;
        // Only the item's alignment follows the reading direction; quantity and price keep theirs
        // in both.
        const std::array<Qt::Alignment, 3> aligns{startAlign(rtl), kCenter, kRight};
        std::array<double, 3> widths{};
        std::array<pdf::TextBlockPtr, 3> cells;
        double contentHeight = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            widths[i] = width * kShares[i] / 9.0;
            const pdf::PdfText text = txt(texts[i], 9, header, header ? QColor(Qt::white) : kNearBlack, aligns[i]);
            // Quantities and amounts stay whole: a smaller size, never a wrap.
            cells[i] = !header && i > 0 ? pdf::layoutOnOneLine(text, widths[i] - 2 * kPadX)
                                        : pdf::layoutText(text, widths[i] - 2 * kPadX);
            // The tallest cell sets the height, so a description that wraps makes the whole row,
            // and its fill, taller.
            contentHeight = std::max(contentHeight, cells[i]->height());
        }
        const double w = width;
        const bool r = rtl;
        const double height = contentHeight + 2 * kPadY;
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         // An invalid colour, as `QColor()` gives, means no fill.
                         if (fill.isValid()) page.fill(QRectF(at.x(), at.y(), w, height), fill);
                         // Right to left, x starts at the right edge and steps back before each
                         // cell is drawn; left to right, it steps on afterwards. For a width of
                         // 180 the cells begin at 100, 60 and 0 in the first case, and at 0, 80
                         // and 120 in the second.
                         double x = r ? at.x() + w : at.x();
                         for (size_t i = 0; i < cells.size(); ++i) {
                             if (r) x -= widths[i];
                             page.text(cells[i], QPointF(x + kPadX, at.y() + kPadY), widths[i] - 2 * kPadX);
                             if (!r) x += widths[i];
                         }
                     }};
    }

    Block grandTotal(const QString& label, const QString& value) const {
        constexpr double kPad = 6;
        const double inner = width - 2 * kPad;
        // Measured in the opposite order to `labelled`: the amount may take the full inner width
        // and the label wraps in the rest. With a width of 200 the inner width is 188, and an
        // amount 60 wide leaves the label 122.
        auto valueText = pdf::layoutText(txt(value, 11, true, kNoteGreen, endAlign(rtl)), inner);
        const double valueWidth = valueText->width();
        const double labelWidth = std::max(1.0, inner - valueWidth - 6);
        auto labelText = pdf::layoutText(txt(label, 10, true, kNoteGreen, startAlign(rtl)), labelWidth);
        const double contentHeight = std::max(labelText->height(), valueText->height());
        const double w = width;
        const bool r = rtl;
        return Block{
            contentHeight + 2 * kPad, [=](pdf::Page& page, QPointF at) {
                page.fill(QRectF(at.x(), at.y(), w, contentHeight + 2 * kPad), kPaleGrey);
                const double x = at.x() + kPad;
                const double top = at.y() + kPad;
                // The shorter text is centred against the taller: 12 high beside 30 starts 9
                // lower.
                page.text(labelText,
                          QPointF(atStart(x, inner, labelWidth, r), top + (contentHeight - labelText->height()) / 2),
                          labelWidth);
                page.text(valueText,
                          QPointF(atEnd(x, inner, valueWidth, r), top + (contentHeight - valueText->height()) / 2),
                          valueWidth);
            }};
    }
};

// The QR code without the receipt's frame and caption: the note prints its own footer.
Block plainQr(const QString& text, double size, double width) {
    // Text that cannot be encoded gives a block of no height, so the receipt still prints, without
    // a code. The text must keep to Latin-1 characters, as `toLatin1` loses the others.
    const std::optional<pdf::QrMatrix> matrix = pdf::QrMatrix::encode(text.toLatin1());
    if (!matrix) return gap(0);
    const pdf::QrMatrix qr = *matrix;
    return Block{size, [=](pdf::Page& page, QPointF at) {
                     page.qr(QRectF(at.x() + (width - size) / 2, at.y(), size, size), qr);
                 }};
}

}  // namespace

// Shown in the machine's local time on a 24-hour clock; an invalid time gives empty text.
QString DebitCreditNotePdfService::dateText(const QDateTime& at) {
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The highest rate among the lines. The store's rate stands in only for a note without lines: one
// whose lines are all zero-rated shows 0.
double DebitCreditNotePdfService::_vatRate(const DebitCreditNote& note, double storeRate) {
    if (note.items.isEmpty()) return storeRate;
    // A zero-rated line beside standard ones does not change the rate shown.
    double rate = 0;
    for (const DebitCreditNoteItem& item : note.items) rate = std::max(rate, item.vatRate);
    return rate;
}

// Nothing comes back when the store's VAT number fails the check or the generator throws. The
// caller then leaves the code out, so neither case stops the note from printing.
std::optional<QString> DebitCreditNotePdfService::zatcaQr(const DocumentStore& store, const DebitCreditNote& note) {
    if (!ZatcaQrGenerator::isValidVatNumber(store.vat)) return std::nullopt;
    try {
        // The total and VAT encoded are the note's own changes, the same figures the receipt
        // prints, not those of the cited sale.
        return ZatcaQrGenerator::fromInvoice(note.createdAt,
                                             store.name.isEmpty() ? QStringLiteral("Tallora") : store.name, store.vat,
                                             note.grandTotalChange, note.vatChange);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("❌ ZATCA QR generation failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

pdf::Document DebitCreditNotePdfService::receiptDocument(const DebitCreditNote& note, const DocumentStore& store) {
    const PaperWidth paper{PaperWidth::k80mm};
    const NoteLayout n{paper.contentWidth(), store.printInArabic()};
    const double W = n.width;
    const bool debit = note.isDebit();

    std::vector<Block> blocks;
    // Without a logo no block is added and the heading moves up. The image is drawn into a centred
    // square of 46 whatever its own proportions.
    if (const std::optional<QImage> logo = InvoicePdfService::loadLogo(logoPathOf(store.logoPath))) {
        const QImage image = *logo;
        blocks.push_back(Block{46, [=](pdf::Page& page, QPointF at) {
                                   page.image(QRectF(at.x() + (W - 46) / 2, at.y(), 46, 46), image);
                               }});
    }
    blocks.push_back(gap(4));
    blocks.push_back(textBlock(txt(pdfIsolate(store.name), 14, true, kNearBlack, kCenter), W));
    if (!store.address.isEmpty()) blocks.push_back(textBlock(txt(store.address, 10, false, kMuted, kCenter), W));
    if (!store.vat.isEmpty())
        blocks.push_back(
            textBlock(txt(QStringLiteral("VAT: ") + pdfIsolate(store.vat), 10, false, kMuted, kCenter), W));
    blocks.push_back(gap(10));
    blocks.push_back(n.rule(6));
    // Both titles are printed, English above Arabic, in either reading direction.
    blocks.push_back(textBlock(txt(debit ? kDebitTitle.en() : kCreditTitle.en(), 13, true, kNoteGreen, kCenter), W));
    blocks.push_back(textBlock(txt(debit ? kDebitTitle.ar() : kCreditTitle.ar(), 13, true, kNoteGreen, kCenter), W));
    blocks.push_back(gap(10));
    blocks.push_back(n.metaRow(labelOf(kNoteNo), note.id));
    blocks.push_back(n.metaRow(labelOf(kDate), dateText(note.createdAt)));
    blocks.push_back(n.metaRow(labelOf(kCashier), note.cashierName));
    blocks.push_back(gap(8));
    blocks.push_back(n.reference(note));
    blocks.push_back(gap(10));
    blocks.push_back(
        n.tableRow({QStringLiteral("Item / البند"), QStringLiteral("Qty / الكمية"), QStringLiteral("Price / السعر")},
                   true, kNoteGreen));
    // Counted by index for the stripes: the first line is plain under the green header, the second
    // grey, and so on.
    for (qsizetype i = 0; i < note.items.size(); ++i) {
        const DebitCreditNoteItem& item = note.items.at(i);
        // The price is that of one unit: three units at 10 show 10, not 30, so this column need
        // not add up to the net change below.
        blocks.push_back(
            n.tableRow({item.description, NoteLines::quantityText(item.quantity), Money::format(item.unitPrice)}, false,
                       i % 2 == 1 ? kPaleGrey : QColor()));
    }
    blocks.push_back(n.rule(6));
    blocks.push_back(n.summaryRow(labelOf(kNetChange), Money::format(note.netChange)));
    // The rate the note was worked out at, not a fixed one.
    blocks.push_back(n.summaryRow(kVatChange.en() + QStringLiteral(" (") +
                                      NoteLines::ratePercentText(_vatRate(note, store.vatRate)) +
                                      QStringLiteral("%) / ") + kVatChange.ar() + QLatin1Char(':'),
                                  Money::format(note.vatChange)));
    blocks.push_back(gap(4));
    blocks.push_back(
        n.grandTotal(labelOf(debit ? kGrandTotalIncrease : kGrandTotalRefund), Money::format(note.grandTotalChange)));
    blocks.push_back(gap(12));
    // The gaps around the code stay when it is left out.
    if (const std::optional<QString> qr = zatcaQr(store, note)) blocks.push_back(plainQr(*qr, 72, W));
    blocks.push_back(gap(6));
    blocks.push_back(textBlock(txt(kFooter.both(), 7, false, kMuted, kCenter), W));
    return rollDocument(blocks, paper, note.id);
}

pdf::Document DebitCreditNotePdfService::receiptDocument(const DebitCreditNote& note) {
    return receiptDocument(note, InvoicePdfService::loadStore());
}

QByteArray DebitCreditNotePdfService::buildReceipt(const DebitCreditNote& note) {
    return receiptDocument(note).toPdf();
}
