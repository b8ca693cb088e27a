/*
 * Drives the shared widgets through Qt Test, mostly by sending clicks and events and then reading
 * back the text, sizes, geometry or rendered pixels they report. Language comes from one
 * process-wide Localization instance, which each test starts in Arabic, so expected texts depend
 * on what a test has set since. Changes that need the event loop are awaited with the QTRY macros,
 * while those expected at once use plain comparisons. The fade and icon tests compare whole
 * images: the same content is drawn in two ways onto the same background, and every pixel must
 * match.
 */
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/ui/components/app_logo.h"
#include "core/ui/components/category_tabs.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/components/fade_slide_in.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/hover_wrapper.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/language_toggle.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/components/subtle_switcher.h"
#include "core/ui/functions/message_overlay.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

#include <memory>

namespace {
// Keeps the language in memory.
class MemoryLanguageStore final : public LanguageStore {
public:
    // Starts as Arabic, the language init() sets, so the cubit and the Localization instance agree
    // before the first tap.
    QString stored = QStringLiteral("ar");
    Result<QString> loadLanguage() override { return stored; }
    // Accepts any code without checking it and reports success; a test reads `stored` to see what
    // was last saved.
    Result<void> saveLanguage(const QString& code) override {
        stored = code;
        return {};
    }
};

// Writes a 40 x 40 solid red picture and returns its full path. QImage picks the file format from
// the suffix in `name`, and the file lasts only as long as `dir`, so the directory object must
// outlive every use of the path.
QString writeImage(const QTemporaryDir& dir, const QString& name) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}
}  // namespace

class SharedViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. The Localization instance outlives a single test, and
    // headerUserCard() leaves it in English, so without this reset the Arabic texts expected
    // elsewhere would depend on the order of the tests.
    void init() { Localization::instance().setLanguageCode(QStringLiteral("ar")); }
    void languageToggleFlipsDirectionAndTexts();
    void headerSizesFollowTheWindowWidth_data();
    void headerSizesFollowTheWindowWidth();
    void headerUserCard();
    void emptyStateButtonNeedsLabelAndAction();
    void categoryTabs();
    void chipImageFallsBackWhenFileIsGone();
    void appLogoFallsBackToTheBuiltInLogo();
    void fadeSlideInEndsInPlace();
    void aKeptFadeDrawsAsOneDrawnAtEveryFrame();
    void aFadeLooksAsTheStockOpacityEffect();
    void subtleSwitcherReplacesByKey();
    void hoverWrapperRebuildsWithTheFlag();
    void aMirroredIconIsDrawnInTheColourAsked();
};

// Follows one tap the whole way: toggle, cubit, store, then the direction and texts of a header
// that is already on screen.
void SharedViewsTest::languageToggleFlipsDirectionAndTexts() {
    auto store = std::make_shared<MemoryLanguageStore>();
    LocaleCubit cubit(store);
    // From here the language follows the cubit, which is a local of this test. The matching
    // follow(nullptr) at the end detaches it before it goes out of scope.
    Localization::instance().follow(&cubit);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* header = new ScreenHeader({QStringLiteral("Products"), QStringLiteral("All items"), KitIcon::inventory()});
    // The last field picks the role text: true gives the manager's title here, false gives the
    // cashier's in headerUserCard().
    header->setCurrentUser({QStringLiteral("Sara"), {}, true});
    auto* toggle = new LanguageToggle;
    layout->addWidget(header);
    layout->addWidget(toggle);
    MessageOverlay overlay(page);
    overlay.resize(1000, 400);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));

    QCOMPARE(header->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(header->userCard()->captionText(), QStringLiteral("المستخدم الحالي"));
    QCOMPARE(header->userCard()->roleText(), QStringLiteral("مدير النظام"));
    QVERIFY(toggle->isArabic());

    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->enButtonRect().center());
    QCOMPARE(cubit.state(), QStringLiteral("en"));
    QCOMPARE(store->stored, QStringLiteral("en"));
    QCOMPARE(header->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(header->userCard()->captionText(), QStringLiteral("Current User"));
    QCOMPARE(header->userCard()->roleText(), QStringLiteral("System Manager"));
    QVERIFY(!toggle->isArabic());
    // The user card sits at the end: right in English, left in Arabic.
    const auto cardX = [&] { return header->userCard()->mapTo(&overlay, QPoint(0, 0)).x(); };
    // The position is taken in overlay coordinates, so on a 1000 px wide overlay the card must
    // start beyond 500. It is retried because the layout moves its widgets on a later turn of the
    // loop, after the direction has already changed.
    QTRY_VERIFY(cardX() > overlay.width() / 2);

    // Tapping the language already on asks again (and stores it again).
    QSignalSpy asked(toggle, &LanguageToggle::languageRequested);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->enButtonRect().center());
    QCOMPARE(asked.count(), 1);

    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->arButtonRect().center());
    QCOMPARE(header->layoutDirection(), Qt::RightToLeft);
    QTRY_VERIFY(cardX() < overlay.width() / 2);
    QCOMPARE(header->userCard()->captionText(), QStringLiteral("المستخدم الحالي"));
    // Reached only if every check above passed, since a failed QCOMPARE or QVERIFY returns from
    // the function at once.
    Localization::instance().follow(nullptr);
}

