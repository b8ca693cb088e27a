/*
 * Takes the payment for one order in a modal dialog and hands back the result. The state lives in
 * a PaymentModel: typed text, a chosen method and a tapped quick amount go into the model first,
 * then refresh() reads it back and rewrites the labels, the visible sections and the Confirm
 * button. confirm() stores the model's result before it accepts, because showPaymentMethodDialog()
 * reads it from the dialog afterwards. That function keeps one hidden dialog under its context
 * widget and calls reopen() for the next sale, so whatever a sale changes must be reset there as
 * well as set up in the constructor.
 */
#include "features/sales/ui/payment_dialog.h"

#include "core/ui/components/modality_let_go.h"
#include "core/theme/palette.h"
#include "core/ui/components/rounded_dialog.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/prompt.h"
#include "core/utils/money.h"
#include "features/sales/domain/vat.h"
#include "features/sales/ui/flow_layout.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"
#include "shared/sale_record/ui/payment_method_icon.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace SalesUi;

namespace {

// A method that find() does not know still gets a picture: the card icon is used when it gives
// null.
KitIcon methodIcon(const QString& method) {
    const PaymentMethod::Info* info = PaymentMethod::find(method);
    return paymentMethodIcon(info ? info->icon : PaymentMethod::Icon::card);
}

// Shared by the discount and the cash received. The validator looks at single characters, not at
// whether they form a number; reading the text as an amount is left to the model. It is a child of
// the field and is destroyed with it.
QLineEdit* amountField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // Digits and the point only; "1.2.3" may be typed and reads as 0.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9.]*$")), field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumHeight(40);
    return field;
}

// Shows or hides `widget` with a short cross-fade.
void fadeVisible(QWidget* widget, bool visible, int ms) {
    // isVisibleTo() asks whether the widget would show if its parent did, so the test also works
    // while the dialog is still hidden, as in the constructor and in reopen(). refresh() comes
    // here on every keystroke; without this return each one would start the fade again.
    if (widget->isVisibleTo(widget->parentWidget()) == visible) return;
    // Only showing fades. Hiding takes effect at once.
    if (!visible) {
        widget->hide();
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    widget->show();
    auto* animation = new QVariantAnimation(widget);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The effect is the context of this connection. setGraphicsEffect() deletes the effect it
    // replaces, and the connection goes with it, so a fade still running when reopen() clears the
    // effect does not write to a dead object.
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    // The effect comes off at the end because a widget that has one is drawn by way of an extra
    // pixmap on each repaint, even at full opacity.
    QObject::connect(animation, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Builds one line of the summary, caption at the start and amount at the end. The amount is empty
// until refresh() fills it. `labelOut` may be null when the caption is not needed later;
// `valueOut` is written without a test and must not be null.
QWidget* summaryRow(QWidget* parent, QLabel** labelOut, QLabel** valueOut, const QString& text, QRgb color, double size,
                    int weight) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 1, 0, 1);
    auto* l = label(text, size, weight, color, row);
    auto* v = label(QString(), size, weight, color, row);
    layout->addWidget(l);
    layout->addStretch(1);
    layout->addWidget(v);
    if (labelOut) *labelOut = l;
    *valueOut = v;
    return row;
}

}  // namespace

