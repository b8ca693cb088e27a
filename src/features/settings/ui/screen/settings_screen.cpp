/*
 * Builds the settings page and reacts to the states of the user cubit. build() makes the whole
 * body and runs again on each language change; buildCards() remakes only the cards, by role;
 * applyCompact() sets the spacing and sizes, so it has to follow either of them. Closing a day
 * arrives as states in onUserState(): loading opens the progress overlay, then a failure closes it
 * or a report leads on to the report page. While the page is hidden nothing new is shown, yet the
 * overlay is still closed.
 */
#include "features/settings/ui/screen/settings_screen.h"

#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "core/locale/localization.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/settings/ui/data_management/data_management_screen.h"
#include "features/settings/ui/screen/close_day_card.h"
#include "core/ui/components/confirm_dialog.h"
#include "features/settings/ui/screen/logout_warning_banner.h"
#include "features/settings/ui/screen/settings_routes.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/settings/ui/store/store_info_card.h"
#include "features/settings/ui/users/add_edit_user_dialog.h"
#include "features/settings/ui/users/users_management_card.h"

#include <QResizeEvent>
#include <exception>
#include <memory>
#include <utility>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace SettingsUi;

SettingsScreen::SettingsScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("settingsScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(Palette::kCoolGround));
    setPalette(palette);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_deps.users, &UserCubit::stateChanged, this, &SettingsScreen::onUserState);
    connect(&Localization::instance(), &Localization::languageChanged, this, &SettingsScreen::build);
    build();
}

void SettingsScreen::build() {
    // The old body is hidden at once but deleted later. This matters beyond this block: m_cards
    // still points at cards inside the old body, and buildCards() goes through that list further
    // down. With an immediate delete those pointers would be dead by then.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // Set before the children are made, so that they inherit the direction of the new language.
    setLayoutDirection(Localization::instance().layoutDirection());
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);

    ScreenHeader::Options options;
    options.title = pick("الإعدادات", "Settings");
    options.subtitle = pick("إدارة إعدادات النظام", "Manage system settings");
    options.icon = KitIcon::settings();
    options.titleSize = 32;
    options.accentColor = kDarkGreen;
    m_header = new ScreenHeader(options, m_body);
    // The header's user card opens the signed-in user's own profile.
    connect(m_header, &ScreenHeader::currentUserCardTapped, this, [this] {
        // Without a signed-in user there is no profile to open, and the tap does nothing.
        if (const User* me = m_deps.users->signedInUser()) AddEditUserDialog::ask(*m_deps.users, this, *me);
    });
    body->addWidget(m_header);
    refreshHeaderUser();

    m_banner = new LogoutWarningBanner(m_compact, m_body);
    body->addWidget(m_banner);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("settingsCards"));
    list->setStyleSheet(QStringLiteral("#settingsCards { background: transparent; }"));
    m_cardsLayout = new QVBoxLayout(list);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(list);
    body->addWidget(m_scroll, 1);
    m_layout->addWidget(m_body);
    m_body->show();

    buildCards();
    applyCompact();
}

// Replaces the cards without touching the header, the banner or the scroll area. The new cards
// take the current m_compact, but the layout's spacing does not come from here.
void SettingsScreen::buildCards() {
    for (QWidget* card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    // Deleting a layout item does not delete its widget; the loop above took care of those. The
    // final stretch is an item too and goes here, otherwise each rebuild would add another.
    m_cards.clear();
    while (QLayoutItem* item = m_cardsLayout->takeAt(0)) delete item;
    // These two are made for managers only, so they are cleared in case the new user is not one.
    // The store and close-day pointers need no reset, as they are set again on each run.
    m_dataCard = nullptr;
    m_usersCard = nullptr;

    // The role is read each time the list is made; the placeholder user
    // before a login is nobody.
    const bool manager = Permissions::isManager(roleOf(m_deps.users->signedInUser()));
    m_builtAsManager = manager;
    QWidget* list = m_cardsLayout->parentWidget();
    if (manager) {
        m_dataCard = new DataManagementCard(m_compact, m_deps.dataManagementPage, list);
        m_cards << m_dataCard;
    }
    m_storeCard = new StoreInfoCard(*m_deps.settings, m_compact, list);
    m_closeDayCard = new CloseDayCard(*m_deps.users, m_compact, list);
    m_cards << m_storeCard << m_closeDayCard;
    if (manager) {
        m_usersCard = new UsersManagementCard(*m_deps.users, m_compact, list);
        m_cards << m_usersCard;
    }
    for (QWidget* card : std::as_const(m_cards)) {
        m_cardsLayout->addWidget(card);
        // The list may already be on screen when the role changes, so each card is shown
        // explicitly.
        card->show();
    }
    m_cardsLayout->addStretch(1);
}

void SettingsScreen::applyCompact() {
    const int padding = m_compact ? 16 : 24;
    const int gap = m_compact ? 12 : 16;
    if (auto* body = m_body ? m_body->layout() : nullptr) {
        body->setContentsMargins(padding, padding, padding, padding);
        // The cast holds because build() gives m_body a QVBoxLayout.
        static_cast<QVBoxLayout*>(body)->setSpacing(gap);
    }
    if (m_cardsLayout) m_cardsLayout->setSpacing(gap);
    if (m_banner) m_banner->setCompact(m_compact);
    if (m_dataCard) m_dataCard->setCompact(m_compact);
    if (m_storeCard) m_storeCard->setCompact(m_compact);
    if (m_closeDayCard) m_closeDayCard->setCompact(m_compact);
    if (m_usersCard) m_usersCard->setCompact(m_compact);
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width equal to kCompactBelow still counts as wide. Sizes are applied again only when the
    // limit is crossed, not on each step of a resize.
    const bool compact = event->size().width() < kCompactBelow;
    if (compact == m_compact) return;
    m_compact = compact;
    applyCompact();
}

void SettingsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UserCubit& cubit = *m_deps.users;
    // Another user may have signed in while the page was hidden, so the role is compared with the
    // one the cards were built for.
    if (Permissions::isManager(roleOf(cubit.signedInUser())) != m_builtAsManager) {
        buildCards();
        applyCompact();
    }
    refreshHeaderUser();
    // Asks for a fresh list on each visit; the answer comes back through onUserState().
    cubit.getAllUsers();
}

