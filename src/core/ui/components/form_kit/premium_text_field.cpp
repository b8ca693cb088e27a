/*
 * Builds a text field from a line edit, an icon tile and a slot for a suffix widget, and paints
 * the box, border and shadow behind them itself. validate() runs the validator and hands a changed
 * result to setError(), which stores it, opens or closes the error line and repaints. An event
 * filter on the line edit tracks the focus, and borderColor() puts an error before focus.
 */
#include "core/ui/components/form_kit/premium_text_field.h"

#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The 44 x 44 icon tile at the start of the field.
class IconTile final : public QWidget {
public:
    IconTile(KitIcon icon, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kFieldMint));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        m_icon.paint(p, QRectF(11, 11, 22, 22), QColor(Palette::kFormGreen));
    }

private:
    KitIcon m_icon;
};
}  // namespace

PremiumTextField::PremiumTextField(const QString& hint, const KitIcon& icon, QWidget* parent)
    : QWidget(parent), m_icon(icon) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Only holds the row; the white box is painted by the field itself, at this widget's geometry.
    m_box = new QWidget(this);
    m_box->setFixedHeight(64);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(10, 0, 16, 0);
    row->setSpacing(0);
    row->addWidget(new IconTile(icon, m_box));
    row->addSpacing(12);
    m_input = new QLineEdit(m_box);
    m_input->setPlaceholderText(hint);
    m_input->setFrame(false);
    m_input->setFont(KitPainting::themeFont(18, 500));
    m_input->setObjectName(QStringLiteral("premiumInput"));
    QPalette pal = m_input->palette();
    pal.setColor(QPalette::PlaceholderText, QColor(Palette::kFieldHint));
    m_input->setPalette(pal);
    row->addWidget(m_input, 1);
    // Stays empty, and without margins, until setSuffixWidget() fills it.
    m_suffixSlot = new QWidget(m_box);
    auto* suffixLayout = new QHBoxLayout(m_suffixSlot);
    suffixLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_suffixSlot);
    column->addWidget(m_box);

    m_error = new QLabel(this);
    m_error->setFont(KitPainting::themeFont(13, 500));
    m_error->setProperty("role", QStringLiteral("error"));
    m_error->setContentsMargins(20, 6, 20, 0);
    // A height limit of 0 hides the line; m_errorHeight raises and lowers the limit, and the
    // layout follows.
    m_error->setMaximumHeight(0);
    m_error->setAlignment(Qt::AlignAbsolute | Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(m_error);

    m_errorHeight = new AnimatedValue(0, 200, QEasingCurve::OutCubic, this);
    connect(m_errorHeight, &AnimatedValue::changed, this,
            [this](double h) { m_error->setMaximumHeight(static_cast<int>(std::lround(h))); });

    m_input->installEventFilter(this);
    // textEdited is sent for the user's own edits and not for setText(), so text set by code is
    // not checked until validate() runs.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Once a message shows, it follows the typing until the text is valid.
        if (m_errorText && m_validator) setError(m_validator(text));
    });
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmitted) m_onSubmitted(m_input->text());
    });
}

void PremiumTextField::setObscureText(bool obscure) {
    m_input->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

// The layout makes the suffix a child of the slot. A second call adds another widget beside the
// first instead of replacing it.
void PremiumTextField::setSuffixWidget(QWidget* suffix) {
    if (suffix) m_suffixSlot->layout()->addWidget(suffix);
}

// Without a validator any text is valid. An unchanged result skips setError(), so checking again
// does not restart the animation.
bool PremiumTextField::validate() {
    const std::optional<QString> result = m_validator ? m_validator(m_input->text()) : std::nullopt;
    if (result != m_errorText) setError(result);
    return !result.has_value();
}

bool PremiumTextField::validateAll(QWidget* root) {
    bool valid = true;
    const auto fields = root->findChildren<PremiumTextField*>();
    // validate() stands on the left so that it runs for every field. The other way round, the
    // first invalid field would stop the rest from showing their messages.
    for (PremiumTextField* field : fields) valid = field->validate() && valid;
    return valid;
}

void PremiumTextField::setError(const std::optional<QString>& error) {
    m_errorText = error;
    // When the error is cleared the old text stays in the label, so the line does not go blank
    // while it closes.
    if (error) m_error->setText(*error);
    // One line of text, the label's top margin of 6 and 2 px to spare: a font 18 px high gives 26.
    const int full = m_error->fontMetrics().height() + 6 + 2;
    m_errorHeight->animateTo(error ? full : 0);
    update();
}

QColor PremiumTextField::borderColor() const {
    if (m_errorText) return QColor(Palette::kRed);
    if (m_hasFocus) return QColor(Palette::kFormGreen);
    return QColor(Palette::kTrackGrey);
}

// Focus events go to the line edit and not to this widget, so they are watched here. They are
// passed on, as the edit needs them too.
bool PremiumTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_hasFocus = event->type() == QEvent::FocusIn;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// The error line is indented from the reading start, whatever the message's own script.
void PremiumTextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // AlignAbsolute stops Qt from swapping left and right by itself, so the side has to be set
        // anew at each change of direction.
        m_error->setAlignment(Qt::AlignAbsolute | Qt::AlignTop | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    }
    QWidget::changeEvent(event);
}

void PremiumTextField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so a 2 px focus border reaches 1 px outwards; the inset
    // keeps it within the box's area.
    const QRectF box = QRectF(m_box->geometry()).adjusted(1, 1, -1, -1);
    QColor shadow = m_hasFocus ? QColor(Palette::kFormGreen) : QColor(Palette::kBlack);
    shadow.setAlphaF(m_hasFocus ? 0.08f : 0.05f);
    KitPainting::paintBoxShadow(p, box, 20, shadow, 12, 0, QPointF(0, 4));
    p.setPen(QPen(borderColor(), borderWidth()));
    p.setBrush(QColor(Palette::kWhite));
    p.drawRoundedRect(box, 20, 20);
}
