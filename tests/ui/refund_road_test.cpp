// A refund over the application's own registry and store: a cashier sells,
// opens the refund dialog for the sale, chooses units and the registered
// invoice list stores the refund as that cashier. With
// TALLORA_SCREENSHOT_DIR set it also leaves pictures of the dialog and the
// refund's receipt and A4 page (PDF) there, in Arabic and English.

#include "core/theme/ui/theme_applier.h"
#include "shared/documents/invoice_data.h"
#include "shared/documents/invoice_pdf_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/partial_refund_dialog.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "app/checkout_wiring.h"
#include "features/sales/domain/checkout_service.h"
#include "core/ui/components/gradient_icon_button.h"
#include "road_checkout.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// Reads the row straight from the database, so the stock checks see what the checkout and the
// refund stored, not a cached product.
int stockOf(const QString& id) {
    return globalSqliteManager()
        .database()
        .scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {id})
        .toInt();
}

}  // namespace

class RefundRoadTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first language row. Test mode points the standard paths
    // at separate locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aCashierRefundsPartOfASaleThroughTheDialog_data();
    void aCashierRefundsPartOfASaleThroughTheDialog();
};

// Qt Test pairs this with the test by its `_data` suffix, and the column name must match the
// QFETCH variable. The code also ends up in the picture names, so one language does not overwrite
// the other.
void RefundRoadTest::aCashierRefundsPartOfASaleThroughTheDialog_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
}

void RefundRoadTest::aCashierRefundsPartOfASaleThroughTheDialog() {
    QFETCH(QString, language);
    // Declared first so that it is destroyed last, after the dialog and the other locals.
    ShellEnvironment env;
    ShellEnvironment::setLanguage(language);
    // Must come before the checkout, which dereferences the signed-in user, and the refund is
    // expected to carry this name too.
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier, QStringLiteral("Sara Ali"));
    // The id equals the barcode, because the cart lines and stockOf() find a product by id.
    globalSqliteManager().transaction([](SqlOperations& tx) {
        const QString now = isoTimestamp(Clock::now());
        for (const auto& [id, name, price] :
             {std::tuple{"6281000000011", "Cappuccino", 11.5}, std::tuple{"6281000000028", "Chocolate Cake", 20.0}})
            tx.insert(QStringLiteral("products"), {{QStringLiteral("id"), QString::fromLatin1(id)},
                                                   {QStringLiteral("barcode"), QString::fromLatin1(id)},
                                                   {QStringLiteral("name"), QString::fromLatin1(name)},
                                                   {QStringLiteral("price"), price},
                                                   {QStringLiteral("stock"), 20},
                                                   {QStringLiteral("created_at"), now}});
    });

    CheckoutRequest request;
    request.lines = {roadCartLine(QStringLiteral("6281000000011"), QStringLiteral("Cappuccino"), 11.5, 3),
                     roadCartLine(QStringLiteral("6281000000028"), QStringLiteral("Chocolate Cake"), 20.0, 1)};
    request.paymentMethod = QStringLiteral("card");
    // Written out by hand to match the lines: 3 × 11.5 + 1 × 20 = 54.5.
    request.total = 54.5;
    request.cashier = *appServices().users->signedInUser();
    const CheckoutOutcome sold = CheckoutService(checkoutEnvironment(appServices())).checkout(request);
    QVERIFY(sold.completed());
    // 20 in the store less the 3 sold; the 50 that roadCartLine() puts on the line plays no part.
    QCOMPARE(stockOf(QStringLiteral("6281000000011")), 17);

    auto sales = appServices().sales;
    PartialRefundDialog dialog(
        *sold.sale, PartialRefundDialog::Dependencies::over(std::make_shared<RefundCalculationService>(sales)));
    dialog.show();
    // Without an active window, focusWidget() below would give null.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Waiting runs the event loop until the sale's lines are loaded; only then are the rows
    // counted.
    QTRY_VERIFY(!dialog.isLoading());
    QCOMPARE(dialog.rowCount(), 2);
    // Typed into whatever the dialog focused by itself, which must be the first line's quantity: 2
    // × 11.5 = 23.00, while the same key on the cake would give 40.00.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QCOMPARE(dialog.totalLabel()->text(), QStringLiteral("⃁ 23.00"));

    // Unset and empty both read as empty and skip the pictures.
    const QString shots = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        ThemeApplier::applyCurrentLanguage();
        // Lets pending layout and paint events run before the grab.
        QTest::qWait(400);
        QVERIFY(dialog.grab().save(QDir(shots).filePath(QStringLiteral("refund_dialog_%1.png").arg(language))));
    }

    auto* confirm = dialog.confirmButton();
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    // Confirming only records the choice; nothing is refunded until createPartialRefund() below.
    QVERIFY(dialog.chosenItems());

    InvoiceCubit& invoices = *appServices().invoices;
    const Result<Sale> refund = invoices.createPartialRefund(*dialog.chosenItems(), *sold.sale);
    // The conditional keeps error() from being read on a refund that succeeded.
    QVERIFY2(refund.has_value(), qPrintable(refund ? QString() : refund.error().message));
    // No cashier is passed to createPartialRefund(), so the name comes from the sign-in.
    QCOMPARE(refund->cashierName, QStringLiteral("Sara Ali"));
    QCOMPARE(refund->cashierUsername, QStringLiteral("sara"));
    QCOMPARE(refund->total, 23.0);
    // The sale was paid by card: so is the refund, as stored.
    QCOMPARE((*sales->getSaleById(refund->id))->paymentMethod, QStringLiteral("card"));
    // The two refunded units return to stock: 17 + 2 = 19.
    QCOMPARE(stockOf(QStringLiteral("6281000000011")), 19);
    // The list shows the refund once it has read the store again.
    QTRY_VERIFY_WITH_TIMEOUT(!invoices.state().loading && !invoices.state().sales.isEmpty() &&
                                 invoices.state().sales.first().id == refund->id,
                             10000);

    if (!shots.isEmpty()) {
        // Built from the refund as read back from the store, together with the original sale.
        const InvoiceData data =
            InvoiceData::fromStoredSale(**sales->getSaleById(refund->id), language == QStringLiteral("ar"), *sold.sale);
        for (const auto& [name, pdf] :
             {std::pair{QStringLiteral("refund_receipt_%1.pdf"), InvoicePdfService::buildReceipt(data, 80)},
              std::pair{QStringLiteral("refund_a4_%1.pdf"), InvoicePdfService::buildA4(data)}}) {
            QFile file(QDir(shots).filePath(name.arg(language)));
            // WriteOnly truncates, so a repeated run replaces its earlier files.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
        }
    }
}

QTEST_MAIN(RefundRoadTest)
#include "refund_road_test.moc"
