/*
 * Builds the small widgets and messages the sales pages share: flat icon buttons, one-pixel rules,
 * start-aligned labels and toasts. The functions keep no state; language and direction are read at
 * the call, so a later switch needs a new call.
 */
#include "features/sales/ui/sales_ui_helpers.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/ui/functions/motion_snack_bar.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace SalesUi {

QToolButton* iconButton(const KitIcon& icon, QRgb color, int iconSize, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon.toIcon(QColor::fromRgba(color), iconSize));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("role", QStringLiteral("salesIcon"));
    return b;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setProperty("role", QStringLiteral("salesDivider"));
    return line;
}

// AlignAbsolute stops Qt from mirroring the flag a second time: without it, AlignRight in a
// right-to-left label would end up on the left. The application's direction decides, not the
// label's own.
void alignToStart(QLabel* label) {
    const bool rtl = QApplication::layoutDirection() == Qt::RightToLeft;
    label->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
}

// The text is fixed in the language active now.
void showToast(QWidget* context, const SalesToast& toast) {
    const QString text = pick(toast.text);
    switch (toast.kind) {
        case SalesToastKind::Success:
            motionSnackBarSuccess(context, text);
            break;
        case SalesToastKind::Error:
            motionSnackBarError(context, text);
            break;
        case SalesToastKind::Info:
            motionSnackBarInfo(context, text);
            break;
        case SalesToastKind::Warning:
            motionSnackBarWarning(context, text);
            break;
    }
}

}  // namespace SalesUi
