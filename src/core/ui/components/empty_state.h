#pragma once

#include "core/ui/components/kit_icon.h"

#include <QWidget>

#include <functional>
#include <optional>

class GradientIconButton;
class QLabel;

enum class EmptyStateVariant { notifications, products };

// The placeholder of an empty list: an icon, a title and a subtitle, and
// optionally one action button. Laid out right-to-left in both languages;
// the default texts are Arabic, pages that want English give their own.
class EmptyState final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        EmptyStateVariant variant = EmptyStateVariant::products;
        std::optional<KitIcon> icon;
        std::optional<QString> title;
        std::optional<QString> subtitle;
        std::optional<QString> actionLabel;
        std::optional<KitIcon> actionIcon;
        std::function<void()> onAction;
    };

    explicit EmptyState(Options options, QWidget* parent = nullptr);

    QString titleText() const;
    QString subtitleText() const;
    KitIcon shownIcon() const { return m_icon; }
    // Null when there is no action button.
    GradientIconButton* actionButton() const { return m_button; }

private:
    KitIcon m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
    GradientIconButton* m_button = nullptr;
};
