// The kit's one clickable and its one way of asking the user.
#include "core/ui/components/pressable.h"
#include "core/ui/components/prompt.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

// The smallest pressable: counts its clicks, and its action can be switched off.
class Probe final : public Pressable {
public:
    // The two scales are the hovered and the pressed one, told apart from the resting 1.0 by the
    // tests. The size keeps the points used below where they belong: (5, 5) and the centre inside,
    // 30 beyond the corner outside.
    explicit Probe(QWidget* parent = nullptr) : Pressable(parent) {
        resize(120, 40);
        setActionFocus(Qt::StrongFocus);
        // Shown while the action is off. It differs from the pointing hand so that a test can tell
        // the two states by the cursor.
        setIdleCursor(Qt::ForbiddenCursor);
        setPressScales(1.02, 0.98);
        connect(this, &QAbstractButton::clicked, this, [this] { ++clicks; });
    }
    // The base class learns the state through this override. Member initialisers run before the
    // constructor's body, so the calls made there already find actionOn true.
    bool isActionEnabled() const override { return actionOn; }
    // Changing the flag alone tells the base nothing; the refresh is what brings the focus policy,
    // the cursor and a held press in line with it.
    void setActionOn(bool on) {
        actionOn = on;
        refreshActionState();
    }

    int clicks = 0;
    bool actionOn = true;

protected:
    // QAbstractButton leaves painting to its subclasses, and no test here looks at pixels.
    void paintEvent(QPaintEvent*) override {}
};

// Sends the event by hand, so hovering does not depend on where the real pointer is.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends one key press and says whether the widget took it.
bool pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event is delivered before sendEvent returns, so its accepted flag can be read at once. A
    // key the widget ignores climbs to its parents, so false means that they left it too. No
    // release follows.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// The smallest input form: an amount and a Save button.
class AmountForm final : public QDialog {
public:
    // Save accepts the dialog, while Escape and closing the window reject it as with any QDialog.
    // The form has no cancel button of its own.
    explicit AmountForm(QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("Apply Discount"));
        auto* column = new QVBoxLayout(this);
        field = new QLineEdit(this);
        save = new QPushButton(QStringLiteral("Save"), this);
        // Buttons in a QDialog are auto-default unless told otherwise, and Return in the field
        // would then press Save.
        save->setAutoDefault(false);
        column->addWidget(field);
        column->addWidget(save);
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
    }
    // An empty field or one that holds no number gives 0, not a missing value; only cancelling
    // yields none.
    double amount() const { return field->text().toDouble(); }

    QLineEdit* field;
    QPushButton* save;
};

// Asks for an amount the way the till's forms do; the form it opened.
QPointer<AmountForm> askAmount(QWidget* parent, std::function<void(std::optional<double>)> done) {
    auto* form = new AmountForm(parent);
    // Taken before the form is handed over, because under a script it is already destroyed when
    // Prompt::input returns. The pointer then reads null instead of dangling.
    QPointer<AmountForm> opened(form);
    Prompt::input<double>(
        form, [form] { return form->amount(); }, std::move(done));
    return opened;
}

}  // namespace

// The first five tests drive a Probe with mouse and key events. The others go through Prompt:
// while a PromptScript is in scope the answers come at once and no dialog appears, without one a
// real dialog waits for the user.
class PressablePromptTest : public QObject {
    Q_OBJECT
private slots:
    void aPressCountsOnlyWhenReleasedOnTheControl();
    void pressLooksAndScaleFollowThePointer();
    void enterKeysPressAsTheControlAllows_data();
    void enterKeysPressAsTheControlAllows();
    void spaceShowsThePressUntilReleased();
    void withoutItsActionTheControlIgnoresEverything();
    void aScriptAnswersQuestionsInOrderAndRecordsNotices();
    void withoutAScriptTheDialogAsksTheUser_data();
    void withoutAScriptTheDialogAsksTheUser();
    void aScriptAnswersInputFormsWithValuesOrCancels();
    void withoutAScriptAnInputFormTakesTheUsersValue_data();
    void withoutAScriptAnInputFormTakesTheUsersValue();
};

