/*
 * Drives the store settings editor and the card that opens it with clicks and key presses, then
 * checks what the dialog returns, what the card shows and what the store_settings table holds.
 * Dialog tests alter the map from sampleMap(), pass it to openDialog() and read the answer from
 * m_result, which the dialog's callback fills on closing. Card tests mostly save their settings
 * with storeSettings() before showCard() builds the card, and some read the table back with
 * stored(). Printer lists, picked files and the signed-in user are set by the test itself, and
 * these must be in place before the widget that uses them is opened.
 */
#include "core/platform/ui/recording_file_dialogs.h"
#include "settings_ui_support.h"

#include "support/app_services_access.h"
#include "features/settings/ui/store/edit_store_info_dialog.h"
#include "features/settings/ui/store/store_info_card.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

using namespace settings_test;

// A slot ending in _data supplies rows for the test of the same name. One fixture object serves
// all of them, so whatever a test leaves in the members is still there for the next unless it is
// reset.
class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row, not once per test function, so each row gets its own set-up and
    // tear-down.
    void init() { m_env.setUp(); }
    void cleanup() { m_env.tearDown(); }

    void dialogReturnsTheTwelveKeysTrimmed();
    void openingValuesFromTheMap_data();
    void openingValuesFromTheMap();
    void vatRateIsReadAndReturnedAsAPercentage_data();
    void vatRateIsReadAndReturnedAsAPercentage();
    void vatRateFieldTakesOnlyDigitsAndAStop();
    void storedPrintersThatAreNotInstalledAreKeptUntilPicked();
    void withoutPrintersTheAmberCardShowsAndRefreshReloads();
    void blankStoreNameIsRefusedAndTheDialogStays();
    void logoPickInTheDialog_data();
    void logoPickInTheDialog();

    void cardShowsTheSettings_data();
    void cardShowsTheSettings();
    void onlyAManagerGetsTheEditButtonAndLogoBadge_data();
    void onlyAManagerGetsTheEditButtonAndLogoBadge();
    void rowsStandTwoToALineAbove700Pixels();
    void editFromTheCardSavesAndAnnounces();
    void logoFromTheCardSavesAtOnceKeepingEverythingElse();
    void aCashiersSaveIsRefusedWhateverTheScreenShows();
    void aFailedSaveShowsWhyAndTheFormerSettings();

private:
    // A filled-in store in the string form the dialog takes. Printer names and the logo path are
    // not set here, so tests that need them insert their own.
    StoreEditMap sampleMap() {
        StoreInfo info;
        info.name = QStringLiteral("Corner Café");
        info.phone = QStringLiteral("0551234567");
        info.email = QStringLiteral("hello@corner.example");
        info.vat = QStringLiteral("300000000000003");
        info.address = QStringLiteral("King Road 12");
        info.vatRate = 0.15;
        info.invoiceLanguage = QStringLiteral("both");
        info.autoPrintReceipt = true;
        info.autoLockMinutes = 5;
        return info.toMap();
    }
    // Opens the editor and returns it once its printer list has loaded. The result members are
    // cleared first, because a value left by an earlier dialog would satisfy a wait on m_result
    // before this one closes.
    EditStoreInfoDialog* openDialog(const StoreEditMap& map) {
        m_result.reset();
        m_closed = false;
        auto* dialog = EditStoreInfoDialog::ask(m_env.window(), map, [this](std::optional<StoreEditMap> result) {
            // Set even when no map comes back, so a dialog closed without a result can be told
            // from one still open.
            m_closed = true;
            m_result = std::move(result);
        });
        // QTRY_VERIFY contains a plain return, which doesn't compile in a function that returns a
        // pointer, hence the void lambda. On a timeout only the lambda is left: the failure is
        // recorded and the dialog is still returned.
        [&] { QTRY_VERIFY(!dialog->isLoadingPrinters()); }();
        return dialog;
    }
    // Signs in before building the card, so the card is made for that user; an empty username
    // leaves nobody signed in. The page has no layout, so the card gets its size by hand, and as
    // the page's child it is deleted with it.
    StoreInfoCard* showCard(const QString& username, int width = 1000) {
        if (!username.isEmpty()) m_env.login(username);
        auto* page = new QWidget;
        auto* card = new StoreInfoCard(*appServices().settings.get(), false, page);
        card->setGeometry(0, 0, width, 600);
        m_env.show(page);
        return card;
    }
    // Saves through a separate repository and then reloads, because the shared settings object
    // would otherwise keep its former values. Call it before showCard() so the card starts with
    // these settings.
    void storeSettings(const StoreInfo& info) {
        QVERIFY(StoreInfoRepository(globalStoreAccess()).saveStoreInfo(info));
        appServices().settings.get()->loadStoreInfo();
    }
    // Reads one column straight from the database, so a test sees what was really written and not
    // what the screen holds. A column name can't be a bound parameter, so it is put into the SQL
    // text; callers pass literals. Without a WHERE clause the query counts on the table holding a
    // single row.
    QString stored(const char* column) {
        return globalSqliteManager()
            .database()
            .scalar(QStringLiteral("SELECT %1 FROM store_settings").arg(QLatin1String(column)))
            .toString();
    }
    // Writes a real 40 by 40 picture, with the format taken from the name's ending, so that a logo
    // tile given the path has something to load.
    QString imageFile(const QString& name) {
        const QString path = QDir(m_env.dataRoot()).filePath(name);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        return path;
    }

    Environment m_env;
    std::optional<StoreEditMap> m_result;
    bool m_closed = false;
};

