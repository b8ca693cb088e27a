// The roll receipt: one page as tall as its content, 80 or 58 mm wide.

#include "shared/documents/invoice_document_kit.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/note_wording.h"
#include "shared/documents/paper_width.h"

#include "core/utils/money.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace invoice_doc;
using note_wording::Words;

namespace {

// Makes the receipt's rows for one content width, scale and language. Each method lays out its
// texts at once and returns a Block that draws them later. The closures use local copies such as
// `w` and `r` because naming a member inside [=] would capture `this`, and the Receipt may be gone
// by then: the `inner` one in reference() lives only until that method returns.
struct Receipt {
    double width;  // between the margins
    // On a 58 mm roll this is 0.725, so 8.5 pt text becomes about 6.16 pt. Several small gaps and
    // line thicknesses are plain points and do not scale.
    double s;      // sizes scale with the roll
    Flags flags;

    bool rtl() const { return flags.rtl(); }
    QString label(const Words& words) const { return flags.label(words.ar(), words.en()); }

    // Label at the start, the value at the end, right-aligned, wrapping in
    // what the label leaves.
    Block metaRow(const QString& label, const QString& value) const {
        // Laid out against the full width first, only to learn how wide the label really is.
        auto labelText = pdf::layoutText(txt(label, 8.5 * s, false, kMuted, startAlign(rtl())), width);
        const double labelWidth = labelText->width();
        // With a width of 200 and a label of 50, the value gets 142. Left to right it covers 58 to
        // 200; right to left the label moves to 150 and the value covers 0 to 142.
        const double valueWidth = std::max(1.0, width - labelWidth - 8);
        auto valueText = pdf::layoutText(txt(value, 8.5 * s, true, kNearBlack, kRight), valueWidth);
        const double w = width;
        const bool r = rtl();
        // The 2 extra points are split by the y offset of 1 into one above and one below the text.
        return Block{std::max(labelText->height(), valueText->height()) + 2, [=](pdf::Page& page, QPointF at) {
                         page.text(labelText, QPointF(atStart(at.x(), w, labelWidth, r), at.y() + 1), labelWidth);
                         page.text(valueText, QPointF(atEnd(at.x(), w, valueWidth, r), at.y() + 1), valueWidth);
                     }};
    }

    Block totalRow(const QString& label, const QString& value) const {
        // The reverse of metaRow: the amount is measured first and keeps its natural width, and
        // the label wraps in the rest. In a width of 200, an amount of 60 leaves 134 for the
        // label.
        auto valueText = pdf::layoutText(txt(value, 9 * s, false, kNearBlack, endAlign(rtl())), width);
        const double valueWidth = valueText->width();
        const double labelWidth = std::max(1.0, width - valueWidth - 6);
        auto labelText = pdf::layoutText(txt(label, 9 * s, false, kSlateGrey, startAlign(rtl())), labelWidth);
        const double w = width;
        const bool r = rtl();
        return Block{std::max(labelText->height(), valueText->height()) + 3, [=](pdf::Page& page, QPointF at) {
                         page.text(labelText, QPointF(atStart(at.x(), w, labelWidth, r), at.y() + 1.5), labelWidth);
                         page.text(valueText, QPointF(atEnd(at.x(), w, valueWidth, r), at.y() + 1.5), valueWidth);
                     }};
    }

    Block grandTotal(const QString& label, const QString& value) const {
        // This kBorder is a thickness and hides the colour of the same name from the kit, so the
        // frame's colour is given as Qt::black.
        constexpr double kBorder = 1, kPadX = 6, kPadY = 5;
        // Border and padding take 7 pt on each side, so a width of 200 leaves 186 for label and
        // value.
        const double inner = width - 2 * (kBorder + kPadX);
        auto valueText = pdf::layoutText(txt(value, 12 * s, true, Qt::black, endAlign(rtl())), inner);
        const double valueWidth = valueText->width();
        const double labelWidth = std::max(1.0, inner - valueWidth - 6);
        auto labelText = pdf::layoutText(txt(label, 11 * s, true, kNearBlack, startAlign(rtl())), labelWidth);
        const double contentHeight = std::max(labelText->height(), valueText->height());
        const double w = width;
        const bool r = rtl();
        return Block{
            contentHeight + 2 * (kBorder + kPadY), [=](pdf::Page& page, QPointF at) {
                page.frame(QRectF(at.x(), at.y(), w, contentHeight + 2 * (kBorder + kPadY)), Qt::black, kBorder);
                const double x = at.x() + kBorder + kPadX;
                const double top = at.y() + kBorder + kPadY;
                // Label and value differ in size, and either may wrap, so each is centred
                // vertically against the taller of the two.
                page.text(labelText,
                          QPointF(atStart(x, inner, labelWidth, r), top + (contentHeight - labelText->height()) / 2),
                          labelWidth);
                page.text(valueText,
                          QPointF(atEnd(x, inner, valueWidth, r), top + (contentHeight - valueText->height()) / 2),
                          valueWidth);
            }};
    }

