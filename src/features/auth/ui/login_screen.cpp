#include "features/auth/ui/login_screen.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/error/storage_failure.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/platform/app_process.h"
#include "core/ui/components/app_logo.h"
#include "core/ui/components/form_kit/window_controller.h"
#include "core/ui/components/language_toggle.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/first_run_setup.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/about/about_dialog.h"
#include "features/auth/ui/about/support_dialog.h"
#include "features/auth/ui/login_dialogs.h"
#include "core/ui/components/kit_icon.h"
#include "features/auth/ui/opening_cash_dialog.h"
#include "features/auth/ui/user_card.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>
#include <utility>

using namespace LoginPalette;

namespace {

const QString kSource = QStringLiteral("LoginScreen");

// A password dialog that cannot serve again (made for another window or
// language) is kept, hidden, until no window of the application has drawn
// for a while, and deleted then. Deleting a window of its own takes a few
// milliseconds, and asks the X server to let go of the window's shared
// memory and waits for its answer: right after the password it fell in the
// turns that make, place and draw the main window, which are full already,
// and at a set time later it met other frames (the home page's first, the
// next password dialog's), behind which the server's answer waited tens of
// milliseconds.
class DeleteWhenNothingDraws final : public QObject {
public:
    explicit DeleteWhenNothingDraws(QObject* doomed) : QObject(doomed), m_doomed(doomed) {
        m_quiet.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, &DeleteWhenNothingDraws::run);
        m_quiet.start(kQuietMs);
        QTimer::singleShot(kAtMostMs, this, &DeleteWhenNothingDraws::run);
        qApp->installEventFilter(this);
    }
    ~DeleteWhenNothingDraws() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) m_quiet.start(kQuietMs);
        return false;
    }

private:
    static constexpr int kQuietMs = 250;
    static constexpr int kAtMostMs = 6000;

    void run() {
        qApp->removeEventFilter(this);
        m_quiet.stop();
        m_doomed->deleteLater();
    }

    QObject* m_doomed;
    QTimer m_quiet;
};

QPointer<PasswordDialog>& keptPasswordDialog() {
    static QPointer<PasswordDialog> kept;
    return kept;
}

std::function<QWidget*()>& mainWindowFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}

std::function<void(const User&)>& passwordAsked() {
    static std::function<void(const User&)> asked;
    return asked;
}

WindowController*& sharedWindowController() {
    static WindowController* controller = nullptr;
    return controller;
}

bool isAr() { return Localization::instance().isAr(); }
using Bilingual::pick;

// The round frame of the header with the logo on a white disc.
class LogoCircle final : public QWidget {
public:
    explicit LogoCircle(QWidget* parent) : QWidget(parent) { setFixedSize(96, 96); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        QRadialGradient glow(frame.center(), frame.width() / 2);
        glow.setColorAt(0.8, withOpacity(kGlowGreen, 0.25));
        glow.setColorAt(1, withOpacity(kGlowGreen, 0.05));
        p.setPen(QPen(withOpacity(kGlowGreen, 0.45), 1.5));
        p.setBrush(glow);
        p.drawEllipse(frame);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kWhite));
        p.drawEllipse(frame.center(), 41, 41);
    }
};

// One line of text that shrinks to fit instead of being cut.
class FitText final : public QWidget {
public:
    FitText(double size, QWidget* parent) : QWidget(parent), m_size(size) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(static_cast<int>(m_size * 1.5));
    }
    void setText(const QString& text) {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = LoginPalette::font(m_size, 800);
        const double natural = QFontMetricsF(f).horizontalAdvance(m_text);
        if (natural > width() && natural > 0) f.setPixelSize(std::max(8, static_cast<int>(m_size * width() / natural)));
        p.setFont(f);
        p.setPen(textPrimary());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    double m_size;
    QString m_text;
};

// A rounded notice with an icon and a text (the open-day and settings notices).
class Notice final : public QWidget {
public:
    Notice(QRgb accent, KitIcon icon, QWidget* parent) : QWidget(parent), m_accent(accent), m_icon(std::move(icon)) {}

