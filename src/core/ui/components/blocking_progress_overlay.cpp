/*
 * Holds back one window's input with an event filter on the whole application while a spinner
 * panel sits inside that window. open() installs the filter and takes the focus, eventFilter()
 * then decides event by event what passes, and finish() undoes both and schedules the object's
 * deletion. An instance therefore serves one wait and has to live on the heap.
 */
#include "core/ui/components/blocking_progress_overlay.h"

#include "core/locale/localization.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/rounded_dialog.h"
#include "core/ui/components/settings_ui.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWindow>

namespace {

// What a person does to a window: these are what a modal wait keeps from it.
bool isInput(QEvent::Type type) {
    // Types not listed, Paint and Timer among them, still get through, so the window goes on
    // redrawing behind the panel.
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
            return true;
        default:
            return false;
    }
}

}  // namespace

BlockingProgressOverlay::BlockingProgressOverlay(QWidget* window)
    : QWidget(window->window()), m_host(window->window()) {
    setObjectName(QStringLiteral("closeDayProgress"));
    setLayoutDirection(Localization::instance().layoutDirection());
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kSide, kSide);
    hide();
}

BlockingProgressOverlay::~BlockingProgressOverlay() {
    if (m_blocking) qApp->removeEventFilter(this);
}

void BlockingProgressOverlay::open() {
    if (m_blocking) return;
    // Set together with installing the filter and cleared together with removing it, which is how
    // the destructor knows whether one is still in place.
    m_blocking = true;
    m_previousFocus = m_host->focusWidget();
    qApp->installEventFilter(this);
    centre();
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
    // The animation is a child of the overlay and loops until the overlay is deleted. Each step
    // writes m_phase, which paintEvent reads.
    spinnerTurn(this, &m_phase)->start();
}

void BlockingProgressOverlay::finish() {
    if (m_blocking) qApp->removeEventFilter(this);
    m_blocking = false;
    // A page shown meanwhile took the focus for itself; otherwise it goes
    // back to what had it, rather than to whatever follows in the chain.
    const bool hadFocus = hasFocus();
    // Hiding a focused widget makes Qt move the focus on, so hasFocus() has to be read before
    // this.
    hide();
    // m_previousFocus is a QPointer and turns null if that widget was deleted during the wait.
    if (hadFocus && m_previousFocus && m_previousFocus->isVisible()) m_previousFocus->setFocus(Qt::OtherFocusReason);
    deleteLater();
}

void BlockingProgressOverlay::centre() { move((m_host->width() - width()) / 2, (m_host->height() - height()) / 2); }

bool BlockingProgressOverlay::heldBack(QObject* receiver, QEvent* event) const {
    // A close that Qt marks as spontaneous, coming from the window system, is held. One without
    // that mark goes through.
    if (receiver == m_host && event->type() == QEvent::Close) return event->spontaneous();
    if (!isInput(event->type())) return false;
    // Widgets in other top-level windows stay usable. The overlay's own window is the host, so
    // input aimed at the panel is swallowed too.
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window() == m_host;
    // Input reaches the native QWindow before Qt hands it to a widget, so it is stopped there as
    // well. A host without a handle yet matches nothing.
    if (receiver->isWindowType()) return receiver == static_cast<QObject*>(m_host->windowHandle());
    return false;
}

bool BlockingProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize) centre();
    // A page put into the window meanwhile goes on top of its children, the
    // panel stays above it.
    const bool pageAdded = watched == m_host && event->type() == QEvent::ChildAdded &&
                           static_cast<QChildEvent*>(event)->child()->isWidgetType();
    const bool pageRaised = event->type() == QEvent::ZOrderChange && watched != this && watched->parent() == m_host;
    // raise() moves the overlay to the end of the host's child list, so this check skips needless
    // raises. The overlay's own ZOrderChange is excluded above, which keeps a raise from
    // triggering another.
    if ((pageAdded || pageRaised) && m_host->children().constLast() != this) raise();
    if (!heldBack(watched, event)) return QWidget::eventFilter(watched, event);
    // An accepted override keeps the window's shortcuts from firing.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    // A close event starts out accepted, so swallowing it without this would still tell the sender
    // that the window may close.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
}

void BlockingProgressOverlay::paintEvent(QPaintEvent*) {
    RoundedDialog::paintPanel(this, 16);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitPainting::paintSpinner(p, QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), SettingsUi::kGreen, 4,
                              m_phase);
}
