#pragma once

#include "app/ui/app_screens.h"
#include "core/ui/functions/logout_flow.h"
#include "features/auth/state/user_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

struct AppServices;
class MessageOverlay;
class QStackedWidget;

// The root view: the page stack (first page: the login screen) inside the
// message overlay, following the interface language; back to the login
// screen whenever the user state returns to its initial state; the close
// confirmation while a user is held; full screen again after a restore.
class MyApp final : public QWidget {
    Q_OBJECT
public:
    // The pages are made over `services`, which the root view keeps.
    explicit MyApp(std::shared_ptr<AppServices> services, QWidget* parent = nullptr);
    ~MyApp() override;

    QStackedWidget* navigatorHost() const { return m_host; }
    MessageOverlay* overlay() const { return m_overlay; }
    // The close confirmation now open, if any.
    LogoutConfirmationDialog* closeConfirmation() const { return m_confirmation; }

    void onWindowClose();
    void onWindowRestore();

private:
    static void _expandToFullscreen();
    void onUserState(const UserState& state);
    void destroyWindow();

    std::shared_ptr<AppServices> m_services;
    QStackedWidget* m_host;
    MessageOverlay* m_overlay;
    QPointer<LogoutConfirmationDialog> m_confirmation;
};

// The bare page shown when the start fails: the toolkit's own look, English,
// the error centred and selectable.
QWidget* makeStartupErrorPage(const QString& error);