    // The margins of its row as read left to right. A box layout keeps its
    // left and right margins whatever the writing direction, while the icon
    // moves to the start of the line: the room kept for it must move too.
    void setRowMargins(const QMargins& leftToRight) {
        m_margins = leftToRight;
        placeRow();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange) placeRow();
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(withOpacity(m_accent, 0.35), 1));
        p.setBrush(withOpacity(m_accent, 0.12));
        p.drawRoundedRect(box, 14, 14);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? box.right() - 36 : box.left() + 14, box.center().y() - 11, 22, 22);
        m_icon.paint(p, icon, QColor::fromRgb(m_accent).lighter(130));
    }

private:
    void placeRow() {
        if (!layout()) return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        layout()->setContentsMargins(
            rtl ? QMargins(m_margins.right(), m_margins.top(), m_margins.left(), m_margins.bottom()) : m_margins);
    }

    QRgb m_accent;
    KitIcon m_icon;
    QMargins m_margins;
};

using Palette::kGlowBlue;

}  // namespace

void LoginScreen::setMainWindowFactory(std::function<QWidget*()> factory) { mainWindowFactory() = std::move(factory); }
void LoginScreen::setWindowController(WindowController* controller) { sharedWindowController() = controller; }
void LoginScreen::setOnPasswordAsked(std::function<void(const User&)> asked) { passwordAsked() = std::move(asked); }

LoginScreen::LoginScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("loginScreen"));
    m_backdrop = new LoginBackdrop(this);

    m_bgController = new QVariantAnimation(this);
    m_bgController->setStartValue(0.0);
    m_bgController->setEndValue(1.0);
    m_bgController->setDuration(LoginBackdrop::kPeriodMs);
    m_bgController->setLoopCount(-1);
    connect(m_bgController, &QVariantAnimation::valueChanged, m_backdrop,
            [this](const QVariant& v) { m_backdrop->setProgress(v.toDouble()); });
    m_bgController->start();
    m_backdropRest = new QTimer(this);
    m_backdropRest->setSingleShot(true);
    m_backdropRest->setInterval(m_deps.backdropRestMs);
    connect(m_backdropRest, &QTimer::timeout, this, &LoginScreen::restBackdrop);

    m_entryController = new QVariantAnimation(this);
    m_entryController->setStartValue(0.0);
    m_entryController->setEndValue(1.0);
    m_entryController->setDuration(900);
    m_entryController->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_entryController, &QVariantAnimation::valueChanged, this, [this] { layoutCard(); });
    m_entryController->start();

    _buildBody();
    connect(&Localization::instance(), &Localization::languageChanged, this, &LoginScreen::retranslate);
    retranslate();

    UserCubit& users = *m_deps.users;
    // Only what happens from now on: a state left from an earlier screen triggers nothing.
    connect(&users, &UserCubit::stateChanged, this, &LoginScreen::onUserState);
    connect(&users, &UserCubit::passwordAccepted, this, &LoginScreen::makeMainWindowAhead);
    if (m_deps.settings) connect(m_deps.settings, &SettingsCubit::stateChanged, this, [this] { refreshHeader(); });
    rebuild();
    users.getAllUsers();
    // Any key, tap or pointer move of the application wakes the backdrop,
    // the password dialog's included.
    qApp->installEventFilter(this);
}

LoginScreen::~LoginScreen() { dropMainWindowAhead(); }

