/*
 * Builds the splash from three child widgets and runs it with two animations, one looping without
 * end and one running once. Both report to tick(), which reads the current values back and hands
 * them to the children, so the children hold no clock from here. The end of the single run sets a
 * flag that fixes the progress at 1 from then on. Language and size changes go through
 * layoutPanels(), which places the children by hand.
 */
#include "features/activation/ui/animated_startup_splash.h"

#include "core/theme/palette.h"
#include "features/activation/ui/splash_pictures.h"
#include "features/activation/ui/splash_widgets.h"

#include <QEasingCurve>
#include <QVariantAnimation>

AnimatedStartupSplash::AnimatedStartupSplash(bool isArabic, QWidget* parent) : QWidget(parent), m_isArabic(isArabic) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(Palette::kNightGround));
    setPalette(pal);

    // Created first, so it lies beneath the two panels, which share its area.
    m_background = new SplashBackground(this);
    m_brand = new BrandPanel(isArabic, this);
    m_artwork = new ArtworkPanel(isArabic, this);

    m_ambient = new QVariantAnimation(this);
    m_ambient->setStartValue(0.0);
    m_ambient->setEndValue(1.0);
    m_ambient->setDuration(kAmbientMs);
    m_ambient->setLoopCount(-1);
    connect(m_ambient, &QVariantAnimation::valueChanged, this, &AnimatedStartupSplash::tick);

    m_progress = new QVariantAnimation(this);
    m_progress->setStartValue(0.0);
    m_progress->setEndValue(1.0);
    m_progress->setDuration(kProgressMs);
    connect(m_progress, &QVariantAnimation::valueChanged, this, &AnimatedStartupSplash::tick);
    connect(m_progress, &QVariantAnimation::finished, this, [this] {
        // Set before tick(), so that this last call hands the brand panel the completed state; the
        // valueChanged calls before it still passed false.
        m_progressComplete = true;
        tick();
    });

    setLayoutDirection(isArabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Gives the children their first values before either animation runs. tick() uses both
    // animations and all three widgets, so this must stay after their creation.
    tick();
    m_ambient->start();
    m_progress->start();
}

double AnimatedStartupSplash::ambientValue() const { return m_ambient->currentValue().toDouble(); }

double AnimatedStartupSplash::progressValue() const {
    return m_progressComplete ? 1.0 : m_progress->currentValue().toDouble();
}

double AnimatedStartupSplash::loadingFraction(double progress) {
    // Progress 0 gives 0.12, 0.5 gives 0.12 + 0.8 x 0.875 = 0.82, and 1 gives 0.92, so the line is
    // never handed a full 1.
    return 0.12 + 0.8 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(qBound(0.0, progress, 1.0));
}

void AnimatedStartupSplash::tick() {
    const double t = ambientValue();
    m_background->setInputs(t, m_isArabic);
    m_brand->setAmbient(t);
    m_brand->setProgress(loadingFraction(progressValue()), m_progressComplete);
    m_artwork->setInputs(t, m_isArabic);
}

void AnimatedStartupSplash::setArabic(bool isArabic) {
    if (isArabic == m_isArabic) return;
    m_isArabic = isArabic;
    setLayoutDirection(isArabic ? Qt::RightToLeft : Qt::LeftToRight);
    // The brand panel is told directly; the background and the artwork learn the language from the
    // tick() below.
    m_brand->setArabic(isArabic);
    layoutPanels();
    tick();
}

// Brand column at the reading start (left in English, right in Arabic).
void AnimatedStartupSplash::layoutPanels() {
    m_background->setGeometry(rect());
    const int brandWidth = SplashPictures::brandPanelWidth(width());
    // setLayoutDirection() does not mirror geometry set by hand, so the sides are swapped here.
    // The artwork takes whatever width the brand leaves.
    if (m_isArabic) {
        m_artwork->setGeometry(0, 0, width() - brandWidth, height());
        m_brand->setGeometry(width() - brandWidth, 0, brandWidth, height());
    } else {
        m_brand->setGeometry(0, 0, brandWidth, height());
        m_artwork->setGeometry(brandWidth, 0, width() - brandWidth, height());
    }
}

void AnimatedStartupSplash::resizeEvent(QResizeEvent*) { layoutPanels(); }

void AnimatedStartupSplash::holdStatus(QString (*text)(bool isArabic)) { m_brand->holdStatus(text); }
