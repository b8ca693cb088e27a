#pragma once

#include "features/auth/state/user_state.h"
#include "features/auth/ui/login_kit.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppLogo;
class FirstRunSetup;
class GlassCard;
class LanguageToggle;
class LoginBackdrop;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class SessionManager;
class SettingsCubit;
class SetupWizardScreen;
class UserCardGrid;
class UserCard;
class UserCubit;
class WindowController;

// The front door: every active user as a card, the password dialog, the
// login, and then the main window. On its first frame it loads the business
// day and the store settings and runs the setup wizard on a first run.
class LoginScreen final : public QWidget {
    Q_OBJECT
public:
    // What the user area shows.
    enum class UserAreaView { spinner, message, failure, cards };

    struct Dependencies {
        // The accounts shown as cards, the login itself.
        UserCubit* users = nullptr;
        // The store's name and logo in the header, and the first-run check.
        SettingsCubit* settings = nullptr;
        // The work of a setup wizard, made anew for each one the screen opens.
        std::function<std::shared_ptr<FirstRunSetup>()> firstRunSetup;
        // The business day, for the open-day banner; none: no day is shown.
        SessionManager* sessions = nullptr;
        // How long the backdrop keeps moving after the last key, tap or
        // pointer move; then it rests until the next one.
        int backdropRestMs = kBackdropRestMs;
        // Asked once the screen is ready for a login: reads on a worker what
        // the main window would otherwise read from disk while it opens.
        std::function<void()> readMainWindowAhead;
    };

    static constexpr int kBackdropRestMs = 30000;

    explicit LoginScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~LoginScreen() override;

    // The page that a successful login opens (the main window); set by the
    // application frame.
    static void setMainWindowFactory(std::function<QWidget*()> factory);
    // Runs as `user` is asked for the password: what the main window reads
    // first can start while it is typed and checked. Set by the application
    // frame.
    static void setOnPasswordAsked(std::function<void(const User&)> asked);
    // The window the screen lives in, for the setup wizard's window bar and
    // for Exit; without one, the screen's own top-level window is used.
    static void setWindowController(WindowController* controller);

    // What is on screen.
    QString storeNameText() const;
    QString sectionLabelText() const;
    bool sessionBannerShown() const;
    QString sessionBannerText() const;
    bool settingsNoticeShown() const;
    QString settingsNoticeText() const;
    GhostButton* settingsRetryButton() const { return m_settingsRetry; }
    UserAreaView userAreaView() const;
    QString userAreaMessage() const;
    GhostButton* retryButton() const { return m_retry; }
    UserCardGrid* userCards() const { return m_cards; }
    QScrollArea* userScrollArea() const { return m_cardScroll; }
    SecondaryOutlinedButton* aboutButton() const { return m_about; }
    SecondaryOutlinedButton* supportButton() const { return m_support; }
    SecondaryOutlinedButton* exitButton() const { return m_exit; }
    GlassCard* card() const { return m_card; }
    LoginBackdrop* backdrop() const { return m_backdrop; }
    LanguageToggle* languageToggle() const { return m_toggle; }
    AppLogo* logo() const { return m_logo; }
    // The clocks: the 18-second backdrop cycle and the 900 ms entry.
    QVariantAnimation* backgroundClock() const { return m_bgController; }
    QVariantAnimation* entryClock() const { return m_entryController; }
    // True once the start-up routine has run to its end (wizard included).
    bool startupDone() const { return m_startupDone; }

signals:
    // The start-up routine ended (after the wizard, when one ran).
    void startupFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LoginScreenTestAccess;
    void _attemptLogin(const QString& username, const QString& password);
    void _handleLoginSuccess(const LoginSuccess& success);
    void _showSupportDialog(bool isAr);
    // The operations of the screen, open for the tests that drive them.
    void _showPasswordDialog(const User& user);
    void _confirmExit();
    void _showAboutDialog(bool isAr);
    // The backdrop moves while the screen is on show and someone is at the
    // till, and rests otherwise: each of its frames redraws most of the window.
    void wakeBackdrop();
    void restBackdrop();
    // The glows rest and the card's entry ends where it would come to rest.
    void holdStill();
    // Whether the object is a dialog laid over this screen's window, and
    // whether one is open now.
    bool coversScreen(QObject* object) const;
    bool underDialog() const;
    void _buildBody();
    void _buildHeader();
    QWidget* _buildDayBanner();
    QWidget* _buildSettingsNotice();
    QWidget* _buildUserArea();
    QHBoxLayout* _buildActions();
    void retranslate();
    void rebuild();
    void renderUserArea(const UserState& state);
    void onUserState(const UserState& state);
    void refreshHeader();
    void refreshBanner();
    void layoutCard();
    void runStartup();
    void finishStartup();
    void openSetupWizard();
    void showSettingsNotice(bool shown);
    void goToMainWindow();
    // The main window is made, out of sight, once the password passed, while
    // the business day opens; a login that goes no further drops it.
    void makeMainWindowAhead();
    void dropMainWindowAhead();
    WindowController& windowController();

    Dependencies m_deps;
    LoginBackdrop* m_backdrop;
    GlassCard* m_card;
    LanguageToggle* m_toggle;
    QWidget* m_logoCircle;
    AppLogo* m_logo;
    QWidget* m_storeName;
    QWidget* m_banner;
    QLabel* m_bannerText;
    QWidget* m_settingsNotice;
    QLabel* m_settingsNoticeText;
    GhostButton* m_settingsRetry;
    QLabel* m_sectionLabel;
    QStackedWidget* m_userArea;
    LoginSpinner* m_spinner;
    QLabel* m_message;
    QLabel* m_failureText;
    GhostButton* m_retry;
    QScrollArea* m_cardScroll;
    UserCardGrid* m_cards;
    SecondaryOutlinedButton* m_about;
    SecondaryOutlinedButton* m_support;
    SecondaryOutlinedButton* m_exit;
    QVariantAnimation* m_bgController;
    // Runs out when nobody has touched the till for a while: the backdrop rests.
    QTimer* m_backdropRest;
    bool m_onScreen = false;
    QVariantAnimation* m_entryController;
    QList<User> m_shownUsers;
    bool m_startupScheduled = false;
    bool m_startupDone = false;
    bool m_loginPending = false;
    QPointer<SetupWizardScreen> m_wizard;
    QPointer<QWidget> m_mainWindowAhead;
    std::unique_ptr<WindowController> m_ownWindow;
};
