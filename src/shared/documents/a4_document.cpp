// The A4 invoice: full pages, the item table flowing over as many pages as
// it needs under a repeated header row, a footer with the page count.

#include "shared/documents/invoice_document_kit.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/note_wording.h"
#include "shared/documents/paper_width.h"

#include "core/utils/money.h"

#include <algorithm>
#include <array>

using namespace invoice_doc;
using note_wording::Words;

namespace {

// The margin on all four sides of the page, in points like every other measure here.
constexpr double kMargin = 14 * PaperWidth::kPointsPerMm;
// Empty space between the body and the footer. It is taken off both the flow's lower limit and the
// page height given to items(), and the two must agree, or rows would be cut for a height the page
// does not have.
constexpr double kFooterGap = 8;

// Builds each part of the page as a Block. A method lays out its texts first, so the height is
// known before anything is drawn, and returns a closure that draws at the point it is given. The
// closures copy what they use, and width and rtl() go into locals first: naming a member inside
// one would capture `this` and tie the block to the life of this object.
struct A4 {
    double width;  // between the margins
    Flags flags;

    bool rtl() const { return flags.rtl(); }
    QString label(const Words& words) const { return flags.label(words.ar(), words.en()); }
    Qt::Alignment start() const { return startAlign(rtl()); }
    Qt::Alignment end() const { return endAlign(rtl()); }

    // Texts of this page have no direction of their own: each takes the page's.
    pdf::PdfText t(const QString& text, double size, bool bold, const QColor& color, Qt::Alignment alignment) const {
        return txt(text, size, bold, color, alignment, flags.direction());
    }

