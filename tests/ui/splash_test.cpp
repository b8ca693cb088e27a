#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/font_loader.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/kept_pictures.h"
#include "features/activation/ui/splash_painters.h"
#include "features/activation/ui/splash_pictures.h"
#include "features/activation/ui/splash_widgets.h"
#include "features/activation/ui/startup_screen.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
QImage paintBackground(double t, bool arabic, QSize size = {320, 200}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    SplashBackgroundPainter(t, arabic).paint(p, size);
    return image;
}
QImage paintWaves(double t, bool arabic, QSize size = {300, 220}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    BottomWavePainter(t, arabic).paint(p, size);
    return image;
}
// Shows a 1000 x 600 splash and waits until its loading line has settled,
// so that only the ambient animation moves between two draws.
bool showSettled(AnimatedStartupSplash& splash) {
    splash.resize(1000, 600);
    splash.show();
    if (!QTest::qWaitForWindowExposed(&splash)) return false;
    const LoadingLine* line = splash.brandPanel()->loadingLine();
    return QTest::qWaitFor([&] { return splash.isProgressComplete() && line->fillWidth() == line->targetFillWidth(); },
                           5000);
}
}  // namespace

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    // First: nothing in this process has used a font before it.
    void fontsLoadedAheadAreThereForTheFirstTextMeasured();
    void particlesAndGrainAreFixed();
    void paintersAreDeterministicAndMirror();
    void cycleEndsMeetItsStart();
    void repaintRules();
    void loadingLineGrowsFromTheReadingStart();
    void brandPanelStatusRotation();
    void startupScreenWaitsAtLeastOneAndAHalfSeconds();
    void languageSwitchDuringSplashMirrorsInPlace();
    void aHeldSplashStaysUntilTheStoreIsReadyAndSaysWhatItDoes();
    void initTestCase();
    void picturesMadeAheadAreThoseMadeWhenAsked();
    void picturesKeptByOneStartAreThoseTheNextDraws();
    void aKeptPictureIsUsedOnlyWholeAndForItsKey();
    void theGroundUnderTheColumnsIsNeverSeen();
    void theSplashDrawsTheSameWithOrWithoutTheApplicationsStyleSheet();
    void theColumnsGroundIsItsGradientWholeOrInPart();
    void theFirstFrameIsToldOnceAfterItIsDrawn();
};

// The start loads the bundled fonts on a thread of its own and measures the
// splash's first texts meanwhile: those must already be set in the bundled
// families, and Arabic text must still find the riyal sign.
void SplashTest::fontsLoadedAheadAreThereForTheFirstTextMeasured() {
    FontLoader::loadAhead();
    const QFont latin = KitPainting::manropeFont(13.5, 500, 0.2);
    QCOMPARE(QFontInfo(latin).family(), FontLoader::kLatinFamily);
    QVERIFY(QFontMetricsF(latin).horizontalAdvance(QStringLiteral("Version 1.0.0")) > 0);
    const QStringList families = FontLoader::ensureLoaded();
    for (const QString& family : {FontLoader::kLatinFamily, FontLoader::kArabicFamily, FontLoader::riyalFamily()})
        QVERIFY2(families.contains(family), qPrintable(family));
    QVERIFY(QFont::substitutes(FontLoader::kArabicFamily).contains(FontLoader::riyalFamily()));
    QFont arabic;
    arabic.setFamilies(AppTheme::fontFamiliesFor(QStringLiteral("ar")));
    arabic.setPixelSize(14);
    QCOMPARE(QFontInfo(arabic).family(), FontLoader::kArabicFamily);
}

void SplashTest::particlesAndGrainAreFixed() {
    const auto& particles = SplashBackgroundPainter::particles();
    QCOMPARE(particles.size(), 16);
    QCOMPARE(&SplashBackgroundPainter::particles(), &particles);  // made once
    for (const auto& p : particles) {
        QVERIFY(p.x >= 0 && p.x < 1 && p.y >= 0 && p.y < 1);
        QVERIFY(p.radius >= 0.6 && p.radius <= 1.9);
        QVERIFY(p.speed >= 0.25 && p.speed <= 0.65);
        QVERIFY(p.phase >= 0 && p.phase < 2 * M_PI);
    }
    QCOMPARE(SplashBackgroundPainter::grain().size(), 120);
    // Independent generators per item: distinct seeds give distinct points.
    QVERIFY(particles[0].x != particles[1].x);
    QVERIFY(SplashBackgroundPainter::grain()[0] != SplashBackgroundPainter::grain()[1]);
}