void LoginScreen::_buildBody() {
    m_card = new GlassCard(28, std::nullopt, m_backdrop);
    m_backdrop->addGlassRegion(m_card, 28);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(40, 32, 40, 22);
    column->setSpacing(0);

    _buildHeader();
    column->addWidget(m_logoCircle, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(m_storeName);
    column->addSpacing(20);
    column->addWidget(_buildDayBanner());
    column->addWidget(_buildSettingsNotice());
    m_settingsNotice->hide();

    m_sectionLabel = makeLoginLabel(QString(), 14, 700, QColor::fromRgb(kGlowGreen), m_card);
    column->addWidget(m_sectionLabel);
    column->addSpacing(20);
    column->addWidget(_buildUserArea(), 1);
    column->addSpacing(24 - LoginButton::kRoomTop);
    column->addLayout(_buildActions());

    m_toggle = new LanguageToggle(m_backdrop);
}

// The logo on its disc and the store's name.
void LoginScreen::_buildHeader() {
    m_logoCircle = new LogoCircle(m_card);
    m_logo = new AppLogo(76, 76, Qt::KeepAspectRatio, m_logoCircle);
    m_logo->move(10, 10);
    auto* name = new FitText(30, m_card);
    m_storeName = name;
}

// The open-day notice; takes no space when hidden.
QWidget* LoginScreen::_buildDayBanner() {
    m_banner = new QWidget(m_card);
    auto* bannerColumn = new QVBoxLayout(m_banner);
    bannerColumn->setContentsMargins(0, 0, 0, 20);
    auto* bannerBox = new Notice(kGlowBlue, KitIcon::info(), m_banner);
    auto* bannerRow = new QHBoxLayout(bannerBox);
    bannerBox->setRowMargins({46, 12, 46, 12});
    m_bannerText =
        makeLoginLabel(QString(), 14, 700, QColor(Palette::kSkyBlue), bannerBox, Qt::AlignVCenter | Qt::AlignLeading);
    bannerRow->addWidget(m_bannerText);
    bannerColumn->addWidget(bannerBox);
    return m_banner;
}

// Store settings that could not be read: the error and a retry.
QWidget* LoginScreen::_buildSettingsNotice() {
    m_settingsNotice = new QWidget(m_card);
    auto* noticeColumn = new QVBoxLayout(m_settingsNotice);
    noticeColumn->setContentsMargins(0, 0, 0, 20);
    auto* noticeBox = new Notice(Palette::kRed, KitIcon::warning(), m_settingsNotice);
    auto* noticeRow = new QHBoxLayout(noticeBox);
    noticeBox->setRowMargins({46, 4, 8, 4});
    m_settingsNoticeText =
        makeLoginLabel(QString(), 14, 700, QColor::fromRgb(kGlowRed), noticeBox, Qt::AlignVCenter | Qt::AlignLeading);
    m_settingsNoticeText->setObjectName(QStringLiteral("settingsNoticeText"));
    noticeRow->addWidget(m_settingsNoticeText, 1);
    m_settingsRetry = new GhostButton(QString(), KitIcon::rotate(), false, noticeBox);
    m_settingsRetry->setObjectName(QStringLiteral("settingsRetryButton"));
    m_settingsRetry->setOnPressed([this] { runStartup(); });
    noticeRow->addWidget(m_settingsRetry);
    noticeColumn->addWidget(noticeBox);
    return m_settingsNotice;
}

// One page each for loading, a message, a failed read with its retry, and the
// users' cards.
QWidget* LoginScreen::_buildUserArea() {
    m_userArea = new QStackedWidget(m_card);
    auto* spinnerPage = new QWidget(m_userArea);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new LoginSpinner(40, QColor::fromRgb(kGlowGreen), spinnerPage);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_userArea->addWidget(spinnerPage);

    auto* messagePage = new QWidget(m_userArea);
    auto* messageLayout = new QVBoxLayout(messagePage);
    m_message = makeLoginLabel(QString(), 16, 700, textSecondary(), messagePage);
    messageLayout->addWidget(m_message, 0, Qt::AlignCenter);
    m_userArea->addWidget(messagePage);

    auto* failurePage = new QWidget(m_userArea);
    auto* failureLayout = new QVBoxLayout(failurePage);
    failureLayout->addStretch(1);
    m_failureText = makeLoginLabel(QString(), 16, 700, QColor::fromRgb(kGlowRed), failurePage);
    failureLayout->addWidget(m_failureText);
    failureLayout->addSpacing(14 - LoginButton::kRoomTop);
    m_retry = new GhostButton(QString(), KitIcon::rotate(), false, failurePage);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setOnPressed([this] { m_deps.users->getAllUsers(); });
    failureLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    failureLayout->addStretch(1);
    m_userArea->addWidget(failurePage);

    m_cardScroll = new QScrollArea(m_userArea);
    m_cardScroll->setFrameShape(QFrame::NoFrame);
    m_cardScroll->setWidgetResizable(true);
    m_cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardScroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,40); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
    m_cardScroll->viewport()->setAutoFillBackground(false);
    m_cards = new UserCardGrid();
    m_cardScroll->setWidget(m_cards);
    // The scroll area paints its page by default; the backdrop must show through.
    m_cards->setAutoFillBackground(false);
    m_cardScroll->viewport()->installEventFilter(this);
    connect(m_cards, &UserCardGrid::userChosen, this, &LoginScreen::_showPasswordDialog);
    m_userArea->addWidget(m_cardScroll);
    return m_userArea;
}

