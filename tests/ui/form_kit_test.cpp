/*
 * Drives form widgets with synthetic mouse, key and wheel events and checks the result through
 * their geometry, colours, state and callbacks. Where a window is needed, a fake controller takes
 * its place: the bar's buttons act on it, and the tests read its call log to see what was asked
 * for and in which order. Geometry that settles through layout or animation is polled with the
 * QTRY macros, while state that must change at once is compared directly. The interface language
 * is shared by the whole process, so it is put back to English before a test runs.
 */
#include "build_settings.h"
#include "core/locale/localization.h"
#include "core/ui/components/form_kit/premium_background_decoration.h"
#include "core/ui/components/form_kit/premium_button.h"
#include "core/ui/components/form_kit/premium_form_layout.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "core/ui/components/form_kit/premium_window_bar.h"
#include "core/ui/components/form_kit/window_controller.h"

#include <QLabel>
#include <QLayout>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Records every call in order.
class RecordingWindow final : public WindowController {
public:
    QStringList calls;
    // Both flags start true, the harder case: a bar has to leave full screen before minimizing and
    // lift the close interception before closing.
    bool fullScreen = true;
    bool prevent = true;
    bool failMinimize = false;
    bool isFullScreen() const override {
        // The query is const but still has to appear in the log, because its place before minimize
        // is tested. The cast is defined only while the object itself is not const, as with the
        // windows made here.
        const_cast<RecordingWindow*>(this)->calls << "isFullScreen";
        return fullScreen;
    }
    Result<void> setFullScreen(bool on) override {
        calls << (on ? "enterFullScreen" : "leaveFullScreen");
        fullScreen = on;
        return {};
    }
    Result<void> minimize() override {
        // A failing minimize returns before the log line, so a "minimize" entry means one that
        // succeeded.
        if (failMinimize) return fail(Failure(QStringLiteral("no window manager")));
        calls << "minimize";
        return {};
    }
    void setPreventClose(bool on) override {
        calls << (on ? "preventClose" : "allowClose");
        prevent = on;
    }
    bool preventClose() const override { return prevent; }
    Result<void> close() override {
        // The flag at the moment of the call picks the entry, so calling close before allowing it
        // logs "close-refused".
        calls << (prevent ? "close-refused" : "close");
        return {};
    }
    void startDrag() override { calls << "drag"; }
};

// Returns nullopt for valid text. Blankness is judged on trimmed text but length on the text as
// typed: "   " gives Required, "a" gives Too short, "abc" passes.
std::optional<QString> required(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Required");
    if (text.size() < 3) return QStringLiteral("Too short");
    return std::nullopt;
}
}  // namespace

class FormKitTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before a test function runs. A failed check returns from its test early,
    // so a language reset at the end of that test cannot be relied on.
    void init() { Localization::instance().setLanguageCode(QStringLiteral("en")); }
    void minimizeLeavesFullScreenFirst();
    void closeEndsAtOnceDespiteInterception();
    void windowBarMirrorsWithTheLanguage();
    void scatterIsFixedFiveLeftFiveRight();
    void lineArtOnlyOnWidePages();
    void cardPaddingAndWidth_data();
    void cardPaddingAndWidth();
    void cardTallerThanTheWindowScrollsIntoReach();
    void textFieldValidation();
    void premiumButtonStates();
};

