/*
 * Paints and wires the parts of a stock page: a filter panel of three counted cards, and a
 * scrolling list of product cards that each offer a restock. Data comes in through setState and
 * setProducts, and user actions go out through the callbacks given to the constructors, so nothing
 * here filters or changes stock itself. The list makes its cards in batches, driven by its scroll
 * bar. Both kinds of card share the hover helpers, which run one 0-to-1 animation per card and
 * repaint it on each step, and the stock rules decide colours and chips from the quantity and its
 * minimum.
 */
#include "features/stock/ui/stock_widgets.h"

#include "core/theme/palette.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/section_card.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/components/kit_icon.h"
#include "features/stock/ui/stock_ui.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

using namespace StockUi;

namespace {

// Blends each channel in a straight line, alpha included, so t = 0 gives a and t = 1 gives b. The
// callers keep t between 0 and 1, as QColor expects of the resulting channels.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QWidget* iconTile(const KitIcon& icon, QRgb color, int size, QWidget* parent) {
    auto* tile = new QLabel(parent);
    tile->setPixmap(icon.toIcon(QColor::fromRgba(color), size).pixmap(size, size));
    tile->setFixedSize(size, size);
    return tile;
}

// A caption with its icon: "Sell Price", "Quantity".
QWidget* caption(const KitIcon& icon, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(iconTile(icon, kMuted, 16, row));
    layout->addWidget(label(text, 12, 400, kMuted, row));
    layout->addStretch(1);
    return row;
}

// Only prepares the animation; runHover starts it. The owner is its parent and is repainted on
// each new value, so a paintEvent just has to read hoverValue. The empty qOverload picks the
// update() without arguments.
QVariantAnimation* hoverAnimation(QWidget* owner, int ms) {
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner, qOverload<>(&QWidget::update));
    return animation;
}

// A running animation turns round from where it is, so a pointer that leaves halfway makes the
// card fade back from that point without a jump. A stopped one has to be started, and backwards it
// starts from its end value.
void runHover(QVariantAnimation* animation, bool forward) {
    animation->setDirection(forward ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (animation->state() != QAbstractAnimation::Running) animation->start();
}

// An animation without a current value counts as 0, which is the resting look.
double hoverValue(const QVariantAnimation* animation) {
    const QVariant v = animation->currentValue();
    return v.isValid() ? v.toDouble() : 0.0;
}

}  // namespace

// ---- rules ----

StockPriority StockCardRules::priorityOf(const Product& p) {
    // Zero stock is tested first, so it is very urgent even when the minimum is 0 too. Otherwise
    // the shortage decides: with a minimum of 5, a quantity of 2 is short by 3 and urgent, 4 is
    // short by 1 and medium, and 5 is low.
    if (p.quantity == 0) return StockPriority::veryUrgent;
    // Widened before the subtraction, so that far-apart values cannot overflow an int.
    const qint64 shortage = qint64(p.minQuantity) - p.quantity;
    if (shortage >= 3) return StockPriority::urgent;
    if (shortage >= 1) return StockPriority::medium;
    return StockPriority::low;
}

QString StockCardRules::priceText(double price) {
    // Rounds the magnitude, since std::round takes halves away from zero, and puts the sign back
    // afterwards. For 0.125 this is 12.5, then 13, then "0.13".
    const double cents = std::round(std::abs(price) * 100.0);
    return QString::number(std::copysign(cents / 100.0, price), 'f', 2);
}

// ---- ElidedLabel ----

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // QLabel's own text is just what fits at the moment; m_full keeps the whole, and later resizes
    // cut it afresh.
    refit();
}

void ElidedLabel::setFullText(const QString& text) {
    m_full = text;
    refit();
}

// The small fixed width lets a layout squeeze the label far below its text; QLabel's own minimum
// would follow the text being shown.
QSize ElidedLabel::minimumSizeHint() const { return {20, QLabel::minimumSizeHint().height()}; }

// Measured on the full text, not on the shown one. Otherwise a label that was cut once would ask
// for the cut width and not grow back when there is room.
QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height()};
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The wanted width depends on the font, so the layout must ask for it again.
        updateGeometry();
        refit();
    }
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit() {
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()));
    // Setting the text makes QLabel ask for a new layout, so it is left alone when nothing
    // changed; this keeps a resize from causing needless further layout passes.
    if (text() != shown) setText(shown);
    // The full text is offered as a tooltip only while it is cut.
    setToolTip(shown == m_full ? QString() : m_full);
}