// About, support and exit, at the end of the line.
QHBoxLayout* LoginScreen::_buildActions() {
    auto* actions = new QHBoxLayout();
    actions->setSpacing(10 - 2 * LoginButton::kRoomX);
    actions->addStretch(1);
    m_about = new SecondaryOutlinedButton(QString(), KitIcon::info(), false, m_card);
    m_about->setObjectName(QStringLiteral("aboutButton"));
    m_about->setOnPressed([this] { _showAboutDialog(isAr()); });
    m_support = new SecondaryOutlinedButton(QString(), KitIcon::headset(), false, m_card);
    m_support->setObjectName(QStringLiteral("supportButton"));
    m_support->setOnPressed([this] { _showSupportDialog(isAr()); });
    m_exit = new SecondaryOutlinedButton(QString(), KitIcon::power(), true, m_card);
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_exit->setOnPressed([this] { _confirmExit(); });
    actions->addWidget(m_about);
    actions->addWidget(m_support);
    actions->addWidget(m_exit);
    return actions;
}

void LoginScreen::retranslate() {
    setLayoutDirection(Localization::instance().layoutDirection());
    m_sectionLabel->setText(pick("اختر المستخدم لتسجيل الدخول", "Select a user to sign in"));
    m_bannerText->setText(pick("يوجد يومية مفتوحة حالياً. تسجيل الدخول سيتابع عليها.",
                               "A daily session is currently open. Login will continue on it."));
    m_settingsNoticeText->setText(settingsNoticeText());
    m_settingsRetry->setLabel(pick("إعادة المحاولة", "Retry"));
    m_retry->setLabel(pick("إعادة المحاولة", "Retry"));
    m_about->setLabel(pick("حول", "About"));
    m_support->setLabel(pick("الدعم", "Support"));
    m_exit->setLabel(pick("خروج", "Exit"));
    for (SecondaryOutlinedButton* b : {m_about, m_support, m_exit}) b->setFixedSize(b->sizeHint());
    m_settingsRetry->setFixedSize(m_settingsRetry->sizeHint());
    m_retry->setFixedSize(m_retry->sizeHint());
    // The user area speaks the new language too (role badges, messages).
    renderUserArea(m_deps.users->state());
    for (UserCard* card : m_cards->cards()) card->update();
    layoutCard();
}

void LoginScreen::refreshHeader() {
    std::optional<StoreInfo> info;
    if (m_deps.settings) info = m_deps.settings->storeInfo();
    const QString name = info && !info->name.isEmpty() ? info->name : QStringLiteral("Tallora");
    static_cast<FitText*>(m_storeName)->setText(name);
    m_logo->setStoreLogoPath(info ? info->logoPath.value_or(QString()) : QString());
}

void LoginScreen::refreshBanner() {
    const auto day = m_deps.sessions ? m_deps.sessions->currentSession() : std::nullopt;
    m_banner->setVisible(day && day->isOpen);
}

void LoginScreen::rebuild() {
    refreshHeader();
    refreshBanner();
    renderUserArea(m_deps.users->state());
}

