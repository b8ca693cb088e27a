// The catalogue's two form dialogs over a real database, with a signed-in
// manager: what they store, what they refuse, and what they tell the stock
// alerts.
#include "core/platform/ui/recording_file_dialogs.h"
#include "app/setup.h"
#include "core/data/persistence/persistence_manager.h"
#include "support/app_services_access.h"
#include "core/locale/localization.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/theme/font_loader.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/gradient_icon_button.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/notifications/state/notifications_cubit.h"
#include "shared/catalogue/product_repository_int.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/dialogs/add_categories.h"
#include "features/products/ui/dialogs/enhanced_add_edit_product_dialog.h"
#include "features/products/ui/dialogs/product_dialogs.h"
#include "features/products/ui/dialogs/product_form_field.h"
#include "features/products/ui/dialogs/product_image_tile.h"
#include "shared/business_day/session_manager.h"
#include "support/modal_helpers.h"
#include "support/scoped_home.h"
#include "support/session_manager_test_access.h"
#include "support/store_teardown.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// Serves as both id and barcode: addProduct() writes it to the two columns, and productRow() finds
// a product the dialog saved by the same value.
const QString kTea = QStringLiteral("6281000000017");

// Replaces what the field holds by key events, so the text passes through the line edit as a
// user's typing does, which setText() would skip. Keep the text to plain Latin characters, since
// QTest::keyClicks() sends each one as Latin-1.
void type(ProductFormField* field, const QString& text) {
    QLineEdit* edit = field->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, text);
}

}  // namespace