void SettingsStoreTest::dialogReturnsTheTwelveKeysTrimmed() {
    StoreEditMap map = sampleMap();
    // An extra key that the dialog doesn't edit; it must not come back in the result.
    map.insert(QStringLiteral("language"), QStringLiteral("en"));
    EditStoreInfoDialog* dialog = openDialog(map);
    QCOMPARE(dialog->tabs()->count(), 2);
    QCOMPARE(dialog->tabs()->tabText(0), QStringLiteral("Store Info"));
    // A single & in a tab label marks a shortcut key, so a visible one is written as &&. Folding
    // the pair allows a comparison with the text as the user reads it.
    QCOMPARE(dialog->tabs()->tabText(1).replace(QStringLiteral("&&"), QStringLiteral("&")),
             QStringLiteral("Print & Operations"));
    dialog->nameField()->setText(QStringLiteral("  Corner Café Two  "));
    dialog->addressField()->setText(QStringLiteral(" Souq Street "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

    QTRY_VERIFY(m_closed);
    QVERIFY(m_result);
    QStringList keys = m_result->keys();
    QStringList expected = EditStoreInfoDialog::resultKeys();
    // The result's keys are compared in the order keys() gives them, which has to be ascending, so
    // the expected list is sorted to match.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(keys, expected);
    // A fixed count as well: if a key were dropped from both the result and resultKeys(), the
    // comparison above would still pass.
    QCOMPARE(keys.size(), 12);
    QVERIFY(!m_result->contains(QStringLiteral("language")));
    QCOMPARE(m_result->value("name"), QStringLiteral("Corner Café Two"));
    QCOMPARE(m_result->value("address"), QStringLiteral("Souq Street"));
    // Fields nobody touched must survive the trip through the widgets: the rate is shown as 15 and
    // returned as 0.15, and the switch is returned as 1.
    QCOMPARE(m_result->value("vatRate"), QStringLiteral("0.15"));
    QCOMPARE(m_result->value("invoiceLanguage"), QStringLiteral("both"));
    QCOMPARE(m_result->value("autoPrintReceipt"), QStringLiteral("1"));
    QCOMPARE(m_result->value("autoLockMinutes"), QStringLiteral("5"));
    QCOMPARE(m_result->value("logoPath"), QString());
}

// lockIndex is the position in the auto-lock list: 0 minutes stands at 0, 3 at 1 and 15 at 4,
// while -1 means that no entry is selected.
void SettingsStoreTest::openingValuesFromTheMap_data() {
    QTest::addColumn<QString>("invoiceLanguage");
    QTest::addColumn<QString>("autoPrint");
    QTest::addColumn<QString>("autoLock");
    QTest::addColumn<QString>("shownLanguage");
    QTest::addColumn<bool>("printOn");
    QTest::addColumn<int>("lockIndex");
    QTest::addColumn<QString>("returnedLock");
    QTest::addRow("empty language follows the app") << ""
                                                    << "1"
                                                    << "0"
                                                    << "Follow app language" << true << 0 << "0";
    // The stored text "true" leaves the switch off, so a flag must be written as "1" to count.
    QTest::addRow("only \"1\" turns printing on") << "en"
                                                  << "true"
                                                  << "15"
                                                  << "English only" << false << 4 << "15";
    QTest::addRow("missing flag is off") << "ar"
                                         << ""
                                         << "3"
                                         << "Arabic only" << false << 1 << "3";
    // A stored value outside the choices shows none and is returned as it was.
    QTest::addRow("lock outside the choices") << "both"
                                              << "0"
                                              << "7"
                                              << "Bilingual (Arabic + English)" << false << -1 << "7";
    // Text that is no number falls back to 0 and is returned as 0, unlike the 7 above, which is a
    // valid number and is kept.
    QTest::addRow("unreadable lock") << "follow"
                                     << "0"
                                     << "soon"
                                     << "Follow app language" << false << 0 << "0";
}

void SettingsStoreTest::openingValuesFromTheMap() {
    QFETCH(QString, invoiceLanguage);
    QFETCH(QString, autoPrint);
    QFETCH(QString, autoLock);
    QFETCH(QString, shownLanguage);
    QFETCH(bool, printOn);
    QFETCH(int, lockIndex);
    QFETCH(QString, returnedLock);
    StoreEditMap map = sampleMap();
    map.insert(QStringLiteral("invoiceLanguage"), invoiceLanguage);
    map.insert(QStringLiteral("autoPrintReceipt"), autoPrint);
    map.insert(QStringLiteral("autoLockMinutes"), autoLock);
    EditStoreInfoDialog* dialog = openDialog(map);
    QCOMPARE(dialog->languageBox()->currentText(), shownLanguage);
    QCOMPARE(dialog->autoPrintSwitch()->isChecked(), printOn);
    QCOMPARE(dialog->autoLockBox()->currentIndex(), lockIndex);
    // editMap() gives the values as they would be returned now, without closing the dialog.
    QCOMPARE(dialog->editMap().value("autoLockMinutes"), returnedLock);
    // The flag is rebuilt from the switch, not copied from the input, so "true" and an empty value
    // both come back as "0".
    QCOMPARE(dialog->editMap().value("autoPrintReceipt"), printOn ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStoreTest::vatRateIsReadAndReturnedAsAPercentage_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("returned");
    // 0.15 × 100 is not exactly 15 in binary; it must still read "15".
    QTest::addRow("15 percent") << "0.15"
                                << "15"
                                << "15"
                                << "0.15";
    // A rate that isn't whole is shown with two decimals, so 0.125 reads 12.50; typing 7.5 returns
    // 7.5 / 100 = 0.075.
    QTest::addRow("12.5 percent") << "0.125"
                                  << "12.50"
                                  << "7.5"
                                  << "0.075";
    // An empty first column means the key is missing from the map. The field then shows 15, and
    // leaving it blank also returns 0.15.
    QTest::addRow("missing rate") << ""
                                  << "15"
                                  << ""
                                  << "0.15";
    // A lone stop can be typed but is no number, so it ends at the same 0.15 as a blank field.
    QTest::addRow("unreadable rate") << "abc"
                                     << "15"
                                     << "."
                                     << "0.15";
    // 150 is cut to 100 percent and returned as 1.0; the dialog still closes with a result and
    // doesn't refuse the entry.
    QTest::addRow("above 100 is clamped") << "1.0"
                                          << "100"
                                          << "150"
                                          << "1.0";
    // Zero is a rate of its own and must not be mistaken for a missing one, which would turn it
    // into 0.15.
    QTest::addRow("zero") << "0.0"
                          << "0"
                          << "0"
                          << "0.0";
}

void SettingsStoreTest::vatRateIsReadAndReturnedAsAPercentage() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, returned);
    StoreEditMap map = sampleMap();
    // Removes the key instead of storing an empty string, so the row really tests an absent rate.
    if (stored.isEmpty()) map.remove(QStringLiteral("vatRate"));
    else map.insert(QStringLiteral("vatRate"), stored);
    EditStoreInfoDialog* dialog = openDialog(map);
    QCOMPARE(dialog->vatRateField()->text(), shown);
    // setText() puts the whole text in at once; filtering of single key presses is covered by the
    // next test.
    dialog->vatRateField()->setText(typed);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result);
    QCOMPARE(m_result->value("vatRate"), returned);
}

