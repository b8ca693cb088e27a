/*
 * Builds the password prompt and the exit question of the login screen, each a column of widgets
 * inside a GlassDialog card, with small private widgets painting the avatar, the badge and the red
 * disc. In the prompt, Enter in the field or a press of the filled button leads to submit(), which
 * copies the text, closes the dialog and then emits the copy. Closing runs through done(), which
 * empties the field whatever the answer was. The prompt outlives one sign-in, so setUser() has to
 * replace the person, photo and field state together. The exit question only reports its answer as
 * the dialog result.
 */
#include "features/auth/ui/login_dialogs.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_icon.h"
#include "features/auth/ui/user_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace LoginPalette;

namespace {

using Bilingual::pick;

// A round avatar of a fixed size.
class AvatarView final : public QWidget {
public:
    AvatarView(QPixmap photo, QString initial, int size, QWidget* parent)
        : QWidget(parent), m_photo(std::move(photo)), m_initial(std::move(initial)) {
        // `size` is the diameter of the photo circle; 8 more pixels on each side leave room for
        // the glow. A size of 76 gives a 92 pixel widget.
        setFixedSize(size + 16, size + 16);
    }
    void setPerson(QPixmap photo, QString initial) {
        m_photo = std::move(photo);
        m_initial = std::move(initial);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(8, 8, -8, -8);
        // For a 76 pixel circle the glow reaches 47 pixels from the centre. Its strongest stop, at
        // 0.75 of that, is about 35, just inside the rim at 38, so only the fading part shows
        // around the avatar.
        QRadialGradient glow(circle.center(), circle.width() * 0.62);
        glow.setColorAt(0.75, withOpacity(kGlowGreen, 0.28));
        glow.setColorAt(1, withOpacity(kGlowGreen, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(circle.center(), circle.width() * 0.62, circle.width() * 0.62);
        paintUserAvatar(p, circle, m_photo, m_initial, circle.width() * 0.4);
        p.setPen(QPen(withOpacity(kGlowGreen, 0.5), 2));
        p.setBrush(Qt::NoBrush);
        // Grown by one pixel, the 2 pixel ring starts at the circle's rim and runs outward,
        // covering none of the photo.
        p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    }

private:
    QPixmap m_photo;
    QString m_initial;
};

// A small rounded pill of green text.
class PillLabel final : public QWidget {
public:
    PillLabel(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {
        // The same font as in paintEvent(): the fixed width is measured with it, so changing one
        // alone would leave the text off its measure.
        const QFontMetricsF fm(LoginPalette::font(11, 700, 1));
        // The text gets 14 pixels on each side. The width is set once, which holds because the
        // text never changes after construction.
        setFixedSize(static_cast<int>(fm.horizontalAdvance(m_text)) + 28, 24);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in, the 1 pixel outline falls on whole pixels. The box is then 23 high, and
        // a radius of 11.5 makes the ends half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(withOpacity(kGlowGreen, 0.25), 1));
        p.setBrush(withOpacity(kGlowGreen, 0.12));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(LoginPalette::font(11, 700, 1));
        p.setPen(QColor::fromRgb(kGlowGreenLight));
        p.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The red disc with the power icon of the exit confirmation.
class DangerDisc final : public QWidget {
public:
    explicit DangerDisc(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withOpacity(kGlowRed, 0.35), 1));
        p.setBrush(withOpacity(Palette::kRed, 0.15));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // 18 pixels off each side of the 64 pixel disc leave a 28 pixel icon in its centre.
        KitIcon::power().paint(p, QRectF(rect()).adjusted(18, 18, -18, -18), QColor::fromRgb(kGlowRed));
    }
};

}  // namespace

// ---------------------------------------------------------------- field

LoginPasswordField::LoginPasswordField(QWidget* parent) : QWidget(parent) {
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    // Left to right, 14 + 28 + 6 = 48 pixels lie before the input and 6 + 36 + 8 = 50 after it, so
    // its centred text sits close to the middle of the box.
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(6);
    // An icon button used only for its drawing. Its constructor makes it a Tab stop, so focus and
    // mouse input are taken away again below.
    auto* lock = new LoginIconButton(KitIcon::lockKeyhole(), textSecondary(), 28, this);
    lock->setFocusPolicy(Qt::NoFocus);
    lock->setCursor(Qt::ArrowCursor);
    lock->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("passwordInput"));
    // Has to agree with m_shown starting false and with the crossed-out eye set below;
    // setTextShown() keeps the three together afterwards.
    m_input->setEchoMode(QLineEdit::Password);
    m_input->setAlignment(Qt::AlignCenter);
    m_input->setPlaceholderText(QStringLiteral("••••••••"));
    m_input->setFrame(false);
    m_input->setFont(LoginPalette::font(18, 700));
    // The input draws no background or border of its own, because paintEvent() draws the box
    // behind the whole row. Character 8226 is the same "•" as in the placeholder.
    m_input->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: white;"
                       " lineedit-password-character: 8226; selection-background-color: "
                       "rgba(34,197,94,110); }"));
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::PlaceholderText, textMuted());
    m_input->setPalette(palette);
    // Focus goes to the inner input, not to this widget, so its focus events are watched to redraw
    // the border.
    m_input->installEventFilter(this);
    m_eye = new LoginIconButton(KitIcon::eyeOffCompact(), textSecondary(), 36, this);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    connect(m_eye, &LoginIconButton::clicked, this, [this] { setTextShown(!m_shown); });
    connect(m_input, &QLineEdit::returnPressed, this, &LoginPasswordField::submitted);
    row->addWidget(lock);
    row->addWidget(m_input, 1);
    row->addWidget(m_eye);
}

