/*
 * Asks whether to log out and, on yes, runs the caller's navigation and reports the outcome in a
 * toast. The question dialog turns its buttons into result codes, answerOf turns those into an
 * optional bool, and handleLogout acts on it in a callback. Nothing here blocks, so pages and
 * windows can disappear between the steps; the flow therefore holds them through QPointer and
 * tests them before use.
 */
#include "core/ui/functions/logout_flow.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/rounded_dialog.h"

#include "core/locale/localization.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/motion_snack_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

using Bilingual::pick;

// A disc with the logout icon in red.
class LogoutIconDisc final : public QWidget {
public:
    explicit LogoutIconDisc(QWidget* parent) : QWidget(parent) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kRedWash));
        p.drawEllipse(rect());
        // Insetting by 12 on each side leaves a 24 px icon centred in the 48 px disc.
        KitIcon::logout().paint(p, QRectF(rect()).adjusted(12, 12, -12, -12), QColor(Palette::kDocumentRed));
    }
};

}  // namespace

namespace LogoutTexts {
QString loggedOut(bool arabic) { return pick(arabic, "تم تسجيل الخروج بنجاح", "Logged out successfully"); }
QString failedPrefix(bool arabic) { return pick(arabic, "فشل تسجيل الخروج: ", "Logout failed: "); }
}  // namespace LogoutTexts

LogoutConfirmationDialog::LogoutConfirmationDialog(bool arabic, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("logoutConfirmation"));
    RoundedDialog::prepare(this);
    setModal(true);
    // Child widgets inherit this direction, so in Arabic the title row starts with the disc on the
    // right and the two buttons swap sides.
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setMinimumWidth(440);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 26, 28, 22);
    root->setSpacing(14);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(14);
    titleRow->addWidget(new LogoutIconDisc(this));
    m_title = new QLabel(pick(arabic, "تأكيد تسجيل الخروج", "Confirm Logout"), this);
    m_title->setFont(KitPainting::themeFont(22, 700));
    m_title->setProperty("role", QStringLiteral("text"));
    titleRow->addWidget(m_title, 1);
    root->addLayout(titleRow);

    m_question = new QLabel(pick(arabic, "هل أنت متأكد من تسجيل الخروج؟", "Are you sure you want to log out?"), this);
    m_question->setFont(KitPainting::themeFont(16, 500));
    m_question->setProperty("role", QStringLiteral("slate"));
    m_question->setWordWrap(true);
    root->addWidget(m_question);

    // Logging out leaves the business day open; it is closed only from the close-day card.
    m_info = new QLabel(pick(arabic, "ستعود إلى شاشة تسجيل الدخول، ويبقى يوم العمل مفتوحاً.",
                             "You will return to the login screen; the business day stays open."),
                        this);
    m_info->setFont(KitPainting::themeFont(13, 400));
    m_info->setProperty("role", QStringLiteral("muted"));
    m_info->setWordWrap(true);
    root->addWidget(m_info);
    root->addSpacing(8);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    // toUpper changes the English label alone, as Arabic letters have no case.
    m_cancel =
        new GradientIconButton(pick(arabic, "إلغاء", "Cancel").toUpper(), GradientIconButton::Variant::Secondary, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setIcon(KitIcon::close());
    m_cancel->setButtonHeight(48);
    // The code given to done() arrives in QDialog::finished, where showLogoutConfirmation passes
    // it to answerOf.
    m_cancel->setOnPressed([this] { done(No); });
    m_logout = new GradientIconButton(pick(arabic, "تسجيل الخروج", "Logout").toUpper(),
                                      GradientIconButton::Variant::Danger, this);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setIcon(KitIcon::logout());
    m_logout->setButtonHeight(48);
    m_logout->setOnPressed([this] { done(Yes); });
    // Equal stretch factors give both buttons the same share of the row.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_logout, 1);
    root->addLayout(buttons);
}

QString LogoutConfirmationDialog::titleText() const { return m_title->text(); }
QString LogoutConfirmationDialog::questionText() const { return m_question->text(); }
QString LogoutConfirmationDialog::infoText() const { return m_info->text(); }