QString LoginScreen::storeNameText() const { return static_cast<FitText*>(m_storeName)->text(); }
QString LoginScreen::sectionLabelText() const { return m_sectionLabel->text(); }
bool LoginScreen::sessionBannerShown() const { return !m_banner->isHidden(); }
QString LoginScreen::sessionBannerText() const { return m_bannerText->text(); }
bool LoginScreen::settingsNoticeShown() const { return !m_settingsNotice->isHidden(); }

LoginScreen::UserAreaView LoginScreen::userAreaView() const {
    switch (m_userArea->currentIndex()) {
        case 1:
            return UserAreaView::message;
        case 2:
            return UserAreaView::failure;
        case 3:
            return UserAreaView::cards;
        default:
            return UserAreaView::spinner;
    }
}

QString LoginScreen::userAreaMessage() const {
    if (userAreaView() == UserAreaView::message) return m_message->text();
    if (userAreaView() == UserAreaView::failure) return m_failureText->text();
    return {};
}

void LoginScreen::renderUserArea(const UserState& state) {
    if (m_loginPending && std::holds_alternative<UserLoading>(state)) {
        m_userArea->setCurrentIndex(0);
        return;
    }
    if (const auto* loaded = std::get_if<UsersLoaded>(&state)) {
        if (loaded->users.isEmpty()) {
            m_message->setText(
                pick("لا يوجد مستخدمين. يرجى إضافة مستخدم أولاً.", "No users found. Please add a user first."));
            m_userArea->setCurrentIndex(1);
            return;
        }
        // Cards are made anew only for a new list (their entry plays again then).
        if (loaded->users != m_shownUsers || m_cards->cards().isEmpty()) {
            m_shownUsers = loaded->users;
            m_cards->setUsers(loaded->users);
        }
        m_userArea->setCurrentIndex(3);
        m_cards->setViewportHeight(m_cardScroll->viewport()->height());
        return;
    }
    if (const UserFailure* failure = asUserFailure(state)) {
        m_failureText->setText(userMsgText(failure->message, isAr()));
        m_userArea->setCurrentIndex(2);
        return;
    }
    m_userArea->setCurrentIndex(0);
}

void LoginScreen::onUserState(const UserState& state) {
    if (std::holds_alternative<LoginSuccess>(state) || asUserFailure(state)) {
        // Back to the cards: the glows move again. A login that passed leaves the screen.
        if (std::exchange(m_loginPending, false) && asUserFailure(state)) wakeBackdrop();
    }
    // Whoever it was made for is not signed in any more.
    if (asUserFailure(state) || std::holds_alternative<UserInitial>(state)) dropMainWindowAhead();
    renderUserArea(state);
    if (const UserFailure* failure = asUserFailure(state)) {
        motionSnackBarError(this, userMsgText(failure->message, isAr()));
    } else if (const auto* success = std::get_if<LoginSuccess>(&state)) {
        // Not waited for: the state handler returns before the dialogs run.
        const LoginSuccess copy = *success;
        QTimer::singleShot(0, this, [this, copy] { _handleLoginSuccess(copy); });
    }
}

// ---------------------------------------------------------------- layout

void LoginScreen::resizeEvent(QResizeEvent*) {
    m_backdrop->setGeometry(rect());
    layoutCard();
}

void LoginScreen::layoutCard() {
    const int boxW = std::min(960, width());
    const int boxH = std::min(920, height());
    const QRect box((width() - boxW) / 2, (height() - boxH) / 2, boxW, boxH);
    const double entry = m_entryController->currentValue().toDouble();
    const int slide = static_cast<int>(std::lround(28 * (1 - entry)));
    const QRect card = box.adjusted(24, 32, -24, -32).translated(0, slide);
    const QSize toggleSize = m_toggle->sizeHint();
    const QRect toggle(width() - 24 - toggleSize.width(), 24, toggleSize.width(), toggleSize.height());
    // The entry's last third moves the card by less than half a pixel, which
    // rounds to where it stands: its frames, each redrawing the whole window,
    // would only draw it again as it is (the login's check often runs then).
    if (m_card->geometry() == card && m_toggle->geometry() == toggle) return;
    m_card->setGeometry(card);
    m_toggle->setGeometry(toggle);
    m_toggle->raise();
    m_backdrop->update();
}

