/*
 * Builds a modal question from its options: an optional icon tile beside the title, the message,
 * an optional note and a row with two buttons. The constructor does all the work once, so later
 * changes to the options would not reach the widgets. The answer travels only through the dialog
 * result: the confirm button accepts and the cancel button rejects.
 */
#include "core/ui/components/confirm_dialog.h"

#include "core/theme/palette.h"
#include "core/ui/components/settings_ui.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The parameter is moved from here, so the body must read m_options and not the emptied argument.
ConfirmDialog::ConfirmDialog(Options options, QWidget* parent) : QDialog(parent), m_options(std::move(options)) {
    using namespace SettingsUi;
    setObjectName(QStringLiteral("confirmDialog"));
    prepareDialog(this);
    setMinimumWidth(420);
    setMaximumWidth(520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    if (!m_options.icon.isNull()) {
        auto* tile = new IconView(m_options.icon, 22, m_options.accent, this);
        tile->setTile(40, faded(m_options.accent, 0.12), 10);
        titleRow->addWidget(tile);
    }
    m_title = label(m_options.title, 18, 700, kText, this);
    m_title->setWordWrap(true);
    // The stretch gives the title all width left by the tile, and long titles wrap within it.
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    // Kept as given, since the label below holds HTML and its text would no longer match the
    // message.
    m_messageText = m_options.message;
    // The message keeps its own line breaks and reads with generous line spacing.
    QString html = m_options.message.toHtmlEscaped();
    // Must follow the escaping, or the break tags would be escaped too and show as text. "a<b", a
    // line break and "c" become "a&lt;b<br>c".
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    auto* message = label(QStringLiteral("<p style=\"line-height:160%\">") + html + QStringLiteral("</p>"), 14, 400,
                          QColor(Palette::kMuted), this);
    message->setObjectName(QStringLiteral("confirmMessage"));
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (!m_options.note.isEmpty()) {
        auto* note = label(m_options.note, 12, 400, QColor(Palette::kSoftGrey), this);
        note->setObjectName(QStringLiteral("confirmNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The leading stretch takes the spare width and pushes both buttons to the end of the row.
    buttons->addStretch(1);
    m_cancel = textButton(m_options.cancelLabel.isEmpty() ? pick("إلغاء", "Cancel") : m_options.cancelLabel,
                          QColor(Palette::kMuted), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    const QString confirmText = m_options.confirmLabel.isEmpty() ? pick("تأكيد", "Confirm") : m_options.confirmLabel;
    m_confirm = m_options.filledConfirm ? filledButton(confirmText, m_options.confirmColor, this)
                                        : textButton(confirmText, m_options.confirmColor, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QString ConfirmDialog::titleText() const { return m_title->text(); }

void ConfirmDialog::paintEvent(QPaintEvent*) { SettingsUi::paintPanel(this, 16); }
