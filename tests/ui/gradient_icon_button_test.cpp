#include "core/ui/components/gradient_icon_button.h"

#include "core/ui/components/animated_value.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// Whether any of the button's looks is still moving.
bool fadingNow(const GradientIconButton& button) {
    const auto values = button.findChildren<AnimatedValue*>();
    return std::any_of(values.begin(), values.end(), [](const AnimatedValue* v) { return v->isRunning(); });
}

std::unique_ptr<GradientIconButton> shownButton(const QString& label, const KitIcon& icon, int width, bool withAction) {
    auto button = std::make_unique<GradientIconButton>(label);
    button->setIcon(icon);
    if (withAction) button->setOnPressed([] {});
    button->resize(width, 70);
    button->show();
    return button;
}

}  // namespace

class GradientIconButtonTest : public QObject {
    Q_OBJECT
private slots:
    void disabledButtonIgnoresEverything_data();
    void disabledButtonIgnoresEverything();
    void enabledButtonRunsItsActionByMouseAndKey();
    void pressLookWinsOverHover();
    void longLabelIsElidedAndIconKeepsItsSize();
    void theWidthAskedForFollowsTheLabelAndItsStyle();
    void trailingIconInRightToLeftStandsLeftOfLabel();
    void hoverShiftsOnlyPlainGradients();
    void shadowFadesOutInsideTheButton();
    void aForwardArrowPointsTheWayOfReading();
    void aChangeShowsAtTheNextPaintAsOnAFreshButton_data();
    void aChangeShowsAtTheNextPaintAsOnAFreshButton();
    void theLoadingFadeEndsOnTheRestingLooksAndShowsTheSpinner();
    void aFadeEndsOnTheLookOfAButtonThatNeverFaded();
};

void GradientIconButtonTest::disabledButtonIgnoresEverything_data() {
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("withIcon");
    QTest::addRow("no action") << false << false << true;
    QTest::addRow("loading with icon") << true << true << true;
    QTest::addRow("loading without icon") << true << true << false;
}

void GradientIconButtonTest::disabledButtonIgnoresEverything() {
    QFETCH(bool, withAction);
    QFETCH(bool, loading);
    QFETCH(bool, withIcon);
    GradientIconButton button(QStringLiteral("Save"));
    int runs = 0;
    if (withAction) button.setOnPressed([&] { ++runs; });
    if (withIcon) button.setIcon(KitIcon::check());
    button.setLoading(loading);
    button.resize(240, 70);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QVERIFY(!button.isActionEnabled());
    QCOMPARE(button.targetOpacity(), 0.5);
    QCOMPARE(button.cursor().shape(), Qt::ForbiddenCursor);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(runs, 0);
    QVERIFY(!button.isPressedDown());
    // A loading button shows its spinner slot even without an icon.
    QCOMPARE(!button.iconSlotRect().isNull(), withIcon || loading);
}

void GradientIconButtonTest::enabledButtonRunsItsActionByMouseAndKey() {
    GradientIconButton button(QStringLiteral("Save"));
    int runs = 0;
    button.setOnPressed([&] { ++runs; });
    button.resize(240, 70);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.targetOpacity(), 1.0);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(runs, 1);
    button.setFocus();
    QTRY_VERIFY(button.hasFocusRing());
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(runs, 2);
    // Turning loading on takes the focus away and stops taps.
    button.setLoading(true);
    QVERIFY(!button.hasFocus());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(runs, 2);
}

void GradientIconButtonTest::pressLookWinsOverHover() {
    GradientIconButton button(QStringLiteral("Go"));
    button.setOnPressed([] {});
    button.resize(200, 70);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(button.isHovered());
    QCOMPARE(button.targetScale(), 1.02);
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    QVERIFY(button.isPressedDown());
    QCOMPARE(button.targetScale(), 0.985);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(button.targetScale(), 1.02);
}

void GradientIconButtonTest::longLabelIsElidedAndIconKeepsItsSize() {
    GradientIconButton button(QStringLiteral("A very long label that cannot possibly fit in this button"));
    button.setIcon(KitIcon::close());
    button.resize(180, 60);
    const QString shown = button.displayedLabel();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(!shown.contains(QLatin1Char('\n')));
    QCOMPARE(button.iconSlotRect().size(), QSizeF(22, 22));
    QVERIFY(button.iconSlotRect().right() <= button.labelRect().left());
    QVERIFY(button.labelRect().right() <= button.width());
}

