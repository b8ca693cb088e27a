#pragma once

#include "shared/sale_record/sale.h"
#include "core/theme/responsive_helper.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

// How one listed sale or refund is drawn and where its buttons sit. The
// list paints cards instead of holding a widget per document, so a store of
// many thousands of sales costs only the cards in view.
class InvoiceCard {
public:
    enum class Action { refund, remove, issueNote, print };

    // Below this window width a card takes its two-row layout.
    static constexpr int kCompactBelow = Breakpoints::kInvoiceCardCompactBelow;
    static constexpr int kWideHeight = 88;
    static constexpr int kCompactHeight = 128;
    static constexpr int kActionSide = 36;
    static constexpr int kActionGap = 8;
    static constexpr int kPadding = 16;

    // The buttons a card offers, in the order drawn: a refund and a note
    // for a sale only, a delete for a manager only, a print always.
    static QList<Action> actions(const Sale& sale, bool isManager);
    static QString actionLabel(Action action, bool ar);

    static int height(bool compact) { return compact ? kCompactHeight : kWideHeight; }
    // The whole number: a month's numbers share their first characters.
    static QString title(const Sale& sale, bool ar);
    static QString cashierText(const Sale& sale, bool ar);
    static QString itemsText(const Sale& sale, bool ar);
    static QString timeText(const Sale& sale, bool ar);
    static QString amountText(const Sale& sale);

    // Where button `index` of `count` sits in a card placed at `card`.
    static QRect actionRect(const QRect& card, int index, int count, bool compact, bool rtl);

    struct Look {
        bool compact = false;
        bool rtl = false;
        bool ar = false;
        bool hovered = false;
        std::optional<Action> hoveredAction;
        // The opaque colour under the card, when the list knows it: a card
        // at rest then lays down its outline, tile and buttons as one kept
        // picture drawn over that colour, and draws only its texts.
        std::optional<QColor> ground;
    };
    static void paint(QPainter& painter, const QRect& card, const Sale& sale, bool isManager, const Look& look);

    // Draws drawing-ahead step `step` out of sight (a sale's card, then a
    // refund's), so that a list's first cards find their fonts, the
    // fallbacks for either script and their icons set up; false past the last.
    static bool drawAhead(int step, qreal ratio, bool ar);
};