    // The framed box at the top: store details on one side, the logo on the other, changing places
    // with the reading direction. An empty address, phone or VAT number adds no block, so the box
    // gets shorter instead of leaving a blank line.
    Block header(const DocumentStore& store, const std::optional<QImage>& logo) const {
        constexpr double kPad = 16, kFrame = 1, kLogo = 72;
        const double inner = width - 2 * (kPad + kFrame);
        // Without a logo the details take the whole inner width; with one they give up 72 points,
        // so long texts wrap before they reach it.
        const double detailsWidth = logo ? inner - kLogo : inner;
        std::vector<Block> details;
        details.push_back(textBlock(t(store.name, 22, true, kNearBlack, start()), detailsWidth));
        details.push_back(gap(4));
        if (!store.address.isEmpty())
            details.push_back(textBlock(t(store.address, 9, false, kMuted, start()), detailsWidth));
        if (!store.phone.isEmpty())
            details.push_back(textBlock(t(phoneLabel(flags, store.phone), 9, false, kMuted, start()), detailsWidth));
        if (!store.vat.isEmpty())
            details.push_back(
                textBlock(t(vatNumberLabel(flags, store.vat), 9, true, kSlateGrey, start()), detailsWidth));
        double detailsHeight = 0;
        for (const Block& b : details) detailsHeight += b.height;
        // The logo sets a least height of 72, so a store with only a name still gets a frame that
        // encloses it. Details taller than that stretch the box.
        const double contentHeight = std::max(detailsHeight, logo ? kLogo : 0.0);
        const double height = contentHeight + 2 * (kPad + kFrame);
        const double w = width;
        const bool r = rtl();
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         page.frame(QRectF(at.x(), at.y(), w, height), kBorder, kFrame, kPaleGrey);
                         const double x = at.x() + kPad + kFrame;
                         double y = at.y() + kPad + kFrame;
                         const double detailsX = atStart(x, inner, detailsWidth, r);
                         for (const Block& b : details) {
                             b.place(page, QPointF(detailsX, y));
                             y += b.height;
                         }
                         if (logo)
                             page.image(QRectF(atEnd(x, inner, kLogo, r), at.y() + kPad + kFrame, kLogo, kLogo), *logo);
                     }};
    }

    // One row of a label and its value. The label column is 78 wide and the value gets the rest of
    // `boxInner`; either may wrap. `top` leaves out the rule above the row, for a cell that sits
    // directly under a frame. The rule counts in the block's height, so stacked cells need no
    // extra spacing.
    Block metaCell(const QString& label, const QString& value, bool top, double boxInner) const {
        constexpr double kLabelWidth = 78, kPadX = 6, kPadY = 5, kRule = 0.8;
        auto labelText = pdf::layoutText(t(label, 8, false, kMuted, start()), kLabelWidth - 2 * kPadX);
        const double valueWidth = boxInner - kLabelWidth;
        auto valueText = pdf::layoutText(t(value, 9, true, kNearBlack, start()), valueWidth - 2 * kPadX);
        const double rule = top ? 0 : kRule;
        const double labelHeight = labelText->height() + 2 * kPadY;
        const double valueHeight = valueText->height() + 2 * kPadY;
        const double rowHeight = std::max(labelHeight, valueHeight);
        const bool r = rtl();
        return Block{rule + rowHeight, [=](pdf::Page& page, QPointF at) {
                         if (rule > 0) page.fill(QRectF(at.x(), at.y(), boxInner, rule), kBorder);
                         const double y = at.y() + rule;
                         const double labelX = atStart(at.x(), boxInner, kLabelWidth, r);
                         // Label and value are each centred in the row: a label 20 high beside a
                         // value 32 high starts 6 below the row's top.
                         const double labelY = y + (rowHeight - labelHeight) / 2;
                         page.fill(QRectF(labelX, labelY, kLabelWidth, labelHeight), kPaleGrey);
                         page.text(labelText, QPointF(labelX + kPadX, labelY + kPadY), kLabelWidth - 2 * kPadX);
                         const double valueX = atEnd(at.x(), boxInner, valueWidth, r);
                         page.text(valueText, QPointF(valueX + kPadX, y + (rowHeight - valueHeight) / 2 + kPadY),
                                   valueWidth - 2 * kPadX);
                     }};
    }

    // The title on black at the start side and the box with number, date and cashier at the end
    // side, both aligned at the top. The row is as high as the taller of the two. A refund changes
    // the title and the number's label, while the layout stays the same.
    Block titleRow(const InvoiceData& data) const {
        constexpr double kPadX = 14, kPadY = 10, kMetaWidth = 220, kFrame = 1;
        const bool refund = data.isRefund();
        auto title = pdf::layoutText(
            t(refund ? label(note_wording::kCreditTitle)
                     : flags.label(QStringLiteral("فاتورة ضريبية مبسطة"), QStringLiteral("Simplified Tax Invoice")),
              13, true, Qt::white, kCenter),
            width);
        // The black box follows the measured width of the text, not the width it was laid out in,
        // so it hugs a short title.
        const double titleWidth = title->width() + 2 * kPadX;
        const double titleHeight = title->height() + 2 * kPadY;
        const double boxInner = kMetaWidth - 2 * kFrame;
        // Only the first cell passes `top` as true, because the frame already draws the line above
        // it. With a box of 220 and a frame of 1 on each side the cells are 218 wide, which leaves
        // 140 for the value.
        const std::array<Block, 3> cells{
            metaCell(refund ? label(note_wording::kNoteNo)
                            : flags.label(QStringLiteral("رقم الفاتورة"), QStringLiteral("Invoice No")),
                     pdfIsolate(data.invoiceNumber), true, boxInner),
            metaCell(flags.label(QStringLiteral("التاريخ"), QStringLiteral("Date")),
                     pdfIsolate(InvoicePdfService::dateText(data.date)), false, boxInner),
            metaCell(flags.label(QStringLiteral("الكاشير"), QStringLiteral("Cashier")), data.cashierName, false,
                     boxInner)};
        // Starts with the frame's upper and lower edge; the drawing code begins one frame
        // thickness down, so the cells end exactly at the lower edge.
        double metaHeight = 2 * kFrame;
        for (const Block& c : cells) metaHeight += c.height;
        const double w = width;
        const bool r = rtl();
        return Block{std::max(titleHeight, metaHeight), [=](pdf::Page& page, QPointF at) {
                         const double titleX = atStart(at.x(), w, titleWidth, r);
                         page.fill(QRectF(titleX, at.y(), titleWidth, titleHeight), kNearBlack);
                         page.text(title, QPointF(titleX + kPadX, at.y() + kPadY), title->width());
                         const double metaX = atEnd(at.x(), w, kMetaWidth, r);
                         page.frame(QRectF(metaX, at.y(), kMetaWidth, metaHeight), kBorder, kFrame);
                         double y = at.y() + kFrame;
                         for (const Block& c : cells) {
                             c.place(page, QPointF(metaX + kFrame, y));
                             y += c.height;
                         }
                     }};
    }

    // The sale a refund pays back on, as the credit note cites it: a framed
    // box across the page, its heading on pale grey above the meta cells.
    Block reference(const RefundedInvoice& original) const {
        constexpr double kFrame = 1, kPadX = 6, kPadY = 5;
        const double boxInner = width - 2 * kFrame;
        auto heading = pdf::layoutText(t(label(note_wording::kOriginalReference), 9, true, kSlateGrey, start()),
                                       boxInner - 2 * kPadX);
        const double headingHeight = heading->height() + 2 * kPadY;
        // The number is cited in every case, date and total only when they are known, so the box
        // holds one to three cells.
        std::vector<Block> cells;
        // This first cell keeps its rule, unlike the one in titleRow(), because the heading stands
        // above it and not the frame.
        cells.push_back(metaCell(label(note_wording::kInvoiceId), pdfIsolate(original.number), false, boxInner));
        if (original.date)
            cells.push_back(metaCell(label(note_wording::kInvoiceDate),
                                     pdfIsolate(InvoicePdfService::dateText(*original.date)), false, boxInner));
        if (original.total)
            cells.push_back(metaCell(label(note_wording::kInvoiceTotal), pdfIsolate(Money::format(*original.total)),
                                     false, boxInner));
        double height = 2 * kFrame + headingHeight;
        for (const Block& c : cells) height += c.height;
        const double w = width;
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         page.frame(QRectF(at.x(), at.y(), w, height), kBorder, kFrame);
                         page.fill(QRectF(at.x() + kFrame, at.y() + kFrame, boxInner, headingHeight), kPaleGrey);
                         page.text(heading, QPointF(at.x() + kFrame + kPadX, at.y() + kFrame + kPadY),
                                   boxInner - 2 * kPadX);
                         double y = at.y() + kFrame + headingHeight;
                         for (const Block& c : cells) {
                             c.place(page, QPointF(at.x() + kFrame, y));
                             y += c.height;
                         }
                     }};
    }

    // "#" | item | qty | unit price | total from the left edge in both
    // directions, with 0.5-pt lines around and between all cells.
    struct Table {
        // Kept apart from the rows because the caller places this same block again on every page
        // the table reaches.
        Block header;
        // At least one for each invoice line, and more where a long name was cut.
        std::vector<Block> rows;
    };

    // `maxRowHeight` is what a page holds under the header row: a line whose
    // cells run longer is cut between two text lines and continues in rows
    // of its own, so no row runs into the footer and the header is never
    // left alone at the bottom of a page.
    Table items(const InvoiceData& data, double pageBodyHeight) const {
        constexpr double kNumberWidth = 24, kPad = 5, kLine = 0.5;
        // In column order; the four zeros are filled in from the shares below.
        std::array<double, 5> widths{kNumberWidth, 0, 0, 0, 0};
        const double rest = width - kNumberWidth;
        const std::array<double, 4> shares{4, 1.2, 2, 2};
        // Splits what the number column leaves in the ratio 4 : 1.2 : 2 : 2. A rest of 460 gives
        // 200, 60, 100 and 100. The divisor repeats the shares by hand, so a changed share must be
        // changed there too, or the columns no longer fill the width.
        for (size_t i = 0; i < shares.size(); ++i) widths[i + 1] = rest * shares[i] / (4 + 1.2 + 2 + 2);
        // The columns keep their places in both languages; only the alignment of the item name
        // follows the language.
        const std::array<Qt::Alignment, 5> aligns{kCenter, flags.arabic ? kRight : kLeft, kCenter, kRight, kRight};
        constexpr size_t kNameColumn = 1;

        // Lays each text out in its column less 5 points of padding on both sides. `header` picks
        // the white bold style and also lets every heading wrap, while in the other rows only the
        // name does.
        const auto layoutCells = [&](const std::array<QString, 5>& texts, bool header) {
            std::array<pdf::TextBlockPtr, 5> cells;
            for (size_t i = 0; i < cells.size(); ++i) {
                const double inner = widths[i] - 2 * kPad;
                const pdf::PdfText text =
                    header ? t(texts[i], 10, true, Qt::white, aligns[i]) : t(texts[i], 9, false, kSlateGrey, aligns[i]);
                // Numbers and amounts stay whole: a smaller size, never a wrap.
                cells[i] =
                    !header && i != kNameColumn ? pdf::layoutOnOneLine(text, inner) : pdf::layoutText(text, inner);
            }
            return cells;
        };
        const auto rowHeight = [&](const std::array<pdf::TextBlockPtr, 5>& cells, bool header) {
            double contentHeight = 0;
            for (const auto& cell : cells) contentHeight = std::max(contentHeight, cell->height());
            return std::max(contentHeight + 2 * kPad, header ? 24.0 : 22.0);
        };
        const auto row = [&](const std::array<pdf::TextBlockPtr, 5>& cells, bool header, bool shaded) {
            const double height = rowHeight(cells, header);
            const double w = width;
            // The closure takes its own copies of the cells and widths. The lambda around it holds
            // `widths` only by reference, and that array is gone when the row is drawn.
            return Block{height, [=](pdf::Page& page, QPointF at) {
                             // The background goes down first, since a later fill would cover the
                             // text and the lines.
                             if (header) page.fill(QRectF(at.x(), at.y(), w, height), kNearBlack);
                             else if (shaded) page.fill(QRectF(at.x(), at.y(), w, height), kPaleGrey);
                             double x = at.x();
                             for (size_t i = 0; i < cells.size(); ++i) {
                                 page.text(cells[i], QPointF(x + kPad, at.y() + kPad), widths[i] - 2 * kPad);
                                 // Lines are centred on the cell edges and reach 0.25 points
                                 // beyond the row. The bottom line of one row and the top line of
                                 // the next therefore fall on the same spot instead of adding up
                                 // to a double line, and the corners close.
                                 page.fill(QRectF(x - kLine / 2, at.y() - kLine / 2, kLine, height + kLine), Qt::black);
                                 x += widths[i];
                             }
                             // After the loop `x` is the right edge of the table, which no cell
                             // has drawn yet.
                             page.fill(QRectF(x - kLine / 2, at.y() - kLine / 2, kLine, height + kLine), Qt::black);
                             page.fill(QRectF(at.x() - kLine / 2, at.y() - kLine / 2, w + kLine, kLine), Qt::black);
                             page.fill(QRectF(at.x() - kLine / 2, at.y() + height - kLine / 2, w + kLine, kLine),
                                       Qt::black);
                         }};
        };

        Table table;
        const auto headerCells =
            layoutCells({QStringLiteral("#"), flags.label(QStringLiteral("الصنف"), QStringLiteral("Item")),
                         flags.label(QStringLiteral("الكمية"), QStringLiteral("Qty")),
                         flags.label(QStringLiteral("سعر الوحدة"), QStringLiteral("Unit Price")),
                         flags.label(QStringLiteral("الإجمالي"), QStringLiteral("Total"))},
                        true);
        table.header = row(headerCells, true, false);
        // A row must fit below the header on a fresh page, so the header has to be laid out before
        // any row: a body of 700 and a header of 24 leave 676.
        const double maxRowHeight = pageBodyHeight - table.header.height;
        int number = 0;
        for (const InvoiceLine& line : data.lines) {
            ++number;
            // Taken from the line number and not from the row count, so all the pieces of a cut
            // line have the same shade and the next line has the other one.
            const bool shaded = number % 2 == 0;
            std::array<QString, 5> texts{pdfIsolate(QString::number(number)), line.name,
                                         pdfIsolate(QString::number(line.quantity)),
                                         pdfIsolate(Money::format(line.price)), pdfIsolate(Money::format(line.total))};
            // Each pass either adds what is left as one row and stops, or cuts off as much of the
            // name as a page holds and goes round with the rest. At 676 high and 12 a text line,
            // (676 - 10) / 12 gives 55 lines, so a name of 120 lines becomes rows of 55, 55 and 10
            // if the breaks stay where they were.
            for (;;) {
                auto cells = layoutCells(texts, false);
                if (rowHeight(cells, false) <= maxRowHeight) {
                    table.rows.push_back(row(cells, false, shaded));
                    break;
                }
                // Only the name wraps; as many of its lines as a page holds, the rest below.
                const pdf::TextBlock& name = *cells[kNameColumn];
                // Rounded down so the row stays within the limit, but at least 1: with zero lines
                // the rest would be the whole name again and the loop would never end.
                const int fit = std::max(1, static_cast<int>((maxRowHeight - 2 * kPad) / name.lineHeight()));
                std::array<QString, 5> head = texts;
                head[kNameColumn] = name.textOfLines(0, fit);
                // The cells are laid out anew because the name is shorter now and the row's height
                // must follow it. Number, quantity and amounts go with this first piece.
                table.rows.push_back(row(layoutCells(head, false), false, shaded));
                const QString rest = name.textOfLines(fit, name.lineCount());
                if (rest.isEmpty()) break;  // a page too small for even one line of it
                // The other columns stay blank in the continuation, so quantity and amounts are
                // printed once for each line.
                texts = {QString(), rest, QString(), QString(), QString()};
            }
        }
        return table;
    }

    // A label and an amount over a thin rule. The amount is measured first and the label gets what
    // remains less a gap of 6, so a long label wraps rather than pushing into the amount. In a
    // column of 260 the inner width is 256, and an amount 60 wide leaves 190.
    Block totalRow(const QString& label, const QString& value, double columnWidth) const {
        constexpr double kPadX = 2, kPadY = 5, kRule = 0.6;
        const double inner = columnWidth - 2 * kPadX;
        auto valueText = pdf::layoutText(t(pdfIsolate(value), 10, true, kNearBlack, end()), inner);
        const double valueWidth = valueText->width();
        // Keeps the layout width positive when the amount alone fills the column.
        const double labelWidth = std::max(1.0, inner - valueWidth - 6);
        auto labelText = pdf::layoutText(t(label, 10, false, kSlateGrey, start()), labelWidth);
        const double height = std::max(labelText->height(), valueText->height()) + 2 * kPadY + kRule;
        const bool r = rtl();
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         const double x = at.x() + kPadX;
                         page.text(labelText, QPointF(atStart(x, inner, labelWidth, r), at.y() + kPadY), labelWidth);
                         page.text(valueText, QPointF(atEnd(x, inner, valueWidth, r), at.y() + kPadY), valueWidth);
                         page.fill(QRectF(at.x(), at.y() + height - kRule, columnWidth, kRule), kBorder);
                     }};
    }

    // Divides the width between label and amount as totalRow() does, but inside a frame, and
    // centres each of them vertically because their font sizes differ.
    Block grandTotal(const QString& label, const QString& value, double columnWidth) const {
        // This `kBorder` is a thickness in points and hides the colour of the same name that the
        // other blocks draw with.
        constexpr double kBorder = 1, kPadX = 10, kPadY = 8;
        const double inner = columnWidth - 2 * (kBorder + kPadX);
        auto valueText = pdf::layoutText(t(pdfIsolate(value), 15, true, kDocumentGreen, end()), inner);
        const double valueWidth = valueText->width();
        const double labelWidth = std::max(1.0, inner - valueWidth - 6);
        auto labelText = pdf::layoutText(t(label, 12, true, kNearBlack, start()), labelWidth);
        const double contentHeight = std::max(labelText->height(), valueText->height());
        const double height = contentHeight + 2 * (kBorder + kPadY);
        const bool r = rtl();
        return Block{
            height, [=](pdf::Page& page, QPointF at) {
                page.frame(QRectF(at.x(), at.y(), columnWidth, height), kDocumentGreen, kBorder, kPaleGreen);
                const double x = at.x() + kBorder + kPadX;
                const double top = at.y() + kBorder + kPadY;
                page.text(labelText,
                          QPointF(atStart(x, inner, labelWidth, r), top + (contentHeight - labelText->height()) / 2),
                          labelWidth);
                page.text(valueText,
                          QPointF(atEnd(x, inner, valueWidth, r), top + (contentHeight - valueText->height()) / 2),
                          valueWidth);
            }};
    }

    // The QR code at the start side and the totals at the end side, both from the same top edge.
    // They form one block, so they are drawn on the same page.
    Block bottomRow(const std::optional<QString>& qr, const InvoiceData& data,
                    const InvoicePdfService::Vat& split) const {
        constexpr double kQrColumn = 160, kTotalsColumn = 260;
        // A refund changes the wording only; its figures come from `split` in the same way as a
        // sale's.
        const bool refund = data.isRefund();
        const Block qrPart = qrBlock(qr, flags, 130, kQrColumn, refund);
        std::vector<Block> totals;
        totals.push_back(
            totalRow(refund ? label(note_wording::kNetChange)
                            : flags.label(QStringLiteral("المبلغ الخاضع للضريبة"), QStringLiteral("Taxable Amount")),
                     Money::format(split.net), kTotalsColumn));
        // Built once for both languages; a rate label of 15 makes the English text "VAT (15%)".
        const QString rate = QStringLiteral(" (") + split.rateLabel + QStringLiteral("%)");
        totals.push_back(totalRow(flags.label(QStringLiteral("ضريبة القيمة المضافة") + rate,
                                              (refund ? note_wording::kVatChange.en() : QStringLiteral("VAT")) + rate),
                                  Money::format(split.vat), kTotalsColumn));
        // A discount of zero or less adds no row. The minus is only text in front of the amount:
        // nothing is subtracted here, and the totals come from `split` as they are.
        if (data.discount > 0)
            totals.push_back(totalRow(flags.label(QStringLiteral("الخصم"), QStringLiteral("Discount")),
                                      QStringLiteral("- ") + Money::format(data.discount), kTotalsColumn));
        totals.push_back(gap(6));
        totals.push_back(grandTotal(
            refund ? label(note_wording::kGrandTotalRefund)
                   : flags.label(QStringLiteral("الإجمالي شامل الضريبة"), QStringLiteral("Total (incl. VAT)")),
            Money::format(split.total), kTotalsColumn));
        double totalsHeight = 0;
        for (const Block& b : totals) totalsHeight += b.height;
        const double w = width;
        const bool r = rtl();
        return Block{std::max(qrPart.height, totalsHeight), [=](pdf::Page& page, QPointF at) {
                         qrPart.place(page, QPointF(atStart(at.x(), w, kQrColumn, r), at.y()));
                         double y = at.y();
                         const double x = atEnd(at.x(), w, kTotalsColumn, r);
                         for (const Block& b : totals) {
                             b.place(page, QPointF(x, y));
                             y += b.height;
                         }
                     }};
    }

    // The page count at the end side and one line of wording in the width it leaves. a4Document()
    // calls this once just to measure it, and again for each page when the count is known.
    Block footer(int pageNumber, int pageCount, bool refund) const {
        constexpr double kRule = 0.6, kGap = 4;
        auto pageText =
            pdf::layoutText(t(pdfIsolate(QString::number(pageNumber) + QLatin1Char('/') + QString::number(pageCount)),
                              8, false, kMuted, end()),
                            width);
        const double pageWidth = pageText->width();
        // The 12 points keep the wording clear of the page count.
        const double lineWidth = std::max(1.0, width - pageWidth - 12);
        auto line =
            pdf::layoutText(t(refund ? label(note_wording::kFooter)
                                     : flags.label(QStringLiteral("فاتورة متوافقة مع هيئة الزكاة والضريبة والجمارك"),
                                                   QStringLiteral("ZATCA-compliant tax invoice")),
                              8, false, kMuted, start()),
                            lineWidth);
        const double w = width;
        const bool r = rtl();
        return Block{kRule + kGap + std::max(line->height(), pageText->height()), [=](pdf::Page& page, QPointF at) {
                         page.fill(QRectF(at.x(), at.y(), w, kRule), kBorder);
                         const double y = at.y() + kRule + kGap;
                         page.text(line, QPointF(atStart(at.x(), w, lineWidth, r), y), lineWidth);
                         page.text(pageText, QPointF(atEnd(at.x(), w, pageWidth, r), y), pageWidth);
                     }};
    }
};

}  // namespace

