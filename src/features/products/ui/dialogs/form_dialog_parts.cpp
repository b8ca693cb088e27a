/*
 * Builds the top and bottom rows of a form dialog and appends them to the layout the caller
 * passes. Rows stack in call order, so the header has to be added before the form's body and the
 * buttons after it. The widgets are children of the dialog, which deletes them; the returned
 * pointers let the caller reach them later.
 */
#include "features/products/ui/dialogs/form_dialog_parts.h"

#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/settings_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace SettingsUi;

namespace FormDialogParts {

Header addHeader(QDialog* dialog, QBoxLayout* root, const KitIcon& icon, const QString& title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* tile = new IconView(icon, 22, kDarkGreen, dialog);
    tile->setTile(42, faded(kDarkGreen, 0.10), 12);
    row->addWidget(tile);
    QLabel* titleLabel = label(title, 20, 700, kText, dialog);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    // The stretch gives the title all the spare width, which keeps the tile and the close button
    // at opposite ends.
    row->addWidget(titleLabel, 1);
    auto* close = new QPushButton(dialog);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setIcon(KitIcon::close().toIcon(kGrey, 20));
    close->setFixedSize(36, 36);
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    root->addLayout(row);
    return {titleLabel, close};
}

Buttons addButtons(QDialog* dialog, QBoxLayout* root, const QString& primaryLabel, const KitIcon& primaryIcon) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* cancel =
        new GradientIconButton(pick("إلغاء", "Cancel").toUpper(), GradientIconButton::Variant::Secondary, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setOnPressed([dialog] { dialog->reject(); });
    // No press handler is set here, so the button does nothing until the caller sets one through
    // the returned pointer.
    auto* primary = new GradientIconButton(primaryLabel.toUpper(), GradientIconButton::Variant::Primary, dialog);
    primary->setObjectName(QStringLiteral("submitButton"));
    primary->setIcon(primaryIcon);
    row->addWidget(cancel, 1);
    row->addWidget(primary, 1);
    root->addLayout(row);
    return {cancel, primary};
}

}  // namespace FormDialogParts