// Each case runs against its own database: init() builds the store, the services and a window, the
// case signs a user in and drives a dialog through its widgets, and the result is read back from
// three places. Those are the tables through db(), the products in m_reported, and the warnings
// StockAlertsHub raises. Dialogs delete themselves on closing, so cases hold them in a QPointer
// and wait for "gone or hidden" before they look at the store.
class ProductDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedHome> m_home;
    // Holds the database folder and the test pictures, so it has to outlive the store; cleanup()
    // removes it only after dropTestStore().
    std::unique_ptr<QTemporaryDir> m_dir;
    // Parent of the dialogs the cases open. Destroying it also destroys a dialog that a failed
    // case left open.
    std::unique_ptr<QWidget> m_window;
    // Products handed to the saved-product reporter in this case, in order. Kept apart from the
    // alerts so that "not reported" and "reported, but no warning due" can be told from each
    // other.
    QList<Product> m_reported;

    // Asked for anew at each use, because init() replaces the store for every case and one case
    // closes and reopens it midway.
    SqliteConnection& db() { return globalSqliteManager().database(); }

    // The password is the one signIn() uses, so the two have to change together. A failed QVERIFY
    // leaves only this helper, though the test still counts as failed.
    void addUser(const QString& username, UserType type) {
        User user;
        user.username = username;
        user.name = username;
        user.userType = type;
        user.password = QStringLiteral("s3cret-Pin");
        QVERIFY(appServices().userRepository->addUser(user).has_value());
    }
    // Takes a user that init() has added. The outcome is read from the cubit's state, since the
    // login finishes later than the call.
    void signIn(const QString& username) {
        appServices().users->login(username, QStringLiteral("s3cret-Pin"));
        // Until the day is open and the login entered: those are written on
        // the writer thread, and a case may close the store after this.
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<LoginSuccess>(appServices().users->state()), 10000);
        QVERIFY(appServices().users->signedInUser() != nullptr);
    }
    // Id and name are the same text, which lets the cases compare a product's category_id with a
    // category's name.
    void addCategory(const QString& name) {
        db().execute(QStringLiteral("INSERT INTO categories (id, name) VALUES (?, ?)"), {name, name});
    }
    // Written straight to the table and not through the cubit, so that a product can exist
    // beforehand without counting as a save: the cases that follow expect no productAdd entry and
    // no report from it. Leaving out the image stores NULL.
    void addProduct(const QString& barcode, const QString& name, const QString& nameAr, double price, double minPrice,
                    double wholesale, int stock, int minStock, const QString& category, const QVariant& image = {}) {
        db().execute(QStringLiteral("INSERT INTO products (id, name, name_ar, barcode, category_id, price, min_price, "
                                    "wholesale_price, stock, min_stock, image_path, created_at) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {barcode, name, nameAr, barcode, category, price, minPrice, wholesale, stock, minStock, image,
                      QStringLiteral("2026-12-01T09:00:00.000")});
    }
    // Empty when there is no such product. Several cases dereference the result at once, which
    // holds only where the row is known to exist.
    std::optional<SqlRow> productRow(const QString& id) {
        const SqlRows rows = db().select(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id});
        if (rows.isEmpty()) return std::nullopt;
        return rows.first();
    }
    int productCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM products"), {}).toInt(); }
    // Writes a small one-colour image into the case's own folder and returns its path. The suffix
    // of the name decides the image format, so it needs one that Qt can write.
    QString picture(const QString& name) {
        const QString path = QDir(m_dir->path()).filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0x10, 0xB9, 0x81));
        image.save(path);
        return path;
    }
    ProductCubit& cubit() { return *appServices().products; }
    // The list as the products screen passes it, with the all-categories word in front. The dialog
    // has to drop that entry, so three words here become two choices.
    QStringList screenCategories() { return {ProductFilter::kAll, QStringLiteral("Drinks"), QStringLiteral("Cakes")}; }

    // The dialog on show over the window, as the products screen opens it.
    template <class Dialog>
    Dialog* shown(Dialog* dialog) {
        // The dialog is deleted once it closes, so a plain pointer kept by a case would dangle;
        // that is why the callers use QPointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() is modal to the window but returns at once, unlike exec(), so the case can go on
        // to fill in and press things itself.
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog)) return nullptr;
        return dialog;
    }
    // Without a product the form adds a new one; with one it edits that product.
    EnhancedAddEditProductDialog* productDialog(std::optional<Product> product = std::nullopt,
                                                QStringList categories = {}) {
        // An empty list means "the usual categories". A case that wants a form with no category to
        // choose passes a list holding just ProductFilter::kAll, which the dialog filters out.
        if (categories.isEmpty()) categories = screenCategories();
        return shown(new EnhancedAddEditProductDialog(cubit(), categories, std::move(product), m_window.get()));
    }
    // Types into the five text fields and leaves the category and picture alone. Meant for the add
    // form, as the barcode is read-only when editing.
    void fill(EnhancedAddEditProductDialog* d, const QString& name, const QString& barcode, const QString& price,
              const QString& qty, const QString& minQty) {
        type(d->nameField(), name);
        type(d->barcodeField(), barcode);
        type(d->priceField(), price);
        type(d->quantityField(), qty);
        type(d->minQuantityField(), minQty);
    }