PaymentMethodTile::PaymentMethodTile(const PaymentMethodOption& option, QWidget* parent)
    : Pressable(parent), m_option(option) {
    // The tile only reports its method. It does not mark itself: chooseMethod() sets the mark on
    // all tiles in one loop, so choosing one also clears the others.
    connect(this, &QAbstractButton::clicked, this, [this] { emit chosen(m_option.value); });
    setMinimumHeight(76);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString PaymentMethodTile::labelText() const { return pick(m_option.label); }

void PaymentMethodTile::setSelected(bool selected) {
    m_selected = selected;
    update();
}

QSize PaymentMethodTile::sizeHint() const { return {120, 76}; }

void PaymentMethodTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel: the 2-pixel pen of a selected tile is centred on the path, so half of it
    // lies outside the path and would be cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(r, 12, 12);
    p.fillPath(path, m_selected ? QColor(Palette::kMintTint) : QColor(Palette::kWhite));
    p.setPen(m_selected ? QPen(QColor::fromRgba(kGreen), 2) : QPen(QColor(Palette::kTicketRule), 1));
    p.drawPath(path);
    const QColor color = m_selected ? QColor::fromRgba(kGreen) : QColor::fromRgba(kMuted);
    // Centred by stepping back half the icon's 26 pixels: in a tile 120 wide it starts at 60 - 13
    // = 47. It ends at y = 38, clear of the text box that starts at 44.
    methodIcon(m_option.value).paint(p, QRectF(width() / 2.0 - 13, 12, 26, 26), color);
    p.setPen(color);
    p.setFont(SalesUi::font(13, m_selected ? 700 : 500));
    p.drawText(QRect(0, 44, width(), 24), Qt::AlignCenter, labelText());
}

// Builds the sections from top to bottom and fills them last. refresh() writes to widgets from
// most sections and to m_insufficient, so it can run only once they all exist. Captions such as
// the title are set once, here, and m_english records the language they were made in for
// canReopen().
PaymentDialog::PaymentDialog(double orderTotal, double initialDiscount, double vatRate, QWidget* parent)
    : QDialog(parent),
      m_model(orderTotal, initialDiscount, vatRate),
      m_fade(new QVariantAnimation(this)),
      m_english(english()) {
    setModal(true);
    setWindowTitle(pick(QStringLiteral("طريقة الدفع"), QStringLiteral("Payment Method")));
    setMaximumWidth(520);
    setMinimumWidth(440);
    // Lets the dialog itself hold the focus, which showEvent() gives it.
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("paymentDialog"));
    // The kit's frame: the dialog stands apart from the product tiles beneath.
    RoundedDialog::frame(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(12);

    addTitle(layout);
    addTotalBand(layout, orderTotal);
    addMethods(layout);
    addDiscount(layout);
    addCashBlock(layout);
    addSummary(layout, vatRate);
    addButtons(layout);

    // Not enough cash.
    m_insufficient = label(pick(QStringLiteral("المبلغ المدفوع أقل من المطلوب"), QStringLiteral("Insufficient amount")),
                           13, 600, kRed, this);
    m_insufficient->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_insufficient);

    m_fade->setDuration(220);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setWindowOpacity(v.toDouble()); });

    // Marks the tile of the method the model starts with; from here on chooseMethod() and reopen()
    // keep the tiles in step with the model.
    for (PaymentMethodTile* tile : m_tiles) tile->setSelected(tile->method() == m_model.method());
    rebuildChips();
    refresh();
}

void PaymentDialog::addTitle(QVBoxLayout* layout) {
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        label(pick(QStringLiteral("طريقة الدفع"), QStringLiteral("Payment Method")), 20, 700, kText, this));
    titleRow->addStretch(1);
    auto* close = iconButton(KitIcon::close(), kMuted, 20, this);
    close->setObjectName(QStringLiteral("closePayment"));
    titleRow->addWidget(close);
    layout->addLayout(titleRow);
    m_close = close;
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

void PaymentDialog::addTotalBand(QVBoxLayout* layout, double orderTotal) {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("totalBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(16, 12, 16, 12);
    bandLayout->addWidget(
        label(pick(QStringLiteral("إجمالي الطلب"), QStringLiteral("Order Total")), 14, 600, kBrand, band));
    bandLayout->addStretch(1);
    m_orderTotal = label(Money::format(orderTotal), 20, 800, kBrand, band);
    bandLayout->addWidget(m_orderTotal);
    layout->addWidget(band);
}

void PaymentDialog::addMethods(QVBoxLayout* layout) {
    layout->addWidget(
        label(pick(QStringLiteral("اختر طريقة الدفع"), QStringLiteral("Select Payment Method")), 14, 600, kText, this));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const PaymentMethodOption& option : paymentMethodOptions()) {
        auto* tile = new PaymentMethodTile(option, this);
        connect(tile, &PaymentMethodTile::chosen, this, &PaymentDialog::chooseMethod);
        tiles->addWidget(tile);
        m_tiles.append(tile);
    }
    layout->addLayout(tiles);
}

