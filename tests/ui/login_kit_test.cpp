/*
 * Exercises the login widgets and their backdrop with synthetic key, mouse and hover events, and
 * checks the painted results against formulas or reference pictures. The press tests share
 * makePressable(), which hides the widget's kind behind one counter, so the same steps run for a
 * card and for two kinds of button. The backdrop tests share setUpBackdrop(), so that two
 * backdrops start from the same size, progress and card before their pictures are compared.
 * Picture tests compare exact pixels, except the blur, which is held to a tolerance around its
 * formula.
 */
#include "core/locale/localization.h"
#include "core/theme/font_loader.h"
#include "features/auth/ui/login_kit.h"
#include "features/auth/ui/user_card.h"

#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <cmath>

class LoginKitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Qt Test runs this once before the first test. Fonts come first because later helpers
        // size buttons from their sizeHint(), and the language is fixed because it is shared by
        // the whole process.
        FontLoader::ensureLoaded();
        Localization::instance().setLanguageCode(QStringLiteral("en"));
    }
    void keysPressOnlyFocusableButtonsAndCards_data();
    void keysPressOnlyFocusableButtonsAndCards();
    void releaseOutsideRunsNothing_data();
    void releaseOutsideRunsNothing();
    void focusBorderWinsOverHover();
    void aClosedVeilLetsTheWindowBehindGoAndBlocksItWhenShownAgain();
    void filledButtonsNeverTakeFocus();
    void blurredGlowHasTheGaussianFallOff();
    void glowsCircleOncePerCycle();
    void meshIsWhatAPainterDraws_data();
    void meshIsWhatAPainterDraws();
    void aSmallRepaintDrawsWhatAWholePaintDraws_data();
    void aSmallRepaintDrawsWhatAWholePaintDraws();
    void theMeshFollowsTheCardAndTheSize_data();
    void theMeshFollowsTheCardAndTheSize();
};

namespace {

// One widget of each kind that the keyboard can press, with a counter.
struct PressTarget {
    QWidget* widget;
    int* count;
};

// Builds the widget that a data row names and wires its press to the counter. The parent owns the
// widget; the counter is only pointed at, so it must outlive any press. A kind that is neither
// "card" nor "ghost" yields the outlined button.
PressTarget makePressable(const QString& kind, QWidget* parent, int* count) {
    if (kind == QLatin1String("card")) {
        User user;
        user.username = QStringLiteral("sara");
        user.name = QStringLiteral("Sara");
        auto* card = new UserCard(user, 0, UserAreaLayout::forCount(1).metrics, parent);
        card->resize(280, 260);
        // A card reports a press by signal while the buttons take a callback; both end in the same
        // increment, so the tests need not know which they hold.
        QObject::connect(card, &UserCard::chosen, parent, [count] { ++*count; });
        return {card, count};
    }
    // The cast gives both arms of the conditional a common pointer type; two unrelated button
    // pointers would not compile here.
    LoginButton* button = kind == QLatin1String("ghost")
                              ? static_cast<LoginButton*>(new GhostButton(QStringLiteral("Retry"), {}, false, parent))
                              : new SecondaryOutlinedButton(QStringLiteral("About"), KitIcon::info(), false, parent);
    button->resize(button->sizeHint());
    button->setOnPressed([count] { ++*count; });
    return {button, count};
}

}  // namespace

void LoginKitTest::keysPressOnlyFocusableButtonsAndCards_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("user card") << "card";
    QTest::addRow("ghost button") << "ghost";
    QTest::addRow("outlined button") << "outlined";
}

// Sends Return and Space to each kind of widget and expects one press for each, then sends three
// keys that must leave the count alone.
void LoginKitTest::keysPressOnlyFocusableButtonsAndCards() {
    QFETCH(QString, kind);
    QWidget window;
    window.resize(400, 400);
    int presses = 0;
    PressTarget target = makePressable(kind, &window, &presses);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Reached by the keyboard, not by a click.
    QCOMPARE(target.widget->focusPolicy(), Qt::TabFocus);
    target.widget->setFocus(Qt::TabFocusReason);
    QVERIFY(target.widget->hasFocus());

    // keyClick() sends a press and a release, so a count of exactly 1 also shows that the two
    // together run the action once.
    QTest::keyClick(target.widget, Qt::Key_Return);
    QCOMPARE(presses, 1);
    QTest::keyClick(target.widget, Qt::Key_Space);
    QCOMPARE(presses, 2);
    // The keypad's Enter and other keys are left to the screen.
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    // The event is built here and sent directly so that its accepted flag can be read afterwards.
    // Qt passes an ignored key event on to the parent, so a false flag means that neither the
    // widget nor the plain window around it took the key.
    QApplication::sendEvent(target.widget, &keypadEnter);
    QVERIFY(!keypadEnter.isAccepted());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target.widget, &letter);
    QVERIFY(!letter.isAccepted());
    // Return carrying the keypad modifier is told apart from the plain Return above. The final
    // count of 2 covers all three of these events.
    QKeyEvent keypadReturn(QEvent::KeyPress, Qt::Key_Return, Qt::KeypadModifier);
    QApplication::sendEvent(target.widget, &keypadReturn);
    QCOMPARE(presses, 2);
}