// Sends real key presses, because the filter acts on typing. From 7a.5%b the letters and the
// percent sign are dropped, which leaves 7.5. The phone field is the contrast: it keeps the plus
// sign, brackets, spaces and even a letter.
void SettingsStoreTest::vatRateFieldTakesOnlyDigitsAndAStop() {
    EditStoreInfoDialog* dialog = openDialog(sampleMap());
    dialog->vatRateField()->clear();
    QTest::keyClicks(dialog->vatRateField(), QStringLiteral("7a.5%b"));
    QCOMPARE(dialog->vatRateField()->text(), QStringLiteral("7.5"));
    dialog->phoneField()->clear();
    QTest::keyClicks(dialog->phoneField(), QStringLiteral("+966 (55) x1"));
    QCOMPARE(dialog->phoneField()->text(), QStringLiteral("+966 (55) x1"));
}

void SettingsStoreTest::storedPrintersThatAreNotInstalledAreKeptUntilPicked() {
    // Neither stored name below is in this list. It is set before the dialog opens, because
    // opening loads the printers.
    m_env.printers().printers = printersNamed({QStringLiteral("Epson-TM"), QStringLiteral("Star-Kitchen")});
    StoreEditMap map = sampleMap();
    map.insert(QStringLiteral("cashierPrinterName"), QStringLiteral("Removed-Receipt"));
    map.insert(QStringLiteral("kitchenPrinterName"), QStringLiteral("Removed-Kitchen"));
    EditStoreInfoDialog* dialog = openDialog(map);
    dialog->tabs()->setCurrentIndex(1);

    // isVisibleTo() asks whether the widget would show along with the dialog, so the answer
    // depends on which of the two panels is hidden and not on the window's own state.
    QVERIFY(dialog->printerDropdowns()->isVisibleTo(dialog));
    QVERIFY(!dialog->noPrintersCard()->isVisibleTo(dialog));
    // What is shown and what is returned differ here: the cashier box falls back to the first
    // installed printer and the kitchen box to None, while editMap() still gives the stored names.
    // Saving the dialog for another reason therefore doesn't replace a printer that is absent for
    // now.
    QCOMPARE(dialog->cashierPrinterBox()->currentText(), QStringLiteral("Epson-TM"));
    QCOMPARE(dialog->kitchenPrinterBox()->itemText(0), QStringLiteral("None (disabled)"));
    QCOMPARE(dialog->kitchenPrinterBox()->currentText(), QStringLiteral("None (disabled)"));
    QCOMPARE(dialog->editMap().value("cashierPrinterName"), QStringLiteral("Removed-Receipt"));
    QCOMPARE(dialog->editMap().value("kitchenPrinterName"), QStringLiteral("Removed-Kitchen"));

    // A refresh does not touch the kept names either.
    QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isLoadingPrinters());
    // One listing on opening and one for the click on refresh.
    QCOMPARE(m_env.printers().listCalls, 2);
    QCOMPARE(dialog->editMap().value("cashierPrinterName"), QStringLiteral("Removed-Receipt"));

    // Picking entries sets them: the kitchen's next entry, the cashier's second printer.
    dialog->kitchenPrinterBox()->setFocus();
    // Down moves the kitchen box from None at index 0 to Epson-TM at index 1. The cashier box has
    // no None entry, so the same key takes it from Epson-TM to Star-Kitchen.
    QTest::keyClick(dialog->kitchenPrinterBox(), Qt::Key_Down);
    dialog->cashierPrinterBox()->setFocus();
    QTest::keyClick(dialog->cashierPrinterBox(), Qt::Key_Down);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result);
    QCOMPARE(m_result->value("kitchenPrinterName"), QStringLiteral("Epson-TM"));
    QCOMPARE(m_result->value("cashierPrinterName"), QStringLiteral("Star-Kitchen"));
}

