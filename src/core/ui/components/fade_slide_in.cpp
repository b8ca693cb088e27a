#include "core/ui/components/fade_slide_in.h"

#include <QChildEvent>
#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

// Draws its source at an opacity as the stock opacity effect does: the
// source drawn into a picture, laid down at that opacity. The stock effect
// draws a widget anew at every frame; this one may keep the picture while the
// source only moves, which is all a header sliding in does for 700 ms.
class KeptFadeEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setOpacity(double opacity) {
        opacity = qBound(0.0, opacity, 1.0);
        if (qFuzzyCompare(m_opacity, opacity)) return;
        m_opacity = opacity;
        update();
    }

    // Watches `root` and everything in it: any event but a paint, or a
    // move of the root, may change what it draws, and the picture is then
    // drawn again at the next frame.
    void keepWhileStill(QWidget* root) {
        m_root = root;
        m_keeping = true;
        watch(root);
    }

protected:
    void draw(QPainter* painter) override {
        if (qFuzzyIsNull(m_opacity)) return;
        if (qFuzzyIsNull(m_opacity - 1)) {
            drawSource(painter);
            return;
        }
        const QTransform transform = painter->worldTransform();
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPoint offset;
        QPixmap picture;
        // Kept only across whole-pixel moves: the picture is then the one
        // the source would give again, at another place.
        const QPointF moved = transform.map(QPointF()) - m_kept.transform.map(QPointF());
        const bool samePlacing = !m_kept.picture.isNull() && m_kept.ratio == ratio &&
                                 transform.type() <= QTransform::TxTranslate &&
                                 m_kept.transform.type() <= QTransform::TxTranslate &&
                                 moved == QPointF(QPoint(qRound(moved.x()), qRound(moved.y())));
        if (m_keeping && samePlacing) {
            picture = m_kept.picture;
            offset = m_kept.offset + moved.toPoint();
        } else {
            picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
            if (m_keeping) m_kept = {picture, offset, transform, ratio};
        }
        if (picture.isNull()) return;
        painter->save();
        painter->setOpacity(m_opacity);
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint:
                break;
            case QEvent::Move:
                if (watched != m_root) forget();
                break;
            case QEvent::ChildAdded:
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
                forget();
                break;
            default:
                forget();
                break;
        }
        return false;
    }

    void sourceChanged(ChangeFlags flags) override {
        if (flags & (SourceDetached | SourceBoundingRectChanged)) m_kept = {};
    }

private:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    void forget() { m_kept = {}; }

    struct Kept {
        QPixmap picture;
        QPoint offset;
        QTransform transform;
        qreal ratio = 1;
    };
    double m_opacity = 1;
    QWidget* m_root = nullptr;
    bool m_keeping = false;
    Kept m_kept;
};

FadeSlideIn::FadeSlideIn(QWidget* child, int durationMs, QPointF offset, QEasingCurve curve, QWidget* parent)
    : QWidget(parent), m_child(child), m_offset(offset) {
    m_child->setParent(this);
    m_opacity = new KeptFadeEffect(m_child);
    m_child->setGraphicsEffect(m_opacity);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        apply();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // Fully shown: drop the effect so the child paints as it would alone.
        m_child->setGraphicsEffect(nullptr);
        m_opacity = nullptr;
    });
    setSizePolicy(m_child->sizePolicy());
    apply();
}

void FadeSlideIn::keepChildDrawn() {
    if (m_opacity) m_opacity->keepWhileStill(m_child);
}

QPointF FadeSlideIn::currentShift() const { return m_offset * (1.0 - m_t) * kUnit; }

QSize FadeSlideIn::sizeHint() const { return m_child->sizeHint(); }
QSize FadeSlideIn::minimumSizeHint() const { return m_child->minimumSizeHint(); }

void FadeSlideIn::apply() {
    if (m_opacity) m_opacity->setOpacity(m_t);
    const QPointF shift = currentShift();
    m_child->setGeometry(QRect(QPoint(qRound(shift.x()), qRound(shift.y())), size()));
}

void FadeSlideIn::resizeEvent(QResizeEvent*) { apply(); }

void FadeSlideIn::showEvent(QShowEvent*) {
    if (m_started) return;
    m_started = true;
    m_animation->start();
}