void SplashTest::paintersAreDeterministicAndMirror() {
    QCOMPARE(paintBackground(0.3, false), paintBackground(0.3, false));
    QCOMPARE(paintWaves(0.3, true), paintWaves(0.3, true));
    QVERIFY(paintBackground(0.3, false) != paintBackground(0.3, true));
    QVERIFY(paintWaves(0.3, false) != paintWaves(0.3, true));

    const QSizeF size(1000, 500);
    QCOMPARE(SplashBackgroundPainter(0, false).upperGlowCentre(size).x(), 220.0);
    QCOMPARE(SplashBackgroundPainter(0, true).upperGlowCentre(size).x(), 780.0);
    QCOMPARE(SplashBackgroundPainter(0, false).lowerGlowCentre(size).x(), 600.0);
    QCOMPARE(SplashBackgroundPainter(0, true).lowerGlowCentre(size).x(), 400.0);
    // The base gradient starts at the top reading-start corner (s = 0.5 at t = 0).
    const auto ltr = SplashBackgroundPainter(0, false).baseGradientLine(size);
    const auto rtl = SplashBackgroundPainter(0, true).baseGradientLine(size);
    QCOMPARE(ltr.first, QPointF((0.06 - 1 + 1) / 2 * 1000, 0));
    QCOMPARE(rtl.first, QPointF((1 - 0.06 + 1) / 2 * 1000, 0));
    QCOMPARE(ltr.second.y(), rtl.second.y());

    // The waves: line opacities from 0.11 down to about 0.036.
    QCOMPARE(BottomWavePainter::lineOpacity(0), 0.11);
    QVERIFY(qAbs(BottomWavePainter::lineOpacity(13) - (1 - 13.0 / 14) * 0.08 - 0.03) < 1e-12);
}

void SplashTest::cycleEndsMeetItsStart() {
    // Everything but the drift and the sweep is periodic in t; the waves wholly so.
    QCOMPARE(paintWaves(0.0, false), paintWaves(1.0, false));
    const QSizeF size(800, 600);
    QVERIFY((SplashBackgroundPainter(0, false).upperGlowCentre(size) -
             SplashBackgroundPainter(0.999999, false).upperGlowCentre(size))
                .manhattanLength() < 0.01);
}

void SplashTest::repaintRules() {
    QVERIFY(SplashBackgroundPainter(0.2, false).shouldRepaint(SplashBackgroundPainter(0.1, false)));
    QVERIFY(!SplashBackgroundPainter(0.2, true).shouldRepaint(SplashBackgroundPainter(0.2, false)));
    QVERIFY(BottomWavePainter(0.2, true).shouldRepaint(BottomWavePainter(0.2, false)));
    QVERIFY(!BottomWavePainter(0.2, true).shouldRepaint(BottomWavePainter(0.2, true)));
}

void SplashTest::loadingLineGrowsFromTheReadingStart() {
    QCOMPARE(AnimatedStartupSplash::loadingFraction(0), 0.12);
    QCOMPARE(AnimatedStartupSplash::loadingFraction(1), 0.92);
    LoadingLine line;
    line.resize(300, 30);
    line.setProgress(1.7);
    QCOMPARE(line.targetFillWidth(), 140.0);  // clamped
    QTRY_COMPARE(line.fillWidth(), 140.0);
    line.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(line.trackRect().left(), 0.0);
    line.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(line.trackRect().right(), 300.0);
}