// Escape ends a QDialog with Rejected, which is 0 like NoAnswer, and so falls through to nullopt.
// Yes is 1, the same value as QDialog::Accepted, so a plain accept() would also read as yes.
std::optional<bool> LogoutConfirmationDialog::answerOf(int result) {
    if (result == Yes) return true;
    if (result == No) return false;
    return std::nullopt;
}

void LogoutConfirmationDialog::paintEvent(QPaintEvent*) { RoundedDialog::paintPanel(this, 16); }

LogoutProgressDialog::LogoutProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("logoutProgress"));
    RoundedDialog::prepare(this);
    setModal(true);
    setFixedSize(260, 140);
    // The animation gets the address of m_phase, the angle state that paintEvent hands to the
    // spinner.
    spinnerTurn(this, &m_phase)->start();
}

// Raises the flag before accepting, so from here on reject() no longer holds the dialog open.
void LogoutProgressDialog::finish() {
    m_finishing = true;
    accept();
}

// QDialog sends both Escape and a window close request through reject(). Ignoring it until
// finish() has run keeps the user from dismissing the wait.
void LogoutProgressDialog::reject() {
    if (m_finishing) QDialog::reject();
}

// Escape is marked as handled so that it goes neither to QDialog nor on to the parent; other keys
// keep their usual handling.
void LogoutProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LogoutProgressDialog::paintEvent(QPaintEvent*) {
    RoundedDialog::paintPanel(this, 12);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In the 260 px wide dialog the spinner starts at 130 - 18 = 112 and covers 28 to 64
    // vertically, which leaves 16 px above the text band at 80.
    KitPainting::paintSpinner(p, QRectF(width() / 2.0 - 18, 28, 36, 36), QColor(Palette::kGreen), 3.5, m_phase);
    p.setFont(KitPainting::themeFont(15, 600));
    p.setPen(QColor(Palette::kSlateGrey));
    p.drawText(QRectF(0, 80, width(), 36), Qt::AlignCenter, text());
}

// Returns as soon as the dialog is open. The dialog deletes itself when it closes, so the returned
// pointer must not be kept beyond that. Without a context it opens with no parent.
LogoutConfirmationDialog* showLogoutConfirmation(QWidget* context, std::function<void(std::optional<bool>)> done) {
    auto* dialog = new LogoutConfirmationDialog(Localization::instance().isAr(), context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int result) {
        if (done) done(LogoutConfirmationDialog::answerOf(result));
    });
    dialog->open();
    return dialog;
}

// The callback can run long after this function has returned, so it owns its copy of
// navigateToLogin and watches the page through `view`.
void handleLogout(QWidget* context, std::function<Result<void>()> navigateToLogin) {
    QPointer<QWidget> view(context);
    showLogoutConfirmation(context, [view, navigateToLogin = std::move(navigateToLogin)](std::optional<bool> answer) {
        // Cancel and closing without an answer both stop here.
        if (!answer.value_or(false)) return;
        // The page may have been destroyed while the question was open; then there is no window to
        // work on and the flow ends without navigating.
        if (!view) return;
        // The window is the toast layer; it outlives the page that asked, which
        // the navigation below removes.
        QPointer<QWidget> layer(view->window());
        QPointer<LogoutProgressDialog> progress = new LogoutProgressDialog(layer);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        progress->open();
        // Read once before the navigation, so both possible toasts use the language in force when
        // the user confirmed.
        const bool arabic = Localization::instance().isAr();
        const auto closeProgress = [progress] {
            if (progress) progress->finish();
        };
        closeProgress();
        // Calling an empty std::function would throw, so a default result takes its place when no
        // navigation was given.
        const Result<void> shown = navigateToLogin ? navigateToLogin() : Result<void>();
        if (!shown) {
            // A failed navigation may or may not have removed the page, so the error toast falls
            // back to the window.
            QWidget* host = view ? view.data() : layer.data();
            motionSnackBarError(host, LogoutTexts::failedPrefix(arabic) + shown.error().message);
            return;
        }
        // Tied to the window and not to the page: the page is expected to be gone by now, and if
        // the window is destroyed within the 300 ms the call is dropped.
        QTimer::singleShot(300, layer.data(), [layer, arabic] {
            if (layer) motionSnackBarSuccess(layer, LogoutTexts::loggedOut(arabic));
        });
    });
}
