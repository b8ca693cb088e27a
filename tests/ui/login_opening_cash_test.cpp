/*
 * Checks the dialog that asks for the opening cash: what the amount field lets in, which amounts
 * switch the confirm button on, and which ways of leaving count as an answer. The tests open a
 * dialog over a plain window through open(), drive it with simulated keys and clicks, and read the
 * outcome from m_answers, which the dialog's callback fills. init() sets English and empties that
 * list before every test or data row, so a test can compare the whole list.
 */
#include "core/locale/localization.h"
#include "core/theme/font_loader.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/money.h"
#include "features/auth/ui/opening_cash_dialog.h"
#include "support/login_test_access.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest>

class OpeningCashTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FontLoader::ensureLoaded(); }
    void init();
    void cleanup();
    void amountsAndTheConfirmButton_data();
    void amountsAndTheConfirmButton();
    void skipAnswersZero();
    void onlyDigitsAndPointsGetIn();
    void onlyTheButtonsClose();
    void textsFollowTheLanguage();

private:
    OpeningCashDialog* open();
    void click(GradientIconButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    std::unique_ptr<QWidget> m_window;
    QList<double> m_answers;
};

void OpeningCashTest::init() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_answers.clear();
}

void OpeningCashTest::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) delete w;
    m_window.reset();
}

// Returns null when the dialog does not get visible and focused in time, or when its field is not
// empty, so callers check the pointer before using it.
OpeningCashDialog* OpeningCashTest::open() {
    OpeningCashDialog* dialog = OpeningCashDialog::show(m_window.get(), [this](double a) { m_answers << a; });
    bool ready = false;
    // QTRY_VERIFY leaves its function with a bare return on failure, which a function returning a
    // pointer cannot contain. The void lambda takes that return, and ready then stays false.
    [&] {
        QTRY_VERIFY(dialog->isVisible() && dialog->amountInput()->hasFocus());
        ready = dialog->amountInput()->text().isEmpty();
    }();
    return ready ? dialog : nullptr;
}

void OpeningCashTest::amountsAndTheConfirmButton_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("amount");
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("zero") << "0" << 0.0;
    QTest::addRow("zero with decimals") << "0.00" << 0.0;
    QTest::addRow("lone point") << "." << 0.0;
    // Text that is no number counts as 0, so this row behaves like an empty field, while "12." and
    // ".5" still read as 12 and 0.5.
    QTest::addRow("two points") << "1.2.3" << 0.0;
    QTest::addRow("whole") << "150" << 150.0;
    QTest::addRow("trailing point") << "12." << 12.0;
    QTest::addRow("leading point") << ".5" << 0.5;
    QTest::addRow("leading zeros") << "007.50" << 7.5;
}

void OpeningCashTest::amountsAndTheConfirmButton() {
    QFETCH(QString, typed);
    QFETCH(double, amount);
    OpeningCashDialog* dialog = open();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->amountInput(), typed);
    QCOMPARE(OpeningCashDialogTestAccess::amount(*dialog), amount);
    GradientIconButton* confirm = dialog->confirmButton();
    if (amount > 0) {
        QCOMPARE(confirm->label(), Money::format(amount));
        QVERIFY(confirm->isActionEnabled());
        click(confirm);
        QTRY_COMPARE(m_answers, QList<double>{amount});
        QTRY_VERIFY(!QApplication::activeModalWidget());
    } else {
        QCOMPARE(confirm->label(), QStringLiteral("Confirm"));
        QVERIFY(!confirm->isActionEnabled());
        click(confirm);
        // An answer sent late needs a moment to arrive before its absence means anything.
        QTest::qWait(20);
        QVERIFY(m_answers.isEmpty());
        QVERIFY(dialog->isVisible());
    }
}

void OpeningCashTest::skipAnswersZero() {
    OpeningCashDialog* dialog = open();
    QVERIFY(dialog);
    // With 80 in the field, an answer of 0 shows that skipping ignores what was typed.
    QTest::keyClicks(dialog->amountInput(), QStringLiteral("80"));
    click(dialog->skipButton());
    QTRY_COMPARE(m_answers, QList<double>{0.0});
}

void OpeningCashTest::onlyDigitsAndPointsGetIn() {
    OpeningCashDialog* dialog = open();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->amountInput(), QStringLiteral("1a2 -,3"));
    QCOMPARE(dialog->amountInput()->text(), QStringLiteral("123"));
    // Pasted text loses what does not belong, and the cursor stays after the insertion.
    QGuiApplication::clipboard()->setText(QStringLiteral("4x.5 SAR"));
    // From position 1 in "123" the paste keeps "4.5" of its text, giving "1" + "4.5" + "23" =
    // "14.523". The cursor moves on by those three characters, from 1 to 4.
    dialog->amountInput()->setCursorPosition(1);
    QTest::keyClick(dialog->amountInput(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog->amountInput()->text(), QStringLiteral("14.523"));
    QCOMPARE(dialog->amountInput()->cursorPosition(), 4);
    QCOMPARE(dialog->confirmButton()->label(), Money::format(14.523));
}

void OpeningCashTest::onlyTheButtonsClose() {
    OpeningCashDialog* dialog = open();
    QVERIFY(dialog);
    // 20 is an amount the confirm button accepts, so a Return or Enter that confirmed would show
    // up in m_answers.
    QTest::keyClicks(dialog->amountInput(), QStringLiteral("20"));
    QTest::keyClick(dialog->amountInput(), Qt::Key_Return);
    QTest::keyClick(dialog->amountInput(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog->veil(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(30);
    QVERIFY(dialog->isVisible());
    QVERIFY(m_answers.isEmpty());
    click(dialog->confirmButton());
    QTRY_COMPARE(m_answers, QList<double>{20.0});
}

void OpeningCashTest::textsFollowTheLanguage() {
    // Set before open(), so the dialog is built in Arabic; init() returns to English for the next
    // test.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    OpeningCashDialog* dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleText(), QStringLiteral("النقد الافتتاحي"));
    QCOMPARE(dialog->hintText(), QStringLiteral("أدخل مبلغ النقد المتوفر في الدرج عند بداية المناوبة"));
    QCOMPARE(dialog->confirmButton()->label(), QStringLiteral("تأكيد"));
    QCOMPARE(dialog->skipButton()->label(), QStringLiteral("تخطي"));
    QCOMPARE(dialog->amountInput()->placeholderText(), QStringLiteral("0.00"));
}

QTEST_MAIN(OpeningCashTest)
#include "login_opening_cash_test.moc"
