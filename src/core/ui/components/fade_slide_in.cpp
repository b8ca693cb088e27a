#include "core/ui/components/fade_slide_in.h"

#include <QChildEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// The picture of a finished fade, handed to the next one of its size: each
// page's header fades in at the same width, and fresh memory for every one
// cost more in page faults than drawing into it.
QImage& spareBuffer() {
    static QImage spare;
    return spare;
}
}  // namespace

// Draws its source at an opacity as the stock opacity effect does: the
// source drawn into a picture, laid down at that opacity. The stock effect
// draws a widget anew at every frame; this one may keep the picture while the
// source only moves, which is all a header sliding in does for 700 ms. It
// draws into one buffer of its own rather than a new picture each frame.
class KeptFadeEffect final : public QGraphicsEffect {
public:
    explicit KeptFadeEffect(QWidget* source) : QGraphicsEffect(source), m_source(source) {}
    ~KeptFadeEffect() override {
        if (!m_buffer.isNull()) spareBuffer() = std::move(m_buffer);
    }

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
        // Kept only across whole-pixel moves: the picture is then the one
        // the source would give again, at another place.
        const QPointF moved = transform.map(QPointF()) - m_kept.transform.map(QPointF());
        const bool samePlacing = m_kept.valid && m_kept.ratio == ratio && transform.type() <= QTransform::TxTranslate &&
                                 m_kept.transform.type() <= QTransform::TxTranslate &&
                                 moved == QPointF(QPoint(qRound(moved.x()), qRound(moved.y())));
        QPoint offset;
        if (m_keeping && samePlacing) {
            offset = m_kept.offset + moved.toPoint();
        } else {
            m_kept = {};
            if (!drawSourceAt(transform, ratio, &offset)) return;
            if (m_keeping) m_kept = {offset, transform, ratio, true};
        }
        painter->save();
        painter->setOpacity(m_opacity);
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, m_buffer);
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
    // The source in device pixels, as the stock effect's picture of it:
    // its children only, on clear ground, over the whole pixels it covers.
    bool drawSourceAt(const QTransform& transform, qreal ratio, QPoint* offset) {
        const QRect covered = transform.mapRect(QRectF(m_source->rect())).toAlignedRect();
        if (covered.isEmpty()) return false;
        const QSize size = covered.size() * ratio;
        if (m_buffer.size() != size) {
            QImage& spare = spareBuffer();
            if (spare.size() == size) m_buffer = std::move(spare);
            else m_buffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
            spare = QImage();
        }
        if (m_buffer.isNull()) return false;
        m_buffer.setDevicePixelRatio(ratio);
        m_buffer.fill(Qt::transparent);
        m_source->render(&m_buffer, transform.map(QPoint()) - covered.topLeft(), QRegion(), QWidget::DrawChildren);
        *offset = covered.topLeft();
        return true;
    }
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    void forget() { m_kept = {}; }

    struct Kept {
        QPoint offset;
        QTransform transform;
        qreal ratio = 1;
        bool valid = false;
    };
    QWidget* m_source;
    QImage m_buffer;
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