bool LoginScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            wakeBackdrop();
            break;
        case QEvent::Show:
            // A dialog over the screen shows a picture of it taken as it
            // opened: glows moving beneath would be drawn for nobody.
            if (coversScreen(watched)) restBackdrop();
            break;
        case QEvent::Hide:
            // On the next turn: a password handed over as the dialog closes
            // has by then put the login in hand, which keeps the glows still.
            if (coversScreen(watched)) QTimer::singleShot(0, this, &LoginScreen::wakeBackdrop);
            break;
        default:
            break;
    }
    if (watched == m_cardScroll->viewport() && event->type() == QEvent::Resize)
        m_cards->setViewportHeight(m_cardScroll->viewport()->height());
    return QWidget::eventFilter(watched, event);
}

bool LoginScreen::coversScreen(QObject* object) const {
    auto* dialog = qobject_cast<VeilDialog*>(object);
    return dialog && dialog->parentWidget() == window();
}

bool LoginScreen::underDialog() const { return coversScreen(QApplication::activeModalWidget()); }

void LoginScreen::wakeBackdrop() {
    if (!m_onScreen || m_loginPending || underDialog()) return;
    m_backdropRest->start();
    if (m_bgController->state() == QAbstractAnimation::Paused) m_bgController->resume();
}

void LoginScreen::holdStill() {
    restBackdrop();
    // The card goes to its resting place at once, in one frame.
    if (m_entryController->state() == QAbstractAnimation::Running)
        m_entryController->setCurrentTime(m_entryController->totalDuration());
}

void LoginScreen::restBackdrop() {
    m_backdropRest->stop();
    if (m_bgController->state() == QAbstractAnimation::Running) m_bgController->pause();
}

void LoginScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Also when the window is minimised: the screen counts as visible then,
    // but nothing of it is on show.
    m_onScreen = false;
    restBackdrop();
}

void LoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_onScreen = true;
    wakeBackdrop();
    layoutCard();
    m_cards->setViewportHeight(m_cardScroll->viewport()->height());
    if (!m_startupScheduled) {
        m_startupScheduled = true;
        // After the first frame.
        QTimer::singleShot(0, this, &LoginScreen::runStartup);
    }
}

// ---------------------------------------------------------------- start-up

void LoginScreen::runStartup() {
    if (!globalPersistenceManager()) {
        // The storage has not started: no settings can be read, so no wizard either.
        if (PersistenceInitializer::promptForDataPath()) {
            m_deps.users->getAllUsers();
            // Nothing readable shows no open day.
            if (m_deps.sessions) (void)m_deps.sessions->loadSession();
            showSettingsNotice(true);
            rebuild();
        }
        return;
    }
    if (m_deps.sessions) (void)m_deps.sessions->loadSession();
    SettingsCubit& settings = *m_deps.settings;
    settings.loadStoreInfo();
    const auto* loaded = std::get_if<StoreInfoLoaded>(&settings.state());
    if (!loaded) {
        // A failed read says nothing about a first run: never the wizard, only the error and a retry.
        showSettingsNotice(true);
        motionSnackBarError(this, StorageFailure::isDiskFull() ? settingsNoticeText()
                                                               : settingsMsgText(SettingsMsg::loadFailed, isAr()));
        finishStartup();
        return;
    }
    showSettingsNotice(false);
    if (loaded->storeInfo.name.isEmpty()) {
        openSetupWizard();
        return;
    }
    // A named store whose administrator cannot log in (a password save that
    // failed, an older database without any active account, which seeds
    // one): the wizard is the only way in short of the install tool.
    m_deps.users->getAllUsers();
    if (m_deps.firstRunSetup()->adminNeedsPassword()) {
        openSetupWizard();
        return;
    }
    finishStartup();
}