private slots:
    // Test mode and the scoped home come first, so that nothing after them works on the user's own
    // folders. The new store is made the global one and the session is reset before setup() builds
    // the services, and the users and categories are added last because they go in through those
    // services and that store.
    void init() {
        QStandardPaths::setTestModeEnabled(true);
        FontLoader::ensureLoaded();
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        m_home = std::make_unique<ScopedHome>();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = QDir(m_dir->path()).filePath(QStringLiteral("data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        SessionManagerTestAccess::reset();
        releaseAppServices();
        useAppServices(setup());

        // The manager may save products; the cashier is there for the case in which the save is
        // refused.
        addUser(QStringLiteral("hala"), UserType::manager);
        addUser(QStringLiteral("sami"), UserType::cashier);
        addCategory(QStringLiteral("Drinks"));
        addCategory(QStringLiteral("Cakes"));

        m_reported.clear();
        // As the application wires it: the saved product goes to the stock alerts,
        // which raise the warning.
        setSavedProductStockReporter([this](const Product& p) {
            // Recorded before it is passed on, so the report is counted whether or not a warning
            // follows. Stock 8 with a minimum of 5, for example, gives one entry here and no
            // alert.
            m_reported.append(p);
            appServices().alerts->addItem(p);
        });
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 860);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Taken down in the reverse order of use: the file dialog answer and the reporter, whose
    // lambda holds this object, go first, then the window with any dialog still using the cubit,
    // then the services, the store, and last the folders the store lived in.
    void cleanup() {
        answerOpenDialogs({});
        setSavedProductStockReporter({});
        m_window.reset();
        releaseAppServices();
        SessionManagerTestAccess::reset();
        dropTestStore();
        m_dir.reset();
        m_home.reset();
        // The language belongs to the whole process, so a case that switched to Arabic would
        // otherwise change the texts the next one expects.
        Localization::instance().setLanguageCode(QStringLiteral("en"));
    }

    void addingStoresEveryFieldAndClosesTheDialog() {
        signIn(QStringLiteral("hala"));
        const QString photo = picture(QStringLiteral("tea.png"));
        // Stands in for the file dialog: the click on the picture tile below gets this path as the
        // user's choice.
        answerOpenDialogs([photo] { return std::optional<QString>(photo); });
        QSignalSpy alerts(&StockAlertsHub::instance(), &StockAlertsHub::alertRaised);

        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        QVERIFY(d);
        QCOMPARE(d->titleText(), QStringLiteral("Add New Product"));
        QCOMPARE(d->submitButton()->label(), QStringLiteral("ADD PRODUCT"));
        QCOMPARE(d->cancelButton()->label(), QStringLiteral("CANCEL"));
        QVERIFY(!d->barcodeField()->lineEdit()->isReadOnly());
        // The all-categories word is not a category a product can be filed under.
        QCOMPARE(d->categoryBox()->count(), 2);
        QCOMPARE(d->selectedCategory(), QStringLiteral("Drinks"));
        QVERIFY(!d->imageTile()->showsPicture());

        QTest::mouseClick(d->imageTile(), Qt::LeftButton);
        QCOMPARE(d->imagePath(), std::optional<QString>(photo));
        QVERIFY(d->imageTile()->showsPicture());
        // The blanks around the name and the barcode are deliberate. The row is looked up below by
        // the bare barcode and its name compared with "Mint Tea", so both must be trimmed before
        // they are stored.
        fill(d, QStringLiteral("  Mint Tea "), QStringLiteral(" ") + kTea + QStringLiteral(" "), QStringLiteral("12.5"),
             QStringLiteral("40"), QStringLiteral("5"));
        d->categoryBox()->setCurrentIndex(1);
        // QComboBox emits activated() only for a choice made by the user, not for
        // setCurrentIndex(), so the signal is sent by hand. Index 1 is "Cakes", as the
        // all-categories word is not in the box.
        emit d->categoryBox()->activated(1);
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);

        // Once closed the dialog may already be deleted, so the null check has to stand before
        // isVisible().
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 5000);
        const auto row = productRow(kTea);
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("name")).toString(), QStringLiteral("Mint Tea"));
        QCOMPARE(row->value(QStringLiteral("barcode")).toString(), kTea);
        QCOMPARE(row->value(QStringLiteral("price")).toDouble(), 12.5);
        QCOMPARE(row->value(QStringLiteral("stock")).toInt(), 40);
        QCOMPARE(row->value(QStringLiteral("min_stock")).toInt(), 5);
        QCOMPARE(row->value(QStringLiteral("category_id")).toString(), QStringLiteral("Cakes"));
        QCOMPARE(row->value(QStringLiteral("image_path")).toString(), photo);
        // The add form has no fields for these: the two prices are stored as zero and the Arabic
        // name as NULL.
        QCOMPARE(row->value(QStringLiteral("min_price")).toDouble(), 0.0);
        QCOMPARE(row->value(QStringLiteral("wholesale_price")).toDouble(), 0.0);
        QVERIFY(row->value(QStringLiteral("name_ar")).isNull());

        // Every save goes to the stock alerts; a well-stocked one raises no warning.
        QCOMPARE(m_reported.size(), qsizetype(1));
        QCOMPARE(m_reported.first().barcode, kTea);
        QCOMPARE(alerts.count(), 0);
    }

    void editingKeepsWhatTheFormDoesNotShow() {
        signIn(QStringLiteral("hala"));
        // A picture that has gone since it was chosen.
        const QString gone = QDir(m_dir->path()).filePath(QStringLiteral("gone.png"));
        // The values the form does not show are all different (9.5, 6.25, the Arabic name), so a
        // save that dropped one or swapped two would be noticed below.
        addProduct(kTea, QStringLiteral("Tea"), QStringLiteral("شاي"), 12, 9.5, 6.25, 30, 4,
                   QStringLiteral("Old shelf"), gone);
        const Product tea = Product::fromRow(*productRow(kTea));
        // No product list was loaded: the store, not the shown page, tells
        // the save was a change.

        QPointer<EnhancedAddEditProductDialog> d = productDialog(tea);
        QVERIFY(d);
        QCOMPARE(d->titleText(), QStringLiteral("Edit Product"));
        QCOMPARE(d->submitButton()->label(), QStringLiteral("SAVE CHANGES"));
        QVERIFY(d->barcodeField()->lineEdit()->isReadOnly());
        QCOMPARE(d->priceField()->lineEdit()->text(), QStringLiteral("12.0"));
        QCOMPARE(d->quantityField()->lineEdit()->text(), QStringLiteral("30"));
        // Its category is no longer offered: the first one is, silently.
        QCOMPARE(d->selectedCategory(), QStringLiteral("Drinks"));
        QVERIFY(!d->imageTile()->showsPicture());
        // The tile shows nothing because the file is missing, but the path is kept, so an edit of
        // something else does not wipe it from the row.
        QCOMPARE(d->imagePath(), std::optional<QString>(gone));

        // Cancelling the file dialog keeps the picture as it was.
        answerOpenDialogs([] { return std::optional<QString>(); });
        // An empty answer means the user cancelled, which differs from clearing the picture; the
        // remove button does that.
        d->pickImage();
        QCOMPARE(d->imagePath(), std::optional<QString>(gone));

        type(d->priceField(), QStringLiteral("14"));
        d->submit();
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 5000);

        const auto row = productRow(kTea);
        QCOMPARE(row->value(QStringLiteral("price")).toDouble(), 14.0);
        QCOMPARE(row->value(QStringLiteral("min_price")).toDouble(), 9.5);
        QCOMPARE(row->value(QStringLiteral("wholesale_price")).toDouble(), 6.25);
        QCOMPARE(row->value(QStringLiteral("name_ar")).toString(), QStringLiteral("شاي"));
        QCOMPARE(row->value(QStringLiteral("image_path")).toString(), gone);
        // The replacement category is saved along with the price: the row goes from "Old shelf" to
        // "Drinks" although the category box was never touched.
        QCOMPARE(row->value(QStringLiteral("category_id")).toString(), QStringLiteral("Drinks"));
        // Still one product, and one productUpdate entry in the log: the save changed the row and
        // was recorded as a change, not as an addition.
        QCOMPARE(productCount(), 1);
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'productUpdate'"), {}).toInt(),
            1);
    }

    // A lookup that failed is no proof the code is free: saving anyway would
    // overwrite the product that owns it.
    void aTakenOrUncheckableBarcodeIsRefusedAndTheFormStaysOpen_data() {
        QTest::addColumn<bool>("lookupFails");
        QTest::addColumn<QString>("message");
        QTest::addRow("taken") << false
                               << QStringLiteral("Product with barcode \"") + kTea +
                                      QStringLiteral(
                                          "\" already exists.\nPlease use a different barcode or edit the "
                                          "existing product.");
        QTest::addRow("lookup failed") << true
                                       << QStringLiteral("Could not check whether barcode \"") + kTea +
                                              QStringLiteral(
                                                  "\" is already used.\nNothing was saved. Please try again.");
    }

    void aTakenOrUncheckableBarcodeIsRefusedAndTheFormStaysOpen() {
        QFETCH(bool, lookupFails);
        QFETCH(QString, message);
        signIn(QStringLiteral("hala"));
        // The product that owns the barcode. Its name, "Tea", differs from the "Other tea" typed
        // below, so an overwrite would show.
        addProduct(kTea, QStringLiteral("Tea"), QString(), 12, 0, 0, 30, 4, QStringLiteral("Drinks"));

        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        // The code is typed with blanks around it, and the message is expected with the bare code:
        // the check has to work on the trimmed text, or a taken code would pass as a free one.
        fill(d, QStringLiteral("Other tea"), QStringLiteral("  ") + kTea + QStringLiteral(" "), QStringLiteral("9"),
             QStringLiteral("3"), QStringLiteral("1"));
        // With the database closed the barcode lookup cannot be answered. It is opened again right
        // after the press, because the checks further down read the same store; this relies on the
        // lookup running within the click.
        if (lookupFails) globalSqliteManager().close();
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);
        if (lookupFails) globalSqliteManager().initialize();

        QVERIFY(d && d->isVisible());
        QPointer<BarcodeErrorAlert> alert = d->barcodeAlert();
        QVERIFY(alert);
        QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), 5000);
        QCOMPARE(alert->titleText(), QStringLiteral("Barcode Error"));
        QCOMPARE(alert->messageText(), message);
        QTest::mouseClick(alert->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!alert || !alert->isVisible(), 5000);

        // Only the alert closed; what was typed is still there, nothing was saved.
        QVERIFY(d->isVisible());
        QCOMPARE(d->nameField()->lineEdit()->text(), QStringLiteral("Other tea"));
        // Read by the shared barcode: a save that went through would have put "Other tea" in this
        // row.
        QCOMPARE(productRow(kTea)->value(QStringLiteral("name")).toString(), QStringLiteral("Tea"));
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'productAdd'"), {}).toInt(), 0);
        QVERIFY(m_reported.isEmpty());
        d->reject();
    }

    void validationShowsItsMessagesUnderTheFields() {
        signIn(QStringLiteral("hala"));
        // Only the all-categories word is passed, which leaves the box empty. That category error
        // also keeps the later presses in this case from storing anything.
        QPointer<EnhancedAddEditProductDialog> d = productDialog(std::nullopt, {ProductFilter::kAll});
        QVERIFY(d);
        // Nothing shows before the button is pressed.
        QVERIFY(!d->nameField()->errorText());
        QCOMPARE(d->categoryBox()->count(), 0);
        d->submit();
        const QString required = QStringLiteral("This field is required");
        for (ProductFormField* f :
             {d->nameField(), d->barcodeField(), d->priceField(), d->quantityField(), d->minQuantityField()})
            QCOMPARE(f->errorText(), std::optional<QString>(required));
        // No category stored: saving always stops here.
        QCOMPARE(d->categoryField()->errorText(),
                 std::optional<QString>(QStringLiteral("Valid category must be selected")));
        QVERIFY(d->isVisible());

        // Messages do not follow the typing; the next press decides.
        fill(d, QStringLiteral("Tea"), kTea, QStringLiteral("12,5"), QStringLiteral("2.5"), QStringLiteral("-1"));
        // The name has been typed by now, yet its old message stands until the next submit().
        QCOMPARE(d->nameField()->errorText(), std::optional<QString>(required));
        // Of the values typed, "12,5" fails because a comma is no decimal point and "2.5" because
        // a quantity is a whole number. "-1" is a valid whole number, so the minimum quantity
        // shows no error.
        d->submit();
        const QString number = QStringLiteral("Please enter a valid number");
        QVERIFY(!d->nameField()->errorText());
        QVERIFY(!d->barcodeField()->errorText());
        QCOMPARE(d->priceField()->errorText(), std::optional<QString>(number));
        QCOMPARE(d->quantityField()->errorText(), std::optional<QString>(number));
        QVERIFY(!d->minQuantityField()->errorText());
        QCOMPARE(productCount(), 0);
        QVERIFY(m_reported.isEmpty());
        d->reject();
    }

    void validationSpeaksArabic() {
        // Set before the dialog is created, so that it is built with Arabic texts and the
        // right-to-left layout.
        Localization::instance().setLanguageCode(QStringLiteral("ar"));
        signIn(QStringLiteral("hala"));
        QPointer<EnhancedAddEditProductDialog> d = productDialog(std::nullopt, {ProductFilter::kAll});
        QCOMPARE(d->titleText(), QStringLiteral("إضافة منتج جديد"));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // One field holds a bad number and the others stay empty, so the two kinds of message are
        // both seen in Arabic after a single press.
        type(d->priceField(), QStringLiteral("abc"));
        d->submit();
        QCOMPARE(d->nameField()->errorText(), std::optional<QString>(QStringLiteral("هذا الحقل مطلوب")));
        QCOMPARE(d->priceField()->errorText(), std::optional<QString>(QStringLiteral("يجب إدخال رقم صالح")));
        QCOMPARE(d->categoryField()->errorText(), std::optional<QString>(QStringLiteral("يجب اختيار فئة صالحة")));
        d->reject();
    }

    // The rows lie around the limit for a minimum of 5: 0 warns as out of stock, 5 warns because
    // reaching the minimum is enough, and 8 does not warn.
    void aProductSavedShortRaisesTheStockWarning_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("minQty");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("outOfStock");
        QTest::newRow("out of stock") << "0"
                                      << "5" << true << true;
        QTest::newRow("at the minimum") << "5"
                                        << "5" << true << false;
        QTest::newRow("above the minimum") << "8"
                                           << "5" << false << false;
    }
    void aProductSavedShortRaisesTheStockWarning() {
        QFETCH(QString, qty);
        QFETCH(QString, minQty);
        QFETCH(bool, warned);
        QFETCH(bool, outOfStock);
        signIn(QStringLiteral("hala"));
        QSignalSpy alerts(&StockAlertsHub::instance(), &StockAlertsHub::alertRaised);

        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        fill(d, QStringLiteral("Tea"), kTea, QStringLiteral("12"), qty, minQty);
        d->submit();
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 5000);

        // One report in every row, the well-stocked one included: the decision to warn is made
        // behind the reporter, not by the form.
        QCOMPARE(m_reported.size(), qsizetype(1));
        QCOMPARE(m_reported.first().quantity, qty.toInt());
        QCOMPARE(alerts.count(), warned ? 1 : 0);
        if (warned) {
            // The spy keeps one argument list for each emission, so this is the first argument of
            // the first alert. It is reached only when the count above has proved that there is
            // one.
            const auto alert = alerts.first().first().value<StockAlert>();
            QCOMPARE(alert.productName, QStringLiteral("Tea"));
            QCOMPARE(alert.quantity, qty.toInt());
            QCOMPARE(alert.outOfStock, outOfStock);
        }
    }

    // Both saves pass the form's own checks and are refused further on, one because of who is
    // signed in and the other because of the value.
    void aRefusedSaveTellsTheStockAlertsNothing_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("qty");
        // A cashier reaching the form: the state holder refuses the save.
        QTest::newRow("a cashier") << "sami"
                                   << "0";
        // Stock below zero: the store refuses it.
        QTest::newRow("stock below zero") << "hala"
                                          << "-2";
    }
    void aRefusedSaveTellsTheStockAlertsNothing() {
        QFETCH(QString, user);
        QFETCH(QString, qty);
        signIn(user);
        QSignalSpy alerts(&StockAlertsHub::instance(), &StockAlertsHub::alertRaised);
        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        fill(d, QStringLiteral("Tea"), kTea, QStringLiteral("12"), qty, QStringLiteral("5"));
        d->submit();
        // The form closes here even though the save was refused, unlike with a taken barcode,
        // where it stays open. The wait also makes sure the attempt is over before the store is
        // found empty.
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 5000);
        QCOMPARE(productCount(), 0);
        QVERIFY(m_reported.isEmpty());
        QCOMPARE(alerts.count(), 0);
    }

    void aFailingFileDialogIsOnlyLogged() {
        signIn(QStringLiteral("hala"));
        const QString photo = picture(QStringLiteral("cake.png"));
        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        // A picture is set first, so that a failure which cleared the path could be told from one
        // that left it alone.
        d->setImagePath(photo);
        // The exception has to be caught inside pickImage(); if it got out, it would end this case
        // at the call below.
        answerOpenDialogs([]() -> std::optional<QString> { throw std::runtime_error("no portal"); });
        d->pickImage();
        QCOMPARE(d->imagePath(), std::optional<QString>(photo));
        QVERIFY(d->isVisible());
        // The small red button clears the picture.
        QVERIFY(d->imageTile()->removeButton()->isVisible());
        QTest::mouseClick(d->imageTile()->removeButton(), Qt::LeftButton);
        QVERIFY(!d->imagePath());
        QVERIFY(!d->imageTile()->showsPicture());
        d->reject();
    }

    // Nobody signs in, as nothing is saved. Wide forms put name and barcode side by side, which
    // shows as equal tops; in narrow ones the barcode starts below the bottom edge of the name.
    void narrowFormsStackTheirFields() {
        QPointer<EnhancedAddEditProductDialog> d = productDialog();
        QVERIFY(d->isWideLayout());
        QCOMPARE(d->nameField()->geometry().top(), d->barcodeField()->geometry().top());
        // The maximum is lowered along with the size, so the form cannot grow back over the width
        // at which it stacks.
        d->setMaximumWidth(440);
        d->resize(440, d->height());
        QTRY_VERIFY_WITH_TIMEOUT(!d->isWideLayout(), 5000);
        // A second wait, because the fields may get their new places only in a layout pass after
        // the switch has been noted.
        QTRY_VERIFY_WITH_TIMEOUT(d->barcodeField()->geometry().top() > d->nameField()->geometry().bottom(), 5000);
        d->reject();
    }

    void theModalCallReturnsOnceClosedAndCancelStoresNothing() {
        signIn(QStringLiteral("hala"));
        bool seen = false;
        // Has to be set up before the dialog is shown: the call below returns only once the dialog
        // is closed, so nothing after it could press the button. A QVERIFY that fails in here
        // leaves just the lambda, which is why "seen" is checked outside.
        whenModalOpens([&](QWidget* modal) {
            auto* d = qobject_cast<EnhancedAddEditProductDialog*>(modal);
            QVERIFY(d);
            seen = true;
            fill(d, QStringLiteral("Tea"), kTea, QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("1"));
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        showAddEditProductDialog(m_window.get(), cubit(), screenCategories());
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(productCount(), 0);

        seen = false;
        whenModalOpens([&](QWidget* modal) {
            auto* d = qobject_cast<AddCategories*>(modal);
            QVERIFY(d);
            seen = true;
            type(d->nameField(), QStringLiteral("Juices"));
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        showAddCategoryDialog(m_window.get(), cubit());
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The two categories from init() are still the only ones; the typed "Juices" was dropped
        // on closing.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM categories"), {}).toInt(), 2);
    }

    void aCategoryIsAddedWithOrWithoutAPicture() {
        signIn(QStringLiteral("hala"));
        const QString photo = picture(QStringLiteral("juice.png"));

        QPointer<AddCategories> d = shown(new AddCategories(cubit(), m_window.get()));
        QCOMPARE(d->titleText(), QStringLiteral("Add New Category"));
        QCOMPARE(d->submitButton()->label(), QStringLiteral("ADD CATEGORY"));
        // Blanks only is no name.
        type(d->nameField(), QStringLiteral("   "));
        // The form stays open after this refusal, and the same dialog is used again below for a
        // save that succeeds.
        d->submit();
        QCOMPARE(d->nameField()->errorText(), std::optional<QString>(QStringLiteral("This field is required")));
        QVERIFY(d->isVisible());

        answerOpenDialogs([photo] { return std::optional<QString>(photo); });
        QTest::mouseClick(d->imageTile(), Qt::LeftButton);
        QVERIFY(d->imageTile()->showsPicture());
        type(d->nameField(), QStringLiteral("Juices"));
        d->submit();
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 5000);

        QPointer<AddCategories> plain = shown(new AddCategories(cubit(), m_window.get()));
        type(plain->nameField(), QStringLiteral(" Sweets "));
        plain->submit();
        QTRY_VERIFY_WITH_TIMEOUT(!plain || !plain->isVisible(), 5000);

        // The typed name is the id as well, blanks included, hence ' Sweets ' in the query. A
        // blank sorts before "J", so that category is row 0 and "Juices" is row 1.
        const SqlRows rows = db().select(
            QStringLiteral(
                "SELECT id, name, image_path FROM categories WHERE id IN ('Juices', ' Sweets ') ORDER BY id"),
            {});
        QCOMPARE(rows.size(), qsizetype(2));
        // The name is stored exactly as typed; the picture by its full path.
        QCOMPARE(rows.at(0).value(QStringLiteral("name")).toString(), QStringLiteral(" Sweets "));
        QVERIFY(rows.at(0).value(QStringLiteral("image_path")).isNull());
        QCOMPARE(rows.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("Juices"));
        QCOMPARE(rows.at(1).value(QStringLiteral("image_path")).toString(), photo);
        // The row points at the chosen file itself, so saving must leave that file where it was.
        QVERIFY(QFile::exists(photo));
    }

    // Pictures of the forms for a look by eye; only when a folder is given.
    void screenshots() {
        const QString dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
        QDir().mkpath(dir);
        // Draws the widget onto a grey page with a margin of 24 pixels on each side: a form of 500
        // by 600 gives a picture of 548 by 648. The short wait lets the form finish its layout and
        // painting first.
        const auto save = [&](QWidget* w, const QString& name) {
            QTest::qWait(400);
            QPixmap page(w->size() + QSize(48, 48));
            page.fill(QColor(0xE5, 0xE7, 0xEB));
            w->render(&page, QPoint(24, 24), QRegion(), QWidget::DrawChildren);
            QVERIFY(page.save(QDir(dir).filePath(name)));
        };
        signIn(QStringLiteral("hala"));
        const QString photo = picture(QStringLiteral("shot.png"));
        // Owns the barcode that is typed into the add form below, which brings up the barcode
        // alert, and is also the product shown in the edit form.
        addProduct(kTea, QStringLiteral("Mint Tea"), QString(), 12, 9, 6, 3, 5, QStringLiteral("Drinks"), photo);
        const Product tea = Product::fromRow(*productRow(kTea));
        for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
            Localization::instance().setLanguageCode(lang);
            // Applied after the language is set and before any dialog is made, so that the forms
            // of each round appear in that round's style.
            ThemeApplier::applyCurrentLanguage();
            QPointer<EnhancedAddEditProductDialog> add = productDialog();
            save(add, QStringLiteral("product_add_") + lang + QStringLiteral(".png"));
            type(add->priceField(), QStringLiteral("abc"));
            add->submit();
            save(add, QStringLiteral("product_add_errors_") + lang + QStringLiteral(".png"));
            // The form is now valid except that the barcode is taken. With any field still in
            // error, submit() would stop at the messages and the alert would not appear.
            type(add->barcodeField(), kTea);
            type(add->nameField(), QStringLiteral("Tea"));
            type(add->priceField(), QStringLiteral("5"));
            type(add->quantityField(), QStringLiteral("5"));
            type(add->minQuantityField(), QStringLiteral("5"));
            add->submit();
            QTRY_VERIFY(add->barcodeAlert() && add->barcodeAlert()->isVisible());
            save(add->barcodeAlert(), QStringLiteral("barcode_alert_") + lang + QStringLiteral(".png"));
            // The alert lies on top of the form, so it is closed first and the form after it.
            add->barcodeAlert()->accept();
            add->reject();
            QPointer<EnhancedAddEditProductDialog> edit = productDialog(tea);
            save(edit, QStringLiteral("product_edit_") + lang + QStringLiteral(".png"));
            edit->setMaximumWidth(460);
            edit->resize(460, edit->height());
            QTRY_VERIFY(!edit->isWideLayout());
            save(edit, QStringLiteral("product_edit_narrow_") + lang + QStringLiteral(".png"));
            edit->reject();
            QPointer<AddCategories> cat = shown(new AddCategories(cubit(), m_window.get()));
            save(cat, QStringLiteral("category_add_") + lang + QStringLiteral(".png"));
            cat->setImagePath(photo);
            // A blank name brings up the error message while the picture is already set, so the
            // two appear in one image.
            type(cat->nameField(), QStringLiteral(" "));
            cat->submit();
            save(cat, QStringLiteral("category_add_errors_") + lang + QStringLiteral(".png"));
            cat->reject();
        }
    }
};

QTEST_MAIN(ProductDialogsTest)
#include "product_dialogs_test.moc"
