/*
 * Shows a label and runs one callback when clicked, building on Pressable. Whether it acts depends
 * on the callback and the loading flag, which isActionEnabled() combines and the painting follows.
 */
#pragma once

#include "core/ui/components/pressable.h"

#include <functional>

class AnimatedValue;
class QVariantAnimation;

// The large primary button of the form pages.
class PremiumButton final : public Pressable {
    Q_OBJECT
public:
    explicit PremiumButton(const QString& label, QWidget* parent = nullptr);

    // An empty function leaves the button disabled.
    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);
    bool isLoading() const { return m_isLoading; }
    bool isActionEnabled() const override { return m_onPressed && !m_isLoading; }
    // The arrow's circle (empty while disabled), at the trailing edge.
    QRectF arrowRect() const;
    QString label() const { return m_label; }

    QSize sizeHint() const override { return {360, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void interactionChanged() override;

private:
    QString m_label;
    std::function<void()> m_onPressed;
    bool m_isLoading = false;
    AnimatedValue* m_scale;
    AnimatedValue* m_hover;
    QVariantAnimation* m_spin;
};
