#pragma once

// Pieces shared by the receipt and the A4 invoice layouts.

#include "core/services/pdf/pdf_document.h"
#include "core/services/pdf/pdf_i18n.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace invoice_doc {

inline const QColor kNearBlack{0x11, 0x18, 0x27};
inline const QColor kGrey{0x6B, 0x72, 0x80};
inline const QColor kDarkGrey{0x37, 0x41, 0x51};
inline const QColor kLightGrey{0xE5, 0xE7, 0xEB};
inline const QColor kPaleGrey{0xF9, 0xFA, 0xFB};
inline const QColor kGreen{0x16, 0xA3, 0x4A};
inline const QColor kPaleGreen{0xEF, 0xFD, 0xF4};
inline const QColor kRed{0xDC, 0x26, 0x26};

struct Flags {
    bool arabic = false;
    bool bilingual = false;

    QString label(const QString& arabicText, const QString& englishText) const {
        return pdfLabel(arabicText, englishText, bilingual, arabic);
    }
    bool rtl() const { return arabic; }
    Qt::LayoutDirection direction() const { return arabic ? Qt::RightToLeft : Qt::LeftToRight; }
};

// The store's telephone and VAT-number lines, the number isolated so its
// digit groups keep their order after an Arabic label.
QString phoneLabel(const Flags& flags, const QString& phone);
QString vatNumberLabel(const Flags& flags, const QString& vat);

// Physical alignment that never mirrors.
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignAbsolute;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignAbsolute;
inline constexpr Qt::Alignment kCenter = Qt::AlignHCenter;

// The start side (left on left-to-right pages, right on right-to-left ones)
// and the end side as physical alignments.
inline Qt::Alignment startAlign(bool rtl) { return rtl ? kRight : kLeft; }
inline Qt::Alignment endAlign(bool rtl) { return rtl ? kLeft : kRight; }

// x of an item `itemWidth` wide put at the start or the end of [x, x + width].
inline double atStart(double x, double width, double itemWidth, bool rtl) {
    return rtl ? x + width - itemWidth : x;
}
inline double atEnd(double x, double width, double itemWidth, bool rtl) { return rtl ? x : x + width - itemWidth; }

// A text in a document font; its direction follows its content.
pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color,
                 std::optional<Qt::Alignment> alignment = std::nullopt);
// The same in a given direction: the page's, on pages whose texts have none of their own.
pdf::PdfText txt(const QString& text, double size, bool bold, const QColor& color, Qt::Alignment alignment,
                 Qt::LayoutDirection direction);

// A laid-out piece of a page: its height for the width it was made for, and
// how to put it on a page with its top left corner at a point.
struct Block {
    double height = 0;
    std::function<void(pdf::Page&, QPointF)> place;
};

Block gap(double height);
// A text across `width`, aligned by the text's alignment.
Block textBlock(const pdf::PdfText& text, double width);

// The e-invoice QR block: the hint alone when there is no QR text, else a
// framed QR code with its caption under it; centred in `width`, its texts in
// the page's direction.
Block qrBlock(const std::optional<QString>& qrText, const Flags& flags, double qrSize, double width);

}  // namespace invoice_doc
