#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"

#include <QWidget>

#include <functional>

class WindowController;

// A 32 x 32 button of the window bar; the close button turns red under the pointer.
class WindowButton final : public Pressable {
    Q_OBJECT
public:
    WindowButton(KitIcon icon, bool isClose, std::function<void()> onTap, QWidget* parent = nullptr);
    QColor currentBackground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitIcon m_icon;
    bool m_isClose;
    std::function<void()> m_onTap;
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
