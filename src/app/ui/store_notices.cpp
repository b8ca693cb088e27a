/*
 * Shows two warnings about the store's file: damage found by the store check, told to a manager,
 * and a replaced file, told to whoever is at the till before the process ends. The state is shared
 * by the whole process, so one installation is active at a time and a new one undoes the last. The
 * damage notice needs both a finished check and a signed-in manager; since these can come in
 * either order, each event tries to show it.
 */
#include "app/ui/store_notices.h"

#include "core/auth/permissions.h"
#include "core/data/persistence/store_check.h"
#include "core/error/storage_failure.h"
#include "core/locale/bilingual.h"
#include "core/platform/app_process.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/prompt.h"
#include "features/auth/state/user_cubit.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

// Guarded pointers, so a window or user holder destroyed before uninstall reads as null instead of
// dangling; without a user holder nobody counts as a manager.
QPointer<QWidget> g_parent;
QPointer<UserCubit> g_users;
QMetaObject::Connection g_checked;
QMetaObject::Connection g_signedIn;
// The signed-in account the damage was last told to: once per login.
const User* g_toldTo = nullptr;

ConfirmDialog::Options options(const QString& title, const QString& message, const KitIcon& icon) {
    ConfirmDialog::Options options;
    options.title = title;
    options.message = message;
    options.icon = icon;
    options.accent = QColor::fromRgba(Palette::kAmber);
    return options;
}

bool managerSignedIn() { return g_users && Permissions::isManager(roleOf(g_users->signedInUser())); }

// Called when the check finishes and again after each login. If the check ends while the login
// screen is up, no manager is signed in and the call returns without marking anyone as told; the
// next manager's login then shows the notice.
void tellTheManager() {
    const std::optional<StoreCheck::Result> result = StoreCheck::instance().result();
    if (!result || !result->damaged || !managerSignedIn()) return;
    // Compares addresses, not account names, and the stored pointer is never read through.
    if (g_toldTo == g_users->signedInUser()) return;
    g_toldTo = g_users->signedInUser();
    const bool arabic = LocalizedBuildContext::isAr();
    Prompt::information(g_parent, options(StoreNotices::damagedTitle(arabic),
                                          StoreNotices::damagedText(arabic, result->newestBackup), KitIcon::warning()));
}

void stopTheTill() {
    const bool arabic = LocalizedBuildContext::isAr();
    // Whatever it was about to save would be lost; the window goes once read.
    Prompt::information(
        g_parent,
        options(StoreNotices::replacedTitle(arabic), StorageFailure::storeReplacedText(arabic), KitIcon::warning()),
        [] { AppProcess::exit(0); });
}

}  // namespace

void StoreNotices::install(UserCubit* users, QWidget* parent) {
    // Without this a second install would overwrite the connection handles and leave the earlier
    // connections running with no way to end them.
    uninstall();
    g_users = users;
    g_parent = parent;
    // Found on whichever thread wrote; told on the UI thread.
    StorageFailure::setStoreReplacedListener([] {
        // Queued onto the application's thread because a prompt may only be made there. With no
        // application object left there is nobody to tell, and the notice is dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &stopTheTill, Qt::QueuedConnection);
    });
    g_checked = QObject::connect(&StoreCheck::instance(), &StoreCheck::finished, [] { tellTheManager(); });
    if (users) {
        g_signedIn = QObject::connect(users, &UserCubit::stateChanged, [](const UserState& state) {
            if (!std::holds_alternative<LoginSuccess>(state)) return;
            // The next user may sit at the same address as the last, so the mark is cleared at
            // each login; otherwise a newly signed-in manager could pass for one already told.
            g_toldTo = nullptr;
            // After the main window the login opens is up.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &tellTheManager, Qt::QueuedConnection);
        });
    }
}

// The connections have no receiver object to end them, so they must be cut here by their handles.
// Calling this with nothing installed does no harm, and install relies on that.
void StoreNotices::uninstall() {
    StorageFailure::setStoreReplacedListener({});
    QObject::disconnect(g_checked);
    QObject::disconnect(g_signedIn);
    g_users = nullptr;
    g_parent = nullptr;
    g_toldTo = nullptr;
}

QString StoreNotices::damagedTitle(bool arabic) {
    return Bilingual::pick(arabic, "ملف المتجر تالف", "The store's file is damaged");
}

QString StoreNotices::damagedText(bool arabic, const QString& newestBackup) {
    // No path means there is no backup to restore, so the advice changes to making one.
    if (newestBackup.isEmpty())
        return Bilingual::pick(
            arabic,
            "وجد فحص ملف المتجر صفحات تالفة، فقد تكون المبيعات والتقارير خاطئة أو تتعذر. لا توجد نسخة "
            "احتياطية: أنشئ واحدة الآن من الإعدادات ← إدارة البيانات والنسخ الاحتياطي، واعرض الملف "
            "على من يستطيع فحصه.",
            "A check of the store's file found damaged pages, so sales and reports may be wrong or "
            "fail. There is no backup: make one now under Settings → Data Management & Backup, and "
            "have the file looked at.");
    // The two characters are Unicode's left-to-right isolate and its end mark. They keep the
    // path's parts in order inside the right-to-left Arabic sentence, where separators and drive
    // letters could otherwise appear moved.
    const QString folder = QChar(0x2066) + QDir::toNativeSeparators(newestBackup) + QChar(0x2069);
    return Bilingual::pick(arabic,
                           QStringLiteral("وجد فحص ملف المتجر صفحات تالفة، فقد تكون المبيعات والتقارير خاطئة أو "
                                          "تتعذر. استعد أحدث نسخة احتياطية، %1، من الإعدادات ← إدارة البيانات والنسخ "
                                          "الاحتياطي؛ تُحفظ نسخة أمان من البيانات الحالية أولًا.")
                               .arg(folder),
                           QStringLiteral("A check of the store's file found damaged pages, so sales and reports may "
                                          "be wrong or fail. Restore the newest backup, %1, under Settings → Data "
                                          "Management & Backup; a safety copy of the current data is kept first.")
                               .arg(folder));
}

QString StoreNotices::replacedTitle(bool arabic) {
    return Bilingual::pick(arabic, "توقفت هذه النافذة عن الحفظ", "This window has stopped saving");
}
