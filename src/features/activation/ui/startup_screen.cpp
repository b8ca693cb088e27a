/*
 * Takes the start from the splash through a cross-fade to the root view, or to a failure view
 * instead. finishSplash needs the minimum time to be up (m_timeUp) and no hold (m_held), and
 * whichever of the timer and release() comes last calls it. It replaces the live widgets with two
 * snapshots that paintEvent blends, and the end of the fade brings the real root back. The child
 * views sit in QPointers, which turn null once a view is deleted, hence the checks before use.
 */
#include "features/activation/ui/startup_screen.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/splash_texts.h"
#include "features/activation/ui/splash_widgets.h"
#include "features/activation/ui/startup_failure_view.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

StartupScreen::StartupScreen(QWidget* parent) : QWidget(parent) {
    // Started first, so the time spent building the splash counts towards its minimum.
    m_clock.start();
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_splash = new AnimatedStartupSplash(Localization::instance().isRightToLeft(), this);
    // The brand column is painted in every frame of the splash (the splash
    // itself, covered by its opaque columns, never is).
    m_splash->brandPanel()->installEventFilter(this);

    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fadeValue = v.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // The snapshots are needed only while fading. With no root view set, the plain ground
        // stays and rootViewShown is still emitted.
        m_from = QPixmap();
        m_to = QPixmap();
        if (m_root) {
            m_root->setGeometry(rect());
            m_root->show();
            m_root->raise();
        }
        update();
        emit rootViewShown();
    });

    connect(&Localization::instance(), &Localization::languageChanged, this, &StartupScreen::followLanguage);
    _check();
}

qint64 StartupScreen::remainingWaitMicros(qint64 elapsedMicros) {
    return elapsedMicros >= kMinimumSplashMicros ? 0 : kMinimumSplashMicros - elapsedMicros;
}

void StartupScreen::_check() {
    const qint64 remaining = remainingWaitMicros(m_clock.nsecsElapsed() / 1000);
    auto* wait = new QTimer(this);  // owned by the screen: gone with it, never fires after
    wait->setSingleShot(true);
    wait->setTimerType(Qt::PreciseTimer);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        wait->deleteLater();
        m_timeUp = true;
        if (!m_held) finishSplash();
    });
    // Rounded up to whole milliseconds so the splash never ends early: 1,498,766 µs left becomes
    // 1499 ms, not 1498. With nothing left the timer gets 0 and fires from the event loop, not
    // inside the constructor.
    wait->start(static_cast<int>((remaining + 999) / 1000));
}

// Works only until finishSplash has run; a later hold does not bring the splash back.
void StartupScreen::hold() { m_held = true; }

// Released at 0.9 s, the splash is left for the timer to end at 1.5 s; released at 2.3 s, it ends
// within this call. Without a hold this does nothing.
void StartupScreen::release() {
    if (!m_held) return;
    m_held = false;
    if (m_timeUp) finishSplash();
}

void StartupScreen::showPreparingStore() {
    if (m_splash) m_splash->holdStatus(&SplashTexts::preparingStore);
}

void StartupScreen::showFailure(const StoreOpenFailure& failure) {
    m_held = true;  // never released: there is nothing to fade to
    // A second failure replaces the first view; deleting a null pointer is harmless.
    delete m_failure;
    m_failure = new StartupFailureView(failure, this);
    m_failure->setGeometry(rect());
    m_failure->show();
    m_failure->raise();
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
    }
    m_failure->closeButton()->setFocus();
}

StartupFailureView* StartupScreen::failureView() const { return m_failure; }

bool StartupScreen::isFading() const { return m_fade->state() == QAbstractAnimation::Running; }

void StartupScreen::setRootView(QWidget* root) {
    m_root = root;
    if (!root) return;
    // Reparenting hides a widget, so it has to be shown explicitly below once the splash is over.
    root->setParent(this);
    root->setGeometry(rect());
    if (m_showSplash) {
        root->hide();
    } else {
        root->show();
        root->raise();
    }
}

// Runs once, guarded by m_showSplash. The flag drops before splashFinished is emitted, so a slot
// that calls setRootView at that point has its view included in the fade.
void StartupScreen::finishSplash() {
    if (!m_showSplash) return;
    m_showSplash = false;
    emit splashFinished();
    // Cross-fade: both pictures are blended while the splash fades out and the root fades in.
    if (m_splash) {
        // Grabbed before the splash is hidden and queued for deletion, as the fade has only this
        // picture of it.
        m_from = m_splash->grab();
        m_splash->hide();
        m_splash->deleteLater();
    }
    if (m_root) {
        m_root->setGeometry(rect());
        m_root->show();
        m_to = m_root->grab();
        // Hidden again because a child is drawn above its parent and would cover the blend; the
        // finished handler shows it for good.
        m_root->hide();
    }
    m_fadeValue = 0;
    m_fade->start();
}

void StartupScreen::followLanguage() {
    // During the splash the language changes in place, without a fade; the
    // root view follows the language by itself.
    if (m_showSplash && m_splash) m_splash->setArabic(Localization::instance().isRightToLeft());
}

bool StartupScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && m_splash && watched == m_splash->brandPanel()) {
        // Removed at the first paint, so firstFrameDrawn is emitted once. The filter sees the
        // event before the panel paints, and passing it on below lets the frame be drawn.
        watched->removeEventFilter(this);
        // Queued: the frame is handed to the screen when the paint pass ends.
        QMetaObject::invokeMethod(this, &StartupScreen::firstFrameDrawn, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// The views are placed by hand, without a layout, so each must be resized here.
void StartupScreen::resizeEvent(QResizeEvent*) {
    if (m_splash) m_splash->setGeometry(rect());
    if (m_failure) m_failure->setGeometry(rect());
    if (m_root) m_root->setGeometry(rect());
}

void StartupScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Palette::kNightGround));
    // Outside the fade the ground alone is enough, as the views on top paint themselves.
    if (!isFading()) return;
    if (!m_from.isNull()) {
        // Halfway, the splash is laid at 0.5 over the ground and the root at 0.5 over that, giving
        // half root, a quarter splash and a quarter ground. Drawing into rect() stretches the
        // snapshots if the window is resized meanwhile.
        p.setOpacity(1.0 - m_fadeValue);
        p.drawPixmap(rect(), m_from);
    }
    if (!m_to.isNull()) {
        p.setOpacity(m_fadeValue);
        p.drawPixmap(rect(), m_to);
    }
}