void PaymentDialog::addDiscount(QVBoxLayout* layout) {
    layout->addWidget(
        label(pick(QStringLiteral("قيمة الخصم"), QStringLiteral("Discount Amount")), 13, 500, kMuted, this));
    m_discount = amountField(this);
    m_discount->setObjectName(QStringLiteral("discountField"));
    m_discount->setPlaceholderText(QStringLiteral("0.00"));
    // Set before textChanged is connected: the handler calls refresh(), which would write to
    // widgets the later sections have not made yet.
    m_discount->setText(m_model.discountText());
    layout->addWidget(m_discount);
    connect(m_discount, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setDiscountText(text);
        refresh();
    });
}

void PaymentDialog::addCashBlock(QVBoxLayout* layout) {
    m_cashBlock = new QWidget(this);
    auto* cash = new QVBoxLayout(m_cashBlock);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->setSpacing(8);
    cash->addWidget(
        label(pick(QStringLiteral("المبلغ المستلم"), QStringLiteral("Cash Received")), 13, 500, kMuted, m_cashBlock));
    m_received = amountField(m_cashBlock);
    m_received->setObjectName(QStringLiteral("receivedField"));
    cash->addWidget(m_received);
    connect(m_received, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setReceivedText(text);
        refresh();
    });
    m_chipRow = new QWidget(m_cashBlock);
    new FlowLayout(m_chipRow, 8);
    // How many rows the chips wrap onto depends on the width, so eventFilter() watches this row
    // for resizes and corrects its height.
    m_chipRow->installEventFilter(this);
    cash->addWidget(m_chipRow);
    m_changeRow = new QWidget(m_cashBlock);
    m_changeRow->setObjectName(QStringLiteral("changeRow"));
    m_changeRow->setAttribute(Qt::WA_StyledBackground);
    auto* change = new QHBoxLayout(m_changeRow);
    change->setContentsMargins(12, 8, 12, 8);
    m_changeLabel = label(pick(QStringLiteral("الباقي"), QStringLiteral("Change")), 14, 600, kMuted, m_changeRow);
    m_changeValue = label(QString(), 16, 700, kMuted, m_changeRow);
    change->addWidget(m_changeLabel);
    change->addStretch(1);
    change->addWidget(m_changeValue);
    cash->addWidget(m_changeRow);
    // Hidden for a card, its room stays: the buttons below must not move
    // under the cashier's finger when the method changes.
    QSizePolicy keepRoom = m_cashBlock->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_cashBlock->setSizePolicy(keepRoom);
    layout->addWidget(m_cashBlock);
}

// Subtotal, tax, discount and total, shown while a discount applies.
void PaymentDialog::addSummary(QVBoxLayout* layout, double vatRate) {
    m_summary = new QWidget(this);
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(0, 4, 0, 0);
    summary->setSpacing(2);
    summary->addWidget(summaryRow(m_summary, nullptr, &m_subtotalValue,
                                  pick(QStringLiteral("المجموع الفرعي"), QStringLiteral("Subtotal")), kMuted, 13, 500));
    // The only caption kept for later: it is made from the tax rate, and reopen() may bring
    // another rate.
    summary->addWidget(summaryRow(m_summary, &m_taxLabel, &m_taxValue, pick(Vat::taxLabel(vatRate)), kMuted, 13, 500));
    summary->addWidget(summaryRow(m_summary, nullptr, &m_discountValue,
                                  pick(QStringLiteral("إضافة خصم"), QStringLiteral("Add Discount")), kRed, 13, 600));
    summary->addWidget(divider(m_summary));
    summary->addWidget(summaryRow(m_summary, nullptr, &m_totalValue,
                                  pick(QStringLiteral("الإجمالي"), QStringLiteral("Total")), kText, 17, 800));
    layout->addWidget(m_summary);
}