// ---- chips ----

StatusChip::StatusChip(bool outOfStock, bool lowStock, QWidget* parent) : QLabel(parent) {
    QString text;
    QRgb color;
    // Out of stock wins if both flags are set.
    if (outOfStock) {
        text = pick(QStringLiteral("غير متوفر"), QStringLiteral("Out of Stock"));
        color = kRed;
    } else if (lowStock) {
        text = pick(QStringLiteral("مخزون منخفض"), QStringLiteral("Low Stock"));
        color = kAmber;
    } else {
        text = pick(QStringLiteral("متوفر"), QStringLiteral("Available"));
        color = kGreen;
    }
    // pill() hands back a finished QLabel, while this object is itself the label. So a pill
    // without a parent serves as a pattern: its text, font, alignment and style are copied, and it
    // is deleted here because no parent would do so.
    QLabel* look = pill(text, color);
    setText(look->text());
    setFont(look->font());
    setAlignment(look->alignment());
    setStyleSheet(look->styleSheet());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    delete look;
}

PriorityChip::PriorityChip(StockPriority priority, QWidget* parent) : QLabel(parent) {
    QString text;
    QRgb color;
    switch (priority) {
        case StockPriority::veryUrgent:
            text = pick(QStringLiteral("عاجل جداً"), QStringLiteral("Very Urgent"));
            color = kRed;
            break;
        case StockPriority::urgent:
            text = pick(QStringLiteral("عاجل"), QStringLiteral("Urgent"));
            color = kAmber;
            break;
        case StockPriority::medium:
            text = pick(QStringLiteral("متوسط"), QStringLiteral("Medium"));
            color = kBrand;
            break;
        case StockPriority::low:
        // Shares its branch with default, so that text and colour are set for whatever value
        // arrives.
        default:
            text = pick(QStringLiteral("منخفض"), QStringLiteral("Low"));
            color = kGreen;
            break;
    }
    // The same copying as in StatusChip, with a text one pixel smaller than the pill's default of
    // 12.
    QLabel* look = pill(text, color, nullptr, 11);
    setText(look->text());
    setFont(look->font());
    setAlignment(look->alignment());
    setStyleSheet(look->styleSheet());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    delete look;
}

// ---- spinner ----

StockSpinner::StockSpinner(QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this)) {
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(1000);
    // Loops without end, one turn a second. No easing curve is set, so the default linear one
    // keeps the speed even and the jump from 1 back to 0 falls on the same angle.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_turn->start();
    setFixedSize(48, 48);
}

void StockSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitPainting::paintSpinner(painter, QRectF(rect()).adjusted(6, 6, -6, -6), QColor::fromRgba(kBrand), 4,
                              hoverValue(m_turn));
}

// ---- FilterCard ----

FilterCard::FilterCard(Look look, QWidget* parent) : Pressable(parent), m_look(std::move(look)) {
    // Reads m_look, because the parameter has already been moved from. The same word names the
    // object, goes out with tapped and is compared in setState.
    setObjectName(QStringLiteral("filterCard_") + m_look.word);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_look.word); });
    m_hover = hoverAnimation(this, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(118);
}

void FilterCard::setCount(int count) {
    m_count = count;
    update();
}

void FilterCard::setSelected(bool selected) {
    m_selected = selected;
    update();
}

// The panel calls this when its arrangement changes; the painting derives the icon, tints and
// selected border from this one colour.
void FilterCard::setColor(QRgb color) {
    m_look.color = color;
    update();
}

QString FilterCard::countLabel() const { return pick(QStringLiteral("العدد:"), QStringLiteral("Count:")); }

void FilterCard::interactionChanged() {
    // Only a change of hover moves the card; a press keeps it where it is.
    if (m_hoverShown != isHovered()) {
        // Remembers which state was last animated. Without the comparison a press on a fully
        // hovered card would start the finished animation again from 0, and the card would shrink
        // and grow anew.
        m_hoverShown = isHovered();
        runHover(m_hover, m_hoverShown);
    }
    update();
}

void FilterCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double v = hoverValue(m_hover);
    const QColor color = QColor::fromRgba(m_look.color);
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    // Grows to 1.01 of its size around its centre while hovered.
    const QRectF outer = QRectF(rect()).adjusted(4, 3, -4, -5);
    const double scale = 1.0 + 0.01 * v;
    // Scaling works from the origin, so the centre is moved there first and back afterwards. At
    // full hover an area 292 wide grows by 2.92, about 1.5 on each side, which stays within the
    // margin of 4.
    painter.translate(outer.center());
    painter.scale(scale, scale);
    painter.translate(-outer.center());

    // Painted before the ground, which then covers its middle. The shadow's alpha climbs from 10
    // at rest to 28 at full hover.
    KitPainting::paintBoxShadow(painter, outer, 14, Palette::withAlpha(Palette::kBlack, int(10 + 18 * v)), 6 + 6 * v, 0,
                                {0, 2});
    QColor ground = m_selected ? tint(m_look.color, 0.08 + 0.04 * v)
                               : mix(QColor(Palette::kWhite), tint(m_look.color, 1), 0.03 * v);
    if (!m_selected) ground.setAlpha(255);
    // A selected card is white mixed with 8% of its colour, rising to 12% under the pointer; an
    // unselected one starts white and reaches 3%.
    painter.setBrush(m_selected ? mix(QColor(Palette::kWhite), color, 0.08 + 0.04 * v) : ground);
    painter.setPen(m_selected ? QPen(color, 2) : QPen(QColor::fromRgba(kBorder), 1));
    // The half-pixel inset sets a border 1 wide on pixel centres, so that antialiasing does not
    // smear it over two rows.
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // Every position below is worked out for left-to-right and mirrored here inside the card for
    // Arabic. With the card from 4 to 296, an icon box from 18 to 54 moves to 300 - 54 = 246 and
    // ends at 282, again 14 from the edge.
    const auto place = [&](QRectF r) {
        if (rtl) r.moveLeft(outer.left() + outer.right() - r.right());
        return r;
    };
    const QRectF content = outer.adjusted(14, 12, -14, -12);
    const QRectF iconBox = place(QRectF(content.left(), content.top(), 36, 36));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(m_look.color, m_selected ? 0.18 : 0.12));
    painter.drawRoundedRect(iconBox, 10, 10);
    m_look.icon.paint(painter, iconBox.adjusted(8, 8, -8, -8), color);

    const QRectF titleRect = place(QRectF(content.left() + 46, content.top() - 1, content.width() - 46, 20));
    const QRectF subtitleRect = place(QRectF(content.left() + 46, content.top() + 19, content.width() - 46, 18));
    // AlignAbsolute is needed because Qt otherwise swaps left and right by itself in a
    // right-to-left layout, which would undo the choice made here.
    const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    painter.setFont(StockUi::font(15, 700));
    painter.setPen(m_selected ? color : QColor::fromRgba(kBrand));
    painter.drawText(titleRect, start,
                     painter.fontMetrics().elidedText(m_look.title, Qt::ElideRight, int(titleRect.width())));
    painter.setFont(StockUi::font(12));
    painter.setPen(QColor::fromRgba(kMuted));
    painter.drawText(subtitleRect, start,
                     painter.fontMetrics().elidedText(m_look.subtitle, Qt::ElideRight, int(subtitleRect.width())));

    // "Count:" and the number in its badge along the bottom.
    const QString number = QString::number(m_count);
    // The bold font is set just to measure the number, since the badge is drawn with it later. The
    // label is then measured in its own regular font; mixing these up would give wrong widths.
    painter.setFont(StockUi::font(13, 700));
    // At least 34 wide, so one digit still gets a pill; a number 40 wide gets 60, with 10 free on
    // either side.
    const double badgeWidth = std::max(34.0, painter.fontMetrics().horizontalAdvance(number) + 20.0);
    const QRectF bottom(content.left(), content.bottom() - 26, content.width(), 26);
    painter.setFont(StockUi::font(13));
    const double labelWidth = painter.fontMetrics().horizontalAdvance(countLabel()) + 4;
    const QRectF labelRect = place(QRectF(bottom.left(), bottom.top(), labelWidth, bottom.height()));
    painter.setPen(QColor::fromRgba(kMuted));
    painter.drawText(labelRect, start, countLabel());
    // Stands 6 after the label in reading order; mirroring both rectangles puts it on the label's
    // left in Arabic.
    const QRectF badge = place(QRectF(bottom.left() + labelWidth + 6, bottom.top(), badgeWidth, bottom.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? color : tint(m_look.color, 0.14));
    painter.drawRoundedRect(badge, 13, 13);
    painter.setFont(StockUi::font(13, 700));
    painter.setPen(m_selected ? QColor(Palette::kWhite) : color);
    painter.drawText(badge, Qt::AlignCenter, number);
}