    Block titleBand(const QString& title) const {
        auto text = pdf::layoutText(txt(title, 11 * s, true, kNearBlack, kCenter), width);
        const double w = width;
        // The sum reads from top to bottom: line, space, text, space, line. A title 14 high makes
        // a band of 24, with the lower line drawn at 23.
        return Block{1 + 4 + text->height() + 4 + 1, [=](pdf::Page& page, QPointF at) {
                         page.fill(QRectF(at.x(), at.y(), w, 1), Qt::black);
                         page.text(text, QPointF(at.x(), at.y() + 5), w);
                         page.fill(QRectF(at.x(), at.y() + 5 + text->height() + 4, w, 1), Qt::black);
                     }};
    }

    // The sale a refund pays back on, framed as the credit note cites it;
    // what is no longer stored of it is left out.
    Block reference(const RefundedInvoice& original) const {
        constexpr double kFrame = 1, kPad = 6;
        // A second Receipt, narrower by the frame and padding (14 pt in all), so metaRow can be
        // reused and measures its rows to fit inside the box.
        const Receipt inner{width - 2 * (kFrame + kPad), s, flags};
        std::vector<Block> rows;
        rows.push_back(
            textBlock(txt(label(note_wording::kOriginalReference), 9 * s, true, kSlateGrey, kCenter), inner.width));
        rows.push_back(gap(4));
        rows.push_back(inner.metaRow(label(note_wording::kInvoiceId), original.number));
        // Date and total are optional; a missing one adds no row, and the box shrinks with it.
        if (original.date)
            rows.push_back(
                inner.metaRow(label(note_wording::kInvoiceDate), InvoicePdfService::dateText(*original.date)));
        if (original.total)
            rows.push_back(inner.metaRow(label(note_wording::kInvoiceTotal), Money::format(*original.total)));
        // Summed before the closure is made, because the frame is drawn ahead of the rows and
        // needs its full height.
        double contentHeight = 0;
        for (const Block& row : rows) contentHeight += row.height;
        const double w = width;
        const double height = contentHeight + 2 * (kFrame + kPad);
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         page.roundedBox(QRectF(at.x(), at.y(), w, height), 6, QColor(), kBorder, kFrame);
                         double y = at.y() + kFrame + kPad;
                         // The rows were copied into the closure, so this block owns its inner
                         // blocks and can be placed on its own.
                         for (const Block& row : rows) {
                             row.place(page, QPointF(at.x() + kFrame + kPad, y));
                             y += row.height;
                         }
                     }};
    }

    Block divider() const {
        const double w = width;
        return Block{4 + 0.6 + 4,
                     [=](pdf::Page& page, QPointF at) { page.fill(QRectF(at.x(), at.y() + 4, w, 0.6), kBorder); }};
    }

    // Four columns, item | qty | price | total from the left in both
    // directions; only the item column's alignment follows the language.
    std::vector<Block> items(const InvoiceData& data) const {
        // Relative shares, not points: a width of 222 is divided into 96, 30, 48 and 48. The sum
        // on the next line repeats these numbers and has to change with them.
        static constexpr std::array<double, 4> kShares{3.2, 1, 1.6, 1.6};
        const double shareSum = 3.2 + 1 + 1.6 + 1.6;
        std::array<double, 4> widths{};
        for (size_t i = 0; i < widths.size(); ++i) widths[i] = width * kShares[i] / shareSum;
        const auto align = [this](size_t column) { return column == 0 ? (flags.arabic ? kRight : kLeft) : kCenter; };

        // Builds the header and the item rows alike; `header` switches weight, padding, wrapping
        // and the line underneath.
        const auto row = [&](const std::array<QString, 4>& texts, bool header) {
            const double padX = 2 * s;
            const double padY = (header ? 3 : 2.5) * s;
            std::array<pdf::TextBlockPtr, 4> cells;
            double contentHeight = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                const pdf::PdfText text =
                    txt(texts[i], 8 * s, header, header ? QColor(Qt::black) : kNearBlack, align(i));
                // Quantities and amounts stay whole: a smaller size, never a wrap.
                cells[i] = !header && i > 0 ? pdf::layoutOnOneLine(text, widths[i] - 2 * padX)
                                            : pdf::layoutText(text, widths[i] - 2 * padX);
                contentHeight = std::max(contentHeight, cells[i]->height());
            }
            // The header's line gets its own point of height, so it does not cut into the padding.
            const double rule = header ? 1 : 0;
            const double rowHeight = contentHeight + 2 * padY + rule;
            // Cells, column widths and paddings are copied in, as the row is drawn after items()
            // has returned.
            return Block{rowHeight, [=](pdf::Page& page, QPointF at) {
                             double x = at.x();
                             for (size_t i = 0; i < cells.size(); ++i) {
                                 page.text(cells[i], QPointF(x + padX, at.y() + padY), widths[i] - 2 * padX);
                                 x += widths[i];
                             }
                             // By now x has passed all four columns, so x - at.x() is the full
                             // table width.
                             if (rule > 0)
                                 page.fill(QRectF(at.x(), at.y() + rowHeight - rule, x - at.x(), rule), Qt::black);
                         }};
        };

        std::vector<Block> rows;
        rows.push_back(row({flags.label(QStringLiteral("الصنف"), QStringLiteral("Item")),
                            flags.label(QStringLiteral("كمية"), QStringLiteral("Qty")),
                            flags.label(QStringLiteral("السعر"), QStringLiteral("Price")),
                            flags.label(QStringLiteral("الإجمالي"), QStringLiteral("Total"))},
                           true));
        // One row for each line, in the invoice's order; without lines the header stands alone.
        for (const InvoiceLine& line : data.lines)
            rows.push_back(row({line.name, QString::number(line.quantity), Money::formatNumber(line.price),
                                Money::formatNumber(line.total)},
                               false));
        return rows;
    }
};

}  // namespace

