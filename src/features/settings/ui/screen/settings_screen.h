#pragma once

#include "core/ui/components/blocking_progress_overlay.h"
#include "features/auth/state/user_state.h"
#include "core/theme/responsive_helper.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CloseDayCard;
class DataManagementCard;
class LogoutWarningBanner;
class QScrollArea;
class QVBoxLayout;
class ScreenHeader;
class SettingsCubit;
class StoreInfoCard;
class UserCubit;
class UsersManagementCard;

// The "Settings" page of the main window, for every role: the header, the
// logout banner and the cards the current user's role allows. It is where a
// business day is closed: the close-shift card starts the close, and this
// page shows the progress, then the day's report, which logs out when left.
class SettingsScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactBelow = Breakpoints::kMedium;

    struct Dependencies {
        UserCubit* users = nullptr;
        SettingsCubit* settings = nullptr;
        // The backups page its card opens, made anew for each visit.
        std::function<QWidget*()> dataManagementPage;
    };

    explicit SettingsScreen(Dependencies dependencies, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    ScreenHeader* header() const { return m_header; }
    LogoutWarningBanner* banner() const { return m_banner; }
    // The cards in the order shown.
    QList<QWidget*> cards() const { return m_cards; }
    DataManagementCard* dataManagementCard() const { return m_dataCard; }
    StoreInfoCard* storeInfoCard() const { return m_storeCard; }
    CloseDayCard* closeDayCard() const { return m_closeDayCard; }
    UsersManagementCard* usersCard() const { return m_usersCard; }
    BlockingProgressOverlay* progressOverlay() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildCards();
    void applyCompact();
    void refreshHeaderUser();
    void onUserState(const UserState& state);
    void closeProgress();

    Dependencies m_deps;
    bool m_compact = false;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    ScreenHeader* m_header = nullptr;
    LogoutWarningBanner* m_banner = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    QList<QWidget*> m_cards;
    DataManagementCard* m_dataCard = nullptr;
    StoreInfoCard* m_storeCard = nullptr;
    CloseDayCard* m_closeDayCard = nullptr;
    UsersManagementCard* m_usersCard = nullptr;
    QPointer<BlockingProgressOverlay> m_progress;
    bool m_builtAsManager = false;
};
