#pragma once

// Pieces shared by the receipt and the A4 invoice layouts.

#include "core/theme/palette.h"
#include "core/services/pdf/pdf_document.h"
#include "core/services/pdf/pdf_i18n.h"
#include "shared/documents/paper_width.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace invoice_doc {

inline const QColor kNearBlack = QColor::fromRgb(Palette::kNearBlack);
inline const QColor kMuted = QColor::fromRgb(Palette::kMuted);
inline const QColor kSlateGrey = QColor::fromRgb(Palette::kSlateGrey);
inline const QColor kBorder = QColor::fromRgb(Palette::kBorder);
inline const QColor kPaleGrey = QColor::fromRgb(Palette::kPaleGrey);
inline const QColor kDocumentGreen = QColor::fromRgb(Palette::kDocumentGreen);
inline const QColor kPaleGreen = QColor::fromRgb(Palette::kPaleGreen);
inline const QColor kDocumentRed = QColor::fromRgb(Palette::kDocumentRed);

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
inline double atStart(double x, double width, double itemWidth, bool rtl) { return rtl ? x + width - itemWidth : x; }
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

// Places blocks down the pages, starting a new page when one does not fit.
class Flow {
public:
    Flow(double top, double bottom) : m_top(top), m_bottom(bottom) { newPage(); }

    bool fits(double height) const { return m_y + height <= m_bottom + 0.01; }
    bool atTop() const { return m_y <= m_top; }

    void newPage() {
        pages.emplace_back();
        m_y = m_top;
    }

    void put(const Block& block, double x) {
        if (!fits(block.height) && !atTop()) newPage();
        block.place(pages.back(), QPointF(x, m_y));
        m_y += block.height;
    }

    // A gap that would end the page is dropped instead of opening the next one.
    void skip(double height) {
        if (fits(height)) m_y += height;
        else newPage();
    }

    std::vector<pdf::Page> pages;

private:
    double m_top;
    double m_bottom;
    double m_y = 0;
};

Block gap(double height);
// A text across `width`, aligned by the text's alignment.
Block textBlock(const pdf::PdfText& text, double width);

// The e-invoice QR block: the hint alone when there is no QR text, else a
// framed QR code with its caption under it; centred in `width`, its texts in
// the page's direction. A refund's code is captioned as the credit note it is.
Block qrBlock(const std::optional<QString>& qrText, const Flags& flags, double qrSize, double width,
              bool refund = false);

// A roll document: the blocks one under the other between the roll's
// margins, on one page as tall as they are.
pdf::Document rollDocument(const std::vector<Block>& blocks, const PaperWidth& paper, const QString& title);

}  // namespace invoice_doc