void SplashTest::brandPanelStatusRotation() {
    QCOMPARE(BrandPanel::statusMessage(0, false), QStringLiteral("Loading configuration..."));
    QCOMPARE(BrandPanel::statusMessage(3, true), QStringLiteral("جاري إعداد بيئة المطعم..."));
    // The clock starts before the panel (and its timer), so a slow machine can only make it read longer.
    QElapsedTimer clock;
    clock.start();
    BrandPanel panel(false);
    QCOMPARE(panel.statusIndex(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(panel.statusIndex(), 1, 15000);
    QVERIFY(clock.elapsed() >= 3300);  // never before 3.5 s (coarse timers may run 5 % early)
    QCOMPARE(panel.statusText(), QStringLiteral("Connecting services..."));
    QVERIFY(panel.logoPath().endsWith("english-logo.png"));
    panel.setArabic(true);
    QCOMPARE(panel.statusText(), QStringLiteral("جاري الاتصال بالخدمات..."));
    QVERIFY(panel.logoPath().endsWith("arabic-logo.png"));
    QVERIFY(!panel.logo()->logo().isNull());
    QCOMPARE(panel.versionText(), QStringLiteral("الإصدار 1.0.0"));
}

void SplashTest::startupScreenWaitsAtLeastOneAndAHalfSeconds() {
    QCOMPARE(StartupScreen::remainingWaitMicros(0), 1'500'000);
    QCOMPARE(StartupScreen::remainingWaitMicros(400'000), 1'100'000);
    QCOMPARE(StartupScreen::remainingWaitMicros(2'000'000), 0);

    QElapsedTimer clock;
    clock.start();
    StartupScreen screen;
    auto* root = new QWidget;
    screen.setRootView(root);
    screen.resize(1024, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QSignalSpy finished(&screen, &StartupScreen::splashFinished);
    QSignalSpy shown(&screen, &StartupScreen::rootViewShown);
    QVERIFY(screen.isShowingSplash());
    QVERIFY(!root->isVisible());
    QVERIFY(screen.splash()->brandPanel()->statusIndex() == 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
    // On a loaded machine the 300 ms fade may already be over when the wait returns.
    QVERIFY(screen.isFading() || shown.count() == 1);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    QVERIFY(root->isVisible());
    QTRY_VERIFY(!screen.splash());
    QCOMPARE(root->geometry(), screen.rect());
    // A later language change does not bring the splash back.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    QVERIFY(!screen.splash());
    QVERIFY(!screen.isShowingSplash());
}

void SplashTest::languageSwitchDuringSplashMirrorsInPlace() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    StartupScreen screen;
    screen.resize(1000, 600);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimatedStartupSplash* splash = screen.splash();
    QVERIFY(!splash->isArabic());
    QCOMPARE(splash->brandPanel()->geometry(), QRect(0, 0, 350, 600));
    QCOMPARE(splash->artworkPanel()->geometry(), QRect(350, 0, 650, 600));
    QCOMPARE(splash->brandPanel()->statusText(), QStringLiteral("Loading configuration..."));

    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(screen.splash(), splash);  // the same splash, not a new one
    QVERIFY(splash->isArabic());
    QCOMPARE(splash->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(splash->brandPanel()->geometry(), QRect(650, 0, 350, 600));
    QCOMPARE(splash->artworkPanel()->geometry(), QRect(0, 0, 650, 600));
    QCOMPARE(splash->brandPanel()->statusText(), QStringLiteral("جاري تحميل التكوين..."));
    QCOMPARE(splash->brandPanel()->taglineText(), QStringLiteral("صُمّم بفخر لخدمة مطاعم المملكة العربية السعودية."));
    QCOMPARE(splash->brandPanel()->loadingLine()->layoutDirection(), Qt::RightToLeft);
    QVERIFY(splash->artworkPanel()->hasPicture());
}

// The first open of a big store outlasts the splash's time: the splash stays,
// its status says what the start is doing in both languages and stops
// turning, and the fade to the root view follows the release.
void SplashTest::aHeldSplashStaysUntilTheStoreIsReadyAndSaysWhatItDoes() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    StartupScreen screen;
    auto* root = new QWidget;
    screen.setRootView(root);
    screen.hold();
    screen.resize(1000, 600);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QSignalSpy finished(&screen, &StartupScreen::splashFinished);
    screen.showPreparingStore();
    BrandPanel* panel = screen.splash()->brandPanel();
    const QString preparing = QStringLiteral("Preparing the store for the first time; this may take a few minutes...");
    QCOMPARE(panel->statusText(), preparing);
    // Past the splash's own time and a turn of the status messages.
    QTest::qWait(4000);
    QCOMPARE(finished.count(), 0);
    QVERIFY(screen.isShowingSplash());
    QVERIFY(!root->isVisible());
    QCOMPARE(panel->statusText(), preparing);
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(panel->statusText(), QStringLiteral("جاري تجهيز المتجر لأول مرة، قد يستغرق ذلك بضع دقائق..."));

    screen.release();
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(root->isVisible(), 10000);
    Localization::instance().setLanguageCode(QStringLiteral("en"));
}

// The start has the splash's pictures made on another thread before the
// splash exists. What the panels then get must be what they would have made
// themselves, for the size the splash takes and, unprepared, for any other.
void SplashTest::picturesMadeAheadAreThoseMadeWhenAsked() {
    const QSize screenSize(1000, 600);
    const QSize panel = SplashPictures::artworkPanelSize(screenSize);
    const QSize other(640, 480);
    const QImage drawnHere = SplashPictures::artwork(panel);
    const QImage otherHere = SplashPictures::artwork(other);
    const QImage arabicHere = SplashPictures::logo(SplashPictures::arabicLogoPath());
    const QImage englishHere = SplashPictures::logo(SplashPictures::englishLogoPath());
    QVERIFY(!drawnHere.isNull());
    QVERIFY(!arabicHere.isNull());

    // Made ahead for the Arabic splash: the English logo is read where it is asked for.
    SplashPictures::prepare(screenSize, true);
    QCOMPARE(SplashPictures::artwork(panel), drawnHere);
    QCOMPARE(SplashPictures::artwork(other), otherHere);
    QCOMPARE(SplashPictures::logo(SplashPictures::arabicLogoPath()), arabicHere);
    QCOMPARE(SplashPictures::logo(SplashPictures::englishLogoPath()), englishHere);
    QVERIFY(SplashPictures::artworkReadable());

    // The artwork column's first frame, composed ahead, is the column as it
    // draws itself at that moment; it is handed over once.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    const QImage composed = SplashPictures::firstFrame(panel, 0, true);
    QVERIFY(!composed.isNull());
    QVERIFY(SplashPictures::firstFrame(panel, 0, true).isNull());
    AnimatedStartupSplash inPlace(true);
    inPlace.resize(screenSize);
    // The grab lays the columns out first.
    const QImage drawnInPlace = inPlace.artworkPanel()->grab().toImage();
    QCOMPARE(inPlace.artworkPanel()->size(), panel);
    QCOMPARE(drawnInPlace.convertToFormat(composed.format()), composed);
    // So are the waves at the bottom of the brand column, over its ground.
    const QSize wavesSize(SplashPictures::brandPanelWidth(screenSize.width()), SplashPictures::kWavesHeight);
    const QImage wavesComposed = SplashPictures::wavesFirstFrame(wavesSize, 0, true);
    QVERIFY(!wavesComposed.isNull());
    QVERIFY(SplashPictures::wavesFirstFrame(wavesSize, 0, true).isNull());
    // The column's texts lie over the waves: only what shows between them is compared.
    const QImage bare = [&] {
        BrandPanel& brand = *inPlace.brandPanel();
        for (QWidget* child : brand.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<BottomWaves*>(child)) child->hide();
        const QImage shot = brand.grab().toImage();
        return shot.copy(QRect(QPoint(0, shot.height() - SplashPictures::kWavesHeight), wavesSize));
    }();
    QCOMPARE(bare.convertToFormat(wavesComposed.format()), wavesComposed);

    // The panel the splash lays out is the size the pictures were made for.
    StartupScreen screen;
    screen.resize(screenSize);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.splash()->artworkPanel()->size(), panel);
}

namespace {
struct PreparedPictures {
    QImage logo, artwork, column, waves;
};

PreparedPictures takePrepared(const QSize& screenSize, bool arabic) {
    SplashPictures::prepare(screenSize, arabic);
    const QSize panel = SplashPictures::artworkPanelSize(screenSize);
    const QSize waves(SplashPictures::brandPanelWidth(screenSize.width()), SplashPictures::kWavesHeight);
    PreparedPictures taken{
        SplashPictures::logo(arabic ? SplashPictures::arabicLogoPath() : SplashPictures::englishLogoPath()),
        SplashPictures::artwork(panel), SplashPictures::firstFrame(panel, 0, arabic),
        SplashPictures::wavesFirstFrame(waves, 0, arabic)};
    SplashPictures::letGo();
    return taken;
}
}  // namespace

void SplashTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QDir(KeptPictures::directory()).removeRecursively();
}

// A start keeps the pictures it made for the next one, which maps them
// instead of drawing them: the next start must show exactly what this one
// did, and a picture kept for one language must not stand in for the other.
void SplashTest::picturesKeptByOneStartAreThoseTheNextDraws() {
    const QSize screenSize(1000, 600);
    SplashPictures::letGo();
    QDir(KeptPictures::directory()).removeRecursively();
    const PreparedPictures arabicMade = takePrepared(screenSize, true);
    // The artwork is the same in both languages and kept by the first; the
    // rest is made for English.
    const PreparedPictures englishMade = takePrepared(screenSize, false);
    QCOMPARE(QDir(KeptPictures::directory()).entryList(QDir::Files).size(), 7);
    const PreparedPictures arabicKept = takePrepared(screenSize, true);
    const PreparedPictures englishKept = takePrepared(screenSize, false);

    for (const auto& [made, kept] : {std::pair{arabicMade, arabicKept}, std::pair{englishMade, englishKept}}) {
        QVERIFY(!made.logo.isNull() && !made.artwork.isNull() && !made.column.isNull() && !made.waves.isNull());
        QCOMPARE(kept.logo, made.logo);
        QCOMPARE(kept.artwork, made.artwork);
        QCOMPARE(kept.column, made.column);
        QCOMPARE(kept.waves, made.waves);
    }
    QVERIFY(arabicKept.column != englishKept.column);
    QVERIFY(arabicKept.waves != englishKept.waves);
    QVERIFY(arabicKept.logo != englishKept.logo);
    // Drawn where they are asked for, with nothing made ahead.
    QCOMPARE(englishKept.artwork, SplashPictures::artwork(SplashPictures::artworkPanelSize(screenSize)));
    QCOMPARE(englishKept.logo, SplashPictures::logo(SplashPictures::englishLogoPath()));

    // Another size is drawn for that size, not taken from what was kept.
    const QSize smaller(800, 500);
    const PreparedPictures resized = takePrepared(smaller, false);
    QCOMPARE(resized.artwork.size(), SplashPictures::artwork(SplashPictures::artworkPanelSize(smaller)).size());
    QCOMPARE(resized.column.size(), SplashPictures::artworkPanelSize(smaller));
    QCOMPARE(resized.waves.width(), SplashPictures::brandPanelWidth(smaller.width()));
}

void SplashTest::aKeptPictureIsUsedOnlyWholeAndForItsKey() {
    const QString key = KeptPictures::keyFor(QStringLiteral("test"), {5, 3}, false);
    QVERIFY(!key.isEmpty());
    QCOMPARE(key, KeptPictures::keyFor(QStringLiteral("test"), {5, 3}, false));
    for (const QString& other : {KeptPictures::keyFor(QStringLiteral("test"), {5, 4}, false),
                                 KeptPictures::keyFor(QStringLiteral("test"), {5, 3}, true),
                                 KeptPictures::keyFor(QStringLiteral("other"), {5, 3}, false)})
        QVERIFY(other != key);
    // A source that is not there gives no key, and nothing is kept without one.
    QVERIFY(
        KeptPictures::keyFor(QStringLiteral("test"), {5, 3}, false, QStringLiteral("/nowhere/at/all.png")).isEmpty());
    QVERIFY(!KeptPictures::save(QStringLiteral("unkeyed"), QString(), QImage(4, 4, QImage::Format_RGB32)));

    // Odd widths: rows padded or not, in the forms the splash keeps.
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        QImage picture(5, 3, format);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixelColor(x, y, QColor(40 * x, 70 * y, 9, 255));
        QVERIFY(KeptPictures::save(QStringLiteral("test"), key, picture));
        const QImage kept = KeptPictures::load(QStringLiteral("test"), key);
        QCOMPARE(kept.format(), format);
        QCOMPARE(kept, picture);
        QVERIFY(KeptPictures::load(QStringLiteral("test"), key + QLatin1Char('x')).isNull());
        QVERIFY(KeptPictures::load(QStringLiteral("missing"), key).isNull());
    }

    // A file cut short, or grown, is not used.
    QImage plain(5, 3, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    QVERIFY(KeptPictures::save(QStringLiteral("test"), key, plain));
    const QString path = QDir(KeptPictures::directory()).filePath(QStringLiteral("test.picture"));
    const qint64 whole = QFileInfo(path).size();
    for (const qint64 size : {whole - 1, qint64(20), whole + 1}) {
        QVERIFY(KeptPictures::save(QStringLiteral("test"), key, plain));
        QCOMPARE(KeptPictures::load(QStringLiteral("test"), key), plain);
        QVERIFY(QFile::resize(path, size));
        QVERIFY(KeptPictures::load(QStringLiteral("test"), key).isNull());
    }
}

// The brand column is drawn as opaque, so the window's ground beneath it is
// never painted: every pixel of it must be its own.
void SplashTest::theGroundUnderTheColumnsIsNeverSeen() {
    for (const char* language : {"en", "ar"}) {
        Localization::instance().setLanguageCode(QString::fromLatin1(language));
        AnimatedStartupSplash splash(Localization::instance().isRightToLeft());
        // The loading line is left to settle: it moves between two draws.
        QVERIFY(showSettled(splash));
        BrandPanel* column = splash.brandPanel();
        // Drawn as opaque, the grab starts from an unfilled picture.
        const QImage own = column->grab().toImage();
        column->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage overGround = column->grab().toImage().convertToFormat(own.format());
        column->setAttribute(Qt::WA_OpaquePaintEvent, true);
        QCOMPARE(own, overGround);
        for (int y = 0; y < own.height(); y += 7)
            for (int x = 0; x < own.width(); x += 7) QCOMPARE(qAlpha(own.pixel(x, y)), 255);
    }
}

// The start puts on the application's style sheet only after the splash's
// first frame: the splash must look the same with it as without it.
void SplashTest::theSplashDrawsTheSameWithOrWithoutTheApplicationsStyleSheet() {
    const QString kept = qApp->styleSheet();
    for (const char* language : {"en", "ar"}) {
        Localization::instance().setLanguageCode(QString::fromLatin1(language));
        qApp->setStyleSheet(QString());
        AnimatedStartupSplash splash(Localization::instance().isRightToLeft());
        QVERIFY(showSettled(splash));
        // Both pictures in one turn, so the animation does not move between them.
        const QImage bare = splash.grab().toImage();
        qApp->setStyleSheet(AppTheme::themeForLocale(QString::fromLatin1(language)).styleSheet);
        const QImage styled = splash.grab().toImage();
        QCOMPARE(styled, bare);
    }
    qApp->setStyleSheet(kept);
}

// The start hangs the style sheet on this: it must come once, after the
// splash has painted, and not for later frames.
void SplashTest::theFirstFrameIsToldOnceAfterItIsDrawn() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    StartupScreen screen;
    QSignalSpy told(&screen, &StartupScreen::firstFrameDrawn);
    bool paintedWhenTold = false;
    int paints = 0;
    struct PaintCount : QObject {
        int* count;
        explicit PaintCount(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*count;
            return false;
        }
    } counter(&paints);
    screen.splash()->brandPanel()->installEventFilter(&counter);
    connect(&screen, &StartupScreen::firstFrameDrawn, this, [&] { paintedWhenTold = paints > 0; });
    screen.resize(800, 500);
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 0);  // nothing drawn yet
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_COMPARE(told.count(), 1);
    QVERIFY(paintedWhenTold);
    // The splash animates: later frames do not tell it again.
    QTRY_VERIFY(paints > 3);
    QCOMPARE(told.count(), 1);
}

// The brand column fills its rows with the colours of its gradient: whole or
// in part, that must be the gradient fill itself, pixel for pixel.
void SplashTest::theColumnsGroundIsItsGradientWholeOrInPart() {
    for (const QSize size : {QSize(350, 600), QSize(504, 900), QSize(358, 768)}) {
        BrandPanel column(false);
        column.resize(size);
        for (QWidget* child : column.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
        QImage gradientFill(size, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&gradientFill);
            QLinearGradient gradient(0, 0, 0, size.height());
            const QRgb stops[] = {Palette::kNightGround, Palette::kNightGroundMiddle, Palette::kNightGroundEdge,
                                  Palette::kNightGroundShade, Palette::kBrand};
            for (int i = 0; i < 5; ++i) gradient.setColorAt(i / 4.0, QColor::fromRgba(stops[i]));
            painter.fillRect(gradientFill.rect(), gradient);
        }
        const auto drawn = [&](const QRect& part) {
            return column.grab(part).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(drawn(column.rect()), gradientFill);
        const QRect part(17, size.height() / 3, 101, size.height() / 2);
        QCOMPARE(drawn(part), gradientFill.copy(part));
    }
}

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
