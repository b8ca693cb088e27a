#pragma once

#include <QWidget>

#include <functional>

// Rebuilds its content with the hovered flag whenever the pointer enters or leaves.
class HoverWrapper final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(bool hovered)>;
    explicit HoverWrapper(Builder builder, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QWidget* content() const { return m_content; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    Builder m_builder;
    QWidget* m_content = nullptr;
    bool m_hovered = false;
};