void SettingsStoreTest::withoutPrintersTheAmberCardShowsAndRefreshReloads() {
    // Set before opening, so the very first listing fails. The dialog must still open and finish
    // loading, with the card in place of the dropdowns.
    m_env.printers().failListing = true;
    StoreEditMap map = sampleMap();
    map.insert(QStringLiteral("cashierPrinterName"), QStringLiteral("Kept"));
    EditStoreInfoDialog* dialog = openDialog(map);
    dialog->tabs()->setCurrentIndex(1);
    QVERIFY(dialog->noPrintersCard()->isVisibleTo(dialog));
    QVERIFY(!dialog->printerDropdowns()->isVisibleTo(dialog));
    // A failed listing must not wipe the stored printer, or saving now would lose it.
    QCOMPARE(dialog->editMap().value("cashierPrinterName"), QStringLiteral("Kept"));

    m_env.printers().failListing = false;
    // The printer that comes back has the stored name, so after the refresh the box can select it.
    m_env.printers().printers = printersNamed({QStringLiteral("Kept")});
    QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog->printerDropdowns()->isVisibleTo(dialog));
    QVERIFY(!dialog->noPrintersCard()->isVisibleTo(dialog));
    QCOMPARE(dialog->cashierPrinterBox()->currentText(), QStringLiteral("Kept"));
}