// Labels are measured once per font and text for every button: a new label
// or a new text size is measured anew, and an elided one still fits.
void GradientIconButtonTest::theWidthAskedForFollowsTheLabelAndItsStyle() {
    GradientIconButton button(QStringLiteral("Save"));
    GradientIconButton twin(QStringLiteral("Save"));
    const int saved = button.sizeHint().width();
    QCOMPARE(twin.sizeHint().width(), saved);

    button.setLabel(QStringLiteral("Save all the changes"));
    const int longer = button.sizeHint().width();
    QVERIFY(longer > saved);
    QCOMPARE(twin.sizeHint().width(), saved);

    twin.setTextStyle(LabelStyle{std::nullopt, std::nullopt, 22.0, std::nullopt});
    QVERIFY(twin.sizeHint().width() > saved);
    button.setTextStyle(LabelStyle{std::nullopt, std::nullopt, 22.0, std::nullopt});
    QVERIFY(button.sizeHint().width() > longer);

    // Given the room it asks for, the label is shown whole; given less, cut.
    button.resize(button.sizeHint());
    QCOMPARE(button.displayedLabel(), QStringLiteral("Save all the changes"));
    button.resize(button.sizeHint().width() - 40, button.height());
    QVERIFY(button.displayedLabel().endsWith(QChar(0x2026)));
    QVERIFY(button.labelRect().right() <= button.pillRect().right());
}

void GradientIconButtonTest::trailingIconInRightToLeftStandsLeftOfLabel() {
    GradientIconButton button(QStringLiteral("إلغاء"));
    button.setIcon(KitIcon::close());
    button.resize(240, 60);
    button.setLayoutDirection(Qt::LeftToRight);
    QVERIFY(button.iconSlotRect().right() <= button.labelRect().left());  // leading icon, left-to-right
    button.setIconLeading(false);
    QVERIFY(button.iconSlotRect().left() >= button.labelRect().right());
    button.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(button.iconSlotRect().right() <= button.labelRect().left());
    button.setIconLeading(true);
    QVERIFY(button.iconSlotRect().left() >= button.labelRect().right());
}

void GradientIconButtonTest::hoverShiftsOnlyPlainGradients() {
    GradientIconButton button(QStringLiteral("x"));
    const ButtonGradient rest = button.hoverShiftedGradient(0);
    QCOMPARE(rest.begin, QPointF(-1, 0));
    const ButtonGradient full = button.hoverShiftedGradient(1);
    QCOMPARE(full.begin, QPointF(-0.6, 0));
    QCOMPARE(full.end, QPointF(0.6, 0));
    QCOMPARE(full.stops, rest.stops);

    ButtonGradient directional = ButtonGradient::horizontal(0xFF000000, 0xFFFFFFFF);
    directional.followsReadingDirection = true;
    button.setGradient(directional);
    QCOMPARE(button.hoverShiftedGradient(1).begin, QPointF(-1, 0));
    QCOMPARE(button.hoverShiftedGradient(1).end, QPointF(1, 0));
}

void GradientIconButtonTest::shadowFadesOutInsideTheButton() {
    // Drawn onto a clear image, the edges of the button stay clear: a shadow
    // that reached them would show as a hard-edged box around the button.
    GradientIconButton button(QStringLiteral("Save Order"));
    button.setOnPressed([] {});
    button.setIcon(KitIcon::check());
    button.resize(button.sizeHint());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, {}, {}, QWidget::DrawChildren);
    int worst = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y : {0, image.height() - 1}) worst = std::max(worst, qAlpha(image.pixel(x, y)));
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, image.width() - 1}) worst = std::max(worst, qAlpha(image.pixel(x, y)));
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("edge alpha %1").arg(worst)));
}

