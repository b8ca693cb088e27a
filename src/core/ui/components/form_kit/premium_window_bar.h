#pragma once

#include "core/ui/components/kit_icon.h"

#include <QWidget>

#include <functional>

class WindowController;

// A 32 x 32 button of the window bar; the close button turns red under the pointer.
class WindowButton final : public QWidget {
    Q_OBJECT
public:
    WindowButton(KitIcon icon, bool isClose, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isHovered() const { return m_hovered; }
    QColor currentBackground() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    KitIcon m_icon;
    bool m_isClose;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// The custom title bar of the form pages: logo and drag area, minimise, close.
class PremiumWindowBar final : public QWidget {
    Q_OBJECT
public:
    PremiumWindowBar(bool isArabic, WindowController* window, QWidget* parent = nullptr);

    void setArabic(bool isArabic);
    WindowButton* minimizeButton() const { return m_minimize; }
    WindowButton* closeButton() const { return m_close; }
    QWidget* dragArea() const { return m_drag; }
    bool showsLogoImage() const;

    void minimizeWindow();
    void closeWindow();

private:
    WindowController* m_window;
    QWidget* m_drag;
    WindowButton* m_minimize;
    WindowButton* m_close;
};
