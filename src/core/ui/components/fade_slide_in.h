#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <QWidget>

class QVariantAnimation;
class KeptFadeEffect;

// Fades its child in while sliding it into place: the child starts shifted
// by `offset` x 40 px and ends where it belongs. Runs once, when first shown.
class FadeSlideIn final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kUnit = 40.0;

    FadeSlideIn(QWidget* child, int durationMs, QPointF offset, QEasingCurve curve = QEasingCurve::OutCubic,
                QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    double progress() const { return m_t; }
    // The child's shift at the current progress.
    QPointF currentShift() const;

    // For a child that changes only through the events it and its children
    // get (no animation of its own): it is drawn once and that picture laid
    // down at each frame, until any of them gets an event.
    void keepChildDrawn();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply();

    QWidget* m_child;
    QPointF m_offset;
    QVariantAnimation* m_animation;
    KeptFadeEffect* m_opacity;
    double m_t = 0;
    bool m_started = false;
};
