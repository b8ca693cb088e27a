/*
 * Asks for a new unit price and hands it over only when PriceEditor accepts it against the
 * minimum. The path is ask, then save, then the stored m_accepted, which Prompt reads through a
 * callback once the dialog is accepted. A refused price leaves the dialog open with the message
 * shown.
 */
#include "features/sales/ui/edit_price_dialog.h"

#include "core/theme/palette.h"
#include "core/ui/components/rounded_dialog.h"
#include "core/ui/components/prompt.h"
#include "core/utils/money.h"
#include "features/sales/domain/price_editor.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace SalesUi;

EditPriceDialog::EditPriceDialog(double currentPrice, double minPrice, QWidget* parent)
    : QDialog(parent), m_minPrice(minPrice) {
    setWindowTitle(pick(QStringLiteral("تعديل السعر"), QStringLiteral("Edit Price")));
    setModal(true);
    setMinimumWidth(320);
    RoundedDialog::frame(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(label(pick(QStringLiteral("تعديل السعر"), QStringLiteral("Edit Price")), 18, 700, kText, this));

    m_minimum = label(pick(PriceEditor::minimumLine(minPrice)), 13, 600, kAmber, this);
    m_minimum->setObjectName(QStringLiteral("minimumPrice"));
    layout->addWidget(m_minimum);

    layout->addWidget(label(pick(QStringLiteral("السعر الجديد"), QStringLiteral("New Price")), 12, 500, kMuted, this));
    auto* fieldRow = new QHBoxLayout;
    m_field = new QLineEdit(Money::formatNumber(currentPrice), this);
    m_field->setObjectName(QStringLiteral("newPrice"));
    // Limits typing to digits, one dot and two decimals: 12.50 fits and 12.505 does not. An empty
    // field and a lone dot also fit, and the minimum is not checked here, so save still has to
    // judge the text.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]{0,2}$")), m_field));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(label(Money::kRiyalSign, 16, 600, kText, this));
    layout->addLayout(fieldRow);

    m_message = label(pick(PriceEditor::belowMinimumMessage(minPrice)), 12, 600, Palette::kWhite, this);
    m_message->setObjectName(QStringLiteral("priceMessage"));
    m_message->setWordWrap(true);
    // The text depends only on the minimum, so it is written once and merely shown by save.
    m_message->hide();
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_save = new QPushButton(pick(QStringLiteral("حفظ"), QStringLiteral("Save")), this);
    // Push buttons in a dialog are otherwise pressed by Enter, which could cancel or save while a
    // price is being typed.
    for (QPushButton* b : {m_cancel, m_save}) b->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EditPriceDialog::save);
    // Waits for the event loop so that the focus is set after the current call has finished. The
    // whole price is selected, and typing replaces it. With the field as context, the call is
    // dropped if the field is gone.
    QTimer::singleShot(0, m_field, [field = m_field] {
        field->setFocus();
        field->selectAll();
    });
}

void EditPriceDialog::save() {
    // Overwritten on every try, so a refusal also clears the stored price.
    m_accepted = PriceEditor::accept(m_field->text(), m_minPrice);
    if (!m_accepted) {
        m_message->show();
        return;
    }
    accept();
}

void EditPriceDialog::ask(QWidget* parent, double currentPrice, double minPrice,
                          std::function<void(std::optional<double>)> done) {
    auto* dialog = new EditPriceDialog(currentPrice, minPrice, parent);
    // Accepted only once a price was read, so there is always one here.
    Prompt::input<double>(
        dialog, [dialog] { return dialog->acceptedPrice().value_or(0); }, std::move(done));
}