void FormKitTest::minimizeLeavesFullScreenFirst() {
    RecordingWindow window;
    PremiumWindowBar bar(false, &window);
    bar.resize(800, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(bar.minimizeButton(), Qt::LeftButton, {}, QPoint(16, 16));
    // The whole list is compared, so an extra call fails the test as surely as a wrong order.
    QCOMPARE(window.calls, (QStringList{"isFullScreen", "leaveFullScreen", "minimize"}));
    window.calls.clear();
    window.fullScreen = false;
    bar.minimizeWindow();
    QCOMPARE(window.calls, (QStringList{"isFullScreen", "minimize"}));
    window.failMinimize = true;
    bar.minimizeWindow();  // logged, nothing else
    QTest::mousePress(bar.dragArea(), Qt::LeftButton, {}, QPoint(5, 5));
    // Only the last entry is compared, since the failed minimize may have logged its full-screen
    // query before it.
    QCOMPARE(window.calls.last(), QStringLiteral("drag"));
}

void FormKitTest::closeEndsAtOnceDespiteInterception() {
    RecordingWindow window;
    PremiumWindowBar bar(false, &window);
    bar.resize(800, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton, {}, QPoint(16, 16));
    QCOMPARE(window.calls, (QStringList{"allowClose", "close"}));
}

void FormKitTest::windowBarMirrorsWithTheLanguage() {
    RecordingWindow window;
    auto* content = new QLabel("x");
    PremiumFormLayout page(content, nullptr, &window);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PremiumWindowBar* bar = page.windowBar();
    QVERIFY(bar->closeButton()->x() > bar->minimizeButton()->x());
    QVERIFY(bar->closeButton()->x() > 900);
    QVERIFY(bar->showsLogoImage());
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(page.layoutDirection(), Qt::RightToLeft);
    // The page's direction is compared at once, but the buttons move only when the layout is next
    // applied, so their position is polled.
    QTRY_VERIFY(bar->closeButton()->x() < 100);
    QVERIFY(bar->closeButton()->x() < bar->minimizeButton()->x());
    Localization::instance().setLanguageCode(QStringLiteral("en"));
}

void FormKitTest::scatterIsFixedFiveLeftFiveRight() {
    const auto& placements = PremiumBackgroundDecoration::scatterPlacements();
    QCOMPARE(placements.size(), 10);
    // Comparing addresses shows that both calls return the same list, not a newly made equal one.
    QCOMPARE(&PremiumBackgroundDecoration::scatterPlacements(), &placements);
    int left = 0;
    int right = 0;
    for (const ScatterPlacement& s : placements) {
        // The two bands do not overlap and the list holds ten entries, so five in each also proves
        // that nothing stands in the middle of the page.
        if (s.x >= 0.01 && s.x < 0.20) ++left;
        if (s.x >= 0.80 && s.x < 0.96) ++right;
        QVERIFY(s.y >= 0.68 && s.y < 0.94);
        QVERIFY(s.size >= 34 && s.size < 64);
        QVERIFY(s.rotation >= -0.4 && s.rotation < 0.4);
        QVERIFY(s.opacity >= 0.07 && s.opacity < 0.11);
        QVERIFY(PremiumBackgroundDecoration::scatterAssets().contains(s.asset));
        QVERIFY2(QFile::exists(QStringLiteral(TALLORA_SOURCE_DIR "/assets/svgs/") + s.asset), qPrintable(s.asset));
    }
    QCOMPARE(left, 5);
    QCOMPARE(right, 5);
}

void FormKitTest::lineArtOnlyOnWidePages() {
    PremiumBackgroundDecoration background;
    // 768 is the last width without line art and 769 the first with it. grab() paints the widget
    // without it being shown.
    background.resize(768, 600);
    QVERIFY(!background.showsLineArt());
    const QImage narrow = background.grab().toImage();
    background.resize(769, 600);
    QVERIFY(background.showsLineArt());
    // The band is there in both: its colour at the bottom middle.
    QCOMPARE(narrow.pixelColor(384, 590).rgb() & 0xFFFFFF, 0x0F7B57u);
    // The mask drops the alpha byte, leaving red, green and blue. High up in the same column the
    // page colour shows, so the band does not cover everything.
    QCOMPARE(narrow.pixelColor(384, 100).rgb() & 0xFFFFFF, 0xFAFAFAu);
    // In a 1000 by 1000 square, with y growing downwards, the band's upper edge lies between 850
    // and 870 at the middle but at 570 or higher near the left side, so it dips towards the
    // centre.
    const QPainterPath band = PremiumBackgroundDecoration::greenArcPath(QSizeF(1000, 1000));
    QVERIFY(band.contains(QPointF(500, 870)));
    QVERIFY(!band.contains(QPointF(500, 850)));
    QVERIFY(band.contains(QPointF(2, 570)));
}

// The rows straddle two limits: the padding changes between widths 699 and 700, and the card stops
// growing at 560.
void FormKitTest::cardPaddingAndWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QMargins>("padding");
    QTest::addColumn<int>("cardWidth");
    QTest::addRow("699") << 699 << QMargins(24, 24, 24, 24) << 560;
    QTest::addRow("700") << 700 << QMargins(48, 36, 48, 36) << 560;
    // 607 leaves 48 pixels beside the card, 607 - 48 = 559, one short of the 560 limit.
    QTest::addRow("607") << 607 << QMargins(24, 24, 24, 24) << 559;
    QTest::addRow("1400") << 1400 << QMargins(48, 36, 48, 36) << 560;
}

void FormKitTest::cardPaddingAndWidth() {
    QFETCH(int, width);
    QFETCH(QMargins, padding);
    QFETCH(int, cardWidth);
    RecordingWindow window;
    PremiumFormLayout page(new QLabel("content"), new QLabel("header"), &window);
    page.resize(width, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.targetCardPadding(), padding);
    QTRY_COMPARE(page.card()->layout()->contentsMargins(), padding);
    QCOMPARE(page.card()->width(), cardWidth);
    // Whole-pixel rounding needs the tolerance: at width 699 a 560 card starting at 69 has its
    // centre at 348, while 699 / 2 gives 349.
    QVERIFY(qAbs(page.card()->geometry().center().x() - width / 2) <= 1);
}

