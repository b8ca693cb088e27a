/*
 * An application-wide event filter waits for a window to be unblocked and, if the dialog's own
 * window is already hidden, makes that window non-modal.
 */
#include "core/ui/components/modality_let_go.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ModalityLetGo::ModalityLetGo(QWidget* dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }

ModalityLetGo::~ModalityLetGo() {
    qApp->removeEventFilter(this);
    // Only the window's modality was changed, so the widget still holds the value to restore.
    if (m_dialog && m_dialog->windowHandle()) m_dialog->windowHandle()->setModality(m_dialog->windowModality());
}

bool ModalityLetGo::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowUnblocked && m_dialog && m_dialog->windowHandle() &&
        !m_dialog->windowHandle()->isVisible())
        m_dialog->windowHandle()->setModality(Qt::NonModal);
    return false;
}
