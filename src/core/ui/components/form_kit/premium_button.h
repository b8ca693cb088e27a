#pragma once

#include <QWidget>

#include <functional>

class AnimatedValue;
class QVariantAnimation;

// The large primary button of the form pages.
class PremiumButton final : public QWidget {
    Q_OBJECT
public:
    explicit PremiumButton(const QString& label, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);
    bool isLoading() const { return m_isLoading; }
    bool isActionEnabled() const { return m_onPressed && !m_isLoading; }
    double targetScale() const;
    // The arrow's circle (empty while disabled), at the trailing edge.
    QRectF arrowRect() const;
    QString label() const { return m_label; }

    QSize sizeHint() const override { return {360, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    QString m_label;
    std::function<void()> m_onPressed;
    bool m_isLoading = false;
    bool m_hovered = false;
    bool m_pressed = false;
    AnimatedValue* m_scale;
    AnimatedValue* m_hover;
    QVariantAnimation* m_spin;
};
