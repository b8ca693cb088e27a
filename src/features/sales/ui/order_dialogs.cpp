/*
 * Provides the discount and note dialogs of a sale. Both get their title, buttons and closing
 * behaviour from one frame helper and add their own field to the body it returns. Each static ask
 * creates the dialog and gives Prompt a function that reads value once Save has accepted it, so
 * the result reaches the caller through done. The note field also sets its own writing side.
 */
#include "features/sales/ui/order_dialogs.h"

#include "core/ui/components/rounded_dialog.h"
#include "core/ui/components/prompt.h"
#include "core/utils/money.h"
#include "features/sales/domain/amount_text.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace SalesUi;

namespace {

// A note's lines stand on the side their writing starts from, and an empty
// note's hint on the page's side: the toolkit would set both from the left
// whatever the language.
class NoteField final : public QPlainTextEdit {
public:
    NoteField(const QString& text, const QString& hint, QWidget* parent) : QPlainTextEdit(text, parent), m_hint(hint) {
        connect(this, &QPlainTextEdit::textChanged, this, &NoteField::followWriting);
        // The text passed to the base class was set before the connection existed, so the side is
        // worked out once by hand.
        followWriting();
    }

protected:
    void changeEvent(QEvent* event) override {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) followWriting();
    }
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        // The hint is painted here rather than set as the editor's placeholder, so that its side
        // can be chosen. It disappears as soon as the document holds anything, even a space.
        if (!document()->isEmpty()) return;
        QPainter painter(viewport());
        painter.setPen(palette().placeholderText().color());
        const int margin = static_cast<int>(document()->documentMargin());
        // AlignAbsolute makes left and right mean just that; without it Qt may mirror them in a
        // right-to-left layout.
        const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, 0),
                         static_cast<int>(Qt::AlignTop | Qt::AlignAbsolute | side) | Qt::TextWordWrap, m_hint);
    }

private:
    void followWriting() {
        const QString text = toPlainText();
        // Written text decides by its own direction, and blank text falls back to the page's. On a
        // right-to-left page an empty note starts on the right, and typing "hello" moves it to the
        // left.
        const bool rtl = text.trimmed().isEmpty() ? layoutDirection() == Qt::RightToLeft : text.isRightToLeft();
        QTextOption option = document()->defaultTextOption();
        const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::LayoutDirection direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
        // Runs on every edit, so it stops here unless the side really changed, which spares
        // setting the document's option again on each key.
        if (option.alignment() == side && option.textDirection() == direction) return;
        option.setAlignment(side);
        option.setTextDirection(direction);
        document()->setDefaultTextOption(option);
    }

    QString m_hint;
};

// Title, the caller's content, then Cancel and Save at the end.
QVBoxLayout* frame(QDialog* dialog, const QString& title, QPushButton** cancel, QPushButton** save) {
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(360);
    RoundedDialog::frame(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(label(title, 18, 700, kText, dialog));
    // Added to the layout before the buttons while still empty, so whatever the caller puts in
    // later stands between the title and the buttons.
    auto* body = new QVBoxLayout;
    body->setSpacing(8);
    layout->addLayout(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    *cancel = new QPushButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), dialog);
    (*cancel)->setProperty("variant", QStringLiteral("text"));
    *save = new QPushButton(pick(QStringLiteral("حفظ"), QStringLiteral("Save")), dialog);
    // Keeps Enter in the discount field from pressing either button.
    for (QPushButton* b : {*cancel, *save}) b->setAutoDefault(false);
    buttons->addWidget(*cancel);
    buttons->addWidget(*save);
    layout->addLayout(buttons);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Save closes the dialog without checking anything, so value must cope with whatever the field
    // holds.
    QObject::connect(*save, &QPushButton::clicked, dialog, &QDialog::accept);
    return body;
}
}  // namespace

DiscountDialog::DiscountDialog(double currentDiscount, QWidget* parent) : QDialog(parent) {
    QVBoxLayout* body =
        frame(this, pick(QStringLiteral("تطبيق الخصم"), QStringLiteral("Apply Discount")), &m_cancel, &m_save);
    body->addWidget(
        label(pick(QStringLiteral("قيمة الخصم"), QStringLiteral("Discount Amount")), 12, 500, kMuted, this));
    // No discount leaves the field empty, so the placeholder shows instead of a zero that would
    // have to be erased first.
    m_field = new QLineEdit(currentDiscount > 0 ? Money::formatNumber(currentDiscount) : QString(), this);
    m_field->setObjectName(QStringLiteral("discountAmount"));
    m_field->setPlaceholderText(pick(QStringLiteral("أدخل القيمة..."), QStringLiteral("Enter value...")));
    // An empty field and a lone dot both pass this pattern, which is why value reads the text with
    // a fallback to zero.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]{0,2}$")), m_field));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body->addWidget(m_field);
    QTimer::singleShot(0, m_field, [f = m_field] { f->setFocus(); });
}

double DiscountDialog::value() const { return AmountText::readOrZero(m_field->text()); }

void DiscountDialog::ask(QWidget* parent, double currentDiscount, std::function<void(std::optional<double>)> done) {
    auto* dialog = new DiscountDialog(currentDiscount, parent);
    Prompt::input<double>(
        dialog, [dialog] { return dialog->value(); }, std::move(done));
}

NoteDialog::NoteDialog(const std::optional<QString>& note, QWidget* parent) : QDialog(parent) {
    QVBoxLayout* body = frame(this, pick(QStringLiteral("إضافة ملاحظة للطلب"), QStringLiteral("Add Note to Order")),
                              &m_cancel, &m_save);
    m_field = new NoteField(note.value_or(QString()),
                            pick(QStringLiteral("أدخل الملاحظة هنا..."), QStringLiteral("Enter note here...")), this);
    m_field->setObjectName(QStringLiteral("noteField"));
    // Tab moves on to the buttons instead of being typed into the note.
    m_field->setTabChangesFocus(true);
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    // Room for three lines plus 24 pixels for the frame and margins: a line spacing of 17 gives
    // 75.
    m_field->setFixedHeight(lineHeight * 3 + 24);
    body->addWidget(m_field);
    QTimer::singleShot(0, m_field, [f = m_field] { f->setFocus(); });
}

// A note of nothing but spaces or line breaks counts as no note, so saving a cleared field removes
// the old one.
std::optional<QString> NoteDialog::value() const {
    const QString text = m_field->toPlainText().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

void NoteDialog::ask(QWidget* parent, const std::optional<QString>& note,
                     std::function<void(std::optional<std::optional<QString>>)> done) {
    auto* dialog = new NoteDialog(note, parent);
    // The two optionals say different things: an empty outer one means the dialog was cancelled
    // and the note should stay, while an outer one holding an empty inner one means Save was
    // pressed with a blank note.
    Prompt::input<std::optional<QString>>(
        dialog, [dialog] { return dialog->value(); }, std::move(done));
}
