#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/theme/palette.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

// The look of the pages' modal questions and notices. Only the confirm button
// answers yes; Cancel, Escape and closing the window answer no.
class ConfirmDialog final : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString message;
        QString note;                    // small grey type under the message; none when empty
        KitIcon icon;                    // none: a title without an icon tile
        QColor accent{Palette::kBrand};  // tints the icon tile
        QString confirmLabel;            // "Confirm" / "تأكيد" when empty
        QString cancelLabel;             // "Cancel" / "إلغاء" when empty
        QColor confirmColor{Palette::kBrand};
        bool filledConfirm = true;  // false: a text button in the confirm colour
    };

    // Pages ask through Prompt (prompt.h), which opens this dialog.
    explicit ConfirmDialog(Options options, QWidget* parent = nullptr);

    QString titleText() const;
    QString messageText() const { return m_messageText; }
    QString noteText() const { return m_options.note; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    const Options& options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
    QString m_messageText;
    QLabel* m_title;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