// Three spaces count as blank, since the name is trimmed. The refusal must leave the dialog open
// with the other edits intact, and m_closed staying false shows that the callback has not run.
void SettingsStoreTest::blankStoreNameIsRefusedAndTheDialogStays() {
    EditStoreInfoDialog* dialog = openDialog(sampleMap());
    dialog->nameField()->setText(QStringLiteral("   "));
    dialog->phoneField()->setText(QStringLiteral("0500000000"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Store name is required")));
    QVERIFY(dialog->isVisible());
    QVERIFY(!m_closed);
    QCOMPARE(dialog->phoneField()->text(), QStringLiteral("0500000000"));
}

// An empty toast column means that no message is checked for that row.
void SettingsStoreTest::logoPickInTheDialog_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("toast");
    QTest::addRow("picked") << "picked" << true << "";
    QTest::addRow("cancelled") << "cancelled" << false << "";
    QTest::addRow("failed") << "failed" << false << "Error occurred while picking image";
}

void SettingsStoreTest::logoPickInTheDialog() {
    QFETCH(QString, outcome);
    QFETCH(bool, changes);
    QFETCH(QString, toast);
    const QString picked = imageFile(QStringLiteral("new-logo.png"));
    // Answers the file dialog in the test's place: a path is a pick, nullopt is a cancel and an
    // exception is a failure. The lambda holds references to this function's locals, so it is
    // valid only while the test runs.
    answerOpenDialogs([&]() -> std::optional<QString> {
        if (outcome == QLatin1String("failed")) throw std::runtime_error("portal unavailable");
        if (outcome == QLatin1String("cancelled")) return std::nullopt;
        return picked;
    });
    StoreEditMap map = sampleMap();
    // Only a recognisable value; cancelled and failed picks must leave exactly this path in place.
    map.insert(QStringLiteral("logoPath"), QStringLiteral("/old/logo.png"));
    EditStoreInfoDialog* dialog = openDialog(map);
    QTest::mouseClick(dialog->logoBadge(), Qt::LeftButton);
    // Checked right after the click without waiting, so the pick has to be handled within the
    // click itself.
    QCOMPARE(dialog->logoPath(), changes ? picked : QStringLiteral("/old/logo.png"));
    if (!toast.isEmpty()) QTRY_VERIFY(toastTexts().contains(toast));
    // Nothing is saved until the dialog is.
    QCOMPARE(stored("logo_path"), QString());
}

// Rates are stored as fractions and shown as whole percentages. 0.05 has no exact binary form and
// must still read 5%, and zero is shown as 0% instead of being left out.
void SettingsStoreTest::cardShowsTheSettings_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("shown");
    QTest::addRow("0.15") << 0.15 << "15%";
    QTest::addRow("0.05") << 0.05 << "5%";
    QTest::addRow("1.0") << 1.0 << "100%";
    QTest::addRow("0") << 0.0 << "0%";
}

