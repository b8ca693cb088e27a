/*
 * Shows one sale's lines with a quantity field each and works out what the typed units pay back.
 * The constructor builds header, footer and a loading page, then load() fills m_rows once and adds
 * the table, or shows a message instead. After that each edit goes through onQuantityTyped(),
 * which stores the parsed entry in its row, and refreshTotals(), which redraws every amount and
 * gives Confirm its action or takes it away. Amounts are recomputed from m_rows each time, so no
 * running sum can drift. Confirm copies the selected lines to m_chosen before the dialog is
 * accepted, and ask() hands them on from there.
 */
#include "features/invoice/ui/partial_refund_dialog.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/settings_ui.h"
#include "core/utils/money.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using Bilingual::pick;
using SettingsUi::label;

namespace {

const QColor kRedText = QColor::fromRgba(Palette::kRed);
const QColor kGreenText = QColor::fromRgba(Palette::kGreen);
const QColor kGreyText = QColor::fromRgba(Palette::kSoftGrey);
const QColor kMutedText = QColor::fromRgba(Palette::kMuted);
const QColor kBodyText = QColor::fromRgba(Palette::kText);

// Body pages: a spinner while loading, a message, or the table.
enum Page { kLoadingPage = 0, kMessagePage = 1, kTablePage = 2 };

// The label's own sheet (from the kit) would outrank the theme's tone rules.
void paintLabel(QLabel* label, const char* tone) {
    label->setStyleSheet(QString());
    StyleRole::set(label, "refundText");
    StyleRole::setProperty(label, "tone", QString::fromLatin1(tone));
}

}  // namespace

// The returned function owns a share of the service, so the service lives at least as long as the
// dependencies do.
PartialRefundDialog::Dependencies PartialRefundDialog::Dependencies::over(
    std::shared_ptr<const RefundCalculationService> service) {
    return {[service = std::move(service)](const QString& saleId) { return service->getRefundableItems(saleId); }};
}

// With 5 remaining, "3" and "+3" give 3, "7" gives the limit message, and "-2" the negative one.
// Empty text is 0 without an error, so an untouched field is not marked. A space or a decimal
// point has no digit value and makes the text invalid.
PartialRefundDialog::Entry PartialRefundDialog::readQuantity(const QString& text, int remaining) {
    if (text.isEmpty()) return {};
    // Digits with an optional sign; digits of any script count, so a till
    // typing Arabic-Indic digits is read the same.
    qsizetype start = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) {
        negative = text.at(0) == QLatin1Char('-');
        start = 1;
    }
    // A sign alone has no digits; without this check it would pass the loop and read as a valid 0.
    if (start == text.size()) return {0, pick(QStringLiteral("رقم غير صالح"), QStringLiteral("Invalid number"))};
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const int digit = text.at(i).digitValue();
        if (digit < 0) return {0, pick(QStringLiteral("رقم غير صالح"), QStringLiteral("Invalid number"))};
        // Past any quantity a line can hold: stop counting, the answer is the same.
        value = std::min<qint64>(value * 10 + digit, std::numeric_limits<int>::max() + qint64(1));
    }
    // Checked after the digits, so "-x" is reported as invalid and "-0" counts as a plain 0.
    if (negative && value > 0)
        return {0, pick(QStringLiteral("لا يمكن أن يكون سالب"), QStringLiteral("Cannot be negative"))};
    if (value > remaining)
        return {0, pick(QStringLiteral("الحد الأقصى: "), QStringLiteral("Max Limit: ")) + QString::number(remaining)};
    // The value is at most remaining here, so the cast to int loses nothing.
    return {static_cast<int>(value), std::nullopt};
}

