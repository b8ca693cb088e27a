/*
 * Draws one stored sale or refund as a card with plain painter calls, and supplies the texts,
 * button order and button positions that go with it. Painting first settles the accent and the
 * buttons, then copies a kept picture of outline, tile and buttons or draws them live, and lays
 * the texts on top. Positions are worked out left to right and mirrored at the end for
 * right-to-left pages. The kept pictures sit in static storage shared by all cards, without a
 * lock, so cards are to be painted on the GUI thread, as QPixmap expects anyway.
 */
#include "features/invoice/ui/invoice_card.h"

#include "core/locale/clock_text.h"
#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/utils/money.h"

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QHash>

#include <array>
#include <cmath>

namespace {

// Type index 1 marks a refund; every other value is treated as a sale.
bool isRefund(const Sale& sale) { return sale.invoiceTypeIndex == 1; }

QColor actionColor(InvoiceCard::Action action) {
    switch (action) {
        case InvoiceCard::Action::refund:
            return QColor::fromRgba(Palette::kAmber);
        case InvoiceCard::Action::remove:
            return QColor::fromRgba(Palette::kRed);
        case InvoiceCard::Action::issueNote:
            return QColor::fromRgba(Palette::kGreen);
        case InvoiceCard::Action::print:
            return QColor::fromRgba(Palette::kBrand);
    }
    // Reached only by a value that no case above names.
    return QColor::fromRgba(Palette::kBrand);
}

KitIcon actionIcon(InvoiceCard::Action action) {
    switch (action) {
        case InvoiceCard::Action::refund:
            return KitIcon::refund();
        case InvoiceCard::Action::remove:
            return KitIcon::trash();
        case InvoiceCard::Action::issueNote:
            return KitIcon::note();
        case InvoiceCard::Action::print:
            return KitIcon::print();
    }
    return KitIcon::print();
}

QFont sized(double pixels, int weight) {
    QFont font;
    // The size is cut to whole pixels, so 12.5 gives a 12 pixel font.
    font.setPixelSize(static_cast<int>(pixels));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// `rect` laid out left to right within `card`, mirrored for right-to-left pages.
QRect placed(const QRect& rect, const QRect& card, bool rtl) {
    if (!rtl) return rect;
    // Swaps the distances to the two edges. In a card from 0 to 999, a rect from 16 to 63 lands on
    // 936 to 983, again 16 pixels from its edge.
    return QRect(card.left() + card.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

void drawText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
              bool rtl, Qt::Alignment vertical = Qt::AlignVCenter) {
    painter.setFont(font);
    painter.setPen(color);
    // Text wider than the rect ends in an ellipsis, so a long cashier name cannot run into the
    // amount or the buttons.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(vertical | (rtl ? Qt::AlignRight : Qt::AlignLeft)), shown);
}

}  // namespace

// The order here is the order on the card, and a position in this list is the index actionRect()
// takes. A manager gets refund, remove, note and print on a sale, but remove and print on a
// refund; anyone else gets only print on a refund.
QList<InvoiceCard::Action> InvoiceCard::actions(const Sale& sale, bool isManager) {
    QList<Action> shown;
    if (!isRefund(sale)) shown << Action::refund;
    if (isManager) shown << Action::remove;
    if (!isRefund(sale)) shown << Action::issueNote;
    shown << Action::print;
    return shown;
}

QString InvoiceCard::actionLabel(Action action, bool ar) {
    switch (action) {
        case Action::refund:
            return Bilingual::pick(ar, QStringLiteral("مرتجع"), QStringLiteral("Refund"));
        case Action::remove:
            return Bilingual::pick(ar, QStringLiteral("حذف"), QStringLiteral("Delete"));
        case Action::issueNote:
            return QStringLiteral("Issue ZATCA Note");
        case Action::print:
            return Bilingual::pick(ar, QStringLiteral("طباعة"), QStringLiteral("Print"));
    }
    return {};
}

QString InvoiceCard::title(const Sale& sale, bool ar) {
    return Bilingual::pick(ar, QStringLiteral("فاتورة #"), QStringLiteral("Invoice #")) + sale.id;
}

QString InvoiceCard::cashierText(const Sale& sale, bool ar) {
    // A missing name and an empty one are treated alike: both show the general word for a cashier.
    const QString name = sale.cashierName.value_or(QString());
    // A name in the other script is isolated, so the numbers and words after
    // it on the card's line keep their places.
    return name.isEmpty() ? Bilingual::pick(ar, QStringLiteral("الكاشير"), QStringLiteral("Cashier"))
                          : QChar(0x2068) + name + QChar(0x2069);
}

QString InvoiceCard::itemsText(const Sale& sale, bool ar) {
    return QString::number(sale.items) + Bilingual::pick(ar, QStringLiteral(" منتج"), QStringLiteral(" items"));
}

QString InvoiceCard::timeText(const Sale& sale, bool ar) {
    // Western digits as on the rest of the page; the day-period marker in the page's language.
    if (!ar) return ClockText::format(sale.date, QStringLiteral("yyyy-MM-dd  hh:mm AP"), false);
    // Right to left the date is read first, then the time. The date is kept
    // whole: after Arabic words its dashes would otherwise swap its parts.
    return QChar(0x2066) + QLocale::c().toString(sale.date, QStringLiteral("yyyy-MM-dd")) + QChar(0x2069) +
           QStringLiteral("  ") + ClockText::format(sale.date, QStringLiteral("hh:mm AP"), true);
}

QString InvoiceCard::amountText(const Sale& sale) { return Money::format(sale.total); }

QRect InvoiceCard::actionRect(const QRect& card, int index, int count, bool compact, bool rtl) {
    // Buttons sit at the reading end, the last one nearest the edge.
    const int row = compact ? card.bottom() - kPadding - kActionSide + 1 : card.top() + 42;
    // QRect::right() is the last pixel inside, so the 1 added turns it into the edge just past the
    // padded area. The row of the compact layout adds 1 for the same reason.
    const int right = card.right() - kPadding + 1;
    // Steps back over the whole row, then forward to the button asked for. For the last of three,
    // 3 sides and 2 gaps less 2 sides and 2 gaps leaves one side, so the row ends at the padding
    // whatever the count.
    const int left = right - count * kActionSide - (count - 1) * kActionGap + index * (kActionSide + kActionGap);
    return placed(QRect(left, row, kActionSide, kActionSide), card, rtl);
}

namespace {

// The card's outline and its icon tile: under everything else on it.
void paintFrame(QPainter& painter, const QRect& card, bool refund, const QColor& accent,
                const InvoiceCard::Look& look) {
    QPainterPath shape;
    // The half pixel inset centres the 1 pixel pen on a pixel row; on the card's edge itself the
    // line would blur over two rows.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // Filled before the white card, which covers all of it but a thin strip along the lower edge.
    if (look.hovered) painter.fillPath(shape.translated(0, 2), Palette::withAlpha(Palette::kBlack, 18));
    painter.fillPath(shape, QColor(Palette::kWhite));
    painter.setPen(QPen(
        look.hovered ? QColor(accent.red(), accent.green(), accent.blue(), 110) : QColor::fromRgba(Palette::kBorder),
        look.hovered ? 1.5 : 1));
    painter.drawPath(shape);

    const int p = InvoiceCard::kPadding;
    // paint() works out the same 48 pixel square to find where the texts begin, so a change of
    // size or place belongs in both.
    const QRect tileAt = placed(QRect(card.left() + p, card.top() + p, 48, 48), card, look.rtl);
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(tileAt), 12, 12);
    painter.fillPath(tilePath, QColor(accent.red(), accent.green(), accent.blue(), 26));
    (refund ? KitIcon::historyArrow() : KitIcon::receipt())
        .paint(painter, QRectF(tileAt).adjusted(12, 12, -12, -12), accent);
}

void paintActions(QPainter& painter, const QRect& card, const QList<InvoiceCard::Action>& shown,
                  const InvoiceCard::Look& look) {
    for (int i = 0; i < shown.size(); ++i) {
        // Comes from the public actionRect(), so a caller can find the button under a point by
        // passing the same count, layout and direction.
        const QRect button = InvoiceCard::actionRect(card, i, static_cast<int>(shown.size()), look.compact, look.rtl);
        const QColor color = actionColor(shown[i]);
        const bool hot = look.hoveredAction == shown[i];
        QPainterPath round;
        round.addRoundedRect(QRectF(button), 10, 10);
        painter.fillPath(round, QColor(color.red(), color.green(), color.blue(), hot ? 60 : 28));
        actionIcon(shown[i]).paint(painter, QRectF(button).adjusted(8, 8, -8, -8), color);
    }
}

// Empty border around the card in a kept picture. keptFrame() draws inside it and paint() leaves
// it out again when copying.
constexpr int kFrameMargin = 4;

// The tolerance lets through products that miss a whole number only by floating point rounding.
bool isWhole(qreal value) { return std::abs(value - std::round(value)) < 1e-9; }

// The frames of the cards of one size. The list keeps its own, not in the
// shared picture cache, where other pages' pictures pushed them out between
// visits; only its last two widths (with its scroll bar and without) are
// kept, so the store stays a handful of frames.
QHash<QString, QPixmap>& framesOfSize(const QSize& size) {
    struct Frames {
        QSize size;
        QHash<QString, QPixmap> frames;
    };
    // An unused slot holds the default QSize, which is invalid and so matches no real card.
    static std::array<Frames, 2> stores;
    static std::size_t oldest = 0;
    for (Frames& store : stores)
        if (store.size == size) return store.frames;
    // Slots are replaced in turn, not by last use: after widths 980 and 996, a card of 960 takes
    // the slot of 980, and going back to 980 then takes that of 996. The pictures in a replaced
    // slot are dropped, so the reference returned is for immediate use only.
    Frames& taken = stores[oldest];
    oldest = (oldest + 1) % stores.size();
    taken = {size, {}};
    return taken.frames;
}

// The outline, tile and buttons of a card at rest, drawn over `ground` once
// per look and size. Their antialiased edges cost most of a card's paint,
// and every card of a kind has the same ones; the texts never reach them.
// Null where copied pixels would not land where drawn ones do.
QPixmap keptFrame(QPainter& painter, const QSize& size, bool refund, const QColor& accent,
                  const QList<InvoiceCard::Action>& shown, const InvoiceCard::Look& look) {
    const QTransform& at = painter.worldTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // The ground must be opaque because the picture also covers the corners outside the round
    // outline. A scaled or rotated painter is refused, as is a fractional ratio such as 1.5. At
    // ratio 2 a shift of 10.5 is 21 device pixels and passes, while 10.25 does not. Hovered cards
    // are drawn live.
    if (!look.ground || look.ground->alpha() != 255 || look.hovered || at.type() > QTransform::TxTranslate ||
        !isWhole(at.dx() * ratio) || !isWhole(at.dy() * ratio) || !isWhole(ratio))
        return {};
    // Everything that changes the picture must be in this key, or one card shows another's frame.
    // The accent may stay out because the refund flag decides it. The three flags are one digit
    // each: a wide right-to-left sale gives 001.
    QString key = QStringLiteral("invoiceCard:%1x%2@%3:%4:%5%6%7:")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(ratio)
                      .arg(look.ground->rgba())
                      .arg(int(refund))
                      .arg(int(look.compact))
                      .arg(int(look.rtl));
    // A manager's card has one button more, so the same size and kind can need two pictures.
    for (const InvoiceCard::Action action : shown) key += QString::number(int(action));
    // On first use this inserts a null picture; filling it through the reference is what stores it
    // for the next card.
    QPixmap& kept = framesOfSize(size)[key];
    if (!kept.isNull()) return kept;
    // Drawn clear of the picture's own edges, which would clip the outline's
    // antialiasing differently from a card in the middle of the list.
    kept = QPixmap((size + QSize(2 * kFrameMargin, 2 * kFrameMargin)) * ratio);
    // Set before painting starts, so the drawing below uses the same logical units as a live card.
    kept.setDevicePixelRatio(ratio);
    kept.fill(*look.ground);
    QPainter drawing(&kept);
    drawing.setRenderHint(QPainter::Antialiasing);
    const QRect card(QPoint(kFrameMargin, kFrameMargin), size);
    paintFrame(drawing, card, refund, accent, look);
    paintActions(drawing, card, shown, look);
    // Painting has to end before the picture is copied out; copying one still being painted on
    // would duplicate its pixels.
    drawing.end();
    return kept;
}

}  // namespace

void InvoiceCard::paint(QPainter& painter, const QRect& card, const Sale& sale, bool isManager, const Look& look) {
    const bool refund = isRefund(sale);
    const QColor accent = QColor::fromRgba(refund ? Palette::kRed : Palette::kBrand);
    const QList<Action> shown = actions(sale, isManager);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QPixmap frame = keptFrame(painter, card.size(), refund, accent, shown, look);
    if (!frame.isNull()) {
        const qreal ratio = frame.devicePixelRatio();
        // The source rect counts in the picture's own pixels: at ratio 2 it starts at 8, 8 and is
        // twice the card's size, which lands one picture pixel on each device pixel.
        painter.drawPixmap(card, frame,
                           QRectF(QPointF(kFrameMargin, kFrameMargin) * ratio, QSizeF(card.size()) * ratio));
    } else paintFrame(painter, card, refund, accent, look);

    const int p = kPadding;
    const QRect tile(card.left() + p, card.top() + p, 48, 48);
    // Counts a gap after every button, the last one included; where the exact row width matters
    // below, one gap is taken off.
    const int actionsWidth = static_cast<int>(shown.size()) * (kActionSide + kActionGap);
    const int textLeft = tile.right() + 14;
    const QFont titleFont = sized(16, 700);
    const QFont smallFont = sized(12.5, 400);
    const QFont amountFont = sized(17, 800);
    const QColor muted = QColor::fromRgba(Palette::kMuted);
    const QString amount = amountText(sale);
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 4;

    // In the compact layout only the amount stands beside the upper texts, as the buttons are on
    // the bottom row. Otherwise amount and buttons share the end column, and the wider of them
    // limits the texts.
    const int textRight = look.compact ? card.right() - p - amountWidth - 12
                                       : card.right() - p - std::max(actionsWidth, amountWidth) - 12;
    const QString titleText = title(sale, look.ar);
    // No wider than its text, so that a refund's badge follows the title directly instead of
    // standing at the end of the free space.
    const int titleWidth = std::min(QFontMetrics(titleFont).horizontalAdvance(titleText) + 2, textRight - textLeft);
    const QRect titleRect(textLeft, card.top() + p, titleWidth, 24);
    drawText(painter, placed(titleRect, card, look.rtl), titleText, titleFont, QColor::fromRgba(Palette::kText),
             look.rtl);
    if (refund) {
        const QString badge = Bilingual::pick(look.ar, QStringLiteral("مرتجع"), QStringLiteral("Refund"));
        const QFont badgeFont = sized(11, 700);
        // The text gets 7 pixels on either side, and a radius of 10 on a height of 20 makes the
        // ends half circles.
        const QRect badgeRect(titleRect.right() + 8, titleRect.top() + 2,
                              QFontMetrics(badgeFont).horizontalAdvance(badge) + 14, 20);
        const QRect at = placed(badgeRect, card, look.rtl);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(at), 10, 10);
        painter.fillPath(pill, QColor(accent.red(), accent.green(), accent.blue(), 30));
        painter.setFont(badgeFont);
        painter.setPen(accent);
        painter.drawText(at, Qt::AlignCenter, badge);
    }