void LoginScreen::finishStartup() {
    m_deps.users->getAllUsers();
    if (m_deps.readMainWindowAhead) m_deps.readMainWindowAhead();
    rebuild();
    m_startupDone = true;
    emit startupFinished();
}

void LoginScreen::showSettingsNotice(bool shown) {
    m_settingsNoticeText->setText(settingsNoticeText());
    m_settingsNotice->setVisible(shown);
}

QString LoginScreen::settingsNoticeText() const {
    // A full disk is the one cause the person at the till can remedy: say so.
    if (StorageFailure::isDiskFull()) {
        const PersistenceManager* storage = globalPersistenceManager();
        const bool open = storage && storage->hasSqliteManager() && storage->sqliteManager().isOpen();
        return open ? StorageFailure::diskFullText(isAr()) : StorageFailure::diskFullAtStartText(isAr());
    }
    return pick("تعذّرت قراءة إعدادات المتجر حتى الآن.", "The store settings could not be read yet.");
}

void LoginScreen::openSetupWizard() {
    auto* wizard = new SetupWizardScreen(m_deps.firstRunSetup(), &windowController());
    m_wizard = wizard;
    AppNavigator& navigator = AppNavigator::instance();
    const bool stacked = navigator.host() != nullptr;
    connect(wizard, &SetupWizardScreen::finished, this, [this, wizard, stacked](bool) {
        if (stacked && AppNavigator::instance().current() == wizard) AppNavigator::instance().pop();
        else wizard->deleteLater();
        finishStartup();
    });
    if (stacked) {
        navigator.push(wizard);
    } else {
        // No page stack (a bare window): the wizard covers the screen's window.
        QWidget* top = window();
        wizard->setParent(top);
        wizard->setGeometry(top->rect());
        wizard->show();
        wizard->raise();
    }
}

// ---------------------------------------------------------------- login

void LoginScreen::_showPasswordDialog(const User& user) {
    // Before the dialog takes its picture of the page: a card still sliding
    // in would redraw the whole window beneath the dialog on each frame, and
    // once more when the password ends its slide, on the turn that has the
    // main window on its way.
    holdStill();
    // One password dialog serves every sign-in in the window, hidden between
    // them: one made anew painted its first frame into a fresh shared buffer,
    // which this process and the X server each took in page by page, and a
    // quick Enter waited behind the server's copy.
    QPointer<PasswordDialog>& kept = keptPasswordDialog();
    if (kept && (kept->parentWidget() != window() || kept->isAr() != isAr() || kept->isVisible())) {
        PasswordDialog* old = std::exchange(kept, nullptr);
        if (old->isVisible()) connect(old, &QDialog::finished, old, [old] { new DeleteWhenNothingDraws(old); });
        else new DeleteWhenNothingDraws(old);
    }
    if (kept) {
        kept->setContext(this);
        kept->setUser(user);
    } else {
        kept = new PasswordDialog(this, user, isAr());
    }
    PasswordDialog* dialog = kept;
    // Asked for by an earlier screen, the dialog answers this one.
    disconnect(dialog, &PasswordDialog::submitted, nullptr, nullptr);
    const QString username = user.username;
    connect(dialog, &PasswordDialog::submitted, this,
            [this, username](const QString& password) { _attemptLogin(username, password); });
    dialog->present();
    if (passwordAsked()) passwordAsked()(user);
}

void LoginScreen::_attemptLogin(const QString& username, const QString& password) {
    if (password.isEmpty()) {
        motionSnackBarError(this, pick("الرجاء إدخال كلمة المرور", "Please enter a password"));
        return;
    }
    // The password check takes a moment: the spinner is put up and drawn
    // before it starts, and no other card can be chosen meanwhile.
    m_loginPending = true;
    m_userArea->setCurrentIndex(0);
    // The page holds still while the password is checked: each frame of the
    // glows or of the card's entry redraws most of the window, on the
    // processor the check needs.
    holdStill();
    QPointer<UserCubit> users(m_deps.users);
    QTimer::singleShot(0, this, [users, username, password] {
        if (users) users->login(username, password);
    });
}

