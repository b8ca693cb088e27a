/*
 * Builds the card that asks for an amount and turns the typed text into a number. The constructor
 * first builds the heading, the amount box and the buttons, because the connections and
 * refreshConfirm() after them use the field and the Confirm button. From then on an edit is
 * stripped to digits and points, amountOf() reads what is left, and refreshConfirm() gives Confirm
 * a handler or takes it away. Both buttons end in finish(), which keeps the answer, closes the
 * dialog and emits answered().
 */
#include "features/auth/ui/opening_cash_dialog.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/money.h"
#include "core/ui/components/kit_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Bilingual::pick;

constexpr QRgb kDarkGreen = Palette::kBrand;

// The white card of the dialog.
class WhiteCard final : public QWidget {
public:
    // Takes no parent because it is created in the argument list of the base constructor, before
    // the dialog itself exists.
    WhiteCard() = default;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kWhite));
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

// The icon on its pale green disc.
class CashDisc final : public QWidget {
public:
    explicit CashDisc(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kWalletMint));
        p.drawEllipse(QRectF(rect()));
        // 17 off each side of the 64-pixel disc leaves the icon 30 by 30, centred.
        KitIcon::wallet().paint(p, QRectF(rect()).adjusted(17, 17, -17, -17), QColor(Palette::kFormGreen));
    }
};

// The amount box: a dark green frame around the icon, the field and the currency.
class AmountBox final : public QWidget {
public:
    explicit AmountBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgb(kDarkGreen), 1.5));
        p.setBrush(QColor(Palette::kWhite));
        // The 1.5-wide pen is centred on the outline, so the outline moves in by half of that,
        // 0.75; otherwise the widget's edge would cut off the outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }
};

// A fixed 28-pixel square that paints its icon at 24, with 2 pixels spare on each side.
class IconView final : public QWidget {
public:
    IconView(KitIcon icon, QColor color, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)), m_color(color) {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_icon.paint(p, QRectF(rect()).adjusted(2, 2, -2, -2), m_color);
    }

private:
    KitIcon m_icon;
    QColor m_color;
};

// Matches one character at a time, so the number of matches is the number of characters to drop.
// Digits outside 0-9, such as Arabic-Indic ones, match too and are removed.
const QRegularExpression& notAmountCharacter() {
    static const QRegularExpression re(QStringLiteral("[^0-9.]"));
    return re;
}

}  // namespace

// Reads "12.5" as 12.5, ".5" as 0.5 and "5." as 5. Empty text, a lone ".", two points as in
// "1.2.3", or any other character gives 0, so a caller cannot tell unreadable text from a typed
// zero.
double OpeningCashDialog::amountOf(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1) return 0;
    static const QRegularExpression shape(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!shape.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("[0-9]")))) return 0;
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.'))) t.append(QLatin1Char('0'));
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever language or region is set. A
    // number too large for a double fails the conversion and also ends as 0.
    const double value = QLocale::c().toDouble(t, &ok);
    return ok ? value : 0;
}

OpeningCashDialog::OpeningCashDialog(QWidget* context)
    : VeilDialog(context, new WhiteCard(),
                 Style{.veil = Palette::withAlpha(Palette::kBlack, 138),
                       .blurPage = false,
                       .transitionMs = 200,
                       .startScale = 0.96,
                       .dismissOnOutsideClick = false,
                       .escapeCloses = false,
                       .padding = 28}) {
    setObjectName(QStringLiteral("openingCashDialog"));
    setCardMaxSize(kMaxWidth);
    // The language is read once for the texts built here; refreshConfirm() reads it again for the
    // Confirm label.
    const bool ar = Localization::instance().isAr();
    QVBoxLayout* col = column();
    buildHeading(col, ar);
    col->addSpacing(24);
    col->addWidget(buildAmountBox(ar));
    col->addSpacing(24);
    col->addLayout(buildButtons(ar));

    // Only digits and one kind of point get in, typed or pasted; anything
    // else is dropped where it stands.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With "a" typed into "123" after the 2, the text is "12a3" and the cursor 3. One dropped
        // character stands before the cursor, so "123" is put back with the cursor at 2. Without
        // this, setText() would leave it at the end. setText() does not emit textEdited, so the
        // handler does not call itself.
        QString kept = text;
        kept.remove(notAmountCharacter());
        if (kept != text) {
            const int cursor = m_input->cursorPosition();
            const int dropped = static_cast<int>(text.left(cursor).count(notAmountCharacter()));
            m_input->setText(kept);
            m_input->setCursorPosition(cursor - dropped);
        }
        refreshConfirm();
    });
    // Covers text set by code as well, which textEdited does not report.
    connect(m_input, &QLineEdit::textChanged, this, &OpeningCashDialog::refreshConfirm);
    refreshConfirm();
    // Focus waits for the next turn of the event loop, after the caller has shown the dialog. With
    // the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_input, [input = m_input] { input->setFocus(Qt::OtherFocusReason); });
}

