#include "app/ui/app_window.h"

#include "core/theme/palette.h"

#include <QCloseEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QScreen>
#include <QWindowStateChangeEvent>

namespace {
AppWindow* g_window = nullptr;
}

AppWindow::AppWindow(QWidget* parent) : QWidget(parent), m_controller(this) {
    // A top-level window with no system title bar: the pages draw their own
    // buttons. A plain window flag keeps it in the taskbar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_OpaquePaintEvent);
    g_window = this;
}

AppWindow::~AppWindow() {
    if (g_window == this) g_window = nullptr;
}

AppWindow* AppWindow::instance() { return g_window; }

WindowController* AppWindow::controller() { return g_window ? &g_window->m_controller : nullptr; }

void AppWindow::setContent(QWidget* content) {
    if (m_content == content) return;
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void AppWindow::setupWindow() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    Qt::WindowStates states = windowState();
    states &= ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
    setWindowState(states);
    setWindowTitle(kTitle);

    // A till may run without a window manager to honour the full-screen
    // request, so the window also takes the whole screen itself.
    if (QScreen* screen = this->screen()) setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
    m_controller.setPreventClose(true);
}

void AppWindow::destroyWindow() {
    m_controller.setPreventClose(false);
    close();
}

void AppWindow::closeEvent(QCloseEvent* event) {
    if (m_controller.preventClose() && isSignalConnected(QMetaMethod::fromSignal(&AppWindow::closeRequested))) {
        emit closeRequested();
        // A listener that lets the window go at once turns the interception
        // off; a close from inside this handler would be dropped by Qt, so
        // this very request goes through instead.
        if (m_controller.preventClose()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void AppWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) emit restored();
    }
    QWidget::changeEvent(event);
}

void AppWindow::resizeEvent(QResizeEvent*) {
    if (m_content) m_content->setGeometry(rect());
}

void AppWindow::paintEvent(QPaintEvent*) {
    // The ground of the splash, so nothing flashes before the first view.
    QPainter p(this);
    p.fillRect(rect(), QColor(Palette::kNightGround));
}
