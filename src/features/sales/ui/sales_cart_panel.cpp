/*
 * Builds the cart column of the sales screen and keeps it in step with the SalesScreenModel. The
 * constructor stacks the order type and table, the cart with the held orders, the amounts and the
 * buttons, all without their words; refresh() then fills them from the model, and runs again on
 * each changed signal. A click either changes the model, relying on that signal to bring the new
 * state back, or calls one of the Actions passed in, which may be left unset. The table box and
 * the discount link are not buttons, so their clicks come through eventFilter().
 */
#include "features/sales/ui/sales_cart_panel.h"

#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/sales/domain/vat.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/cart_section.h"
#include "features/sales/ui/pending_orders_panel.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_painting.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SalesUi;

namespace {
// Makes a row with its label at the start and its value pushed to the far end by the stretch. Both
// labels are created empty and handed back through the out pointers for refresh() to fill; the
// row's widget owns them. A large size is for the value alone: size 13 gives a label of 13, but
// the total's 22 gives a label of 15 beside a value of 22.
QWidget* amountRow(QWidget* parent, QLabel** labelOut, QLabel** valueOut, QRgb color, double size, int weight) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *labelOut = label(QString(), size < 16 ? size : 15, weight, color, row);
    *valueOut = label(QString(), size, weight, color, row);
    layout->addWidget(*labelOut);
    layout->addStretch(1);
    layout->addWidget(*valueOut);
    return row;
}

// The look shared by the four buttons at the foot of the panel. They take no focus, so pressing
// one leaves the keyboard focus where it was. The text stays empty until refresh() sets it.
GradientIconButton* actionButton(QWidget* parent, GradientIconButton::Variant variant, const KitIcon& icon) {
    auto* b = new GradientIconButton(QString(), variant, parent);
    b->setIcon(icon);
    b->setButtonHeight(40);
    b->setFocusPolicy(Qt::NoFocus);
    b->setHoverEffect(IconHoverEffect::none);
    return b;
}
}  // namespace

OrderTypeButton::OrderTypeButton(const KitIcon& icon, QWidget* parent) : Pressable(parent), m_icon(icon) {
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// refresh() calls this on each model change, so an unchanged state returns early and costs no
// repaint.
void OrderTypeButton::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void OrderTypeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel border fills whole pixels and is not cut off
    // at the widget's edge: at a width of 100 the outline runs from 0.5 to 99.5, and its pen
    // covers 0 to 1 and 99 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 10, 10);
    // A band at a time, so the gradient's fill is not handed to the shared
    // thread pool and waited for (see paintInBands).
    KitPainting::paintInBands(p, r, [&] {
        // The selected button is a gradient with no border; the other is a flat fill with one, and
        // it alone changes under the mouse.
        if (m_selected) {
            QLinearGradient gradient(r.topLeft(), r.topRight());
            gradient.setColorAt(0, QColor::fromRgba(kGreen));
            gradient.setColorAt(1, QColor::fromRgba(kBrand));
            p.fillPath(path, gradient);
        } else {
            p.fillPath(path, underMouse() ? QColor(Palette::kPaleGrey) : QColor(Palette::kWhite));
            p.setPen(QPen(QColor::fromRgba(kBorder), 1));
            p.drawPath(path);
        }
    });
    const QColor ink = m_selected ? QColor(Palette::kWhite) : QColor::fromRgba(kMuted);
    // The weight changes the text's width, so the text is measured in the same font it is drawn
    // with.
    const QFont f = SalesUi::font(14, m_selected ? 700 : 500);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    const int iconSize = 18;
    const int total = iconSize + 6 + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon, gap and text are centred as one block, and right to left swaps the two ends. With a
    // width of 160 and a text of 56, the block is 18 + 6 + 56 = 80 and starts at 40: left to right
    // the icon is at 40 and the text at 64; right to left the text is at 40 and the icon at 102.
    // Text too long for the button is not shortened: start goes negative and the block runs over
    // both ends.
    const int start = (width() - total) / 2;
    const QRect iconRect(rtl ? start + total - iconSize : start, (height() - iconSize) / 2, iconSize, iconSize);
    const QRect textRect(rtl ? start : start + iconSize + 6, 0, textWidth, height());
    m_icon.paint(p, iconRect, ink);
    p.setPen(ink);
    p.setFont(f);
    p.drawText(textRect, Qt::AlignCenter, text());
}