void PressablePromptTest::aPressCountsOnlyWhenReleasedOnTheControl() {
    Probe probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QTest::mouseClick(&probe, Qt::LeftButton, {}, probe.rect().center());
    QCOMPARE(probe.clicks, 1);
    // Let go outside: nothing.
    QTest::mousePress(&probe, Qt::LeftButton, {}, probe.rect().center());
    // The release is sent to the probe although its point lies outside, as happens when a held
    // pointer is dragged off.
    QTest::mouseRelease(&probe, Qt::LeftButton, {}, probe.rect().bottomRight() + QPoint(30, 30));
    QCOMPARE(probe.clicks, 1);
    QVERIFY(!probe.isPressedDown());
    // The pointer left while held: coming back and letting go is no press.
    QTest::mousePress(&probe, Qt::LeftButton, {}, probe.rect().center());
    // Leaving drops the press for good. Entering again does not bring it back, so the release that
    // follows has nothing to complete.
    leave(&probe);
    QVERIFY(!probe.isPressedDown());
    enter(&probe);
    QTest::mouseRelease(&probe, Qt::LeftButton, {}, probe.rect().center());
    QCOMPARE(probe.clicks, 1);
    // The right button presses nothing.
    QTest::mouseClick(&probe, Qt::RightButton, {}, probe.rect().center());
    QCOMPARE(probe.clicks, 1);
}

void PressablePromptTest::pressLooksAndScaleFollowThePointer() {
    Probe probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    leave(&probe);  // the pointer may rest where the window opened
    QCOMPARE(probe.targetScale(), 1.0);
    enter(&probe);
    QVERIFY(probe.isHovered());
    // The scale aimed for is compared, so there is no animation to wait for.
    QCOMPARE(probe.targetScale(), 1.02);
    QTest::mousePress(&probe, Qt::LeftButton, {}, probe.rect().center());
    QVERIFY(probe.isPressedDown());
    // Pressed takes precedence over hovered. On release the pointer is still on the control, so
    // the scale goes back to 1.02 and not to 1.0.
    QCOMPARE(probe.targetScale(), 0.98);
    QTest::mouseRelease(&probe, Qt::LeftButton, {}, probe.rect().center());
    QCOMPARE(probe.targetScale(), 1.02);
    leave(&probe);
    QVERIFY(!probe.isHovered());
    QCOMPARE(probe.targetScale(), 1.0);
    // Focus arriving by Tab is keyboard focus, the case in which the ring is expected.
    probe.setFocus(Qt::TabFocusReason);
    QVERIFY(probe.hasFocusRing());
}

// The last column is the running total after both keys, not the keypad's own count. With "both",
// Return makes 1 and keypad Enter 2; with "main only" the total stays at 1.
void PressablePromptTest::enterKeysPressAsTheControlAllows_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("afterReturn");
    QTest::addColumn<int>("afterKeypadEnter");
    QTest::addRow("both") << int(Pressable::EnterKeys::both) << 1 << 2;
    QTest::addRow("main only") << int(Pressable::EnterKeys::mainOnly) << 1 << 1;
    QTest::addRow("none") << int(Pressable::EnterKeys::none) << 0 << 0;
}

void PressablePromptTest::enterKeysPressAsTheControlAllows() {
    QFETCH(int, keys);
    QFETCH(int, afterReturn);
    QFETCH(int, afterKeypadEnter);
    QWidget window;
    // The probe sits in a plain window, so a key it ignores has a page to climb to, and that page
    // takes none of the keys sent here.
    auto* probe = new Probe(&window);
    probe->setEnterKeys(Pressable::EnterKeys(keys));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe->setFocus(Qt::TabFocusReason);
    // Focus arrives only once the window system has made the window active, hence the retry.
    QTRY_VERIFY(probe->hasFocus());

    QCOMPARE(pressKey(QApplication::focusWidget(), Qt::Key_Return), afterReturn > 0);
    QCOMPARE(probe->clicks, afterReturn);
    // A keypad key that the control leaves is left to the page.
    QCOMPARE(pressKey(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier), afterKeypadEnter > afterReturn);
    QCOMPARE(probe->clicks, afterKeypadEnter);
    // Letters and arrows were never the control's.
    QVERIFY(!pressKey(QApplication::focusWidget(), Qt::Key_A));
    QVERIFY(!pressKey(QApplication::focusWidget(), Qt::Key_Right));
    // A plain QAbstractButton may use an arrow key to move the focus; here it has to stay.
    QVERIFY(probe->hasFocus());
}