    const QString dot = QStringLiteral("  ·  ");
    QString chips = cashierText(sale, look.ar) + dot + itemsText(sale, look.ar);
    // The compact layout gives the time a line of its own under the title, which leaves this line
    // short enough to sit beside the buttons.
    if (!look.compact) chips += dot + timeText(sale, look.ar);
    if (look.compact) {
        drawText(painter, placed(QRect(textLeft, card.top() + p + 26, textRight - textLeft, 20), card, look.rtl),
                 timeText(sale, look.ar), smallFont, muted, look.rtl);
        drawText(painter,
                 placed(QRect(card.left() + p, card.bottom() - p - kActionSide + 1,
                              card.width() - 2 * p - actionsWidth - 8, kActionSide),
                        card, look.rtl),
                 chips, smallFont, muted, look.rtl);
        drawText(painter,
                 placed(QRect(card.right() - p - amountWidth + 1, card.top() + p, amountWidth, 24), card, look.rtl),
                 amount, amountFont, accent, look.rtl);
    } else {
        drawText(painter, placed(QRect(textLeft, card.top() + p + 30, textRight - textLeft, 24), card, look.rtl), chips,
                 smallFont, muted, look.rtl);
        // At least as wide as the amount, so nothing needs eliding, and otherwise exactly as wide
        // as the row of buttons below it.
        const int amountBoxWidth = std::max(actionsWidth - kActionGap, amountWidth);
        const QRect amountRect(card.right() - p - amountBoxWidth + 1, card.top() + p - 2, amountBoxWidth, 24);
        painter.setFont(amountFont);
        painter.setPen(accent);
        // Drawn directly because drawText() aligns to the reading start, while the amount here
        // belongs at the outer edge, the left one on right-to-left pages.
        painter.drawText(placed(amountRect, card, look.rtl),
                         static_cast<int>(Qt::AlignVCenter | (look.rtl ? Qt::AlignLeft : Qt::AlignRight)), amount);
    }

