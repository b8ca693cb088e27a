/*
 * Carries out window requests on a widget held through a QPointer, which turns null when the
 * widget is destroyed, so every method here checks it first.
 */
#include "core/ui/components/form_kit/window_controller.h"

#include <QWindow>

bool QtWindowController::isFullScreen() const { return m_window && m_window->isFullScreen(); }

Result<void> QtWindowController::setFullScreen(bool fullScreen) {
    if (!m_window) return {};
    if (fullScreen) m_window->showFullScreen();
    else m_window->showNormal();
    return {};
}

Result<void> QtWindowController::minimize() {
    if (m_window) m_window->showMinimized();
    return {};
}

Result<void> QtWindowController::close() {
    if (m_window) m_window->close();
    return {};
}

void QtWindowController::startDrag() {
    // The handle is null until Qt has created the native window.
    if (m_window && m_window->windowHandle()) m_window->windowHandle()->startSystemMove();
}