void PaymentDialog::addButtons(QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")).toUpper(), this);
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    // A push button inside a QDialog is auto-default unless told otherwise, and the dialog would
    // click it on Enter.
    m_cancel->setAutoDefault(false);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setMinimumHeight(48);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Made without a label or a handler. refresh() sets both, since the label carries the total
    // and the handler is present only while the model allows confirming.
    m_confirm = new GradientIconButton(QString(), GradientIconButton::Variant::Primary, this);
    m_confirm->setFocusPolicy(Qt::NoFocus);
    m_confirm->setButtonHeight(48);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 2);
    layout->addLayout(buttons);
}

// The new model comes first because everything below reads from it. The old result is dropped so
// that result() cannot give the last sale's payment if this one is cancelled.
void PaymentDialog::reopen(double orderTotal, double initialDiscount, double vatRate) {
    m_model = PaymentModel(orderTotal, initialDiscount, vatRate);
    m_result.reset();
    m_orderTotal->setText(Money::format(orderTotal));
    m_taxLabel->setText(pick(Vat::taxLabel(vatRate)));
    // The model holds these texts already: the fields take them quietly.
    {
        // Unblocked, textChanged would call refresh() halfway through, with the tiles and the cash
        // block still as the last sale left them.
        const QSignalBlocker quiet(m_discount);
        m_discount->setText(m_model.discountText());
    }
    {
        const QSignalBlocker quiet(m_received);
        m_received->setText(m_model.receivedText());
    }
    for (PaymentMethodTile* tile : m_tiles) tile->setSelected(tile->method() == m_model.method());
    // There at once, as in a new dialog, not faded in from the last sale's card.
    m_cashBlock->setGraphicsEffect(nullptr);
    // Set directly, so that fadeVisible() in refresh() finds the block already as wanted and
    // returns without starting a fade.
    m_cashBlock->setVisible(m_model.showsCashBlock());
    refresh();
}

// Nothing here translates the fixed captions again, so a dialog made in the other language is
// refused; showPaymentMethodDialog() then deletes it and builds a new one.
bool PaymentDialog::canReopen() const { return !isVisible() && m_english == english(); }

// Null when no tile stands for `method`.
PaymentMethodTile* PaymentDialog::tile(const QString& method) const {
    for (PaymentMethodTile* t : m_tiles)
        if (t->method() == method) return t;
    return nullptr;
}

void PaymentDialog::chooseMethod(const QString& method) {
    m_model.selectMethod(method);
    for (PaymentMethodTile* t : m_tiles) t->setSelected(t->method() == method);
    // Selecting a method may leave the model with another received text, and the field then
    // follows. setText() runs the textChanged handler, which writes the same text back and
    // refreshes; the call below covers the case where the text stayed as it was.
    if (m_received->text() != m_model.receivedText()) m_received->setText(m_model.receivedText());
    refresh();
}

// An index outside the current chips is ignored. There is no refresh() here: the changed text
// reaches it through the field's textChanged handler.
void PaymentDialog::tapQuickAmount(int index) {
    if (index < 0 || index >= m_chipAmounts.size()) return;
    m_model.applyQuickAmount(m_chipAmounts[index]);
    m_received->setText(m_model.receivedText());
}

