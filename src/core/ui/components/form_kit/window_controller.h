#pragma once

#include "core/error/failure.h"

#include <QPointer>
#include <QWidget>

// What the custom window bar asks of the window manager. A window manager
// that refuses says so in the result; the caller logs it and goes on.
class WindowController {
public:
    virtual ~WindowController() = default;
    virtual bool isFullScreen() const = 0;
    virtual Result<void> setFullScreen(bool fullScreen) = 0;
    virtual Result<void> minimize() = 0;
    // The root view intercepts close requests (to ask before logging out);
    // turning that off lets a close go through.
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool preventClose() const = 0;
    virtual Result<void> close() = 0;
    // Lets the window manager move the window with the pointer.
    virtual void startDrag() = 0;
};

// The real window, through Qt.
class QtWindowController final : public WindowController {
public:
    explicit QtWindowController(QWidget* window) : m_window(window) {}
    bool isFullScreen() const override;
    Result<void> setFullScreen(bool fullScreen) override;
    Result<void> minimize() override;
    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    bool preventClose() const override { return m_preventClose; }
    Result<void> close() override;
    void startDrag() override;

private:
    QPointer<QWidget> m_window;
    bool m_preventClose = true;
};