void LoginPasswordField::setTextShown(bool shown) {
    m_shown = shown;
    // Only the echo changes; the typed text and the cursor stay.
    m_input->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(shown ? KitIcon::eyeCompact() : KitIcon::eyeOffCompact());
}

// Only observes: the event is passed on to the base class, and the input still handles its own
// focus change.
bool LoginPasswordField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void LoginPasswordField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_input->hasFocus();
    // 0.75 is half of the widest pen, 1.5, so the focused border is not cut off at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(focused ? withOpacity(kGlowGreen, 0.8) : white(0.12), focused ? 1.5 : 1));
    p.setBrush(white(focused ? 0.07 : 0.05));
    p.drawRoundedRect(box, 14, 14);
}

// ---------------------------------------------------------------- password dialog

PasswordDialog::PasswordDialog(QWidget* context, const User& user, bool isAr)
    : GlassDialog(context, 26, withOpacity(kNightDialogFill, 0.88), kTransitionMs, pick(isAr, "إلغاء", "Cancel")),
      m_user(user),
      m_photo(loadUserPhoto(user)),
      m_isAr(isAr) {
    setObjectName(QStringLiteral("passwordDialog"));
    setCardMaxSize(kMaxWidth);
    QVBoxLayout* col = column();

    // initial() reads m_user, which the initialiser list has already set.
    m_avatar = new AvatarView(m_photo, initial(), 76, content());
    col->addWidget(m_avatar, 0, Qt::AlignHCenter);
    col->addSpacing(10);
    const QString welcome = pick(isAr, "مرحباً بك مجدداً", "Welcome back");
    // Capitals are for the English text only; Arabic script has no letter case.
    auto* badge = new PillLabel(isAr ? welcome : welcome.toUpper(), content());
    col->addWidget(badge, 0, Qt::AlignHCenter);
    // Never shown: it keeps the badge's wording for welcomeText(), as the badge itself is not
    // stored.
    m_welcome = new QLabel(isAr ? welcome : welcome.toUpper(), content());
    m_welcome->hide();
    col->addSpacing(10);
    m_name = makeLoginLabel(user.name, 22, 800, textPrimary(), content());
    col->addWidget(m_name);
    col->addSpacing(22);
    m_field = new LoginPasswordField(content());
    col->addWidget(m_field);
    col->addSpacing(20);

    auto* row = new QHBoxLayout();
    // Each button keeps kRoomX free beside its face, so two neighbours already add twice that.
    // Taking it off leaves 12 pixels between the visible faces.
    row->setSpacing(12 - 2 * LoginButton::kRoomX);
    m_cancel = new GhostButton(pick(isAr, "إلغاء", "Cancel"), {}, true, content());
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_signIn = new LoginFilledButton(pick(isAr, "دخول", "Sign In"), KitIcon::login(), LoginFilledButton::Kind::primary,
                                     content());
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    // With their own widths ignored, the stretch factors alone share the row: of 300 free pixels
    // Cancel gets 100 and Sign In 200, whatever the language.
    m_cancel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_signIn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_signIn, 2);
    // Both faces share one height.
    const int h = std::max(m_cancel->sizeHint().height(), m_signIn->sizeHint().height());
    // The size hints differ in font size and padding, so the taller one is imposed on both.
    m_cancel->setFixedHeight(h);
    m_signIn->setFixedHeight(h);
    col->addLayout(row);

    m_cancel->setOnPressed([this] { done(QDialog::Rejected); });
    m_signIn->setOnPressed([this] { submit(); });
    connect(m_field, &LoginPasswordField::submitted, this, &PasswordDialog::submit);
    setFocusProxy(m_field->input());
    focusFieldSoon();
}

