#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class AnimatedStartupSplash;
class QVariantAnimation;
class StartupFailureView;
struct StoreOpenFailure;

// The first view of the process: the animated splash for at least 1.5 s,
// counted from the creation of this screen, then a 300 ms cross-fade to the
// root view (when one was given). It follows the interface language; a
// change during the splash mirrors it in place.
//
// The screen is up before the store opens, so the window draws at once; a
// held splash stays past its time until released, when the root view can
// read the store.
class StartupScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kMinimumSplashMicros = 1'500'000;
    static constexpr int kFadeMs = 300;

    explicit StartupScreen(QWidget* parent = nullptr);

    // The view shown after the splash; the screen hosts it from then on.
    void setRootView(QWidget* root);
    QWidget* rootView() const { return m_root; }

    // Keeps the splash on show until release(), whatever its time.
    void hold();
    void release();
    // The splash's status line says the store is being prepared.
    void showPreparingStore();
    // The store could not be opened: the cause takes the splash's place for
    // good, and the root view never comes (it would only fail to read).
    void showFailure(const StoreOpenFailure& failure);
    StartupFailureView* failureView() const;

    bool isShowingSplash() const { return m_showSplash; }
    AnimatedStartupSplash* splash() const { return m_splash; }
    bool isFading() const;

    // The remaining wait, in microseconds, once `elapsedMicros` have passed since creation.
    static qint64 remainingWaitMicros(qint64 elapsedMicros);

signals:
    // The splash's first frame has been drawn and handed to the screen;
    // emitted once, on the turn after that frame.
    void firstFrameDrawn();
    // The minimum splash time has passed; the fade to the root view begins.
    void splashFinished();
    // The fade has ended and only the root view is shown.
    void rootViewShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _check();
    void finishSplash();
    void followLanguage();

    QElapsedTimer m_clock;
    bool m_showSplash = true;
    bool m_held = false;
    bool m_timeUp = false;
    QPointer<AnimatedStartupSplash> m_splash;
    QPointer<QWidget> m_root;
    QPointer<StartupFailureView> m_failure;
    QVariantAnimation* m_fade;
    QPixmap m_from;
    QPixmap m_to;
    double m_fadeValue = 0;
};
