#include "app/ui/my_app.h"

#include "app/ui/app_language.h"
#include "app/ui/app_pages.h"
#include "app/ui/app_window.h"
#include "app/ui/home_page.h"
#include "app/app_services.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/ui/functions/logout_flow.h"
#include "core/ui/functions/message_overlay.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/login_screen.h"
#include "features/dashboard/ui/dashboard_screen.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

MyApp::MyApp(std::shared_ptr<AppServices> services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("myApp"));
    AppLanguage::follow();

    m_host = new QStackedWidget();
    m_host->setObjectName(QStringLiteral("navigator"));
    m_overlay = new MessageOverlay(m_host, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_overlay);

    // A successful login opens the main window; the login screen's own
    // window buttons (Exit, the wizard's bar) go through the root window.
    // Made in the page stack that shows it, so that it is styled once.
    LoginScreen::setMainWindowFactory(
        [set = m_services.get()] { return makeDashboardScreen(*set, AppNavigator::instance().host()); });
    LoginScreen::setOnPasswordAsked(&readHomePageAhead);
    LoginScreen::setWindowController(AppWindow::controller());
    registerAppPages(*m_services);

    GlobalMessage::setRootContext(this);
    AppNavigator::instance().setHost(m_host);
    AppNavigator::instance().push(makeLoginPage(*m_services));

    if (UserCubit* users = m_services->users.get()) connect(users, &UserCubit::stateChanged, this, &MyApp::onUserState);

    if (AppWindow* window = AppWindow::instance()) {
        connect(window, &AppWindow::closeRequested, this, &MyApp::onWindowClose);
        connect(window, &AppWindow::restored, this, &MyApp::onWindowRestore);
    }
    _expandToFullscreen();
}

MyApp::~MyApp() {
    LoginScreen::setWindowController(nullptr);
    LoginScreen::setOnPasswordAsked({});
    if (AppNavigator::instance().host() == m_host) AppNavigator::instance().setHost(nullptr);
    if (GlobalMessage::rootContext() == this) GlobalMessage::setRootContext(nullptr);
}

void MyApp::onUserState(const UserState& state) {
    // Whatever page is showing, a user state back at its start means nobody
    // is at the till any more: only the login screen remains.
    if (!std::holds_alternative<UserInitial>(state)) return;
    // Queued: the new login screen loads the users at once, which would emit
    // again while the other listeners of this state are still to hear it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (AppNavigator::instance().host() == m_host)
                AppNavigator::instance().replaceAll(makeLoginPage(*m_services));
        },
        Qt::QueuedConnection);
}

void MyApp::_expandToFullscreen() {
    WindowController* window = AppWindow::controller();
    if (!window) return;
    if (const Result<void> done = window->setFullScreen(true); !done)
        FileLogger::debug(QStringLiteral("Could not enter full screen: ") + done.error().message,
                          QStringLiteral("Main"));
}

void MyApp::onWindowRestore() { _expandToFullscreen(); }

void MyApp::destroyWindow() {
    if (AppWindow* window = AppWindow::instance()) window->destroyWindow();
    else if (QWidget* top = this->window()) top->close();
}

void MyApp::onWindowClose() {
    QString username;
    if (UserCubit* users = m_services->users.get()) username = users->user().username;
    QWidget* context = AppNavigator::instance().host() == m_host ? m_host : nullptr;
    if (username.isEmpty() || !context) {
        destroyWindow();
        return;
    }
    if (m_confirmation) {
        // A second request while the question is open answers nothing new.
        m_confirmation->raise();
        m_confirmation->activateWindow();
        return;
    }
    QPointer<MyApp> self(this);
    m_confirmation = showLogoutConfirmation(context, [self](std::optional<bool> answer) {
        if (!self || answer != true) return;
        self->m_services->users->logout();
        self->destroyWindow();
    });
}

QWidget* makeStartupErrorPage(const QString& error) {
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("startupErrorPage"));
    page->setLayoutDirection(Qt::LeftToRight);
    page->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    page->setStyleSheet(QStringLiteral("QWidget#startupErrorPage { background: white; } QLabel { color: black; }"));
    page->setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("Failed to start application: ") + error, page);
    label->setObjectName(QStringLiteral("startupError"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    return page;
}
