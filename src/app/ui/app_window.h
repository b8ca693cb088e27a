#pragma once

#include "core/ui/components/form_kit/window_controller.h"

#include <QPointer>
#include <QWidget>

// The one application window: frameless and full screen, with the pages'
// own title-bar buttons (through its WindowController). A close request is
// intercepted while the controller says so and someone listens for it; a
// window restored from the taskbar reports it, so the root view can return
// it to full screen.
class AppWindow final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Tallora POS");

    explicit AppWindow(QWidget* parent = nullptr);
    ~AppWindow() override;

    // The window of the process, or null before it is made.
    static AppWindow* instance();
    // The shared window seam the pages' title bars use (null without a window).
    static WindowController* controller();

    WindowController& windowController() { return m_controller; }

    // The view the window shows; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Prepares and shows the window: title bar hidden, any full-screen,
    // maximised or minimised state undone, then full screen, shown, focused,
    // with closing intercepted.
    void setupWindow();
    // Stops intercepting and closes the window for good.
    void destroyWindow();

signals:
    void closeRequested();
    void restored();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QtWindowController m_controller;
    QPointer<QWidget> m_content;
};
