#pragma once

#include "core/ui/components/kit_icon.h"

#include <QString>

class GradientIconButton;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;

// The frame the catalogue's form dialogs share: a header row (icon tile,
// title, ×) and a row of two equal buttons (white Cancel, green primary).
namespace FormDialogParts {

struct Header {
    QLabel* title;
    QPushButton* close;  // rejects the dialog
};
Header addHeader(QDialog* dialog, QBoxLayout* root, const KitIcon& icon, const QString& title);

struct Buttons {
    GradientIconButton* cancel;  // rejects the dialog
    GradientIconButton* primary;
};
// Labels are shown in capitals.
Buttons addButtons(QDialog* dialog, QBoxLayout* root, const QString& primaryLabel, const KitIcon& primaryIcon);

}  // namespace FormDialogParts
