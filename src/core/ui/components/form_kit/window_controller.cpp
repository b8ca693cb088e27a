#include "core/ui/components/form_kit/window_controller.h"

#include <QWindow>

bool QtWindowController::isFullScreen() const { return m_window && m_window->isFullScreen(); }

void QtWindowController::setFullScreen(bool fullScreen) {
    if (!m_window) return;
    if (fullScreen) m_window->showFullScreen();
    else m_window->showNormal();
}

void QtWindowController::minimize() {
    if (m_window) m_window->showMinimized();
}

void QtWindowController::close() {
    if (m_window) m_window->close();
}

void QtWindowController::startDrag() {
    if (m_window && m_window->windowHandle()) m_window->windowHandle()->startSystemMove();
}