// Puts the blocks on pages from top to bottom and adds the footers last, because the page count is
// known only when the body is complete.
pdf::Document InvoicePdfService::a4Document(const InvoiceData& data, const QPageSize& format,
                                            const DocumentStore& store) {
    // An invalid format falls back to A4. All positions below derive from this size, so another
    // valid page format goes through the same layout.
    const QSizeF pageSize =
        format.isValid() ? format.size(QPageSize::Point) : QPageSize(QPageSize::A4).size(QPageSize::Point);
    const A4 a4{pageSize.width() - 2 * kMargin, Flags{store.printInArabic(), store.printBilingual()}};
    const Flags& f = a4.flags;

    const std::optional<QImage> logo = loadLogo(logoPathOf(store.logoPath));
    // The QR code and the printed totals both use this one split, so they start from the same
    // figures.
    const Vat split = vatSplit(data, store.vatRate);
    const std::optional<QString> qr = zatcaQr(store, data, split);

    // Every footer has the same height whatever the page number, so one
    // measured now tells where the body must stop.
    const double footerHeight = a4.footer(99, 99, data.isRefund()).height;
    // Measured up from the bottom edge. With a page 842 high, a margin of 39.7 and a footer of 15
    // the footer starts at 787.3, and the body has to end at 779.3.
    const double footerTop = pageSize.height() - kMargin - footerHeight;
    Flow flow(kMargin, footerTop - kFooterGap);

    flow.put(a4.header(store, logo), kMargin);
    flow.skip(10);
    flow.put(a4.titleRow(data), kMargin);
    if (data.refundOf) {
        flow.skip(10);
        flow.put(a4.reference(*data.refundOf), kMargin);
    }
    flow.skip(16);
    // The height passed is that of an empty page, not what is left on this one, because a row that
    // does not fit here moves to a new page.
    const A4::Table table = a4.items(data, footerTop - kFooterGap - kMargin);
    // An invoice without lines still prints its header row, so only the header has to fit then.
    const double firstRow = table.rows.empty() ? 0 : table.rows.front().height;
    // Keeps the header together with the first row. At the top of a page a break would gain no
    // room and only leave an empty page behind, hence the second test.
    if (!flow.fits(table.header.height + firstRow) && !flow.atTop()) flow.newPage();
    flow.put(table.header, kMargin);
    for (const Block& row : table.rows) {
        // Tested once and then placed in any case. items() has cut the rows to fit under a
        // repeated header, and on a page too small for even that, repeating the test would add
        // pages without end.
        if (!flow.fits(row.height)) {
            flow.newPage();
            flow.put(table.header, kMargin);
        }
        flow.put(row, kMargin);
    }
    flow.skip(18);
    flow.put(a4.bottomRow(qr, data, split), kMargin);
    flow.skip(18);
    flow.put(
        textBlock(a4.t(f.label(QStringLiteral("شكراً لتعاملكم معنا"), QStringLiteral("Thank you for your business")), 11,
                       true, kNearBlack, kCenter),
                  a4.width),
        kMargin);

    pdf::Document document;
    document.title = data.invoiceNumber;
    document.pageSize = pageSize;
    // The pages leave `flow` here, so everything that goes through it must already be placed.
    document.pages = std::move(flow.pages);
    const int count = static_cast<int>(document.pages.size());
    // Footers are drawn straight onto the finished pages at a fixed height, so the one on a
    // half-empty last page stands as low as the others.
    for (int i = 0; i < count; ++i)
        a4.footer(i + 1, count, data.isRefund())
            .place(document.pages[static_cast<size_t>(i)], QPointF(kMargin, footerTop));
    return document;
}