// Collects the blocks from top to bottom and leaves page height and placing to rollDocument, so
// the order of the push_back calls is the order on paper. A part that does not apply adds no block
// and leaves no hole.
pdf::Document InvoicePdfService::receiptDocument(const InvoiceData& data, double widthMm, const DocumentStore& store) {
    const PaperWidth paper{widthMm};
    // At 80 mm the content is about 198.4 pt wide with scale 1; at 58 mm the margins drop to 3 mm,
    // which leaves about 147.4 pt with scale 0.725.
    const Receipt r{paper.contentWidth(), paper.scale(), Flags{store.printInArabic(), store.printBilingual()}};
    const double W = r.width;
    const double s = r.s;
    const Flags& f = r.flags;

    const std::optional<QImage> logo = loadLogo(logoPathOf(store.logoPath));
    // Worked out before the QR text, which takes its total and VAT from here, so the code and the
    // printed rows state the same amounts.
    const Vat split = vatSplit(data, store.vatRate);
    const std::optional<QString> qr = zatcaQr(store, data, split);

    std::vector<Block> blocks;
    // Without any readable logo the receipt simply starts with the gap below.
    if (logo) {
        const double size = 46 * s;
        // Copying a QImage shares its pixels, so the closure keeps the logo alive at little cost.
        const QImage image = *logo;
        blocks.push_back(Block{size, [=](pdf::Page& page, QPointF at) {
                                   page.image(QRectF(at.x() + (W - size) / 2, at.y(), size, size), image);
                               }});
    }
    blocks.push_back(gap(4));
    // The name keeps the order it was typed in, even when an Arabic word in
    // it makes the line right to left.
    blocks.push_back(textBlock(txt(pdfIsolate(store.name), 15 * s, true, kNearBlack, kCenter), W));
    if (!store.address.isEmpty()) blocks.push_back(textBlock(txt(store.address, 8 * s, false, kMuted, kCenter), W));
    if (!store.phone.isEmpty())
        blocks.push_back(textBlock(txt(phoneLabel(f, store.phone), 8 * s, false, kMuted, kCenter), W));
    // Printed whenever the field is filled; the QR text additionally needs the number to pass the
    // validity check in zatcaQr.
    if (!store.vat.isEmpty())
        blocks.push_back(textBlock(txt(vatNumberLabel(f, store.vat), 8 * s, true, kSlateGrey, kCenter), W));
    blocks.push_back(gap(6));
    // A refund is a credit note: titled, numbered and totalled as one, citing the sale it pays back on.
    const bool refund = data.isRefund();
    blocks.push_back(
        r.titleBand(refund ? r.label(note_wording::kCreditTitle)
                           : f.label(QStringLiteral("فاتورة ضريبية مبسطة"), QStringLiteral("Simplified Tax Invoice"))));
    blocks.push_back(gap(6));
    // Only the label changes for a refund; the number comes from the same field.
    blocks.push_back(r.metaRow(
        refund ? r.label(note_wording::kNoteNo) : f.label(QStringLiteral("رقم الفاتورة"), QStringLiteral("Invoice No")),
        data.invoiceNumber));
    blocks.push_back(r.metaRow(f.label(QStringLiteral("التاريخ"), QStringLiteral("Date")), dateText(data.date)));
    blocks.push_back(r.metaRow(f.label(QStringLiteral("الكاشير"), QStringLiteral("Cashier")), data.cashierName));
    blocks.push_back(gap(4));
    if (refund) {
        // Dereferenced without a check of its own, so isRefund() must be true only when refundOf
        // holds a value.
        blocks.push_back(r.reference(*data.refundOf));
        blocks.push_back(gap(4));
    }
    blocks.push_back(r.divider());
    for (Block& row : r.items(data)) blocks.push_back(std::move(row));
    blocks.push_back(r.divider());
    blocks.push_back(
        r.totalRow(refund ? r.label(note_wording::kNetChange)
                          : f.label(QStringLiteral("المبلغ الخاضع للضريبة"), QStringLiteral("Taxable Amount")),
                   Money::format(split.net)));
    // Built once for both languages, for example " (15%)", so the two halves of a bilingual label
    // cannot show different rates.
    const QString rate = QStringLiteral(" (") + split.rateLabel + QStringLiteral("%)");
    // Only the English wording differs on a refund; the Arabic text is the same for both kinds.
    blocks.push_back(r.totalRow(f.label(QStringLiteral("ضريبة القيمة المضافة") + rate,
                                        (refund ? note_wording::kVatChange.en() : QStringLiteral("VAT")) + rate),
                                Money::format(split.vat)));
    // Shown only when there is a discount, and for information only: the grand total is
    // split.total and is not computed from the rows above it.
    if (data.discount > 0)
        blocks.push_back(r.totalRow(f.label(QStringLiteral("الخصم"), QStringLiteral("Discount")),
                                    QStringLiteral("- ") + Money::format(data.discount)));
    blocks.push_back(gap(3));
    blocks.push_back(
        r.grandTotal(refund ? r.label(note_wording::kGrandTotalRefund)
                            : f.label(QStringLiteral("الإجمالي شامل الضريبة"), QStringLiteral("Total (incl. VAT)")),
                     Money::format(split.total)));
    blocks.push_back(gap(10));
    // `qr` may be empty; the block then holds the hint alone, and the receipt is still complete.
    blocks.push_back(qrBlock(qr, f, 96 * s, W, refund));
    blocks.push_back(gap(8));
    blocks.push_back(textBlock(txt(f.label(QStringLiteral("شكراً لزيارتكم"), QStringLiteral("Thank you for your visit")),
                                   10 * s, true, kNearBlack, kCenter),
                               W));
    blocks.push_back(gap(2));

    // The invoice or credit-note number also becomes the document's title.
    return rollDocument(blocks, paper, data.invoiceNumber);
}