void LoginKitTest::releaseOutsideRunsNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("user card") << "card";
    QTest::addRow("ghost button") << "ghost";
    QTest::addRow("outlined button") << "outlined";
}

// Presses inside the widget and releases outside it: the pressed look must go and no action may
// run. A normal click afterwards must still work.
void LoginKitTest::releaseOutsideRunsNothing() {
    QFETCH(QString, kind);
    QWidget window;
    window.resize(600, 600);
    int presses = 0;
    PressTarget target = makePressable(kind, &window, &presses);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The scale is read through two casts, one for each family of widget. The static_cast holds
    // because makePressable() returns either a UserCard or a LoginButton; a new kind outside these
    // two needs its own branch here.
    const auto scaleOf = [&] {
        if (auto* card = qobject_cast<UserCard*>(target.widget)) return card->targetScale();
        return static_cast<LoginButton*>(target.widget)->targetScale();
    };
    QTest::mousePress(target.widget, Qt::LeftButton, {}, target.widget->rect().center());
    QVERIFY(scaleOf() < 1.0);
    // The release is sent to the widget that took the press, at a point 40 past its corner both
    // ways. For the card of 280 x 260 that is (319, 299), off the card but still within the window
    // of 600 x 600.
    QTest::mouseRelease(target.widget, Qt::LeftButton, {}, target.widget->rect().bottomRight() + QPoint(40, 40));
    QCOMPARE(scaleOf(), 1.0);
    QCOMPARE(presses, 0);
    // The count goes from 0 to 1 here, which shows that the abandoned press left no state behind
    // to swallow or double the next one.
    QTest::mouseClick(target.widget, Qt::LeftButton, {}, target.widget->rect().center());
    QCOMPARE(presses, 1);
}