void SettingsScreen::refreshHeaderUser() {
    if (!m_header) return;
    const User& user = m_deps.users->user();
    HeaderUser shown;
    shown.displayName = user.name;
    shown.photoPath = user.photoPath.value_or(QString());
    shown.isManager = user.isManager();
    m_header->setCurrentUser(shown);
}

void SettingsScreen::closeProgress() {
    // m_progress is a QPointer, so an overlay that was already destroyed with its window reads as
    // null here.
    if (m_progress) m_progress->finish();
    m_progress = nullptr;
}

void SettingsScreen::onUserState(const UserState& state) {
    if (std::holds_alternative<CloseSessionLoading>(state)) {
        if (!isVisible()) return;
        // Ends an overlay that is still open, so that two never lie on top of each other.
        closeProgress();
        m_progress = new BlockingProgressOverlay(window());
        m_progress->open();
        return;
    }
    // Stands before the visibility check, so the overlay also goes when the page was hidden in the
    // meantime. There is no return: the state goes on to the failure message below.
    if (std::holds_alternative<CloseSessionFailure>(state)) closeProgress();
    if (const auto* withReport = std::get_if<UserSuccessWithReport>(&state)) {
        if (!isVisible()) return closeProgress();
        // The report page is made and laid out under the progress dialog and
        // shown on the next turn: made, laid out, shown and drawn in one go it
        // held the window for all of it. A page never shown goes with this
        // screen.
        const Result<QWidget*> made = SettingsRoutes::makeDayReport(withReport->report);
        if (!made) {
            closeProgress();
            // The day is closed either way; say why its report did not come.
            motionSnackBarError(
                this, pick("تعذر عرض التقرير اليومي: ", "Could not show the daily report: ") + made.error().message);
            return;
        }
        struct Unshown {
            QWidget* page;
            ~Unshown() { delete page; }
        };
        QWidget* page = *made;
        // At the size the navigator will give it, so showing it lays out little anew.
        if (const QWidget* host = AppNavigator::instance().host()) page->resize(host->size());
        page->ensurePolished();
        if (page->layout()) page->layout()->activate();
        // The callback and its copies share one holder, so the page is deleted at most once.
        // Handing the page to the navigator empties the holder, and its destructor then deletes
        // null, which does nothing.
        auto held = std::make_shared<Unshown>(page);
        runOnLaterTurn(this, [this, held] {
            // The user may have left the page between the two turns; the report page is then
            // deleted together with its holder.
            if (!isVisible()) return closeProgress();
            // The navigator owns it from here.
            SettingsRoutes::showDayReport(std::exchange(held->page, nullptr));
            // The wait goes in the same turn: what it covered is drawn with
            // the new page, and a turn of its own drew that spot once more.
            closeProgress();
        });
        return;
    }
    if (!isVisible()) return;
    if (const UserFailure* failure = asUserFailure(state)) {
        // A list that could not be loaded is reported by the users card.
        if (failure->message != UserMsg::loadUsersFailed && failure->message != UserMsg::loadUserFailed)
            motionSnackBarError(this, userMsgText(failure->message, isAr()));
        return;
    }
    if (const auto* success = std::get_if<UserSuccess>(&state)) {
        motionSnackBarSuccess(this, userMsgText(success->message, isAr()));
        // The change may have been to the signed-in user, whose name or photo the header shows.
        refreshHeaderUser();
    }
}