// The model is held by reference and must outlive the panel.
SalesCartPanel::SalesCartPanel(SalesScreenModel& model, Actions actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("salesCartPanel"));
    // A QWidget subclass does not paint a style sheet's background without this.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 6);
    layout->setSpacing(8);

    // These four create the widgets that refresh() uses without checking for null, so they must
    // all run before the first refresh. Their order is also the order down the panel.
    addOrderType(layout);
    addCart(layout);
    addAmounts(layout);
    addActions(layout);

    connect(&m_model, &SalesScreenModel::changed, this, &SalesCartPanel::refresh);
    refresh();
}

// Dine in or take away, and the table with its guests.
void SalesCartPanel::addOrderType(QVBoxLayout* layout) {
    auto* types = new QHBoxLayout;
    types->setSpacing(8);
    m_dineIn = new OrderTypeButton(KitIcon::dineIn(), this);
    m_takeAway = new OrderTypeButton(KitIcon::takeAway(), this);
    types->addWidget(m_dineIn, 1);
    types->addWidget(m_takeAway, 1);
    // A click does not mark the button itself; the selection is drawn from the model in refresh(),
    // which keeps the two buttons opposite.
    connect(m_dineIn, &QAbstractButton::clicked, this, [this] { m_model.setDineIn(true); });
    connect(m_takeAway, &QAbstractButton::clicked, this, [this] { m_model.setDineIn(false); });
    layout->addLayout(types);

    m_table = new QWidget(this);
    m_table->setObjectName(QStringLiteral("tableSelector"));
    m_table->setAttribute(Qt::WA_StyledBackground);
    m_table->setCursor(Qt::PointingHandCursor);
    // A plain widget has no clicked signal, so eventFilter() watches for the mouse release.
    m_table->installEventFilter(this);
    auto* table = new QHBoxLayout(m_table);
    table->setContentsMargins(12, 6, 10, 6);
    table->setSpacing(8);
    m_tableIcon = new QLabel(m_table);
    table->addWidget(m_tableIcon);
    m_tableLabel = label(QString(), 14, 700, kText, m_table);
    table->addWidget(m_tableLabel);
    m_occupied = label(QString(), 11, 700, Palette::kWhite, m_table);
    m_occupied->setObjectName(QStringLiteral("tableOccupiedBadge"));
    table->addWidget(m_occupied);
    table->addStretch(1);
    m_guests = label(QString(), 13, 500, kMuted, m_table);
    table->addWidget(m_guests);
    m_tableArrow = new QLabel(m_table);
    // The arrow's colour is fixed, so it is drawn once here, while the table icon is redrawn in
    // refresh() because its colour follows the table's state.
    m_tableArrow->setPixmap(KitIcon::chevronDown().toIcon(QColor::fromRgba(kMuted), 18).pixmap(18, 18));
    table->addWidget(m_tableArrow);
    layout->addWidget(m_table);
}

void SalesCartPanel::addCart(QVBoxLayout* layout) {
    m_cart = new CartSection(this);
    // The callbacks are matched by position: remove, increase, decrease, then price. The first
    // three have the same signature, so swapping them would still compile. The index goes to the
    // model as it is, so it must count lines in the order of cartLines().
    m_cart->setCallbacks({
        [this](int i) { m_model.removeLine(i); },
        [this](int i) { m_model.increaseLine(i); },
        [this](int i) { m_model.decreaseLine(i); },
        [this](int i, double price) { m_model.setLinePrice(i, price); },
    });
    // Only the cart has a stretch here, so it takes the spare height and the parts around it keep
    // to their own.
    layout->addWidget(m_cart, 1);
    layout->addWidget(divider(this));

    // The held orders.
    m_pending = new PendingOrdersPanel(this);
    // Also matched by position: process all, resume, delete. The last two take the same argument,
    // so a swap would compile and delete an order meant to be resumed. Each action is tested
    // first, since calling an empty std::function throws.
    m_pending->setCallbacks({
        [this] {
            if (m_actions.processAll) m_actions.processAll();
        },
        [this](const SavedOrder& o) {
            if (m_actions.resumeOrder) m_actions.resumeOrder(o);
        },
        [this](const SavedOrder& o) {
            if (m_actions.deleteOrder) m_actions.deleteOrder(o);
        },
    });
    layout->addWidget(m_pending);
}

