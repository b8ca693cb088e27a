#pragma once

class QWidget;

// Frameless dialogs drawn as a white panel with rounded corners. A
// see-through window would leave the corners black wherever no compositor
// runs (as on many store tills), so the corners show a picture of the
// window beneath instead, taken when the dialog is shown or moved.
namespace RoundedDialog {

// Makes `dialog` frameless. Without a parent window there is nothing to
// picture, and the window is made see-through as before.
void prepare(QWidget* dialog);

// Paints the panel from the dialog's paint event: the picture beneath,
// then the white rounded panel with its thin border.
void paintPanel(QWidget* dialog, double radius);

// Both for a dialog that paints nothing itself: frameless, and the panel
// painted under its children, so it stands apart from the page beneath.
void frame(QWidget* dialog, double radius = 16);

}  // namespace RoundedDialog
