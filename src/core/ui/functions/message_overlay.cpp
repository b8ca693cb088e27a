/*
 * Holds the child in a layout without margins and takes its direction from Localization, once at
 * construction and again on languageChanged; child widgets without a direction of their own
 * inherit it.
 */
#include "core/ui/functions/message_overlay.h"

#include "core/locale/localization.h"

#include <QVBoxLayout>

MessageOverlay::MessageOverlay(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    connect(&Localization::instance(), &Localization::languageChanged, this, &MessageOverlay::followLanguage);
    followLanguage();
}

void MessageOverlay::followLanguage() { setLayoutDirection(Localization::instance().layoutDirection()); }