// Each row runs the test below once. The widths sit on both sides of the two steps: 599 and 600
// for the first, 899 and 900 for the second. The subtitle grows only at the first step, from 14 to
// 16, while the title grows at both.
void SharedViewsTest::headerSizesFollowTheWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("title");
    QTest::addColumn<double>("subtitle");
    QTest::addRow("599") << 599 << 24.0 << 14.0;
    QTest::addRow("600") << 600 << 27.2 << 16.0;
    QTest::addRow("899") << 899 << 27.2 << 16.0;
    QTest::addRow("900") << 900 << 32.0 << 16.0;
}

void SharedViewsTest::headerSizesFollowTheWindowWidth() {
    QFETCH(int, width);
    QFETCH(double, title);
    QFETCH(double, subtitle);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new ScreenHeader({QStringLiteral("T"), QStringLiteral("S"), KitIcon::bell()});
    layout->addWidget(header);
    window.resize(width, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(header->currentTitleSize(), title);
    QCOMPARE(header->currentSubtitleSize(), subtitle);
    // The logical size may be fractional, but the drawn font takes whole pixels: 27.2 is drawn at
    // 27, while 24 and 32 stay as they are.
    QCOMPARE(header->drawnTitlePixelSize(), qRound(title));
    // A window resized across the line follows.
    window.resize(width < 900 ? 1200 : 500, 300);
    // The resize crosses a step in either direction: 599, 600 and 899 grow to 1200 and expect 32,
    // while 900 shrinks to 500 and expects 24.
    QTRY_COMPARE(header->currentTitleSize(), width < 900 ? 32.0 : 24.0);
}

void SharedViewsTest::headerUserCard() {
    QTemporaryDir dir;
    ScreenHeader header({QStringLiteral("T"), QStringLiteral("S"), KitIcon::bell()});
    // Set after the header is built but before the user is given, so the role text below is
    // expected in English.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    // No file of this name is ever written, so the card has a path but nothing to load. The second
    // call gives a real picture and must bring the photo back.
    header.setCurrentUser({QStringLiteral("Omar"), dir.filePath("missing.png"), false});
    QVERIFY(!header.userCard()->showsPhoto());
    QCOMPARE(header.userCard()->roleText(), QStringLiteral("Cashier"));
    header.setCurrentUser({QStringLiteral("Omar"), writeImage(dir, "omar.png"), false});
    QVERIFY(header.userCard()->showsPhoto());

    QSignalSpy tapped(&header, &ScreenHeader::currentUserCardTapped);
    header.resize(900, 120);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    QTest::mouseClick(header.userCard(), Qt::LeftButton, {}, header.userCard()->rect().center());
    QCOMPARE(tapped.count(), 1);
}

// Covers a missing label, a missing action, and both present. The button exists only in the last
// case, so `runs` can reach 1 only through the click at the end.
void SharedViewsTest::emptyStateButtonNeedsLabelAndAction() {
    int runs = 0;
    EmptyState noLabel({EmptyStateVariant::products, {}, {}, {}, {}, {}, [&] { ++runs; }});
    QVERIFY(!noLabel.actionButton());
    QCOMPARE(noLabel.titleText(), QStringLiteral("لا توجد منتجات"));
    QCOMPARE(noLabel.layoutDirection(), Qt::RightToLeft);

    EmptyState noAction({EmptyStateVariant::products, {}, {}, {}, QStringLiteral("Add"), {}, {}});
    QVERIFY(!noAction.actionButton());

    // Only the title, the label and the button's icon are given here. The empty subtitle and icon
    // fall back to those of the notifications variant, the subtitle in Arabic because of init().
    EmptyState full({EmptyStateVariant::notifications,
                     {},
                     QStringLiteral("No alerts"),
                     {},
                     QStringLiteral("Add"),
                     KitIcon::check(),
                     [&] { ++runs; }});
    QVERIFY(full.actionButton());
    QCOMPARE(full.titleText(), QStringLiteral("No alerts"));
    QCOMPARE(full.subtitleText(), QStringLiteral("سيتم عرض التنبيهات هنا عند توفرها"));
    QCOMPARE(full.shownIcon(), KitIcon::bell());
    QCOMPARE(full.actionButton()->buttonHeight(), 44.0);
    QCOMPARE(full.actionButton()->label(), QStringLiteral("Add"));
    full.show();
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    QTest::mouseClick(full.actionButton(), Qt::LeftButton, {}, full.actionButton()->rect().center());
    QCOMPARE(runs, 1);
}

void SharedViewsTest::categoryTabs() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new CategoryTabs;
    layout->addWidget(tabs);
    // With no categories the bar asks for no space and hides itself; the same zero size must
    // return when the list is emptied at the end.
    QCOMPARE(tabs->sizeHint(), QSize(0, 0));
    QVERIFY(tabs->isHidden());

    QStringList log;
    // The three actions are given in the order tap, long press, double tap. Each writes its own
    // prefix to the log, so the checks below can tell which gesture fired and for which chip.
    tabs->setActions({[&](const QString& n) { log << "tap:" + n; }, [&](const QString& n) { log << "long:" + n; },
                      [&](const QString& n) { log << "double:" + n; }});
    tabs->setCategories({QStringLiteral("Drinks"), QStringLiteral("Food"), QStringLiteral("Sweets")},
                        QStringLiteral("Food"));
    window.resize(600, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(tabs->height(), 44);
    QCOMPARE(tabs->chips().size(), 3);
    QVERIFY(tabs->chip("Food")->isSelected());
    QVERIFY(tabs->chip("Food")->showsCheck());
    QVERIFY(!tabs->chip("Drinks")->showsCheck());
    // In the given order, 8 px apart.
    QCOMPARE(tabs->chip("Food")->x() - tabs->chip("Drinks")->geometry().right() - 1, 8);

    CategoryChip* drinks = tabs->chip("Drinks");
    QTest::mouseClick(drinks, Qt::LeftButton, {}, drinks->rect().center());
    QTest::mouseDClick(drinks, Qt::LeftButton, {}, drinks->rect().center());
    // The button is held down, not clicked: QTRY_VERIFY keeps the event loop turning until the
    // long press is reported, and only then is the button released. The release must add neither a
    // second long press nor a tap, which the count and the last log entry check.
    QTest::mousePress(drinks, Qt::LeftButton, {}, drinks->rect().center());
    QTRY_VERIFY(log.contains("long:Drinks"));
    QTest::mouseRelease(drinks, Qt::LeftButton, {}, drinks->rect().center());
    QCOMPARE(log.count("long:Drinks"), 1);
    QCOMPARE(log.last(), QStringLiteral("long:Drinks"));  // the long press is no tap
    QVERIFY(log.contains("double:Drinks"));

    // Without the optional actions nothing breaks.
    tabs->setActions({[&](const QString& n) { log << "tap:" + n; }, {}, {}});
    QTest::mouseDClick(drinks, Qt::LeftButton, {}, drinks->rect().center());

    // Emptying a bar that is already on screen must also bring its actual height to 0, not only
    // its size hint.
    tabs->setCategories({}, {});
    QCOMPARE(tabs->sizeHint(), QSize(0, 0));
    QCOMPARE(tabs->height(), 0);
}

void SharedViewsTest::chipImageFallsBackWhenFileIsGone() {
    QTemporaryDir dir;
    const QString drinks = writeImage(dir, "drinks.png");
    const QString food = writeImage(dir, "food.png");
    CategoryTabs tabs;
    // The selected chip shows its picture in place of the check mark, so showsImage() and
    // showsCheck() are opposites for it.
    tabs.setCategories({"Drinks", "Food"}, "Drinks", {{"Drinks", drinks}, {"Food", food}});
    QVERIFY(tabs.chip("Drinks")->showsImage());
    QVERIFY(!tabs.chip("Drinks")->showsCheck());
    QFile::remove(drinks);
    QFile::remove(food);
    // The arguments are the same as in the first call, so only the missing files can change the
    // result. The selected chip returns to its check mark; the other has neither picture nor
    // check.
    tabs.setCategories({"Drinks", "Food"}, "Drinks", {{"Drinks", drinks}, {"Food", food}});
    QVERIFY(!tabs.chip("Drinks")->showsImage());
    QVERIFY(tabs.chip("Drinks")->showsCheck());
    QVERIFY(!tabs.chip("Food")->showsImage());
    QVERIFY(!tabs.chip("Food")->showsCheck());
}

// The store logo is tried with no path, a good picture, a path to nothing and a file that cannot
// be decoded. Only the good picture replaces the built-in logo, and setting a bad path afterwards
// must bring the built-in one back.
void SharedViewsTest::appLogoFallsBackToTheBuiltInLogo() {
    QTemporaryDir dir;
    AppLogo logo(120, 60);
    QVERIFY(logo.showsBuiltInLogo());
    QVERIFY2(!logo.pixmap().isNull(), "the built-in logo ships with the application");
    logo.setStoreLogoPath(writeImage(dir, "store.png"));
    QVERIFY(!logo.showsBuiltInLogo());
    logo.setStoreLogoPath(dir.filePath("deleted.png"));
    QVERIFY(logo.showsBuiltInLogo());
    QFile broken(dir.filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    // Closing flushes the text to disk, so the logo meets a file that exists and has content but
    // is no picture, unlike the missing file before it.
    broken.close();
    logo.setStoreLogoPath(broken.fileName());
    QVERIFY(logo.showsBuiltInLogo());
}

void SharedViewsTest::fadeSlideInEndsInPlace() {
    auto* label = new QLabel(QStringLiteral("hello"));
    FadeSlideIn fade(label, 200, QPointF(0, 0.2));
    fade.resize(200, 40);
    QCOMPARE(fade.currentShift(), QPointF(0, 8));  // 0.2 x 40 px before it starts
    fade.show();
    // Once the entrance is over, the child must stand at the origin with no graphics effect left
    // on it, so later repaints do not go through one.
    QTRY_COMPARE(fade.progress(), 1.0);
    QCOMPARE(label->pos(), QPoint(0, 0));
    QVERIFY(!label->graphicsEffect());
}

namespace {
// A label that counts how often it is drawn.
class CountedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Counts each paint event, including those caused by render(), so an unchanged count across a
    // rendered frame shows that the label itself was not drawn again.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// Builds the same styled panel for each side of an image comparison; any difference in font,
// colour or margins would show up as a pixel difference. The returned widget has no parent, so the
// caller has to give it one, and `label` optionally hands back the counted label inside it.
QWidget* headerBody(const QString& text, CountedLabel** label = nullptr) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* shown = new CountedLabel(text, body);
    shown->setStyleSheet(QStringLiteral("color: #1f6f5c; font-size: 20px;"));
    layout->addWidget(shown);
    if (label) *label = shown;
    return body;
}

// A fading, sliding panel held at one moment of its entrance.
struct HeldFade {
    // The order matters: keepChildDrawn() is chosen before the panel is shown, and pause() comes
    // after show() because Qt pauses only a running animation. From then on the clock stands still
    // and at() alone moves it.
    explicit HeldFade(bool kept, const QString& text = QStringLiteral("Invoices")) {
        QWidget* body = headerBody(text, &label);
        fade = std::make_unique<FadeSlideIn>(body, 700, QPointF(0, 0.4));
        if (kept) fade->keepChildDrawn();
        fade->resize(240, 80);
        fade->show();
        animation = fade->findChild<QVariantAnimation*>();
        animation->pause();
    }
    // Moves the paused entrance to `ms` and renders that frame. The white fill gives every image
    // the same ground under the translucent panel, so that two frames can be compared pixel by
    // pixel.
    QImage at(int ms) {
        animation->setCurrentTime(ms);
        QImage image(fade->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        fade->render(&image);
        return image;
    }
    // The same panel under the stock opacity effect, at this moment's place
    // and opacity.
    QImage stock() const {
        // Reads the shift and progress the fade has now, so at() must be called first for the
        // moment wanted. A fresh frame is built on each call; the body is its child and goes with
        // it.
        QWidget frame;
        frame.resize(fade->size());
        QWidget* body = headerBody(label->text());
        body->setParent(&frame);
        const QPointF shift = fade->currentShift();
        // Widgets stand on whole pixels, so the shift is rounded. It starts at 0.4 x 80 = 32 px
        // down and shrinks to 0 as the entrance proceeds.
        body->setGeometry(QRect(QPoint(qRound(shift.x()), qRound(shift.y())), frame.size()));
        auto* effect = new QGraphicsOpacityEffect(body);
        effect->setOpacity(fade->progress());
        body->setGraphicsEffect(effect);
        frame.show();
        // A null image never equals a rendered frame, so a window that fails to appear fails the
        // comparison instead of passing unnoticed.
        if (!QTest::qWaitForWindowExposed(&frame)) return {};
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        frame.render(&image);
        return image;
    }
    std::unique_ptr<FadeSlideIn> fade;
    CountedLabel* label = nullptr;
    // Found among the children of `fade`, which owns it; the pointer is valid only while `fade`
    // lives.
    QVariantAnimation* animation = nullptr;
};
}  // namespace

// A child kept drawn slides and fades exactly as one drawn again at every
// frame, is not drawn again while it only moves, and shows a change at once.
void SharedViewsTest::aKeptFadeDrawsAsOneDrawnAtEveryFrame() {
    HeldFade kept(true);
    HeldFade drawn(false);
    QVERIFY(QTest::qWaitForWindowExposed(kept.fade.get()));
    QVERIFY(QTest::qWaitForWindowExposed(drawn.fade.get()));
    // Lets the events still waiting from showing the windows run before the frames are compared
    // and the paints counted.
    QCoreApplication::processEvents();
    for (const int ms : {40, 120, 300}) QCOMPARE(kept.at(ms), drawn.at(ms));
    // Taken after three frames, so the first drawing is already included. The step to 200 ms then
    // only moves and fades the panel, and the count must stay the same.
    const int paints = kept.label->paints;
    QCOMPARE(kept.at(200), drawn.at(200));
    QCOMPARE(kept.label->paints, paints);

    const QImage before = kept.at(400);
    for (HeldFade* fade : {&kept, &drawn}) fade->label->setText(QStringLiteral("Notes"));
    QCoreApplication::processEvents();
    // Rendered at the same 400 ms as `before`, so shift and opacity are equal and only the new
    // text can make the images differ. The last check then compares it with the panel that is
    // drawn every time.
    const QImage changed = kept.at(400);
    QVERIFY(changed != before);
    QCOMPARE(changed, drawn.at(400));
}

// Drawn through a picture of its own, a fade still shows what the stock
// effect would at each frame, kept or not, and a fade after a finished one
// shows its own panel, not what the one before left in a reused picture.
void SharedViewsTest::aFadeLooksAsTheStockOpacityEffect() {
    for (const bool kept : {true, false}) {
        HeldFade first(kept);
        QVERIFY(QTest::qWaitForWindowExposed(first.fade.get()));
        QCoreApplication::processEvents();
        for (const int ms : {30, 150, 400, 650}) {
            const QImage drawn = first.at(ms);
            QCOMPARE(drawn, first.stock());
        }
        // 700 ms is the full duration, so this ends the entrance. The effect on the panel must
        // then go, which is awaited because it may take a turn of the loop.
        first.at(700);
        QTRY_VERIFY(!first.label->parentWidget()->graphicsEffect());

        // Another text than the first panel's, so anything left over from the earlier fade would
        // show in the comparison.
        HeldFade next(kept, QStringLiteral("Stock"));
        QVERIFY(QTest::qWaitForWindowExposed(next.fade.get()));
        QCoreApplication::processEvents();
        for (const int ms : {60, 300}) {
            const QImage drawn = next.at(ms);
            QCOMPARE(drawn, next.stock());
        }
    }
}

void SharedViewsTest::subtleSwitcherReplacesByKey() {
    SubtleSwitcher switcher(240);
    switcher.resize(200, 100);
    switcher.show();
    // QPointer turns null when its widget is destroyed, which is how the checks below see that the
    // switcher deleted a replaced child.
    QPointer<QLabel> first = new QLabel("a");
    switcher.setChild(first, "a");
    // The first child has nothing to replace, so it appears without a transition.
    QVERIFY(!switcher.isSwitching());
    QPointer<QLabel> second = new QLabel("b");
    switcher.setChild(second, "b");
    QVERIFY(switcher.isSwitching());
    QVERIFY(second->width() < 200);  // starts a little smaller
    QTRY_VERIFY(first.isNull());
    QCOMPARE(second->geometry(), QRect(0, 0, 200, 100));
    // The same key swaps without a transition.
    QPointer<QLabel> third = new QLabel("b2");
    switcher.setChild(third, "b");
    QVERIFY(!switcher.isSwitching());
    // Checked without returning to the event loop: with an unchanged key the old child must
    // already be gone when setChild() returns. With a new key it stays until the transition is
    // over.
    QVERIFY(second.isNull());
    QCOMPARE(switcher.currentChild(), third.data());
}

void SharedViewsTest::hoverWrapperRebuildsWithTheFlag() {
    QList<bool> builds;
    HoverWrapper wrapper([&](bool hovered) {
        builds << hovered;
        return new QLabel(hovered ? "on" : "off");
    });
    // The content is built once on construction, before any pointer event.
    QCOMPARE(builds, QList<bool>{false});
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Sent straight to the widget, so the test does not depend on where the real pointer is, and
    // the rebuild has happened by the time sendEvent() returns.
    QCoreApplication::sendEvent(&wrapper, &enter);
    QVERIFY(wrapper.isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&wrapper, &leave);
    // The extra parentheses keep the commas inside the braces from being read as separate
    // arguments of the macro.
    QCOMPARE(builds, (QList<bool>{false, true, false}));
    QCOMPARE(qobject_cast<QLabel*>(wrapper.content())->text(), QStringLiteral("off"));
}

// Under a mirror an icon is drawn from its drawing, not copied: each colour
// keeps its own, whichever was drawn before.
void SharedViewsTest::aMirroredIconIsDrawnInTheColourAsked() {
    const KitIcon arrow = KitIcon::arrowForward();
    auto mirrored = [](const std::function<void(QPainter&)>& draw) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Together with the scale below, this maps x to 20 - x, a mirror about the middle of the
        // 20 px image. The box from 3 to 17 lands on itself, so the arrow stays fully inside.
        p.translate(20, 0);
        p.scale(-1, 1);
        draw(p);
        return image;
    };
    const QRectF box(3, 3, 14, 14);
    // Red comes back after blue, so a drawing kept from the previous colour would be caught on the
    // second or third pass.
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red)}) {
        const QImage drawn = mirrored([&](QPainter& p) { arrow.paint(p, box, color); });
        const QImage expected = mirrored([&](QPainter& p) { QSvgRenderer(arrow.svg(color)).render(&p, box); });
        QCOMPARE(drawn, expected);
    }
}

// The moc output is included right after this line because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(SharedViewsTest)
#include "shared_views_test.moc"
