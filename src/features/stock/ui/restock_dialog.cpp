/*
 * Builds the restock form and turns typed text into a quantity that can be stored. The constructor
 * lays out the rows and only then connects them, because the handlers write to widgets the build
 * helpers create. An edit runs computeAfter(), which refreshes the preview and clears the error.
 * Enter and the confirm button both run confirm(), which either sets `m_error` or sets
 * `m_quantity` and closes. Cancel and the close button reject, so `m_quantity` stays empty.
 * showError() displays whatever `m_error` holds and has to follow each change to it.
 */
#include "features/stock/ui/restock_dialog.h"

#include "core/theme/palette.h"
#include "core/ui/components/rounded_dialog.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/prompt.h"
#include "features/stock/ui/stock_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace StockUi;

namespace {

// Lets only the digits 0 to 9 in: anything else, typed or pasted, is dropped
// and the rest of the text is kept.
class DigitsOnly final : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and returns Acceptable even when nothing is left. QLineEdit holds
    // back returnPressed while its validator is not satisfied, so this lets Enter on an empty
    // field reach confirm() and get the error.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // Compares with the ASCII range, so digits of other scripts, such as Arabic-Indic
            // ones, are dropped too.
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
            kept.append(c);
            // The cursor moves back by one for each dropped character before it: "1a2" with the
            // cursor at 3 becomes "12" with the cursor at 2.
            if (i < pos) ++keptBeforeCursor;
        }
        input = kept;
        pos = keptBeforeCursor;
        return Acceptable;
    }
};

// Empty text and numbers beyond qint64 make toLongLong() fail and give nothing, so callers can
// tell them from a typed zero.
std::optional<qint64> readWhole(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

// `m_after` starts at the current stock because buildAfterBox() prints it before anything is
// typed.
RestockDialog::RestockDialog(const Product& product, QWidget* parent)
    : QDialog(parent), m_product(product), m_after(product.quantity) {
    setObjectName(QStringLiteral("restockDialog"));
    RoundedDialog::frame(this);
    setWindowTitle(pick(QStringLiteral("إعادة تخزين المنتج"), QStringLiteral("Restock Product")));
    setModal(true);
    setMaximumWidth(kMaxWidth);
    setMinimumWidth(360);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(14);

    column->addLayout(buildTitleRow());
    column->addWidget(buildProductInfo());

    column->addWidget(
        label(pick(QStringLiteral("كمية إعادة التخزين"), QStringLiteral("Restock Quantity")), 14, 700, kText, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("restockQuantity"));
    m_field->setPlaceholderText(pick(QStringLiteral("أدخل الكمية"), QStringLiteral("Enter quantity")));
    // Owned by the field and deleted with it. The input hint below only suggests a digit keyboard;
    // the validator is what keeps other characters out.
    m_field->setValidator(new DigitsOnly(m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setFont(StockUi::font(16));
    m_field->setMinimumHeight(46);
    column->addWidget(m_field);
    m_errorLabel = label(QString(), 12, 400, kRed, this);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    column->addWidget(buildAfterBox());

    column->addLayout(buildButtons());

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_field, &QLineEdit::textChanged, this, [this] { computeAfter(); });
    connect(m_field, &QLineEdit::returnPressed, this, &RestockDialog::confirm);
    // No error is set yet, so this gives the field its first "invalid" value, false.
    showError();
    // Measured last, when the rows are in the column and the size hint counts them.
    resize(kMaxWidth, sizeHint().height());
}

// The title in the middle, the close button at the end of the line.
QHBoxLayout* RestockDialog::buildTitleRow() {
    auto* titleRow = new QHBoxLayout;
    // Makes up for the close button at the other end; the title is centred in the space between
    // the two.
    titleRow->addSpacing(32);
    auto* title =
        label(pick(QStringLiteral("إعادة تخزين المنتج"), QStringLiteral("Restock Product")), 20, 700, kText, this);
    title->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("restockClose"));
    m_close->setIcon(KitIcon::close().toIcon(QColor::fromRgba(kMuted), 20));
    m_close->setIconSize(QSize(20, 20));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_close);
    return titleRow;
}

// The product's name, its stock, its minimum and what is missing.
QFrame* RestockDialog::buildProductInfo() {
    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("restockInfo"));
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 14, 16, 14);
    infoColumn->setSpacing(8);
    auto* name = label(m_product.name, 17, 700, kText, info);
    alignTitle(name);
    infoColumn->addWidget(name);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(24);
    figures->addWidget(label(
        pick(QStringLiteral("الكمية الحالية: "), QStringLiteral("Current Qty: ")) + QString::number(m_product.quantity),
        14, 400, kMuted, info));
    figures->addWidget(label(
        pick(QStringLiteral("الحد الأدنى: "), QStringLiteral("Min Qty: ")) + QString::number(m_product.minQuantity), 14,
        400, kMuted, info));
    figures->addStretch(1);
    infoColumn->addLayout(figures);
    // Widened before the subtraction, so a negative stock cannot overflow an int. A minimum of 10
    // with 4 in stock gives 6; with 12 in stock it gives -2, shown as 0.
    const qint64 missing = qint64(m_product.minQuantity) - m_product.quantity;
    m_requested = label(pick(QStringLiteral("الكمية المطلوبة: "), QStringLiteral("Requested Qty: ")) +
                            QString::number(missing >= 1 ? missing : 0),
                        14, 700, kAmber, info);
    infoColumn->addWidget(m_requested);
    return info;
}