void OpeningCashDialog::buildHeading(QVBoxLayout* col, bool ar) {
    col->addWidget(new CashDisc(content()), 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_title = new QLabel(pick(ar, "النقد الافتتاحي", "Opening Cash"), content());
    m_title->setFont(KitPainting::themeFont(20, 700));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("role", QStringLiteral("text"));
    col->addWidget(m_title);
    col->addSpacing(6);
    m_hint = new QLabel(pick(ar, "أدخل مبلغ النقد المتوفر في الدرج عند بداية المناوبة",
                             "Enter the cash amount in the drawer at the start of this shift"),
                        content());
    m_hint->setFont(KitPainting::themeFont(13, 400));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setProperty("role", QStringLiteral("muted"));
    col->addWidget(m_hint);
}

QWidget* OpeningCashDialog::buildAmountBox(bool ar) {
    auto* box = new AmountBox(content());
    box->setFixedHeight(72);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(14, 4, 16, 4);
    boxRow->setSpacing(8);
    boxRow->addWidget(new IconView(KitIcon::wallet(), QColor::fromRgb(kDarkGreen), box));
    m_input = new QLineEdit(box);
    m_input->setObjectName(QStringLiteral("amountInput"));
    m_input->setFrame(false);
    m_input->setAlignment(Qt::AlignCenter);
    m_input->setPlaceholderText(QStringLiteral("0.00"));
    m_input->setFont(KitPainting::themeFont(32, 700));
    // Only a hint for on-screen keyboards; the filter in the constructor is what keeps other
    // characters out.
    m_input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    boxRow->addWidget(m_input, 1);
    auto* currency = new QLabel(pick(ar, "ر.س", "SAR"), box);
    currency->setFont(KitPainting::themeFont(15, 700));
    currency->setProperty("role", QStringLiteral("brand"));
    boxRow->addWidget(currency);
    return box;
}

QHBoxLayout* OpeningCashDialog::buildButtons(bool ar) {
    auto* row = new QHBoxLayout();
    // Two side rooms come off the 12, one for each button bordering the gap.
    row->setSpacing(12 - 2 * GradientIconButton::kSideRoom);
    m_skip = new GradientIconButton(pick(ar, "تخطي", "Skip"), GradientIconButton::Variant::Secondary, content());
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setButtonHeight(52);
    m_skip->setOnPressed([this] { finish(0); });
    m_confirm = new GradientIconButton(pick(ar, "تأكيد", "Confirm"), GradientIconButton::Variant::Primary, content());
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setButtonHeight(52);
    m_confirm->setIcon(KitIcon::checkCircle());
    // Ignored widths leave the split to the stretch factors 1 and 2, so Confirm does not change
    // size when its label turns into an amount.
    m_skip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_confirm->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_skip, 1);
    row->addWidget(m_confirm, 2);
    return row;
}

double OpeningCashDialog::_amount() const { return amountOf(m_input->text()); }

QString OpeningCashDialog::titleText() const { return m_title->text(); }
QString OpeningCashDialog::hintText() const { return m_hint->text(); }

// Confirm works only for an amount above 0; a drawer with no cash is answered with Skip. The
// handler reads the field again when pressed instead of keeping the amount seen here.
void OpeningCashDialog::refreshConfirm() {
    const double amount = _amount();
    const bool ar = Localization::instance().isAr();
    if (amount > 0) {
        m_confirm->setLabel(Money::format(amount));
        m_confirm->setOnPressed([this] { finish(_amount()); });
    } else {
        m_confirm->setLabel(pick(ar, "تأكيد", "Confirm"));
        m_confirm->setOnPressed({});
    }
}

// The answer is stored before done(), so code that runs on closing can already read it. The signal
// comes last, when the dialog has been told to close.
void OpeningCashDialog::finish(double amount) {
    m_answer = amount;
    done(QDialog::Accepted);
    emit answered(amount);
}

// The dialog deletes itself on closing, so the returned pointer must not be used after that. The
// callback is connected before present(), and an empty one is allowed.
OpeningCashDialog* OpeningCashDialog::show(QWidget* context, std::function<void(double)> done) {
    auto* dialog = new OpeningCashDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &OpeningCashDialog::answered, dialog, [done = std::move(done)](double amount) {
        if (done) done(amount);
    });
    dialog->present();
    return dialog;
}