void LoginScreen::_handleLoginSuccess(const LoginSuccess& success) {
    const QString text = userMsgText(success.message, isAr());
    if (success.dayWasOpen) {
        // The toast goes up a turn after the main window has taken this
        // screen's place. Shown while the screen where the last click landed
        // was still there, it had Qt ask the X server where the pointer was,
        // a round trip in the very turn that shows the main window.
        const QPointer<QWidget> window(this->window());
        goToMainWindow();
        runOnLaterTurn(window, [window, text] { motionSnackBarInfo(window, text); });
        return;
    }
    QPointer<LoginScreen> alive(this);
    OpeningCashDialog* openingCash = OpeningCashDialog::show(this, [alive](double amount) {
        if (!alive) return;
        // The balance is not essential to going on: a failed write is logged
        // and the day stays as opened.
        (void)alive->m_deps.users->setOpeningBalance(amount);
        alive->goToMainWindow();
    });
    // The dialog covers the whole window: the toast goes over it, where the cashier looks.
    motionSnackBarSuccess(openingCash, text);
}

void LoginScreen::goToMainWindow() {
    // Made while the day opened: it only has to be shown.
    if (QPointer<QWidget> made = std::exchange(m_mainWindowAhead, nullptr)) {
        if (AppNavigator::instance().host()) AppNavigator::instance().replace(made);
        else made->deleteLater();
        return;
    }
    auto& factory = mainWindowFactory();
    if (!factory) {
        FileLogger::error(QStringLiteral("No main window to open after login"), {}, kSource);
        return;
    }
    AppNavigator& navigator = AppNavigator::instance();
    if (!navigator.host()) {
        FileLogger::error(QStringLiteral("No page stack to open the main window in"), {}, kSource);
        return;
    }
    // Made on this turn and shown on the next: made, shown and drawn on one
    // turn, it held the window for about two frames.
    QPointer<QWidget> made = factory();
    if (!made) return;
    made->ensurePolished();
    runOnLaterTurn(made, [made] {
        if (AppNavigator::instance().host()) AppNavigator::instance().replace(made);
    });
}

void LoginScreen::makeMainWindowAhead() {
    // Only the screen on show leads anywhere; a later attempt makes its own.
    dropMainWindowAhead();
    const auto& factory = mainWindowFactory();
    if (!factory || !AppNavigator::instance().host() || AppNavigator::instance().current() != this) return;
    m_mainWindowAhead = factory();
    if (m_mainWindowAhead) m_mainWindowAhead->ensurePolished();
}

void LoginScreen::dropMainWindowAhead() {
    if (QPointer<QWidget> made = std::exchange(m_mainWindowAhead, nullptr)) made->deleteLater();
}

// ---------------------------------------------------------------- exit and dialogs

WindowController& LoginScreen::windowController() {
    if (WindowController* shared = sharedWindowController()) return *shared;
    if (!m_ownWindow) m_ownWindow = std::make_unique<QtWindowController>(window());
    return *m_ownWindow;
}

void LoginScreen::_confirmExit() {
    holdStill();
    auto* dialog = new ExitConfirmationDialog(this, isAr());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LoginScreen> alive(this);
    connect(dialog, &QDialog::finished, this, [alive](int result) {
        if (result != QDialog::Accepted || !alive) return;
        // No logout, no day close, no activity entry: the process just ends.
        WindowController& window = alive->windowController();
        window.setPreventClose(false);
        if (const Result<void> closed = window.close(); !closed)
            FileLogger::warning(QStringLiteral("Closing the window on exit failed"), kSource, closed.error().message);
        AppProcess::exit(0);
    });
    dialog->present();
}

void LoginScreen::_showAboutDialog(bool arabic) {
    holdStill();
    AboutDialog::showFor(this, arabic);
}

void LoginScreen::_showSupportDialog(bool arabic) {
    holdStill();
    SupportDialog::showFor(this, arabic);
}