// Subtotal, tax, discount with its link, and the total.
void SalesCartPanel::addAmounts(QVBoxLayout* layout) {
    auto* summary = new QVBoxLayout;
    summary->setSpacing(3);
    summary->addWidget(amountRow(this, &m_subtotalLabel, &m_subtotal, kMuted, 13, 500));
    summary->addWidget(amountRow(this, &m_taxLabel, &m_tax, kMuted, 13, 500));
    // The row is kept as a member because refresh() hides it whole, label and value together,
    // while there is no discount.
    m_discountRow = amountRow(this, &m_discountLabel, &m_discount, kRed, 13, 600);
    summary->addWidget(m_discountRow);
    auto* linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    m_discountLink = label(QString(), 12, 600, kBrand, this);
    m_discountLink->setObjectName(QStringLiteral("discountLink"));
    m_discountLink->setCursor(Qt::PointingHandCursor);
    m_discountLink->installEventFilter(this);
    linkRow->addWidget(m_discountLink);
    summary->addLayout(linkRow);
    summary->addWidget(divider(this));
    summary->addWidget(amountRow(this, &m_totalLabel, &m_total, kBrand, 22, 800));
    layout->addLayout(summary);
}

// Clear and note, then hold and pay.
void SalesCartPanel::addActions(QVBoxLayout* layout) {
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_clear = actionButton(this, GradientIconButton::Variant::Danger, KitIcon::trashShort());
    // Clearing goes straight to the model, with no question asked here; the other three buttons
    // leave their work to the actions.
    m_clear->setOnPressed([this] { m_model.clearCart(); });
    m_noteButton = actionButton(this, GradientIconButton::Variant::Secondary, KitIcon::note());
    m_noteButton->setOnPressed([this] {
        if (m_actions.editNote) m_actions.editNote();
    });
    first->addWidget(m_clear, 1);
    first->addWidget(m_noteButton, 1);
    layout->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    m_saveOrder = actionButton(this, GradientIconButton::Variant::Warning, KitIcon::dineIn());
    m_saveOrder->setOnPressed([this] {
        if (m_actions.saveOrder) m_actions.saveOrder();
    });
    m_pay = actionButton(this, GradientIconButton::Variant::Primary, KitIcon::arrowForward());
    m_pay->setIconFollowsReadingDirection(true);
    m_pay->setOnPressed([this] {
        if (m_actions.checkout) m_actions.checkout();
    });
    second->addWidget(m_saveOrder, 1);
    second->addWidget(m_pay, 1);
    layout->addLayout(second);
}

