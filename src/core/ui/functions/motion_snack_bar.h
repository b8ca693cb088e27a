#pragma once

#include "core/ui/components/kit_icon.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;
class QVariantAnimation;

enum class ToastKind { success, info, warning, error };

// What sets the four kinds of toast apart.
struct ToastStyle {
    ToastKind kind;
    QRgb color;
    Qt::Corner corner;
    int displayMs;  // from the moment it is shown until it closes by itself
    int appearMs;   // the slide into place
    KitIcon icon;
};

ToastStyle toastStyle(ToastKind kind);

// A toast card laid over the top-level window of the view that raised it.
class MotionToast final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 80;
    static constexpr int kMargin = 16;

    MotionToast(QWidget* layer, ToastKind kind, const QString& message);

    ToastKind kind() const { return m_style.kind; }
    const ToastStyle& style() const { return m_style; }
    QString message() const { return m_message; }
    // Where the toast comes to rest in its layer.
    QPoint restingPosition() const;

    // Starts the slide and the display timer.
    void start();
    void dismiss();

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(double progress);
    // The card as it is drawn, made once: every frame of the slide moves
    // the same picture instead of shaping the text and filling the shapes
    // again.
    QPixmap picture();
    void paintCard(QPainter& p) const;
    // The message broken into the lines drawn at `width`, kept between
    // frames of the slide: breaking it again shapes the whole text anew.
    const QStringList& lines(double width) const;

    ToastStyle m_style;
    QString m_message;
    QPointer<QWidget> m_layer;
    QVariantAnimation* m_slide;
    QTimer* m_timer;
    QPixmap m_picture;
    double m_progress = 0;
    bool m_closing = false;
    mutable QStringList m_lines;
    mutable double m_linesWidth = -1;
    mutable Qt::LayoutDirection m_linesDirection = Qt::LayoutDirectionAuto;
};

// Show a toast with `message` over the window of `context`. They return at
// once; without a view (a null context) nothing is shown and null is returned.
MotionToast* motionSnackBarSuccess(QWidget* context, const QString& message);
MotionToast* motionSnackBarInfo(QWidget* context, const QString& message);
MotionToast* motionSnackBarWarning(QWidget* context, const QString& message);
MotionToast* motionSnackBarError(QWidget* context, const QString& message);
MotionToast* showMotionToast(QWidget* context, ToastKind kind, const QString& message);

// Toasts for code that has no view of its own (printing, sharing, export):
// they go over the root view stored by the application frame, and are
// dropped while none is stored.
class GlobalMessage {
public:
    GlobalMessage() = delete;

    static void setRootContext(QWidget* root);
    static QWidget* rootContext();

    static MotionToast* showSuccess(const QString& message);
    static MotionToast* showError(const QString& message);
    static MotionToast* showLoading(const QString& message);
};