QFrame* RestockDialog::buildAfterBox() {
    auto* afterBox = new QFrame(this);
    afterBox->setObjectName(QStringLiteral("restockAfter"));
    auto* afterRow = new QHBoxLayout(afterBox);
    afterRow->setContentsMargins(14, 10, 14, 10);
    afterRow->addWidget(label(pick(QStringLiteral("الكمية بعد التخزين:"), QStringLiteral("Quantity after stock:")), 14,
                              400, kText, afterBox));
    afterRow->addStretch(1);
    m_afterValue = label(QString::number(m_after), 18, 700, kBrand, afterBox);
    afterRow->addWidget(m_afterValue);
    return afterBox;
}

// The confirm button goes through confirm(), which may keep the dialog open; cancel rejects at
// once.
QHBoxLayout* RestockDialog::buildButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    m_confirm = new GradientIconButton(pick(QStringLiteral("تأكيد إعادة التخزين"), QStringLiteral("Confirm Restock")),
                                       GradientIconButton::Variant::Primary, this);
    m_confirm->setObjectName(QStringLiteral("restockConfirm"));
    m_confirm->setGradient(ButtonGradient::horizontal(kGreen, Palette::kGreenDeep));
    m_confirm->setIcon(KitIcon::restock());
    m_confirm->setButtonHeight(46);
    m_confirm->setOnPressed([this] { confirm(); });
    buttons->addWidget(m_confirm, 1);
    m_cancel = new GradientIconButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")),
                                      GradientIconButton::Variant::Secondary, this);
    m_cancel->setObjectName(QStringLiteral("restockCancel"));
    m_cancel->setButtonHeight(46);
    m_cancel->setOnPressed([this] { reject(); });
    buttons->addWidget(m_cancel);
    return buttons;
}

// Prompt::input gets the dialog, a function that reads its quantity and the caller's `done`. The
// reader holds a plain pointer, so it may run only while the dialog exists.
void RestockDialog::ask(QWidget* parent, const Product& product, std::function<void(std::optional<qint64>)> done) {
    auto* dialog = new RestockDialog(product, parent);
    // Confirmed only with a quantity, so there is always one here.
    Prompt::input<qint64>(
        dialog, [dialog] { return dialog->quantity().value_or(0); }, std::move(done));
}

// Previews stock plus units: 5 in stock and 20 typed show 25. Text that gives no number, or one
// too large to add, shows the current stock.
void RestockDialog::computeAfter() {
    const auto units = readWhole(m_field->text());
    // Checked before adding, since signed overflow is undefined. A negative stock counts as 0
    // here, because subtracting it from the maximum would itself overflow.
    const bool adds = units && *units <= std::numeric_limits<qint64>::max() - std::max(0, m_product.quantity);
    m_after = m_product.quantity + (adds ? *units : 0);
    m_afterValue->setText(QString::number(m_after));
    m_error.reset();
    showError();
}

// Reads the field again instead of using the preview, which can show a sum above the int range.
// With 10 in stock the largest quantity accepted is 2147483637; an empty field, 0 and anything
// larger leave the dialog open with the error.
void RestockDialog::confirm() {
    const auto units = readWhole(m_field->text());
    // A stock figure must still hold the result, or the restock could never be stored.
    const bool fits = units && *units <= qint64(std::numeric_limits<int>::max()) - m_product.quantity;
    if (!units || *units < 1 || !fits) {
        m_error = pick(QStringLiteral("الرجاء إدخال كمية صحيحة أكبر من صفر"),
                       QStringLiteral("Please enter a valid quantity greater than zero"));
        showError();
        return;
    }
    // Set before accept(), whose signals run direct handlers at once, so they can already read the
    // quantity.
    m_quantity = *units;
    accept();
}

void RestockDialog::showError() {
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    StyleRole::setProperty(m_field, "invalid", m_error.has_value());
}