// Closing, the dialog stops being modal part-way through its hiding: the
// window behind must take taps again once it is gone, and the dialog must
// hold it off again when shown anew, as often as it is.
void LoginKitTest::aClosedVeilLetsTheWindowBehindGoAndBlocksItWhenShownAgain() {
    QWidget window;
    window.resize(640, 480);
    auto* behind = new QPushButton(QStringLiteral("Behind"), &window);
    behind->setGeometry(10, 10, 120, 40);
    int taps = 0;
    connect(behind, &QPushButton::clicked, &window, [&taps] { ++taps; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // With a transition of 0 ms the dialog can be checked as hidden straight after done(), without
    // waiting for a fade.
    VeilDialog dialog(behind, new QWidget(), VeilDialog::Style{.transitionMs = 0});
    // The pass number is also the number of taps already let through: in pass 0 the count is 0
    // while the dialog is up and 1 after it closes, in pass 1 it is 1 and then 2.
    for (int showing = 0; showing < 2; ++showing) {
        dialog.present();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        QVERIFY(dialog.windowHandle()->isModal());
        // The click goes to the window's handle, not to the button, so that it takes Qt's window
        // event path, where a modal window blocks the others. An event sent to the button itself
        // would go round the block under test.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, behind->geometry().center());
        QCOMPARE(taps, showing);

        dialog.done(QDialog::Accepted);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Modality is a property of the window handle and must still be set while the dialog is
        // hidden, ready for the next present(). It is activeModalWidget() above that tells whether
        // anything is blocked now.
        QVERIFY(dialog.windowHandle()->isModal());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, behind->geometry().center());
        QTRY_COMPARE(taps, showing + 1);
    }
}

// Puts each button under hover and focus at once and waits for the border to settle on the focus
// values. The outlined button settles on red, its accent here, and the ghost button on green.
void LoginKitTest::focusBorderWinsOverHover() {
    QWidget window;
    window.resize(400, 200);
    auto* outlined = new SecondaryOutlinedButton(QStringLiteral("Exit"), KitIcon::close(), true, &window);
    outlined->resize(outlined->sizeHint());
    auto* ghost = new GhostButton(QStringLiteral("Cancel"), {}, true, &window);
    ghost->move(0, 80);
    ghost->resize(ghost->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(outlined->accent(), QColor::fromRgb(LoginPalette::kGlowRed));

    const auto hoverAndFocus = [](LoginButton* button) {
        // The enter event is sent by hand, so the hover does not depend on where the real pointer
        // is. Hover comes first and focus second, so focus has to override a look that is already
        // there.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        button->setFocus(Qt::TabFocusReason);
        // QVERIFY returns from the function it stands in, here the lambda. A failure is recorded,
        // but the calling test goes on to its next line.
        QVERIFY(button->isHovered());
        QVERIFY(button->hasFocusLook());
    };
    // Settled: the solid accent, 1.8 wide.
    hoverAndFocus(outlined);
    QTRY_COMPARE(outlined->borderColor(), QColor::fromRgb(LoginPalette::kGlowRed));
    QTRY_COMPARE(outlined->borderWidth(), 1.8);
    hoverAndFocus(ghost);
    QTRY_COMPARE(ghost->borderColor(), QColor::fromRgb(LoginPalette::kGlowGreen));
    QTRY_COMPARE(ghost->borderWidth(), 1.8);
    QTRY_COMPARE(ghost->labelColor(), QColor(Qt::white));
}

// The window is not shown: focus policy, gradient ends and press scale are all expected to be in
// place as soon as the buttons are constructed.
void LoginKitTest::filledButtonsNeverTakeFocus() {
    QWidget window;
    auto* primary =
        new LoginFilledButton(QStringLiteral("Sign In"), KitIcon::check(), LoginFilledButton::Kind::primary, &window);
    auto* danger =
        new LoginFilledButton(QStringLiteral("Exit"), KitIcon::close(), LoginFilledButton::Kind::danger, &window);
    QCOMPARE(primary->focusPolicy(), Qt::NoFocus);
    QCOMPARE(danger->focusPolicy(), Qt::NoFocus);
    QCOMPARE(primary->gradientStart(), QColor::fromRgb(0xFF16A34A));
    QCOMPARE(danger->gradientEnd(), QColor::fromRgb(0xFFEF4444));
    QCOMPARE(primary->pressScale(), 0.97);
}

void LoginKitTest::blurredGlowHasTheGaussianFallOff() {
    // A disc of radius R blurred with sigma s keeps 1 - exp(-R²/2s²) of its
    // colour at its centre, and half of it on its rim as R grows large.
    struct Case {
        double radius, sigma, centre;
    };
    // The expected centres are worked out from the formula: for radius 180 the exponent is
    // 180²/(2·90²) = 2, which gives about 0.865, and for radius 120 it is 14400/16200, which gives
    // about 0.589.
    for (const Case c : {Case{180, 90, 1 - std::exp(-2.0)}, Case{120, 90, 1 - std::exp(-120.0 * 120 / (2 * 8100))}}) {
        // The image holds the disc and three sigmas on each side, with 2 pixels to spare. For
        // radius 180 that is 2·(180 + 270) + 4 = 904, so the rim sample at 452 + 450 - 1 = 901 is
        // still inside it.
        const int size = static_cast<int>(2 * (c.radius + 3 * c.sigma)) + 4;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF centre(size / 2.0, size / 2.0);
            paintBlurredDisc(p, QRectF(centre.x() - c.radius, centre.y() - c.radius, 2 * c.radius, 2 * c.radius),
                             QColor(0, 255, 0, 255), c.sigma);
        }
        // An opaque colour was painted on a transparent image, so the alpha left at the centre is
        // itself the share that the formula gives. The painter's block has ended by now, so the
        // image is complete.
        const double atCentre = image.pixelColor(size / 2, size / 2).alphaF();
        QVERIFY2(std::abs(atCentre - c.centre) < 0.02, qPrintable(QString::number(atCentre)));
        // Nothing left three sigmas beyond the rim.
        QVERIFY(image.pixelColor(size / 2 + static_cast<int>(c.radius + 3 * c.sigma) - 1, size / 2).alpha() <= 1);
    }
    // Over a ground, beyond the glow's reach (the corners of the square
    // around it) the ground stays exactly as it was.
    const QColor ground = QColor::fromRgb(0xFF0B2A1C);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Radius 50 plus three sigmas of 30 makes the reach of 140, so the square around the glow
        // runs from 60 to 340. The sample at (61, 61) is inside that square but about 197 from the
        // centre, where even one step of rounding would fail the exact comparison.
        paintBlurredDisc(p, QRectF(150, 150, 100, 100), QColor(0, 255, 0, 200), 30);
    }
    // The glow reaches 140 around (200, 200): the square's corners lie past it.
    for (const QPoint corner : {QPoint(61, 61), QPoint(338, 61), QPoint(61, 338), QPoint(338, 338), QPoint(20, 200)})
        QCOMPARE(image.pixelColor(corner), ground);
    QVERIFY(image.pixelColor(200, 200) != ground);
}

