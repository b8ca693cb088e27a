// Pictures of the settings pages for a person to look at. Runs only when
// TALLORA_SCREENSHOT_DIR names a folder to write them to.

#include "settings_ui_support.h"

#include "core/data/persistence/backup_manager.h"
#include "core/services/checkpoint_service.h"
#include "features/settings/ui/data_management/data_management_screen.h"
#include "shared/sale_record/sale.h"
#include "core/ui/components/pdf_preview_view.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/settings/ui/store/edit_store_info_dialog.h"
#include "features/settings/ui/store/store_info_card.h"
#include "features/settings/ui/users/add_edit_user_dialog.h"
#include "features/settings/ui/users/users_management_card.h"
#include "support/app_services_access.h"

#include <QScrollArea>
#include <QTabWidget>

using namespace settings_test;

// Each language row plays one long scenario in a fixed order, and later pictures build on what
// earlier steps left behind: the manager's page made near the start is the one returned to before
// the shift is closed.
class SettingsScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_env.tearDown(); }
    void pages_data();
    void pages();

private:
    // QVERIFY here returns only from save(), so a picture that can't be written marks the test as
    // failed while pages() goes on to the next one.
    void save(QWidget* widget, const QString& name) {
        QCoreApplication::processEvents();
        // Gives timers, late layout and running animations time to settle, so the grab doesn't
        // catch a half-drawn state.
        QTest::qWait(700);
        const QString path = QDir(m_dir).filePath(name + QStringLiteral(".png"));
        QVERIFY(widget->grab().save(path));
    }

    Environment m_env;
    QString m_dir;
};

void SettingsScreenshotsTest::init() {
    m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // QSKIP returns from init() at once, so without a folder no environment is set up.
    if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
    m_env.setUp();
}

// The code doubles as the file name ending, as in settings_cashier_en.png, which keeps the two
// runs from overwriting each other.
void SettingsScreenshotsTest::pages_data() {
    QTest::addColumn<QString>("language");
    QTest::addRow("en") << "en";
    QTest::addRow("ar") << "ar";
}

void SettingsScreenshotsTest::pages() {
    QFETCH(QString, language);
    // The language is applied before the first page is built, so every widget below is made under
    // it.
    Localization::instance().setLanguageCode(language);
    ThemeApplier::applyCurrentLanguage();
    StoreInfo info;
    info.name = language == "ar" ? QStringLiteral("مقهى الزاوية") : QStringLiteral("Corner Café");
    info.address = language == "ar" ? QStringLiteral("طريق الملك ١٢، الرياض") : QStringLiteral("King Road 12, Riyadh");
    info.phone = QStringLiteral("0551234567");
    info.email = QStringLiteral("hello@corner.example");
    info.vat = QStringLiteral("300000000000003");
    info.autoLockMinutes = 5;
    info.cashierPrinterName = QStringLiteral("Epson-TM-T20");
    QVERIFY(StoreInfoRepository(globalStoreAccess()).saveStoreInfo(info));
    // The row was written through a separate repository, so the settings object must load it
    // before a page reads from it.
    appServices().settings.get()->loadStoreInfo();
    m_env.printers().printers = printersNamed({QStringLiteral("Epson-TM-T20"), QStringLiteral("Star-Kitchen")});
    QVERIFY(m_env.userRepository().addUser(account(QStringLiteral("amal"), QStringLiteral("أمل"), UserType::cashier)));

    // Cashier.
    m_env.login(QStringLiteral("till"));
    auto* cashierPage = makeSettingsScreen(appServices());
    m_env.show(cashierPage);
    save(m_env.window(), QStringLiteral("settings_cashier_") + language);

    // Manager.
    m_env.users().logout();
    m_env.login(QStringLiteral("boss"));
    auto* managerPage = makeSettingsScreen(appServices());
    m_env.show(managerPage);
    save(m_env.window(), QStringLiteral("settings_manager_") + language);
    // Brings the users card into the viewport, since a grab of the window holds only what is
    // scrolled into view.
    managerPage->findChild<QScrollArea*>()->ensureWidgetVisible(managerPage->usersCard());
    save(m_env.window(), QStringLiteral("settings_manager_users_") + language);
    // Grabbing the card itself draws all of it, including parts the scroll area cuts off.
    save(managerPage->usersCard(), QStringLiteral("user_table_") + language);
    m_env.window()->resize(560, 860);
    save(m_env.window(), QStringLiteral("settings_compact_") + language);
    // Back to a wide window, or every later picture would be taken at the compact size.
    m_env.window()->resize(1280, 860);

    // Store dialog, both tabs.
    auto* dialog = EditStoreInfoDialog::ask(m_env.window(), appServices().settings.get()->storeInfo()->toMap(), {});
    // The printer list arrives after the dialog opens; both tab pictures wait for it.
    QTRY_VERIFY(!dialog->isLoadingPrinters());
    save(dialog, QStringLiteral("store_dialog_info_") + language);
    dialog->tabs()->setCurrentIndex(1);
    save(dialog, QStringLiteral("store_dialog_print_") + language);
    dialog->reject();

    // User dialog.
    auto* userDialog = AddEditUserDialog::ask(m_env.users(), m_env.window(), std::nullopt);
    save(userDialog, QStringLiteral("user_dialog_") + language);
    userDialog->reject();

    // Data management.
    for (int i = 0; i < 2; ++i) {
        // Puts the two backups one and two minutes ahead of the real time, so they don't share a
        // timestamp.
        Clock::setFixed(QDateTime::currentDateTime().addSecs(60 * (i + 1)));
        QVERIFY(appServices().backups->createBackup());
    }
    auto* data = makeDataManagementPage(appServices());
    m_env.show(data);
    save(m_env.window(), QStringLiteral("data_backups_") + language);
    data->setCurrentTab(1);
    save(m_env.window(), QStringLiteral("data_checkpoints_") + language);

    // The day's report after closing the shift.
    AppNavigator::instance().pop();
    QTRY_VERIFY(managerPage->isVisible());
    // Totals are 57.5, 115 and 172.5, or 345 together; the second is paid by mada, which leaves
    // 230 in cash.
    for (int i = 0; i < 3; ++i) {
        Sale sale;
        sale.id = QStringLiteral("SINV-2605-0000%1").arg(i + 1);
        sale.total = 57.5 * (i + 1);
        sale.items = 1;
        sale.date = QDateTime::currentDateTime();
        sale.cashierName = QStringLiteral("Mona Boss");
        sale.paymentMethod = i == 1 ? QStringLiteral("mada") : QStringLiteral("cash");
        // Ties the sale to the shift that is closed below.
        sale.sessionId = SessionManager::instance().currentSessionId();
        globalSqliteManager().insert(QStringLiteral("sales"), sale.toRow());
    }
    m_env.users().closeSession();
    // The cast gives null for any other screen, so this wait must succeed before the next one uses
    // the pointer.
    QTRY_VERIFY(qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current()));
    QTRY_VERIFY(
        qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current())->previewView()->isRendered());
    save(m_env.window(), QStringLiteral("day_report_") + language);
}

// Supplies main(); the moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(SettingsScreenshotsTest)
#include "settings_screenshots_test.moc"
