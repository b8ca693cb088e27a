/*
 * Builds texts, labels and measured blocks for the invoice layouts. A block is made in two steps:
 * its content is laid out for a given width at once, so its height is known, and drawing waits
 * until its place function is called with a page and a point. A layout can thus add up heights
 * before it puts anything on the page.
 */
#include "features/invoice/domain/invoice_document_kit.h"

#include "core/services/pdf/pdf_fonts.h"
#include "core/services/pdf/qr_matrix.h"

namespace invoice_doc {

pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color,
                 std::optional<Qt::Alignment> alignment) {
    return pdfText(text, pdf::TextStyle{PdfFonts::font(size, bold), color}, alignment);
}

pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color, Qt::Alignment alignment,
                 Qt::LayoutDirection direction) {
    pdf::PdfText t = txt(text, size, bold, color, alignment);
    // Set after the shorter overload, which leaves the direction to the text's content.
    t.direction = direction;
    return t;
}

QString phoneLabel(const Flags& flags, const QString& phone) {
    return flags.label(QStringLiteral("هاتف: ") + pdfIsolate(phone), QStringLiteral("Tel: ") + pdfIsolate(phone));
}

QString vatNumberLabel(const Flags& flags, const QString& vat) {
    return flags.label(QStringLiteral("الرقم الضريبي: ") + pdfIsolate(vat), QStringLiteral("VAT No: ") + pdfIsolate(vat));
}

Block gap(double height) {
    return Block{height, [](pdf::Page&, QPointF) {}};
}

Block textBlock(const pdf::PdfText& text, double width) {
    auto block = pdf::layoutText(text, width);
    // The layout is captured with the width it was made for, so the drawn text matches the height
    // given here.
    return Block{block->height(), [block, width](pdf::Page& page, QPointF at) { page.text(block, at, width); }};
}

Block qrBlock(const std::optional<QString>& qrText, const Flags& flags, double qrSize, double width) {
    std::optional<pdf::QrMatrix> matrix;
    if (qrText) matrix = pdf::QrMatrix::encode(qrText->toLatin1());
    // Reached without a QR text and also when the text cannot be encoded; either way the hint
    // takes the code's place.
    if (!matrix) {
        const QString hint = flags.label(QStringLiteral("لعرض رمز QR الضريبي، أدخل الرقم الضريبي (15 رقماً) في الإعدادات"),
                                         QStringLiteral("Set a 15-digit VAT number in Settings to show the ZATCA QR"));
        return textBlock(txt(hint, 7, false, kRed, kCenter, flags.direction()), width);
    }
    constexpr double kBorder = 0.8;
    constexpr double kPadding = 4;
    constexpr double kCaptionGap = 3;
    // Border and padding count on both sides: a qrSize of 80 gives a box of 80 + 2 × (0.8 + 4) =
    // 89.6.
    const double box = qrSize + 2 * (kBorder + kPadding);
    const QString captionText = flags.label(QStringLiteral("فاتورة ضريبية متوافقة مع هيئة الزكاة والضريبة"),
                                            QStringLiteral("ZATCA-compliant tax invoice"));
    auto caption = pdf::layoutText(txt(captionText, 6.5, false, kGrey, kCenter, flags.direction()), width);
    const pdf::QrMatrix qr = *matrix;
    // Captured by value, as the block is drawn after this function has returned.
    return Block{box + kCaptionGap + caption->height(), [=](pdf::Page& page, QPointF at) {
                     const QRectF frame(at.x() + (width - box) / 2, at.y(), box, box);
                     page.frame(frame, kLightGrey, kBorder);
                     page.qr(frame.adjusted(kBorder + kPadding, kBorder + kPadding, -(kBorder + kPadding),
                                            -(kBorder + kPadding)),
                             qr);
                     page.text(caption, QPointF(at.x(), at.y() + box + kCaptionGap), width);
                 }};
}

}  // namespace invoice_doc