// ---- FilterButtonsWidget ----

FilterButtonsWidget::FilterButtonsWidget(std::function<void(const QString&)> onFilter, QWidget* parent)
    : QWidget(parent), m_onFilter(std::move(onFilter)) {
    setObjectName(QStringLiteral("filterButtons"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(iconTile(KitIcon::filterNarrow(), kBrand, 20, body));
    head->addWidget(
        label(pick(QStringLiteral("فلترة المنتجات"), QStringLiteral("Filter Products")), 16, 700, kText, body));
    head->addStretch(1);
    column->addLayout(head);

    m_cardsBox = new QWidget(body);
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight, m_cardsBox);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    m_all =
        new FilterCard({QStringLiteral("all"), pick(QStringLiteral("جميع المنتجات"), QStringLiteral("All Products")),
                        pick(QStringLiteral("عرض جميع المنتجات"), QStringLiteral("View all products")),
                        KitIcon::gridRounded(), kBrand},
                       m_cardsBox);
    m_low = new FilterCard({QStringLiteral("low"), pick(QStringLiteral("مخزون منخفض"), QStringLiteral("Low Stock")),
                            pick(QStringLiteral("متابعة المنتجات التي تحتاج إعادة تخزين"),
                                 QStringLiteral("Monitor products needing restock")),
                            KitIcon::trendDown(), kAmber},
                           m_cardsBox);
    m_out = new FilterCard({QStringLiteral("out"), pick(QStringLiteral("غير متوفر"), QStringLiteral("Out of Stock")),
                            pick(QStringLiteral("المنتجات غير المتوفرة"), QStringLiteral("Out of stock products")),
                            KitIcon::blocked(), kRed},
                           m_cardsBox);
    for (FilterCard* card : {m_all, m_low, m_out}) {
        // Equal stretch gives the cards equal widths when they stand side by side.
        m_cards->addWidget(card, 1);
        // A tap only passes the word on. The card is not marked as selected until setState is
        // called with that word.
        connect(card, &FilterCard::tapped, this, [this](const QString& word) {
            if (m_onFilter) m_onFilter(word);
        });
    }
    column->addWidget(m_cardsBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(body, this));
    // Sets direction and colour once now, so they agree with m_sideBySide before the first resize.
    arrange();
}

// Gives null for a word other than these three, so a caller must check the result.
FilterCard* FilterButtonsWidget::card(const QString& word) const {
    if (word == QLatin1String("all")) return m_all;
    if (word == QLatin1String("low")) return m_low;
    if (word == QLatin1String("out")) return m_out;
    return nullptr;
}

void FilterButtonsWidget::setState(const QString& filter, int all, int low, int out) {
    m_all->setCount(all);
    m_low->setCount(low);
    m_out->setCount(out);
    // Exactly the card whose word equals the filter is marked; with an unknown filter none is.
    for (FilterCard* c : {m_all, m_low, m_out}) c->setSelected(c->look().word == filter);
}

void FilterButtonsWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void FilterButtonsWidget::arrange() {
    // The width the cards get inside the card's 16 px padding.
    const int available = width() - 2 * 16;
    // Strictly above: a width exactly at the limit still stacks the cards. The choice rests on the
    // panel's own width, so changing the direction cannot flip it back.
    m_sideBySide = available > kSideBySideAbove;
    m_cards->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The "all" card is in the brand colour in a row and blue in a stack; the other two keep their
    // colours.
    m_all->setColor(m_sideBySide ? kBrand : kBlue);
}

// ---- ProductCard ----

ProductCard::ProductCard(const Product& product, std::function<void()> onRestock, std::function<bool()> mayRestock,
                         QWidget* parent)
    : QWidget(parent), m_product(product), m_onRestock(std::move(onRestock)), m_mayRestock(std::move(mayRestock)) {
    setObjectName(QStringLiteral("productCard_") + product.barcode);
    setAttribute(Qt::WA_Hover);
    m_hover = hoverAnimation(this, 200);
    // Both flags are taken once and feed the number's colour and the status chip, so the two
    // always agree. The card keeps its own copy of the product and builds its labels only here, so
    // a changed product needs a new card.
    const bool out = StockCardRules::isOutOfStock(product);
    const bool low = StockCardRules::isLowStock(product);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 14, 18, 16);
    row->setSpacing(16);

    auto* identity = new QWidget(this);
    auto* identityColumn = new QVBoxLayout(identity);
    identityColumn->setContentsMargins(0, 0, 0, 0);
    identityColumn->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new ElidedLabel(product.name, identity);
    name->setObjectName(QStringLiteral("productName"));
    name->setFont(StockUi::font(16, 700));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(css(kText)));
    nameRow->addWidget(name, 1);
    nameRow->addWidget(new PriorityChip(StockCardRules::priorityOf(product), identity));
    identityColumn->addLayout(nameRow);
    auto* code =
        label(pick(QStringLiteral("كود: "), QStringLiteral("Code: ")) + product.barcode, 12, 400, kMuted, identity);
    code->setObjectName(QStringLiteral("productCode"));
    identityColumn->addWidget(code);
    // The stretches 4, 2, 2 and 2 share out the row, with the largest part for the name and its
    // priority chip.
    row->addWidget(identity, 4);

    auto* price = new QWidget(this);
    auto* priceColumn = new QVBoxLayout(price);
    priceColumn->setContentsMargins(0, 0, 0, 0);
    priceColumn->setSpacing(6);
    priceColumn->addWidget(
        caption(KitIcon::coins(), pick(QStringLiteral("سعر البيع"), QStringLiteral("Sell Price")), price));
    auto* priceValue = label(StockCardRules::priceText(product.price), 16, 700, kGreen, price);
    priceValue->setObjectName(QStringLiteral("productPrice"));
    priceColumn->addWidget(priceValue);
    row->addWidget(price, 2);

    auto* stock = new QWidget(this);
    auto* stockColumn = new QVBoxLayout(stock);
    stockColumn->setContentsMargins(0, 0, 0, 0);
    stockColumn->setSpacing(6);
    stockColumn->addWidget(caption(KitIcon::box(), pick(QStringLiteral("الكمية"), QStringLiteral("Quantity")), stock));
    auto* stockRow = new QHBoxLayout;
    stockRow->setSpacing(8);
    auto* quantity = label(QString::number(product.quantity), 16, 700,
                           out   ? kRed
                           : low ? kAmber
                                 : Palette::kSlateGrey,
                           stock);
    quantity->setObjectName(QStringLiteral("productQuantity"));
    stockRow->addWidget(quantity);
    auto* status = new StatusChip(out, low, stock);
    status->setObjectName(QStringLiteral("statusChip"));
    stockRow->addWidget(status);
    stockRow->addStretch(1);
    stockColumn->addLayout(stockRow);
    row->addWidget(stock, 2);

    m_restock = new GradientIconButton(pick(QStringLiteral("إعادة التخزين"), QStringLiteral("Restock")),
                                       GradientIconButton::Variant::Primary, this);
    m_restock->setObjectName(QStringLiteral("restockButton"));
    m_restock->setGradient(ButtonGradient::horizontal(kGreen, Palette::kGreenDeep));
    m_restock->setIcon(KitIcon::restock());
    m_restock->setButtonHeight(42);
    // Every role sees the same button; only a manager gets the dialog.
    m_restock->setOnPressed([this] {
        // The right is asked for at each press, not when the card is made, so a change of user
        // takes effect on cards already shown. A missing mayRestock counts as a refusal.
        if (m_mayRestock && m_mayRestock()) {
            if (m_onRestock) m_onRestock();
        } else {
            disableMesg();
        }
    });
    // The label whole; the name column gives way first.
    m_restock->setMinimumWidth(m_restock->sizeHint().width());
    row->addWidget(m_restock, 2);
}