void PaymentDialog::rebuildChips() {
    const QList<double> amounts = m_model.quickAmounts();
    // refresh() calls this each time, so the chips are left alone while the amounts stay the same.
    if (amounts == m_chipAmounts) return;
    m_chipAmounts = amounts;
    // Not deleted on the spot: a tapped chip sets the received text, which leads through refresh()
    // back to here while that chip's own clicked signal is still being delivered.
    for (QPushButton* chip : m_chips) chip->deleteLater();
    m_chips.clear();
    for (int i = 0; i < amounts.size(); ++i) {
        auto* chip = new QPushButton(Money::format(amounts[i]), m_chipRow);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("role", QStringLiteral("quickAmount"));
        // The chip remembers its index, not its amount. That holds because m_chipAmounts and the
        // chips are replaced together, here and nowhere else.
        connect(chip, &QPushButton::clicked, this, [this, i] { tapQuickAmount(i); });
        m_chipRow->layout()->addWidget(chip);
        m_chips.append(chip);
    }
}

// Brings the whole dialog in line with the model. It runs inside the textChanged handlers, so it
// must not set the text of either field; for the cash received it changes only the placeholder,
// which sends no textChanged.
void PaymentDialog::refresh() {
    const double grand = m_model.grandTotal();
    rebuildChips();
    m_received->setPlaceholderText(Money::format(grand));
    fadeVisible(m_cashBlock, m_model.showsCashBlock(), 180);
    m_changeValue->setText(Money::format(m_model.change()));
    // One flag colours the caption and the amount and also sets the row's "covered" property, so
    // the three cannot disagree.
    const bool green = m_model.hasChange();
    for (QLabel* l : {m_changeLabel, m_changeValue}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgba(green ? kGreen : kMuted));
        l->setPalette(p);
    }
    StyleRole::setProperty(m_changeRow, "covered", green);

    m_summary->setVisible(m_model.showsSummary());
    m_subtotalValue->setText(Money::format(m_model.netSubtotal()));
    m_taxValue->setText(Money::format(m_model.taxAmount()));
    // The minus is only put in front of the text. Nothing is subtracted here; the total comes from
    // the model.
    m_discountValue->setText(QStringLiteral("- ") + Money::format(m_model.discount()));
    m_totalValue->setText(Money::format(grand));

    m_confirm->setLabel(pick(QStringLiteral("تأكيد الدفع"), QStringLiteral("Confirm Payment")) + QStringLiteral("  ") +
                        Money::format(grand));
    // The handler is taken away while the model refuses and put back once it agrees. confirm()
    // asks the same question again, so the two conditions must stay the same.
    if (m_model.canConfirm()) m_confirm->setOnPressed([this] { confirm(); });
    else m_confirm->setOnPressed(nullptr);
    m_insufficient->setVisible(m_model.showsInsufficient());
    // The row's height has to be settled before adjustSize(), which takes the dialog's size from
    // what its layout asks for.
    fitChipRow();
    adjustSize();
}

void PaymentDialog::fitChipRow() {
    // Before the first layout the row has no width yet; the dialog's
    // narrowest width less its margins is what the row will get.
    int width = m_chipRow->width();
    // A child widget that was never shown reports Qt's default width of 100, not 0, so the created
    // flag is tested as well. The fallback is the minimum width less the side margins: 440 - 22 -
    // 22 = 396.
    if (width <= 0 || !m_chipRow->testAttribute(Qt::WA_WState_Created)) {
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        width = minimumWidth() - margins.left() - margins.right();
    }
    const int needed = m_chipRow->layout()->heightForWidth(width);
    if (needed > 0 && m_chipRow->minimumHeight() != needed) m_chipRow->setMinimumHeight(needed);
}

bool PaymentDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chipRow && event->type() == QEvent::Resize) {
        // adjustSize() may resize the row and bring another event here. Comparing the heights ends
        // that: once the height stays the same, the dialog is not sized again.
        const int before = m_chipRow->minimumHeight();
        fitChipRow();
        if (m_chipRow->minimumHeight() != before) adjustSize();
    }
    // Passed on, not consumed, so the row still handles its own resize and lays out the chips.
    return QDialog::eventFilter(watched, event);
}

