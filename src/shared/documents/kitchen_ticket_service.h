#pragma once

#include "core/error/failure.h"
#include "core/services/pdf/pdf_document.h"
#include "shared/sale_record/saved_order.h"

#include <QByteArray>
#include <QFont>

#include <optional>

// The kitchen ticket of a held order on an 80 mm roll: what to prepare, for
// which table or for take-away, when, with the item notes and the order
// note, and the order's short number. No prices.
class KitchenTicketService {
public:
    static constexpr double kPageWidth = 80 * 72.0 / 25.4;  // 80 mm in points
    static constexpr double kPadding = 8;

    // The PDF bytes, or nothing after logging "KitchenTicketService.build failed".
    static std::optional<QByteArray> build(const SavedOrder& order);
    // The same ticket as a page description; a failure carries what went
    // wrong, so the cashier can be told why no ticket was printed.
    static Result<pdf::Document> buildDocument(const SavedOrder& order);

    // Regular and bold faces of the ticket; the bold one falls back to the
    // regular face when its asset cannot be loaded.
    static QFont regularFont(double pointSize);
    static QFont boldFont(double pointSize);

private:
    // The content from top to bottom on one page whose height is measured
    // from it, names wrapping within the width. Throws when a line has no
    // readable quantity.
    static pdf::Document _buildContent(const SavedOrder& order);
};