void PressablePromptTest::spaceShowsThePressUntilReleased() {
    Probe probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    probe.setFocus(Qt::TabFocusReason);
    QTest::keyPress(&probe, Qt::Key_Space);
    QVERIFY(probe.isPressedDown());
    // Space clicks on release, unlike Return above, where the press alone is enough.
    QCOMPARE(probe.clicks, 0);
    QTest::keyRelease(&probe, Qt::Key_Space);
    QVERIFY(!probe.isPressedDown());
    QCOMPARE(probe.clicks, 1);
}

void PressablePromptTest::withoutItsActionTheControlIgnoresEverything() {
    QWidget window;
    auto* probe = new Probe(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe->setFocus(Qt::TabFocusReason);
    // Held down without a release, so that the action is switched off in the middle of a press.
    QTest::mousePress(probe, Qt::LeftButton, {}, probe->rect().center());
    QVERIFY(probe->isPressedDown());

    // Switched off mid-press: the press is dropped with the focus.
    probe->setActionOn(false);
    QVERIFY(!probe->isPressedDown());
    QVERIFY(!probe->hasFocus());
    QCOMPARE(probe->focusPolicy(), Qt::NoFocus);
    QCOMPARE(probe->cursor().shape(), Qt::ForbiddenCursor);
    // First the release that belongs to the dropped press, then a full click and both keys, sent
    // straight to the probe since it no longer has the focus. None of them may count.
    QTest::mouseRelease(probe, Qt::LeftButton, {}, probe->rect().center());
    QTest::mouseClick(probe, Qt::LeftButton, {}, probe->rect().center());
    QTest::keyClick(probe, Qt::Key_Space);
    QTest::keyClick(probe, Qt::Key_Return);
    leave(probe);
    enter(probe);
    QCOMPARE(probe->clicks, 0);
    QVERIFY(!probe->isHovered());
    QCOMPARE(probe->targetScale(), 1.0);

    probe->setActionOn(true);
    QCOMPARE(probe->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(probe->cursor().shape(), Qt::PointingHandCursor);
    // The total becomes exactly 1, so nothing attempted while the action was off was kept for
    // later.
    QTest::mouseClick(probe, Qt::LeftButton, {}, probe->rect().center());
    QCOMPARE(probe->clicks, 1);
}

void PressablePromptTest::aScriptAnswersQuestionsInOrderAndRecordsNotices() {
    QWidget page;
    QList<bool> answers;
    int noticesClosed = 0;
    // Asks a question under the given title and adds the reply to answers, whose order then shows
    // which question got which answer.
    const auto ask = [&](const QString& title) {
        ConfirmDialog::Options options;
        options.title = title;
        options.message = title + QStringLiteral("?");
        Prompt::question(&page, options, [&](bool yes) { answers << yes; });
    };
    {
        // The script is in force as long as this object lives; the check after the closing brace
        // shows that none is current once it is gone.
        PromptScript script;
        script.answerNext(true);
        script.answerNext(false);
        ask(QStringLiteral("First"));
        // A notice takes no answer from the script.
        Prompt::error(&page, {.title = QStringLiteral("Failed"), .message = QStringLiteral("Disk full")},
                      [&] { ++noticesClosed; });
        ask(QStringLiteral("Second"));
        ask(QStringLiteral("Third"));  // none left: no, as Escape would answer
        // First takes true, the error notice takes nothing, Second takes false and Third finds the
        // queue empty. The replies are already there with no event loop run, so a scripted answer
        // arrives before the call returns.
        QCOMPARE(answers, (QList<bool>{true, false, false}));
        QCOMPARE(noticesClosed, 1);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Not even a hidden dialog was left among the top-level windows.
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return qobject_cast<ConfirmDialog*>(w) != nullptr; }));
        // Notices are recorded along with questions, in the order they came: First, Failed,
        // Second, Third.
        QCOMPARE(script.asked().size(), 4);
        QCOMPARE(script.asked().at(1).kind, Prompt::Kind::error);
        QCOMPARE(script.asked().at(1).message, QStringLiteral("Disk full"));
        QCOMPARE(script.asked().at(3).title, QStringLiteral("Third"));
        QCOMPARE(script.asked().at(3).kind, Prompt::Kind::question);
    }
    QCOMPARE(PromptScript::current(), nullptr);
}