void PaymentDialog::confirm() {
    if (!m_model.canConfirm()) return;
    // Stored before accept(), because accept() closes the dialog and the result is read once it
    // has closed.
    m_result = m_model.result();
    accept();
}

void PaymentDialog::keyPressEvent(QKeyEvent* event) {
    // No shortcuts: Escape does not close it and Enter does not confirm.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // QDialog itself would reject on Escape and click a default button on Enter. A line
            // edit lets Enter travel on to the dialog, so the key also ends up here when it was
            // pressed in one of the amount fields.
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void PaymentDialog::placeOverParent() {
    // Where showing would put it, decided before it shows: the picture of
    // what lies beneath is taken as it appears, and moving it afterwards
    // would take that picture again in the same turn. Without a parent the
    // place depends on the window it is shown for, known only then.
    if (!parentWidget()) return;
    adjustPosition(parentWidget());
    // As showing leaves it: placed, not moved by hand, so showing centres it
    // again should its size have changed meanwhile.
    setAttribute(Qt::WA_Moved, false);
}

void PaymentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog takes the focus itself, so keys do not go into an amount field until that field
    // is given the focus.
    setFocus();
    // Runs from clear to opaque in 220 ms at each showing, so a kept dialog fades in just as a new
    // one does.
    m_fade->start();
}

// Nothing the dialog draws itself depends on its focus. QWidget's own
// handlers repaint the whole dialog, every child with it, whenever it gains
// or loses the focus: Confirm takes the focus as it is pressed, and that
// repaint ran in the press's own synchronous paint.
void PaymentDialog::focusInEvent(QFocusEvent* event) { event->accept(); }

void PaymentDialog::done(int result) {
    // accept() and reject() both end in done(), so Confirm, Cancel and the close button all pass
    // here. The guard needs its name: an unnamed temporary would be gone before QDialog::done()
    // runs.
    const ModalityLetGo letGo(this);
    QDialog::done(result);
}

void PaymentDialog::focusOutEvent(QFocusEvent* event) { event->accept(); }

// Mind the order of the amounts: here the discount comes before the total, while the constructor
// and reopen() take the total first. All are doubles, so a swap would compile.
void showPaymentMethodDialog(QWidget* context, double currentDiscount, double orderTotal, double vatRate,
                             std::function<void(std::optional<PaymentResult>)> done) {
    // Asked for at every sale: made once per page and kept hidden between
    // sales. Made and destroyed each time, its window was set up with the X
    // server and taken down again in the turn of the click on Confirm.
    auto* kept = context ? context->findChild<PaymentDialog*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // For a hidden dialog canReopen() fails only when the language has changed. `kept` must be
    // cleared after the delete, both because it dangles and because the replacement becomes the
    // kept dialog only when `kept` is null.
    if (kept && !kept->isVisible() && !kept->canReopen()) {
        delete kept;
        kept = nullptr;
    }
    PaymentDialog* dialog = nullptr;
    auto life = Prompt::FormLife::deletedOnClose;
    if (kept && !kept->isVisible()) {
        kept->reopen(orderTotal, currentDiscount, vatRate);
        dialog = kept;
        life = Prompt::FormLife::kept;
    } else {
        // One still open answers its own payment: this one gets a dialog of
        // its own, gone once closed.
        dialog = new PaymentDialog(orderTotal, currentDiscount, vatRate, context);
        // Kept only when there is a context to own it and no other dialog was found there. Without
        // a context, or beside one still open, the new dialog is deleted on closing, so extra
        // hidden ones do not pile up.
        if (context && !kept) life = Prompt::FormLife::kept;
    }
    dialog->placeOverParent();
    // Confirmed only with a result, so there is always one here.
    Prompt::input<PaymentResult>(
        dialog, [dialog] { return dialog->result().value_or(PaymentResult{}); }, std::move(done), life);
}
