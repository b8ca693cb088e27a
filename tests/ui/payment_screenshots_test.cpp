// Pictures of what shows a payment method: the payment dialog with each
// method chosen and a day's financial breakdown, in Arabic and English, for
// a person to look at. Runs only when TALLORA_SCREENSHOT_DIR names a folder.
#include "core/locale/localization.h"
#include "core/theme/ui/theme_applier.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sessions/ui/shift_financial_card.h"

#include <QDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Maps each method's name to its total, count and discounts. Cash has 150 over 5 payments with 10
// in discounts, mada has 80 over 2 with none.
PaymentBreakdown breakdown() {
    PaymentBreakdown map;
    const auto row = [&map](const char* method, double total, int count, double discounts) {
        map.insert(QString::fromLatin1(method), QVariantMap{{QStringLiteral("total"), total},
                                                            {QStringLiteral("count"), count},
                                                            {QStringLiteral("discounts"), discounts}});
    };
    row("cash", 150, 5, 10);
    row("mada", 80, 2, 0);
    return map;
}
}  // namespace

class PaymentScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    // Skipping here skips the row about to run, so without the variable no window opens and no
    // file is written. mkpath also creates missing parent folders and accepts one that exists.
    void init() {
        m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
        if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
        QDir().mkpath(m_dir);
    }
    // Lets work still in the global pool finish before the next row switches the language or the
    // program ends.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void pictures() {
        QFETCH(QString, language);
        Localization::instance().setLanguageCode(language);
        ThemeApplier::applyCurrentLanguage();
        for (const QString& method : {PaymentMethod::cash, PaymentMethod::mada, PaymentMethod::card}) {
            // A fresh dialog per method, so no earlier choice or running animation gets into the
            // picture.
            PaymentDialog dialog(60, 0, 0.15);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.chooseMethod(method);
            QTRY_VERIFY(!dialog.cashBlock()->graphicsEffect());  // the cash block's fade is over
            QVERIFY(
                dialog.grab().save(QDir(m_dir).filePath(QStringLiteral("payment_%1_%2.png").arg(method, language))));
        }
        ShiftFinancialCard::Dependencies d;
        d.paymentBreakdown = [](const QString&) { return breakdown(); };
        QWidget host;
        host.resize(1000, 420);
        auto* layout = new QVBoxLayout(&host);
        // The host owns the card and the layout and lives on the stack, so all of them go at the
        // end of the row.
        auto* card = new ShiftFinancialCard(QStringLiteral("day1"), d, &host);
        layout->addWidget(card);
        layout->addStretch(1);
        host.show();
        QTRY_VERIFY(!card->isLoading());
        // Loading, showing the tiles and giving them their height are waited for in turn. A
        // picture taken sooner could catch tiles that are missing or not yet laid out.
        QTRY_VERIFY(card->tileWidgets().size() == 4 && card->tileWidgets().last()->isVisible());
        QTRY_VERIFY(card->tileWidgets().last()->height() > 40);
        QVERIFY(host.grab().save(QDir(m_dir).filePath(QStringLiteral("shift_card_%1.png").arg(language))));
    }

private:
    QString m_dir;
};

QTEST_MAIN(PaymentScreenshotsTest)
#include "payment_screenshots_test.moc"