void ProductCard::disableMesg() {
    motionSnackBarWarning(this, pick(QStringLiteral("ليس لديك صلاحية للوصول"), QStringLiteral("Access denied")));
}

// Red or amber at half strength marks a card that is out of stock or low, and hovering leads to
// the brand colour at half strength. Alpha is blended too: a plain border goes from 1.0 to 0.5 and
// stands at 0.75 when v is 0.5.
QColor ProductCard::borderColor() const {
    QRgb base = kBorder;
    double alpha = 1.0;
    if (StockCardRules::isOutOfStock(m_product)) {
        base = kRed;
        alpha = 0.5;
    } else if (StockCardRules::isLowStock(m_product)) {
        base = kAmber;
        alpha = 0.5;
    }
    return mix(tint(base, alpha), tint(kBrand, 0.5), hoverValue(m_hover));
}

void ProductCard::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    runHover(m_hover, true);
    QWidget::enterEvent(event);
}

void ProductCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    runHover(m_hover, false);
    QWidget::leaveEvent(event);
}

void ProductCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double v = hoverValue(m_hover);
    // The margins leave room for the shadow, most of it below, where it also sinks from 2 to 4 on
    // hover. Unlike a filter card this one does not grow, as its contents are child widgets that
    // this painter does not scale.
    const QRectF card = QRectF(rect()).adjusted(4, 2, -4, -6);
    KitPainting::paintBoxShadow(painter, card, 14, Palette::withAlpha(Palette::kBlack, int(8 + 16 * v)), 6 + 8 * v, 0,
                                {0, 2 + 2 * v});
    painter.setBrush(QColor(Palette::kWhite));
    painter.setPen(QPen(borderColor(), 1));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- LowStockGridView (the low-stock page's own card list) ----

LowStockGridView::LowStockGridView(std::function<void(int)> onRestock, std::function<bool()> mayRestock,
                                   QWidget* parent)
    : QScrollArea(parent), m_onRestock(std::move(onRestock)), m_mayRestock(std::move(mayRestock)) {
    setObjectName(QStringLiteral("stockProductList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, #stockListColumn { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("stockListColumn"));
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 4, 0);
    m_layout->setSpacing(4);
    // This stretch stays the last item and holds a short list at the top; cards are inserted
    // before it.
    m_layout->addStretch(1);
    // Done after the column has its layout, as QScrollArea requires; from here the scroll area
    // owns the column.
    setWidget(m_column);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildMoreIfNeeded(); });
    // New cards lengthen the range once they are laid out, which checks again. So batches follow
    // one another until the view is filled or the products run out, without any scrolling.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildMoreIfNeeded(); });
}