void GradientIconButtonTest::aForwardArrowPointsTheWayOfReading() {
    for (const Qt::LayoutDirection reading : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(reading);
        GradientIconButton button(QStringLiteral("Pay"), GradientIconButton::Variant::Primary);
        button.setIcon(KitIcon::arrowForward());
        button.setIconFollowsReadingDirection(true);
        button.setOnPressed([] {});
        button.resize(220, 56);
        // Given its action the button fades in: its arrow is read at rest.
        QTRY_VERIFY(!fadingNow(button));
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        button.render(&image, {}, {}, QWidget::DrawChildren);
        image = image.convertToFormat(QImage::Format_ARGB32);
        // The white arrow on the green face: its head side carries more ink.
        const QRect slot = button.iconSlotRect().toAlignedRect();
        int left = 0;
        int right = 0;
        for (int y = slot.top(); y <= slot.bottom(); ++y)
            for (int x = slot.left(); x <= slot.right(); ++x)
                if (qRed(image.pixel(x, y)) > 180) (x < slot.center().x() ? left : right) += 1;
        if (reading == Qt::LeftToRight)
            QVERIFY2(right > left, qPrintable(QStringLiteral("%1 < %2").arg(right).arg(left)));
        else QVERIFY2(left > right, qPrintable(QStringLiteral("%1 < %2").arg(left).arg(right)));
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

using ButtonChange = std::function<void(GradientIconButton&)>;

void GradientIconButtonTest::aChangeShowsAtTheNextPaintAsOnAFreshButton_data() {
    QTest::addColumn<ButtonChange>("change");
    QTest::addRow("gradient") << ButtonChange(
        [](GradientIconButton& b) { b.setGradient(ButtonGradient::horizontal(qRgb(200, 30, 30), qRgb(90, 10, 10))); });
    QTest::addRow("border") << ButtonChange([](GradientIconButton& b) { b.setBorderColor(QColor(Qt::yellow)); });
    QTest::addRow("size") << ButtonChange([](GradientIconButton& b) { b.resize(300, 80); });
    QTest::addRow("height") << ButtonChange([](GradientIconButton& b) { b.setButtonHeight(36); });
    QTest::addRow("direction") << ButtonChange([](GradientIconButton& b) {
        b.setGradient(ButtonGradient{{{0.0, QColor(Qt::white)}, {1.0, QColor(Qt::black)}}, {-1, 0}, {1, 0}, true});
        b.setLayoutDirection(Qt::RightToLeft);
    });
}

// The pill is kept between paints: whatever changes it must not leave the
// old one on the screen.
void GradientIconButtonTest::aChangeShowsAtTheNextPaintAsOnAFreshButton() {
    QFETCH(ButtonChange, change);
    const auto made = [] {
        auto button = std::make_unique<GradientIconButton>(QStringLiteral("Save"));
        button->setOnPressed([] {});
        button->resize(240, 70);
        return button;
    };
    auto drawn = made();
    const QImage before = drawn->grab().toImage();
    change(*drawn);
    auto fresh = made();
    change(*fresh);
    const QImage after = drawn->grab().toImage();
    QCOMPARE(after, fresh->grab().toImage());
    QVERIFY(after != before);
}

namespace {
// The button as drawn, with its icon slot blanked: the spinner turns there.
QImage drawnAroundTheIcon(GradientIconButton& button) {
    QImage image = button.grab().toImage();
    QPainter blank(&image);
    blank.fillRect(button.iconSlotRect().adjusted(-2, -2, 2, 2), Qt::magenta);
    return image;
}

// Whether the button was drawn the same at the last call: it has settled.
bool settled(GradientIconButton& button, QImage& last) {
    const QImage now = button.grab().toImage();
    const bool same = now == last;
    last = now;
    return same;
}
}  // namespace

// While a spinner comes or goes only the opacity moves, and the pill is laid
// down at each frame's opacity; at rest, loading or not, the button is drawn
// exactly as a twin that dimmed and came back without a spinner.
void GradientIconButtonTest::theLoadingFadeEndsOnTheRestingLooksAndShowsTheSpinner() {
    const auto made = [] { return shownButton(QStringLiteral("Pay"), KitIcon::arrowForward(), 260, true); };
    auto pay = made();
    auto twin = made();
    QVERIFY(QTest::qWaitForWindowExposed(pay.get()));
    QVERIFY(QTest::qWaitForWindowExposed(twin.get()));
    QImage ready;
    QTRY_VERIFY(settled(*pay, ready));

    pay->setLoading(true);
    twin->setOnPressed(nullptr);
    QImage last;
    QTRY_VERIFY(settled(*twin, last));
    QTRY_COMPARE(drawnAroundTheIcon(*pay), drawnAroundTheIcon(*twin));
    // The spinner turns in the icon's slot.
    const QImage turn = pay->grab().toImage();
    QTRY_VERIFY(pay->grab().toImage() != turn);

    pay->setLoading(false);
    twin->setOnPressed([] {});
    QTRY_VERIFY(settled(*twin, last));
    QTRY_COMPARE(pay->grab().toImage(), twin->grab().toImage());

    // Pressed, it looks pressed, and as its twin once both are let go.
    const QImage before = pay->grab().toImage();
    for (GradientIconButton* button : {pay.get(), twin.get()})
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTRY_VERIFY(pay->grab().toImage() != before);
    for (GradientIconButton* button : {pay.get(), twin.get()})
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    QTRY_VERIFY(settled(*twin, last));
    QTRY_COMPARE(pay->grab().toImage(), twin->grab().toImage());
}

// A fade lays the pill down at each frame's opacity; once it ends, the button
// is drawn layer by layer again, as one that was made that way and never moved.
void GradientIconButtonTest::aFadeEndsOnTheLookOfAButtonThatNeverFaded() {
    // Made without an action it starts dim and stays so; given one, it fades in.
    auto dim = shownButton(QStringLiteral("Print"), KitIcon::print(), 220, false);
    auto fading = shownButton(QStringLiteral("Print"), KitIcon::print(), 220, false);
    QVERIFY(QTest::qWaitForWindowExposed(fading.get()));
    const QImage dimLook = dim->grab().toImage();
    fading->setOnPressed([] {});
    QVERIFY(fadingNow(*fading));
    QTRY_VERIFY(!fadingNow(*fading));
    const QImage bright = fading->grab().toImage();
    QVERIFY(bright != dimLook);

    // Losing its action it fades back down to the dim look, pixel for pixel.
    fading->setOnPressed(nullptr);
    QVERIFY(fadingNow(*fading));
    QTRY_VERIFY(!fadingNow(*fading));
    QCOMPARE(fading->grab().toImage(), dimLook);

    // And up again to its bright look.
    fading->setOnPressed([] {});
    QTRY_VERIFY(!fadingNow(*fading));
    QCOMPARE(fading->grab().toImage(), bright);
}

QTEST_MAIN(GradientIconButtonTest)
#include "gradient_icon_button_test.moc"