// Sets everything again from the model, whatever it was that changed. The fixed words are set here
// too, so a change of language shows at the next refresh. Nothing in here should change the model:
// its changed signal would call this again from within itself.
void SalesCartPanel::refresh() {
    m_dineIn->setText(pick(QStringLiteral("محلي"), QStringLiteral("Dine In")));
    m_takeAway->setText(pick(QStringLiteral("سفري"), QStringLiteral("Take Away")));
    m_dineIn->setSelected(m_model.isDineIn());
    m_takeAway->setSelected(!m_model.isDineIn());

    m_table->setVisible(m_model.isDineIn());
    // Worked out for take away too, when the table box is hidden; the badge then stays out of
    // sight with its parent.
    const bool occupied = m_model.isTableOccupied(m_model.tableNumber());
    const QRgb accent = occupied ? kAmber : kBrand;
    StyleRole::setProperty(m_table, "occupied", occupied);
    m_tableIcon->setPixmap(KitIcon::diningTable().toIcon(QColor::fromRgba(accent), 20).pixmap(20, 20));
    const QString table = QString::number(m_model.tableNumber());
    m_tableLabel->setText(pick(QStringLiteral("طاولة ") + table, QStringLiteral("Table ") + table));
    m_occupied->setText(pick(QStringLiteral("مشغولة"), QStringLiteral("Occupied")));
    m_occupied->setVisible(occupied);
    const QString guests = QString::number(m_model.guests());
    m_guests->setText(pick(guests + QStringLiteral(" ضيوف"), guests + QStringLiteral(" Guests")));

    m_cart->retranslate();
    m_cart->setLines(m_model.cartLines());

    m_pending->setVisible(!m_model.pendingOrders().isEmpty());
    // The held orders all get the same moment, taken at this refresh.
    m_pending->setOrders(m_model.pendingOrders(), Clock::now());

    // Taken once, so the subtotal, the tax, the total and the amount on the pay button come from
    // the same calculation.
    const CartTotals totals = m_model.totals();
    m_subtotalLabel->setText(pick(QStringLiteral("المجموع الفرعي"), QStringLiteral("Subtotal")));
    m_subtotal->setText(Money::format(totals.subtotalAmount));
    m_taxLabel->setText(pick(Vat::taxLabel(totals.vatRate)));
    m_tax->setText(Money::format(totals.taxAmount));
    m_discountRow->setVisible(m_model.discount() > 0);
    m_discountLabel->setText(pick(QStringLiteral("إضافة خصم"), QStringLiteral("Add Discount")));
    // The model's discount is a positive amount when the row shows, so the minus sign is put on
    // here.
    m_discount->setText(QStringLiteral("-") + Money::format(m_model.discount()));
    m_discountLink->setText(pick(QStringLiteral("إضافة خصم"), QStringLiteral("Add Discount")));
    m_totalLabel->setText(pick(QStringLiteral("الإجمالي"), QStringLiteral("Total")));
    m_total->setText(Money::format(totals.grandTotal));

    m_clear->setLabel(pick(QStringLiteral("مسح السلة"), QStringLiteral("Clear Cart")));
    m_noteButton->setLabel(m_model.note() ? QStringLiteral("Edit Note")
                                          : pick(QStringLiteral("إضافة ملاحظة"), QStringLiteral("Add Note")));
    m_saveOrder->setLabel(pick(QStringLiteral("حفظ الطلب"), QStringLiteral("Save Order")));
    m_pay->setLabel(pick(QStringLiteral("دفع"), QStringLiteral("Pay")) + QLatin1Char(' ') +
                    Money::format(totals.grandTotal));
    // Called only when the state flips, not on each pass through refresh().
    if (m_pay->isLoading() != m_model.isProcessing()) m_pay->setLoading(m_model.isProcessing());
}

// These getters read the labels themselves, so they give the words as last set by refresh(), not
// the model's current values.
QString SalesCartPanel::tableText() const { return m_tableLabel->text(); }
QString SalesCartPanel::guestsText() const { return m_guests->text(); }
// isHidden() tells whether a widget itself was hidden, so this holds even before the panel is on
// screen, where isVisible() would be false. The table box is tested as well because hiding it
// leaves the badge's own flag alone: an occupied table under take away gives false.
bool SalesCartPanel::showsOccupiedBadge() const { return !m_occupied->isHidden() && !m_table->isHidden(); }
QString SalesCartPanel::subtotalLabelText() const { return m_subtotalLabel->text(); }
QString SalesCartPanel::subtotalText() const { return m_subtotal->text(); }
QString SalesCartPanel::taxLabelText() const { return m_taxLabel->text(); }
QString SalesCartPanel::taxText() const { return m_tax->text(); }
bool SalesCartPanel::showsDiscountRow() const { return !m_discountRow->isHidden(); }
QString SalesCartPanel::discountText() const { return m_discount->text(); }
QString SalesCartPanel::totalText() const { return m_total->text(); }

// Handles a left-button release on the two watched widgets. It returns true even when the action
// is unset, so the release goes no further; other events take their normal course.
bool SalesCartPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_table) {
            if (m_actions.pickTable) m_actions.pickTable();
            return true;
        }
        if (watched == m_discountLink) {
            if (m_actions.editDiscount) m_actions.editDiscount();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