void FormKitTest::cardTallerThanTheWindowScrollsIntoReach() {
    RecordingWindow window;
    // A form as tall as the wizard's with its header, its last button at the bottom.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* filler = new QLabel("fields");
    // 760 plus the card's vertical padding of 36 + 36 is 832, already more than the 768 window
    // before the button is counted.
    filler->setFixedHeight(760);
    column->addWidget(filler);
    auto* finish = new PremiumButton("Finish");
    int pressed = 0;
    finish->setOnPressed([&] { ++pressed; });
    column->addWidget(finish);
    PremiumFormLayout page(content, new QLabel("header"), &window);
    page.resize(1024, 768);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(page.card()->layout()->contentsMargins(), QMargins(48, 36, 48, 36));

    // Nothing is cut off: the card keeps the height its content needs.
    QVERIFY(page.card()->height() >= page.card()->sizeHint().height());
    // Lying inside the page's rectangle is not enough, because the scrolled view may still clip
    // the button; the visible region must not be empty either.
    const auto onScreen = [&] {
        const QRect inPage(finish->mapTo(&page, QPoint(0, 0)), finish->size());
        return page.rect().contains(inPage) && !finish->visibleRegion().isEmpty();
    };
    QVERIFY(!onScreen());

    // The wheel over the card brings the button up, and it takes a click. (A
    // wheel sent by hand is not passed up from the label under the pointer,
    // so it goes where the window system's would end up: the scrolled view.)
    auto* area = page.findChild<QScrollArea*>();
    QVERIFY(area);
    QWidget* view = area->viewport();
    // The limit of 20 turns makes a view that never scrolls fail at the check below instead of
    // looping forever.
    for (int turn = 0; turn < 20 && !onScreen(); ++turn) {
        const QPoint at = view->rect().center();
        // An angle delta of -120 is one ordinary wheel notch downwards.
        QWheelEvent wheel(QPointF(at), view->mapToGlobal(QPointF(at)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    QVERIFY(onScreen());
    QTest::mouseClick(finish, Qt::LeftButton, {}, finish->rect().center());
    QCOMPARE(pressed, 1);

    // A window tall enough shows the card whole and centred, with nothing to scroll.
    page.resize(1024, 1100);
    QTRY_VERIFY(onScreen());
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
}

void FormKitTest::textFieldValidation() {
    QWidget form;
    auto* plain = new PremiumTextField("Store name", KitIcon::inventory(), &form);
    auto* checked = new PremiumTextField("Password", KitIcon::person(), &form);
    checked->setValidator(required);
    checked->setObscureText(true);
    QCOMPARE(checked->input()->echoMode(), QLineEdit::Password);

    // Typing before the form validates shows nothing.
    checked->input()->setFocus();
    QTest::keyClicks(checked->input(), "a");
    QVERIFY(!checked->errorText());

    // "a" is shorter than three characters, so the form fails, and from here on the checked field
    // shows its errors.
    QVERIFY(!PremiumTextField::validateAll(&form));
    QVERIFY(!plain->errorText());  // no validator, never an error
    QCOMPARE(checked->errorText(), std::optional<QString>("Too short"));
    QCOMPARE(checked->borderColor(), QColor(0xEF, 0x44, 0x44));
    // Then the message follows the typing until the text is valid.
    QTest::keyClick(checked->input(), Qt::Key_Backspace);
    QCOMPARE(checked->errorText(), std::optional<QString>("Required"));
    // The error goes only with the third key: "a" and "ab" are still too short.
    QTest::keyClicks(checked->input(), "abc");
    QVERIFY(!checked->errorText());
    QVERIFY(PremiumTextField::validateAll(&form));

    QString submitted;
    checked->setOnSubmitted([&](const QString& t) { submitted = t; });
    QTest::keyClick(checked->input(), Qt::Key_Return);
    QCOMPARE(submitted, QStringLiteral("abc"));
}

void FormKitTest::premiumButtonStates() {
    PremiumButton button("Continue");
    int runs = 0;
    button.setOnPressed([&] { ++runs; });
    button.resize(400, 60);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setLayoutDirection(Qt::LeftToRight);
    // The arrow must sit in the last quarter of the 400 pixel width, and in the first quarter once
    // the direction is reversed.
    QVERIFY(button.arrowRect().right() > 300);
    button.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(button.arrowRect().left() < 100);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(200, 30));
    QCOMPARE(runs, 1);

    button.setLoading(true);
    QVERIFY(!button.isActionEnabled());
    QVERIFY(button.arrowRect().isNull());
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    // The same point ran the action a moment ago; while loading, the click must neither run it nor
    // leave the button scaled.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(200, 30));
    QCOMPARE(runs, 1);
    QCOMPARE(button.targetScale(), 1.0);
}

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp, so its moc
// output has to be included after it.
QTEST_MAIN(FormKitTest)
#include "form_kit_test.moc"