void SettingsStoreTest::cardShowsTheSettings() {
    QFETCH(double, rate);
    QFETCH(QString, shown);
    StoreInfo info = StoreInfo::fromMap(sampleMap());
    info.vatRate = rate;
    info.email.clear();
    storeSettings(info);
    // A cashier is enough here, because reading the settings needs no manager.
    StoreInfoCard* card = showCard(QStringLiteral("till"));
    QVERIFY(card->rowsView());
    QStringList labels, values;
    // Collects labels and values in row order, so the comparisons below also fix the order of the
    // rows.
    for (const StoreInfoRow* row : card->rowsView()->rows()) {
        labels << row->labelText();
        values << row->valueText();
    }
    QCOMPARE(labels, (QStringList{"Store Name", "Address", "Phone Number", "Email Address", "VAT Number", "VAT Rate"}));
    // An empty setting keeps its label with an empty value.
    QCOMPARE(values, (QStringList{"Corner Café", "King Road 12", "0551234567", "", "300000000000003", shown}));
}

void SettingsStoreTest::onlyAManagerGetsTheEditButtonAndLogoBadge_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("controls");
    QTest::addRow("manager") << "boss" << true;
    QTest::addRow("cashier") << "till" << false;
    // The empty name makes showCard() skip the login, which tests the card with no user at all.
    QTest::addRow("nobody") << "" << false;
}

void SettingsStoreTest::onlyAManagerGetsTheEditButtonAndLogoBadge() {
    QFETCH(QString, username);
    QFETCH(bool, controls);
    StoreInfoCard* card = showCard(username);
    QVERIFY(card->rowsView());
    // Without the right the accessors return null, so a control that was merely hidden or disabled
    // would fail here.
    QCOMPARE(card->editButton() != nullptr, controls);
    QCOMPARE(card->logoTile()->badge() != nullptr, controls);
    // The guard is needed because editButton() is null in the other rows.
    if (controls) QCOMPARE(card->editButton()->toolTip(), QStringLiteral("Edit Store Info"));
}

void SettingsStoreTest::rowsStandTwoToALineAbove700Pixels() {
    StoreInfoCard* card = showCard(QStringLiteral("till"));
    StoreInfoRowsView* rows = card->rowsView();
    // The two widths on either side of the limit: 700 still gives one column and 701 gives two.
    for (const int width : {700, 701}) {
        // The height depends on the width, since two columns need fewer lines, so it is asked for
        // again at each step.
        rows->resize(width, rows->heightForWidth(width));
        QCoreApplication::processEvents();
        const auto& r = rows->rows();
        const bool two = width > 700;
        QCOMPARE(rows->isTwoColumns(), two);
        QCOMPARE(r.at(0)->y() == r.at(1)->y(), two);
        // At 701 a row is (701 - 16) / 2 = 342 pixels wide, rounded down, and the second starts
        // 342 + 16 = 358 pixels to the right of the first. At 700 a row takes the full width.
        QCOMPARE(r.at(0)->width(), two ? (width - 16) / 2 : width);
        if (two) QCOMPARE(r.at(1)->x() - r.at(0)->x(), (width - 16) / 2 + 16);
    }
}