// Waits for the next turn of the event loop, so the focus is set after the caller's current work,
// such as showing the dialog. With the input as the timer's context, the call is dropped if the
// input is deleted first.
void PasswordDialog::focusFieldSoon() {
    QTimer::singleShot(0, m_field->input(), [input = m_field->input()] { input->setFocus(Qt::OtherFocusReason); });
}

// The language is not part of this: labels and isAr() stay as constructed. m_user is replaced
// first because initial() reads it.
void PasswordDialog::setUser(const User& user) {
    m_user = user;
    m_photo = loadUserPhoto(user);
    // The cast holds because the constructor always puts an AvatarView here; the member is a plain
    // QWidget as that class is private to this file.
    static_cast<AvatarView*>(m_avatar)->setPerson(m_photo, initial());
    m_name->setText(user.name);
    m_field->input()->setText(QString());
    // The previous person may have left the text visible.
    m_field->setTextShown(false);
    focusFieldSoon();
}

void PasswordDialog::done(int result) {
    GlassDialog::done(result);
    // Kept hidden for the next sign-in, the dialog holds no one's password
    // meanwhile; emptied once hidden, the field never shows it go. Set to
    // nothing rather than cleared: a clear can be undone, so the field would
    // still keep the text in its undo history.
    m_field->input()->setText(QString());
}

QString PasswordDialog::initial() const { return userInitial(m_user.name); }
QLineEdit* PasswordDialog::passwordInput() const { return m_field->input(); }
QString PasswordDialog::welcomeText() const { return m_welcome->text(); }
QString PasswordDialog::nameText() const { return m_name->text(); }

void PasswordDialog::submit() {
    // Copied before done(), which empties the field. The signal comes last, so its receivers, like
    // those of the dialog's own finished(), run once it is closed. An empty text is handed over
    // too.
    const QString typed = m_field->input()->text();
    done(QDialog::Accepted);
    emit submitted(typed);
}

// ---------------------------------------------------------------- exit

ExitConfirmationDialog::ExitConfirmationDialog(QWidget* context, bool isAr)
    : GlassDialog(context, 24, withOpacity(kNightDialogFill, 0.9), kTransitionMs, pick(isAr, "إلغاء", "Cancel")) {
    setObjectName(QStringLiteral("exitConfirmation"));
    setCardMaxSize(kMaxWidth);
    QVBoxLayout* col = column();
    col->addWidget(new DangerDisc(content()), 0, Qt::AlignHCenter);
    col->addSpacing(18);
    m_title = makeLoginLabel(pick(isAr, "الخروج من التطبيق", "Exit Application"), 21, 800, textPrimary(), content());
    col->addWidget(m_title);
    col->addSpacing(10);
    m_message = makeLoginLabel(pick(isAr, "هل أنت متأكد أنك تريد إغلاق تالورا POS بالكامل؟",
                                    "Are you sure you want to close Tallora POS completely?"),
                               14.5, 400, white(0.6), content());
    col->addWidget(m_message);
    col->addSpacing(24);
    auto* row = new QHBoxLayout();
    // As in the password dialog, the buttons' own side room is taken off to leave 12 pixels
    // between the faces.
    row->setSpacing(12 - 2 * LoginButton::kRoomX);
    m_cancel = new GhostButton(pick(isAr, "إلغاء", "Cancel"), {}, true, content());
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_exit =
        new LoginFilledButton(pick(isAr, "خروج", "Exit"), KitIcon::power(), LoginFilledButton::Kind::danger, content());
    m_exit->setObjectName(QStringLiteral("exitButton"));
    // Ignored widths and equal stretch make both buttons equally wide, however long their labels
    // are.
    m_cancel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_exit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const int h = std::max(m_cancel->sizeHint().height(), m_exit->sizeHint().height());
    m_cancel->setFixedHeight(h);
    m_exit->setFixedHeight(h);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_exit, 1);
    col->addLayout(row);
    m_cancel->setOnPressed([this] { done(QDialog::Rejected); });
    // Only the answer is given here; ending the program is left to whoever reads the result.
    m_exit->setOnPressed([this] { done(QDialog::Accepted); });
}

QString ExitConfirmationDialog::titleText() const { return m_title->text(); }
QString ExitConfirmationDialog::messageText() const { return m_message->text(); }