void LoginKitTest::glowsCircleOncePerCycle() {
    const QSizeF window(1440, 900);
    // Orb 1 from the top-left corner, orb 2 from the bottom-right one.
    QCOMPARE(LoginBackdrop::orbRect(0, 0, window), QRectF(-70, -120, 360, 360));
    // Spelled out, the second orb starts at (1160, 714) and is 240 across, so it hangs 54 below
    // the window's bottom edge.
    QCOMPARE(LoginBackdrop::orbRect(1, 0, window), QRectF(1440 - 40 - 240, 900 - (26 - 80) - 240, 240, 240));
    // A quarter turn takes the first orb's left from -70 to -90 and its top from -120 to -96. The
    // tolerance is needed because the cosine of a rounded π/2 is not exactly 0.
    const QRectF quarter = LoginBackdrop::orbRect(0, M_PI / 2, window);
    QVERIFY(qAbs(quarter.left() + 90) < 1e-9 && qAbs(quarter.top() + 96) < 1e-9);
    QCOMPARE(LoginBackdrop::orbRect(1, 2 * M_PI, window), LoginBackdrop::orbRect(1, 0, window));
    // Mesh lines every 46 up to and including the edge.
    QCOMPARE(LoginBackdrop::meshLines(92), (QList<int>{0, 46, 92}));
    // The next line would be at 92, past the edge at 91, so it is left out.
    QCOMPARE(LoginBackdrop::meshLines(91), (QList<int>{0, 46}));
}

void LoginKitTest::meshIsWhatAPainterDraws_data() {
    QTest::addColumn<QSize>("size");
    QTest::addRow("a till's screen") << QSize(1440, 900);
    // Width 92 puts a line at 92, one past the last pixel column at 91, so it must not show. In
    // the next row the width of 93 makes that same line the last visible column.
    QTest::addRow("edges on a line") << QSize(92, 46);
    QTest::addRow("edges past a line") << QSize(93, 47);
    QTest::addRow("narrower than a step") << QSize(45, 3);
    QTest::addRow("one pixel") << QSize(1, 1);
}

void LoginKitTest::meshIsWhatAPainterDraws() {
    QFETCH(QSize, size);
    // The lines as a painter draws them, each crossing blended twice.
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        p.setPen(LoginBackdrop::meshPen());
        // The vertical lines go first and the horizontal ones over them, so a crossing takes the
        // see-through pen twice. The mesh image must reproduce that stronger pixel too.
        for (int x : LoginBackdrop::meshLines(size.width())) p.drawLine(x, 0, x, size.height());
        for (int y : LoginBackdrop::meshLines(size.height())) p.drawLine(0, y, size.width(), y);
    }
    const QImage mesh = LoginBackdrop::meshImage(size);
    QCOMPARE(mesh.format(), drawn.format());
    QCOMPARE(mesh, drawn);
    // Not an empty pair: the line and the crossing differ, and both show.
    QVERIFY(mesh.pixelColor(0, 0).alpha() > mesh.pixelColor(0, size.height() > 1 ? 1 : 0).alpha() ||
            size.height() == 1);
    // An image one pixel high has no pixel below the crossing to compare with, so for it this line
    // alone shows that something was drawn.
    QVERIFY(mesh.pixelColor(0, 0).alpha() > 0);
}

namespace {

// A backdrop of 800 x 600 with its card at (120, 90), 560 x 480, corners of 28.
GlassCard* setUpBackdrop(LoginBackdrop& backdrop) {
    backdrop.resize(800, 600);
    backdrop.setProgress(0.3);
    auto* card = new GlassCard(28, std::nullopt, &backdrop);
    card->setGeometry(120, 90, 560, 480);
    // The region is registered with the same radius as the card itself, 28. The returned card is a
    // child of the backdrop, so its pointer holds only while the backdrop lives.
    backdrop.addGlassRegion(card, 28);
    backdrop.show();
    return card;
}

}  // namespace