void PressablePromptTest::withoutAScriptTheDialogAsksTheUser_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::addRow("confirm") << "confirm" << true;
    QTest::addRow("cancel") << "cancel" << false;
    QTest::addRow("escape") << "escape" << false;
}

void PressablePromptTest::withoutAScriptTheDialogAsksTheUser() {
    QFETCH(QString, how);
    QFETCH(bool, expected);
    QWidget page;
    page.resize(500, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // An empty optional means not answered yet, which a plain bool could not tell from a no.
    std::optional<bool> answer;
    Prompt::question(&page, {.title = QStringLiteral("Delete Backup"), .message = QStringLiteral("Sure?")},
                     [&](bool yes) { answer = yes; });
    // The question waits for the user without holding up the caller.
    QVERIFY(!answer);
    ConfirmDialog* dialog = nullptr;
    // The dialog may come up only after events have run, so the lookup is repeated until a
    // ConfirmDialog is the active modal window.
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget())) != nullptr);
    QCOMPARE(dialog->titleText(), QStringLiteral("Delete Backup"));
    if (how == QLatin1String("confirm")) QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else if (how == QLatin1String("cancel")) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else QTest::keyClick(dialog, Qt::Key_Escape);
    // The callback writes to a local by reference, so the answer has to arrive before the test
    // returns.
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, expected);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// The three forms get 12.5, a cancel and, with no input answer left, a cancel again. The queued
// yes is still there but is never used for a form.
void PressablePromptTest::aScriptAnswersInputFormsWithValuesOrCancels() {
    QWidget page;
    QList<std::optional<double>> answers;
    const auto record = [&](std::optional<double> value) { answers << value; };
    PromptScript script;
    script.answerNextInput(12.5);
    script.cancelNextInput();
    script.answerNext(true);  // a question's answer is not an input's
    QList<QPointer<AmountForm>> forms;
    for (int i = 0; i < 3; ++i) forms << askAmount(&page, record);
    QCOMPARE(answers, (QList<std::optional<double>>{12.5, std::nullopt, std::nullopt}));
    // No form was shown, and none is left behind.
    QVERIFY(std::all_of(forms.begin(), forms.end(), [](const QPointer<AmountForm>& f) { return f.isNull(); }));
    QCOMPARE(script.asked().size(), 3);
    QCOMPARE(script.asked().at(0).kind, Prompt::Kind::input);
    // The recorded title is the form's own window title.
    QCOMPARE(script.asked().at(0).title, QStringLiteral("Apply Discount"));
}

// Only Save hands over the typed 7.25; the other two ways expect no value although the same amount
// was typed.
void PressablePromptTest::withoutAScriptAnInputFormTakesTheUsersValue_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::addRow("save") << "save" << std::optional<double>(7.25);
    QTest::addRow("escape") << "escape" << std::optional<double>();
    QTest::addRow("window closed") << "close" << std::optional<double>();
}

void PressablePromptTest::withoutAScriptAnInputFormTakesTheUsersValue() {
    QFETCH(QString, how);
    QFETCH(std::optional<double>, expected);
    QWidget window;
    window.resize(500, 400);
    // The form's parent is a page inside the window, not the window itself, as in an application.
    auto* page = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A cancel also arrives as an empty optional, so a separate flag is needed to tell it from no
    // answer yet.
    bool answered = false;
    std::optional<double> answer;
    QPointer<AmountForm> form = askAmount(page, [&](std::optional<double> value) {
        answered = true;
        answer = value;
    });
    // The form waits for the user without holding up the caller, and holds
    // the keys of its own window only.
    QVERIFY(!answered);
    // The cast gives both sides the same type, which the comparison needs.
    QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(form.data()));
    QCOMPARE(form->windowModality(), Qt::WindowModal);
    QTest::keyClicks(form->field, QStringLiteral("7.25"));
    if (how == QLatin1String("save")) QTest::mouseClick(form->save, Qt::LeftButton);
    else if (how == QLatin1String("escape")) QTest::keyClick(form->field, Qt::Key_Escape);
    else form->close();
    QTRY_VERIFY(answered);
    QCOMPARE(answer, expected);
    // The answered form is destroyed without the caller's help, but possibly a little later, hence
    // the retry.
    QTRY_VERIFY(form.isNull());
}

QTEST_MAIN(PressablePromptTest)
#include "pressable_prompt_test.moc"