// Replaces the whole list and builds the first batch anew. The old cards must leave m_cards before
// building, because its size tells how many products already have a card.
void LowStockGridView::setProducts(const QList<Product>& products) {
    const int keepScroll = verticalScrollBar()->value();
    for (ProductCard* card : std::as_const(m_cards)) {
        m_layout->removeWidget(card);
        card->hide();
        // Deletion waits for the event loop, since a card's own restock press may lead here and
        // its button must outlive that call. Hiding the card keeps it out of sight until then.
        card->deleteLater();
    }
    m_cards.clear();
    m_products = products;
    buildMoreIfNeeded();
    // The scroll bar limits the kept position to its range, so a shorter list ends up at its end.
    verticalScrollBar()->setValue(keepScroll);
}

void LowStockGridView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    buildMoreIfNeeded();
}

void LowStockGridView::buildMoreIfNeeded() {
    // Cards are made a batch at a time while the end of what is built is near the view.
    const QScrollBar* bar = verticalScrollBar();
    const int built = static_cast<int>(m_cards.size());
    if (built >= m_products.size()) return;
    // What is left below the view is maximum minus value. With a view 600 high, a maximum of 2000
    // and a value of 1500, 500 remain and the next batch is made; at 1000 it waits. The first
    // batch never waits.
    const bool nearEnd = built == 0 || bar->maximum() - bar->value() < std::max(200, viewport()->height());
    if (!nearEnd) return;
    // The last batch may be smaller: 60 products are built as 24, 48 and then 60.
    const int until = std::min(static_cast<int>(m_products.size()), built + kBatch);
    for (int position = built; position < until; ++position) {
        // The position is captured by value and is an index into the list last given to
        // setProducts, so the receiver must look it up in that same list.
        auto* card = new ProductCard(
            m_products.at(position),
            [this, position] {
                if (m_onRestock) m_onRestock(position);
            },
            m_mayRestock, m_column);
        // The index just before the stretch: 0 while the stretch is alone, 24 after the first full
        // batch. This keeps cards in product order.
        m_layout->insertWidget(m_layout->count() - 1, card);
        m_cards.append(card);
    }
}
