#pragma once

#include "core/ui/functions/motion_snack_bar.h"

#include <QStringList>
#include <QWidget>

// The toasts visible over `window`, each as "kind: message", so a test can
// tell a success from an error with the same words.
inline QStringList shownToasts(const QWidget* window) {
    QStringList shown;
    if (!window) return shown;
    for (const MotionToast* toast : window->findChildren<MotionToast*>()) {
        if (!toast->isVisible()) continue;
        QString kind;
        switch (toast->kind()) {
            case ToastKind::success:
                kind = QStringLiteral("success");
                break;
            case ToastKind::info:
                kind = QStringLiteral("info");
                break;
            case ToastKind::warning:
                kind = QStringLiteral("warning");
                break;
            case ToastKind::error:
                kind = QStringLiteral("error");
                break;
        }
        shown << kind + QStringLiteral(": ") + toast->message();
    }
    return shown;
}