    // A kept picture already holds the buttons. Painting them again would lay their translucent
    // fills twice and darken them.
    if (frame.isNull()) paintActions(painter, card, shown, look);
    painter.restore();
}

// Paints a made-up card into an image that is thrown away; what remains is what Qt loaded to draw
// it, such as fonts. Step 0 draws a sale and step 1 a refund with its badge. Any other step draws
// nothing and gives false, so a caller can count up until then.
bool InvoiceCard::drawAhead(int step, qreal ratio, bool ar) {
    if (step < 0 || step > 1) return false;
    Sale sale;
    // Holds all ten digits, so the title font meets each of them here.
    sale.id = QStringLiteral("SINV-20260101-0123456789");
    sale.invoiceTypeIndex = step;
    sale.total = 1234567.89;
    sale.items = 12;
    sale.date = QDateTime(QDate(2026, 1, 1), QTime(12, 34));
    // Either script in the name: each sets up its own fallback font.
    sale.cashierName = QStringLiteral("محمد أحمد Mohammed Ahmed");
    Look look;
    look.ar = ar;
    look.rtl = ar;
    const QRect card(0, 0, 1000, height(false));
    // Sized in device pixels, 2000 across at ratio 2, so that text is drawn at the resolution
    // asked for.
    QImage scratch(card.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    paint(painter, card, sale, true, look);
    return true;
}