void SettingsStoreTest::editFromTheCardSavesAndAnnounces() {
    storeSettings(StoreInfo::fromMap(sampleMap()));
    StoreInfoCard* card = showCard(QStringLiteral("boss"));
    bool spinnerWithoutEditWhileSaving = false;
    // Loading is a passing state that is over by the time the toast appears, so the card is
    // examined from inside the signal. Slots run in the order they were connected; connecting
    // after the card is built lets any connection made during its construction act first.
    connect(appServices().settings.get(), &SettingsCubit::stateChanged, this, [&](const SettingsState& state) {
        if (std::holds_alternative<SettingsLoading>(state))
            spinnerWithoutEditWhileSaving = card->isShowingSpinner() && !card->editButton();
    });
    QTest::mouseClick(card->editButton(), Qt::LeftButton);
    // The dialog is opened by the card, not by openDialog(), so it has to be looked up, and
    // m_result and m_closed play no part in this test.
    auto* dialog = waitForDialog<EditStoreInfoDialog>();
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->isLoadingPrinters());
    dialog->nameField()->setText(QStringLiteral("Corner Café Deluxe"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Store settings saved successfully")));
    QVERIFY(spinnerWithoutEditWhileSaving);
    QCOMPARE(stored("store_name"), QStringLiteral("Corner Café Deluxe"));
    // The dialog's result has no language key, so saving it must leave this column as it was.
    QCOMPARE(stored("language"), QStringLiteral("ar"));
    // The table, the card's own copy and the visible row are checked one by one, since any of them
    // could be left behind.
    QCOMPARE(card->shownInfo()->name, QStringLiteral("Corner Café Deluxe"));
    QCOMPARE(card->rowsView()->rows().at(0)->valueText(), QStringLiteral("Corner Café Deluxe"));
}

// The logo badge on the card saves with the click itself, unlike the one in the dialog, which only
// changes the pending edit.
void SettingsStoreTest::logoFromTheCardSavesAtOnceKeepingEverythingElse() {
    const StoreInfo before = StoreInfo::fromMap(sampleMap());
    storeSettings(before);
    const QString picked = imageFile(QStringLiteral("shop.png"));
    answerOpenDialogs([&]() -> std::optional<QString> { return picked; });
    StoreInfoCard* card = showCard(QStringLiteral("boss"));
    QTest::mouseClick(card->logoTile()->badge(), Qt::LeftButton);

    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Store settings saved successfully")));
    // Comparing the whole struct, with only the logo changed, catches any other field lost or
    // reset by the partial save.
    StoreInfo expected = before;
    expected.logoPath = picked;
    QCOMPARE(*appServices().settings.get()->storeInfo(), expected);
    QCOMPARE(stored("logo_path"), picked);
    // Needs the picked file to be a real image, which imageFile() provides.
    QVERIFY(card->logoTile()->showsStoredLogo());
}

void SettingsStoreTest::aCashiersSaveIsRefusedWhateverTheScreenShows() {
    storeSettings(StoreInfo::fromMap(sampleMap()));
    StoreInfoCard* card = showCard(QStringLiteral("till"));
    QVERIFY(!card->editButton());
    // Even with the editor opened by other means, the save is refused.
    card->showEditDialog();
    auto* dialog = waitForDialog<EditStoreInfoDialog>();
    QVERIFY(dialog);
    dialog->nameField()->setText(QStringLiteral("Hijacked"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(toastTexts().contains(settingsMsgText(SettingsMsg::notAllowed, false)));
    // The refused name must reach neither the table nor the card.
    QCOMPARE(stored("store_name"), QStringLiteral("Corner Café"));
    QCOMPARE(card->shownInfo()->name, QStringLiteral("Corner Café"));
}

void SettingsStoreTest::aFailedSaveShowsWhyAndTheFormerSettings() {
    storeSettings(StoreInfo::fromMap(sampleMap()));
    StoreInfoCard* card = showCard(QStringLiteral("boss"));
    // Neither the full nor the reduced column set can be written any more.
    globalSqliteManager().database().execute(QStringLiteral("DROP TABLE store_settings"));
    StoreEditMap map = card->shownInfo()->toMap();
    map.insert(QStringLiteral("name"), QStringLiteral("Lost Name"));
    // Goes straight to the settings object without a dialog, as only the outcome of the save
    // matters here.
    appServices().settings.get()->updateStoreInfo(map);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Failed to save data")));
    QVERIFY(!toastTexts().contains(QStringLiteral("Store settings saved successfully")));
    // The attempted name must not stay on screen, and the edit button, which is gone while a save
    // runs, has to return so that the user can try again.
    QCOMPARE(card->shownInfo()->name, QStringLiteral("Corner Café"));
    QVERIFY(card->editButton());
}

// Supplies main() with a GUI application, which the widgets need; the generated moc code is
// included below because the test class exists only in this source file.
QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