void LoginKitTest::aSmallRepaintDrawsWhatAWholePaintDraws_data() {
    QTest::addColumn<QRect>("area");
    // The card below stands at (120, 90), 560 x 480, with corners of 28.
    QTest::addRow("a spinner amid the card") << QRect(380, 300, 40, 40);
    // The corners end at x = 148 on the left and begin at 652 on the right. This area runs from
    // 152 to 648, so it is level with the corners yet touches neither.
    QTest::addRow("the card's top band, between its corners") << QRect(152, 92, 496, 20);
    // Between the upper corner, which ends at y = 118, and the lower one, which begins at 542: the
    // area covers 120 to 540.
    QTest::addRow("down its side, clear of the corners") << QRect(122, 120, 30, 420);
    // Starts at x = 140, 8 short of where the corner ends, so part of the area falls in the
    // corner's square.
    QTest::addRow("its top band reaching into a corner") << QRect(140, 92, 200, 20);
    QTest::addRow("on a corner") << QRect(112, 82, 40, 40);
    QTest::addRow("across its edge") << QRect(100, 300, 60, 40);
    QTest::addRow("the ground in a glow") << QRect(20, 20, 50, 50);
    QTest::addRow("the ground past both glows") << QRect(700, 20, 40, 40);
    QTest::addRow("the whole card") << QRect(120, 90, 560, 480);
}

void LoginKitTest::aSmallRepaintDrawsWhatAWholePaintDraws() {
    QFETCH(QRect, area);
    LoginBackdrop backdrop;
    setUpBackdrop(backdrop);
    QImage whole(backdrop.size(), QImage::Format_ARGB32_Premultiplied);
    backdrop.render(&whole);
    // The area is spoiled first, so whatever the repaint leaves out shows.
    QImage repainted = whole.copy();
    {
        QPainter spoil(&repainted);
        spoil.fillRect(area, Qt::magenta);
    }
    // render() places the top left of the source region at the given offset, so the area's own top
    // left is needed to put it back where it came from.
    backdrop.render(&repainted, area.topLeft(), QRegion(area));
    // The whole picture is compared, not just the area, so a repaint that changes pixels outside
    // its region fails as well.
    QCOMPARE(repainted, whole);
}

void LoginKitTest::theMeshFollowsTheCardAndTheSize_data() {
    QTest::addColumn<QString>("change");
    QTest::addRow("the card moved") << "move";
    QTest::addRow("the card grew") << "grow";
    QTest::addRow("the card hid") << "hide";
    QTest::addRow("the window grew") << "resize";
}

// The area the mesh is drawn in is kept from one paint to the next: once the
// card or the window has changed, the backdrop draws what a new one would.
void LoginKitTest::theMeshFollowsTheCardAndTheSize() {
    QFETCH(QString, change);
    // One change is applied to two backdrops: to one that has already been rendered, and to a new
    // one before its first render(). The moved or grown card still lies within the backdrop of 800
    // x 600.
    const auto apply = [&change](LoginBackdrop& backdrop, GlassCard* card) {
        if (change == QLatin1String("move")) card->move(150, 62);
        else if (change == QLatin1String("grow")) card->resize(600, 500);
        else if (change == QLatin1String("hide")) card->hide();
        else backdrop.resize(900, 640);
    };
    LoginBackdrop drawnBefore;
    GlassCard* card = setUpBackdrop(drawnBefore);
    QImage before(drawnBefore.size(), QImage::Format_ARGB32_Premultiplied);
    // This render is what gives the backdrop something to keep. Without it the later picture would
    // be a first paint as well, and stale state could not show.
    drawnBefore.render(&before);
    apply(drawnBefore, card);
    // The image is made after the change because the "resize" row alters the backdrop's size; an
    // earlier size would not match the expected picture.
    QImage after(drawnBefore.size(), QImage::Format_ARGB32_Premultiplied);
    drawnBefore.render(&after);

    LoginBackdrop fresh;
    apply(fresh, setUpBackdrop(fresh));
    QImage expected(fresh.size(), QImage::Format_ARGB32_Premultiplied);
    fresh.render(&expected);
    QCOMPARE(after, expected);
}

QTEST_MAIN(LoginKitTest)
#include "login_kit_test.moc"