// The footer has to exist before refreshTotals() runs, because that writes to m_total and
// m_confirm. With no rows yet, the call leaves Confirm without an action until something is
// chosen.
PartialRefundDialog::PartialRefundDialog(Sale sale, Dependencies dependencies, QWidget* parent)
    : QDialog(parent), m_sale(std::move(sale)), m_dependencies(std::move(dependencies)) {
    setObjectName(QStringLiteral("partialRefundDialog"));
    setWindowTitle(pick(QStringLiteral("استرجاع جزئي"), QStringLiteral("Partial Refund")));
    SettingsUi::prepareDialog(this);
    setModal(true);
    setMaximumHeight(kMaxHeight);
    resize(kWidth, 480);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(this);
    auto* spinner = new QProgressBar(m_body);
    spinner->setObjectName(QStringLiteral("refundLoading"));
    // An empty range makes the progress bar run as a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(240);
    auto* loadingPage = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // Pages are added in the order of the Page enum, since the stack numbers them as they come:
    // loading is 0, the message 1, and the table becomes 2 when load() adds it.
    m_body->addWidget(loadingPage);
    m_message = label(QString(), 15, 500, kMutedText, m_body);
    m_message->setObjectName(QStringLiteral("refundMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_body->addWidget(m_message);
    column->addWidget(m_body, 1);
    column->addWidget(buildFooter());

    refreshTotals();
    // Shown first, read right after: the spinner is what staff see meanwhile.
    QTimer::singleShot(0, this, &PartialRefundDialog::load);
}

// The reader lambda runs against the dialog's stored choice, not against the fields. If nothing
// was confirmed it falls back to an empty list.
void PartialRefundDialog::ask(QWidget* parent, const Sale& sale, Dependencies dependencies,
                              std::function<void(std::optional<QList<RefundItem>>)> done) {
    auto* dialog = new PartialRefundDialog(sale, std::move(dependencies), parent);
    Prompt::input<QList<RefundItem>>(
        dialog, [dialog] { return dialog->chosenItems().value_or(QList<RefundItem>{}); }, std::move(done));
}

QWidget* PartialRefundDialog::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new IconView(KitIcon::refund(), 26, kRedText, header);
    icon->setTile(48, SettingsUi::faded(kRedText, 0.1), 12);
    row->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        label(pick(QStringLiteral("استرجاع جزئي"), QStringLiteral("Partial Refund")), 20, 700, kBodyText, header));
    // The whole number: its first characters are the same for a whole month of invoices.
    m_invoice =
        label(pick(QStringLiteral("فاتورة #"), QStringLiteral("Invoice #")) + m_sale.id, 13, 400, kMutedText, header);
    m_invoice->setObjectName(QStringLiteral("refundInvoiceNumber"));
    titles->addWidget(m_invoice);
    row->addLayout(titles, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("refundClose"));
    m_close->setIcon(KitIcon::close().toIcon(kMutedText, 20));
    m_close->setIconSize(QSize(20, 20));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(pick(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    // Closes the same way as Cancel: reject() leaves m_chosen unset.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close, 0, Qt::AlignTop);
    return header;
}

// Call it once m_rows is complete. It stores each line's widgets in its row, and the width of the
// total column uses paidShare(), which sums over all rows; rows added later would have no widgets
// and would change that share.
QWidget* PartialRefundDialog::buildTable() {
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("refundTable"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The dialog's white panel shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* table = new QWidget(scroll);
    table->setObjectName(QStringLiteral("refundRows"));
    table->setStyleSheet(QStringLiteral("#refundRows { background: transparent; }"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The product name takes all the spare width; the number columns stay as wide as their
    // content.
    grid->setColumnStretch(0, 1);

    const QStringList headings{
        pick(QStringLiteral("المنتج"), QStringLiteral("Product")),
        pick(QStringLiteral("الكمية المباعة"), QStringLiteral("Sold Qty")),
        pick(QStringLiteral("تم استرجاعه"), QStringLiteral("Refunded")),
        pick(QStringLiteral("المتبقي"), QStringLiteral("Remaining")),
        pick(QStringLiteral("السعر"), QStringLiteral("Price")),
        pick(QStringLiteral("الكمية المسترجعة"), QStringLiteral("Refunded Qty")),
        pick(QStringLiteral("الإجمالي"), QStringLiteral("Total")),
    };
    for (int c = 0; c < headings.size(); ++c) {
        QLabel* heading = label(headings.at(c), 13, 700, kMutedText, table);
        if (c > 0) heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c);
    }

    for (int r = 0; r < m_rows.size(); ++r) {
        // A reference, because the field, error and total pointers set below must land in m_rows
        // itself, where refreshTotals() and onQuantityTyped() look for them.
        Row& row = m_rows[r];
        const RefundableItem& item = row.item;
        // Grid row 0 holds the headings, so line r sits in grid row r + 1.
        const int at = r + 1;

        auto* product = new QWidget(table);
        auto* productRow = new QHBoxLayout(product);
        productRow->setContentsMargins(0, 0, 0, 0);
        productRow->setSpacing(8);
        productRow->addWidget(new IconView(KitIcon::box(), 18, kMutedText, product));
        productRow->addWidget(SettingsUi::elidedLabel(item.name, 14, 600, kBodyText, product), 1);
        grid->addWidget(product, at, 0, Qt::AlignTop);

        const auto centred = [&](const QString& text, int weight, const QColor& color, int c) {
            QLabel* cell = label(text, 14, weight, color, table);
            cell->setAlignment(Qt::AlignCenter);
            grid->addWidget(cell, at, c, Qt::AlignTop);
        };
        centred(QString::number(item.soldQty), 400, kBodyText, 1);
        centred(QString::number(item.refundedQty), 400, item.refundedQty == 0 ? kGreyText : kRedText, 2);
        centred(QString::number(item.remaining), 700, item.remaining <= 0 ? kGreyText : kGreenText, 3);
        centred(Money::formatNumber(item.price), 400, kBodyText, 4);

        auto* entry = new QWidget(table);
        auto* entryColumn = new QVBoxLayout(entry);
        entryColumn->setContentsMargins(0, 0, 0, 0);
        entryColumn->setSpacing(2);
        row.field = new QLineEdit(entry);
        row.field->setObjectName(QStringLiteral("refundQuantity%1").arg(r));
        row.field->setFixedWidth(100);
        row.field->setAlignment(Qt::AlignCenter);
        row.field->setPlaceholderText(QStringLiteral("0"));
        // This is only a hint to the input method. No validator is set, so any text can arrive and
        // readQuantity() judges it.
        row.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row.field->setFont(SettingsUi::font(14));
        StyleRole::set(row.field, "refundQuantity");
        // A line with nothing left cannot be typed into, and load() skips it when it looks for the
        // first field to focus.
        row.field->setEnabled(item.remaining > 0);
        entryColumn->addWidget(row.field, 0, Qt::AlignHCenter);
        // The message's room is kept whether or not it shows, as wide as the
        // longest message of this line, so typing never moves the rows.
        auto* errorRoom = new QWidget(entry);
        auto* errorColumn = new QVBoxLayout(errorRoom);
        errorColumn->setContentsMargins(0, 0, 0, 0);
        row.error = label(QString(), 11, 400, kRedText, errorRoom);
        row.error->setAlignment(Qt::AlignCenter);
        row.error->hide();
        errorColumn->addWidget(row.error);
        const QFontMetrics errorMetrics(row.error->font());
        int errorWidth = 100;
        // Asks readQuantity() for its three messages by feeding it a letter, a negative and one
        // unit too many. With 5 remaining the last is "6", which yields the limit message with a 5
        // in it. The sum is done in 64 bits so that the largest int plus one does not overflow.
        for (const QString& text :
             {readQuantity(QStringLiteral("x"), item.remaining).error.value_or(QString()),
              readQuantity(QStringLiteral("-1"), item.remaining).error.value_or(QString()),
              readQuantity(QString::number(qint64(item.remaining) + 1), item.remaining).error.value_or(QString())})
            errorWidth = std::max(errorWidth, errorMetrics.horizontalAdvance(text) + 4);
        errorRoom->setFixedSize(errorWidth, errorMetrics.height() + 2);
        entryColumn->addWidget(errorRoom, 0, Qt::AlignHCenter);
        grid->addWidget(entry, at, 5, Qt::AlignTop);
        // The row's index is captured, not a reference or pointer to the row, so the handler looks
        // the row up afresh in m_rows each time.
        connect(row.field, &QLineEdit::textChanged, this, [this, r] { onQuantityTyped(r); });

        row.total = label(QString(), 14, 700, kGreyText, table);
        row.total->setAlignment(Qt::AlignCenter);
        // As wide as the line's largest total, so the column keeps its width while typing.
        row.total->setMinimumWidth(QFontMetrics(row.total->font())
                                       .horizontalAdvance(Money::format(item.remaining * item.price * paidShare())) +
                                   8);
        grid->addWidget(row.total, at, 6, Qt::AlignTop);
    }
    // An empty row below the last line takes the spare height, so that a few lines stay together
    // at the top. With 3 lines, they fill grid rows 1 to 3 and row 4 stretches.
    grid->setRowStretch(static_cast<int>(m_rows.size()) + 1, 1);
    scroll->setWidget(table);
    return scroll;
}

// Confirm gets no handler here; refreshTotals() sets and removes it as the selection changes.
QWidget* PartialRefundDialog::buildFooter() {
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(label(pick(QStringLiteral("إجمالي المبلغ المسترجع:"), QStringLiteral("Total Refund Amount:")),
                              16, 600, kBodyText, footer));
    totalRow->addStretch(1);
    m_total = label(QString(), 24, 800, kRedText, footer);
    m_total->setObjectName(QStringLiteral("refundTotal"));
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_cancel = new GradientIconButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")).toUpper(),
                                      GradientIconButton::Variant::Secondary, footer);
    m_cancel->setObjectName(QStringLiteral("refundCancel"));
    m_cancel->setButtonHeight(46);
    m_cancel->setOnPressed([this] { reject(); });
    buttons->addWidget(m_cancel, 1);
    m_confirm =
        new GradientIconButton(pick(QStringLiteral("تأكيد الاسترجاع"), QStringLiteral("Confirm Refund")).toUpper(),
                               GradientIconButton::Variant::Danger, footer);
    m_confirm->setObjectName(QStringLiteral("refundConfirm"));
    m_confirm->setIcon(KitIcon::refund());
    m_confirm->setButtonHeight(46);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
    return footer;
}

// Runs once, from the constructor's timer. The result starts out as a failure, so a dialog given
// no refundableItems function shows the invoice-not-found message instead of calling an empty
// function.
void PartialRefundDialog::load() {
    Result<QList<RefundableItem>> items = fail(Failure(RefundCalculationService::kInvoiceNotFound));
    if (m_dependencies.refundableItems) items = m_dependencies.refundableItems(m_sale.id);
    m_loading = false;
    if (!items) {
        showFailure(items.error().message);
        return;
    }
    if (items->isEmpty()) {
        paintLabel(m_message, "muted");
        m_message->setText(
            pick(QStringLiteral("لا توجد منتجات قابلة للاسترجاع"), QStringLiteral("No refundable items found")));
        m_body->setCurrentIndex(kMessagePage);
        refreshTotals();
        return;
    }
    // The widget pointers stay null until buildTable() fills them. refreshTotals() dereferences
    // them for every row, so it must not run between these two steps.
    for (const RefundableItem& item : *items) m_rows.append(Row{item, {}, nullptr, nullptr, nullptr});
    m_body->addWidget(buildTable());
    m_body->setCurrentIndex(kTablePage);
    refreshTotals();
    // Ready to type into the first line that can still be refunded.
    for (const Row& row : m_rows) {
        if (row.field->isEnabled()) {
            row.field->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Used when the lines could not be read. m_rows is still empty then, so refreshTotals() finds
// nothing selected and Confirm stays without an action.
void PartialRefundDialog::showFailure(const QString& message) {
    paintLabel(m_message, "red");
    m_message->setText(message);
    m_body->setCurrentIndex(kMessagePage);
    refreshTotals();
}

// An entry with an error has quantity 0: with 2 remaining, typing 5 counts as 0 and not as 2. The
// line then drops out of the total and the selection, while valid entries in other lines still
// count.
void PartialRefundDialog::onQuantityTyped(int r) {
    Row& row = m_rows[r];
    // The text stays as typed; only what it counts for changes.
    row.entry = readQuantity(row.field->text(), row.item.remaining);
    row.error->setText(row.entry.error.value_or(QString()));
    row.error->setVisible(row.entry.error.has_value());
    StyleRole::setProperty(row.field, "invalid", row.entry.error.has_value());
    refreshTotals();
}

// The sale at list price, before any discount: 2 units at 30 and 1 at 40 make 100. Units already
// refunded are included, since the sale's paid total is compared with the whole.
double PartialRefundDialog::fullValue() const {
    double value = 0;
    for (const Row& row : m_rows) value += row.item.soldQty * row.item.price;
    return value;
}

// What was given back earlier, also at list price. A line counts no more units than were sold: 5
// refunded of 3 sold counts 3. The inner max keeps the upper bound from falling below 0, which
// std::clamp does not allow.
double PartialRefundDialog::refundedValue() const {
    double value = 0;
    for (const Row& row : m_rows)
        value += std::clamp(row.item.refundedQty, 0, std::max(0, row.item.soldQty)) * row.item.price;
    return value;
}

// A sale paid with 90 for goods listed at 100 gives 0.9, so a unit listed at 30 is shown as worth
// 27. If the lines add up to 0 the share is 0, which avoids dividing by zero.
double PartialRefundDialog::paidShare() const {
    const double full = fullValue();
    return full > 0 ? m_sale.total / full : 0;
}

// Passes the chosen units at list price, so 2 units at 30 go in as 60, next to the paid total, the
// full value and what was refunded before. The result comes from RefundAmount::of and is not a sum
// of the row labels.
double PartialRefundDialog::totalRefundAmount() const {
    double chosen = 0;
    for (const Row& row : m_rows) chosen += row.entry.quantity * row.item.price;
    return RefundAmount::of(m_sale.total, fullValue(), refundedValue(), chosen);
}

bool PartialRefundDialog::hasSelectedItems() const {
    for (const Row& row : m_rows) {
        if (row.entry.quantity > 0) return true;
    }
    return false;
}

// Each item carries the line's list price unchanged. The paid share is applied only to the amounts
// on screen, so whoever uses these items must not take price times quantity for the discounted
// sum.
QList<RefundItem> PartialRefundDialog::selectedRefundItems() const {
    QList<RefundItem> items;
    for (const Row& row : m_rows) {
        if (row.entry.quantity <= 0) continue;
        const RefundableItem& line = row.item;
        items.append({line.lineId, line.productId, line.name, row.entry.quantity, line.price, line.wholesalePrice});
    }
    return items;
}

// Safe to repeat after any change, as it derives everything from m_rows. With a share of 0.9, 2
// units at 30 show 54 in their row. The share does not depend on what is typed, so it is computed
// once for all rows.
void PartialRefundDialog::refreshTotals() {
    const double share = paidShare();
    for (const Row& row : m_rows) {
        row.total->setText(Money::format(row.entry.quantity * row.item.price * share));
        paintLabel(row.total, row.entry.quantity == 0 ? "grey" : "red");
    }
    m_total->setText(Money::format(totalRefundAmount()));
    // The handler itself is what switches: with no quantity above 0 there is nothing for Confirm
    // to run.
    if (hasSelectedItems()) m_confirm->setOnPressed([this] { confirm(); });
    else m_confirm->setOnPressed(nullptr);
}

// m_chosen is set before accept(), because accepting notifies listeners at once and they must
// already find the choice there.
void PartialRefundDialog::confirm() {
    if (!hasSelectedItems()) return;
    m_chosen = selectedRefundItems();
    accept();
}

// value() returns a default Row for an index out of range, so these three give a null pointer
// there instead of failing.
QLineEdit* PartialRefundDialog::quantityField(int row) const { return m_rows.value(row).field; }
QLabel* PartialRefundDialog::errorLabel(int row) const { return m_rows.value(row).error; }
QLabel* PartialRefundDialog::rowTotalLabel(int row) const { return m_rows.value(row).total; }

void PartialRefundDialog::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    SettingsUi::paintPanel(this, 20);
}
