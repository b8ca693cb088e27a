/*
 * Makes the pieces the invoice documents are put together from. Text is styled and laid out first,
 * so a Block knows its height before it has a place, and its closure draws it wherever it is told.
 * Callers add up the heights and then place the blocks one below another, as rollDocument() does
 * to cut a single page to the length of its content.
 */
#include "shared/documents/invoice_document_kit.h"

#include "core/services/pdf/pdf_fonts.h"
#include "core/services/pdf/qr_matrix.h"
#include "shared/documents/note_wording.h"

#include <cmath>

namespace invoice_doc {

pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color,
                 std::optional<Qt::Alignment> alignment) {
    return pdfText(text, pdf::TextStyle{PdfFonts::font(size, bold), color}, alignment);
}

pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color, Qt::Alignment alignment,
                 Qt::LayoutDirection direction) {
    pdf::PdfText t = txt(text, size, bold, color, alignment);
    t.direction = direction;
    return t;
}

QString phoneLabel(const Flags& flags, const QString& phone) {
    return flags.label(QStringLiteral("هاتف: ") + pdfIsolate(phone), QStringLiteral("Tel: ") + pdfIsolate(phone));
}

QString vatNumberLabel(const Flags& flags, const QString& vat) {
    return flags.label(QStringLiteral("الرقم الضريبي: ") + pdfIsolate(vat),
                       QStringLiteral("VAT No: ") + pdfIsolate(vat));
}

Block gap(double height) {
    return Block{height, [](pdf::Page&, QPointF) {}};
}

Block textBlock(const pdf::PdfText& text, double width) {
    auto block = pdf::layoutText(text, width);
    // The closure keeps the finished layout, so drawing uses the same line breaks that the height
    // was measured from.
    return Block{block->height(), [block, width](pdf::Page& page, QPointF at) { page.text(block, at, width); }};
}

Block qrBlock(const std::optional<QString>& qrText, const Flags& flags, double qrSize, double width, bool refund) {
    std::optional<pdf::QrMatrix> matrix;
    if (qrText) matrix = pdf::QrMatrix::encode(qrText->toLatin1());
    // Reached when there is no QR text and also when encoding gave no matrix; both print the hint
    // in place of the code.
    if (!matrix) {
        const QString hint =
            flags.label(QStringLiteral("لعرض رمز QR الضريبي، أدخل الرقم الضريبي (15 رقماً) في الإعدادات"),
                        QStringLiteral("Set a 15-digit VAT number in Settings to show the ZATCA QR"));
        return textBlock(txt(hint, 7, false, kDocumentRed, kCenter, flags.direction()), width);
    }
    constexpr double kFrame = 0.8;
    constexpr double kPadding = 4;
    constexpr double kCaptionGap = 3;
    // A code of 130 makes a box of 139.6, which in a column of 160 leaves 10.2 on each side.
    const double box = qrSize + 2 * (kFrame + kPadding);
    const QString captionText = refund ? flags.label(note_wording::kFooter.ar(), note_wording::kFooter.en())
                                       : flags.label(QStringLiteral("فاتورة ضريبية متوافقة مع هيئة الزكاة والضريبة"),
                                                     QStringLiteral("ZATCA-compliant tax invoice"));
    auto caption = pdf::layoutText(txt(captionText, 6.5, false, kMuted, kCenter, flags.direction()), width);
    const pdf::QrMatrix qr = *matrix;
    return Block{
        box + kCaptionGap + caption->height(), [=](pdf::Page& page, QPointF at) {
            const QRectF frame(at.x() + (width - box) / 2, at.y(), box, box);
            page.frame(frame, kBorder, kFrame);
            // Taking frame and padding off again gives the code exactly `qrSize`.
            page.qr(frame.adjusted(kFrame + kPadding, kFrame + kPadding, -(kFrame + kPadding), -(kFrame + kPadding)),
                    qr);
            page.text(caption, QPointF(at.x(), at.y() + box + kCaptionGap), width);
        }};
}

pdf::Document rollDocument(const std::vector<Block>& blocks, const PaperWidth& paper, const QString& title) {
    // The heights are summed before anything is drawn because the page length depends on them. The
    // drawing loop below must step by the same heights, or the last block would miss the lower
    // margin.
    double contentHeight = 0;
    for (const Block& block : blocks) contentHeight += block.height;
    pdf::Document document;
    document.title = title;
    // A whole number of points keeps the page's top edge where it was laid out.
    document.pageSize = QSizeF(paper.pointWidth(), std::ceil(contentHeight + 2 * paper.margin()));
    pdf::Page page;
    double y = paper.margin();
    for (const Block& block : blocks) {
        block.place(page, QPointF(paper.margin(), y));
        y += block.height;
    }
    document.pages.push_back(std::move(page));
    return document;
}

}  // namespace invoice_doc
