/*
 * Lays out a labelled input and paints the box around it by hand, with border, fill and icon
 * chosen from the error, focus and read-only state. validate() runs the stored validator and keeps
 * its answer in m_errorText, which both the message line and the painting read. buildTextField()
 * wraps a frameless line edit in such a field and gives it a validator that reads the edit's text
 * at each call.
 */
#include "features/products/ui/dialogs/product_form_field.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/settings_ui.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace SettingsUi;

namespace {
constexpr int kBoxHeight = 48;
const QColor kFocus = QColor::fromRgb(Palette::kGreen);
const QColor kFill = QColor::fromRgb(Palette::kPaleGrey);
const QColor kIconTint = QColor::fromRgb(Palette::kFormGreen);
}  // namespace

ProductFormField::ProductFormField(const QString& label, const KitIcon& icon, QWidget* input, QWidget* parent)
    : QWidget(parent), m_input(input), m_icon(icon) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // The parameter hides the helper of the same name, hence the full qualification.
    m_label = SettingsUi::label(label, 13, 600, QColor(Palette::kTicketGrey), this);
    column->addWidget(m_label);

    m_box = new QWidget(this);
    m_box->setFixedHeight(kBoxHeight);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* row = new QHBoxLayout(m_box);
    // Room for the icon the box paints at the reading start; a spacing, unlike
    // a margin, follows the layout direction.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    // With the 8 px margin the input starts 44 px in, clear of the icon that paintEvent() draws
    // from about 14 to 34 px.
    row->addSpacing(36);
    // The box becomes the input's parent, so the field owns the input and deletes it; the input
    // must not be null.
    m_input->setParent(m_box);
    m_input->setFont(SettingsUi::font(15, 500));
    row->addWidget(m_input, 1);
    column->addWidget(m_box);

    m_error = SettingsUi::label(QString(), 12, 500, kRed, this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(4, 0, 4, 0);
    m_error->hide();
    column->addWidget(m_error);

    // Focus events go to the input, not to this widget, so they are watched here to repaint the
    // box.
    m_input->installEventFilter(this);
    setFocusProxy(m_input);
}

// Null when the input is another widget, such as a combo box; paintEvent() then treats the field
// as editable.
QLineEdit* ProductFormField::lineEdit() const { return qobject_cast<QLineEdit*>(m_input); }

QString ProductFormField::labelText() const { return m_label->text(); }

// A field without a validator is valid. The answer stays until the next call, so editing the text
// does not clear a message.
bool ProductFormField::validate() {
    m_errorText = m_validator ? m_validator() : std::nullopt;
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    update();
    return !m_errorText.has_value();
}

bool ProductFormField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ProductFormField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a 1 px outline on whole pixels, so it stays sharp.
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool readOnly = lineEdit() && lineEdit()->isReadOnly();
    const QColor border = m_errorText ? kRed : m_focused ? kFocus : kBorder;
    p.setPen(QPen(border, m_focused || m_errorText ? 1.6 : 1));
    p.setBrush(readOnly ? QColor(Palette::kMistGrey) : m_focused ? QColor(Palette::kWhite) : kFill);
    p.drawRoundedRect(box, 12, 12);

    // The icon sits at the reading start of the box.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double side = 20;
    const double x = rtl ? box.right() - 14 - side : box.left() + 14;
    m_icon.paint(p, QRectF(x, box.center().y() - side / 2, side, side),
                 m_errorText ? kRed
                 : readOnly  ? kGrey
                             : kIconTint);
}

ProductFormField* buildTextField(QWidget* parent, const QString& value, const QString& label, const KitIcon& icon,
                                 ProductForm::FieldKind kind, bool readOnly) {
    auto* edit = new QLineEdit(value);
    edit->setFrame(false);
    edit->setReadOnly(readOnly);
    edit->setPlaceholderText(label);
    edit->setProperty("role", QStringLiteral("productFormInput"));
    // Codes and numbers are Latin text; they still start at the page's reading start.
    edit->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                       (Localization::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    // This only advises input methods and blocks no typed character, so checking stays with the
    // validator.
    if (kind != ProductForm::FieldKind::text) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* field = new ProductFormField(label, icon, edit, parent);
    field->setValidator(
        [edit, kind] { return ProductForm::validateField(edit->text(), kind, !LocalizedBuildContext::isAr()); });
    return field;
}
